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
// folder synced, so that a power cut leaves the old or the new blob. The
// temporary file is created fresh (a stale one removed first) and never opened
// through a symbolic link.

namespace {

// Empty before the platform is up and without a user root: no storage.
std::string storagePath()
{
    const auto& st = platform::detail::state();
    return st.initialised && !st.userRoot.empty() ? st.userRoot + "/securestorage.bin" : std::string();
}

// A new file at path, for writing; a file or link of that name is removed first,
// and a folder there or a name taken again in between fails the open.
FILE* createFresh(const std::string& path)
{
    unlink(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    FILE* fp = fdopen(fd, "wb");
    if (!fp)
        close(fd);
    return fp;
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
    FILE* fp = createFresh(temp);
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
    unlink(temp.c_str());
    // A second name for the same bytes needs no room on the disk; a copy is the
    // way where the file system has no such names. The blob is only ever replaced
    // by a rename, so the kept bytes never change.
    bool kept = link(source.c_str(), temp.c_str()) == 0;
    if (!kept) {
        std::error_code ec;
        std::filesystem::copy_file(source, temp, std::filesystem::copy_options::none, ec);
        kept = !ec;
    }
    if (kept)
        kept = std::rename(temp.c_str(), target.c_str()) == 0;
    // A rename between two names of the same file leaves both: the copy was kept already.
    unlink(temp.c_str());
    return kept ? S3E_RESULT_SUCCESS : S3E_RESULT_ERROR;
}
