#pragma once
// Files of the game: the data and user roots, reading, writing, listing.
#include "platform/s3eTypes.h"

// Files live under two roots: the read-only data root and the writable user root.
// Reads look in the user root first, then the data root; writes go to the user root.
// "rom://name" names the data root only; a path starting with "/" is relative to the roots.
// Without a home folder there is no user root: reads come from the data root and
// every write fails as on a read-only disk (system error EROFS).
struct s3eFile;
struct s3eFileList;

enum s3eFileSeekOrigin { S3E_FILESEEK_SET = 0, S3E_FILESEEK_CUR = 1, S3E_FILESEEK_END = 2 };
enum s3eFileError { S3E_FILE_ERR_NONE = 0, S3E_FILE_ERR_GENERIC = 1, S3E_FILE_ERR_NOT_FOUND = 4,
                    S3E_FILE_ERR_EXISTS = 1001 };

// Modes "r", "w", "w+", "r+", "a", also "rb"/"wb". A file opened for writing is
// never opened through a symbolic link (the open fails). "x" beside "w" ("wbx")
// creates the file fresh: a file or link of that name is removed first, and a
// folder there, or a name taken again in between, fails the open.
s3eFile* s3eFileOpen(const char* path, const char* mode);
uint32_t s3eFileRead(void* buffer, uint32_t elementSize, uint32_t count, s3eFile* file);
uint32_t s3eFileWrite(const void* buffer, uint32_t elementSize, uint32_t count, s3eFile* file);
s3eResult s3eFileSeek(s3eFile* file, int32_t offset, int32_t origin);
int32_t s3eFileTell(s3eFile* file);
int32_t s3eFileGetSize(s3eFile* file);
int32_t s3eFileGetChar(s3eFile* file);                      // -1 at the end
char* s3eFileReadString(char* buffer, uint32_t maxLength, s3eFile* file);   // one line, null at the end
s3eResult s3eFileFlush(s3eFile* file);
s3eResult s3eFileClose(s3eFile* file);
// Flushes the file and writes its data through to the disk (fsync).
s3eResult s3eFileSync(s3eFile* file);
// Writes the folder holding path (in the user root) through to the disk, so that a
// file renamed into it is still there after a power cut.
s3eResult s3eFileSyncFolder(const char* path);
s3eResult s3eFileTruncate(const char* path, uint32_t length);
// Rename and delete act on a symbolic link itself, never on what it leads to.
s3eResult s3eFileRename(const char* from, const char* to);  // replaces "to" atomically
// Gives the user root's plain file at "from" a second name "to" (a hard link): the
// same bytes under both, no room needed on the disk. A file or link named "to" is
// removed first; a folder there fails.
s3eResult s3eFileLink(const char* from, const char* to);
s3eResult s3eFileDelete(const char* path);
bool s3eFileCheckExists(const char* path);
s3eResult s3eFileMakeDirectory(const char* path);           // error 1001 when it exists
// The error of this thread's last call (each thread has its own, as with errno).
int32_t s3eFileGetError();
// The system's error number (errno) behind this thread's last failed call; 0 when the last
// call succeeded or failed for a reason of its own (a path outside the roots).
int32_t s3eFileGetSystemError();
// False when there is no user root (no home folder): nothing the game writes is kept.
bool s3eFileHasUserFolder();
// Folder listing over both roots (names merged, each once).
s3eFileList* s3eFileListDirectory(const char* path);
s3eResult s3eFileListNext(s3eFileList* list, char* name, int32_t nameSize);   // 0 while names remain
s3eResult s3eFileListClose(s3eFileList* list);
