#pragma once
// Our own blitter for SDL's software renderer: axis-aligned textured quads,
// scaled or not, mirrored or not, and turned ones, in one colour, blended or
// added straight into a 32-bit pixel buffer. Functions over pixel buffers (no
// SDL here), and a store of small stretched pictures, so that they can be
// tested and measured on their own.
//
// SDL's software renderer draws such quads through its general blitters, with
// whole-picture intermediate surfaces for every scaled or mirrored copy. Here a
// texture's rows are classified once, when it is decoded: fully transparent
// stretches are skipped, fully opaque ones copied, only the rest blended; the
// blend works on 4 (SSE2) or 8 (AVX2, where the processor has it) pixels at a
// time. The look is SDL's: straight alpha, linear filtering, the quad's colour
// modulating each channel; the sums are done premultiplied.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace blit {

// A 32-bit pixel buffer, the alpha channel in each pixel's top byte (bits
// 24-31); the other three channels in the same order in every buffer drawn
// together. pitch counts pixels.
struct Pixels {
    uint32_t* data = nullptr;
    int width = 0, height = 0, pitch = 0;
};
struct ConstPixels {
    const uint32_t* data = nullptr;
    int width = 0, height = 0, pitch = 0;
};

// What a picture's rows hold: in each row, the runs of pixels that are not
// fully transparent, each fully opaque or mixed. Short opaque stretches and
// short gaps inside a run are taken into a mixed run (the blend costs less
// than switching between copies).
class Spans {
public:
    struct Run {
        uint16_t begin, end;   // columns [begin, end)
        bool opaque;
    };
    static Spans of(ConstPixels picture);
    int height() const { return static_cast<int>(rowStart_.empty() ? 0 : rowStart_.size() - 1); }
    const Run* begin(int row) const { return runs_.data() + rowStart_[static_cast<std::size_t>(row)]; }
    const Run* end(int row) const { return runs_.data() + rowStart_[static_cast<std::size_t>(row) + 1]; }
    // Every pixel of the picture is fully opaque.
    bool allOpaque() const { return allOpaque_; }
    // Bytes held (for memory accounting in tests).
    std::size_t bytes() const { return runs_.capacity() * sizeof(Run) + rowStart_.capacity() * sizeof(uint32_t); }

private:
    std::vector<Run> runs_;
    std::vector<uint32_t> rowStart_;
    bool allOpaque_ = false;
};

enum class Blend {
    Blend,   // straight alpha over what is there
    Add,     // colour times alpha added, the target's alpha kept
};

// One quad: where it lands, which pixels of the source it shows, mirrored along
// either axis, and the colour (a factor of 255 for each byte of a pixel, in
// memory order: the alpha factor is factors[3]).
struct Quad {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // target rectangle [x0, x1) x [y0, y1)
    int sx = 0, sy = 0, sw = 0, sh = 0;   // source rectangle, inside the source
    bool flipX = false, flipY = false;
    uint8_t factors[4] = {255, 255, 255, 255};
    Blend blend = Blend::Blend;
};

// The row functions a draw uses: one set for each instruction set.
struct RowKernels {
    const char* name;
    // dst = src over dst; factors (4, in memory order) modulate src first, or null.
    void (*blend)(uint32_t* dst, const uint32_t* src, int count, const uint8_t* factors);
    // dst = dst + src colour times its alpha (saturated), dst alpha kept.
    void (*add)(uint32_t* dst, const uint32_t* src, int count, const uint8_t* factors);
};
const RowKernels& sse2Kernels();
// Null when the processor lacks AVX2.
const RowKernels* avx2Kernels();
// AVX2 where the processor has it, else SSE2 (chosen once, at the first call).
const RowKernels& bestKernels();

// How the rows of a scaled quad are stretched: both ways give the same pixels.
// Auto takes the faster one for the quad; the others are for comparing them.
enum class Stretch {
    Auto,
    TwoPasses,      // the source rows mixed down over the columns read, then across
    PixelByPixel,   // each target pixel mixes its four source pixels
};

// Buffers a draw reuses, so that drawing does not allocate once warmed up.
struct Scratch {
    Stretch stretch = Stretch::Auto;   // how scaled quads' rows are stretched
    struct Tap {
        int first, second;
        uint32_t weight;   // share of second, of 256
    };
    std::vector<Tap> across, down;
    std::vector<uint16_t> shares;     // the across taps' weights, one for each byte of a pixel
    std::vector<int32_t> firsts, seconds;   // the across taps' columns, each in a row of its own
    std::vector<uint32_t> row, columns;
};

// Draws quad from source into target, clipped to the target. spans, when given,
// must be those of source.
void draw(Pixels target, ConstPixels source, const Spans* spans, const Quad& quad, Scratch& scratch,
          const RowKernels& kernels = bestKernels());

// Small scaled pictures drawn again and again at one size (a level's block
// tiles and creatures at the camera's zoom): their stretched pixels are kept,
// and each draw only colours, blends and copies them, the same pixels as draw
// gives. A stretch is kept for the picture's spans (held, so that they stand
// for the same pixels while kept), its source rectangle, drawn size and
// mirrors; at most kBudget pixels in all, the least recently used dropped first.
class StretchCache {
public:
    static constexpr std::size_t kLargest = 128 * 128;   // pixels of the largest stretch kept
    static constexpr std::size_t kBudget = 256 * 1024;   // pixels kept in all

    // Draws quad as draw does, from its kept stretch (made first when there is
    // none). False, drawing nothing, for a quad it does not keep (unscaled,
    // larger than kLargest, no spans): the caller draws it.
    bool draw(Pixels target, ConstPixels source, const std::shared_ptr<const Spans>& spans, const Quad& quad,
              Scratch& scratch, const RowKernels& kernels = bestKernels());
    std::size_t keptPixels() const { return kept_; }

private:
    struct Key {
        const Spans* spans;
        int sx, sy, sw, sh, w, h;
        bool flipX, flipY;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Stretched {
        std::shared_ptr<const Spans> spans;
        struct Row {
            int from = 0, to = 0;   // the columns with ink (none: from == to)
            bool opaque = false;
        };
        std::vector<Row> rows;
        std::vector<uint32_t> pixels;   // w x h, not modulated
        uint64_t used = 0;
    };
    std::unordered_map<Key, Stretched, KeyHash> stretches_;
    std::size_t kept_ = 0;
    uint64_t draws_ = 0;
};

// The first target row from which quad, drawn into a target height rows high,
// covers every pixel of its columns [x0, x1) with an opaque one, each row down
// to its last on the target: the rows drawn only from source rows that are
// fully opaque across the quad's source rectangle (both, where it is scaled),
// at full alpha under the plain blend. Its last row on the target (past
// every row it covers) where that row is not covered. spans are the source's.
int opaqueRowsFrom(const Spans& spans, const Quad& quad, int height, Scratch& scratch);

// One triangle of a turned quad, as SDL's software renderer maps it: corners on
// the target in half pixels, and the source pixel each corner shows. Target
// pixels whose centres lie inside (edges shared by two triangles belong to one
// of them) show the source pixel their centre maps to, nearest, as SDL picks it;
// one colour modulates them, blended or added.
struct Triangle {
    int x[3] = {}, y[3] = {};   // target corners, half pixels
    int u[3] = {}, v[3] = {};   // source pixels at the corners
    uint8_t factors[4] = {255, 255, 255, 255};
    Blend blend = Blend::Blend;
};
void draw(Pixels target, ConstPixels source, const Triangle& triangle, Scratch& scratch,
          const RowKernels& kernels = bestKernels());

} // namespace blit
