// The game-pad library through the game's bindings, driven by SDL virtual pads.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>

#include "core/ExtXInput.h"
#include "core/InputCore.h"
#include "core/storage/PersistenceStore.h"
#include "platform/s3eDevice.h"
#include "support/TempGameRoots.h"
#include "support/VirtualPad.h"

namespace {

// Each test needs the library found and a virtual pad SDL has accepted; a failing ASSERT here ends
// the test before its body runs. The first poll is needed because the library's values only change
// when xq_xinputUpdate runs, so pad 0 would not yet read as connected without it.
class GamePadLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xq_xinputAvailable()) << "libxq_xinput.so beside the game library";
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->plugged()) << SDL_GetError();
        xq_xinputUpdate();
        ASSERT_TRUE(xq_xinputIsConnected(0));
    }

    TempGameRoots roots;   // the platform, with the game library's own extension folder
    // Pad 0 for every test, made in SetUp after the library check rather than with the fixture.
    std::unique_ptr<VirtualPad> pad;
};

// Readings follow (|v| - dead zone) / (32768 - dead zone) with the sign of v, and 0 up to the dead
// zone: on the left stick 16384 gives (16384 - 7849) / (32768 - 7849) = 8535 / 24919, about 0.343,
// and 32767 gives 24918 / 24919, so only full left reaches -1. Y is flipped: SDL's -32768 (up)
// reads like full right, 24918 / 24919.
TEST_F(GamePadLibrary, StickDeadZonesAndScale)
{
    struct Case {
        SDL_GameControllerAxis axis;
        int16_t sdlValue;
        double (*read)(int);
        double expected;
        const char* what;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 7848, xq_xinputGetLeftStickX, 0.0, "inside the left dead zone"},
        {SDL_CONTROLLER_AXIS_LEFTX, 7849, xq_xinputGetLeftStickX, 0.0, "at the left dead zone"},
        {SDL_CONTROLLER_AXIS_LEFTX, 16384, xq_xinputGetLeftStickX, 8535.0 / 24919.0, "half way (about 0.343)"},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, xq_xinputGetLeftStickX, -1.0, "full left"},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, xq_xinputGetLeftStickX, 24918.0 / 24919.0, "full right, just under 1"},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, xq_xinputGetLeftStickY, 24918.0 / 24919.0, "up reads positive"},
        {SDL_CONTROLLER_AXIS_LEFTY, 16384, xq_xinputGetLeftStickY, -8535.0 / 24919.0, "down reads negative"},
        {SDL_CONTROLLER_AXIS_RIGHTX, 8688, xq_xinputGetRightStickX, 0.0, "inside the right dead zone"},
        {SDL_CONTROLLER_AXIS_RIGHTX, 8689, xq_xinputGetRightStickX, 0.0, "at the right dead zone"},
        {SDL_CONTROLLER_AXIS_RIGHTX, -32768, xq_xinputGetRightStickX, -1.0, "right stick full left"},
        {SDL_CONTROLLER_AXIS_RIGHTY, 16384, xq_xinputGetRightStickY, -7695.0 / 24079.0, "right stick down"},
    };
    for (const Case& c : cases) {
        // Released before each case so axes from an earlier case cannot carry over, then polled
        // once.
        pad->release();
        pad->axis(c.axis, c.sdlValue);
        xq_xinputUpdate();
        EXPECT_NEAR(c.read(0), c.expected, 1e-9) << c.what << " (" << c.sdlValue << ")";
    }
    // The half-way case once more against a rounded 0.343 with a looser tolerance, as a check on
    // the fraction itself.
    pad->release();
    pad->axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    xq_xinputUpdate();
    EXPECT_NEAR(xq_xinputGetLeftStickX(0), 0.343, 0.0005);
}

