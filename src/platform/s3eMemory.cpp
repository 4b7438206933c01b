/*
 * Accepts the heap start-up calls and reports success without allocating or storing anything.
 */
#include "platform/s3eMemory.h"

s3eResult s3eMemoryHeapCreate(int32_t)
{
    return S3E_RESULT_SUCCESS;
}

s3eResult s3eMemorySetInt(int32_t, int32_t)
{
    return S3E_RESULT_SUCCESS;
}
