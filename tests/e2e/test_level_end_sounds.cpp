// The level end is heard: a passed level plays the level-complete sound (slot
// 48), a failed one the level-lost sound (slot 49), and not the other.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <set>

#include "core/SoundManager.h"
#include "core/SoundSlot.h"
#include "game/Game.h"
#include "level/Map.h"
#include "platform/s3eSound.h"
#include "progress/MapData.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

namespace {

// The slots whose samples some mixer channel is playing now.
std::set<int> playingSlots(const SoundManager& sound)
{
    std::set<int> slots;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (!Mix_Playing(channel))
            continue;
        const Mix_Chunk* chunk = Mix_GetChunk(channel);
        for (int slot = 0; slot < SoundManager::kSlotCount; ++slot)
            if (chunk && sound.slotData[slot] && chunk->abuf == reinterpret_cast<const Uint8*>(sound.slotData[slot].get()))
                slots.insert(slot);
    }
    return slots;
}

} // namespace

TEST(LevelEndSounds, APassedLevelSounds48AndAFailedOne49)
{
    for (bool pass : {true, false}) {
        SCOPED_TRACE(pass ? "passed" : "failed");
        E2EHarness harness;
        harness.setWindowSize(480, 320);
        bool audio = true;
        std::set<int> heard;
        const Level& level = shippedScripts(0).front();
        const Outcome outcome = play(
            level, harness,
            [pass, &audio](Map&, uint64_t) {
                audio = s3eSoundGetFreeChannel() != -1;
                // The same play falls short of a goal set beyond its reach.
                if (!pass)
                    Game::instance()->currentMapData()->points_needed = 9999;
            },
            [&heard](Map&) {
                if (const SoundManager* sound = Game::instance()->soundManager())
                    heard = playingSlots(*sound);
            });
        if (!audio)
            GTEST_SKIP() << "no audio device, not even the dummy one";
        ASSERT_TRUE(outcome.ended);
        ASSERT_EQ(outcome.score >= outcome.pointsNeeded, pass);
        EXPECT_EQ(heard.count(kLevelCompleteSound), pass ? 1u : 0u);
        EXPECT_EQ(heard.count(kLevelLostSound), pass ? 0u : 1u);
    }
}
