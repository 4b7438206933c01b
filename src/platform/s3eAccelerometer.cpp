/*
 * Accelerometer stubs: starting always succeeds, stopping does nothing and every axis reads 0.
 */
#include "platform/s3eAccelerometer.h"

s3eResult s3eAccelerometerStart()
{
    return S3E_RESULT_SUCCESS;
}

void s3eAccelerometerStop()
{
}

int32_t s3eAccelerometerGetX()
{
    return 0;
}

int32_t s3eAccelerometerGetY()
{
    return 0;
}

int32_t s3eAccelerometerGetZ()
{
    return 0;
}
