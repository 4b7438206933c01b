/*
 * Turns the pointer events that the platform state has queued into polled state, and files pointer
 * callbacks in the shared handler list under the pointer source. s3ePointerUpdate must run before
 * the getters: it folds the queue into the last position and a down flag, and it marks pressed or
 * released when a button event flips that flag. The getters return what the last update left.
 */
#include "platform/s3ePointer.h"

#include "platform/PlatformState.h"

#include <SDL.h>

using platform::detail::Source;
using platform::detail::state;

int32_t s3ePointerGetInt(int32_t property)
{
    if (property == S3E_POINTER_MULTI_TOUCH_AVAILABLE)
        return SDL_GetNumTouchDevices() > 0 ? 1 : 0;
    return 0;
}

s3eResult s3ePointerRegister(int32_t callback, s3eCallback fn, void* userData)
{
    if (callback < S3E_POINTER_BUTTON_EVENT || callback > S3E_POINTER_TOUCH_MOTION_EVENT)
        return S3E_RESULT_ERROR;
    return platform::detail::addHandler(Source::Pointer, callback, fn, userData);
}

s3eResult s3ePointerUnRegister(int32_t callback, s3eCallback fn)
{
    return platform::detail::removeHandler(Source::Pointer, callback, fn);
}

void s3ePointerUpdate()
{
    auto& st = state();
    bool down = st.pointerDown, pressed = false, released = false;
    for (const auto& e : st.pointerEvents) {
        st.pointerX = e.x;
        st.pointerY = e.y;
        if (!e.button)
            continue;
        // A button event that repeats the current down state changes nothing. Example: down, up
        // and then down again in one update sets pressed and released and ends down, so the state
        // is 7.
        if (e.down && !down) {
            pressed = true;
            down = true;
        } else if (!e.down && down) {
            released = true;
            down = false;
        }
    }
    st.pointerEvents.clear();
    st.pointerDown = down;
    st.pointerState = (down ? S3E_POINTER_STATE_DOWN : 0) | (pressed ? S3E_POINTER_STATE_PRESSED : 0) |
                      (released ? S3E_POINTER_STATE_RELEASED : 0);
}

int32_t s3ePointerGetState(int32_t button)
{
    return button == 0 ? state().pointerState : 0;
}

int32_t s3ePointerGetX()
{
    return state().pointerX;
}

int32_t s3ePointerGetY()
{
    return state().pointerY;
}
