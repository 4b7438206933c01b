/*
 * Binds the game-pad extension's 21 functions and offers them two ways: as flat wrapper functions
 * and as the input core's PadSource. Queries go through flag or value, which run the reporting
 * load and fall back to true or 1.0 when nothing is bound. ExtensionPad turns the key map's pad
 * codes into slots by a fixed offset from LeftStickX, so the enum order from there on must follow
 * the pad code order.
 */
#include "core/ExtXInput.h"

#include "core/ExtensionBinding.h"
#include "core/InputCore.h"

namespace {

// A slot's position is its index in the table of SlotCount pointers the lookup fills, so
// reordering shifts every call.
enum Slot {
    Update, IsConnected, Vibrate,
    LeftStickX, LeftStickY, RightStickX, RightStickY, DPadX, DPadY,
    LeftThumb, RightThumb, A, B, X, Y, LeftShoulder, RightShoulder, Start, Back,
    LeftTrigger, RightTrigger,
    SlotCount   // 21
};

ExtensionBinding& binding()
{
    static ExtensionBinding record("xq_xinput", SlotCount);
    return record;
}

bool flag(Slot slot, int pad)
{
    if (!xq_xinputLoad())
        return true;
    return binding().entry<bool (*)(int)>(slot)(pad);
}

double value(Slot slot, int pad)
{
    if (!xq_xinputLoad())
        return 1.0;
    return binding().entry<double (*)(int)>(slot)(pad);
}

// The pad inputs of the key map (codes 215 to 232) in slot order from left stick X.
static_assert(PadRightTrigger - PadLeftStickX == RightTrigger - LeftStickX);

// The input core's view of the pads: the extension through these bindings.
class ExtensionPad final : public PadSource {
public:
    // Quiet lookup, so the input core can probe for pads without an error message.
    bool available() override { return xq_xinputAvailable(); }
    void update() override { xq_xinputUpdate(); }
    bool isConnected(int32_t pad) override { return xq_xinputIsConnected(pad); }
    double input(int32_t pad, int32_t code) override
    {
        // Codes outside the pad range answer 0.0 and never reach the library.
        if (code < PadLeftStickX || code > PadRightTrigger)
            return 0.0;
        // For example, PadLeftStickX + 3 gives slot 3 + 3 = 6, RightStickY; the static_assert
        // keeps both ranges the same length.
        const auto slot = static_cast<Slot>(LeftStickX + (code - PadLeftStickX));
        // Axes, d-pad and triggers return the library's double; every other slot in range is a
        // button mapped to 1.0 or 0.0.
        switch (slot) {
        case LeftStickX: case LeftStickY: case RightStickX: case RightStickY:
        case DPadX: case DPadY: case LeftTrigger: case RightTrigger:
            return value(slot, pad);
        default:
            return flag(slot, pad) ? 1.0 : 0.0;
        }
    }
};

} // namespace

PadSource* gamePadExtension()
{
    static ExtensionPad pad;   // stateless: the binding record holds everything
    return &pad;
}

bool xq_xinputLoad() { return binding().load(); }
bool xq_xinputLoadQuietly() { return binding().loadQuietly(); }
bool xq_xinputAvailable() { return xq_xinputLoadQuietly(); }

// Polls the pads: 1 without the library, else whatever the library returns.
int xq_xinputUpdate()
{
    if (!xq_xinputLoad())
        return 1;
    return binding().entry<int (*)()>(Update)();
}

bool xq_xinputIsConnected(int pad) { return flag(IsConnected, pad); }
double xq_xinputGetLeftStickX(int pad) { return value(LeftStickX, pad); }
double xq_xinputGetLeftStickY(int pad) { return value(LeftStickY, pad); }
double xq_xinputGetRightStickX(int pad) { return value(RightStickX, pad); }
double xq_xinputGetRightStickY(int pad) { return value(RightStickY, pad); }
double xq_xinputGetDPadX(int pad) { return value(DPadX, pad); }
double xq_xinputGetDPadY(int pad) { return value(DPadY, pad); }
bool xq_xinputGetLeftThumb(int pad) { return flag(LeftThumb, pad); }
bool xq_xinputGetRightThumb(int pad) { return flag(RightThumb, pad); }
bool xq_xinputGetA(int pad) { return flag(A, pad); }
bool xq_xinputGetB(int pad) { return flag(B, pad); }
bool xq_xinputGetX(int pad) { return flag(X, pad); }
bool xq_xinputGetY(int pad) { return flag(Y, pad); }
bool xq_xinputGetLeftShoulder(int pad) { return flag(LeftShoulder, pad); }
bool xq_xinputGetRightShoulder(int pad) { return flag(RightShoulder, pad); }
bool xq_xinputGetStart(int pad) { return flag(Start, pad); }
bool xq_xinputGetBack(int pad) { return flag(Back, pad); }
double xq_xinputGetLeftTrigger(int pad) { return value(LeftTrigger, pad); }
double xq_xinputGetRightTrigger(int pad) { return value(RightTrigger, pad); }
