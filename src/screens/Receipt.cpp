#include "screens/Receipt.h"

#include <algorithm>
#include <cstdio>
#include <vector>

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
    s3eFile* file = s3eFileOpen(kVoucherFile, "r+");
    if (!file)
        return noCode;
    const int32_t size = s3eFileGetSize(file);
    std::string code;
    int32_t cut = 0;   // the file's new length
    if (size > 0) {
        // Walk back from the last byte to the start of the last line.
        int32_t start = 0;
        for (int32_t pos = size - 1; pos >= 0; --pos) {
            s3eFileSeek(file, pos, S3E_FILESEEK_SET);
            if (s3eFileGetChar(file) == '\n') {
                start = pos + 1;
                break;
            }
        }
        if (start > 0) {
            // Cut the line end before the last line: CR LF, or a lone LF.
            cut = start - 1;
            s3eFileSeek(file, start - 2 >= 0 ? start - 2 : 0, S3E_FILESEEK_SET);
            if (start >= 2 && s3eFileGetChar(file) == '\r')
                cut = start - 2;
        }
        std::vector<char> line(kMaxCodeBytes, '\0');
        s3eFileSeek(file, start, S3E_FILESEEK_SET);
        if (s3eFileReadString(line.data(), kMaxCodeBytes, file))
            code = line.data();
        while (!code.empty() && (code.back() == '\n' || code.back() == '\r'))
            code.pop_back();
    }
    s3eFileClose(file);
    s3eFileTruncate(kVoucherFile, static_cast<uint32_t>(cut));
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
