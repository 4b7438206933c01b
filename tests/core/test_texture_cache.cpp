#include <gtest/gtest.h>

#include <cstring>

#include "core/PersistenceStore.h"
#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "support/DrawingSetup.h"

namespace {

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

class AssetSetStore : public ::testing::Test {
protected:
    void SetUp() override { store = std::make_unique<PersistenceStore>(); }
    void TearDown() override
    {
        gPersistenceStore = nullptr;
        assetSetFolder = "1024/";
        assetScale = 1;
    }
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
    EXPECT_STREQ(chooseAssetSet(100, 2048, 524288, t).folder, "2048/");
}

TEST_F(AssetSetStore, SelectReadsTheSectionAndUnloadsIt)
{
    writeRenderer("pixel4096=\"0\" maxTextureSize4096=\"0\" ram4096=\"0\"");
    gPersistenceStore = store.get();
    selectAssetSet();
    EXPECT_EQ(assetSetFolder, "4096/");
    EXPECT_EQ(assetScale, 4);
    EXPECT_GT(maxTextureSize, 0);
    EXPECT_EQ(store->sections.count("renderer"), 0u);

    writeRenderer("pixel4096=\"2147483647\" pixel2048=\"2147483647\"");
    selectAssetSet();
    EXPECT_EQ(assetSetFolder, "1024/");
    EXPECT_EQ(assetScale, 1);
}

class TextureCacheTest : public ::testing::Test {
protected:
    DrawingSetup setup;
};

TEST_F(TextureCacheTest, LoadsOncePerKeyFromTheChosenSet)
{
    setup.writeSolid("gfx/1024/world/sheet.png", 64, 32, 0xFFFFFFFF);
    setup.writeSolid("gfx/2048/world/sheet.png", 128, 64, 0xFFFFFFFF);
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
    EXPECT_NE(own.get(), a);
    EXPECT_EQ(own->getWidth(), 128);
    EXPECT_EQ(textureCacheSize(), 1u);
}

TEST_F(TextureCacheTest, MissingImageGivesAnEmptyTextureThatIsCachedToo)
{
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
    clearTextureCache();
    EXPECT_EQ(gfx::submissionCount(), before + 1);
    EXPECT_EQ(queuedSpriteCount(), 0);
    EXPECT_EQ(textureCacheSize(), 0u);
    // Fetched anew afterwards.
    EXPECT_EQ(getTexture("world/sheet.png", "gfx/")->getWidth(), 64);
}

} // namespace
