#include "core/storage/AtomicFile.h"

#include <tinyxml.h>

#include "platform/s3eFile.h"

bool saveTextAtomically(const std::string& text, const std::string& gamePath, int* systemError)
{
    int error = 0;
    // The first failure is the one that tells why.
    auto check = [&error](bool ok) {
        if (!ok && error == 0)
            error = s3eFileGetSystemError();
        return ok;
    };
    if (gamePath.empty())
        return false;
    const std::string temporary = gamePath + ".tmp";
    // Created fresh: a temporary file left by a killed run, or a link planted in
    // its place, goes first, and nothing is written through a link.
    s3eFile* file = s3eFileOpen(temporary.c_str(), "wbx");
    bool ok = check(file != nullptr);
    if (file) {
        ok = text.empty()
            || check(s3eFileWrite(text.data(), 1, static_cast<uint32_t>(text.size()), file) == text.size());
        // The data is on the disk before the name points at it: a power cut then
        // leaves the old file or the new one, never an empty one.
        ok = check(s3eFileSync(file) == S3E_RESULT_SUCCESS) && ok;
        ok = check(s3eFileClose(file) == S3E_RESULT_SUCCESS) && ok;
        if (ok)
            ok = check(s3eFileRename(temporary.c_str(), gamePath.c_str()) == S3E_RESULT_SUCCESS);
        // And the rename itself is on the disk before the save counts as done.
        if (ok)
            ok = check(s3eFileSyncFolder(gamePath.c_str()) == S3E_RESULT_SUCCESS);
        else
            s3eFileDelete(temporary.c_str());
    }
    if (systemError)
        *systemError = error;
    return ok;
}

bool saveXmlAtomically(const TiXmlDocument& doc, const std::string& gamePath, int* systemError)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return saveTextAtomically(printer.Str(), gamePath, systemError);
}
