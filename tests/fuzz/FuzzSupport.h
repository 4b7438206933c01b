#pragma once
// What every fuzz target shares: the platform brought up once per process on the
// virtual clock, over the shipped data root and a fresh temporary user root, and
// the fuzzer's bytes written as a file where the game reads it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Starts the platform once (later calls do nothing): data root from
// QUORBLE_DATA_DIR, else the repository's data folder; a temporary user root that
// is removed at exit. With graphics the window and renderer are opened too (dummy
// video driver unless one is set).
void startPlatform(bool graphics = false);

// Writes the bytes as the file at gamePath in the user root, folders made.
void writeUserFile(const std::string& gamePath, const uint8_t* data, size_t size);
void writeUserFile(const std::string& gamePath, const std::string& text);

} // namespace fuzz
