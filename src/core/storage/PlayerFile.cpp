#include "core/storage/PlayerFile.h"

#include <tinyxml.h>

#include "core/storage/XmlDocument.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"

bool loadPlayerXmlDocument(TiXmlDocument& doc, const std::string& gamePath)
{
    std::string text;
    const bool read = readGameFile(gamePath, text);
    if (read && parseXmlText(text, doc))
        return true;
    doc.Clear();
    // A missing file, or an empty one, holds nothing worth keeping. A file too
    // large to read is kept all the same.
    const bool damaged = read ? !text.empty() : s3eFileCheckExists(gamePath.c_str());
    if (damaged)
        keepDamagedCopy(gamePath);
    return false;
}

bool loadPlayerXmlDocument(TiXmlDocument& doc, const std::string& gamePath,
                           std::initializer_list<const char*> rootNames)
{
    if (!loadPlayerXmlDocument(doc, gamePath))
        return false;
    for (const char* name : rootNames)
        if (doc.FirstChildElement(name))
            return true;
    doc.Clear();
    keepDamagedCopy(gamePath);
    return false;
}

void reportUnreadablePlayerFile(const std::string& gamePath, const char* line)
{
    if (s3eFileCheckExists(gamePath.c_str()))
        s3eDebugOutputString(line);
}

namespace {

// A copy of the file at gamePath (user root first, then data root) as the new
// file temporary; false when it could not be made whole.
bool copyFile(const std::string& gamePath, const std::string& temporary)
{
    s3eFile* from = s3eFileOpen(gamePath.c_str(), "rb");
    if (!from)
        return false;
    s3eFile* to = s3eFileOpen(temporary.c_str(), "wbx");
    if (!to) {
        s3eFileClose(from);
        return false;
    }
    bool ok = true;
    char chunk[16384];
    uint32_t got;
    while (ok && (got = s3eFileRead(chunk, 1, sizeof chunk, from)) != 0)
        ok = s3eFileWrite(chunk, 1, got, to) == got;
    s3eFileClose(from);
    ok = s3eFileSync(to) == S3E_RESULT_SUCCESS && ok;
    ok = s3eFileClose(to) == S3E_RESULT_SUCCESS && ok;
    return ok;
}

} // namespace

bool keepDamagedCopy(const std::string& gamePath)
{
    const std::string target = gamePath + kDamagedSuffix;
    const std::string temporary = target + ".tmp";
    // The copy is a second name for the player's file where the disk allows one:
    // it needs no room, so a full disk keeps it too, and the file stays readable
    // where it is. Player files are only ever replaced by a rename, never written
    // in place, so the kept bytes do not change. Elsewhere (a file the game only
    // ships, a file system without such names) the bytes are copied.
    bool kept = s3eFileLink(gamePath.c_str(), temporary.c_str()) == S3E_RESULT_SUCCESS
                || copyFile(gamePath, temporary);
    if (kept)
        kept = s3eFileRename(temporary.c_str(), target.c_str()) == S3E_RESULT_SUCCESS;
    // Renaming one of two names of the same file over the other leaves both.
    s3eFileDelete(temporary.c_str());
    // Neither way (a file the game may not read or a folder on a disk without
    // room): the file itself is moved aside, so the save that follows does not
    // replace it.
    if (!kept)
        kept = s3eFileRename(gamePath.c_str(), target.c_str()) == S3E_RESULT_SUCCESS;
    if (!kept) {
        s3eDebugTracePrintf("Could not keep a damaged file as %.100s", target.c_str());
        return false;
    }
    s3eDebugTracePrintf("Kept a damaged file as %.100s", target.c_str());
    return true;
}
