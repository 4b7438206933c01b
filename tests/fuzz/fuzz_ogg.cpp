// Ogg Vorbis sound files, decoded the way every sound slot is.
#include <memory>

#include "FuzzSupport.h"
#include "core/SoundManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startPlatform();
    static SoundManager* sounds = new SoundManager();   // lives for the whole process
    fuzz::writeUserFile("sfx/fuzz.ogg", data, size);
    int samples = 0;
    sounds->decodeOgg("sfx/fuzz.ogg", samples);
    return 0;
}
