/*
 * Tests SoundManager with ogg fixtures written into a temporary data root. It covers effect slots
 * (only mono files decode), jump sounds chosen from each kind's jump count, dropping when no
 * channel is free, music track selection, and muting through Settings. Playback is judged by
 * scanning SDL_mixer channels and matching each playing chunk's buffer against slotData or
 * musicData by address. Decoding runs off the game thread, so tests call waitUntilDecoded before
 * they inspect results. Tests that need sound skip when the platform has no free channel.
 */
#include <gtest/gtest.h>

#include <functional>

#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/storage/Settings.h"
#include "core/SoundManager.h"
#include "core/SoundSlot.h"
#include "game/Game.h"
#include "level/QuorbleType.h"
#include "platform/s3eSound.h"
#include "support/TempGameRoots.h"
#include "support/WidgetGame.h"

namespace {

// Fixture files (tests/data/sound, made by make_fixtures.c there).
constexpr int kToneSamples = 88200;   // mono, 2 s
constexpr int kBlipSamples = 4410;    // mono, 0.1 s
constexpr const char* kMenuMusic = "sfx/bgm/menu.ogg";
constexpr const char* kIntroMusic = "sfx/bgm/intro.ogg";

// What the options page's switches do: flip the option; the new muted flag.
bool toggleMusic(Settings& settings)
{
    settings.setMusicMuted(!settings.musicMuted());
    return settings.musicMuted();
}
bool toggleEffects(Settings& settings)
{
    settings.setEffectsMuted(!settings.effectsMuted());
    return settings.effectsMuted();
}

// Slots used below: the jump sounds of the default kind (1, 2, 3) and of a second
// kind (6, 7, 8) hold the long tone, so that every play is still running when the
// test looks; 4 is damaged mid-stream, 5 is stereo, the button's slot is the short blip.
class SoundManagerTest : public ::testing::Test {
protected:
    // Writes six jump files as the long tone, a damaged file, a stereo file and the blip, then
    // builds settings before the manager that is bound to it.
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
        settings = std::make_unique<Settings>();
        sound = std::make_unique<SoundManager>();
        sound->bindSettings(*settings, {}, {});
    }

    // Resets the manager in the destructor body, so its teardown runs before that of settings,
    // kinds and the temporary roots.
    ~SoundManagerTest() override { sound.reset(); }

    bool toggleMusic() { return ::toggleMusic(*settings); }
    bool toggleEffects() { return ::toggleEffects(*settings); }

    // Platform channels are mixer channels, each playing the samples handed to it
    // in place: what plays is told by the buffer a busy channel reads.
    static std::multiset<const void*> playingBuffers()
    {
        std::multiset<const void*> buffers;
        // Mix_AllocateChannels(-1) only reports the channel count without changing it.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (!Mix_Playing(channel)) continue;
            const Mix_Chunk* chunk = Mix_GetChunk(channel);
            // A busy channel with no chunk is recorded as nullptr, so it still counts in the size
            // checks.
            buffers.insert(chunk ? chunk->abuf : nullptr);
        }
        return buffers;
    }
    // The slots whose sound plays on some channel, one entry per channel.
    std::multiset<int> playingSlots() const
    {
        std::multiset<int> slots;
        for (const void* buffer : playingBuffers()) {
            for (int slot = 0; slot < SoundManager::kSlotCount; ++slot)
                if (sound->slotData[slot] && buffer == sound->slotData[slot].get()) slots.insert(slot);
        }
        return slots;
    }
    bool musicHeard() const
    {
        // The music channel must be playing musicData's own buffer; a valid channel index alone is
        // not enough.
        return sound->musicData && sound->musicChannel >= 0 && Mix_Playing(sound->musicChannel) &&
               Mix_GetChunk(sound->musicChannel)->abuf == reinterpret_cast<Uint8*>(sound->musicData.get());
    }
    void skipWithoutAudio()
    {
        if (s3eSoundGetFreeChannel() == -1) GTEST_SKIP() << "no audio device, not even the dummy one";
    }

    // Two kinds, as the game keys them: the default sounds and the evil family.
    void bindKinds()
    {
        // The evil kind uses slots 6, 7 and 8 for its jump sounds; the default QuorbleType uses 1,
        // 2 and 3.
        QuorbleType evil;
        evil.soundJump1 = 6;
        evil.soundJump2 = 7;
        evil.soundJump4 = 8;
        kinds["quorble"] = QuorbleType();
        kinds["evil"] = evil;
        // The callback captures this and reads kinds, which is declared before sound and so
        // outlives it.
        sound->creatureJumps = [this](SoundManager& s) { playJumpSounds(kinds, s); };
    }

    TempGameRoots roots;
    std::unique_ptr<Settings> settings;   // the player's options, in the temporary user folder
    std::map<std::string, QuorbleType> kinds;
    std::unique_ptr<SoundManager> sound;
};

