/*
 * Checks how an asset set is chosen and how the texture cache loads, keeps and frees sheets.
 * `chooseAssetSet` turns a pixel count, a maximum texture size and a memory figure into a folder,
 * scale and heap, using thresholds that `readAssetSetThresholds` takes from the loaded "renderer"
 * persistence section. `selectAssetSet` and `growAssetSet` write the globals `assetSetFolder` and
 * `assetScale`, which `getTexture` reads when it loads a sheet. Cache keys leave the set out, so
 * one `Texture` object is refilled in place when the set grows. The globals outlive a test, so
 * fixtures reset them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/storage/PersistenceStore.h"
#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "platform/Platform.h"
#include "platform/s3eTimer.h"
#include "support/DrawingSetup.h"

namespace {

// Each row lowers a single input by one below a threshold of the row above it. For example, 1920 *
// 1080 = 2073600 pixels with 4096 and 1048576 give "4096/". Taking one off any of the three drops
// the result to "2048/", so all three conditions must hold. A huge screen and texture limit with
// only 1024 of memory still falls to "1024/", and all zeros give that smallest set.
TEST(AssetSet, ThresholdsPickTheLargestSetWhoseThreeConditionsHold)
{
    const AssetSetThresholds defaults;
    struct Case { int64_t pixels; int32_t maxTexture; int32_t memory; const char* folder; int32_t scale; int32_t heap; };
    const Case cases[] = {
        {1920 * 1080, 4096, 1048576, "4096/", 4, 4},
        {1919 * 1080, 4096, 1048576, "2048/", 2, 3},
        {1920 * 1080, 4095, 1048576, "2048/", 2, 3},
        {1920 * 1080, 4096, 1048575, "2048/", 2, 3},
        {384000, 2048, 524288, "2048/", 2, 3},
        {383999, 2048, 524288, "1024/", 1, 2},
        {384000, 2047, 524288, "1024/", 1, 2},
        {384000, 2048, 524287, "1024/", 1, 2},
        {3840 * 2160, 16384, 1024, "1024/", 1, 2},
        {0, 0, 0, "1024/", 1, 2},
    };
    for (const Case& c : cases) {
        const AssetSetChoice choice = chooseAssetSet(c.pixels, c.maxTexture, c.memory, defaults);
        EXPECT_STREQ(choice.folder, c.folder) << c.pixels << " " << c.maxTexture << " " << c.memory;
        EXPECT_EQ(choice.scale, c.scale);
        EXPECT_EQ(choice.heap, c.heap);
    }
}

// The texture and memory inputs sit at the 4096 bounds, so only the pixel count decides. 800 * 480
// = 384000 reaches "2048/", while 799 * 480 = 383520 does not. 1920 * 1080 = 2073600 reaches
// "4096/", while 1919 * 1080 = 2072520 does not.
TEST(AssetSet, WindowSizesPickTheirSetWithTheDefaultThresholds)
{
    const AssetSetThresholds defaults;
    const struct {
        int w, h;
        const char* folder;
    } windows[] = {
        {480, 320, "1024/"},  {799, 480, "1024/"},   {800, 480, "2048/"},   {960, 640, "2048/"},
        {1280, 720, "2048/"}, {1919, 1080, "2048/"}, {1920, 1080, "4096/"}, {2560, 1080, "4096/"},
    };
    for (const auto& window : windows) {
        // The product is formed in 64 bits to match `chooseAssetSet`'s pixel parameter.
        const int64_t pixels = static_cast<int64_t>(window.w) * window.h;
        EXPECT_STREQ(chooseAssetSet(pixels, 4096, 1048576, defaults).folder, window.folder)
            << window.w << "x" << window.h;
    }
}

// TearDown clears the global store pointer before the fixture's `unique_ptr` destroys the store.
// It also puts back "1024/" and scale 1, because `selectAssetSet` and `growAssetSet` change those
// globals for every later test.
class AssetSetStore : public ::testing::Test {
protected:
    void SetUp() override { store = std::make_unique<PersistenceStore>(); }
    void TearDown() override
    {
        gPersistenceStore = nullptr;
        assetSetFolder = "1024/";
        assetScale = 1;
    }
    // The file is only read when the section is loaded, so tests write it before `loadSection` or
    // `selectAssetSet`.
    void writeRenderer(const std::string& attributes)
    {
        setup.roots.writeData("xq_persistence/renderer.xml",
                              "<?xml version=\"1.0\" ?>\n<Persistence " + attributes + " />\n");
    }

    DrawingSetup setup;
    std::unique_ptr<PersistenceStore> store;
};

TEST_F(AssetSetStore, ARendererKeyReplacesOnlyItsOwnThreshold)
{
    writeRenderer("pixel2048=\"100\"");
    gPersistenceStore = store.get();
    // Until the section is loaded, the reader falls back to the default 384000.
    EXPECT_EQ(readAssetSetThresholds().pixel2048, 384000) << "a section that is not loaded gives defaults";
    ASSERT_TRUE(store->loadSection("renderer"));
    const AssetSetThresholds t = readAssetSetThresholds();
    EXPECT_EQ(t.pixel2048, 100);
    const AssetSetThresholds d;
    EXPECT_EQ(t.pixel4096, d.pixel4096);
    EXPECT_EQ(t.maxTextureSize4096, d.maxTextureSize4096);
    EXPECT_EQ(t.ram4096, d.ram4096);
    EXPECT_EQ(t.maxTextureSize2048, d.maxTextureSize2048);
    EXPECT_EQ(t.ram2048, d.ram2048);
    // With only `pixel2048` lowered, 100 pixels at the default 2048 texture and 524288 memory
    // bounds already choose "2048/".
    EXPECT_STREQ(chooseAssetSet(100, 2048, 524288, t).folder, "2048/");
}

TEST_F(AssetSetStore, SelectReadsTheSectionAndUnloadsIt)
{
    // Zero thresholds make every condition for the largest set hold, whatever the renderer
    // reports.
    writeRenderer("pixel4096=\"0\" maxTextureSize4096=\"0\" ram4096=\"0\"");
    gPersistenceStore = store.get();
    selectAssetSet(false);
    EXPECT_EQ(assetSetFolder, "4096/");
    EXPECT_EQ(assetScale, 4);
    EXPECT_GT(maxTextureSize, 0);
    // `selectAssetSet` loads the section itself and unloads it afterwards, which is why the second
    // write below is read afresh.
    EXPECT_EQ(store->sections.count("renderer"), 0u);

    // `INT32` maximum pixel thresholds put both larger sets out of reach, so the result falls back
    // to "1024/" and scale 1.
    writeRenderer("pixel4096=\"2147483647\" pixel2048=\"2147483647\"");
    selectAssetSet(false);
    EXPECT_EQ(assetSetFolder, "1024/");
    EXPECT_EQ(assetScale, 1);
}

TEST_F(AssetSetStore, TheWindowsPixelsChooseTheSetNotTheDesktops)
{
    // The window is 960 x 640; the dummy driver's desktop is larger.
    gPersistenceStore = store.get();
    // The threshold is exactly 960 * 640 = 614400, then one more. Only the first gives "2048/", so
    // the count compared is the window's, not the desktop's.
    for (const int64_t threshold : {int64_t{960 * 640}, int64_t{960 * 640 + 1}}) {
        writeRenderer("pixel4096=\"2147483647\" pixel2048=\"" + std::to_string(threshold)
                      + "\" maxTextureSize2048=\"0\" ram2048=\"0\"");
        selectAssetSet(false);
        EXPECT_EQ(assetSetFolder, threshold == 960 * 640 ? "2048/" : "1024/") << threshold;
    }
}

// `growAssetSet` returns true only when the count reaches a larger set, and a smaller count never
// shrinks it. 999999 stays at "1024/", 1000000 moves to "2048/", 500000 keeps it, 4000000 moves to
// "4096/", and 1000000 keeps that. The same pointer gets width 64, then 128, then 256.
TEST_F(AssetSetStore, AGrowingWindowLoadsTheLargerSetIntoTheSameTexturesAndNeverGoesBack)
{
    // Each set's sheet has its own colour, so a draw shows which one it took.
    setup.writeSolid("gfx/1024/world/sheet.png", 64, 32, 0xFF0000FF);
    setup.writeSolid("gfx/2048/world/sheet.png", 128, 64, 0xFF00FF00);
    setup.writeSolid("gfx/4096/world/sheet.png", 256, 128, 0xFFFF0000);
    writeRenderer("pixel4096=\"4000000\" maxTextureSize4096=\"0\" ram4096=\"0\" "
                  "pixel2048=\"1000000\" maxTextureSize2048=\"0\" ram2048=\"0\"");
    gPersistenceStore = store.get();
    selectAssetSet(false);
    ASSERT_EQ(assetSetFolder, "1024/");
    gfx::Texture* sheet = getTexture("world/sheet.png", "gfx/");
    const auto drawnColour = [this, sheet] {
        setup.clearScreen();
        // The source region is in set-independent units scaled by `assetScale`, so this draw
        // samples the same part of each set's sheet. Only the colour differs.
        drawImageRegion(sheet, {0, 0}, {16, 16}, {8, 8}, {16, 16});
        flushSprites();
        return readScreenPixel(8, 8);
    };
    EXPECT_EQ(drawnColour(), 0xFF0000FFu);   // decoded from the first set

    const struct {
        int64_t pixels;
        bool grows;
        const char* folder;
        uint16_t width;
        uint32_t colour;
    } steps[] = {
        {999999, false, "1024/", 64, 0xFF0000FF},  {1000000, true, "2048/", 128, 0xFF00FF00},
        {500000, false, "2048/", 128, 0xFF00FF00}, {4000000, true, "4096/", 256, 0xFFFF0000},
        {1000000, false, "4096/", 256, 0xFFFF0000},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pixels);
        EXPECT_EQ(growAssetSet(step.pixels), step.grows);
        EXPECT_EQ(assetSetFolder, step.folder);
        EXPECT_EQ(getTexture("world/sheet.png", "gfx/"), sheet) << "every holder's pointer stays valid";
        EXPECT_EQ(sheet->getWidth(), step.width);
        EXPECT_EQ(drawnColour(), step.colour);
    }
    // One entry after three sets, because the key has no set folder in it.
    EXPECT_EQ(textureCacheSize(), 1u);
}

class TextureCacheTest : public ::testing::Test {
protected:
    DrawingSetup setup;
};

TEST_F(TextureCacheTest, LoadsOncePerKeyFromTheChosenSet)
{
    setup.writeSolid("gfx/1024/world/sheet.png", 64, 32, 0xFFFFFFFF);
    setup.writeSolid("gfx/2048/world/sheet.png", 128, 64, 0xFFFFFFFF);
    // The globals are set directly, skipping `selectAssetSet`, so `getTexture` reads the 128 by 64
    // sheet.
    assetSetFolder = "2048/";
    assetScale = 2;
    gfx::Texture* a = getTexture("world/sheet.png", "gfx/");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getWidth(), 128);
    EXPECT_EQ(a->getHeight(), 64);
    EXPECT_EQ(getTexture("world/sheet.png", "gfx/"), a);
    EXPECT_EQ(textureCacheSize(), 1u);

    // The key leaves the set out; loadTexture always makes a new one for its caller.
    const std::unique_ptr<gfx::Texture> own = loadTexture("world/sheet.png", "gfx/");
    // `loadTexture` hands over ownership of a separate object built from the same current set, and
    // does not touch the cache count.
    EXPECT_NE(own.get(), a);
    EXPECT_EQ(own->getWidth(), 128);
    EXPECT_EQ(textureCacheSize(), 1u);
}

TEST_F(TextureCacheTest, MissingImageGivesAnEmptyTextureThatIsCachedToo)
{
    // A file that does not exist still yields a non-null texture, of size 0 by 0. It is cached
    // like any other, so the second lookup returns the same pointer.
    gfx::Texture* missing = getTexture("nothing/here.png", "gfx/");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getWidth(), 0);
    EXPECT_EQ(missing->getHeight(), 0);
    EXPECT_EQ(getTexture("nothing/here.png", "gfx/"), missing);
}

TEST_F(TextureCacheTest, ClearFlushesTheBatchAndEmptiesTheCache)
{
    setup.writeSolid("gfx/1024/world/sheet.png", 64, 32, 0xFFFFFFFF);
    gfx::Texture* t = getTexture("world/sheet.png", "gfx/");
    drawImageRegionUnscaled(t, {0, 0}, {0, 0}, {8, 8});
    const uint64_t before = gfx::submissionCount();
    // A quad using `t` is queued, so clearing submits it first (one more submission) before the
    // cache is emptied. Afterwards the batch is empty and the next lookup loads a new texture.
    clearTextureCache();
    EXPECT_EQ(gfx::submissionCount(), before + 1);
    EXPECT_EQ(queuedSpriteCount(), 0);
    EXPECT_EQ(textureCacheSize(), 0u);
    // Fetched anew afterwards.
    EXPECT_EQ(getTexture("world/sheet.png", "gfx/")->getWidth(), 64);
}

// Only a 512-side picture that was decoded and not drawn after the moment is released. A
// never-decoded one has nothing to free, and a 256-side one is too small. The return value counts
// bytes, so it equals the single qualifying picture's 512 * 512 * 4.
TEST_F(TextureCacheTest, LargePicturesNotDrawnSinceAMomentAreLetGoAndComeBackWhenDrawn)
{
    // 512 x 512 pixels hold a megabyte; each picture has its own colour.
    const struct {
        const char* name;
        int side;
        uint32_t colour;
        bool decodedBefore;   // drawn before the moment
        bool drawnSince;
        bool released;
    } cases[] = {
        {"large, drawn since", 512, 0xFF0000FF, true, true, false},
        {"large, not drawn since", 512, 0xFF00FF00, true, false, true},
        {"large, never decoded", 512, 0xFFFF0000, false, false, false},
        {"small, not drawn since", 256, 0xFFFFFF00, true, false, false},
    };
    std::vector<gfx::Texture*> textures;
    for (const auto& c : cases) {
        setup.writeSolid(std::string("gfx/1024/") + c.name + ".png", c.side, c.side, c.colour);
        textures.push_back(getTexture(std::string(c.name) + ".png", "gfx/"));
    }
    const auto drawnColour = [this](gfx::Texture* texture) {
        setup.clearScreen();
        drawImageRegionUnscaled(texture, {0, 0}, {0, 0}, {16, 16});
        flushSprites();
        return readScreenPixel(8, 8);
    };
    for (size_t i = 0; i < textures.size(); ++i)
        if (cases[i].decodedBefore)
            drawnColour(textures[i]);
    // The virtual clock moves forward, so the draws above carry times before `moment` and the
    // draws below do not.
    platform::advanceVirtualClock(100);
    const uint64_t moment = s3eTimerGetMs();
    for (size_t i = 0; i < textures.size(); ++i)
        if (cases[i].drawnSince)
            drawnColour(textures[i]);

    EXPECT_EQ(releaseTexturesUndrawnSince(moment), size_t{512 * 512 * 4});
    for (size_t i = 0; i < textures.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // A released texture and one never decoded both wait for pixels. Drawing decodes it again
        // into the same object, after which it no longer waits.
        EXPECT_EQ(textures[i]->isWaiting(), cases[i].released || !cases[i].decodedBefore);
        EXPECT_EQ(getTexture(std::string(cases[i].name) + ".png", "gfx/"), textures[i]) << "the same texture";
        EXPECT_EQ(textures[i]->getWidth(), cases[i].side);
        EXPECT_EQ(drawnColour(textures[i]), cases[i].colour) << "decoded again when drawn";
        EXPECT_FALSE(textures[i]->isWaiting());
    }
    // Every texture was drawn inside the loop above, after `moment`, so nothing qualifies the
    // second time.
    EXPECT_EQ(releaseTexturesUndrawnSince(moment), 0u) << "everything was drawn since";
}

} // namespace
