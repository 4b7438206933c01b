/*
 * Decodes mono Ogg Vorbis effects into numbered slots and music tracks into a looping buffer, then
 * hands the samples to platform sound channels. The constructor starts one worker for all slot
 * files; each playMusic starts one more for its track. poll, on the game thread, takes in whatever
 * has finished, and a finished track starts on a free channel. Playing an effect or loading a slot
 * first blocks on the effects worker, so its late result cannot overwrite slot data. Tracks no
 * longer wanted wait in dropped_ until their worker ends, and a settings listener stops or
 * restarts the music as it is muted or unmuted.
 */
#include "core/SoundManager.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <tremor/ivorbisfile.h>

#include "core/storage/Settings.h"
#include "platform/Platform.h"
#include "platform/s3eDebug.h"
#include "platform/s3eMemory.h"
#include "platform/s3eSound.h"

namespace {

// Index of the platform heap that the constructor creates for sound.
constexpr int kSoundHeap = 1;
// Channel volume put back on the music channel when it is freed, so a later effect on it does not
// play at the music's volume.
constexpr int kFullVolume = 256;

// Effect files by slot; null: the slot stays empty.
constexpr const char* kSlotFiles[SoundManager::kSlotCount] = {
    nullptr,
    "sfx/quorble1.ogg", "sfx/quorble2.ogg", "sfx/quorble4.ogg", "sfx/quorble_goal.ogg",
    "sfx/die.ogg",
    "sfx/evilquorble1.ogg", "sfx/evilquorble2.ogg", "sfx/evilquorble4.ogg", "sfx/evilquorble_goal.ogg",
    "sfx/quorbella1.ogg", "sfx/quorbella2.ogg", "sfx/quorbella4.ogg", "sfx/quorbella_goal.ogg",
    "sfx/fatquorble1.ogg", "sfx/fatquorble2.ogg", "sfx/fatquorble4.ogg", "sfx/fatquorble_goal.ogg",
    "sfx/invertedquorble1.ogg", "sfx/invertedquorble2.ogg", "sfx/invertedquorble4.ogg",
    "sfx/invertedquorble_goal.ogg",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 22 to 29
    "sfx/ghostquorble1.ogg", "sfx/ghostquorble2.ogg", "sfx/ghostquorble4.ogg", "sfx/ghostquorble_goal.ogg",
    nullptr,                                                                  // 34
    "sfx/trophy.ogg", "sfx/collectable.ogg", "sfx/powerup.ogg",
    nullptr,                                                                  // 38
    "sfx/explosion.ogg", "sfx/firetrap.ogg", "sfx/rocket.ogg", "sfx/lock.ogg", "sfx/portal.ogg",
    "sfx/spawner.ogg", "sfx/switch.ogg", "sfx/trampoline.ogg",
    nullptr,                                                                  // 47
    "sfx/levelcomplete.ogg", "sfx/levellost.ogg", "sfx/button.ogg",
};

// Owns an open Vorbis stream; ov_clear also closes the file handed to ov_open.
struct VorbisStream {
    OggVorbis_File file;
    // Set only once ov_open has succeeded; until then decodeFile still owns the FILE and closes it
    // itself.
    bool open = false;
    ~VorbisStream()
    {
        if (open) ov_clear(&file);
    }
};

} // namespace

// Out-of-range slots read as empty: slotFile(51) and slotFile(-1) give null, just as slotFile(22)
// does.
const char* SoundManager::slotFile(int slot)
{
    return slot >= 0 && slot < kSlotCount ? kSlotFiles[slot] : nullptr;
}

namespace {

// Runs work on a thread of its own; where no thread can be started, when the
// result is first asked for.
template <class Work>
auto offTheGameThread(Work work)
{
    // std::async throws std::system_error when no thread can be started; the deferred fallback
    // then runs the work inside the first get on the calling thread.
    try {
        return std::async(std::launch::async, std::move(work));
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(work));
    }
}

template <class T>
bool isReady(const std::future<T>& result)
{
    // A deferred future answers future_status::deferred rather than timeout, so it counts as ready
    // and the next get decodes on the game thread.
    return result.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

} // namespace