// Root mean square of the middle half of a slot, as a fraction of full scale.
double rms(const SoundManager& sound, int slot)
{
    // Sums squares over indices count / 4 up to 3 * count / 4 and divides by count / 2. For 88200
    // samples that is indices 22050 to 66149, 44100 of them. A sine of amplitude A gives about A /
    // sqrt(2).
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
        {kButtonSound, kBlipSamples, "mono blip"},
        {4, 0, "damaged mid-stream"},
        {5, 0, "stereo"},
        {9, 0, "file missing"},
        {0, 0, "slot 0 has no file"},
        {22, 0, "slot without a file"},
    };
    // Decoding runs in the background; slot sizes are read only after it finishes.
    sound->waitUntilDecoded();
    for (const Case& c : cases) {
        EXPECT_EQ(sound->slotSamples[c.slot], c.samples) << c.what;
        EXPECT_EQ(sound->slotData[c.slot] != nullptr, c.samples > 0) << c.what;
    }
    // The samples themselves: sines of amplitude 0.2 and 0.3 of full scale.
    EXPECT_NEAR(rms(*sound, 1), 0.2 / std::sqrt(2.0), 0.015);
    EXPECT_NEAR(rms(*sound, kButtonSound), 0.3 / std::sqrt(2.0), 0.02);
}

TEST_F(SoundManagerTest, LoadSlotReplacesASlotAndReportsFailure)
{
    // Loading into slot 37 replaces its sound. A failed load, here a stereo file, leaves the slot
    // empty and returns false. 51 and -1 lie outside the table and are refused.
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
    // The minimum int is spelled -2147483647 - 1 because 2147483648 does not fit in int. The test
    // passes if none of these plays crash.
    for (int slot : {-1, 51, 1000, -2147483647 - 1}) sound->playSound(slot);
    SUCCEED();
}

TEST_F(SoundManagerTest, JumpCountsPlayByTheirBits)
{
    skipWithoutAudio();
    bindKinds();
    struct Case { int quorble, evil; std::multiset<int> slots; const char* what; };
    const Case cases[] = {
        {0, 0, {}, "nobody jumped"},
        {1, 0, {1}, "one"},
        {2, 0, {2}, "two"},
        {3, 0, {1, 2}, "three: one and two"},
        {4, 0, {3}, "four"},
        {5, 0, {1, 3}, "five: one and four"},
        {7, 0, {1, 2, 3}, "seven"},
        {8, 0, {1, 2, 3}, "eight: exactly three"},
        {0, 250, {6, 7, 8}, "many of another kind: its own three"},
        {6, 9, {2, 3, 6, 7, 8}, "two kinds at once"},
    };
    for (const Case& c : cases) {
        // Stops every channel first, so only this case's sounds are counted.
        s3eSoundStopAllChannels();
        kinds["quorble"].jumpCount = c.quorble;
        kinds["evil"].jumpCount = c.evil;
        sound->update();
        EXPECT_EQ(playingSlots(), c.slots) << c.what;
        EXPECT_EQ(playingBuffers().size(), c.slots.size()) << c.what;
        EXPECT_EQ(kinds["quorble"].jumpCount, 0) << c.what;
        EXPECT_EQ(kinds["evil"].jumpCount, 0) << c.what;
    }
    s3eSoundStopAllChannels();
}

TEST_F(SoundManagerTest, MutedEffectsStillClearTheJumpCounts)
{
    skipWithoutAudio();
    bindKinds();
    EXPECT_TRUE(toggleEffects());
    kinds["quorble"].jumpCount = 8;
    kinds["evil"].jumpCount = 3;
    sound->update();
    sound->playSound(kButtonSound);
    EXPECT_TRUE(playingBuffers().empty());
    EXPECT_EQ(kinds["quorble"].jumpCount, 0);
    EXPECT_EQ(kinds["evil"].jumpCount, 0);

    EXPECT_FALSE(toggleEffects());
    sound->playSound(kButtonSound);
    EXPECT_EQ(playingSlots(), std::multiset<int>{kButtonSound});
    sound->playSound(5);   // the stereo slot is empty: silent
    EXPECT_EQ(playingBuffers().size(), 1u);
    s3eSoundStopAllChannels();
}

