#include "core/storage/PlayerFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tinyxml.h>

#include "core/storage/AtomicFile.h"
#include "core/storage/GameFolders.h"
#include "core/storage/XmlDocument.h"
#include "core/storage/XmlMerge.h"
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
std::string withStoredUnknowns(const TiXmlDocument& doc, const std::string& gamePath, const char* wholeList)
{
    TiXmlDocument stored;
    TiXmlDocument merged(doc);
    std::string text;
    const TiXmlDocument* result = &doc;
    if (readGameFile(gamePath, text) && parseXmlText(text, stored) && carryOverUnknowns(merged, stored, wholeList))
        result = &merged;
    TiXmlPrinter printer;
    result->Accept(&printer);
    return printer.Str();
}

} // namespace

PlayerFileWriter::PlayerFileWriter(SaveReporter* reporter) : reporter_(reporter)
{
    thread_ = std::thread(&PlayerFileWriter::run, this);
}

PlayerFileWriter::~PlayerFileWriter()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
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

void PlayerFileWriter::save(const std::string& gamePath, std::string text)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The newest content takes the place of the newest save: files are written
        // in the order of their last saves, which keeps the order a level end asks for.
        std::erase_if(pending_, [&gamePath](const Waiting& entry) { return entry.path == gamePath; });
        pending_.push_back(Waiting{gamePath, std::move(text), nextId_++});
        asked_ = true;
    }
    wake_.notify_one();
}

void PlayerFileWriter::saveXml(const TiXmlDocument& doc, const std::string& gamePath, const char* wholeList)
{
    save(gamePath, withStoredUnknowns(doc, gamePath, wholeList));
}

void PlayerFileWriter::flush()
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !asked_ && !writing_; });
    }
    tellResults();
}

void PlayerFileWriter::tellResults()
{
    std::string text;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        text.swap(toTell_);
    }
    if (!text.empty() && reporter_)
        reporter_->saveFailed(text);
}

std::vector<std::string> PlayerFileWriter::pendingFiles() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> files;
    for (const Waiting& entry : pending_)
        files.push_back(entry.path);
    return files;
}

void PlayerFileWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return asked_ || stopping_; });
        // Once the writer goes, one last pass: what still waits is tried again.
        const bool last = stopping_;
        asked_ = false;
        writing_ = true;
        int firstError = 0;
        if (writeQueue(lock, firstError)) {
            failing_ = false;
        } else if (!failing_ && !last) {
            failing_ = true;
            toTell_ = s3eFileHasUserFolder() ? "Progress could not be saved: " + reasonText(firstError)
                                             : std::string(kNoUserFolderText);
        }
        writing_ = false;
        idle_.notify_all();
        if (last)
            return;
    }
}

bool PlayerFileWriter::writeQueue(std::unique_lock<std::mutex>& lock, int& firstError)
{
    bool failed = false;
    std::vector<uint64_t> failedHere;   // tried in this pass; they wait for the next
    for (;;) {
        const auto next = std::find_if(pending_.begin(), pending_.end(), [&failedHere](const Waiting& entry) {
            return std::find(failedHere.begin(), failedHere.end(), entry.id) == failedHere.end();
        });
        if (next == pending_.end())
            break;
        // A copy: the game may save the file again while it is written.
        const Waiting entry = *next;
        lock.unlock();
        int error = 0;
        // The file's folders too: making them may have failed with the save.
        const size_t slash = entry.path.find_last_of('/');
        if (slash != std::string::npos)
            makeFolders(entry.path.substr(0, slash));
        const bool written = saveTextAtomically(entry.text, entry.path, &error);
        // A folder that could not be made tells why better than the missing file.
        if (!written && error == ENOENT && slash != std::string::npos
            && s3eFileMakeDirectory(entry.path.substr(0, slash).c_str()) != S3E_RESULT_SUCCESS
            && s3eFileGetSystemError() != 0)
            error = s3eFileGetSystemError();
        if (!written)
            s3eDebugTracePrintf("Could not save %.80s: %.40s", entry.path.c_str(), reasonText(error).c_str());
        lock.lock();
        if (written) {
            // Unless a newer save of the file took its place meanwhile.
            std::erase_if(pending_, [&entry](const Waiting& waiting) { return waiting.id == entry.id; });
            continue;
        }
        if (!failed)
            firstError = error;
        failed = true;
        if (stopsTheQueue(error))
            break;
        failedHere.push_back(entry.id);
    }
    return !failed;
}

void savePlayerXml(PlayerFileWriter* files, const TiXmlDocument& doc, const std::string& gamePath,
                   const char* wholeList)
{
    if (files)
        files->saveXml(doc, gamePath, wholeList);
    else
        saveTextAtomically(withStoredUnknowns(doc, gamePath, wholeList), gamePath);
}

void savePlayerXmlAsIs(PlayerFileWriter* files, const TiXmlDocument& doc, const std::string& gamePath)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    if (files)
        files->save(gamePath, printer.Str());
    else
        saveTextAtomically(printer.Str(), gamePath);
}

void settlePlayerFiles(PlayerFileWriter* files)
{
    if (files)
        files->flush();
}
