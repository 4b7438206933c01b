/*
 * Answers device queries, adds device callbacks to the shared handler table and drives the yield
 * that gives the program time. s3eDeviceYield either advances the virtual clock or waits for an
 * event. It then runs the yield hook, HTTP polling, opener reaping, event pumping and callback
 * delivery, in that order.
 */
#include "platform/s3eDevice.h"

#include "platform/CIwHTTP.h"
#include "platform/PlatformState.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <unistd.h>

using platform::detail::Source;
using platform::detail::state;

namespace {
#ifndef QUORBLE_VERSION
#define QUORBLE_VERSION "trunk"
#endif
const char kAppVersion[] = QUORBLE_VERSION;
}

int32_t s3eDeviceGetInt(int32_t property)
{
    switch (property) {
    case S3E_DEVICE_OS:
        return 5;
    case S3E_DEVICE_MEM_TOTAL: {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        if (pages <= 0 || pageSize <= 0)
            return 0;
        // The multiplication is done in long long before dividing. For example, 4,000,000 pages of
        // 4096 bytes is 16,000,000 KiB; any larger total is clamped to INT32_MAX.
        const long long kib = static_cast<long long>(pages) * pageSize / 1024;
        return static_cast<int32_t>(std::min<long long>(kib, INT32_MAX));
    }
    default:
        return 0;
    }
}

s3eResult s3eDeviceRegister(int32_t callback, s3eCallback fn, void* userData)
{
    // Only ids from S3E_DEVICE_PAUSE to S3E_DEVICE_EXIT are accepted. Unregistering has no such
    // check.
    if (callback < S3E_DEVICE_PAUSE || callback > S3E_DEVICE_EXIT)
        return S3E_RESULT_ERROR;
    return platform::detail::addHandler(Source::Device, callback, fn, userData);
}

s3eResult s3eDeviceUnRegister(int32_t callback, s3eCallback fn)
{
    return platform::detail::removeHandler(Source::Device, callback, fn);
}

namespace {
// Sleeps up to ms, or less when an event arrives first. Drivers that can block
// on their event source wake at once; the headless ones (nothing outside the
// program sends them events) simply sleep.
void waitForEvent(int32_t ms)
{
    // An event already queued means there is no wait at all.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        return;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool canBlock = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    if (canBlock)
        SDL_WaitEventTimeout(nullptr, ms);
    else
        SDL_Delay(static_cast<Uint32>(ms));
}
}

void s3eDeviceYield(int32_t ms)
{
    auto& st = state();
    // A negative wait becomes 0. On the virtual clock even 0 advances time by 1 ms, so time always
    // moves between yields.
    ms = std::max(ms, 0);
    if (st.virtualClock)
        st.virtualNow += static_cast<uint64_t>(std::max(ms, 1));
    else if (ms > 0)
        waitForEvent(ms);
    if (st.yieldHook) {
        const auto hook = st.yieldHook;   // the hook may replace itself
        hook(platform::detail::nowMs());
    }
    platform::detail::pollHttp(ms);
    platform::detail::pollOpeners();
    platform::detail::pumpEvents();
    platform::detail::deliverCallbacks();
}

void s3eDeviceBacklightOn()
{
}

bool s3eDeviceCheckQuitRequest()
{
    return state().quitRequested;
}

int32_t s3eConfigGetString(const char* group, const char* name, char* out)
{
    if (!group || !name || !out)
        return 1;
    if (std::strcmp(group, "s3e") == 0 && std::strcmp(name, "SysAppVersion") == 0) {
        // The copy includes the terminator, so out must hold at least sizeof kAppVersion bytes.
        std::memcpy(out, kAppVersion, sizeof kAppVersion);
        return 0;
    }
    return 1;
}