// For each button pressed alone exactly its own query reads true, the nine others false, and both
// d-pad axes stay 0.
TEST_F(GamePadLibrary, EachButtonReachesItsOwnQueryOnly)
{
    struct Button {
        SDL_GameControllerButton button;
        bool (*read)(int);
        const char* name;
    };
    const Button buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, xq_xinputGetA, "A"},
        {SDL_CONTROLLER_BUTTON_B, xq_xinputGetB, "B"},
        {SDL_CONTROLLER_BUTTON_X, xq_xinputGetX, "X"},
        {SDL_CONTROLLER_BUTTON_Y, xq_xinputGetY, "Y"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, xq_xinputGetLeftShoulder, "left shoulder"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, xq_xinputGetRightShoulder, "right shoulder"},
        {SDL_CONTROLLER_BUTTON_START, xq_xinputGetStart, "Start"},
        {SDL_CONTROLLER_BUTTON_BACK, xq_xinputGetBack, "Back"},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, xq_xinputGetLeftThumb, "left thumb"},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, xq_xinputGetRightThumb, "right thumb"},
    };
    for (const Button& pressed : buttons) {
        pad->release();
        pad->button(pressed.button, true);
        xq_xinputUpdate();
        for (const Button& other : buttons)
            EXPECT_EQ(other.read(0), &other == &pressed) << pressed.name << " pressed, reading " << other.name;
        EXPECT_EQ(xq_xinputGetDPadX(0), 0.0) << pressed.name;
        EXPECT_EQ(xq_xinputGetDPadY(0), 0.0) << pressed.name;
    }
}

// D-pad buttons read as axes of -1, 0 or 1. With both directions of one axis held, left wins over
// right and up over down; right and down together give x 1 and y -1.
TEST_F(GamePadLibrary, DPadPairsAndTriggers)
{
    struct DPad {
        std::vector<SDL_GameControllerButton> held;
        double x, y;
    };
    const DPad cases[] = {
        {{SDL_CONTROLLER_BUTTON_DPAD_LEFT}, -1.0, 0.0},
        {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, 1.0, 0.0},
        {{SDL_CONTROLLER_BUTTON_DPAD_UP}, 0.0, 1.0},
        {{SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 0.0, -1.0},
        {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, -1.0, 0.0},
        {{SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 0.0, 1.0},
        {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 1.0, -1.0},
    };
    for (const DPad& c : cases) {
        pad->release();
        for (SDL_GameControllerButton b : c.held)
            pad->button(b, true);
        xq_xinputUpdate();
        EXPECT_EQ(xq_xinputGetDPadX(0), c.x) << c.held.size() << " held";
        EXPECT_EQ(xq_xinputGetDPadY(0), c.y) << c.held.size() << " held";
    }

    // After a release both triggers read 0. An axis at SDL_JOYSTICK_AXIS_MAX reads 1.0 and an axis
    // at 0 about 0.5, so the test expects the trigger reading to span the whole signed axis range,
    // its middle being half pressed.
    pad->release();
    xq_xinputUpdate();
    EXPECT_EQ(xq_xinputGetLeftTrigger(0), 0.0) << "a trigger at rest";
    EXPECT_EQ(xq_xinputGetRightTrigger(0), 0.0);
    pad->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX);
    pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    xq_xinputUpdate();
    EXPECT_EQ(xq_xinputGetLeftTrigger(0), 1.0) << "fully pressed";
    EXPECT_NEAR(xq_xinputGetRightTrigger(0), 0.5, 0.01) << "half pressed";
}

// Everything is set and polled, then the pad is unplugged: until the next poll every query still
// gives the old values, after it all read as released and the pad as gone.
TEST_F(GamePadLibrary, UnpluggedPadKeepsItsValuesUntilTheNextPoll)
{
    pad->button(SDL_CONTROLLER_BUTTON_A, true);
    pad->button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad->axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX);
    xq_xinputUpdate();
    pad->unplug();

    EXPECT_TRUE(xq_xinputIsConnected(0)) << "nothing changes between polls";
    EXPECT_TRUE(xq_xinputGetA(0));
    EXPECT_EQ(xq_xinputGetLeftStickX(0), -1.0);

    xq_xinputUpdate();
    EXPECT_FALSE(xq_xinputIsConnected(0));
    EXPECT_FALSE(xq_xinputGetA(0));
    EXPECT_EQ(xq_xinputGetLeftStickX(0), 0.0);
    EXPECT_EQ(xq_xinputGetDPadX(0), 0.0);
    EXPECT_EQ(xq_xinputGetLeftTrigger(0), 0.0);

    // Pad numbers outside 0 to 3 read as pads that are not there.
    for (int bad : {-1, 4, 1000})
        EXPECT_FALSE(xq_xinputIsConnected(bad)) << bad;

    // A pad plugged in after the poll that found pad 0 gone becomes pad 0 again on the next poll.
    VirtualPad again;
    xq_xinputUpdate();
    EXPECT_TRUE(xq_xinputIsConnected(0)) << "a pad plugged in again takes the free place";
}

