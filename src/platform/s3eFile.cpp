/*
 * Maps game paths onto two real folders and serves the s3eFile calls over them. locate turns a
 * game path into its user-root and data-root candidates; reads prefer the user copy, and anything
 * that changes a file first gets a user-root copy through prepareParent and writableCopy. Handles
 * wrap a stdio stream made from a raw descriptor, so open(2) flags such as O_NOFOLLOW and O_EXCL
 * apply. Calls that can fail record their error for the current thread through fail or succeed,
 * and s3eFileGetError and s3eFileGetSystemError report it. A listing is gathered whole into an
 * s3eFileList and handed out one name at a time.
 */
#include "platform/s3eFile.h"

#include "platform/PlatformState.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// A handle owns its stream: s3eFileClose closes the stream and deletes the handle.
struct s3eFile {
    FILE* fp;
};

// The merged, sorted names of one listing; next is the index of the name s3eFileListNext hands out
// next.
struct s3eFileList {
    std::vector<std::string> names;
    size_t next = 0;
};

namespace {

// Each thread's own, as errno is: the player files are written on a thread of
// their own while the game reads others.
thread_local int32_t gLastError = S3E_FILE_ERR_NONE;
thread_local int gLastSystemError = 0;

// Records the error and its errno for this thread and returns the error result, so a caller can
// write return fail(...); systemError stays 0 for failures with no system cause.
s3eResult fail(int32_t error, int systemError = 0)
{
    gLastError = error;
    gLastSystemError = systemError;
    return S3E_RESULT_ERROR;
}

s3eResult succeed()
{
    gLastError = S3E_FILE_ERR_NONE;
    gLastSystemError = 0;
    return S3E_RESULT_SUCCESS;
}

// Only missing entries and taken names get codes of their own; every other errno, EROFS and EACCES
// among them, becomes the generic error, while callers that pass the raw number keep it as the
// system error.
int32_t errorFromErrno(int e)
{
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return S3E_FILE_ERR_NOT_FOUND;
    case EEXIST:
        return S3E_FILE_ERR_EXISTS;
    default:
        return S3E_FILE_ERR_GENERIC;
    }
}

// A game path split into its two candidate real paths.
struct Location {
    bool valid = false;
    bool romOnly = false;
    std::string rel;
    std::string user;   // empty for rom:// paths and without a user root
    std::string data;
    // A path the user root would hold, but there is none: writes fail as on a
    // read-only disk.
    bool noUserRoot() const { return valid && !romOnly && user.empty(); }
};

Location locate(const char* path)
{
    Location loc;
    if (!path)
        return loc;
    const auto& st = platform::detail::state();
    if (!st.initialised || !platform::detail::cleanPath(path, loc.rel, loc.romOnly))
        return loc;
    const std::string suffix = loc.rel.empty() ? std::string() : "/" + loc.rel;
    loc.valid = true;
    loc.data = st.dataRoot + suffix;
    if (!loc.romOnly && !st.userRoot.empty())
        loc.user = st.userRoot + suffix;
    return loc;
}

