#include "platform/s3eSecureStorage.h"

#include "platform/PlatformState.h"

#include <cstdio>
#include <string>
#include <unistd.h>

// The blob lives in the user root as "securestorage.bin", replaced atomically.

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
    return S3E_RESULT_SUCCESS;
}
