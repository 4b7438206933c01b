#pragma once
// The player's options (music and effects muted, music volume, vibration, input
// method), kept in "xml/persistence/config.xml". Loaded on construction, saved
// by the options page after each change and on destruction.
#include <cstdint>

class PlayerFileWriter;

class Settings {
public:
    static constexpr const char* kFileName = "xml/persistence/config.xml";

    // load(); saves go through files, and reads wait for it, when given (not
    // owned; it outlives this).
    explicit Settings(PlayerFileWriter* files = nullptr);
    ~Settings();   // save()
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Defaults (input method by the OS id), then whatever the file holds.
    void load();
    // Writes the fields over the file, replacing it atomically and keeping what
    // it holds that the game does not know.
    void save() const;
    void setInputMethod(int32_t method);

    // The sound manager and the bomb keep pointers to these fields.
    bool bgm_muted = false;
    bool sfx_muted = false;
    bool vibration_enabled = true;
    int32_t bgm_volume = 100;
    int32_t input_method = 4;

private:
    PlayerFileWriter* files_;
};
