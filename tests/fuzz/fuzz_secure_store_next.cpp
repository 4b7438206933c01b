// The secure store's copy of a save that has not finished: its length as 4 bytes,
// then the text. The store reads it instead of the pair while it is there.
#include "FuzzSupport.h"
#include "core/storage/SecureStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startPlatform();
    fuzz::writeUserFile(SecureStore::kPendingFile, data, size);
    SecureStore store;   // loads; saves again when it goes
    store.has("xq_persistence_menu.xml");
    return 0;
}
