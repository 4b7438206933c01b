// The first-start slide show, played through the real main loop on the virtual
// clock: its timeline tick by tick, what the frames show, skipping it, and the
// start that follows a first one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/DrawScale.h"
#include "core/DrawableText.h"
#include "core/GameState.h"
#include "game/Game.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"
#include "screens/Intro.h"
#include "screens/IntroState.h"
#include "support/E2EHarness.h"
#include "support/Pixels.h"

namespace fs = std::filesystem;

namespace {

Intro* currentIntro()
{
    Game* game = Game::existing();
    if (!game || !game->currentState() || game->currentState()->type != GameState::INTRO)
        return nullptr;
    return static_cast<IntroState*>(game->currentState())->intro.get();
}

int currentStateType()
{
    Game* game = Game::existing();
    return game && game->currentState() ? game->currentState()->type : 0;
}

// The intro as it stands after one tick.
struct IntroTick {
    size_t slidesLeft;
    int32_t timer;
    int32_t fade;
    double frontX;
    bool storyText;
    bool skipButton;
};

// Records the intro once per tick (each tick changes its timer or its fade) and
// the tick in which the menu took over.
class IntroRecorder {
public:
    explicit IntroRecorder(E2EHarness& run)
    {
        run.everyYield([this](uint64_t ms) {
            if (Intro* intro = currentIntro()) {
                IntroTick now{intro->slides.size(), intro->timer, intro->fade,
                              intro->slides.empty() ? 0.0 : intro->slides.front()->position.x,
                              intro->storyText != nullptr, intro->skipButton != nullptr};
                if (ticks.empty() || now.slidesLeft != ticks.back().slidesLeft || now.timer != ticks.back().timer
                    || now.fade != ticks.back().fade) {
                    ticks.push_back(now);
                    tickMs.push_back(ms);
                }
            } else if (!ticks.empty() && menuTick == 0 && currentStateType() == GameState::MENU) {
                menuTick = ticks.size();
            }
        });
    }

    std::vector<IntroTick> ticks;   // ticks[t - 1] is the intro after tick t
    std::vector<uint64_t> tickMs;   // when each tick was seen
    size_t menuTick = 0;            // the tick whose update handed over to the menu
};

// When a picture came to the front, started to fade and was removed (ticks from 1).
struct SlideTimes {
    int appears = 0;
    int fades = 0;
    int removed = 0;
};

std::array<SlideTimes, 8> slideTimes(const std::vector<IntroTick>& ticks)
{
    std::array<SlideTimes, 8> times{};
    IntroTick before{8, Intro::kFirstZoomTimer, 0, 0.0, true, false};
    for (size_t i = 0; i < ticks.size(); ++i) {
        const int tick = static_cast<int>(i) + 1;
        const size_t front = 8 - before.slidesLeft;   // index of the front picture during this tick
        if (front < 8) {
            SlideTimes& t = times[front];
            if (t.appears == 0)
                t.appears = tick;
            if (t.fades == 0 && before.timer > Intro::kZoomEnd)
                t.fades = tick;
            if (ticks[i].slidesLeft < before.slidesLeft)
                t.removed = tick;
        }
        before = ticks[i];
    }
    return times;
}

// The eight pictures as their files hold them ("1024/" set, 480 x 320), to
// compare frames with.
class Pictures {
public:
    explicit Pictures(const std::string& dataRoot)
    {
        for (int k = 1; k <= 8; ++k) {
            const std::string path = dataRoot + "/gfx/1024/intro/0" + std::to_string(k) + ".png";
            images_.push_back(testsupport::loadPng(path));
            EXPECT_FALSE(images_.back().empty()) << path;
        }
    }

    // The picture (0 to 7) that a frame shows, drawn from the top-left corner at
    // drawnWidth units of a 480-unit wide screen: the one whose pixels differ least
    // from the frame's on a grid of sample points.
    int nearest(const testsupport::Pixels& frame, double drawnWidth) const
    {
        const int w = frame.w, h = frame.h;
        int best = -1;
        double bestScore = 1e300;
        for (size_t k = 0; k < images_.size(); ++k) {
            const testsupport::Pixels& image = images_[k];
            if (image.empty())
                continue;
            double score = 0;
            for (int j = 0; j < 12; ++j)
                for (int i = 0; i < 16; ++i) {
                    const int px = (2 * i + 1) * w / 32, py = (2 * j + 1) * h / 24;
                    const double toPicture = 480.0 / drawnWidth * 480.0 / w;   // picture pixels per frame pixel
                    const int u = std::min(image.w - 1, static_cast<int>(px * toPicture));
                    const int v = std::min(image.h - 1, static_cast<int>(py * toPicture));
                    const uint32_t a = frame.at(px, py);
                    const uint32_t b = image.at(u, v);
                    for (int shift = 0; shift < 24; shift += 8) {
                        const double d = static_cast<double>((a >> shift) & 0xFF) - static_cast<double>((b >> shift) & 0xFF);
                        score += d * d;
                    }
                }
            if (score < bestScore) {
                bestScore = score;
                best = static_cast<int>(k);
            }
        }
        return best;
    }

private:
    std::vector<testsupport::Pixels> images_;
};

// Screen points of the 480 x 320 window the intro tests use.
constexpr int kWidth = 480, kHeight = 320;
constexpr int kSkipX = 370 + 36, kSkipY = kHeight - 62 + 21;   // middle of the skip button

} // namespace

