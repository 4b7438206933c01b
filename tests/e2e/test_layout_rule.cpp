// Every page and screen at the common window shapes, read from the live frame:
// each drawn button's hit area and each drawn text's box (the glyphs' own
// pixels), checked against the layout rule:
//  - everything lies inside the window;
//  - no two hit areas overlap;
//  - no text overlaps another text or a button (a label lying wholly on its own
//    button, and on no other, is part of that button);
//  - every text is at least 12 pixels high (the font's pixel size);
//  - text on light ground is readable: its own colour, or an outline at least a
//    sixteenth of its height, has a contrast of 4.5:1 against the ground;
//  - at most one focus marker, on the button confirm presses, covering no text.
// The level's hint box and the banner that tells of an address that could not
// be opened are checked over the screens they appear on. Full-window tap
// catchers (the intro's pictures) are not controls. On the
// pages that scroll sideways, buttons and their labels may lie past the left
// and right edges: they scroll into view.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Collision.h"
#include "core/Drawable.h"
#include "game/Game.h"
#include "core/LayoutProbe.h"
#include "core/LinkSettings.h"
#include "progress/MapDownloader.h"
#include "core/UIBox.h"
#include "level/Camera.h"
#include "level/Entity.h"
#include "level/Map.h"
#include "level/Quorble.h"
#include "platform/Font.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/ArcadeSession.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameState.h"
#include "screens/Intro.h"
#include "screens/IntroState.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "screens/MenuPage.h"
#include "screens/MenuState.h"
#include "screens/TrophyPage.h"
#include "support/E2EHarness.h"
#include "support/LoopbackHttpServer.h"
#include "support/Pixels.h"
#include "support/MenuRun.h"
#include "support/platform_env.h"
#include "support/ScopedEnv.h"

