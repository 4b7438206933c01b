// The game's extension bindings with and without the libraries.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "core/ExtDesktopResolution.h"
#include "core/ExtPrinter.h"
#include "core/ExtXInput.h"
#include "core/InputCore.h"
#include "core/storage/PersistenceStore.h"
#include "core/TextureCache.h"
#include "platform/Platform.h"
#include "platform/s3eDevice.h"
#include "support/TempGameRoots.h"
#include "support/VirtualPad.h"
#include "support/platform_env.h"

namespace {

// Counts occurrences of part in text, overlapping ones included, because each search resumes one
// character past the last hit: "aa" is found 3 times in "aaaa". An empty part matches at every
// position up to and including the end, giving text.size() + 1.
size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The platform with its extension folder emptied: no library can be found.
class WithoutLibraries : public ::testing::Test {
protected:
    // Every test of this fixture starts the platform afresh on temporary data and user roots, with
    // the extension folder pointed at an empty temporary folder; TearDown shuts the platform down
    // again, pairing with this init.
    void SetUp() override
    {
        platform::Options options;
        options.dataRoot = data.path();
        options.userRoot = user.path();
        options.virtualClock = true;
        options.extensionFolder = emptyFolder.path();
        options.debugOutput = true;   // the missing libraries are reported there
        platform::init(options);
    }
    void TearDown() override { platform::shutdown(); }

    testsupport::TempDir data, user, emptyFolder;
};

// A pressed A button and a stick held full left must still give zero actions over 120 steps of 100
// ms, and the pad must never count as connected.
TEST_F(WithoutLibraries, PadAndResolutionStaySilentAndReadNothing)
{
    VirtualPad pad;
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    testsupport::writeFile(data.path() + "/xq_persistence/default_keymap.xml",
                           "<Persistence Key215=\"5\" Key223=\"9\" />\n");
    PersistenceStore store;
    // The global points at this local store and is reset to nullptr before the store goes out of
    // scope at the end of the test.
    gPersistenceStore = &store;

    // Stderr is captured across the availability checks, the input core's updates and the
    // asset-set choice, so none of them may print the loading error.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(xq_desktopresolutionAvailable());
    EXPECT_FALSE(xq_xinputAvailable());
    {
        InputCore core(gamePadExtension());
        for (int i = 0; i < 120; ++i) {
            s3eDeviceYield(100);
            core.update();
            EXPECT_EQ(core.actions[InputActionConfirm], 0.0);
            EXPECT_EQ(core.actions[InputActionHorizontalAnalog], 0.0);
        }
        EXPECT_FALSE(core.padConnected);
    }
    selectAssetSet(true);
    const std::string said = testing::internal::GetCapturedStderr();
    gPersistenceStore = nullptr;
    EXPECT_EQ(said.find("error loading extension"), std::string::npos) << said;
}

// Without the library a print answers 1; the first call reports the missing library exactly once
// and the second leaves stderr empty.
TEST_F(WithoutLibraries, FirstReceiptReportsTheMissingPrinterOnceAndLaterOnesNothing)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(xq_printerPrint("first receipt\n"), 1);
    const std::string first = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(first, "error loading extension: xq_printer"), 1u) << first;

    testing::internal::CaptureStderr();
    EXPECT_EQ(xq_printerPrint("second receipt\n"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The availability check and the quiet load fail without a word; the wrapper calls after them then
// report each missing library once, though each library is called twice, and return the wrappers'
// defaults.
TEST_F(WithoutLibraries, QuietFailureIsFollowedByOneReportingLookup)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(xq_desktopresolutionAvailable());
    EXPECT_FALSE(xq_desktopresolutionLoadQuietly());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    EXPECT_EQ(xq_desktopresolutionGetWidth(), 1) << "the wrappers' default";
    EXPECT_EQ(xq_desktopresolutionGetHeight(), 1);
    EXPECT_TRUE(xq_xinputIsConnected(0)) << "the wrappers' default";
    EXPECT_EQ(xq_xinputGetLeftStickX(0), 1.0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(said, "error loading extension: xq_desktopresolution"), 1u) << said;
    EXPECT_EQ(count(said, "error loading extension: xq_xinput"), 1u) << said;
}

// The real libraries beside the game library.
TEST(WithLibraries, BindQuietlyOnceAndAnswerFromTheLibrary)
{
    testsupport::PlatformEnv env(true);
    // Stderr must stay empty while all three libraries bind.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(xq_desktopresolutionAvailable());
    EXPECT_TRUE(xq_xinputAvailable());
    EXPECT_TRUE(xq_printerLoad());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The resolution library must agree with SDL's own desktop mode for display 0.
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_EQ(xq_desktopresolutionGetWidth(), desktop.w);
    EXPECT_EQ(xq_desktopresolutionGetHeight(), desktop.h);

    // With no pad plugged in the poll answers 0, pad 0 reads as absent and its stick as 0.
    EXPECT_EQ(xq_xinputUpdate(), 0);
    EXPECT_FALSE(xq_xinputIsConnected(0)) << "no pad plugged in";
    EXPECT_EQ(xq_xinputGetLeftStickX(0), 0.0);
}

// A game that starts in full screen chooses its asset set from the desktop's
// pixels, not the window's.
TEST(WithLibraries, AssetSetFollowsTheDesktopResolution)
{
    TempGameRoots roots;
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    // The product is taken in 64 bits so large widths and heights multiply without int overflow.
    const int64_t pixels = static_cast<int64_t>(desktop.w) * desktop.h;
    // A threshold equal to the desktop's pixel count picks the 2048 set and one more picks 1024,
    // so the desktop must reach pixel2048; pixel4096 is the largest int so that set is never
    // chosen. For 1920x1080, 2073600 gives "2048/" and 2073601 gives "1024/".
    for (int64_t threshold : {pixels, pixels + 1}) {
        roots.writeData("xq_persistence/renderer.xml",
                        "<Persistence pixel4096=\"2147483647\" pixel2048=\"" + std::to_string(threshold)
                            + "\" maxTextureSize2048=\"0\" ram2048=\"0\" />\n");
        // A fresh store each pass, made after the file has been rewritten with this pass's
        // threshold.
        PersistenceStore store;
        gPersistenceStore = &store;
        selectAssetSet(true);
        gPersistenceStore = nullptr;
        EXPECT_EQ(assetSetFolder, threshold == pixels ? "2048/" : "1024/") << desktop.w << "x" << desktop.h;
    }
    // selectAssetSet changes these globals; restoring them keeps later tests on the 1024 set.
    assetSetFolder = "1024/";
    assetScale = 1;
}

} // namespace
