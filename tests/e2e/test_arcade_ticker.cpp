// The arcade menu's ticker, as drawn: every line of the high-score table slides
// in, rests and goes, one after another in rank order, and the first follows
// the ninth. Each line's names differ in length, so the width of the white
// text with its black outline on the frame tells which line is shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Font.h"
#include "screens/ArcadeSession.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/platform_env.h"

namespace {

bool white(uint32_t p)
{
    return (p & 0xFF) > 245 && ((p >> 8) & 0xFF) > 245 && ((p >> 16) & 0xFF) > 245;
}
bool black(uint32_t p)
{
    return (p & 0xFF) < 30 && ((p >> 8) & 0xFF) < 30 && ((p >> 16) & 0xFF) < 30;
}

// Width in pixels of the outlined white text in the band of rows [top, top + 20):
// white pixels with a black one two pixels off diagonally. -1 when none.
int outlinedTextWidth(int top)
{
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!E2EHarness::grabFrame(pixels, w, h))
        return -1;
    int left = w, right = -1;
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; };
    for (int y = std::max(2, top); y < std::min(h - 2, top + 20); ++y)
        for (int x = 2; x < w - 2; ++x) {
            if (!white(at(x, y)))
                continue;
            if (black(at(x + 2, y + 2)) || black(at(x - 2, y - 2)) || black(at(x + 2, y - 2))
                || black(at(x - 2, y + 2))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right < 0 ? -1 : right - left + 1;
}

struct Shown {
    int line;       // the ticker's line while it rested
    int width;      // measured on the frame
    int expected;   // of that line's text in the ticker's font size
};

} // namespace

TEST(ArcadeTicker, ShowsEveryLineOfTheTableInOrder)
{
    E2EHarness run;
    run.setWindowSize(480, 320);
    menurun::skipFirstStart(run);
    testsupport::writeFile(run.userRoot() + "/xq_persistence/game.xml",
                           "<?xml version=\"1.0\" ?>\n<Persistence arcade_enabled=\"1\" />\n");
    // Nine runs, names growing by a letter from rank to rank.
    std::string table = "<Highscore>";
    for (int rank = 1; rank <= 9; ++rank)
        table += "<Score name=\"" + std::string(static_cast<size_t>(rank), 'M') + "\" totalPoints=\""
                 + std::to_string(1000 - rank) + "\" />";
    table += "</Highscore>";
    testsupport::writeFile(run.userRoot() + "/arcade.highscore", table);

    std::vector<Shown> shown;
    run.everyFrame([&] {
        const MenuTicker& ticker = menuTicker();
        const ArcadeSession* arcade = E2EHarness::arcadeSession();
        if (!arcade || !menurun::shownMenu() || ticker.frames != 100)
            return;   // halfway through a line's rest
        if (!shown.empty() && shown.back().line == ticker.line)
            return;
        font::setScale(4096);
        const std::string text = arcade->table.line(static_cast<uint32_t>(ticker.line));
        // The middle of the text's rows, below the page's own texts at the top.
        shown.push_back({ticker.line, outlinedTextWidth(ticker.y + 6), font::textWidth(text.c_str())});
        if (shown.size() == 2)
            E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/arcade_ticker_480x320.png");
        if (shown.size() == 10)
            Game::instance()->quit();
    });
    run.quitAt(200000);
    EXPECT_EQ(run.run(), 0);
    ASSERT_EQ(shown.size(), 10u) << "the ticker did not go through its lines";
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i].line);
        EXPECT_NEAR(shown[i].width, shown[i].expected, 4) << "another text than the line's is shown";
        if (i > 0) {
            EXPECT_EQ(shown[i].line, shown[i - 1].line % 9 + 1) << "lines follow in rank order";
        }
    }
}
