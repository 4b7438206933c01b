/*
 * Builds the key map once at construction from the settings store, and each update() turns
 * keyboard states and game pad values into per-action sums. keymap holds, for every key code, the
 * action ids it feeds, so one key can feed several actions and several keys can add into one.
 * previousActions keeps the last tick's sums for pressed(). While no pad is connected, padTimer
 * throttles pad polling.
 */
#include "core/InputCore.h"

#include "core/storage/PersistenceStore.h"
#include "platform/s3eKeyboard.h"

InputCore* gInputCore = nullptr;

InputCore::InputCore(PadSource* padSource) : keymap(kKeyCodeCount), pad(padSource) {
    // Without a store the key map stays empty, and no key feeds any action.
    if (gPersistenceStore) {
        gPersistenceStore->loadSection("input");
        // The "input" section only names the section that holds the bindings; loadKeymap then
        // loads that one separately.
        const std::string name = gPersistenceStore->getStringOr("input", "keymapfile", "default_keymap");
        loadKeymap(name);
        gPersistenceStore->unloadSection("input");
    }
    padConnected = pad && pad->available() && pad->isConnected(0);
    padTimer.setInterval(5.0);
    padTimer.start();
}

void InputCore::loadKeymap(const std::string& section) {
    PersistenceStore* store = gPersistenceStore;
    if (!store)
        return;
    store->loadSection(section);
    for (int code = 0; code < kKeyCodeCount; ++code) {
        const std::string key = "Key" + std::to_string(code);
        if (!store->hasKey(section, key))
            continue;
        const int32_t action = store->getInt(section, key);
        // Ids outside 0..kActionCount-1 are dropped because actions is indexed by them. For
        // example, "Key65" = 9 appends 9 to keymap[65]. Loading the same section twice appends the
        // id again, so that key then adds 2 per tick.
        if (action >= 0 && action < kActionCount)
            keymap[code].push_back(action);
    }
    store->unloadSection(section);
}

void InputCore::update() {
    s3eKeyboardUpdate();
    for (int i = 0; i < kActionCount; ++i) {
        // The old sums are saved before clearing, so pressed() compares this tick with the last
        // one.
        previousActions[i] = actions[i];
        actions[i] = 0.0;
    }

    // A key counts while down and also on the tick it is released.
    constexpr int32_t kAnyState = S3E_KEY_STATE_DOWN | S3E_KEY_STATE_PRESSED | S3E_KEY_STATE_RELEASED;
    for (int code = 0; code < kKeyboardCodeCount; ++code) {
        if (keymap[code].empty() || !(s3eKeyboardGetState(code) & kAnyState))
            continue;
        for (int32_t action : keymap[code])
            actions[action] += 1.0;
    }

    // With a pad the pads are polled every tick; without one, the poll and the
    // connection check both happen every five seconds.
    if (padConnected || padTimer.expired()) {
        const bool available = pad && pad->available();
        if (available)
            pad->update();
        if (padTimer.expired()) {
            padConnected = available && pad->isConnected(0);
            padTimer.restart(false);
        }
    }

    if (padConnected && pad) {
        // Pad codes add their analog values, so the sums can go past 1.
        for (int code = PadLeftStickX; code <= PadRightTrigger; ++code) {
            if (keymap[code].empty())
                continue;
            const double value = pad->input(0, code);
            for (int32_t action : keymap[code])
                actions[action] += value;
        }
    }
}
