#include "platform/KeyCodes.h"
#include "platform/Platform.h"
#include "platform/s3eDevice.h"
#include "platform/s3eKeyboard.h"
#include "platform/s3ePointer.h"
#include "platform/s3eSurface.h"
#include "platform/s3eTimer.h"
#include "support/platform_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VirtualClock, AdvancesOnlyInYieldByAtLeastOneMs)
{
    testsupport::PlatformEnv env;
    ASSERT_TRUE(platform::usesVirtualClock());
    const uint64_t start = s3eTimerGetMs();
    EXPECT_EQ(s3eTimerGetMs(), start);
    s3eDeviceYield(32);
    EXPECT_EQ(s3eTimerGetMs(), start + 32);
    s3eDeviceYield(0);
    s3eDeviceYield();
    EXPECT_EQ(s3eTimerGetMs(), start + 34);
    s3eDeviceYield(-5);
    EXPECT_EQ(s3eTimerGetMs(), start + 35);
    platform::advanceVirtualClock(100);
    EXPECT_EQ(s3eTimerGetUST(), start + 135);
}

TEST(VirtualClock, SwitchingClocksKeepsTimeContinuous)
{
    testsupport::PlatformEnv env;
    s3eDeviceYield(5000);
    platform::setVirtualClock(false);
    const uint64_t real = s3eTimerGetMs();
    EXPECT_GE(real, 5000u);
    EXPECT_LT(real, 6000u);
    platform::setVirtualClock(true);
    EXPECT_GE(s3eTimerGetMs(), real);
}

TEST(YieldHook, SeesTheAdvancedClockBeforeEventsArePumped)
{
    testsupport::PlatformEnv env;
    std::vector<uint64_t> seen;
    platform::setYieldHook([&](uint64_t now) {
        seen.push_back(now);
        if (seen.size() == 1)
            testsupport::pushKey(SDL_SCANCODE_SPACE, true);
    });
    s3eDeviceYield(10);
    s3eKeyboardUpdate();
    EXPECT_EQ(seen, std::vector<uint64_t>{10});
    EXPECT_TRUE(s3eKeyboardGetState(s3eKeySpace) & S3E_KEY_STATE_DOWN) << "pushed in the hook, read in the same yield";
    platform::setYieldHook(nullptr);
    s3eDeviceYield(0);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(Keyboard, EdgesBetweenUpdates)
{
    testsupport::PlatformEnv env;
    struct Step {
        std::vector<std::pair<int, bool>> events;   // scancode, down
        int32_t expected;                           // state of s3eKeyA after the update
    };
    const int D = S3E_KEY_STATE_DOWN, P = S3E_KEY_STATE_PRESSED, R = S3E_KEY_STATE_RELEASED;
    const Step steps[] = {
        {{}, 0},
        {{{SDL_SCANCODE_A, true}}, D | P},
        {{}, D},
        {{{SDL_SCANCODE_A, true}}, D},            // already down: no new press
        {{{SDL_SCANCODE_A, false}}, R},
        {{}, 0},
        {{{SDL_SCANCODE_A, true}, {SDL_SCANCODE_A, false}}, P | R},   // tapped between two updates
        {{{SDL_SCANCODE_A, true}, {SDL_SCANCODE_A, false}, {SDL_SCANCODE_A, true}}, D | P | R},
    };
    int index = 0;
    for (const Step& step : steps) {
        for (auto [code, down] : step.events)
            testsupport::pushKey(code, down);
        s3eDeviceYield(0);
        s3eKeyboardUpdate();
        EXPECT_EQ(s3eKeyboardGetState(s3eKeyA), step.expected) << "step " << index;
        EXPECT_EQ(s3eKeyboardGetState(s3eKeyB), 0);
        ++index;
    }
}

TEST(Keyboard, EventsWaitForTheYieldAndCodesAreChecked)
{
    testsupport::PlatformEnv env;
    testsupport::pushKey(SDL_SCANCODE_UP, true);
    s3eKeyboardUpdate();
    EXPECT_EQ(s3eKeyboardGetState(s3eKeyUp), 0) << "not pumped before a yield";
    s3eDeviceYield(0);
    s3eKeyboardUpdate();
    EXPECT_EQ(s3eKeyboardGetState(s3eKeyUp), S3E_KEY_STATE_DOWN | S3E_KEY_STATE_PRESSED);
    EXPECT_EQ(s3eKeyboardGetState(-1), 0);
    EXPECT_EQ(s3eKeyboardGetState(214), 0);
}

TEST(KeyCodes, MapSdlScancodesIntoOurRange)
{
    struct Case { int scancode; int32_t code; };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, s3eKeyEsc}, {SDL_SCANCODE_A, s3eKeyA},        {SDL_SCANCODE_Z, s3eKeyZ},
        {SDL_SCANCODE_0, s3eKey0},        {SDL_SCANCODE_9, s3eKey9},        {SDL_SCANCODE_F12, s3eKeyF12},
        {SDL_SCANCODE_RETURN, s3eKeyEnter}, {SDL_SCANCODE_KP_0, s3eKeyNumPad0}, {SDL_SCANCODE_AC_BACK, s3eKeyBack},
        {SDL_SCANCODE_UNKNOWN, s3eKeyNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyCodeFromSdl(c.scancode), c.code) << c.scancode;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const int32_t code = keyCodeFromSdl(sc);
        EXPECT_TRUE(code >= 0 && code < s3eKeyCount) << sc;
    }
}