namespace {

using Box = LayoutProbe::Box;

struct Size {
    int w, h;
};

const Size kSizes[] = {{480, 320},   {800, 600},   {960, 640},  {1280, 720},
                       {1366, 768},  {1920, 1080}, {2560, 1080}, {1280, 1024}};

std::string sizeName(const Size& s)
{
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

bool overlaps(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool within(const Box& inner, const Box& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top
           && inner.bottom <= outer.bottom;
}

std::string show(const Box& b)
{
    return "(" + std::to_string(b.left) + "," + std::to_string(b.top) + ")-(" + std::to_string(b.right) + ","
           + std::to_string(b.bottom) + ")";
}

// One text as the player reads it: its outline copies and its fill merged.
struct Text {
    std::string text;
    Box box;        // all copies
    Box fill;       // the last copy: the text's own colour
    int copies = 0;
    int pixelSize = 0;
    uint32_t colour = 0;
    uint32_t outline = 0;   // the first copy's colour when there are several

    int outlineWidth() const
    {
        if (copies < 2)
            return 0;
        return std::min({fill.left - box.left, box.right - fill.right, fill.top - box.top, box.bottom - fill.bottom});
    }
};

// What one presented frame showed.
struct Frame {
    std::vector<Text> texts;
    LayoutProbe probe;
    // The head-up controls of a level in play: pictures the player taps, so
    // no text may lie on them (they overlap one another by design).
    std::vector<Box> hudControls;
    testsupport::Pixels picture;
};

// Collects the texts and controls of each frame; the last complete frame is kept.
class Recorder {
public:
    explicit Recorder(E2EHarness& run)
    {
        font::setTextObserver([this](const font::TextDrawn& t) { add(t); });
        run.everyYield([this](uint64_t) {
            if (Game* game = Game::existing(); game && game->layoutProbe() != &probe_)
                game->reportLayoutTo(&probe_);
        });
        run.everyFrame([this] {
            last_.texts = std::move(texts_);
            last_.probe = probe_;
            last_.hudControls = hudControls();
            texts_.clear();
            probe_.clear();
        });
    }
    ~Recorder()
    {
        font::setTextObserver({});
        if (Game* game = Game::existing())
            game->reportLayoutTo(nullptr);
    }

    // The last presented frame, with its pixels.
    Frame snapshot() const
    {
        Frame f = last_;
        testsupport::grabFrame(f.picture);
        return f;
    }

private:
    static std::vector<Box> hudControls()
    {
        std::vector<Box> boxes;
        Game* game = Game::existing();
        const Map* map = game ? game->currentMap() : nullptr;
        if (!map || map->overlayShown())
            return boxes;
        const double s = game->scale();
        for (const auto& image : map->hudImages)
            boxes.push_back(Box{static_cast<int>(std::floor(image->position.x * s)),
                                static_cast<int>(std::floor(image->position.y * s)),
                                static_cast<int>(std::ceil((image->position.x + image->drawSize.w) * s)),
                                static_cast<int>(std::ceil((image->position.y + image->drawSize.h) * s))});
        return boxes;
    }

    void add(const font::TextDrawn& t)
    {
        const Box box{t.left, t.top, t.right, t.bottom};
        for (Text& seen : texts_) {
            const int near = std::max(3, t.pixelSize / 4);
            if (seen.text == t.text && std::abs(seen.fill.left - box.left) <= near
                && std::abs(seen.fill.top - box.top) <= near) {
                seen.box = Box{std::min(seen.box.left, box.left), std::min(seen.box.top, box.top),
                               std::max(seen.box.right, box.right), std::max(seen.box.bottom, box.bottom)};
                seen.fill = box;           // the fill comes after its outline
                seen.colour = t.colour;
                ++seen.copies;
                return;
            }
        }
        texts_.push_back(Text{t.text, box, box, 1, t.pixelSize, t.colour, t.colour});
    }

    LayoutProbe probe_;
    std::vector<Text> texts_;
    Frame last_;
};

double channel(uint32_t c)
{
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Relative luminance of 0xAABBGGRR.
double luminance(uint32_t abgr)
{
    return 0.2126 * channel(abgr & 0xFF) + 0.7152 * channel((abgr >> 8) & 0xFF) + 0.0722 * channel((abgr >> 16) & 0xFF);
}

double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The median luminance of a ring of pixels four pixels around the box: what the text stands on.
double behind(const Frame& f, const Box& b)
{
    std::vector<double> values;
    auto sample = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < f.picture.w && y < f.picture.h)
            values.push_back(luminance(f.picture.at(x, y)));
    };
    for (int x = b.left - 4; x < b.right + 4; x += 2) {
        sample(x, b.top - 4);
        sample(x, b.bottom + 3);
    }
    for (int y = b.top - 4; y < b.bottom + 4; y += 2) {
        sample(b.left - 4, y);
        sample(b.right + 3, y);
    }
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The rule's breaches in one frame, one line each.
std::vector<std::string> breaches(const Frame& f, const Button* focus, bool focusRequired, bool scrolls)
{
    std::vector<std::string> out;
    const Box window{0, 0, f.picture.w, f.picture.h};
    // A scrolled list reaches past the sides; what lies wholly outside is not drawn.
    const Box reach = scrolls ? Box{-100000, 0, 100000, f.picture.h} : window;
    std::vector<LayoutProbe::Control> controls;
    for (const auto& c : f.probe.buttons) {
        const long area = static_cast<long>(c.hitArea.right - c.hitArea.left) * (c.hitArea.bottom - c.hitArea.top);
        if (area >= static_cast<long>(f.picture.w) * f.picture.h * 9 / 10)
            continue;   // a tap catcher over the whole window
        controls.push_back(c);
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        if (!within(controls[i].hitArea, reach))
            out.push_back("button outside the window " + show(controls[i].hitArea));
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i].button != controls[j].button && overlaps(controls[i].hitArea, controls[j].hitArea))
                out.push_back("hit areas overlap " + show(controls[i].hitArea) + " " + show(controls[j].hitArea));
    }
    for (size_t i = 0; i < f.texts.size(); ++i) {
        const Text& t = f.texts[i];
        const std::string name = "\"" + t.text.substr(0, 30) + "\"";
        if (!within(t.box, reach))
            out.push_back("text outside the window " + name + " " + show(t.box));
        if (t.pixelSize < 12)
            out.push_back("text " + std::to_string(t.pixelSize) + " px high " + name);
        for (size_t j = i + 1; j < f.texts.size(); ++j)
            if (overlaps(t.box, f.texts[j].box))
                out.push_back("texts overlap " + name + " \"" + f.texts[j].text.substr(0, 30) + "\"");
        int touched = 0;
        bool label = false;
        for (const auto& c : controls) {
            if (!overlaps(t.box, c.hitArea))
                continue;
            ++touched;
            label = within(t.box, c.hitArea);
        }
        if (touched > 1 || (touched == 1 && !label))
            out.push_back("text overlaps a button " + name + " " + show(t.box));
        for (const Box& hud : f.hudControls)
            if (overlaps(t.box, hud))
                out.push_back("text on a head-up control " + name + " " + show(t.box));
        const double back = behind(f, t.box);
        const bool ownColour = contrast(luminance(t.colour), back) >= 4.5;
        const bool outlined = t.outlineWidth() * 16 >= t.pixelSize && contrast(luminance(t.outline), back) >= 4.5;
        if (back > 0.6 && !ownColour && !outlined)
            out.push_back("text faint on light ground " + name + " (outline " + std::to_string(t.outlineWidth())
                          + " px at " + std::to_string(t.pixelSize) + " px)");
        for (const auto& m : f.probe.markers)
            if (overlaps(m.box, t.box))
                out.push_back("focus marker covers " + name);
    }
    if (f.probe.markers.size() > 1)
        out.push_back(std::to_string(f.probe.markers.size()) + " focus markers");
    for (const auto& m : f.probe.markers) {
        if (focus && m.button != focus)
            out.push_back("focus marker on a button confirm does not press");
        if (!within(m.box, window))
            out.push_back("focus marker outside the window " + show(m.box));
    }
    if (focusRequired && focus && f.probe.markers.empty())
        out.push_back("no focus marker on the button confirm presses");
    return out;
}

// The level end's run lines are a table: the cells of a column end at the same
// pixel in every line.
std::vector<std::string> misalignedColumns(const Frame& f)
{
    std::vector<std::string> out;
    for (const char* suffix : {" Points", "s", "%"}) {
        std::vector<int> rights;
        for (const Text& t : f.texts) {
            const std::string end(suffix);
            const bool cell = t.text.size() > end.size() && t.text.compare(t.text.size() - end.size(), end.size(), end) == 0
                              && t.text.find(' ') == (end == " Points" ? t.text.size() - end.size() : std::string::npos);
            if (cell)
                rights.push_back(t.fill.right);
        }
        if (rights.size() < 2)
            out.push_back(std::string("fewer than two cells ending in \"") + suffix + "\"");
        else if (*std::max_element(rights.begin(), rights.end()) - *std::min_element(rights.begin(), rights.end()) > 1)
            out.push_back(std::string("column of \"") + suffix + "\" not lined up");
    }
    return out;
}

// A screen to check: how to open it and which button confirm presses there.
struct Screen {
    std::string name;
    std::function<void()> open;
    std::function<const Button*()> focus = [] { return nullptr; };
    uint64_t settleMs = 400;
    bool scrolls = false;
    std::vector<int> keys = {};        // tapped one after another once it is open
    std::vector<int> closeKeys = {};   // tapped after the check
    uint64_t afterMs = 150;            // from the check to the next screen
    // What else the screen must show, one line for each breach.
    std::function<std::vector<std::string>(const Frame&)> shows = {};
};

Menu& menu()
{
    return *Game::instance()->currentMenu();
}

IngameState* ingame()
{
    return dynamic_cast<IngameState*>(Game::instance()->currentState());
}

const Button* menuFocus()
{
    Game* game = Game::instance();
    if (game->currentPopup())
        if (auto* box = dynamic_cast<QuestionBox*>(game->currentPopup()))
            return box->focused;
    Menu* m = game->currentMenu();
    return m ? m->focusedButton() : nullptr;
}

const Button* overlayFocus()
{
    IngameState* state = ingame();
    if (!state || !state->overlay.isShown() || state->overlay.buttons.empty())
        return nullptr;
    return state->overlay.buttons[std::min(state->overlay.focus, state->overlay.buttons.size() - 1)].get();
}

void page(int32_t id)
{
    menu().switchMenu(id);
}

void findTrophies(int count)
{
    PlayerProgress& p = *Game::instance()->progress;
    for (size_t i = 0; i < p.trophyList.size(); ++i)
        p.trophyList[i].found = static_cast<int>(i) < count;
}

// The egg page with its first five eggs found.
void eggPageWithFiveEggs()
{
    auto& eggs = Game::instance()->progress->eggList.eggs;
    for (size_t i = 0; i < eggs.size(); ++i)
        eggs[i]->found = i < 5;
    page(MenuPage::Egg);
}

void playPackLevel(int pack, int map)
{
    ASSERT_TRUE(E2EHarness::enterPackLevel(pack, map));
}

// Ends the running level with its points needed reached (or not).
void endLevel(bool passed)
{
    Game* game = Game::instance();
    Map* map = game->currentMap();
    const MapData* data = game->currentMapData();
    ASSERT_TRUE(map && data);
    map->settleScore(passed ? data->points_needed : 0);
    ingame()->overlay.hide();
    ingame()->showLevelEnd();
}

// The main page shows its quit button: a player with only a mouse can leave.
std::vector<std::string> quitButtonShown(const Frame& f)
{
    const gfx::Texture* quit = Drawable::loadImage("quit", "menu");
    for (const auto& c : f.probe.buttons)
        if (c.button && c.button->texture == quit)
            return {};
    return {"no quit button"};
}

// The page's buttons stand above the scene's ground line.
std::vector<std::string> buttonsAboveTheGround(const Frame& f)
{
    const Menu& m = menu();
    const int ground = static_cast<int>(std::floor(m.groundTop() * m.scale()));
    std::vector<std::string> out;
    for (const auto& c : f.probe.buttons)
        if (c.hitArea.bottom > ground)
            out.push_back("button " + show(c.hitArea) + " crosses the ground line at " + std::to_string(ground));
    return out;
}

// A crowd of forty creatures marching along the scene's ground, in front of which
// the page's buttons are drawn.
void marchingCrowd()
{
    MenuBackground& scene = menu().scene();
    for (int i = 0; i < 40; ++i) {
        auto creature = std::make_unique<Quorble>();
        creature->setPosition(i * 15.0, scene.groundLine());
        scene.creatures.push_back(std::move(creature));
    }
}

// The touch controls lie apart: no steering strip over an arrow button, no
// picture under the menu button.
std::vector<std::string> touchControlsApart(const Frame& f)
{
    std::vector<std::string> out;
    if (f.hudControls.size() != 5)
        out.push_back(std::to_string(f.hudControls.size()) + " touch pictures, not 5");
    for (size_t i = 0; i < f.hudControls.size(); ++i) {
        for (size_t j = i + 1; j < f.hudControls.size(); ++j)
            if (overlaps(f.hudControls[i], f.hudControls[j]))
                out.push_back("touch controls overlap " + show(f.hudControls[i]) + " " + show(f.hudControls[j]));
        for (const auto& c : f.probe.buttons)
            if (overlaps(f.hudControls[i], c.hitArea))
                out.push_back("touch control under a button " + show(f.hudControls[i]));
    }
    return out;
}

// The level's sky colours: a top-to-bottom blend, the same in every column.
const std::vector<uint32_t>& skyColours()
{
    static const std::vector<uint32_t> colours = [] {
        std::vector<uint32_t> out;
        const testsupport::Pixels sheet =
            testsupport::loadPng(testsupport::shippedDataRoot() + "/gfx/1024/world/environment.png");
        if (sheet.empty())
            return out;
        for (int y = 480; y < 480 + 230; ++y)   // the middle column of the sky strip
            out.push_back(sheet.at(375, y));
        return out;
    }();
    return colours;
}

bool skyColoured(uint32_t abgr)
{
    for (uint32_t sky : skyColours()) {
        int most = 0;
        for (int shift : {0, 8, 16})
            most = std::max(most, std::abs(static_cast<int>((abgr >> shift) & 0xFF) - static_cast<int>((sky >> shift) & 0xFF)));
        if (most <= 4)
            return true;
    }
    return false;
}

// The level's hills reach across the whole window: in no column is the lower
// third of the window bare sky.
std::vector<std::string> backdropInEveryColumn(const Frame& f)
{
    if (skyColours().empty())
        return {"the sky strip could not be read"};
    std::vector<std::string> out;
    int bareFrom = -1;
    for (int x = 0; x <= f.picture.w; ++x) {
        bool bare = x < f.picture.w;
        for (int y = f.picture.h * 2 / 3; bare && y < f.picture.h; ++y)
            bare = skyColoured(f.picture.at(x, y));
        if (bare && bareFrom < 0)
            bareFrom = x;
        if (!bare && bareFrom >= 0) {
            out.push_back("bare sky in columns " + std::to_string(bareFrom) + " to " + std::to_string(x - 1));
            bareFrom = -1;
        }
    }
    return out;
}

// A level narrower than the view stands in the middle of the window.
std::vector<std::string> narrowLevelCentred(const Frame& f)
{
    Game* game = Game::instance();
    const Map* map = game ? game->currentMap() : nullptr;
    if (!map)
        return {"no level"};
    // What the level's objects span.
    double first = 0.0, last = 0.0;
    bool any = false;
    for (const auto& entity : map->entities) {
        if (!entity->body)
            continue;
        const double x = entity->body->getX();
        const double end = x + entity->body->getSize().x;
        first = any ? std::min(first, x) : x;
        last = any ? std::max(last, end) : end;
        any = true;
    }
    if (!any)
        return {"a level without objects"};
    const Camera& camera = map->camera;
    const double zoom = camera.getZoom();
    const double left = (first - camera.viewTopLeft().x) * zoom;
    const double right = f.picture.w - (last - camera.viewTopLeft().x) * zoom;
    if (left + right <= 2.0)
        return {"the level is not narrower than the view"};
    if (std::abs(left - right) <= 4.0)
        return {};
    return {"level not centred: " + std::to_string(static_cast<int>(left)) + " px to its left, "
            + std::to_string(static_cast<int>(right)) + " px to its right"};
}

// The level's pictures (arrows, signs) stand clear of the head-up texts (the
// clock and the points counter) in the view the level rests in: a text over a
// picture hides what the picture says.
std::vector<std::string> picturesClearOfTheCounters(const Frame& f)
{
    std::vector<std::string> out;
    Game* game = Game::existing();
    const Map* map = game ? game->currentMap() : nullptr;
    if (!map)
        return {"no level"};
    const double zoom = map->camera.getZoom();
    const Vector2 topLeft = map->camera.viewTopLeft();
    for (const auto* pictures : {&map->backgroundImages, &map->foregroundImages})
        for (const auto& picture : *pictures) {
            const Box shown{static_cast<int>(std::floor((picture->position.x - topLeft.x) * zoom)),
                            static_cast<int>(std::floor((picture->position.y - topLeft.y) * zoom)),
                            static_cast<int>(std::ceil((picture->position.x + picture->drawSize.w - topLeft.x) * zoom)),
                            static_cast<int>(std::ceil((picture->position.y + picture->drawSize.h - topLeft.y) * zoom))};
            for (const Text& t : f.texts)
                if (overlaps(t.box, shown))
                    out.push_back("\"" + t.text + "\" lies over a picture " + show(shown));
        }
    return out;
}

std::vector<Screen> menuScreens()
{
    return {
        {"main", [] { page(MenuPage::Main); }, menuFocus, 400, false, {}, {}, 150,
         [](const Frame& f) {
             std::vector<std::string> out = quitButtonShown(f);
             for (std::string& line : buttonsAboveTheGround(f))
                 out.push_back(std::move(line));
             return out;
         }},
        {"options", [] { page(MenuPage::Options); }, menuFocus},
        {"packs",
         [] {
             menurun::treatAsFirstStart(*Game::instance()->progress, false);
             page(MenuPage::MapPack);
         },
         menuFocus, 400, true},
        {"packs_first_start",
         [] {
             menurun::treatAsFirstStart(*Game::instance()->progress, true);
             page(MenuPage::MapPack);
         },
         menuFocus, 400, true},
        {"maps",
         [] {
             menurun::treatAsFirstStart(*Game::instance()->progress, false);
             Game::instance()->play.choosePack(Game::instance()->progress->mapPacks.packs.front().get());
             page(MenuPage::MapSelect);
         },
         menuFocus, 400, true},
        {"achievements", [] { page(MenuPage::Achievement); }, menuFocus},
        {"trophies_none", [] { findTrophies(0); page(MenuPage::Trophy); }, menuFocus},
        {"trophies", [] { findTrophies(12); page(MenuPage::Trophy); }, menuFocus, 400, true},
        {"trophy_detail", [] { findTrophies(6); page(MenuPage::Trophy); dynamic_cast<TrophyPage&>(*menu().page()).showTrophy(0); }, menuFocus},
        {"eggs", eggPageWithFiveEggs, menuFocus, 2500},
        {"downloads", [] { page(MenuPage::DownloadMaps); }, menuFocus, 400, true},
        {"text_prompt", [] { page(MenuPage::DownloadMaps); }, [] { return nullptr; }, 400, false,
         {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RETURN}, {SDL_SCANCODE_ESCAPE}},
        {"quit_question", [] { page(MenuPage::Main); menu().onBack(); }, menuFocus, 400, false, {},
         {SDL_SCANCODE_ESCAPE}},
        {"level", [] { playPackLevel(0, 0); }, [] { return nullptr; }, 800},
        {"level_info", [] { ingame()->overlay.showLevelInfo(true); }, overlayFocus},
        {"pause", [] { ingame()->overlay.hide(); ingame()->showPauseMenu(); }, overlayFocus},
        {"hud_touch",
         [] {
             ingame()->overlay.hide();
             Game::instance()->inputManager().setInputMethod(InputMethodTouch);
             ingame()->map.buildHud();
         },
         [] { return nullptr; }, 400, false, {}, {}, 150, touchControlsApart},
        {"hud_gamepad",
         [] {
             Game::instance()->inputManager().setInputMethod(InputMethodGamePad);
             ingame()->map.buildHud();
         },
         [] { return nullptr; }},
        {"level_end_failed",
         [] {
             Game::instance()->inputManager().setInputMethod(InputMethodKeyboard);
             ingame()->map.buildHud();
             endLevel(false);
         },
         overlayFocus, 3500},
        {"level_end_passed", [] { playPackLevel(0, 1); endLevel(true); }, overlayFocus, 3500},
    };
}

struct Result {
    std::vector<std::string> lines;
    int checked = 0;
};

// Opens each screen in turn in one run of the game and checks its last frame.
Result walk(const Size& size, const std::vector<Screen>& screens, const std::function<void(E2EHarness&)>& prepare,
            uint64_t startMs, bool saveShots)
{
    Result result;
    E2EHarness run;
    run.setWindowSize(size.w, size.h);
    prepare(run);
    Recorder recorder(run);
    uint64_t t = startMs;
    for (const Screen& screen : screens) {
        run.at(t, screen.open);
        for (int key : screen.keys)
            run.keyTap(t += 150, key);
        t += screen.settleMs;
        run.at(t, [&, screen] {
            const Frame frame = recorder.snapshot();
            ++result.checked;
            std::vector<std::string> found = breaches(frame, screen.focus(), true, screen.scrolls);
            if (screen.name.rfind("level_end", 0) == 0)
                for (std::string& line : misalignedColumns(frame))
                    found.push_back(std::move(line));
            if (screen.shows)
                for (std::string& line : screen.shows(frame))
                    found.push_back(std::move(line));
            for (const std::string& line : found)
                result.lines.push_back(sizeName(size) + " " + screen.name + ": " + line);
            if (saveShots)
                E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/layout_" + screen.name + "_" + sizeName(size)
                                      + ".png");
        });
        for (int key : screen.closeKeys)
            run.keyTap(t += 150, key);
        t += screen.afterMs;
    }
    run.quitAt(t);
    EXPECT_EQ(0, run.run());
    return result;
}

