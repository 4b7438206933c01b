#pragma once
// The secure store's one blob, kept in a file of the user root.
#include "platform/s3eTypes.h"
// One blob kept in a file of the user root.
s3eResult s3eSecureStorageGet(void* data, uint16_t size);
s3eResult s3eSecureStoragePut(const void* data, uint16_t size);
// Copies the blob beside its file with ".damaged" appended (replacing an older
// copy in one step): for a blob the game could not read, before it is replaced.
s3eResult s3eSecureStorageKeepDamaged();