TEST(Intro, FirstStartPlaysTheShowOnItsTimelineAndLandsInTheMenu)
{
    E2EHarness run;
    run.setWindowSize(kWidth, kHeight);
    IntroRecorder recorder(run);
    // The picture that the frame in the middle of each picture's zoom shows.
    const Pictures pictures(run.dataRoot());
    std::array<int, 8> shown;
    shown.fill(-1);
    run.everyFrame([&] {
        Intro* intro = currentIntro();
        if (!intro || intro->slides.empty() || intro->timer != 975)
            return;
        const Button& front = *intro->slides.front();
        testsupport::Pixels frame;
        ASSERT_TRUE(testsupport::grabFrame(frame));
        shown[8 - intro->slides.size()] = pictures.nearest(frame, front.drawSize.w);
    });
    bool clearColourRestored = false;
    run.everyYield([&](uint64_t) {
        if (recorder.menuTick != 0 && !clearColourRestored)
            clearColourRestored = Game::instance()->clearColour() == Intro::kNormalClearColour;
    });
    run.quitAt(50000);
    EXPECT_EQ(0, run.run());

    // 301 ticks of zoom and 100 of fade for the first picture, 51 and 99 for each
    // later one: 1451 ticks in all.
    const SlideTimes expected[8] = {
        {1, 302, 401},      {402, 453, 551},    {552, 603, 701},    {702, 753, 851},
        {852, 903, 1001},   {1002, 1053, 1151}, {1152, 1203, 1301}, {1302, 1353, 1451},
    };
    const auto times = slideTimes(recorder.ticks);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(expected[k].appears, times[k].appears) << "picture " << k + 1 << " comes to the front";
        EXPECT_EQ(expected[k].fades, times[k].fades) << "picture " << k + 1 << " starts to fade";
        EXPECT_EQ(expected[k].removed, times[k].removed) << "picture " << k + 1 << " is gone";
    }
    EXPECT_EQ(1451u, recorder.ticks.size());
    EXPECT_EQ(1451u, recorder.menuTick) << "the menu takes over in the tick the last picture fades out";
    EXPECT_TRUE(clearColourRestored);

    // The story line stays until the sixth picture starts to fade; only the
    // seventh slides off to the left while it fades, one unit per tick.
    int lastStoryTick = 0;
    double leftmost[8] = {};
    for (size_t i = 0; i < recorder.ticks.size(); ++i) {
        const IntroTick& t = recorder.ticks[i];
        if (t.storyText)
            lastStoryTick = static_cast<int>(i) + 1;
        if (t.slidesLeft > 0)
            leftmost[8 - t.slidesLeft] = std::min(leftmost[8 - t.slidesLeft], t.frontX);
        EXPECT_FALSE(t.skipButton) << "no input, no skip button";
    }
    EXPECT_EQ(expected[5].fades - 1, lastStoryTick);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(k == 6 ? -98.0 : 0.0, leftmost[k]) << "picture " << k + 1;

    // Each picture is on screen, in its turn, in front of the others.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(k, shown[k]) << "the frame in the zoom of picture " << k + 1 << " shows picture " << shown[k] + 1;
}