bool shotSize(const Size& s)
{
    return (s.w == 480 && s.h == 320) || (s.w == 1280 && s.h == 720) || (s.w == 1920 && s.h == 1080)
           || (s.w == 2560 && s.h == 1080);
}

std::string report(const std::vector<std::string>& lines)
{
    std::ostringstream out;
    for (const std::string& l : lines)
        out << "  " << l << "\n";
    return out.str();
}

std::vector<Size> sizesToCheck()
{
    // Under the sanitizers the large software frames are slow: two sizes show the rule there.
    if (E2EHarness::sanitized())
        return {{480, 320}, {1280, 720}};
    return std::vector<Size>(std::begin(kSizes), std::end(kSizes));
}

// Walks the screens at each of the sizes, from startMs on, and expects each
// screen reached and within the rule.
void expectTheRuleAt(const std::vector<Size>& sizes, const std::vector<Screen>& screens,
                     const std::function<void(E2EHarness&)>& prepare, uint64_t startMs, bool allShots)
{
    for (const Size& size : sizes) {
        const Result r = walk(size, screens, prepare, startMs, allShots || shotSize(size));
        EXPECT_EQ(r.checked, static_cast<int>(screens.size())) << sizeName(size);
        EXPECT_TRUE(r.lines.empty()) << sizeName(size) << "\n" << report(r.lines);
    }
}