void pushMouseMotion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

TEST(Pointer, PolledStateEdgesAndPosition)
{
    testsupport::PlatformEnv env;
    const int D = S3E_POINTER_STATE_DOWN, P = S3E_POINTER_STATE_PRESSED, R = S3E_POINTER_STATE_RELEASED;

    testsupport::pushMouse(10, 20, true);
    s3eDeviceYield(0);
    s3ePointerUpdate();
    EXPECT_EQ(s3ePointerGetState(0), D | P);
    EXPECT_EQ(s3ePointerGetX(), 10);
    EXPECT_EQ(s3ePointerGetY(), 20);

    pushMouseMotion(30, 40);
    s3eDeviceYield(0);
    s3ePointerUpdate();
    EXPECT_EQ(s3ePointerGetState(0), D);
    EXPECT_EQ(s3ePointerGetX(), 30);

    testsupport::pushMouse(31, 41, false);
    s3eDeviceYield(0);
    s3ePointerUpdate();
    EXPECT_EQ(s3ePointerGetState(0), R);
    EXPECT_EQ(s3ePointerGetY(), 41);

    testsupport::pushMouse(1, 1, true);
    testsupport::pushMouse(1, 1, false);
    s3eDeviceYield(0);
    s3ePointerUpdate();
    EXPECT_EQ(s3ePointerGetState(0), P | R);
    s3ePointerUpdate();
    EXPECT_EQ(s3ePointerGetState(0), 0);
}

struct Recorder {
    std::vector<std::string> calls;
};

int32_t onPause(void*, void* user)
{
    static_cast<Recorder*>(user)->calls.push_back("pause");
    return 0;
}

int32_t onUnpause(void*, void* user)
{
    static_cast<Recorder*>(user)->calls.push_back("unpause");
    return 0;
}

int32_t onExit(void*, void* user)
{
    static_cast<Recorder*>(user)->calls.push_back("exit");
    return 0;
}

int32_t onResize(void*, void* user)
{
    static_cast<Recorder*>(user)->calls.push_back("resize " + std::to_string(s3eSurfaceGetInt(S3E_SURFACE_WIDTH)));
    return 0;
}

int32_t onButton(void* data, void* user)
{
    const auto* e = static_cast<s3ePointerEvent*>(data);
    static_cast<Recorder*>(user)->calls.push_back("button " + std::to_string(e->pressed) + " " +
                                                  std::to_string(e->x) + "," + std::to_string(e->y));
    return 0;
}

void pushWindowEvent(Uint8 event, int data1 = 0, int data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
}

TEST(Callbacks, DeliveredOnlyInsideYieldInEventOrder)
{
    testsupport::PlatformEnv env;
    Recorder rec;
    s3eDeviceRegister(S3E_DEVICE_PAUSE, onPause, &rec);
    s3eDeviceRegister(S3E_DEVICE_UNPAUSE, onUnpause, &rec);
    s3eDeviceRegister(S3E_DEVICE_EXIT, onExit, &rec);
    s3eSurfaceRegister(S3E_SURFACE_SCREENSIZE, onResize, &rec);
    s3ePointerRegister(S3E_POINTER_BUTTON_EVENT, onButton, &rec);

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);   // already paused: no second pause
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 300);
    testsupport::pushMouse(5, 6, true);
    SDL_PumpEvents();
    s3eKeyboardUpdate();
    s3ePointerUpdate();
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_FALSE(s3eDeviceCheckQuitRequest());

    s3eDeviceYield(0);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"pause", "unpause", "resize 320", "button 1 5,6"}));

    rec.calls.clear();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    s3eDeviceYield(0);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"exit"});
    EXPECT_TRUE(s3eDeviceCheckQuitRequest());

    rec.calls.clear();
    EXPECT_EQ(s3eDeviceUnRegister(S3E_DEVICE_PAUSE, onPause), S3E_RESULT_SUCCESS);
    EXPECT_EQ(s3eDeviceUnRegister(S3E_DEVICE_PAUSE, onPause), S3E_RESULT_ERROR);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    s3eDeviceYield(0);
    EXPECT_TRUE(rec.calls.empty());
}