TEST(Intro, SkipFromTheFirstPictureLandsInTheMenuInTheSameTick)
{
    enum Input { Tap, TapOnSkip, Confirm };
    const struct {
        const char* name;
        Input first;
        Input second;
    } cases[] = {
        {"tap, then tap on skip", Tap, TapOnSkip},
        {"confirm twice", Confirm, Confirm},
        {"tap, then confirm", Tap, Confirm},
        {"confirm, then tap on skip", Confirm, TapOnSkip},
    };
    for (const auto& c : cases) {
        E2EHarness run;
        run.setWindowSize(kWidth, kHeight);
        IntroRecorder recorder(run);
        auto give = [&](Input input, uint64_t ms) {
            if (input == Confirm) {
                run.keyTap(ms, SDL_SCANCODE_RETURN, 33);
            } else {
                const int x = input == Tap ? 120 : kSkipX;
                const int y = input == Tap ? 100 : kSkipY;
                run.mouseDown(ms, x, y);
                run.mouseUp(ms + 40, x, y);
            }
        };
        give(c.first, 1000);
        give(c.second, 3000);
        size_t ticksBeforeSecond = 0;
        bool skipShownBeforeSecond = false;
        run.at(2990, [&] {
            ticksBeforeSecond = recorder.ticks.size();
            skipShownBeforeSecond = !recorder.ticks.empty() && recorder.ticks.back().skipButton;
        });
        run.quitAt(4000);
        EXPECT_EQ(0, run.run()) << c.name;

        EXPECT_TRUE(skipShownBeforeSecond) << c.name << ": the first input shows the skip button";
        ASSERT_NE(0u, recorder.menuTick) << c.name;
        EXPECT_EQ(0u, recorder.ticks.back().slidesLeft) << c.name;
        for (size_t i = 0; i + 1 < recorder.ticks.size(); ++i)
            ASSERT_EQ(8u, recorder.ticks[i].slidesLeft) << c.name << ": still the first picture";
        // The second input reaches the game within two ticks of being given, and
        // the tick that reads it is the intro's last.
        EXPECT_LE(recorder.menuTick, ticksBeforeSecond + 3) << c.name;
        EXPECT_GT(recorder.menuTick, ticksBeforeSecond) << c.name;
        EXPECT_EQ(recorder.menuTick, recorder.ticks.size()) << c.name;
    }
}

TEST(Intro, ATapOnAPictureShowsTheSameFrameAsAConfirmPress)
{
    // Either brings up the skip button; the tapped picture shows no focus pointer
    // and is not drawn twice (its fade would thicken).
    std::vector<uint32_t> frames[2];
    for (int tap = 0; tap < 2; ++tap) {
        E2EHarness run;
        run.setWindowSize(kWidth, kHeight);
        if (tap) {
            run.mouseDown(1000, 200, 150);
            run.mouseUp(1040, 200, 150);
        } else {
            run.keyTap(1000, SDL_SCANCODE_RETURN, 33);
        }
        run.everyFrame([&] {
            Intro* intro = currentIntro();
            if (intro && intro->timer == 800 && frames[tap].empty()) {
                int w = 0, h = 0;
                E2EHarness::grabFrame(frames[tap], w, h);
                EXPECT_TRUE(intro->skipButton != nullptr);
            }
        });
        run.quitAt(3500);
        EXPECT_EQ(0, run.run());
    }
    ASSERT_FALSE(frames[0].empty());
    ASSERT_EQ(frames[0].size(), frames[1].size());
    size_t differing = 0;
    for (size_t i = 0; i < frames[0].size(); ++i)
        differing += frames[0][i] != frames[1][i];
    EXPECT_EQ(0u, differing);
}

