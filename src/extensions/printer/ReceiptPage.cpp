/*
 * Makes a cairo PDF surface that writes into a string and scales it so drawing is in device pixels
 * at kDeviceDpi. It then measures the monospace font into a Grid and draws each chunk of layOut's
 * result on its page. measureGrid does the same measuring on a recording surface and produces no
 * output. The surface and context are held by unique_ptr deleters, so a thrown PrintError still
 * releases them.
 */
#include "extensions/printer/ReceiptPage.h"

#include "extensions/printer/PrintError.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>

namespace receipt {

namespace {

// There are 2540 hundredths of a millimetre in an inch, so the A4 width of 21000 at 300 dpi gives
// round(2480.3) = 2480 pixels.
int toPixels(int hundredthsMm) { return static_cast<int>(std::lround(hundredthsMm * kDeviceDpi / 2540.0)); }
// PDF points are 1/72 inch, so 21000 gives about 595.3.
double toPoints(int hundredthsMm) { return hundredthsMm * 72.0 / 2540.0; }

struct SurfaceCloser { void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); } };
struct ContextCloser { void operator()(cairo_t* c) const { cairo_destroy(c); } };
using Surface = std::unique_ptr<cairo_surface_t, SurfaceCloser>;
using Context = std::unique_ptr<cairo_t, ContextCloser>;

// Device pixels in, PDF points out; the printer's font.
void prepare(cairo_t* cr)
{
    // After this scale one user unit is one device pixel. The font size in pixels keeps the text
    // at kFontPoints on paper: 10 points becomes about 41.7 pixels.
    cairo_scale(cr, 72.0 / kDeviceDpi, 72.0 / kDeviceDpi);
    cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontPoints * kDeviceDpi / 72.0);
}

// Latin-1 bytes as UTF-8, the form cairo draws.
std::string utf8(const std::string& latin1)
{
    std::string out;
    // Each byte becomes at most two UTF-8 bytes, for example 0xE9 becomes 0xC3 0xA9.
    out.reserve(latin1.size() * 2);
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

Grid measureWith(cairo_t* cr, const Media& media)
{
    Grid grid;
    grid.pageWidth = toPixels(media.width - media.left - media.right);
    grid.pageHeight = toPixels(media.length - media.top - media.bottom);
    if (grid.pageWidth <= 0 || grid.pageHeight <= 0)
        throw PrintError("GetDeviceCaps failed");
    cairo_text_extents_t text{};
    cairo_font_extents_t font{};
    // The cell width is half the advance of the two-character sample, rounded and then truncated:
    // an advance of 50.6 gives 51 / 2 = 25.
    cairo_text_extents(cr, utf8("\xCDj").c_str(), &text);
    cairo_font_extents(cr, &font);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || text.x_advance <= 0)
        throw PrintError("GetTextExtentPoint failed", cairo_status_to_string(cairo_status(cr)));
    // The line height is ascent plus descent, so there is no extra leading between lines.
    grid.lineHeight = static_cast<int>(std::lround(font.ascent + font.descent));
    grid.charWidth = static_cast<int>(std::lround(text.x_advance)) / 2;
    return grid;
}

// cairo's write callback appends each block of PDF bytes to the string passed as the closure and
// always reports success.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

Grid measureGrid(const Media& media)
{
    Surface surface(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    Context cr(cairo_create(surface.get()));
    prepare(cr.get());
    return measureWith(cr.get(), media);
}

std::string renderPdf(const std::string& text, const Media& media)
{
    std::string pdf;
    Surface surface(cairo_pdf_surface_create_for_stream(append, &pdf, toPoints(media.width), toPoints(media.length)));
    Context cr(cairo_create(surface.get()));
    prepare(cr.get());
    const Grid grid = measureWith(cr.get(), media);
    const Layout layout = layOut(text, grid);

    cairo_font_extents_t font{};
    cairo_font_extents(cr.get(), &font);
    // The printable area starts at the media's own borders.
    const double originX = toPixels(media.left), originY = toPixels(media.top);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    size_t next = 0;
    for (int page = 0; page < layout.pages; ++page) {
        // layOut emits chunks in page order, so one index walks them across all pages, and a page
        // with no chunks still becomes an empty PDF page.
        for (; next < layout.chunks.size() && layout.chunks[next].page == page; ++next) {
            const Chunk& chunk = layout.chunks[next];
            // A chunk's y is the top of its cell, but cairo places text on the baseline, so the
            // ascent is added.
            cairo_move_to(cr.get(), originX + chunk.x, originY + chunk.y + font.ascent);
            cairo_show_text(cr.get(), utf8(chunk.text).c_str());
        }
        cairo_show_page(cr.get());
        // cairo errors persist on the context, so one check per page catches a failure anywhere in
        // that page's drawing.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            throw PrintError("TextOutW failed", cairo_status_to_string(cairo_status(cr.get())));
    }
    // The context is destroyed before the surface is finished. Finishing flushes the last bytes
    // through append into pdf, and only then does the surface status cover the whole document.
    cr.reset();
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw PrintError("EndDoc failed", cairo_status_to_string(cairo_surface_status(surface.get())));
    return pdf;
}

} // namespace receipt
