#pragma once
// The player's options (music and effects muted, music volume, vibration, input
// method), kept in "xml/persistence/config.xml". Loaded on construction, saved
// by the options page after each change and on destruction.
//
// This is their one owner: the others ask it, and those that act on a change
// (the sound stops its music, the input follows the method) listen to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PlayerFileWriter;

class Settings {
public:
    static constexpr const char* kFileName = "xml/persistence/config.xml";

    enum class Option { MusicMuted, EffectsMuted, Vibration, MusicVolume, InputMethod };
    // Told which option was set, after it was.
    using Listener = std::function<void(Option)>;

    // Keeps a listener listening while it lives; either side may go first.
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription();
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        friend class Settings;
        struct Listeners;
        Subscription(std::weak_ptr<Listeners> listeners, int id) : listeners_(std::move(listeners)), id_(id) {}
        void end();
        std::weak_ptr<Listeners> listeners_;
        int id_ = 0;
    };

    // load(); saves go through files, and reads wait for it, when given (not
    // owned; it outlives this).
    explicit Settings(PlayerFileWriter* files = nullptr);
    ~Settings();   // save()
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Defaults (input method by the OS id), then whatever the file holds; every
    // option is then told to the listeners.
    void load();
    // Writes the options over the file, replacing it atomically and keeping what
    // it holds that the game does not know.
    void save() const;

    bool musicMuted() const { return bgm_muted_; }
    bool effectsMuted() const { return sfx_muted_; }
    bool vibrationEnabled() const { return vibration_enabled_; }
    int32_t musicVolume() const { return bgm_volume_; }
    // The stored method; InputMethod values 0 to 4, or whatever the file held.
    int32_t inputMethod() const { return input_method_; }

    // Each setter tells the listeners, also when the value stays: an option
    // chosen again is applied again. They do not save.
    void setMusicMuted(bool muted);
    void setEffectsMuted(bool muted);
    void setVibrationEnabled(bool enabled);
    void setMusicVolume(int32_t volume);
    void setInputMethod(int32_t method);

    // listener hears every option set from now on, while the subscription lives.
    [[nodiscard]] Subscription listen(Listener listener);

private:
    void readFile();
    void notify(Option option) const;

    PlayerFileWriter* files_;
    bool bgm_muted_ = false;
    bool sfx_muted_ = false;
    bool vibration_enabled_ = true;
    int32_t bgm_volume_ = 100;
    int32_t input_method_ = 4;
    std::shared_ptr<Subscription::Listeners> listeners_;
};
