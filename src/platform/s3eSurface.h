#pragma once
// The window's surface: its size in pixels and the size-change callback.
#include "platform/s3eTypes.h"

// 0 width, 1 height (pixels of the window); 4 and 5 the device's pixel dimensions.
enum s3eSurfaceProperty { S3E_SURFACE_WIDTH = 0, S3E_SURFACE_HEIGHT = 1,
                          S3E_SURFACE_DEVICE_WIDTH = 4, S3E_SURFACE_DEVICE_HEIGHT = 5 };
enum s3eSurfaceCallback { S3E_SURFACE_SCREENSIZE = 1 };

int32_t s3eSurfaceGetInt(int32_t property);
s3eResult s3eSurfaceRegister(int32_t callback, s3eCallback fn, void* userData);
s3eResult s3eSurfaceUnRegister(int32_t callback, s3eCallback fn);