// The same at every size to check.
void expectTheRuleAtEverySize(const std::vector<Screen>& screens, const std::function<void(E2EHarness&)>& prepare,
                              uint64_t startMs = menurun::kMenuUpMs)
{
    expectTheRuleAt(sizesToCheck(), screens, prepare, startMs, false);
}

TEST(LayoutRule, MenuPagesAndLevelScreensAtEveryWindowShape)
{
    const std::vector<Screen> screens = menuScreens();
    expectTheRuleAtEverySize(screens, [](E2EHarness& run) { menurun::skipFirstStart(run); });
}

// The main page on wide windows, up to 32:9, with a crowd marching on the scene's
// ground: its left column stands apart and above the ground line, which there
// stands higher on the page than at 3:2.
// Every level of a built-in pack in the view it rests in once the hint is
// read, at every window shape up to 32:9.
void expectLevelPicturesClearOfTheCounters(int packIndex, const std::string& packFolder)
{
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(std::getenv("QUORBLE_DATA_DIR"))
                                                                 + "/xml/maps/" + packFolder))
        if (entry.path().filename().string().rfind("map", 0) == 0 && entry.path().filename() != "mappack.xml")
            ++levels;
    ASSERT_GT(levels, 0) << packFolder;
    std::vector<Screen> screens;
    for (int m = 0; m < levels; ++m)
        screens.push_back({packFolder + "_level_" + std::to_string(m + 1),
                           [packIndex, m] { playPackLevel(packIndex, m); }, [] { return nullptr; }, 2000, false,
                           // Confirm reads the hint's lines (a level without one jumps in place).
                           std::vector<int>(5, SDL_SCANCODE_RETURN), {}, 150, picturesClearOfTheCounters});
    std::vector<Size> sizes = sizesToCheck();
    if (!E2EHarness::sanitized())
        sizes.push_back({5120, 1440});
    expectTheRuleAt(sizes, screens, [](E2EHarness& run) { menurun::skipFirstStart(run); }, menurun::kMenuUpMs, false);
}

