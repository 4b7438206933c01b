/*
 * Plays callers' sample buffers on sixteen SDL_mixer channels and opens the audio device the first
 * time a channel is asked for or played. Each slot keeps the chunk record over the caller's
 * samples and a volume from 0 to 256. A volume set while the device is closed is stored and
 * applied when the device opens. shutdownSound frees every record and resets all state, so the
 * next request tries the device again.
 */
#include "platform/s3eSound.h"

#include "platform/PlatformState.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

// Sound channels are SDL_mixer channels. The mixer runs mono, 16-bit, 44100 Hz
// (SDL converts to whatever the device wants), so the caller's samples are played
// in place: a chunk only points at them.

namespace {

constexpr int kChannels = 16;

struct Channel {
    Mix_Chunk* chunk = nullptr;   // refers to the caller's samples, never owns them
    int32_t volume = 256;
};

// Set at the first open attempt, whether or not it succeeds, so a missing device is probed only
// once.
bool gTried = false;
bool gOpen = false;
int32_t gOutputFreq = 44100;
Channel gChannels[kChannels];

int mixerVolume(int32_t volume)
{
    // Example, with the mixer's maximum of 128: volume 128 becomes 64, and 300 is clamped to 256
    // and becomes 128.
    return std::clamp(volume, 0, 256) * MIX_MAX_VOLUME / 256;
}

bool audioReady()
{
    if (gOpen || gTried)
        return gOpen;
    gTried = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("No audio: %s", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        SDL_Log("Can not open audio: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Volumes that were stored before the device opened are applied here.
    Mix_AllocateChannels(kChannels);
    for (int i = 0; i < kChannels; ++i)
        Mix_Volume(i, mixerVolume(gChannels[i].volume));
    gOpen = true;
    return true;
}

bool validChannel(int32_t channel)
{
    return channel >= 0 && channel < kChannels;
}

void dropChunk(int32_t channel)
{
    Channel& c = gChannels[channel];
    if (!c.chunk)
        return;
    Mix_HaltChannel(channel);
    Mix_FreeChunk(c.chunk);   // frees the chunk record only: the samples are the caller's
    c.chunk = nullptr;
}

} // namespace

bool s3eSoundDeviceMissing()
{
    return gTried && !gOpen;
}

s3eResult s3eSoundSetInt(int32_t property, int32_t value)
{
    if (property != S3E_SOUND_OUTPUT_FREQ || value <= 0)
        return S3E_RESULT_ERROR;
    // The rate is only stored and reported back by s3eSoundGetInt; the mixer is always opened at
    // 44100.
    gOutputFreq = value;
    return S3E_RESULT_SUCCESS;
}

int32_t s3eSoundGetInt(int32_t property)
{
    return property == S3E_SOUND_OUTPUT_FREQ ? gOutputFreq : 0;
}

int32_t s3eSoundGetFreeChannel()
{
    if (!audioReady())
        return -1;
    for (int i = 0; i < kChannels; ++i)
        if (!Mix_Playing(i))
            return i;
    return -1;
}

s3eResult s3eSoundChannelPlay(int32_t channel, const int16_t* samples, uint32_t count, int32_t repeat, int32_t)
{
    // The cap on count keeps the byte length count * 2 below 2^31.
    if (!validChannel(channel) || !samples || count == 0 || count > 0x7fffffffu / 2 || !audioReady())
        return S3E_RESULT_ERROR;
    // Halts the channel and frees its old record before the slot takes the new one.
    dropChunk(channel);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples)), count * 2);
    if (!chunk)
        return S3E_RESULT_ERROR;
    gChannels[channel].chunk = chunk;
    // Repeat 1 gives 0 extra loops, so the sound plays once, and 3 gives 2. Zero or a negative
    // repeat gives -1, which loops until stopped.
    const int loops = repeat <= 0 ? -1 : repeat - 1;
    Mix_Volume(channel, mixerVolume(gChannels[channel].volume));
    // This succeeds only if the mixer started the chunk on the requested channel.
    return Mix_PlayChannel(channel, chunk, loops) == channel ? S3E_RESULT_SUCCESS : S3E_RESULT_ERROR;
}

s3eResult s3eSoundChannelSetInt(int32_t channel, int32_t property, int32_t value)
{
    if (!validChannel(channel) || property != S3E_CHANNEL_VOLUME)
        return S3E_RESULT_ERROR;
    gChannels[channel].volume = std::clamp(value, 0, 256);
    // While the device is closed, the stored value waits for audioReady to apply it.
    if (gOpen)
        Mix_Volume(channel, mixerVolume(value));
    return S3E_RESULT_SUCCESS;
}

int32_t s3eSoundChannelGetInt(int32_t channel, int32_t property)
{
    if (!validChannel(channel) || property != S3E_CHANNEL_VOLUME)
        return -1;
    return gChannels[channel].volume;
}

s3eResult s3eSoundChannelStop(int32_t channel)
{
    if (!validChannel(channel))
        return S3E_RESULT_ERROR;
    // Halting keeps the chunk record until the next play on the channel or shutdown.
    if (gOpen)
        Mix_HaltChannel(channel);
    return S3E_RESULT_SUCCESS;
}

void s3eSoundStopAllChannels()
{
    if (gOpen)
        Mix_HaltChannel(-1);
}

void platform::detail::shutdownSound()
{
    if (gOpen) {
        for (int i = 0; i < kChannels; ++i)
            dropChunk(i);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    gOpen = false;
    gTried = false;
    gOutputFreq = 44100;
    for (Channel& c : gChannels)
        c = Channel{};
}