TEST(Intro, OnlyTheFirstStartPlaysTheIntro)
{
    // First start: skip at once and leave.
    E2EHarness first;
    first.setWindowSize(kWidth, kHeight);
    int firstState = 0;
    first.at(200, [&] { firstState = currentStateType(); });
    // A windowed desktop game records its window state in the statistics file as
    // its loop starts; the dummy video driver has no window extension, so the test
    // does what the loop does there.
    first.at(100, [] { Game::instance()->enterDesktopFullscreen(); });
    first.keyTap(300, SDL_SCANCODE_RETURN, 33);
    first.keyTap(500, SDL_SCANCODE_RETURN, 33);
    first.quitAt(800);
    EXPECT_EQ(0, first.run());
    EXPECT_EQ(GameState::INTRO, firstState);

    // The next start, with what the first one left in the user folder.
    E2EHarness second;
    second.setWindowSize(kWidth, kHeight);
    fs::copy(first.userRoot(), second.userRoot(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::vector<int> states;
    second.everyYield([&](uint64_t) {
        const int type = currentStateType();
        if (type != 0 && (states.empty() || states.back() != type))
            states.push_back(type);
    });
    second.quitAt(2000);
    EXPECT_EQ(0, second.run());
    EXPECT_EQ(std::vector<int>{GameState::MENU}, states) << "straight to the menu, no intro on the way";
}

TEST(Intro, TheMainPageIntroButtonPlaysItAgainFromTheFirstPicture)
{
    E2EHarness run;
    run.returningPlayer();
    run.setWindowSize(kWidth, kHeight);
    IntroRecorder recorder(run);
    int firstState = 0;
    run.at(300, [&] { firstState = currentStateType(); });
    // The intro button: 32 units square at (40, bottom - 60).
    run.mouseDown(600, 40 + 17, kHeight - 60 + 17);
    run.mouseUp(640, 40 + 17, kHeight - 60 + 17);
    run.keyTap(2000, SDL_SCANCODE_RETURN, 33);
    run.keyTap(2500, SDL_SCANCODE_RETURN, 33);
    int lastState = 0;
    run.at(3000, [&] { lastState = currentStateType(); });
    run.quitAt(3100);
    EXPECT_EQ(0, run.run());

    EXPECT_EQ(GameState::MENU, firstState);
    ASSERT_FALSE(recorder.ticks.empty()) << "the intro button starts the intro";
    EXPECT_EQ(8u, recorder.ticks.front().slidesLeft);
    // The new state builds its intro in the frame that follows the press.
    EXPECT_EQ(Intro::kFirstZoomTimer, recorder.ticks.front().timer);
    EXPECT_NE(0u, recorder.menuTick);
    EXPECT_EQ(GameState::MENU, lastState);
}

TEST(Intro, PicturesAreSavedForPeopleToLookAt)
{
    for (const E2EHarness::Size& size : E2EHarness::screenshotSizes()) {
        E2EHarness run;
        run.setWindowSize(size.w, size.h);
        if (size.w > 480)
            run.useMachineAssetSet();
        const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
        // A tap brings up the skip button over the first picture. Then the show
        // is wound on (the timeline test plays it through) to the seventh picture
        // half way through its fade, sliding off to the left over the eighth.
        run.mouseDown(500, size.w / 4, size.h / 3);
        run.mouseUp(540, size.w / 4, size.h / 3);
        run.at(2000, [] {
            Intro* intro = currentIntro();
            ASSERT_NE(nullptr, intro);
            while (intro->slides.size() > 2)
                intro->slides.pop_front();
            intro->storyText.reset();
            intro->timer = Intro::kZoomEnd + 1;
            intro->fade = 50;
        });
        int saved = 0;
        run.everyFrame([&] {
            Intro* intro = currentIntro();
            if (!intro || !intro->skipButton)
                return;
            if (intro->slides.size() == 8 && intro->timer == 740)
                saved += E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/intro_first_" + tag + ".png");
            if (intro->slides.size() == 2 && intro->fade == 51)
                saved += E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/intro_seventh_" + tag + ".png");
        });
        run.quitAt(2300);
        EXPECT_EQ(0, run.run()) << tag;
        EXPECT_EQ(2, saved) << tag;
    }
}

// Pictures wholly behind an opaque one that covers the window are not drawn:
// once the pictures are decoded a frame draws the front picture and the one
// behind it (what it shows is pinned by the timeline and screenshot tests). A
// picture hides the others only when it is drawn opaque, in full colour, under
// the normal blend, over the whole window.
TEST(Intro, PicturesHiddenBehindAnOpaqueOneAreLeftOut)
{
    E2EHarness run;
    run.setWindowSize(kWidth, kHeight);
    uint64_t submissions = 0;
    std::vector<uint64_t> perFrame;   // texture submissions of each frame with all eight pictures
    bool checked = false;
    run.everyFrame([&] {
        const uint64_t now = gfx::submissionCount();
        const uint64_t drawn = now - submissions;
        submissions = now;
        Intro* intro = currentIntro();
        if (!intro || intro->slides.size() != 8 || intro->timer < 710)
            return;
        perFrame.push_back(drawn);
        if (checked)
            return;
        checked = true;
        Button& second = **std::next(intro->slides.begin());
        const double cover = intro->pictureScale();
        DrawScaleScope pictures(DrawContext{}, cover, draw2d::Matrix::scaled(cover));
        const struct {
            const char* name;
            std::function<void()> change, undo;
            bool hides;
        } cases[] = {
            {"as drawn", [] {}, [] {}, true},
            {"moved right", [&] { second.position.x += 4; }, [&] { second.position.x -= 4; }, false},
            {"moved down", [&] { second.position.y += 4; }, [&] { second.position.y -= 4; }, false},
            {"hidden", [&] { second.hidden = true; }, [&] { second.hidden = false; }, false},
            {"translucent colour", [] { draw2d::setColour(0xF0FFFFFF); }, [] { draw2d::setColour(0xFFFFFFFF); }, false},
            {"additive blend", [] { draw2d::setAlphaMode(2); }, [] { draw2d::setAlphaMode(0); }, false},
        };
        for (const auto& c : cases) {
            c.change();
            EXPECT_EQ(c.hides, Intro::hidesEverythingBehind(second)) << c.name;
            c.undo();
        }
    });
    run.quitAt(2500);
    EXPECT_EQ(0, run.run());
    ASSERT_TRUE(checked);
    ASSERT_FALSE(perFrame.empty());
    for (uint64_t drawn : perFrame)
        EXPECT_EQ(2u, drawn) << "the front picture and the one behind it";
}