TEST(LayoutRule, FirstPackLevelsShowTheirPicturesClearOfTheCounters)
{
    expectLevelPicturesClearOfTheCounters(0, "korvane1");
}

TEST(LayoutRule, SecondPackLevelsShowTheirPicturesClearOfTheCounters)
{
    expectLevelPicturesClearOfTheCounters(1, "korvane2");
}

TEST(LayoutRule, MainPageOnWideWindowsStandsAboveTheGround)
{
    const std::vector<Screen> screens = {
        {"main_wide",
         [] {
             page(MenuPage::Main);
             marchingCrowd();
         },
         menuFocus, 800, false, {}, {}, 150, buttonsAboveTheGround},
    };
    const std::vector<Size> sizes = E2EHarness::sanitized() ? std::vector<Size>{{2560, 1080}}
                                                            : std::vector<Size>{{1920, 1080}, {2560, 1080}, {5120, 1440}};
    expectTheRuleAt(sizes, screens, [](E2EHarness& run) { menurun::skipFirstStart(run); }, menurun::kMenuUpMs, true);
}

// A level on a wide window, up to 32:9: its backdrop covers every column.
TEST(LayoutRule, LevelBackdropCoversWideWindows)
{
    const std::vector<Screen> screens = {
        // The view held (the level's information is up) where the hills' last
        // tiles reach far past the window's right edge.
        {"wide_level_1_view_at_1000",
         [] {
             playPackLevel(0, 0);
             ingame()->overlay.showLevelInfo(true);
             Camera& camera = ingame()->map.camera;
             const double x = 1000.0 - camera.visibleSize().x / 2.0 - camera.lead().x;
             camera.placeView(Vector2(x, camera.position().y), camera.lead());
         },
         overlayFocus, 400, false, {}, {}, 150, backdropInEveryColumn},
        {"wide_level_4", [] { ingame()->overlay.hide(); playPackLevel(0, 3); }, [] { return nullptr; }, 800, false,
         {}, {}, 150, backdropInEveryColumn},
    };
    // Under the sanitizers a 32:9 frame is slow: 2560x1080 shows the fault there.
    const std::vector<Size> sizes = E2EHarness::sanitized() ? std::vector<Size>{{2560, 1080}}
                                                            : std::vector<Size>{{2560, 1080}, {5120, 1440}};
    expectTheRuleAt(sizes, screens, [](E2EHarness& run) { menurun::skipFirstStart(run); }, menurun::kMenuUpMs, true);
}

