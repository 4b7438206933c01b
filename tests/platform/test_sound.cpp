/*
 * Checks the sound channel calls over SDL's dummy audio driver. It covers how a free channel is
 * found, playing and stopping channels, how volume is kept in range, which play arguments are
 * refused, and how every call behaves when no audio device opens. Each test builds its own
 * PlatformEnv, so audio starts fresh for each one.
 */
#include "platform/s3eSound.h"
#include "support/platform_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(Sound, ChannelsPlayAndStopWithDummyAudio)
{
    testsupport::PlatformEnv env;
    // Five seconds of samples at 44100 per second, so no channel runs out and frees itself while
    // the test is still checking it. The wave flips between +3000 and -3000 every 50 samples.
    std::vector<int16_t> tone(44100 * 5);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>((i / 50) % 2 ? 3000 : -3000);

    EXPECT_EQ(s3eSoundSetInt(S3E_SOUND_OUTPUT_FREQ, 44100), S3E_RESULT_SUCCESS);
    const int32_t first = s3eSoundGetFreeChannel();
    ASSERT_EQ(first, 0) << "audio should open with SDL_AUDIODRIVER=dummy";
    EXPECT_EQ(s3eSoundChannelPlay(first, tone.data(), static_cast<uint32_t>(tone.size()), 0, 0), S3E_RESULT_SUCCESS);
    const int32_t second = s3eSoundGetFreeChannel();
    EXPECT_EQ(second, 1) << "a playing channel is not free";
    EXPECT_EQ(s3eSoundChannelPlay(second, tone.data(), static_cast<uint32_t>(tone.size()), 1, 0), S3E_RESULT_SUCCESS);
    EXPECT_EQ(s3eSoundGetFreeChannel(), 2);

    EXPECT_EQ(s3eSoundChannelStop(first), S3E_RESULT_SUCCESS);
    // The search returns the lowest free index, so stopping channel 0 makes it the answer again
    // even though channel 1 is still playing.
    EXPECT_EQ(s3eSoundGetFreeChannel(), 0);
    s3eSoundStopAllChannels();
    EXPECT_EQ(s3eSoundGetFreeChannel(), 0);

    // Every channel busy: none is free.
    for (int32_t ch = 0; ch < 16; ++ch)
        ASSERT_EQ(s3eSoundChannelPlay(ch, tone.data(), static_cast<uint32_t>(tone.size()), 0, 0), S3E_RESULT_SUCCESS);
    // All 16 channels are playing, so the search has nothing to return and gives -1.
    EXPECT_EQ(s3eSoundGetFreeChannel(), -1);
    s3eSoundStopAllChannels();
}

TEST(Sound, VolumeAndBadArguments)
{
    testsupport::PlatformEnv env;
    const int16_t samples[4] = {1, 2, 3, 4};
    struct Case { int32_t set, read; };
    // Each pair is the value set and the value read back. Volume is kept within 0..256, so 300
    // reads 256 and -4 reads 0.
    const Case cases[] = {{256, 256}, {128, 128}, {0, 0}, {300, 256}, {-4, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(s3eSoundChannelSetInt(3, S3E_CHANNEL_VOLUME, c.set), S3E_RESULT_SUCCESS);
        EXPECT_EQ(s3eSoundChannelGetInt(3, S3E_CHANNEL_VOLUME), c.read) << c.set;
    }
    // The channel must be within 0..15, the data must not be null and the sample count must not be
    // zero.
    EXPECT_EQ(s3eSoundChannelPlay(-1, samples, 4, 1, 0), S3E_RESULT_ERROR);
    EXPECT_EQ(s3eSoundChannelPlay(16, samples, 4, 1, 0), S3E_RESULT_ERROR);
    EXPECT_EQ(s3eSoundChannelPlay(0, nullptr, 4, 1, 0), S3E_RESULT_ERROR);
    EXPECT_EQ(s3eSoundChannelPlay(0, samples, 0, 1, 0), S3E_RESULT_ERROR);
    EXPECT_EQ(s3eSoundChannelSetInt(99, S3E_CHANNEL_VOLUME, 1), S3E_RESULT_ERROR);
}

TEST(Sound, FailsSoftWithoutAudioDevice)
{
    // The old value is kept so it can be put back afterwards. A null result means the variable was
    // unset, so it is unset again instead of set to an empty string.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        testsupport::PlatformEnv env;
        const int16_t samples[4] = {1, 2, 3, 4};
        // With no device no channel is free and play fails, but stop still reports success.
        EXPECT_EQ(s3eSoundGetFreeChannel(), -1);
        EXPECT_EQ(s3eSoundChannelPlay(0, samples, 4, 1, 0), S3E_RESULT_ERROR);
        EXPECT_EQ(s3eSoundChannelStop(0), S3E_RESULT_SUCCESS);
        s3eSoundStopAllChannels();
    }
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

} // namespace
