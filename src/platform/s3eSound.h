#pragma once
// Sound output: mono 16-bit samples played on mixing channels, with volume.
#include "platform/s3eTypes.h"

enum s3eSoundProperty { S3E_SOUND_OUTPUT_FREQ = 2 };
enum s3eSoundChannelProperty { S3E_CHANNEL_VOLUME = 3 };   // 0 to 256 (256 full)

s3eResult s3eSoundSetInt(int32_t property, int32_t value);
int32_t s3eSoundGetInt(int32_t property);
int32_t s3eSoundGetFreeChannel();                            // -1 when none is free
// Plays count mono 16-bit samples at the output rate; repeat 1 once, 0 for ever.
// The samples stay the caller's and must outlive the play.
s3eResult s3eSoundChannelPlay(int32_t channel, const int16_t* samples, uint32_t count, int32_t repeat, int32_t loopFrom);
s3eResult s3eSoundChannelSetInt(int32_t channel, int32_t property, int32_t value);
int32_t s3eSoundChannelGetInt(int32_t channel, int32_t property);
s3eResult s3eSoundChannelStop(int32_t channel);
void s3eSoundStopAllChannels();
// Ours: true once the sound device was asked for and could not be opened (no
// device, or none SDL can use); the game then plays without sound.
bool s3eSoundDeviceMissing();
