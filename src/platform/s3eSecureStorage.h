#pragma once
#include "platform/s3eTypes.h"
// One blob kept in a file of the user root.
s3eResult s3eSecureStorageGet(void* data, uint16_t size);
s3eResult s3eSecureStoragePut(const void* data, uint16_t size);
