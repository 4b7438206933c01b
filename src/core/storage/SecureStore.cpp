#include "core/storage/SecureStore.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/storage/AtomicFile.h"
#include "core/storage/Md5.h"
#include "core/storage/PlayerFile.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eSecureStorage.h"

SecureStore* gSecureStore = nullptr;

namespace {

// The platform's block is at most this long.
constexpr uint32_t kMaxBlockLength = 0xFFFF;

uint32_t readLength(const uint8_t bytes[4])
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
}

std::string lengthBytes(uint32_t length)
{
    const char bytes[4] = {char(length & 0xFF), char((length >> 8) & 0xFF), char((length >> 16) & 0xFF),
                           char((length >> 24) & 0xFF)};
    return std::string(bytes, sizeof bytes);
}

// The text of a save that has not finished: its length, then exactly that many
// bytes. Nothing when there is no such file or it is not in that form.
std::optional<std::string> pendingText()
{
    s3eFile* file = s3eFileOpen(SecureStore::kPendingFile, "rb");
    if (!file)
        return std::nullopt;
    const int32_t size = s3eFileGetSize(file);
    std::string content;
    if (size >= 4 && static_cast<uint32_t>(size) <= 4 + kMaxBlockLength) {
        content.resize(static_cast<size_t>(size));
        if (s3eFileRead(content.data(), 1, static_cast<uint32_t>(size), file) != static_cast<uint32_t>(size))
            content.clear();
    }
    s3eFileClose(file);
    if (content.size() < 4 || readLength(reinterpret_cast<const uint8_t*>(content.data())) != content.size() - 4)
        return std::nullopt;
    return content.substr(4);
}

} // namespace

SecureStore::SecureStore() {
    load();
}

SecureStore::~SecureStore() {
    save();
}

bool SecureStore::has(const std::string& key) const {
    return entries.count(key) != 0;
}

std::string SecureStore::get(const std::string& key) const {
    auto it = entries.find(key);
    return it == entries.end() ? std::string() : it->second;
}

void SecureStore::load() {
    entries.clear();
    damaged_ = false;
    if (const auto pending = pendingText()) {
        parse(pending->data(), pending->size());
        return;
    }
    const bool blockThere = s3eSecureStorageGet(nullptr, 0) == S3E_RESULT_SUCCESS;
    bool lengthRead = false;
    uint32_t length = 0;
    if (s3eFile* file = s3eFileOpen(kLengthFile, "r")) {
        uint8_t bytes[4] = {};
        lengthRead = s3eFileRead(bytes, 1, 4, file) == 4;
        if (lengthRead)
            length = readLength(bytes);
        s3eFileClose(file);
    }
    // A length the block cannot hold, or a block shorter than announced, gives
    // an empty store rather than bytes nobody wrote.
    std::vector<char> buffer(length <= kMaxBlockLength ? length : 0, '\0');
    const bool read = lengthRead && length <= kMaxBlockLength
                      && (length == 0
                          || s3eSecureStorageGet(buffer.data(), static_cast<uint16_t>(length)) == S3E_RESULT_SUCCESS);
    if (read) {
        parse(buffer.data(), buffer.size());
        return;
    }
    // Nothing stored yet is no damage; anything else that cannot be read is kept
    // aside, and the empty store it reads as is not saved over it.
    const bool lengthThere = s3eFileCheckExists(kLengthFile);
    if (!lengthThere && !blockThere)
        return;
    damaged_ = true;
    s3eDebugOutputString("The secure store could not be read; kept as .damaged");
    if (lengthThere)
        keepDamagedCopy(kLengthFile);
    if (blockThere)
        s3eSecureStorageKeepDamaged();
}

void SecureStore::parse(const char* text, size_t length) {
    entries.clear();
    size_t recordStart = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != ';')
            continue;
        std::string record(text + recordStart, i - recordStart);
        recordStart = i + 1;
        size_t colon = record.rfind(':');
        if (colon == std::string::npos)
            entries[record] = record;
        else
            entries[record.substr(0, colon)] = record.substr(colon + 1);
    }
}

std::string SecureStore::text() const {
    std::string out;
    for (const auto& [key, value] : entries) {
        out += key;
        out += ':';
        out += value;
        out += ';';
    }
    return out;
}

void SecureStore::save() const {
    // A store read damaged and still empty would only write nothing over it.
    if (damaged_ && entries.empty())
        return;
    const std::string out = text();
    // The block cannot hold more; keep what is stored rather than a cut-off copy.
    if (out.size() > kMaxBlockLength)
        return;
    const uint32_t length = static_cast<uint32_t>(out.size());
    // The whole new store in one file first; without it the pair is not touched,
    // so the old store stays readable.
    if (!saveTextAtomically(lengthBytes(length) + out, kPendingFile))
        return;
    // Each of the pair is replaced in one step like every other save.
    const bool lengthSaved = saveTextAtomically(lengthBytes(length), kLengthFile);
    const bool blockSaved = s3eSecureStoragePut(out.data(), static_cast<uint16_t>(length)) == S3E_RESULT_SUCCESS;
    if (lengthSaved && blockSaved)
        s3eFileDelete(kPendingFile);
}

std::string digestToHex(const uint8_t digest[16]) {
    static const char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    return out;
}

std::string fileDigestHex(s3eFile* file) {
    if (!file)
        return std::string();
    Md5 md5;
    s3eFileSeek(file, 0, S3E_FILESEEK_SET);
    unsigned char chunk[255];
    uint32_t got;
    while ((got = s3eFileRead(chunk, 1, sizeof chunk, file)) != 0)
        md5.update(chunk, got);
    return digestToHex(md5.finish().data());
}