TEST_F(SoundManagerTest, AnEffectWithoutAFreeChannelIsDropped)
{
    skipWithoutAudio();
    const int channels = Mix_AllocateChannels(-1);
    // Three more plays than there are channels: only one sound per channel plays and the extras
    // are dropped.
    for (int i = 0; i < channels + 3; ++i) sound->playSound(1);
    EXPECT_EQ(playingSlots().count(1), static_cast<size_t>(channels));
    s3eSoundStopAllChannels();
}

TEST_F(SoundManagerTest, MusicGoesOnWhenTheSameTrackIsAskedForAgain)
{
    skipWithoutAudio();
    sound->playMusic(kMenuMusic);
    sound->waitUntilDecoded();
    ASSERT_TRUE(musicHeard());
    EXPECT_TRUE(sound->musicPlaying);
    EXPECT_EQ(sound->musicSamples, kToneSamples);
    EXPECT_EQ(s3eSoundChannelGetInt(sound->musicChannel, S3E_CHANNEL_VOLUME), 100) << "the player's volume";

    // Were the track started again, it would be read again: make the file tell.
    roots.writeData(kMenuMusic, readTestData("sound/blip.ogg"));
    const int16_t* const before = sound->musicData.get();
    sound->playMusic(kMenuMusic);
    sound->waitUntilDecoded();
    EXPECT_EQ(sound->musicData.get(), before);
    EXPECT_EQ(sound->musicSamples, kToneSamples);
    EXPECT_TRUE(musicHeard());

    // Another track replaces it and plays from its start.
    sound->playMusic(kIntroMusic);
    sound->waitUntilDecoded();
    EXPECT_EQ(sound->currentMusic, kIntroMusic);
    EXPECT_EQ(sound->musicSamples, kBlipSamples);
    EXPECT_TRUE(musicHeard());
    EXPECT_EQ(playingBuffers().size(), 1u) << "the menu music stopped";

    // Back to the menu: read afresh (now the short file).
    sound->playMusic(kMenuMusic);
    sound->waitUntilDecoded();
    EXPECT_EQ(sound->musicSamples, kBlipSamples);
    EXPECT_TRUE(musicHeard());
}

TEST_F(SoundManagerTest, UnmutingRestartsTheCurrentTrack)
{
    skipWithoutAudio();
    sound->playMusic(kMenuMusic);
    sound->waitUntilDecoded();
    ASSERT_TRUE(musicHeard());
    const int channel = sound->musicChannel;

    EXPECT_TRUE(toggleMusic());
    EXPECT_FALSE(sound->musicPlaying);
    EXPECT_TRUE(playingBuffers().empty());
    // The stopped channel is free for effects again, at full volume.
    EXPECT_EQ(s3eSoundChannelGetInt(channel, S3E_CHANNEL_VOLUME), 256);
    sound->playSound(kButtonSound);
    EXPECT_EQ(playingSlots(), std::multiset<int>{kButtonSound});
    s3eSoundStopAllChannels();

    // Muted, a state change records the track but plays nothing.
    sound->playMusic(kIntroMusic);
    sound->waitUntilDecoded();
    EXPECT_EQ(sound->currentMusic, kIntroMusic);
    EXPECT_TRUE(playingBuffers().empty());
    sound->playMusic(kMenuMusic);
    sound->waitUntilDecoded();

    roots.writeData(kMenuMusic, readTestData("sound/blip.ogg"));
    EXPECT_FALSE(toggleMusic());
    sound->waitUntilDecoded();
    EXPECT_TRUE(sound->musicPlaying);
    EXPECT_EQ(sound->musicSamples, kBlipSamples) << "decoded again: started from the beginning";
    EXPECT_TRUE(musicHeard());
}

TEST_F(SoundManagerTest, StopMusicIfMutedStopsOnlyMutedMusic)
{
    skipWithoutAudio();
    sound->playMusic(kMenuMusic);
    sound->waitUntilDecoded();
    sound->stopMusicIfMuted();
    EXPECT_TRUE(musicHeard());

    const int channel = sound->musicChannel;
    settings->setMusicMuted(true);
    sound->stopMusicIfMuted();
    EXPECT_FALSE(sound->musicPlaying);
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_EQ(s3eSoundChannelGetInt(channel, S3E_CHANNEL_VOLUME), 256);
    sound->stopMusicIfMuted();   // nothing left to stop
}

