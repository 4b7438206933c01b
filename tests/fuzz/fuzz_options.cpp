// The player's options file ("xml/persistence/config.xml"), read and written back.
#include "FuzzSupport.h"
#include "core/storage/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startPlatform();
    fuzz::writeUserFile(Settings::kFileName, data, size);
    Settings settings;   // reads the file; saves it again when it goes
    return 0;
}
