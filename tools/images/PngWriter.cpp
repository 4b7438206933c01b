/*
 * Writes a cairo ARGB32 image surface to a PNG file row by row, turning each row of premultiplied
 * pixels into straight RGBA in one reused buffer before libpng encodes it. Failures come back as
 * message strings, and libpng errors land in the setjmp branch.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace images {

namespace {

// Closes the file on every return path.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA bytes.
void unpremultiplyRow(const uint32_t* in, uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        const uint32_t p = in[x];
        const uint32_t a = p >> 24;
        uint8_t* o = out + 4 * x;
        // Fully transparent pixels become zero, avoiding a division by zero.
        if (a == 0) {
            o[0] = o[1] = o[2] = o[3] = 0;
            continue;
        }
        const uint32_t r = (p >> 16) & 0xff;
        const uint32_t g = (p >> 8) & 0xff;
        const uint32_t b = p & 0xff;
        // Adding a / 2 rounds to nearest: a = 128 and r = 64 give (16320 + 64) / 128 = 128; in
        // premultiplied data r is at most a, so results fit in 255.
        o[0] = uint8_t((r * 255 + a / 2) / a);
        o[1] = uint8_t((g * 255 + a / 2) / a);
        o[2] = uint8_t((b * 255 + a / 2) / a);
        o[3] = uint8_t(a);
    }
}

}  // namespace

std::string writePng(cairo_surface_t* surface, const std::string& path)
{
    // Flushing first makes pending drawing visible through the data pointer.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return "not an ARGB32 image surface";

    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return "cannot open " + path + " for writing";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "out of memory";
    }
    std::vector<uint8_t> row(size_t(width) * 4);
    // libpng jumps back here on an error; everything needing cleanup exists before this point, so
    // this return releases it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "PNG encoding failed for " + path;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 2);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        unpremultiplyRow(reinterpret_cast<const uint32_t*>(data + size_t(y) * stride), row.data(), width);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A failed flush or a set stream error flag means bytes never reached the file.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
        return "write error on " + path;
    return {};
}

}  // namespace images
