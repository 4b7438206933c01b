#pragma once
// The MD5 digest (RFC 1321) of a stream of bytes, for the digests the settings
// files are stored with. Our own few lines: a cryptographic library loaded for
// this alone would cost the game megabytes of resident memory and part of its
// start-up.
#include <array>
#include <cstddef>
#include <cstdint>

class Md5 {
public:
    void update(const uint8_t* data, size_t length);
    // The digest of everything given; the object is spent afterwards.
    std::array<uint8_t, 16> finish();

private:
    void block(const uint8_t* data);

    uint32_t state_[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    uint64_t length_ = 0;   // bytes given
    uint8_t buffer_[64] = {};
    size_t buffered_ = 0;
};
