#pragma once
// The configuration store: named sections of text key/value pairs, each read on
// demand from "xq_persistence/<name>.xml". A file in the platform's sub-folder
// replaces the common one (no merging). A file whose digest is recorded in the
// secure store is accepted only while its bytes still match that digest.
//
// Readers load a section, read the keys they need with a default each and unload
// it again; a key of a section that is not loaded reads as its default.
#include <cstdint>
#include <map>
#include <string>

class PersistenceStore {
public:
    struct Section {
        std::map<std::string, std::string> keys;
        bool secure = false;   // the file had a recorded digest
    };

    // Creates "xq_persistence/", picks the platform folder by the OS id and lets
    // the key "path" of section "xq_persistence" replace it.
    PersistenceStore();
    ~PersistenceStore() = default;
    PersistenceStore(const PersistenceStore&) = delete;
    PersistenceStore& operator=(const PersistenceStore&) = delete;

    // True when the section is (now) loaded; false when its file is missing, not
    // XML, or fails its digest check (it then stays loaded empty until unloaded).
    bool loadSection(const std::string& section);
    void unloadSection(const std::string& section);

    bool hasKey(const std::string& section, const std::string& key) const;
    int32_t getInt(const std::string& section, const std::string& key) const;        // 0 when absent
    std::string getString(const std::string& section, const std::string& key) const; // "" when absent
    bool getBool(const std::string& section, const std::string& key) const;          // false when absent
    bool getBoolOr(const std::string& section, const std::string& key, bool fallback) const;
    std::string getStringOr(const std::string& section, const std::string& key,
                            const std::string& fallback) const;

    // The file a section is read from: the platform file when it exists, else the common one.
    std::string sectionPath(const std::string& section) const;
    // The platform sub-folder of an OS id ("linux" for 5, "" for an unknown id).
    static std::string folderForOs(int32_t osId);

    std::map<std::string, Section> sections;
    std::string platformFolder;
};

extern PersistenceStore* gPersistenceStore;
