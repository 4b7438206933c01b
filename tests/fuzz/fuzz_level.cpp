// Level files: a level read through the entity factory into the running map, then
// two steps of play, as a downloaded or hand-made level would go.
#include <memory>

#include "game/Game.h"
#include "core/InputCore.h"
#include "core/storage/PersistenceStore.h"
#include "FuzzSupport.h"
#include "level/Map.h"
#include "progress/PlayerProgress.h"
#include "screens/IngameState.h"

namespace {

struct LevelRig {
    LevelRig()
    {
        fuzz::startPlatform();
        store = std::make_unique<PersistenceStore>();
        gPersistenceStore = store.get();
        inputCore = std::make_unique<InputCore>();
        gInputCore = inputCore.get();
        game = Game::instance();
        progress = std::make_unique<PlayerProgress>(nullptr, game->progressServices);
        game->progress = progress.get();
        state = game->changeState(std::make_unique<IngameState>(game->screenContext()));
    }
    std::unique_ptr<PersistenceStore> store;
    std::unique_ptr<InputCore> inputCore;
    std::unique_ptr<PlayerProgress> progress;
    Game* game = nullptr;
    IngameState* state = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static LevelRig* rig = new LevelRig();   // lives for the whole process
    fuzz::writeUserFile("levels/fuzz.xml", data, size);
    rig->state->loadLevel("levels/fuzz.xml");
    rig->state->map.update();
    rig->state->map.update();
    return 0;
}
