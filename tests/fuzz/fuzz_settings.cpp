// Settings store sections and key maps ("xq_persistence/<section>.xml"), read the
// way their readers read them: every key of the section, and the section as a key map.
#include <string>

#include "FuzzSupport.h"
#include "core/InputCore.h"
#include "core/storage/PersistenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startPlatform();
    fuzz::writeUserFile("xq_persistence/fuzz.xml", data, size);
    PersistenceStore store;
    gPersistenceStore = &store;
    if (store.loadSection("fuzz")) {
        for (int code = 0; code <= 232; ++code)
            store.getInt("fuzz", "Key" + std::to_string(code));
        store.getBoolOr("fuzz", "accelerometer", true);
        store.getStringOr("fuzz", "path", "linux");
        store.unloadSection("fuzz");
    }
    {
        InputCore input(nullptr);
        input.loadKeymap("fuzz");
    }
    gPersistenceStore = nullptr;
    return 0;
}
