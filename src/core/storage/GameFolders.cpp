/*
 * Checks that relative paths stay inside their folder, and creates a folder path in the user root
 * one level at a time.
 */
#include "core/storage/GameFolders.h"

#include "platform/s3eFile.h"

bool isContainedPath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path[0] == '~')
        return false;
    if (path.find(':') != std::string::npos)   // drive letters and "rom://"-like schemes
        return false;
    size_t start = 0;
    // Running up to size() checks the part after a trailing separator too; "a/../b" fails, while
    // "a/..b" passes.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void makeFolders(const std::string& gameFolder)
{
    if (!isContainedPath(gameFolder))
        return;
    std::string folder;
    size_t start = 0;
    while (start < gameFolder.size()) {
        // Only "/" separates levels here: "a/./b//c" makes "a", "a/b" and "a/b/c".
        size_t end = gameFolder.find('/', start);
        if (end == std::string::npos)
            end = gameFolder.size();
        const std::string part = gameFolder.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (!folder.empty())
            folder += '/';
        folder += part;
        s3eFileMakeDirectory(folder.c_str());
    }
}
