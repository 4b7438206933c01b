#pragma once
// The accelerometer: a desktop has none.
#include "platform/s3eTypes.h"

// A desktop has no accelerometer: it starts and reads 0.
s3eResult s3eAccelerometerStart();
void s3eAccelerometerStop();
int32_t s3eAccelerometerGetX();
int32_t s3eAccelerometerGetY();
int32_t s3eAccelerometerGetZ();
