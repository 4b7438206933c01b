#pragma once
// The width and height a picture file declares in its header (a PNG's IHDR chunk,
// a JPEG's start-of-frame segment), read before any pixel is decoded. A decoder
// allocates for the declared size at once, so a small file declaring a huge
// picture would take gigabytes; such files are refused on this size first.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace gfx {

// Neither side of a picture may be larger (the largest sheets of the game are 4096x4096).
constexpr uint32_t kMaxImageSide = 4096;

struct ImageSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Reads up to count bytes into the buffer; returns how many it read (0 at the end).
using ByteReader = std::function<size_t(uint8_t* buffer, size_t count)>;

// The size a PNG or JPEG declares, read from its first byte on; nothing when the
// bytes are neither, or end before the size.
std::optional<ImageSize> readDeclaredImageSize(const ByteReader& read);
// The same for a file as the file layer names it (user root, then data root).
std::optional<ImageSize> declaredImageSize(const std::string& gamePath);

// Both sides from 1 to kMaxImageSide.
bool imageSizeAllowed(const ImageSize& size);

} // namespace gfx