// A level narrower than the view (the first in full screen, the fourth at
// 1280x720) stands in its middle while its information is shown at its start.
TEST(LayoutRule, NarrowLevelsStandInTheMiddle)
{
    const struct {
        Size size;
        int map;
    } cases[] = {{{1920, 1080}, 0}, {{1280, 720}, 3}};
    for (const auto& c : cases) {
        const int map = c.map;
        const std::vector<Screen> screens = {
            {"centred_level_" + std::to_string(map + 1),
             [map] { playPackLevel(0, map); ingame()->overlay.showLevelInfo(true); }, overlayFocus, 400, false, {},
             {}, 150, narrowLevelCentred},
        };
        expectTheRuleAt({c.size}, screens, [](E2EHarness& run) { menurun::skipFirstStart(run); }, menurun::kMenuUpMs,
                        true);
    }
}

TEST(LayoutRule, ArcadeScreensAtEveryWindowShape)
{
    // The receipt goes to a scheduler that is not there, never to the machine's printer.
    testsupport::TempDir home;
    testsupport::ScopedEnv env;
    env.set("CUPS_SERVER", home.path() + "/no-scheduler.sock");
    env.set("HOME", home.path());
    const std::vector<Screen> screens = {
        {"arcade_level_info", [] { playPackLevel(0, 0); ingame()->overlay.showLevelInfo(true); }, overlayFocus, 800},
        // The next level's information comes up as the last level's part is
        // announced: the banner waits under the information.
        {"arcade_level_info_after_a_pass",
         [] {
             E2EHarness::arcadeSession()->counter.addPart(1234);
             ingame()->overlay.showLevelInfo(true);
         },
         overlayFocus, 800},
        // A passed level's part counted in over the running level; the banner
        // is gone before the next level fails.
        {"arcade_counter",
         [] {
             ingame()->overlay.hide();
             E2EHarness::arcadeSession()->counter.addPart(1234);
         },
         [] { return nullptr; }, 300, false, {}, {}, 7000},
        {"arcade_give_up", [] { endLevel(false); }, [] { return nullptr; }, 800},
        // Giving up (F12) opens the name entry. It tells the score and rank
        // itself: the counter's banner would crowd the page's words under its veil.
        {"arcade_name_entry", [] {}, [] { return nullptr; }, 800, false, {SDL_SCANCODE_F12}, {}, 150,
         [](const Frame& f) {
             std::vector<std::string> out;
             for (const Text& t : f.texts)
                 if (t.text.rfind("Rank /", 0) == 0)
                     out.push_back("the score counter is drawn under the name entry");
             return out;
         }},
    };
    expectTheRuleAtEverySize(screens, [](E2EHarness& run) {
        menurun::skipFirstStart(run);
        testsupport::writeFile(run.userRoot() + "/xq_persistence/game.xml",
                               "<?xml version=\"1.0\" ?>\n<Persistence arcade_enabled=\"1\" />\n");
        testsupport::writeFile(run.userRoot() + "/promocodes.txt", "CODE-ONE\r\nCODE-TWO");
    });
}