// With the fixture's pad as pad 0, the first three more pads take places 1 to 3 in plug order and
// the fourth of them, the fifth pad in all, gets none.
TEST_F(GamePadLibrary, FourPadsAtMostInPlugOrder)
{
    std::vector<std::unique_ptr<VirtualPad>> more;
    for (int i = 0; i < 4; ++i)
        more.push_back(std::make_unique<VirtualPad>());
    xq_xinputUpdate();
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(xq_xinputIsConnected(p)) << p;
    // more[0] is the second pad plugged in, so its Y shows on pad 1 and not on pad 0.
    more[0]->button(SDL_CONTROLLER_BUTTON_Y, true);
    xq_xinputUpdate();
    EXPECT_TRUE(xq_xinputGetY(1)) << "the second pad plugged in is pad 1";
    EXPECT_FALSE(xq_xinputGetY(0));

    // X is pressed on the fifth pad before pad 0 is unplugged; after one poll it sits in the freed
    // place 0, while pad 1 keeps its place and its Y.
    more[3]->button(SDL_CONTROLLER_BUTTON_X, true);
    pad->unplug();
    xq_xinputUpdate();
    EXPECT_TRUE(xq_xinputGetY(1)) << "the others keep their places";
    EXPECT_TRUE(xq_xinputIsConnected(0));
    EXPECT_TRUE(xq_xinputGetX(0)) << "the fifth pad takes the place that came free";
}

// The input core reads pad 0 through the bindings as the game does.
class PadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The keymap is written before the store is made and made global for the input core; the
        // test relies on one of these entries binding the left trigger to InputActionRight.
        // TearDown clears the global before the fixture destroys the store.
        roots.writeData("xq_persistence/default_keymap.xml",
                        "<Persistence Key215=\"5\" Key216=\"6\" Key219=\"5\" Key223=\"9\" Key231=\"4\" />\n");
        store = std::make_unique<PersistenceStore>();
        gPersistenceStore = store.get();
    }
    void TearDown() override { gPersistenceStore = nullptr; }

    // One game step: the platform yields ms, 100 by default, then the input core updates.
    void tick(InputCore& core, int ms = 100)
    {
        s3eDeviceYield(ms);
        core.update();
    }

    TempGameRoots roots;
    std::unique_ptr<PersistenceStore> store;
};

TEST_F(PadInput, PlugInNoticedWithinFiveSecondsThenActionsFollowThePad)
{
    InputCore core(gamePadExtension());
    EXPECT_FALSE(core.padConnected);
    tick(core);

    VirtualPad pad;
    ASSERT_TRUE(pad.plugged());
    // Steps of 100 ms for up to 6000 ms, so a late notice ends the loop and fails the five-second
    // check instead of looping forever.
    int ms = 0;
    while (!core.padConnected && ms <= 6000) {
        tick(core);
        ms += 100;
    }
    EXPECT_TRUE(core.padConnected);
    EXPECT_LE(ms, 5000) << "noticed within five seconds";

    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX);
    tick(core);
    EXPECT_EQ(core.actions[InputActionHorizontalAnalog], -1.0);
    // Up comes from the library as 24918 / 24919, about 0.99996, hence the 1e-4 tolerance rather
    // than an exact 1.
    EXPECT_NEAR(core.actions[InputActionVerticalAnalog], 1.0, 1e-4) << "stick up";
    EXPECT_EQ(core.actions[InputActionConfirm], 1.0);
    EXPECT_EQ(core.actions[InputActionRight], 1.0) << "trigger bound to right";

    // After the release the d-pad right alone drives the horizontal analog to 1 and Confirm falls
    // back to 0 on the very next step.
    pad.release();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    tick(core);
    EXPECT_EQ(core.actions[InputActionHorizontalAnalog], 1.0) << "the pad is read on every tick";
    EXPECT_EQ(core.actions[InputActionConfirm], 0.0);

    // An unplugged pad gives zero actions on the next step, while padConnected only drops at the
    // core's next connection check, waited for here for up to 60 steps of 100 ms.
    pad.unplug();
    tick(core);
    EXPECT_EQ(core.actions[InputActionHorizontalAnalog], 0.0) << "an unplugged pad adds zeros";
    for (int i = 0; i < 60 && core.padConnected; ++i)
        tick(core);
    EXPECT_FALSE(core.padConnected) << "and is found gone at the next check";
}

} // namespace
