/*
 * Reads the width and height a PNG or JPEG declares, through a byte reader, before any pixel is
 * decoded. readDeclaredImageSize tells the two formats apart by their first bytes and passes on to
 * pngSize or jpegSize. Every read goes through readExactly, and skip discards the segments not
 * needed. declaredImageSize feeds a file opened through the file layer, and imageSizeAllowed
 * bounds the result.
 */
#include "platform/ImageHeader.h"

#include <cstring>

#include "platform/s3eFile.h"

namespace gfx {

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian(const uint8_t* p, int bytes)
{
    // For example, bytes 00 00 0F A0 read as 4 bytes give 4000.
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    return value;
}

bool readExactly(const ByteReader& read, uint8_t* buffer, size_t count)
{
    while (count > 0) {
        // A reader may return fewer bytes than asked, so this loops. Zero means end of input, and
        // more than asked counts as failure.
        const size_t got = read(buffer, count);
        if (got == 0 || got > count)
            return false;
        buffer += got;
        count -= got;
    }
    return true;
}

bool skip(const ByteReader& read, size_t count)
{
    uint8_t scratch[512];
    while (count > 0) {
        // This discards in steps of at most 512 bytes; 1200 bytes go as 512, 512 and 176.
        const size_t step = count < sizeof scratch ? count : sizeof scratch;
        if (!readExactly(read, scratch, step))
            return false;
        count -= step;
    }
    return true;
}

// The first chunk after the signature must be IHDR: length 13, then width and height.
std::optional<ImageSize> pngSize(const ByteReader& read)
{
    uint8_t head[16];
    // The 16 bytes are the chunk length, the type, the width and the height, so the width sits at
    // offset 8.
    if (!readExactly(read, head, sizeof head) || std::memcmp(head + 4, "IHDR", 4) != 0
        || bigEndian(head, 4) != 13)
        return std::nullopt;
    return ImageSize{bigEndian(head + 8, 4), bigEndian(head + 12, 4)};
}

// Markers from the start of the image to the first start of frame (0xC0 to 0xCF
// except the table markers 0xC4, 0xC8 and 0xCC): precision, height, width. A scan
// before any frame, or the end of the bytes, declares nothing.
std::optional<ImageSize> jpegSize(const ByteReader& read)
{
    for (;;) {
        uint8_t byte = 0;
        // Each segment must begin exactly at 0xFF; any other byte ends the search.
        if (!readExactly(read, &byte, 1) || byte != 0xFF)
            return std::nullopt;
        uint8_t marker = 0xFF;
        while (marker == 0xFF)   // fill bytes
            if (!readExactly(read, &marker, 1))
                return std::nullopt;
        // TEM and the restart markers carry no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;   // markers without a segment
        // A second start of image, the end of image or the start of scan all end the search
        // without a frame.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return std::nullopt;
        uint8_t lengthBytes[2];
        if (!readExactly(read, lengthBytes, 2))
            return std::nullopt;
        const uint32_t length = bigEndian(lengthBytes, 2);
        // The length counts its own two bytes, so anything under 2 is invalid and the rest to skip
        // is length - 2.
        if (length < 2)
            return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) {
            if (!skip(read, length - 2))
                return std::nullopt;
            continue;
        }
        uint8_t sof[5];
        if (length < 2 + sizeof sof || !readExactly(read, sof, sizeof sof))
            return std::nullopt;
        // The frame header is precision, height and width, so width comes from offset 3 and height
        // from offset 1.
        return ImageSize{bigEndian(sof + 3, 2), bigEndian(sof + 1, 2)};
    }
}

} // namespace

std::optional<ImageSize> readDeclaredImageSize(const ByteReader& read)
{
    uint8_t start[2];
    if (!readExactly(read, start, sizeof start))
        return std::nullopt;
    // Otherwise the two bytes must be the first two of the PNG signature, and the other six are
    // read after them.
    if (start[0] == 0xFF && start[1] == 0xD8)
        return jpegSize(read);
    uint8_t rest[sizeof kPngSignature - sizeof start];
    if (std::memcmp(start, kPngSignature, sizeof start) != 0 || !readExactly(read, rest, sizeof rest)
        || std::memcmp(rest, kPngSignature + sizeof start, sizeof rest) != 0)
        return std::nullopt;
    return pngSize(read);
}

std::optional<ImageSize> declaredImageSize(const std::string& gamePath)
{
    s3eFile* file = s3eFileOpen(gamePath.c_str(), "rb");
    if (!file)
        return std::nullopt;
    // The file is closed whether or not a size was found.
    const auto size = readDeclaredImageSize([file](uint8_t* buffer, size_t count) {
        return static_cast<size_t>(s3eFileRead(buffer, 1, static_cast<uint32_t>(count), file));
    });
    s3eFileClose(file);
    return size;
}

bool imageSizeAllowed(const ImageSize& size)
{
    // A zero side is refused: 4096 x 4096 passes, while 4097 x 1 does not.
    return size.width >= 1 && size.height >= 1 && size.width <= kMaxImageSide && size.height <= kMaxImageSide;
}

} // namespace gfx
