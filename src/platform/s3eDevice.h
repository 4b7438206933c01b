#pragma once
// The machine the game runs on: its properties, its pause, unpause and exit
// callbacks, the yield that gives it time, and the configuration lookup.
#include "platform/s3eTypes.h"

// Device properties: 0 OS id (5: Linux), 29 total memory in KiB.
enum s3eDeviceProperty { S3E_DEVICE_OS = 0, S3E_DEVICE_MEM_TOTAL = 29 };
// Device callbacks: 0 pause, 1 unpause, 2 exit (window closed or quit signal).
enum s3eDeviceCallback { S3E_DEVICE_PAUSE = 0, S3E_DEVICE_UNPAUSE = 1, S3E_DEVICE_EXIT = 2 };

int32_t s3eDeviceGetInt(int32_t property);
s3eResult s3eDeviceRegister(int32_t callback, s3eCallback fn, void* userData);
s3eResult s3eDeviceUnRegister(int32_t callback, s3eCallback fn);
// Gives the machine time: waits up to ms (real clock) or advances the virtual
// clock by ms, pumps window events and delivers the queued callbacks.
void s3eDeviceYield(int32_t ms = 0);
void s3eDeviceBacklightOn();
bool s3eDeviceCheckQuitRequest();
// Configuration lookup ("s3e", "SysAppVersion"): 0 when found, the value copied into out.
int32_t s3eConfigGetString(const char* group, const char* name, char* out /* 256 bytes */);