SoundManager::SoundManager()
{
    s3eMemoryHeapCreate(kSoundHeap);
    // Paths are resolved here: the worker touches nothing but the files.
    std::vector<std::string> paths(kSlotCount);
    // Slot 0 and table gaps keep an empty path, which the worker skips.
    for (int slot = 1; slot < kSlotCount; ++slot) {
        if (const char* file = kSlotFiles[slot]) paths[static_cast<size_t>(slot)] = platform::resolveRead(file);
    }
    // The worker owns its paths and reads no manager state, so it cannot race with the game
    // thread.
    effects_ = offTheGameThread([paths = std::move(paths)] {
        std::vector<Decoded> decoded(paths.size());
        for (size_t slot = 0; slot < paths.size(); ++slot) {
            // A skipped or failed slot stays a Decoded with null data and 0 samples.
            if (!paths[slot].empty()) decoded[slot] = decodeFile(paths[slot]);
        }
        return decoded;
    });
    s3eSoundSetInt(S3E_SOUND_OUTPUT_FREQ, 44100);
}

SoundManager::~SoundManager()
{
    // Channels may still read our buffers: stop them before the buffers go.
    s3eSoundStopAllChannels();
    // The workers' futures wait for them as they go.
}

void SoundManager::poll()
{
    takeEffects(false);
    takeMusic(false);
    // Finished tracks are thrown away here; a deferred one is erased without ever being decoded.
    std::erase_if(dropped_, [](const std::future<Decoded>& track) { return isReady(track); });
}

void SoundManager::waitUntilDecoded()
{
    takeEffects(true);
    takeMusic(true);
}

void SoundManager::takeEffects(bool wait)
{
    // After the first get the future is invalid, so every later call returns at once; with wait
    // true, get blocks until the worker ends.
    if (!effects_.valid() || (!wait && !isReady(effects_))) return;
    std::vector<Decoded> decoded = effects_.get();
    for (size_t slot = 0; slot < decoded.size() && slot < slotData.size(); ++slot) {
        slotData[slot] = std::move(decoded[slot].data);
        // Slots without data get 0 samples, even if the decoded count said otherwise.
        slotSamples[slot] = slotData[slot] ? decoded[slot].samples : 0;
    }
}

void SoundManager::bindSettings(Settings& settings, CreatureJumps jumps, DecodeLoading decodeLoading)
{
    settings_ = &settings;
    // Only MusicMuted is acted on; a changed music volume is read only when the next track starts
    // on its channel.
    settingsChanges_ = settings.listen([this](Settings::Option option) {
        if (option == Settings::Option::MusicMuted) followMusicMuted();
    });
    creatureJumps = std::move(jumps);
    loading = std::move(decodeLoading);
    bound = true;
}

bool SoundManager::loadSlot(int slot, const std::string& file)
{
    if (slot < 0 || slot >= kSlotCount) return false;
    takeEffects(true);   // else the worker's result would replace this one
    // On failure the slot is left empty with 0 samples, and whatever it held before is gone.
    slotData[slot] = decodeOgg(file, slotSamples[slot]);
    return slotData[slot] != nullptr;
}

std::unique_ptr<int16_t[]> SoundManager::decodeOgg(const std::string& file, int& samples)
{
    samples = 0;
    if (loading) loading(DecodePhase::Starting);
    // An empty file name decodes nothing and ends up null, because decodeFile gets an empty path.
    Decoded decoded = decodeFile(file.empty() ? std::string() : platform::resolveRead(file));
    if (!decoded.data) return nullptr;
    // Done is reported only after a decode that worked; a failed one returns above with Starting
    // alone.
    if (loading) loading(DecodePhase::Done);
    samples = decoded.samples;
    return std::move(decoded.data);
}

SoundManager::Decoded SoundManager::decodeFile(const std::string& path)
{
    Decoded decoded;
    std::FILE* handle = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!handle) return decoded;

    VorbisStream stream;
    // When ov_open fails, the FILE is not taken over, so it must be closed here.
    if (ov_open(handle, &stream.file, nullptr, 0) != 0) {
        std::fclose(handle);
        return decoded;
    }
    stream.open = true;

    const vorbis_info* info = ov_info(&stream.file, -1);
    const ogg_int64_t pcmTotal = ov_pcm_total(&stream.file, -1);
    // Stereo files, an unknown length (negative total) and lengths beyond int are all refused; the
    // stream's destructor still clears the open file.
    if (!info || info->channels != 1 || pcmTotal < 0 || pcmTotal > INT_MAX) return decoded;
    const long total = static_cast<long>(pcmTotal);

    // Written once: the decoded samples, then silence after a stream shorter
    // than its stated length (zeroing it all first would touch it twice).
    auto out = std::make_unique_for_overwrite<int16_t[]>(static_cast<size_t>(total));
    char buffer[4096];
    long written = 0;
    int bitstream = 0;
    for (;;) {
        const long bytes = ov_read(&stream.file, buffer, sizeof buffer, &bitstream);
        if (bytes == 0) break;
        // A read error fails the whole decode, and the partly written buffer is freed with out.
        if (bytes < 0) return decoded;
        // Clamps to the stated length, so a stream longer than it says cannot overrun: with total
        // 1000, written 900 and 4096 bytes read, count is 100, not 2048.
        const long count = std::min(bytes / 2, total - written);
        std::memcpy(out.get() + written, buffer, static_cast<size_t>(count) * 2);
        written += count;
    }
    std::fill(out.get() + written, out.get() + total, int16_t{0});
    decoded.data = std::move(out);
    decoded.samples = static_cast<int>(total);
    return decoded;
}