// A quit that comes before anyone listens (during start-up) stays asked for,
// and every later quit, signal or window close still reaches the listener.
TEST(Callbacks, EveryQuitRequestIsDeliveredAlsoAfterOneNobodyHeard)
{
    testsupport::PlatformEnv env;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    s3eDeviceYield(0);
    EXPECT_TRUE(s3eDeviceCheckQuitRequest());

    Recorder rec;
    s3eDeviceRegister(S3E_DEVICE_EXIT, onExit, &rec);
    SDL_PushEvent(&quit);
    s3eDeviceYield(0);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    s3eDeviceYield(0);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"exit", "exit"}));
}

int32_t unregisterOther(void*, void* user);

struct Pair {
    int calls = 0;
};

int32_t countCall(void*, void* user)
{
    ++static_cast<Pair*>(user)->calls;
    return 0;
}

int32_t unregisterOther(void*, void*)
{
    s3eDeviceUnRegister(S3E_DEVICE_PAUSE, countCall);
    return 0;
}

TEST(Callbacks, HandlerRemovedByAnEarlierHandlerIsNotCalled)
{
    testsupport::PlatformEnv env;
    Pair pair;
    s3eDeviceRegister(S3E_DEVICE_PAUSE, unregisterOther, nullptr);
    s3eDeviceRegister(S3E_DEVICE_PAUSE, countCall, &pair);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    s3eDeviceYield(0);
    EXPECT_EQ(pair.calls, 0);
}

TEST(Device, PropertiesAndConfig)
{
    testsupport::PlatformEnv env;
    EXPECT_EQ(s3eDeviceGetInt(S3E_DEVICE_OS), 5);
    EXPECT_GT(s3eDeviceGetInt(S3E_DEVICE_MEM_TOTAL), 1024);
    char version[256] = {};
    EXPECT_EQ(s3eConfigGetString("s3e", "SysAppVersion", version), 0);
    EXPECT_GT(std::string(version).size(), 0u);
    EXPECT_NE(s3eConfigGetString("s3e", "Other", version), 0);
}

} // namespace

namespace {

struct TouchLog {
    std::vector<std::string> calls;
};

int32_t onTouch(void* data, void* user)
{
    const auto* e = static_cast<s3ePointerTouchEvent*>(data);
    static_cast<TouchLog*>(user)->calls.push_back("touch " + std::to_string(e->touchID) + " " +
                                                  std::to_string(e->pressed) + " " + std::to_string(e->x) + "," +
                                                  std::to_string(e->y));
    return 0;
}

int32_t onTouchMotion(void* data, void* user)
{
    const auto* e = static_cast<s3ePointerTouchMotionEvent*>(data);
    static_cast<TouchLog*>(user)->calls.push_back("move " + std::to_string(e->touchID) + " " +
                                                  std::to_string(e->x) + "," + std::to_string(e->y));
    return 0;
}

void pushFinger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

TEST(Touch, FingersGetSmallSlotIdsAndPixelPositions)
{
    testsupport::PlatformEnv env;   // 320 x 200
    TouchLog log;
    s3ePointerRegister(S3E_POINTER_TOUCH_EVENT, onTouch, &log);
    s3ePointerRegister(S3E_POINTER_TOUCH_MOTION_EVENT, onTouchMotion, &log);
    pushFinger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 77, 0.25f, 0.0f);
    pushFinger(SDL_FINGERMOTION, 77, 0.5f, 0.25f);
    pushFinger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 5, 0.0f, 1.0f);   // takes the freed slot 0
    s3eDeviceYield(0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"touch 0 1 160,100", "touch 1 1 80,0", "move 1 160,50",
                                                   "touch 0 0 160,100", "touch 0 1 0,200"}));
    EXPECT_EQ(s3ePointerUnRegister(S3E_POINTER_TOUCH_EVENT, onTouch), S3E_RESULT_SUCCESS);
    EXPECT_EQ(s3ePointerUnRegister(S3E_POINTER_TOUCH_MOTION_EVENT, onTouchMotion), S3E_RESULT_SUCCESS);
}

} // namespace
