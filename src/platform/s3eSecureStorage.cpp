#include "platform/s3eSecureStorage.h"

#include "platform/PlatformState.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// The blob lives in the user root as "securestorage.bin", replaced atomically:
// written to a temporary file and synced, renamed over the old one, and the
// folder synced, so that a power cut leaves the old or the new blob.

namespace {

// Empty before the platform is up: no root, no storage.
std::string storagePath()
{
    const auto& st = platform::detail::state();
    return st.initialised ? st.userRoot + "/securestorage.bin" : std::string();
}

} // namespace

s3eResult s3eSecureStorageGet(void* data, uint16_t size)
{
    if (!data && size > 0)
        return S3E_RESULT_ERROR;
    const std::string path = storagePath();
    FILE* fp = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!fp)
        return S3E_RESULT_ERROR;
    const size_t got = size ? std::fread(data, 1, size, fp) : 0;
    std::fclose(fp);
    return got == size ? S3E_RESULT_SUCCESS : S3E_RESULT_ERROR;
}

s3eResult s3eSecureStoragePut(const void* data, uint16_t size)
{
    if (!data && size > 0)
        return S3E_RESULT_ERROR;
    const std::string target = storagePath();
    if (target.empty())
        return S3E_RESULT_ERROR;
    const std::string temp = target + ".tmp";
    if (const int fault = platform::detail::injectedWriteFault(temp)) {
        errno = fault;
        return S3E_RESULT_ERROR;
    }
    FILE* fp = std::fopen(temp.c_str(), "wb");
    if (!fp)
        return S3E_RESULT_ERROR;
    bool ok = (size == 0 || std::fwrite(data, 1, size, fp) == size);
    ok = std::fflush(fp) == 0 && ok;
    ok = fsync(fileno(fp)) == 0 && ok;
    ok = std::fclose(fp) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return S3E_RESULT_ERROR;
    }
    const int folder = open(platform::detail::state().userRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return S3E_RESULT_ERROR;
    const bool synced = fsync(folder) == 0;
    close(folder);
    return synced ? S3E_RESULT_SUCCESS : S3E_RESULT_ERROR;
}

s3eResult s3eSecureStorageKeepDamaged()
{
    const std::string source = storagePath();
    if (source.empty())
        return S3E_RESULT_ERROR;
    const std::string target = source + ".damaged";
    const std::string temp = target + ".tmp";
    std::error_code ec;
    std::filesystem::copy_file(source, temp, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec)
        std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::remove(temp.c_str());
        return S3E_RESULT_ERROR;
    }
    return S3E_RESULT_SUCCESS;
}
