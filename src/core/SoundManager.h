#pragma once
// Sound effects and music. Every effect is decoded into memory once, at start-up,
// and kept in a numbered slot (SoundSlot.h names those the code plays); playing a
// slot only hands its samples to a free platform channel. One music track loops on a channel of its own.
//
// Decoding runs off the game thread, so that the first frames do not wait for
// it: the effects on a worker started with the manager, each music track on a
// worker of its own; the track starts in the update step that finds it done.
#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/SoundSlot.h"
#include "core/storage/Settings.h"

class SoundManager {
public:
    static constexpr int kSlotCount = 51;   // slots 0 to 50; 0 is never used
    static_assert(kButtonSound < kSlotCount);

    // Turns the jumps of each creature kind since the last update into jump
    // sounds (playJumps) and clears them: whoever keeps the kinds hands it.
    using CreatureJumps = std::function<void(SoundManager&)>;
    // Told before a decode on the game thread (the game shows its loading
    // screen) and after one that worked (it restarts its frame timer, so the
    // time the decode took is not caught up in steps).
    enum class DecodePhase { Starting, Done };
    using DecodeLoading = std::function<void(DecodePhase)>;

    // Starts decoding every slot file; the game's settings are bound later by bindSettings.
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Follows the player's options (music and effects muted, the music volume;
    // until then nothing is muted and the music plays at full volume): muting
    // the music stops it, unmuting starts the current track again. Binds the
    // creature kinds' jumps and the loading screen to the game's. settings is
    // not owned and is asked for as long as this plays.
    void bindSettings(Settings& settings, CreatureJumps creatureJumps, DecodeLoading loading);

    // Takes in what the workers have finished: the effects, and the music track,
    // which then starts playing. Once per update step.
    void poll();
    // Waits for the effects and a track still being decoded and takes them in
    // (the track then plays). Playing an effect or loading a slot waits too.
    void waitUntilDecoded();

    bool loadSlot(int slot, const std::string& file);
    // Decodes a mono Ogg Vorbis file into 16-bit samples; null (and samples 0) when the
    // file is missing, unreadable or not mono.
    std::unique_ptr<int16_t[]> decodeOgg(const std::string& file, int& samples);

    void playSound(int slot);
    void playMusic(const std::string& file);
    // Turns this tick's jump counts of each creature kind into jump sounds.
    void update();
    // The jump sounds of one kind whose creatures jumped jumps times this tick:
    // the sounds of one, two and four jumps by the bits of the count, all three
    // from eight jumps up.
    void playJumps(int32_t jumps, int32_t slot1, int32_t slot2, int32_t slot4);
    void stopMusicIfMuted();

    // The slot file of a slot, or null when the slot has none.
    static const char* slotFile(int slot);

    bool musicPlaying = false;
    std::string currentMusic;
    CreatureJumps creatureJumps;
    DecodeLoading loading;
    std::array<std::unique_ptr<int16_t[]>, kSlotCount> slotData;
    std::array<int, kSlotCount> slotSamples{};
    std::unique_ptr<int16_t[]> musicData;
    int musicSamples = 0;
    int musicChannel = -1;
    bool bound = false;

private:
    struct Decoded {
        std::unique_ptr<int16_t[]> data;
        int samples = 0;
    };
    // The mono Ogg Vorbis file at realPath as 16-bit samples; no data when it is
    // missing, unreadable or not mono. Touches nothing else: workers run it.
    static Decoded decodeFile(const std::string& realPath);
    void takeEffects(bool wait);
    void takeMusic(bool wait);
    void dropPendingMusic();
    void stopMusicChannel();
    // The music muted or unmuted in the options.
    void followMusicMuted();
    bool musicMuted() const { return settings_ && settings_->musicMuted(); }
    bool effectsMuted() const { return settings_ && settings_->effectsMuted(); }
    int musicVolume() const { return settings_ ? settings_->musicVolume() : 100; }

    std::future<std::vector<Decoded>> effects_;   // by slot
    std::future<Decoded> music_;                  // the current track, being decoded
    std::vector<std::future<Decoded>> dropped_;   // tracks no longer wanted, still decoding

    const Settings* settings_ = nullptr;   // not owned
    Settings::Subscription settingsChanges_;
};
