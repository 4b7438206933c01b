#pragma once
// Common types of our platform layer. The game talks to the machine only through
// the s3e* operations declared in this folder; they are implemented over SDL2.
#include <cstdint>

typedef int32_t s3eResult;               // 0 success, 1 error
enum { S3E_RESULT_SUCCESS = 0, S3E_RESULT_ERROR = 1 };
typedef int32_t (*s3eCallback)(void* systemData, void* userData);