// With a real window (SDL's offscreen driver) the options page also shows the
// switch between full screen and the window.
TEST(LayoutRule, OptionsPageWithAWindowToSwitchAtEveryWindowShape)
{
    testsupport::ScopedEnv env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    const std::vector<Screen> screens = {
        {"options_screen_mode", [] { page(MenuPage::Options); }, menuFocus, 400, false, {}, {}, 150,
         [](const Frame& f) -> std::vector<std::string> {
             const gfx::Texture* picture = Drawable::loadImage("screenmode", "menu");
             for (const LayoutProbe::Control& c : f.probe.buttons)
                 if (c.button && c.button->texture == picture)
                     return {};
             return {"no screen mode switch"};
         }},
    };
    expectTheRuleAt(sizesToCheck(), screens, [](E2EHarness& run) {
        // A window, not the whole display, on this start.
        testsupport::writeFile(run.userRoot() + "/xml/persistence/persistence.xml",
                               "<?xml version=\"1.0\" ?>\n<QuorblePersistence><General first_start=\"0\" "
                               "start_in_fullscreen=\"0\" persistence_version=\"1\" /></QuorblePersistence>\n");
    }, menurun::kMenuUpMs, false);
}

TEST(LayoutRule, HintBoxAndBannerAtEveryWindowShape)
{
    const std::vector<Screen> screens = {
        // An address that could not be opened, told over the page that tried it.
        {"banner_main", [] { page(MenuPage::Main); Game::instance()->showBanner(kNotOpenedText); }, menuFocus},
        // A failed download names its address: wider than a small window.
        {"banner_download_failed",
         [] {
             page(MenuPage::DownloadMaps);
             Game::instance()->showBanner(std::string(MapDownloader::kFailedText) + "http://127.0.0.1:34723/packs/"
                                          + std::string(31, 'a') + "...");
         },
         menuFocus},
        {"banner_eggs",
         [] {
             eggPageWithFiveEggs();
             Game::instance()->showBanner(kNotOpenedText);
         },
         menuFocus, 2500},
        // The level information's guide button.
        {"banner_level_info",
         [] {
             playPackLevel(0, 0);
             ingame()->overlay.showLevelInfo(true);
             Game::instance()->showBanner(kNotOpenedText);
         },
         overlayFocus, 800},
        // The first pack's eighth map opens with a hint of two lines; confirm
        // shows the second, the longer one.
        {"hint",
         [] {
             Game::instance()->hideBanner();
             playPackLevel(0, 7);
         },
         [] { return nullptr; }, 800},
        {"hint_second_line", [] {}, [] { return nullptr; }, 400, false, {SDL_SCANCODE_RETURN}},
    };
    expectTheRuleAtEverySize(screens, [](E2EHarness& run) { menurun::skipFirstStart(run); });
}

