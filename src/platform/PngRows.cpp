/*
 * Decodes a non-interlaced PNG with libpng into 4-byte pixels and writes them straight into the
 * caller's buffer at the given pitch. With reduction 1, each file row is read directly into its
 * output row. With reduction 2 or 4, up to that many rows are read into a scratch band, and
 * averageRows folds each block of the band into one output pixel. Blocks at the right or bottom
 * edge that are only partly filled are averaged over the pixels they hold.
 */
#include "platform/PngRows.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace gfx {

namespace {

// Averages the rows (each width pixels of 4 bytes) block by block into one row of out.
void averageRows(const uint8_t* rows, uint32_t rowCount, uint32_t width, int reduction, uint8_t* out)
{
    const size_t stride = static_cast<size_t>(width) * 4;
    const uint32_t k = static_cast<uint32_t>(reduction);
    uint32_t ox = 0, x0 = 0;
    // Only a full band of k rows takes the shift path; a short last band goes wholly through the
    // general loop below.
    if (rowCount == k) {
        // Whole blocks: k * k pixels, so the rounded mean is a shift (k is 2 or 4).
        const uint32_t shift = k == 2 ? 2 : 4;
        // Adding half before the shift rounds to nearest: for k = 2, a sum of 17 gives (17 + 2) >>
        // 2 = 4.
        const uint32_t half = (k * k) / 2;
        for (; x0 + k <= width; ++ox, x0 += k) {
            uint32_t sum[4] = {};
            for (uint32_t r = 0; r < k; ++r) {
                const uint8_t* p = rows + r * stride + static_cast<size_t>(x0) * 4;
                for (uint32_t c = 0; c < k * 4; ++c)
                    sum[c & 3] += p[c];
            }
            for (int c = 0; c < 4; ++c)
                out[ox * 4 + c] = static_cast<uint8_t>((sum[c] + half) >> shift);
        }
    }
    // Handles the columns left over when width is no multiple of k, or every column of a short
    // band. For width 5 and k = 2, the last block has 1 column; with 2 rows it averages n = 2
    // pixels, rounded to nearest.
    for (; x0 < width; ++ox, x0 += k) {
        const uint32_t columns = std::min(k, width - x0);
        uint32_t sum[4] = {};
        for (uint32_t r = 0; r < rowCount; ++r) {
            const uint8_t* p = rows + r * stride + static_cast<size_t>(x0) * 4;
            for (uint32_t c = 0; c < columns * 4; ++c)
                sum[c & 3] += p[c];
        }
        const uint32_t n = rowCount * columns;
        for (int c = 0; c < 4; ++c)
            out[ox * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
}

} // namespace

bool decodePngRows(const std::string& realPath, uint32_t width, uint32_t height, int reduction, bool bgra,
                   uint8_t* out, int pitch)
{
    if ((reduction != 1 && reduction != 2 && reduction != 4) || width == 0 || height == 0 || !out)
        return false;
    std::FILE* file = std::fopen(realPath.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Made before the jump point: libpng's errors jump back here, past no destructor.
    std::vector<uint8_t> rows(reduction > 1 ? static_cast<size_t>(width) * 4 * static_cast<size_t>(reduction) : 0);
    // It is volatile so that its value is well defined after libpng's error handling longjmps back
    // to the setjmp below.
    volatile bool decoded = false;
    // setjmp returns nonzero after a libpng error; decoded then stays false and the cleanup below
    // still runs.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        png_uint_32 w = 0, h = 0;
        int depth = 0, colour = 0, interlace = 0;
        png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
        // A size mismatch or an interlaced file leaves decoded false and reads no pixels.
        if (w == width && h == height && interlace == PNG_INTERLACE_NONE) {
            png_set_expand(png);   // palettes, low bit depths and transparency entries
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
            if (bgra)
                png_set_bgr(png);
            png_read_update_info(png, info);
            // After the transforms, each row must be exactly 4 bytes a pixel, or rows would not
            // fit out and the scratch band; otherwise nothing is read.
            if (png_get_rowbytes(png, info) == static_cast<size_t>(width) * 4) {
                const uint32_t k = static_cast<uint32_t>(reduction);
                for (uint32_t y = 0, oy = 0; y < height; y += k, ++oy) {
                    uint8_t* target = out + static_cast<size_t>(oy) * static_cast<size_t>(pitch);
                    if (k == 1) {
                        png_read_row(png, target, nullptr);
                        continue;
                    }
                    // The last band may be short: height 5 with k = 4 gives bands of 4 and 1 rows,
                    // so two output rows.
                    const uint32_t rowCount = std::min(k, height - y);
                    for (uint32_t r = 0; r < rowCount; ++r)
                        png_read_row(png, rows.data() + static_cast<size_t>(r) * width * 4, nullptr);
                    averageRows(rows.data(), rowCount, width, reduction, target);
                }
                decoded = true;
            }
        }
    }
    // This runs on success, failure or an error jump, and passes null for any struct that was
    // never created.
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    std::fclose(file);
    return decoded;
}

} // namespace gfx
