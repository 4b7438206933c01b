#pragma once
// The secure store's one blob, kept in a file of the user root.
#include "platform/s3eTypes.h"
// One blob kept in a file of the user root.
s3eResult s3eSecureStorageGet(void* data, uint16_t size);
s3eResult s3eSecureStoragePut(const void* data, uint16_t size);
// Keeps the blob beside its file with ".damaged" appended (replacing an older
// copy in one step): for a blob the game could not read, before it is replaced.
// The copy is a second name for the same bytes where the disk allows it, so it is
// kept on a full disk too.
s3eResult s3eSecureStorageKeepDamaged();
