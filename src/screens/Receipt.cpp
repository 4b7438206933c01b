#include "screens/Receipt.h"

#include <algorithm>
#include <cstdio>

#include "core/storage/AtomicFile.h"
#include "core/ExtPrinter.h"
#include "core/LinkSettings.h"
#include "core/storage/PlayerFileWriter.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"

namespace {

const char* const kVoucherFile = "promocodes.txt";
constexpr int kColumns = 23;
constexpr uint32_t kMaxCodeBytes = 1000;   // one line read, terminator included

const char* const kBanner[4] = {
    "=======================",
    "     Q U O R B L E     ",
    "  ~ Arcade Edition ~   ",
    "=======================",
};

std::string centred(const std::string& code)
{
    const int pad = (kColumns - static_cast<int>(code.size())) / 2;
    if (pad <= 0)
        return code;
    const std::string spaces(static_cast<size_t>(pad), ' ');
    return spaces + code + spaces;
}

} // namespace

std::string takePromoCode()
{
    if (!s3eFileCheckExists(kVoucherFile))
        return "promocodes.txt missing";
    const std::string noCode = "No codes avalaible";
    s3eFile* file = s3eFileOpen(kVoucherFile, "rb");
    if (!file)
        return noCode;
    const int32_t size = s3eFileGetSize(file);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    const bool read = size >= 0 && s3eFileRead(text.data(), 1, static_cast<uint32_t>(text.size()), file) == text.size();
    s3eFileClose(file);
    if (!read || text.empty())
        return noCode;
    // The last line, and the line end before it (CR LF, or a lone LF) goes with it.
    const size_t lastEnd = text.rfind('\n');
    const size_t start = lastEnd == std::string::npos ? 0 : lastEnd + 1;
    size_t cut = lastEnd == std::string::npos ? 0 : lastEnd;
    if (cut > 0 && text[cut - 1] == '\r')
        --cut;
    std::string code = text.substr(start, kMaxCodeBytes - 1).c_str();   // one line read as before
    while (!code.empty() && (code.back() == '\n' || code.back() == '\r'))
        code.pop_back();
    // The file without the code is on the disk before the code is handed out: after
    // a crash or a power cut at any moment, a code handed out is never in the file
    // again. A file that cannot be rewritten hands out nothing.
    int error = 0;
    if (!saveTextAtomically(text.substr(0, cut), kVoucherFile, &error)) {
        s3eDebugTracePrintf("Could not save %.40s: %.60s", kVoucherFile, PlayerFileWriter::reasonText(error).c_str());
        return noCode;
    }
    return code.empty() ? noCode : code;
}

std::string receiptText(int32_t rank, int32_t score, const std::string& code,
                        const std::string& redeemAddress)
{
    std::string text;
    auto line = [&text](const std::string& s) { text += s + "\n"; };
    for (const char* row : kBanner)
        line(row);
    line(" Gotta save 'em all...  ");
    line(" ");
    char rankLine[64];
    std::snprintf(rankLine, sizeof rankLine, "Rank: %d Score: %d\n", static_cast<int>(rank), static_cast<int>(score));
    text += rankLine;
    line(" ");
    line("  -<( Promo Code )>-   ");
    line(centred(code));
    line(" ");
    line("Redeem on:");
    // 23 columns fit an address of 17 characters; the box grows with a longer
    // one, to an odd width so that both corners are "+".
    size_t width = std::max<size_t>(kColumns, redeemAddress.size() + 6);
    width += 1 - width % 2;
    std::string border;
    for (size_t i = 0; i < width; ++i)
        border += i % 2 == 0 ? '+' : '-';
    line(border);
    line("|  " + redeemAddress + std::string(width - 6 - redeemAddress.size(), ' ') + "  |");
    line(border);
    for (int i = 0; i < 4; ++i)
        line(" ");
    return text;
}

void printReceipt(int32_t rank, int32_t score)
{
    // The first try without the library reports it once; later ones stay quiet.
    if (!xq_printerLoad())
        return;
    const std::string text = receiptText(rank, score, takePromoCode(), linkSetting("redeem"));
    xq_printerPrint(text.c_str());
}
