/*
 * Builds the game for widget tests: the roots first, then a key map file, the persistence store
 * and an input core over the scripted pad. Both are published through globals before the Game
 * singleton is taken. Progress, sound and graphics are added on request. The destructor unhooks
 * these from the game, destroys it, clears the caches and font, and resets the globals and the
 * interface scale.
 */
#include "support/WidgetGame.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/DrawScale.h"
#include "core/Drawable.h"
#include "core/storage/PersistenceStore.h"
#include "core/SoundManager.h"
#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "game/Game.h"
#include "level/QuorbleType.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/s3eDevice.h"
#include "progress/PlayerProgress.h"
#include "support/platform_env.h"

double ScriptedPad::input(int32_t pad, int32_t code)
{
    const auto it = values.find(code);
    // Only pad 0 answers; any code without an entry reads 0.0.
    return pad == 0 && it != values.end() ? it->second : 0.0;
}

WidgetGame::WidgetGame()
{
    // 4 Enter, 1 Esc, 13 left, 15 right; 215 the left stick's x axis.
    roots.writeData("xq_persistence/default_keymap.xml",
                    "<Persistence Key4=\"9\" Key1=\"10\" Key13=\"3\" Key15=\"4\" Key215=\"5\" />");
    store = std::make_unique<PersistenceStore>();
    // Game and input code reach these through the globals, so they are set before
    // Game::instance().
    gPersistenceStore = store.get();
    core = std::make_unique<InputCore>(&pad);
    gInputCore = core.get();
    game = Game::instance();
}

WidgetGame::~WidgetGame()
{
    // Sound and progress are detached first because Game::destroy runs before those objects are
    // reset.
    if (game) {
        game->useSoundManager(nullptr);
        game->progress = nullptr;
    }
    Game::destroy();
    flushSprites();
    clearTextureCache();   // the widgets' sheets belong to these roots
    if (gameFont) {
        // The current font is cleared before the font object is freed, so no pointer to it is
        // left.
        font::setCurrentFont(nullptr);
        gameFont.reset();
    }
    draw2d::setTransform(draw2d::Matrix::identity());
    sound.reset();
    progress.reset();
    gInputCore = nullptr;
    gPersistenceStore = nullptr;
    drawscale::setInterfaceScale(1.0);
}

void WidgetGame::addProgress()
{
    // Needs game set, so it must be called after construction.
    progress = std::make_unique<PlayerProgress>(nullptr, game->progressServices);
    game->progress = progress.get();
}

void WidgetGame::addSoundManager()
{
    sound = std::make_unique<SoundManager>();
    game->useSoundManager(sound.get());
    // The reload callback plays jump sounds for the game's current creature kinds.
    sound->bindSettings(game->settings(), [this](SoundManager& s) { playJumpSounds(game->creatureKinds, s); }, {});
}

void WidgetGame::tick()
{
    // Yielding first delivers pushed SDL events, so the update that follows sees them.
    s3eDeviceYield(33);
    game->inputManager().update();
}

void WidgetGame::startGraphics()
{
    if (!gfx::init()) throw std::runtime_error("cannot start the graphics layer");
    draw2d::init();
    font::init();
    draw2d::setTransform(draw2d::Matrix::identity());
    draw2d::setColour(0xFFFFFFFF);
    assetSetFolder = "1024/";
    assetScale = 1;
    drawscale::setInterfaceScale(1.0);
    // The shipped font is copied into the temporary data root so it loads by the game path
    // "fonts/game.ttf".
    const std::filesystem::path source = std::filesystem::path(testsupport::shippedDataRoot()) / "fonts/tovel_game.ttf";
    const std::filesystem::path target = std::filesystem::path(roots.dataRoot) / "fonts/game.ttf";
    std::filesystem::create_directories(target.parent_path());
    // Overwriting lets startGraphics run again on the same roots.
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    gameFont = std::make_unique<font::Font>("fonts/game.ttf", 24);
    font::setCurrentFont(gameFont.get());
}

void WidgetGame::clearScreen(uint32_t colour) const
{
    gfx::setClearColour(colour);
    gfx::clear();
}