TEST_F(SoundManagerTest, AMusicFileThatCannotBeDecodedStaysSilent)
{
    skipWithoutAudio();
    sound->playMusic("sfx/die.ogg");   // stereo
    sound->waitUntilDecoded();
    EXPECT_FALSE(sound->musicData);
    EXPECT_TRUE(playingBuffers().empty());
    sound->playMusic("sfx/none.ogg");
    sound->waitUntilDecoded();
    EXPECT_TRUE(playingBuffers().empty());
    sound->playMusic(kMenuMusic);
    sound->waitUntilDecoded();
    EXPECT_TRUE(musicHeard());
}

TEST(SoundManagerBinding, FollowsThePlayerOptionsAndTheGamesKinds)
{
    // Here the manager is attached to a game harness: music volume 64 and muted effects set in the
    // player's options apply to it, and the option switches reach it.
    WidgetGame env;
    env.roots.writeData("sfx/quorble1.ogg", readTestData("sound/tone.ogg"));
    env.roots.writeData(kMenuMusic, readTestData("sound/tone.ogg"));
    env.game->settings().setMusicVolume(64);
    env.game->settings().setEffectsMuted(true);
    env.game->creatureKinds["quorble"] = QuorbleType();
    env.addSoundManager();
    SoundManager& sound = *env.sound;
    EXPECT_TRUE(sound.bound);
    // bound is checked before the skip, so the binding is tested even without an audio device.
    if (s3eSoundGetFreeChannel() == -1) GTEST_SKIP() << "no audio device";

    sound.playMusic(kMenuMusic);
    sound.waitUntilDecoded();
    ASSERT_GE(sound.musicChannel, 0);
    EXPECT_EQ(s3eSoundChannelGetInt(sound.musicChannel, S3E_CHANNEL_VOLUME), 64);

    env.game->creatureKinds["quorble"].jumpCount = 1;
    sound.update();
    EXPECT_EQ(env.game->creatureKinds["quorble"].jumpCount, 0);
    // Muted effects still reset the jump count, so the only channel playing is the music.
    EXPECT_EQ(Mix_Playing(-1), 1) << "effects muted in the options: only the music";

    EXPECT_FALSE(toggleEffects(env.game->settings()));
    EXPECT_FALSE(env.game->settings().effectsMuted());
    EXPECT_TRUE(toggleMusic(env.game->settings()));
    EXPECT_TRUE(env.game->settings().musicMuted());
    EXPECT_EQ(Mix_Playing(-1), 0);
    s3eSoundStopAllChannels();
}

// Decoding runs off the game thread. An effect played at once after start-up
// waits for it and plays; a track that is no longer wanted when its decoding
// ends never plays.
TEST_F(SoundManagerTest, DecodingOffTheGameThreadPlaysOnlyWhatIsStillWanted)
{
    skipWithoutAudio();
    SoundManager fresh;
    // A manager just built, asked for an effect at once, waits for its decoding and then plays it.
    fresh.playSound(kButtonSound);
    ASSERT_NE(fresh.slotData[kButtonSound], nullptr);
    EXPECT_EQ(playingBuffers(), std::multiset<const void*>{fresh.slotData[kButtonSound].get()});
    s3eSoundStopAllChannels();

    const struct {
        const char* name;
        std::function<void(SoundManager&)> meanwhile;
        bool heard;
        int samples;
    } cases[] = {
        {"left alone", [](SoundManager&) {}, true, kToneSamples},
        {"another track asked for", [](SoundManager& s) { s.playMusic(kIntroMusic); }, true, kBlipSamples},
        {"music muted", [this](SoundManager&) { toggleMusic(); }, false, 0},
        {"muted and stopped", [this](SoundManager& s) { settings->setMusicMuted(true); s.stopMusicIfMuted(); }, false, 0},
    };
    for (const auto& c : cases) {
        // Each case starts unmuted and asks for the menu track; the change under test happens
        // while that track is still decoding.
        settings->setMusicMuted(false);
        sound->playMusic(kMenuMusic);
        c.meanwhile(*sound);
        sound->waitUntilDecoded();
        sound->poll();
        EXPECT_EQ(musicHeard(), c.heard) << c.name;
        EXPECT_EQ(playingBuffers().size(), c.heard ? 1u : 0u) << c.name;
        // A track no longer wanted when its decoding ends leaves no samples.
        EXPECT_EQ(sound->musicSamples, c.samples) << c.name;
        settings->setMusicMuted(true);
        sound->stopMusicIfMuted();
        // Clearing currentMusic makes the next case's request for the menu track count as a new
        // track.
        sound->currentMusic.clear();
    }
}

} // namespace
