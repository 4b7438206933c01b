#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "core/SoundManager.h"
#include "level/QuorbleType.h"
#include "platform/s3eSound.h"
#include "support/TempGameRoots.h"

namespace {

// Fixture files (tests/data/sound, made by make_fixtures.c there).
constexpr int kToneSamples = 88200;   // mono, 2 s
constexpr int kBlipSamples = 4410;    // mono, 0.1 s
constexpr const char* kMenuMusic = "sfx/bgm/menu.ogg";
constexpr const char* kIntroMusic = "sfx/bgm/intro.ogg";

// Slots used below: the jump sounds of the default kind (1, 2, 3) and of a second
// kind (6, 7, 8) hold the long tone, so that every play is still running when the
// test looks; 4 is damaged mid-stream, 5 is stereo, 50 (button) is the short blip.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest()
    {
        const std::string tone = readTestData("sound/tone.ogg");
        const std::string blip = readTestData("sound/blip.ogg");
        for (const char* name : {"sfx/quorble1.ogg", "sfx/quorble2.ogg", "sfx/quorble4.ogg",
                                 "sfx/evilquorble1.ogg", "sfx/evilquorble2.ogg", "sfx/evilquorble4.ogg"})
            roots.writeData(name, tone);
        roots.writeData("sfx/quorble_goal.ogg", readTestData("sound/broken.ogg"));
        roots.writeData("sfx/die.ogg", readTestData("sound/stereo.ogg"));
        roots.writeData("sfx/button.ogg", blip);
        roots.writeData(kMenuMusic, tone);
        roots.writeData(kIntroMusic, blip);
        sound = std::make_unique<SoundManager>();
    }

    ~SoundManagerTest() override { sound.reset(); }

    // Two kinds, as the game keys them: the default sounds and the evil family.
    void bindKinds()
    {
        QuorbleType evil;
        evil.soundJump1 = 6;
        evil.soundJump2 = 7;
        evil.soundJump4 = 8;
        kinds["quorble"] = QuorbleType();
        kinds["evil"] = evil;
        sound->creatureKinds = &kinds;
    }

    TempGameRoots roots;
    std::map<std::string, QuorbleType> kinds;
    std::unique_ptr<SoundManager> sound;
};

// Root mean square of the middle half of a slot, as a fraction of full scale.
double rms(const SoundManager& sound, int slot)
{
    const int count = sound.slotSamples[slot];
    double sum = 0.0;
    for (int i = count / 4; i < count * 3 / 4; ++i) {
        const double v = sound.slotData[slot][i] / 32768.0;
        sum += v * v;
    }
    return std::sqrt(sum / (count / 2));
}

TEST_F(SoundManagerTest, DecodesEveryMonoSlotAndLeavesTheRestEmpty)
{
    struct Case { int slot; int samples; const char* what; };
    const Case cases[] = {
        {1, kToneSamples, "mono tone"},
        {6, kToneSamples, "mono tone in another family"},
        {50, kBlipSamples, "mono blip"},
        {4, 0, "damaged mid-stream"},
        {5, 0, "stereo"},
        {9, 0, "file missing"},
        {0, 0, "slot 0 has no file"},
        {22, 0, "slot without a file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sound->slotSamples[c.slot], c.samples) << c.what;
        EXPECT_EQ(sound->slotData[c.slot] != nullptr, c.samples > 0) << c.what;
    }
    // The samples themselves: sines of amplitude 0.2 and 0.3 of full scale.
    EXPECT_NEAR(rms(*sound, 1), 0.2 / std::sqrt(2.0), 0.015);
    EXPECT_NEAR(rms(*sound, 50), 0.3 / std::sqrt(2.0), 0.02);
}

TEST_F(SoundManagerTest, LoadSlotReplacesASlotAndReportsFailure)
{
    EXPECT_TRUE(sound->loadSlot(37, "sfx/button.ogg"));
    EXPECT_EQ(sound->slotSamples[37], kBlipSamples);
    EXPECT_FALSE(sound->loadSlot(37, "sfx/die.ogg"));
    EXPECT_EQ(sound->slotData[37], nullptr);
    EXPECT_EQ(sound->slotSamples[37], 0);
    EXPECT_FALSE(sound->loadSlot(51, "sfx/button.ogg"));
    EXPECT_FALSE(sound->loadSlot(-1, "sfx/button.ogg"));
}

TEST_F(SoundManagerTest, SlotNumbersOutsideTheTableAreIgnored)
{
    for (int slot : {-1, 51, 1000, -2147483647 - 1}) sound->playSound(slot);
    SUCCEED();
}

} // namespace
