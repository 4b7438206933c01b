#include "core/PlayerFileWriter.h"

#include <cerrno>
#include <cstring>
#include <tinyxml.h>

#include "core/AtomicFile.h"
#include "core/GameFolders.h"
#include "core/XmlDocument.h"
#include "core/XmlMerge.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"

namespace {

// Errors of the whole disk or folder: every later file would fail the same way,
// and writing a later one before an earlier one could mix two saves.
bool stopsTheQueue(int systemError)
{
    return systemError == ENOSPC || systemError == EDQUOT || systemError == EROFS || systemError == EIO;
}

// The text of doc with what the stored file holds that the game does not know.
std::string withStoredUnknowns(const TiXmlDocument& doc, const std::string& gamePath)
{
    TiXmlDocument stored;
    TiXmlDocument merged(doc);
    std::string text;
    const TiXmlDocument* result = &doc;
    if (readGameFile(gamePath, text) && parseXmlText(text, stored) && carryOverUnknowns(merged, stored))
        result = &merged;
    TiXmlPrinter printer;
    result->Accept(&printer);
    return printer.Str();
}

} // namespace

PlayerFileWriter::~PlayerFileWriter()
{
    writeQueue(false);
}

std::string PlayerFileWriter::reasonText(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return "no space";
    case EROFS:
        return "read-only";
    case 0:
        return "unknown error";
    default:
        return std::strerror(systemError);
    }
}

bool PlayerFileWriter::save(const std::string& gamePath, const std::string& text)
{
    // The newest content takes the place of the newest save: files are written in
    // the order of their last saves, which keeps the order a level end asks for.
    std::erase_if(pending_, [&gamePath](const auto& entry) { return entry.first == gamePath; });
    pending_.emplace_back(gamePath, text);
    writeQueue(true);
    for (const auto& entry : pending_)
        if (entry.first == gamePath)
            return false;
    return true;
}

bool PlayerFileWriter::saveXml(const TiXmlDocument& doc, const std::string& gamePath)
{
    return save(gamePath, withStoredUnknowns(doc, gamePath));
}

bool PlayerFileWriter::writePending()
{
    return writeQueue(true);
}

std::vector<std::string> PlayerFileWriter::pendingFiles() const
{
    std::vector<std::string> files;
    for (const auto& entry : pending_)
        files.push_back(entry.first);
    return files;
}

bool PlayerFileWriter::writeQueue(bool tell)
{
    int firstError = 0;
    bool failed = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The file's folders too: making them may have failed with the save.
        const size_t slash = it->first.find_last_of('/');
        if (slash != std::string::npos)
            makeFolders(it->first.substr(0, slash));
        int error = 0;
        if (saveTextAtomically(it->second, it->first, &error)) {
            it = pending_.erase(it);
            continue;
        }
        // A folder that could not be made tells why better than the missing file.
        if (error == ENOENT && slash != std::string::npos
            && s3eFileMakeDirectory(it->first.substr(0, slash).c_str()) != S3E_RESULT_SUCCESS
            && s3eFileGetSystemError() != 0)
            error = s3eFileGetSystemError();
        s3eDebugTracePrintf("Could not save %.80s: %.40s", it->first.c_str(), reasonText(error).c_str());
        if (!failed)
            firstError = error;
        failed = true;
        if (stopsTheQueue(error))
            break;
        ++it;
    }
    if (!failed) {
        failing_ = false;
        return true;
    }
    if (tell && !failing_) {
        failing_ = true;
        if (reporter_)
            reporter_->saveFailed("Progress could not be saved: " + reasonText(firstError));
    }
    return false;
}

bool savePlayerXml(PlayerFileWriter* files, const TiXmlDocument& doc, const std::string& gamePath)
{
    if (files)
        return files->saveXml(doc, gamePath);
    return saveTextAtomically(withStoredUnknowns(doc, gamePath), gamePath);
}

bool savePlayerXmlAsIs(PlayerFileWriter* files, const TiXmlDocument& doc, const std::string& gamePath)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return files ? files->save(gamePath, printer.Str()) : saveTextAtomically(printer.Str(), gamePath);
}
