#pragma once
// The game's side of one extension library: its function table, looked up by the
// hash of its name the first time it is needed, at most once quietly and once
// with a message. A successful lookup ends all further lookups for the run.
#include <cstddef>
#include <cstdint>
#include <vector>

class ExtensionBinding {
public:
    ExtensionBinding(const char* name, int slots);

    // Reporting lookup: true when bound; a failed first attempt shows
    // "error loading extension: <name>" once and later calls return false quietly.
    bool load();
    // Quiet lookup: the first call looks up, later ones answer what is known.
    bool loadQuietly();

    // The function in a slot, cast to its type; only after a successful load.
    template <class Fn>
    Fn entry(int slot) const { return reinterpret_cast<Fn>(table_[static_cast<size_t>(slot)]); }

    bool loaded() const { return loaded_; }
    bool tried() const { return tried_; }
    bool quietTried() const { return quietTried_; }

private:
    // A new platform run (its libraries unloaded since) starts the record afresh.
    void forgetStaleTable();
    bool lookUp();

    const char* name_;
    std::vector<void*> table_;
    bool loaded_ = false;
    bool tried_ = false;
    bool quietTried_ = false;
    uint32_t generation_ = 0;
};
