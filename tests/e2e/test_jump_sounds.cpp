// Creatures that jump are heard: the level counts each kind's jumps and the
// sound manager the game bound turns them into that kind's jump sounds.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <set>

#include "core/SoundManager.h"
#include "game/Game.h"
#include "level/Map.h"
#include "level/QuorbleType.h"
#include "platform/s3eSound.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

TEST(JumpSounds, AJumpInALevelPlaysTheKindsJumpSound)
{
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    bool audio = true;
    std::set<const void*> jumpSamples;   // of every kind's jump slots
    bool heard = false;
    const Outcome outcome = play(shippedScript(0, "map02.xml"), harness, [&](Map&, uint64_t) {
        audio = s3eSoundGetFreeChannel() != -1;
        const Game* game = Game::instance();
        const SoundManager* sound = game->soundManager();
        if (!sound)
            return;
        if (jumpSamples.empty())
            for (const auto& [key, kind] : game->creatureKinds)
                for (int slot : {kind.soundJump1, kind.soundJump2, kind.soundJump4})
                    if (slot >= 0 && slot < SoundManager::kSlotCount && sound->slotData[slot])
                        jumpSamples.insert(sound->slotData[slot].get());
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            const Mix_Chunk* chunk = Mix_Playing(channel) ? Mix_GetChunk(channel) : nullptr;
            heard = heard || (chunk && jumpSamples.count(chunk->abuf));
        }
    });
    if (!audio)
        GTEST_SKIP() << "no audio device, not even the dummy one";
    ASSERT_TRUE(outcome.ended);
    EXPECT_FALSE(jumpSamples.empty());
    EXPECT_TRUE(heard) << "the script's jump was not heard";
}