// These checks use the error_code overloads, so a permission error reads as false instead of
// throwing; an empty path, as loc.user is without a user root, is always false. isDir, isFile and
// exists follow symbolic links.
bool isDir(const std::string& p)
{
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

bool isFile(const std::string& p)
{
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

bool exists(const std::string& p)
{
    std::error_code ec;
    return !p.empty() && fs::exists(p, ec);
}

// Whether anything has that name, a symbolic link too (even one that leads
// nowhere): the link itself is what a delete or a rename acts on.
bool present(const std::string& p)
{
    std::error_code ec;
    return !p.empty() && fs::exists(fs::symlink_status(p, ec));
}

// Unlike isFile, a link that leads to a plain file does not count.
bool isPlainFile(const std::string& p)
{
    std::error_code ec;
    return !p.empty() && fs::symlink_status(p, ec).type() == fs::file_type::regular;
}

// Makes sure the folder of a file to be written exists in the user root: a folder
// that exists in either root is created in the user root as needed.
bool prepareParent(const Location& loc)
{
    if (loc.user.empty())
        return false;
    const fs::path rel(loc.rel);
    // A file directly in a root needs no folder.
    if (!rel.has_parent_path())
        return true;
    const std::string parent = rel.parent_path().string();
    const auto& st = platform::detail::state();
    const std::string userParent = st.userRoot + "/" + parent;
    if (isDir(userParent))
        return true;
    // The user-root folder, with any missing ancestors, is made only when the data root has that
    // folder; a folder in neither root returns false. Example: rel "save/a.dat" with save/ only in
    // the data root creates userRoot/save.
    if (!isDir(st.dataRoot + "/" + parent))
        return false;
    std::error_code ec;
    fs::create_directories(userParent, ec);
    return !ec;
}

// For modifying an existing file: the user-root copy, copying the data-root file
// there first when only that one exists. Empty when there is no such file.
// A link or a folder in the user root's place is never written through.
std::string writableCopy(const Location& loc)
{
    // A plain user file is used as it is. A link, folder or other entry at the user name ends the
    // search, as does a missing data file; copy_options::none makes the copy fail rather than
    // overwrite something that appears at the user name meanwhile.
    if (isPlainFile(loc.user))
        return loc.user;
    if (present(loc.user) || !isFile(loc.data) || !prepareParent(loc))
        return {};
    std::error_code ec;
    fs::copy_file(loc.data, loc.user, fs::copy_options::none, ec);
    return ec ? std::string() : loc.user;
}

// Removes a file or symbolic link (never a folder) that has the name already.
void removeStale(const std::string& real)
{
    // The result is ignored: a missing name is the usual case, and a folder, which unlink cannot
    // remove, is left for the O_EXCL open to fail on.
    unlink(real.c_str());
}

// open(2) flags for an fopen-style mode. Whatever is opened for writing is never
// opened through a symbolic link; "x" beside "w" creates the file fresh and
// fails when the name is taken (after removeStale, by a folder or a file made in
// between).
int openFlags(char kind, bool update, bool fresh)
{
    // O_CLOEXEC keeps the descriptor from processes started with exec. A plain read may follow
    // links. Example: "w+" gives O_RDWR|O_CREAT|O_NOFOLLOW|O_TRUNC, "wbx" gives
    // O_WRONLY|O_CREAT|O_NOFOLLOW|O_EXCL; the default branch serves 'a', the only other kind
    // s3eFileOpen lets through.
    int flags = O_CLOEXEC;
    switch (kind) {
    case 'r':
        return flags | (update ? O_RDWR | O_NOFOLLOW : O_RDONLY);
    case 'w':
        flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_NOFOLLOW;
        return flags | (fresh ? O_EXCL : O_TRUNC);
    default:
        return flags | (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND | O_NOFOLLOW;
    }
}

} // namespace

s3eFile* s3eFileOpen(const char* path, const char* mode)
{
    const Location loc = locate(path);
    if (!loc.valid || !mode || loc.rel.empty()) {
        fail(S3E_FILE_ERR_GENERIC);
        return nullptr;
    }
    // Only the first letter, a '+' and (with 'w') an 'x' matter; every stream is opened with a b
    // mode, so 'b' changes nothing. An empty rel, a root itself, was refused above.
    const char kind = mode[0];
    const bool update = std::strchr(mode, '+') != nullptr;
    const bool fresh = kind == 'w' && std::strchr(mode, 'x') != nullptr;
    // Anything but a plain read needs the user root; without one the open fails with EROFS.
    if ((kind != 'r' || update) && loc.noUserRoot()) {
        fail(S3E_FILE_ERR_GENERIC, EROFS);
        return nullptr;
    }
    std::string real;
    const char* fmode = nullptr;
    switch (kind) {
    case 'r':
        if (update) {
            real = loc.romOnly ? std::string() : writableCopy(loc);
            fmode = "r+b";
        } else {
            // The data-root path is taken whether or not it exists; a missing file then fails at
            // open with NOT_FOUND.
            real = isFile(loc.user) ? loc.user : loc.data;
            fmode = "rb";
        }
        break;
    case 'w':
    case 'a':
        if (loc.romOnly) {
            fail(S3E_FILE_ERR_GENERIC);
            return nullptr;
        }
        // Appending to a file found only in the data root copies it first, so the new bytes follow
        // its contents; otherwise w and a target the user path once its folder exists.
        if (kind == 'a' && !isFile(loc.user) && isFile(loc.data))
            real = writableCopy(loc);
        else if (prepareParent(loc))
            real = loc.user;
        fmode = kind == 'w' ? (update ? "w+b" : "wb") : (update ? "a+b" : "ab");
        break;
    default:
        fail(S3E_FILE_ERR_GENERIC);
        return nullptr;
    }
    // Empty when no writable copy or folder could be had. A folder at the chosen name is reported
    // as not found here.
    if (real.empty() || isDir(real)) {
        fail(S3E_FILE_ERR_NOT_FOUND, ENOENT);
        return nullptr;
    }
    if (kind != 'r' || update) {
        // A nonzero errno from injectedWriteFault fails any writing open before the disk is
        // touched, reported as that errno would be.
        if (const int fault = platform::detail::injectedWriteFault(real)) {
            fail(errorFromErrno(fault), fault);
            return nullptr;
        }
    }
    // Only for x: a file or link at the name is unlinked so that O_EXCL can create it anew.
    if (fresh)
        removeStale(real);
    // The mode 0666 is narrowed by the process umask.
    const int fd = open(real.c_str(), openFlags(kind, update, fresh), 0666);
    // If fdopen fails no stream owns the descriptor yet, so it is closed here; errno is saved
    // first because close may change it.
    FILE* fp = fd < 0 ? nullptr : fdopen(fd, fmode);
    if (!fp) {
        const int error = errno;
        if (fd >= 0)
            close(fd);
        fail(errorFromErrno(error), error);
        return nullptr;
    }
    succeed();
    return new s3eFile{fp};
}

uint32_t s3eFileRead(void* buffer, uint32_t elementSize, uint32_t count, s3eFile* file)
{
    // A short count means end of file or a read error; neither is recorded as the last error.
    if (!file || !buffer || elementSize == 0)
        return 0;
    return static_cast<uint32_t>(std::fread(buffer, elementSize, count, file->fp));
}

uint32_t s3eFileWrite(const void* buffer, uint32_t elementSize, uint32_t count, s3eFile* file)
{
    if (!file || !buffer || elementSize == 0)
        return 0;
    // errno is cleared so a short write that sets none maps to the generic error with system error
    // 0; a full write leaves the last error as it was.
    errno = 0;
    const size_t written = std::fwrite(buffer, elementSize, count, file->fp);
    if (written != count)
        fail(errorFromErrno(errno), errno);
    return static_cast<uint32_t>(written);
}

s3eResult s3eFileSeek(s3eFile* file, int32_t offset, int32_t origin)
{
    if (!file)
        return fail(S3E_FILE_ERR_GENERIC);
    // Any origin other than CUR or END seeks from the start.
    const int whence = origin == S3E_FILESEEK_CUR ? SEEK_CUR : origin == S3E_FILESEEK_END ? SEEK_END : SEEK_SET;
    return std::fseek(file->fp, offset, whence) == 0 ? succeed() : fail(S3E_FILE_ERR_GENERIC);
}

int32_t s3eFileTell(s3eFile* file)
{
    return file ? static_cast<int32_t>(std::ftell(file->fp)) : -1;
}

int32_t s3eFileGetSize(s3eFile* file)
{
    if (!file)
        return -1;
    // Flushing first lets bytes still in the stream's buffer count in the size fstat reports.
    std::fflush(file->fp);
    struct stat info;
    if (fstat(fileno(file->fp), &info) != 0)
        return -1;
    return static_cast<int32_t>(info.st_size);
}

int32_t s3eFileGetChar(s3eFile* file)
{
    if (!file)
        return -1;
    const int c = std::fgetc(file->fp);
    return c == EOF ? -1 : c;
}

char* s3eFileReadString(char* buffer, uint32_t maxLength, s3eFile* file)
{
    if (!file || !buffer || maxLength == 0)
        return nullptr;
    // fgets takes an int, so lengths above INT_MAX are clamped; it reads at most n-1 bytes, keeps
    // a newline it stops at, and returns null at end of file with nothing read.
    const int n = maxLength > 0x7fffffffu ? 0x7fffffff : static_cast<int>(maxLength);
    return std::fgets(buffer, n, file->fp);
}

s3eResult s3eFileFlush(s3eFile* file)
{
    if (!file)
        return fail(S3E_FILE_ERR_GENERIC);
    return std::fflush(file->fp) == 0 ? succeed() : fail(errorFromErrno(errno), errno);
}

s3eResult s3eFileSync(s3eFile* file)
{
    if (!file)
        return fail(S3E_FILE_ERR_GENERIC);
    // fflush only hands buffered bytes to the system; fsync then waits until they reach the disk.
    if (std::fflush(file->fp) != 0 || fsync(fileno(file->fp)) != 0)
        return fail(errorFromErrno(errno), errno);
    return succeed();
}

s3eResult s3eFileSyncFolder(const char* path)
{
    const Location loc = locate(path);
    if (loc.noUserRoot())
        return fail(S3E_FILE_ERR_GENERIC, EROFS);
    if (!loc.valid || loc.romOnly)
        return fail(S3E_FILE_ERR_GENERIC);
    const fs::path real(loc.user);
    // The folder holding path in the user root, or the user root itself for an empty path.
    // Example: "save/a.dat" syncs userRoot/save.
    const std::string folder = loc.rel.empty() ? loc.user : real.parent_path().string();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(errorFromErrno(errno), errno);
    const bool synced = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    return synced ? succeed() : fail(errorFromErrno(error), error);
}

s3eResult s3eFileClose(s3eFile* file)
{
    if (!file)
        return fail(S3E_FILE_ERR_GENERIC);
    // The stream is closed whether or not fclose succeeds, so the handle is freed either way and
    // must not be used again.
    const int r = std::fclose(file->fp);
    const int error = errno;
    delete file;
    return r == 0 ? succeed() : fail(errorFromErrno(error), error);
}

s3eResult s3eFileTruncate(const char* path, uint32_t length)
{
    const Location loc = locate(path);
    if (loc.noUserRoot())
        return fail(S3E_FILE_ERR_GENERIC, EROFS);
    if (!loc.valid || loc.romOnly || loc.rel.empty())
        return fail(S3E_FILE_ERR_GENERIC);
    // A file found only in the data root is truncated as a fresh user copy; O_NOFOLLOW fails the
    // open if a link takes the name after writableCopy chose it.
    const std::string real = writableCopy(loc);
    if (real.empty())
        return fail(S3E_FILE_ERR_NOT_FOUND);
    const int fd = open(real.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(errorFromErrno(errno), errno);
    const bool cut = ftruncate(fd, static_cast<off_t>(length)) == 0;
    const int error = errno;
    close(fd);
    return cut ? succeed() : fail(errorFromErrno(error), error);
}

// A rename or a link between two game paths: refused (told as a failure) when
// either has no writable place in the user root.
static std::optional<s3eResult> refusedPair(const Location& src, const Location& dst)
{
    // A missing user root is reported first, as EROFS. A returned value is the result the caller
    // stops with; nullopt lets it go on.
    if (src.noUserRoot() || dst.noUserRoot())
        return fail(S3E_FILE_ERR_GENERIC, EROFS);
    if (!src.valid || !dst.valid || src.romOnly || dst.romOnly || src.rel.empty() || dst.rel.empty())
        return fail(S3E_FILE_ERR_GENERIC);
    return std::nullopt;
}

s3eResult s3eFileRename(const char* from, const char* to)
{
    const Location src = locate(from);
    const Location dst = locate(to);
    if (const std::optional<s3eResult> refused = refusedPair(src, dst))
        return *refused;
    // Only user-root entries move: a source found only in the data root gives the generic error, a
    // source in neither root gives not found. present lets a link be renamed itself.
    if (!present(src.user))
        return fail(exists(src.data) ? S3E_FILE_ERR_GENERIC : S3E_FILE_ERR_NOT_FOUND);
    if (!prepareParent(dst))
        return fail(S3E_FILE_ERR_NOT_FOUND);
    return std::rename(src.user.c_str(), dst.user.c_str()) == 0 ? succeed() : fail(errorFromErrno(errno), errno);
}

s3eResult s3eFileLink(const char* from, const char* to)
{
    const Location src = locate(from);
    const Location dst = locate(to);
    if (const std::optional<s3eResult> refused = refusedPair(src, dst))
        return *refused;
    // Only a plain user-root file can be linked; a link, folder or data-root-only file gives the
    // generic error.
    if (!isPlainFile(src.user))
        return fail(present(src.user) || exists(src.data) ? S3E_FILE_ERR_GENERIC : S3E_FILE_ERR_NOT_FOUND);
    if (!prepareParent(dst))
        return fail(S3E_FILE_ERR_NOT_FOUND);
    // link(2) will not replace an existing name, so a file or link there is removed first; a
    // folder survives unlink and makes link fail.
    removeStale(dst.user);
    return link(src.user.c_str(), dst.user.c_str()) == 0 ? succeed() : fail(errorFromErrno(errno), errno);
}

s3eResult s3eFileDelete(const char* path)
{
    const Location loc = locate(path);
    if (loc.noUserRoot())
        return fail(S3E_FILE_ERR_GENERIC, EROFS);
    if (!loc.valid || loc.romOnly || loc.rel.empty())
        return fail(S3E_FILE_ERR_GENERIC);
    // A file found only in the data root cannot be deleted and gives the generic error.
    if (!present(loc.user))
        return fail(exists(loc.data) ? S3E_FILE_ERR_GENERIC : S3E_FILE_ERR_NOT_FOUND);
    return std::remove(loc.user.c_str()) == 0 ? succeed() : fail(errorFromErrno(errno));
}

bool s3eFileCheckExists(const char* path)
{
    const Location loc = locate(path);
    // exists follows links, so a link in the user root that leads nowhere counts as missing here,
    // though rename and delete still act on it.
    return loc.valid && (exists(loc.user) || exists(loc.data));
}

s3eResult s3eFileMakeDirectory(const char* path)
{
    const Location loc = locate(path);
    if (!loc.valid || loc.romOnly || loc.rel.empty())
        return fail(S3E_FILE_ERR_GENERIC);
    // Checked before the read-only case, so an existing folder reports EXISTS even without a user
    // root.
    if (isDir(loc.user) || isDir(loc.data))
        return fail(S3E_FILE_ERR_EXISTS);
    if (loc.noUserRoot())
        return fail(S3E_FILE_ERR_GENERIC, EROFS);
    if (exists(loc.user))
        return fail(S3E_FILE_ERR_GENERIC);   // a file is in the way
    std::error_code ec;
    fs::create_directories(loc.user, ec);
    return ec ? fail(S3E_FILE_ERR_GENERIC, ec.value()) : succeed();
}

bool s3eFileHasUserFolder()
{
    const auto& st = platform::detail::state();
    return st.initialised && !st.userRoot.empty();
}

int32_t s3eFileGetError()
{
    return gLastError;
}

int32_t s3eFileGetSystemError()
{
    return gLastSystemError;
}

s3eFileList* s3eFileListDirectory(const char* path)
{
    const Location loc = locate(path);
    if (!loc.valid || (!isDir(loc.user) && !isDir(loc.data))) {
        fail(S3E_FILE_ERR_NOT_FOUND);
        return nullptr;
    }
    std::set<std::string> names;
    // The set merges names found in both roots and sorts them; an error partway through a folder
    // keeps the names read before it, and the call still succeeds.
    for (const std::string& folder : {loc.user, loc.data}) {
        if (!isDir(folder))
            continue;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.insert(it->path().filename().string());
    }
    succeed();
    auto* list = new s3eFileList;
    list->names.assign(names.begin(), names.end());
    return list;
}

s3eResult s3eFileListNext(s3eFileList* list, char* name, int32_t nameSize)
{
    // An exhausted list returns an error without recording one. Longer names are cut to nameSize-1
    // bytes and always terminated; example: nameSize 4 and entry "level1" give "lev".
    if (!list || !name || nameSize <= 0 || list->next >= list->names.size())
        return S3E_RESULT_ERROR;
    const std::string& entry = list->names[list->next++];
    const size_t n = std::min(entry.size(), static_cast<size_t>(nameSize - 1));
    std::memcpy(name, entry.data(), n);
    name[n] = '\0';
    return S3E_RESULT_SUCCESS;
}

s3eResult s3eFileListClose(s3eFileList* list)
{
    if (!list)
        return S3E_RESULT_ERROR;
    delete list;
    return S3E_RESULT_SUCCESS;
}
