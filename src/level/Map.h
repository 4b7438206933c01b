#pragma once
// The running level. It owns the creatures, the level objects, the water, the
// decoration images, the head-up controls, the hint box, the camera and the
// background; loads a level file through the entity factory; advances the level
// one fixed step per update; draws it every frame; keeps the level time and
// score; and hands over to the level-end screen when no creature is left.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Collision.h"
#include "core/Drawable.h"
#include "core/DrawableText.h"
#include "level/Background.h"
#include "level/BroadPhase.h"
#include "level/Camera.h"
#include "level/Entity.h"
#include "level/Quorble.h"
#include "platform/Draw2D.h"

class Button;
class InputManager;
class LevelOverlay;
class LevelServices;
class PlaySession;
class TiXmlDocument;
class TutorialBox;
struct Trophy;

class Map : public Collidable {
public:
    // Level time cap in milliseconds.
    static constexpr uint64_t kMaxTimeMs = 9999999;

    Map();
    // Adds the level's whole seconds to the time played; saves nothing.
    ~Map() override;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Clears the level and reads the level file at path.
    void load(const std::string& path);
    // Counts a level start and deletes every object of the level.
    void clear();
    // One fixed step of the level.
    void update();
    // Draws the level.
    void render(const DrawContext& ctx);

    // A creature of the kind with that key (used as given) at (x, y), appended to
    // the creatures.
    Quorble* addQuorble(const std::string& kindKey, int32_t x, int32_t y);
    // Rebuilds the head-up controls for the current input method.
    void buildHud();

    // The head-up menu button: opens the pause screen over this level.
    void onMenuButton();
    // Whether a screen over this level is shown.
    bool overlayShown() const;
    // The player's steering this step (0 without input).
    double steering() const;
    // Points needed to pass this level: its pack entry's, 10 without one (a map
    // entry's default).
    int32_t pointsNeeded() const;
    // The folder of the pack this level is played from, or empty.
    std::string packPath() const;

    // Level objects made at run time go in through here (appended to entities).
    Entity* addEntity(std::unique_ptr<Entity> entity);
    // Makes entity the level's water; a previous water is unlinked and deleted.
    Entity* replaceWater(std::unique_ptr<Entity> newWater);
    // Counts a change of what the level holds or where its decor stands (an
    // entity added or deleted, the water replaced, decor moved): the kept
    // picture of the backdrop and decor is drawn again after one.
    void noteChange() { ++generation_; }
    uint64_t generation() const { return generation_; }
    // Deletes every entity whose remove flag is set and updates the others, in
    // list order (the end of a step, and behind the level-end screen).
    void stepEntities();

    // Reads a level document (the level file reader, level/ObjectFactory.h), then
    // builds the head-up controls and fits the bounds, camera and background.
    void parse(const TiXmlDocument& document);

    // With the broad phase off every creature pass asks every object (tests
    // compare both ways); on by default.
    void useBroadPhase(bool on) { broadPhase_.enabled = on; }

    // The level bounds box (the collidable's body).
    CollisionBox& bounds();
    const CollisionBox& bounds() const;

    // "   0.33": whole seconds, a point and two digits of hundredths, padded to 7.
    static std::string formatTime(uint64_t ms);

    // The points of the creatures brought home in this run.
    int32_t score() const { return score_; }
    // A creature reached home: its points count.
    void addScore(int32_t points) { score_ += points; }
    // The run was given up: it scores nothing.
    void forfeitScore() { score_ = 0; }
    // The level's end settles the run's score: a found trophy's bonus added,
    // an arcade run continued at the points needed.
    void settleScore(int32_t score) { score_ = score; }

    Camera camera;
    std::unique_ptr<Entity> water;
    Background background;
    DrawableText timeText;
    DrawableText scoreText;
    std::vector<std::unique_ptr<Drawable>> backgroundImages;
    std::vector<std::unique_ptr<Drawable>> foregroundImages;
    std::vector<std::unique_ptr<Drawable>> hudImages;
    std::vector<std::unique_ptr<Button>> hudButtons;
    std::unique_ptr<TutorialBox> tutorialBox;
    bool levelEndPending = true;
    std::vector<std::unique_ptr<Entity>> entities;
    std::vector<std::unique_ptr<Quorble>> creatures;
    draw2d::Matrix worldTransform;

    // The level's clock: the steps run since it was loaded, up to kMaxTimeMs.
    uint64_t timeMs() const { return timeMs_; }
    // Sets the clock as if the level had run ms (a test picks a run up late).
    void setTimeMs(uint64_t ms) { timeMs_ = ms; }
    // The trophy picked up in this run, or null (not owned).
    Trophy* foundTrophy() const { return foundTrophy_; }
    // A trophy was picked up: it is the one the run is recorded with.
    void takeTrophy(Trophy* trophy) { foundTrophy_ = trophy; }

    // The screens over the level (the in-game state that runs it), or null for a
    // level driven on its own.
    LevelOverlay* levelOverlay() const { return levelOverlay_; }
    void setLevelOverlay(LevelOverlay* overlay) { levelOverlay_ = overlay; }
    // The player's input, handed over by the in-game state; null for a level
    // driven without one (nobody steers, jumps or taps).
    InputManager* input() const { return input_; }
    void setInput(InputManager* input) { input_ = input; }
    // The pack and map entry being played, handed over by the in-game state;
    // null for a level driven without one.
    const PlaySession* playSession() const { return play_; }
    void setPlaySession(const PlaySession* play) { play_ = play; }

    // The game's services as the in-game state hands them (not owned); the
    // neutral ones while none were handed. Handed before the level loads, and
    // alive until the map is gone (its end adds the time played).
    void setServices(const LevelServices* services) { services_ = services; }
    const LevelServices& services() const;

private:
    int32_t score_ = 0;
    uint64_t timeMs_ = 0;
    Trophy* foundTrophy_ = nullptr;
    LevelOverlay* levelOverlay_ = nullptr;
    InputManager* input_ = nullptr;
    const PlaySession* play_ = nullptr;
    enum class Pass { A, B, C };

    void stepCreatures();
    void touchPass(Quorble& creature, Pass pass);
    // Whether the object of that ordinal collides with the creature.
    bool touches(Entity& entity, uint32_t ordinal, const Quorble& creature) const;
    // Deletes the entity at index; everyone still linked to it forgets it first.
    void deleteEntityAt(size_t index);
    void deleteCreatureAt(size_t index);
    void forgetEverywhere(Entity* gone);
    void updateTexts();
    void fitLevel();

    BroadPhase broadPhase_;
    uint64_t generation_ = 0;   // changes counted by noteChange
    const LevelServices* services_ = nullptr;
    std::vector<uint32_t> candidates_;
};
