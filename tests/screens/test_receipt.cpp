// Voucher codes and the receipt text.
#include <gtest/gtest.h>

#include "screens/Receipt.h"
#include "support/TempGameRoots.h"

TEST(PromoCodes, EachReceiptTakesTheLastCodeOnce)
{
    const std::string longCode(1200, 'x');
    const struct {
        const char* what;
        bool exists;
        std::string file;
        std::vector<std::string> codes;   // what successive receipts get
        std::string left;                 // the file afterwards
    } cases[] = {
        {"missing", false, "", {"promocodes.txt missing"}, ""},
        {"empty", true, "", {"No codes avalaible"}, ""},
        {"CR LF", true, "AAAA\r\nBBBB", {"BBBB", "AAAA", "No codes avalaible"}, ""},
        {"CR LF at the end", true, "AAAA\r\n", {"No codes avalaible", "AAAA"}, ""},
        {"LF", true, "AAAA\nBBBB", {"BBBB", "AAAA", "No codes avalaible"}, ""},
        {"LF keeps the rest", true, "AAAA\nBBBB\nCCCC", {"CCCC"}, "AAAA\nBBBB"},
        {"one line", true, "CODE42", {"CODE42", "No codes avalaible"}, ""},
        {"over-long line", true, "KEEP\r\n" + longCode, {longCode.substr(0, 999)}, "KEEP"},
    };
    for (const auto& c : cases) {
        TempGameRoots roots;
        if (c.exists)
            roots.writeUser("promocodes.txt", c.file);
        for (const auto& expected : c.codes)
            EXPECT_EQ(takePromoCode(), expected) << c.what;
        EXPECT_EQ(roots.readUser("promocodes.txt"), c.left) << c.what;
    }
}

TEST(Receipt, CodeIsCentredInTwentyThreeColumns)
{
    const struct { std::string code; std::string line; } cases[] = {
        {"ABCDEF", std::string(8, ' ') + "ABCDEF" + std::string(8, ' ')},
        {"ABCDEFGHIJ", std::string(6, ' ') + "ABCDEFGHIJ" + std::string(6, ' ')},
        {std::string(22, 'Z'), std::string(22, 'Z')},
        {std::string(30, 'Z'), std::string(30, 'Z')},
    };
    for (const auto& c : cases) {
        const std::string text = receiptText(1, 2, c.code, "example.org/redee");
        EXPECT_NE(text.find("\n" + c.line + "\n \nRedeem on:\n"), std::string::npos) << c.code;
    }
}

TEST(Receipt, LinesInOrder)
{
    const std::string text = receiptText(3, -9500, "CODE", "quorble.example/r");
    const std::string tail = " Gotta save 'em all...  \n \nRank: 3 Score: -9500\n \n  -<( Promo Code )>-   \n"
                             "         CODE         \n \nRedeem on:\n+-+-+-+-+-+-+-+-+-+-+-+\n"
                             "|  quorble.example/r  |\n+-+-+-+-+-+-+-+-+-+-+-+\n \n \n \n \n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // Four banner lines of 23 columns come first.
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t end = text.find('\n', pos);
        EXPECT_EQ(end - pos, 23u) << i;
        pos = end + 1;
    }
    EXPECT_EQ(text.substr(pos), tail);
    // A longer address gets a wider box whose corners stay "+".
    const std::string wide = receiptText(1, 1, "C", "https://quorble.example.org/redeem");
    EXPECT_NE(wide.find("\n+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+\n|  https://quorble.example.org/redeem   |\n"),
              std::string::npos) << wide;
}
