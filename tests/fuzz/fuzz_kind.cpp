// Creature kind files ("xml/quorbles/<kind>.xml").
#include "FuzzSupport.h"
#include "level/QuorbleType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startPlatform();
    fuzz::writeUserFile("xml/quorbles/fuzz.xml", data, size);
    // The constructor reads the file. The object is dropped straight away, since reading it is the
    // whole test.
    QuorbleType kind("xml/quorbles/fuzz.xml");
    return 0;
}