void SoundManager::playSound(int slot)
{
    takeEffects(true);
    if (slot < 0 || slot >= kSlotCount || !slotData[slot] || effectsMuted()) return;
    const int channel = s3eSoundGetFreeChannel();
    // With no free channel the effect is simply not heard.
    if (channel == -1) return;
    // Repeat count 1 plays the effect once; the music passes 0 instead.
    s3eSoundChannelPlay(channel, slotData[slot].get(), static_cast<uint32_t>(slotSamples[slot]), 1, 0);
}

void SoundManager::stopMusicChannel()
{
    if (musicChannel == -1) return;
    s3eSoundChannelStop(musicChannel);
    // The channel becomes free for effects again: give it its full volume back.
    s3eSoundChannelSetInt(musicChannel, S3E_CHANNEL_VOLUME, kFullVolume);
    musicChannel = -1;
}

void SoundManager::playMusic(const std::string& file)
{
    // A track still being decoded is under way as much as one that plays.
    if (file == currentMusic && (musicPlaying || music_.valid())) return;
    currentMusic = file;

    // The channel stops before musicData is freed, because the channel reads that buffer.
    stopMusicChannel();
    // Moving the pending future to dropped_ keeps its destructor from blocking here until the old
    // track finishes.
    dropPendingMusic();
    musicData.reset();
    musicSamples = 0;
    // currentMusic is already recorded, so unmuting later starts this track.
    if (musicMuted()) return;

    music_ = offTheGameThread(
        [path = file.empty() ? std::string() : platform::resolveRead(file)] { return decodeFile(path); });
}

void SoundManager::takeMusic(bool wait)
{
    if (!music_.valid() || (!wait && !isReady(music_))) return;
    Decoded track = music_.get();
    // A failed decode leaves no channel and musicPlaying unchanged; music_ is now invalid.
    if (!track.data) return;
    musicData = std::move(track.data);
    musicSamples = track.samples;

    // The volume comes from the settings, or 100 before bindSettings.
    musicChannel = s3eSoundGetFreeChannel();
    if (musicChannel == -1 ||
        s3eSoundChannelSetInt(musicChannel, S3E_CHANNEL_VOLUME, musicVolume()) != S3E_RESULT_SUCCESS ||
        s3eSoundChannelPlay(musicChannel, musicData.get(), static_cast<uint32_t>(musicSamples), 0, 0) !=
            S3E_RESULT_SUCCESS) {
        s3eDebugOutputString("error playing sound");
    }
    musicPlaying = true;
}

void SoundManager::dropPendingMusic()
{
    // Leaves music_ invalid, which lets playMusic restart the same track.
    if (music_.valid()) dropped_.push_back(std::move(music_));
}

void SoundManager::update()
{
    // Does nothing until bindSettings has supplied the callback.
    if (creatureJumps) creatureJumps(*this);
}

void SoundManager::playJumps(int32_t jumps, int32_t slot1, int32_t slot2, int32_t slot4)
{
    // From 8 up, all three sounds play; below that, bits pick them, so 5 plays slot1 and slot4,
    // and 6 plays slot2 and slot4.
    if (jumps > 7) {
        playSound(slot1);
        playSound(slot2);
        playSound(slot4);
    } else {
        if (jumps & 1) playSound(slot1);
        if (jumps & 2) playSound(slot2);
        if (jumps & 4) playSound(slot4);
    }
}

void SoundManager::stopMusicIfMuted()
{
    if (!musicMuted()) return;
    dropPendingMusic();
    stopMusicChannel();
    musicPlaying = false;
}

void SoundManager::followMusicMuted()
{
    // Unmuting finds musicPlaying false and music_ invalid, so the guard in playMusic lets the
    // current track decode again.
    if (musicMuted()) {
        dropPendingMusic();
        stopMusicChannel();
        musicPlaying = false;
    } else {
        playMusic(currentMusic);
    }
}