// The line of a running download over every menu page that shows it: a server
// that sends its headers and then nothing keeps the line up.
TEST(LayoutRule, DownloadLineOnMenuPagesAtEveryWindowShape)
{
    LoopbackHttpServer server;
    server.route("/slow/mappack.xml", LoopbackHttpServer::Response{.sendLength = false, .stallAfterHeaders = true});
    const std::string address = server.url("/slow/mappack.xml");
    auto downloading = [address](MenuPage::Id which) {
        return [address, which] {
            MapDownloader& downloads = Game::instance()->mapDownloader;
            if (downloads.queue().empty())
                downloads.download(address);
            menurun::treatAsFirstStart(*Game::instance()->progress, false);
            Game::instance()->play.choosePack(Game::instance()->progress->mapPacks.packs.front().get());
            page(which);
        };
    };
    const std::vector<Screen> screens = {
        {"download_line_main", downloading(MenuPage::Main), menuFocus},
        {"download_line_packs", downloading(MenuPage::MapPack), menuFocus, 400, true},
        {"download_line_maps", downloading(MenuPage::MapSelect), menuFocus, 400, true},
        {"download_line_downloads", downloading(MenuPage::DownloadMaps), menuFocus, 400, true},
        {"download_line_options", downloading(MenuPage::Options), menuFocus},
    };
    expectTheRuleAtEverySize(screens, [](E2EHarness& run) { menurun::skipFirstStart(run); });
}

TEST(LayoutRule, IntroSkipButtonAtEveryWindowShape)
{
    const std::vector<Screen> screens = {
        {"intro_skip",
         [] {
             if (auto* state = dynamic_cast<IntroState*>(Game::instance()->currentState()))
                 if (Intro* intro = state->intro.get())
                     intro->showSkipButton();
         },
         [] { return nullptr; }, 300},
    };
    expectTheRuleAtEverySize(screens, [](E2EHarness&) {}, 1500);
}

} // namespace

