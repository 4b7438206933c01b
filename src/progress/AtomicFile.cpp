/*
 * Writes the text with the platform file calls to gamePath plus ".tmp" and renames it over
 * gamePath only when the write, flush and close all succeeded. The XML form prints the document to
 * text first.
 */
#include "progress/AtomicFile.h"

#include <tinyxml.h>

#include "platform/s3eFile.h"

bool saveTextAtomically(const std::string& text, const std::string& gamePath)
{
    if (gamePath.empty())
        return false;
    const std::string temporary = gamePath + ".tmp";
    s3eFile* file = s3eFileOpen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = text.empty()
        || s3eFileWrite(text.data(), 1, static_cast<uint32_t>(text.size()), file) == text.size();
    // Flush and close still run after a failed write, so the file is closed before it is deleted.
    ok = s3eFileFlush(file) == S3E_RESULT_SUCCESS && ok;
    ok = s3eFileClose(file) == S3E_RESULT_SUCCESS && ok;
    if (ok)
        ok = s3eFileRename(temporary.c_str(), gamePath.c_str()) == S3E_RESULT_SUCCESS;
    if (!ok)
        s3eFileDelete(temporary.c_str());
    return ok;
}

bool saveXmlAtomically(const TiXmlDocument& doc, const std::string& gamePath)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return saveTextAtomically(printer.Str(), gamePath);
}
