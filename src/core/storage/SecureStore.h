#pragma once
// A small text key/value store kept in the platform's secure storage. Its
// entries are the recorded digests of settings files; the game adds none and
// writes back what it found.
//
// Stored form: the block holds "key:value;" records in key order, nothing after
// the last one; "xq_securestorage.data" holds the block's length as 4 bytes,
// little-endian.
//
// The length file and the block are two files, replaced one after the other. A
// save therefore first writes the whole new store, length and text, into one
// file of its own ("xq_securestorage.next", replaced in one step), then the pair,
// and removes that file only once both are in place. While it is there, it is
// what the store reads: a process killed at any moment of a save leaves the old
// or the new store, never a length that belongs to the other block. A store that
// cannot be read (no pending save, and a length or block that do not fit) is
// kept beside its files as ".damaged" and not written over while it stays empty.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct s3eFile;

class SecureStore {
public:
    static constexpr const char* kLengthFile = "xq_securestorage.data";
    static constexpr const char* kPendingFile = "xq_securestorage.next";

    SecureStore();    // load()
    ~SecureStore();   // save()
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;

    bool has(const std::string& key) const;
    std::string get(const std::string& key) const;   // "" when absent

    void load();
    void save() const;

    // Replaces the entries by the records of a stored text. The value is what
    // follows the last ':' of a record; a record without ':' is its own key and
    // value; a later record wins; bytes after the last ';' are ignored.
    void parse(const char* text, size_t length);
    // The stored text of the entries.
    std::string text() const;

    std::map<std::string, std::string> entries;

private:
    bool damaged_ = false;   // load found a store it could not read (kept as ".damaged")
};

// MD5 of the file's whole content as 32 lower-case hex digits ("" for a null
// file). Reads from the start; leaves the position at the end.
std::string fileDigestHex(s3eFile* file);
std::string digestToHex(const uint8_t digest[16]);

extern SecureStore* gSecureStore;
