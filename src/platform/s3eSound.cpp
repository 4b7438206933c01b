#include "platform/s3eSound.h"

#include "platform/PlatformState.h"

// Placeholder until the mixer-backed version lands: no audio.
s3eResult s3eSoundSetInt(int32_t, int32_t) { return S3E_RESULT_SUCCESS; }
int32_t s3eSoundGetInt(int32_t property) { return property == S3E_SOUND_OUTPUT_FREQ ? 44100 : 0; }
int32_t s3eSoundGetFreeChannel() { return -1; }
s3eResult s3eSoundChannelPlay(int32_t, const int16_t*, uint32_t, int32_t, int32_t) { return S3E_RESULT_ERROR; }
s3eResult s3eSoundChannelSetInt(int32_t, int32_t, int32_t) { return S3E_RESULT_ERROR; }
int32_t s3eSoundChannelGetInt(int32_t, int32_t) { return 0; }
s3eResult s3eSoundChannelStop(int32_t) { return S3E_RESULT_ERROR; }
void s3eSoundStopAllChannels() {}
void platform::detail::shutdownSound() {}
