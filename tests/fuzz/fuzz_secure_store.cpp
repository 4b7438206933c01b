// The secure store: its length file and the block it announces. The first four
// bytes are the length file, the rest the block in the platform's secure storage.
#include <algorithm>

#include "FuzzSupport.h"
#include "core/storage/SecureStore.h"
#include "platform/s3eSecureStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startPlatform();
    const size_t lengthBytes = std::min<size_t>(size, 4);
    fuzz::writeUserFile(SecureStore::kLengthFile, data, lengthBytes);
    const size_t blockSize = std::min<size_t>(size - lengthBytes, 0xFFFF);
    s3eSecureStoragePut(data + lengthBytes, static_cast<uint16_t>(blockSize));
    SecureStore store;   // loads; saves again when it goes
    store.has("xq_persistence_menu.xml");
    return 0;
}
