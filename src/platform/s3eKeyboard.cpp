/*
 * Folds the key events queued in the platform state into per-key bits once per update;
 * s3eKeyboardGetState only reads the result.
 */
#include "platform/s3eKeyboard.h"

#include "platform/PlatformState.h"

using platform::detail::state;

void s3eKeyboardUpdate()
{
    auto& st = state();
    bool pressed[s3eKeyCount] = {};
    bool released[s3eKeyCount] = {};
    for (const auto& e : st.keyEvents) {
        // Codes outside 1 to s3eKeyCount-1 are dropped; a press and release in one update set both
        // bits.
        if (e.code <= 0 || e.code >= s3eKeyCount)
            continue;
        bool& down = st.keyDown[e.code];
        if (e.down && !down)
            pressed[e.code] = true;
        else if (!e.down && down)
            released[e.code] = true;
        down = e.down;
    }
    st.keyEvents.clear();
    for (int i = 0; i < s3eKeyCount; ++i)
        st.keyState[i] = (st.keyDown[i] ? S3E_KEY_STATE_DOWN : 0) | (pressed[i] ? S3E_KEY_STATE_PRESSED : 0) |
                         (released[i] ? S3E_KEY_STATE_RELEASED : 0);
}

int32_t s3eKeyboardGetState(int32_t keyCode)
{
    if (keyCode < 0 || keyCode >= s3eKeyCount)
        return 0;
    return state().keyState[keyCode];
}
