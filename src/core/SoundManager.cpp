#include "core/SoundManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include <tremor/ivorbisfile.h>

#include "core/Game.h"
#include "level/QuorbleType.h"
#include "platform/Platform.h"
#include "platform/s3eDebug.h"
#include "platform/s3eMemory.h"
#include "platform/s3eSound.h"

namespace {

constexpr int kSoundHeap = 1;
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
    bool open = false;
    ~VorbisStream()
    {
        if (open) ov_clear(&file);
    }
};

} // namespace

const char* SoundManager::slotFile(int slot)
{
    return slot >= 0 && slot < kSlotCount ? kSlotFiles[slot] : nullptr;
}

SoundManager::SoundManager()
    : bgmMuted(&ownBgmMuted), sfxMuted(&ownSfxMuted), bgmVolume(&ownBgmVolume)
{
    s3eMemoryHeapCreate(kSoundHeap);
    for (int slot = 1; slot < kSlotCount; ++slot) {
        if (const char* file = kSlotFiles[slot]) loadSlot(slot, file);
    }
    s3eSoundSetInt(S3E_SOUND_OUTPUT_FREQ, 44100);
}

SoundManager::~SoundManager()
{
    // Channels may still read our buffers: stop them before the buffers go.
    s3eSoundStopAllChannels();
}

void SoundManager::bindSettings()
{
    Game* game = Game::instance();
    bgmMuted = &game->settings.bgm_muted;
    sfxMuted = &game->settings.sfx_muted;
    bgmVolume = &game->settings.bgm_volume;
    creatureKinds = &game->creatureKinds;
    bound = true;
}

bool SoundManager::loadSlot(int slot, const std::string& file)
{
    if (slot < 0 || slot >= kSlotCount) return false;
    slotData[slot] = decodeOgg(file, slotSamples[slot]);
    return slotData[slot] != nullptr;
}

std::unique_ptr<int16_t[]> SoundManager::decodeOgg(const std::string& file, int& samples)
{
    samples = 0;
    Game* game = bound ? Game::existing() : nullptr;
    if (game) game->showLoadingScreen("Loading...");

    std::unique_ptr<int16_t[]> out;
    long total = 0;
    {
        const std::string path = file.empty() ? std::string() : platform::resolveRead(file);
        std::FILE* handle = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
        if (!handle) return nullptr;

        VorbisStream stream;
        if (ov_open(handle, &stream.file, nullptr, 0) != 0) {
            std::fclose(handle);
            return nullptr;
        }
        stream.open = true;

        const vorbis_info* info = ov_info(&stream.file, -1);
        const ogg_int64_t pcmTotal = ov_pcm_total(&stream.file, -1);
        if (!info || info->channels != 1 || pcmTotal < 0 || pcmTotal > INT_MAX) return nullptr;
        total = static_cast<long>(pcmTotal);

        // Zero-filled, so a stream shorter than its stated length ends in silence.
        s3eMemorySetInt(0, kSoundHeap);
        out = std::make_unique<int16_t[]>(static_cast<size_t>(total));
        s3eMemorySetInt(0, 0);

        char buffer[4096];
        long written = 0;
        int bitstream = 0;
        for (;;) {
            const long bytes = ov_read(&stream.file, buffer, sizeof buffer, &bitstream);
            if (bytes == 0) break;
            if (bytes < 0) return nullptr;
            const long count = std::min(bytes / 2, total - written);
            std::memcpy(out.get() + written, buffer, static_cast<size_t>(count) * 2);
            written += count;
        }
    }

    if (game) game->resetFrameTimer();
    samples = static_cast<int>(total);
    return out;
}

void SoundManager::playSound(int slot)
{
    if (slot < 0 || slot >= kSlotCount || !slotData[slot] || *sfxMuted) return;
    const int channel = s3eSoundGetFreeChannel();
    if (channel == -1) return;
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
    if (file == currentMusic && musicPlaying) return;
    currentMusic = file;

    stopMusicChannel();
    musicData.reset();
    musicSamples = 0;
    if (*bgmMuted) return;

    musicData = decodeOgg(file, musicSamples);
    if (!musicData) return;

    musicChannel = s3eSoundGetFreeChannel();
    if (musicChannel == -1 ||
        s3eSoundChannelSetInt(musicChannel, S3E_CHANNEL_VOLUME, *bgmVolume) != S3E_RESULT_SUCCESS ||
        s3eSoundChannelPlay(musicChannel, musicData.get(), static_cast<uint32_t>(musicSamples), 0, 0) !=
            S3E_RESULT_SUCCESS) {
        s3eDebugOutputString("error playing sound");
    }
    musicPlaying = true;
}

void SoundManager::update()
{
    if (!creatureKinds) return;
    for (auto& entry : *creatureKinds) {
        QuorbleType& kind = entry.second;
        const int count = kind.jumpCount;
        if (count > 7) {
            playSound(kind.soundJump1);
            playSound(kind.soundJump2);
            playSound(kind.soundJump4);
        } else {
            if (count & 1) playSound(kind.soundJump1);
            if (count & 2) playSound(kind.soundJump2);
            if (count & 4) playSound(kind.soundJump4);
        }
        kind.jumpCount = 0;
    }
}

void SoundManager::stopMusicIfMuted()
{
    if (!*bgmMuted) return;
    stopMusicChannel();
    musicPlaying = false;
}

bool SoundManager::toggleMusic()
{
    *bgmMuted = !*bgmMuted;
    if (*bgmMuted) {
        stopMusicChannel();
        musicPlaying = false;
    } else {
        playMusic(currentMusic);
    }
    return *bgmMuted;
}

bool SoundManager::toggleEffects()
{
    *sfxMuted = !*sfxMuted;
    return *sfxMuted;
}
