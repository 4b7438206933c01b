#include "platform/Blitter.h"
#include "platform/BlitterKernels.h"

#include <algorithm>
#include <cstring>

namespace blit {

namespace {

// Inside a run, gaps of fully transparent pixels shorter than this are blended
// through; opaque stretches shorter than this are blended rather than copied.
constexpr int kShortGap = 8;
constexpr int kShortOpaque = 16;
// A scaled row is stretched in two passes while the source columns its taps
// read are at most this many times its pixels (see drawScaled).
constexpr int kTwoPassColumns = 3;


// The taps of target pixels [from, to) of a side that spans [d0, d0 + dLen) on
// the target and [s0, s0 + sLen) in the source, mirrored or not: pixel centres
// map onto pixel centres in 16.16 fixed point, the weights have 7 bits (as SDL
// stretches), and the source is never read outside its span.
void sideTaps(std::vector<Scratch::Tap>& taps, int from, int to, int d0, int dLen, int s0, int sLen, bool mirrored)
{
    taps.resize(static_cast<size_t>(to - from));
    const int64_t step = (int64_t{sLen} << 16) / dLen;
    const int64_t start = (int64_t{1} << 15) * sLen / dLen - (int64_t{1} << 15);
    // Source pixel k of the span as read: mirrored, the span runs backwards.
    const auto source = [&](int64_t k) { return static_cast<int>(mirrored ? s0 + sLen - 1 - k : s0 + k); };
    for (int d = from; d < to; ++d) {
        const int64_t at = start + (d - d0) * step;
        Scratch::Tap& tap = taps[static_cast<size_t>(d - from)];
        const int64_t i = at >> 16;
        if (at < 0 || sLen == 1) {
            tap = Scratch::Tap{source(0), source(0), 0};
        } else if (i > sLen - 2) {
            tap = Scratch::Tap{source(sLen - 1), source(sLen - 1), 0};
        } else {
            tap.first = source(i);
            tap.second = source(i + 1);
            tap.weight = static_cast<uint32_t>((at >> 9) & 127) * 2;
        }
    }
}

bool anyFactor(const uint8_t* factors)
{
    return factors[0] != 255 || factors[1] != 255 || factors[2] != 255 || factors[3] != 255;
}

// A stretch of pixels drawn by kind: copied when they replace what is there,
// else blended or added.
void drawRun(uint32_t* dst, const uint32_t* src, int count, bool opaque, const uint8_t* factors, Blend blend,
             const RowKernels& kernels)
{
    if (blend == Blend::Add)
        kernels.add(dst, src, count, factors);
    else if (opaque && !factors)
        std::memcpy(dst, src, static_cast<size_t>(count) * 4);
    else
        kernels.blend(dst, src, count, factors);
}

void drawUnscaled(Pixels target, ConstPixels source, const Spans* spans, const Quad& q, int left, int top, int right,
                  int bottom, Scratch& scratch, const RowKernels& kernels)
{
    const uint8_t* factors = anyFactor(q.factors) ? q.factors : nullptr;
    const int width = right - left;
    // Source columns [c0, c1) land on the target's [left, right), read backwards
    // when mirrored.
    const int c0 = q.flipX ? q.sx + (q.x1 - right) : q.sx + (left - q.x0);
    const int c1 = c0 + width;
    if (q.flipX)
        scratch.row.resize(static_cast<size_t>(width));
    for (int y = top; y < bottom; ++y) {
        const int sy = q.flipY ? q.sy + (q.y1 - 1 - y) : q.sy + (y - q.y0);
        const uint32_t* srcRow = source.data + static_cast<ptrdiff_t>(sy) * source.pitch;
        uint32_t* dstRow = target.data + static_cast<ptrdiff_t>(y) * target.pitch + left;
        const Spans::Run whole{static_cast<uint16_t>(c0), static_cast<uint16_t>(c1), false};
        const Spans::Run* run = spans ? spans->begin(sy) : &whole;
        const Spans::Run* end = spans ? spans->end(sy) : &whole + 1;
        if (q.flipX && run != end) {
            // The row's pixels in target order; source column c lands at c1 - 1 - c.
            for (int i = 0; i < width; ++i)
                scratch.row[static_cast<size_t>(i)] = srcRow[c1 - 1 - i];
        }
        for (; run != end; ++run) {
            const int b = std::max<int>(run->begin, c0), e = std::min<int>(run->end, c1);
            if (b >= e)
                continue;
            if (q.flipX)
                drawRun(dstRow + (c1 - e), scratch.row.data() + (c1 - e), e - b, run->opaque, factors, q.blend, kernels);
            else
                drawRun(dstRow + (b - c0), srcRow + b, e - b, run->opaque, factors, q.blend, kernels);
        }
    }
}

// Columns [inkBegin, inkEnd) of a row hold every pixel of it that is not fully
// transparent; false when none is.
bool inkOf(const Spans* spans, int row, int& inkBegin, int& inkEnd)
{
    if (spans->begin(row) == spans->end(row))
        return false;
    inkBegin = spans->begin(row)->begin;
    inkEnd = (spans->end(row) - 1)->end;
    return true;
}

// The row is one opaque run over the source columns [from, to).
bool opaqueOver(const Spans* spans, int row, int from, int to)
{
    return spans->end(row) - spans->begin(row) == 1 && spans->begin(row)->opaque && spans->begin(row)->begin <= from &&
           spans->begin(row)->end >= to;
}

// The rows [top, bottom) of a scaled quad stretched over its target columns
// [left, right). For each row that shows any ink, place(y, from, to, opaque)
// says where the row's pixels [from, to) (counted from left) are to go; they
// are written there, modulated by factors when given, and then
// done(y, from, to, opaque, out) is called with where they went. opaque: both
// source rows of the target row are fully opaque across the source rectangle.
template <class Place, class Done>
void stretchRows(ConstPixels source, const Spans* spans, const Quad& q, int left, int top, int right, int bottom,
                 const uint8_t* factors, Scratch& scratch, const RowKernels& kernels, Place&& place, Done&& done)
{
    sideTaps(scratch.across, left, right, q.x0, q.x1 - q.x0, q.sx, q.sw, q.flipX);
    sideTaps(scratch.down, top, bottom, q.y0, q.y1 - q.y0, q.sy, q.sh, q.flipY);
    const int count = right - left;
    scratch.row.resize(static_cast<size_t>(count));
    // The AVX2 kernel set also brings the AVX2 passes of the stretch.
    [[maybe_unused]] const bool avx2 = &kernels == avx2Kernels();
    // Two passes while a row's taps read at most kTwoPassColumns source columns
    // for each target pixel: mixing those down four at a time costs less than
    // mixing two of them down for each target pixel. A picture shrunk further
    // is stretched pixel by pixel. Both give the same pixels.
    const bool byPixel = scratch.stretch == Stretch::PixelByPixel ||
                         (scratch.stretch == Stretch::Auto && q.sw > kTwoPassColumns * (q.x1 - q.x0));
    if (!byPixel) {
        // Each target pixel's share of its right column, in the four lanes of its bytes.
        scratch.shares.resize(static_cast<size_t>(count) * 4);
        for (size_t x = 0; x < static_cast<size_t>(count); ++x)
            std::fill_n(scratch.shares.begin() + static_cast<ptrdiff_t>(4 * x), 4,
                        static_cast<uint16_t>(scratch.across[x].weight));
        scratch.columns.resize(static_cast<size_t>(source.width));
#if defined(__SSE2__)
        if (avx2) {
            scratch.firsts.resize(static_cast<size_t>(count));
            scratch.seconds.resize(static_cast<size_t>(count));
            for (size_t x = 0; x < static_cast<size_t>(count); ++x) {
                scratch.firsts[x] = scratch.across[x].first;
                scratch.seconds[x] = scratch.across[x].second;
            }
        }
#endif
    }
    const Scratch::Tap* across = scratch.across.data();
    for (int y = top; y < bottom; ++y) {
        const Scratch::Tap& row = scratch.down[static_cast<size_t>(y - top)];
        int from = 0, to = count;
        bool opaque = false;
        if (spans) {
            int b0 = 0, e0 = 0, b1 = 0, e1 = 0;
            const bool upperInk = inkOf(spans, row.first, b0, e0);
            const bool lowerInk = inkOf(spans, row.second, b1, e1);
            if (!upperInk && !lowerInk)
                continue;
            const int inkBegin = upperInk && lowerInk ? std::min(b0, b1) : upperInk ? b0 : b1;
            const int inkEnd = upperInk && lowerInk ? std::max(e0, e1) : upperInk ? e0 : e1;
            // Leave out the target pixels whose taps all lie outside the ink.
            const auto outside = [&](const Scratch::Tap& t) {
                return (t.first < inkBegin && t.second < inkBegin) || (t.first >= inkEnd && t.second >= inkEnd);
            };
            while (from < to && outside(across[from]))
                ++from;
            while (to > from && outside(across[to - 1]))
                --to;
            if (from == to)
                continue;
            opaque = opaqueOver(spans, row.first, q.sx, q.sx + q.sw) &&
                     opaqueOver(spans, row.second, q.sx, q.sx + q.sw);
        }
        const uint32_t* upper = source.data + static_cast<ptrdiff_t>(row.first) * source.pitch;
        const uint32_t* lower = source.data + static_cast<ptrdiff_t>(row.second) * source.pitch;
        uint32_t* out = place(y, from, to, opaque);
        if (byPixel) {
            stretchRowByPixel(upper, lower, row.weight, across + from, to - from, out, factors);
        } else {
            // The source columns the row's taps read (backwards when mirrored).
            const Scratch::Tap &head = across[from], &tail = across[to - 1];
            const int firstColumn = std::min({head.first, head.second, tail.first, tail.second});
            const int lastColumn = std::max({head.first, head.second, tail.first, tail.second});
            const uint32_t* columns = upper;
            if (row.weight != 0 && row.first != row.second) {
#if defined(__SSE2__)
                if (avx2)
                    mixDownAvx2(upper, lower, row.weight, firstColumn, lastColumn + 1, scratch.columns.data());
                else
#endif
                    mixDown(upper, lower, row.weight, firstColumn, lastColumn + 1, scratch.columns.data());
                columns = scratch.columns.data();
            }
            const uint16_t* shares = scratch.shares.data() + 4 * static_cast<ptrdiff_t>(from);
#if defined(__SSE2__)
            if (avx2)
                mixAcrossAvx2(columns, source.width, across + from, scratch.firsts.data() + from,
                              scratch.seconds.data() + from, shares, to - from, out, factors);
            else
#endif
                mixAcross(columns, across + from, shares, to - from, out, factors);
        }
        done(y, from, to, opaque, out);
    }
}


// A stretched row drawn: opaque rows in full alpha under the plain blend
// replace what is there (they were written straight into the target).
inline bool replacesRow(const Quad& q, bool opaque)
{
    return opaque && q.blend == Blend::Blend && q.factors[3] == 255;
}

void drawScaled(Pixels target, ConstPixels source, const Spans* spans, const Quad& q, int left, int top, int right,
                int bottom, Scratch& scratch, const RowKernels& kernels)
{
    const auto at = [&](int y, int from) {
        return target.data + static_cast<ptrdiff_t>(y) * target.pitch + left + from;
    };
    stretchRows(
        source, spans, q, left, top, right, bottom, anyFactor(q.factors) ? q.factors : nullptr, scratch, kernels,
        [&](int y, int from, int, bool opaque) { return replacesRow(q, opaque) ? at(y, from) : scratch.row.data(); },
        [&](int y, int from, int to, bool opaque, const uint32_t* out) {
            if (!replacesRow(q, opaque))
                drawRun(at(y, from), out, to - from, false, nullptr, q.blend, kernels);
        });
}

// a / b rounded down, for b > 0.
inline int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

// A source coordinate along a row of a triangle: value / area, kept as a whole
// part and a remainder, stepped exactly one target pixel at a time.
struct Stepper {
    int64_t whole = 0, rest = 0, stepWhole = 0, stepRest = 0;
    Stepper(int64_t value, int64_t step, int64_t area)
        : whole(floorDiv(value, area)), rest(value - whole * area), stepWhole(floorDiv(step, area)),
          stepRest(step - stepWhole * area)
    {
    }
    void next(int64_t area)
    {
        whole += stepWhole;
        rest += stepRest;
        if (rest >= area) {
            rest -= area;
            ++whole;
        }
    }
};

} // namespace

// The triangle is walked the way SDL's software renderer walks it: edge
// functions on the half-pixel grid sampled at pixel centres, the top-left rule
// for shared edges, source coordinates interpolated across the corners (the
// corners on the source's far right and bottom taken one pixel in, so that
// they stay inside). Instead of testing and dividing at every pixel of the
// bounding box, each row's pixels inside are found from the edges at once and
// the source coordinates stepped along them; the sums are in 64 bits.
void draw(Pixels target, ConstPixels source, const Triangle& t, Scratch& scratch, const RowKernels& kernels)
{
    if (!target.data || !source.data || source.width <= 0 || source.height <= 0)
        return;
    const auto cross = [](int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    };
    const int64_t x0 = t.x[0], y0 = t.y[0], x1 = t.x[1], y1 = t.y[1], x2 = t.x[2], y2 = t.y[2];
    int64_t area = cross(x0, y0, x1, y1, x2, y2);
    if (area == 0)
        return;
    // The bounding box in whole pixels, clipped to the target.
    const int64_t minX = std::min({x0, x1, x2}), minY = std::min({y0, y1, y2});
    const int64_t boxLeft = minX >> 1, boxTop = minY >> 1;
    const int64_t left = std::max<int64_t>(boxLeft, 0), top = std::max<int64_t>(boxTop, 0);
    const int64_t right = std::min<int64_t>(boxLeft + ((std::max({x0, x1, x2}) - minX) >> 1), target.width);
    const int64_t bottom = std::min<int64_t>(boxTop + ((std::max({y0, y1, y2}) - minY) >> 1), target.height);
    if (right <= left || bottom <= top)
        return;

    // The source corners, those on the far side taken one pixel in, all inside.
    int64_t u[3], v[3];
    const int maxU = std::max({t.u[0], t.u[1], t.u[2]}), minU = std::min({t.u[0], t.u[1], t.u[2]});
    const int maxV = std::max({t.v[0], t.v[1], t.v[2]}), minV = std::min({t.v[0], t.v[1], t.v[2]});
    for (int i = 0; i < 3; ++i) {
        u[i] = maxU > minU && t.u[i] == maxU ? t.u[i] - 1 : t.u[i];
        v[i] = maxV > minV && t.v[i] == maxV ? t.v[i] - 1 : t.v[i];
        u[i] = std::clamp<int64_t>(u[i], 0, source.width - 1);
        v[i] = std::clamp<int64_t>(v[i], 0, source.height - 1);
    }

    const bool clockwise = area > 0;
    area = std::abs(area);
    const int64_t sign = clockwise ? 1 : -1;
    // Each edge function at the first pixel centre of the box, and its steps
    // one pixel across and down.
    const int64_t px = 2 * left + 1, py = 2 * top + 1;
    int64_t rowValue[3] = {sign * cross(x1, y1, x2, y2, px, py), sign * cross(x2, y2, x0, y0, px, py),
                           sign * cross(x0, y0, x1, y1, px, py)};
    const int64_t across[3] = {sign * 2 * (y1 - y2), sign * 2 * (y2 - y0), sign * 2 * (y0 - y1)};
    const int64_t down[3] = {sign * 2 * (x2 - x1), sign * 2 * (x0 - x2), sign * 2 * (x1 - x0)};
    // The top-left rule: pixel centres on an edge that is not a top or a left
    // edge belong to the neighbouring triangle.
    const auto topLeft = [clockwise](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
        if (clockwise)
            return (ay == by && ax < bx) || by < ay;
        return (ay == by && bx < ax) || ay < by;
    };
    const int64_t bias[3] = {topLeft(x1, y1, x2, y2) ? 0 : -1, topLeft(x2, y2, x0, y0) ? 0 : -1,
                             topLeft(x0, y0, x1, y1) ? 0 : -1};
    // Source coordinate times area = w0 (u0 - u2) + w1 (u1 - u2) + u2 area.
    const int64_t stepU = across[0] * (u[0] - u[2]) + across[1] * (u[1] - u[2]);
    const int64_t stepV = across[0] * (v[0] - v[2]) + across[1] * (v[1] - v[2]);

    const uint8_t* factors = anyFactor(t.factors) ? t.factors : nullptr;
    const int64_t width = right - left;
    scratch.row.resize(static_cast<size_t>(width));
    for (int64_t y = top; y < bottom; ++y) {
        // The row's pixels [from, to) inside all three edges.
        int64_t from = 0, to = width;
        for (int e = 0; e < 3 && from < to; ++e) {
            const int64_t value = rowValue[e] + bias[e];
            if (across[e] > 0) {
                if (value < 0)
                    from = std::max(from, floorDiv(-value + across[e] - 1, across[e]));
            } else if (value < 0) {
                to = from;
            } else if (across[e] < 0) {
                to = std::min(to, value / -across[e] + 1);
            }
        }
        if (from < to) {
            const int64_t w0 = rowValue[0] + from * across[0], w1 = rowValue[1] + from * across[1];
            Stepper su(w0 * (u[0] - u[2]) + w1 * (u[1] - u[2]) + u[2] * area, stepU, area);
            Stepper sv(w0 * (v[0] - v[2]) + w1 * (v[1] - v[2]) + v[2] * area, stepV, area);
            const int count = static_cast<int>(to - from);
            uint32_t* row = scratch.row.data();
            uint32_t ink = 0;
            for (int i = 0; i < count; ++i) {
                const uint32_t p = source.data[sv.whole * source.pitch + su.whole];
                row[i] = p;
                ink |= p;
                su.next(area);
                sv.next(area);
            }
            // A row of fully transparent pixels changes nothing.
            if (alphaOf(ink) != 0)
                drawRun(target.data + y * target.pitch + left + from, row, count, false, factors, t.blend, kernels);
        }
        for (int e = 0; e < 3; ++e)
            rowValue[e] += down[e];
    }
}

std::size_t StretchCache::KeyHash::operator()(const Key& k) const
{
    std::size_t h = std::hash<const void*>()(k.spans);
    for (const int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.flipX ? 1 : 0, k.flipY ? 2 : 0})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

bool StretchCache::draw(Pixels target, ConstPixels source, const std::shared_ptr<const Spans>& spans, const Quad& q,
                        Scratch& scratch, const RowKernels& kernels)
{
    const int w = q.x1 - q.x0, h = q.y1 - q.y0;
    if (!spans || spans->height() != source.height || w <= 0 || h <= 0 ||
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > kLargest || (q.sw == w && q.sh == h))
        return false;
    if (!target.data || !source.data || q.sw <= 0 || q.sh <= 0 || q.sx < 0 || q.sy < 0 ||
        q.sx + q.sw > source.width || q.sy + q.sh > source.height)
        return true;   // draw draws nothing of it either
    const Key key{spans.get(), q.sx, q.sy, q.sw, q.sh, w, h, q.flipX, q.flipY};
    auto found = stretches_.find(key);
    if (found == stretches_.end()) {
        // Room first: the least recently used go.
        const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        while (kept_ + size > kBudget && !stretches_.empty()) {
            auto oldest = stretches_.begin();
            for (auto it = stretches_.begin(); it != stretches_.end(); ++it)
                if (it->second.used < oldest->second.used)
                    oldest = it;
            kept_ -= oldest->second.pixels.size();
            stretches_.erase(oldest);
        }
        Stretched made;
        made.spans = spans;
        made.rows.resize(static_cast<std::size_t>(h));
        made.pixels.resize(size);
        // The whole quad stretched as if drawn at (0, 0), without its colour.
        Quad placed = q;
        placed.x1 -= q.x0;
        placed.y1 -= q.y0;
        placed.x0 = placed.y0 = 0;
        stretchRows(
            source, spans.get(), placed, 0, 0, w, h, nullptr, scratch, kernels,
            [&](int y, int from, int to, bool opaque) {
                made.rows[static_cast<std::size_t>(y)] = Stretched::Row{from, to, opaque};
                return made.pixels.data() + static_cast<ptrdiff_t>(y) * w + from;
            },
            [](int, int, int, bool, const uint32_t*) {});
        kept_ += size;
        found = stretches_.emplace(key, std::move(made)).first;
    }
    Stretched& kept = found->second;
    kept.used = ++draws_;
    const uint8_t* factors = anyFactor(q.factors) ? q.factors : nullptr;
    const int left = std::max(q.x0, 0), top = std::max(q.y0, 0);
    const int right = std::min(q.x1, target.width), bottom = std::min(q.y1, target.height);
    scratch.row.resize(static_cast<std::size_t>(std::max(right - left, 0)));
    for (int y = top; y < bottom; ++y) {
        const Stretched::Row& row = kept.rows[static_cast<std::size_t>(y - q.y0)];
        const int from = std::max(row.from, left - q.x0), to = std::min(row.to, right - q.x0);
        if (from >= to)
            continue;
        const uint32_t* stretched = kept.pixels.data() + static_cast<ptrdiff_t>(y - q.y0) * w + from;
        uint32_t* dst = target.data + static_cast<ptrdiff_t>(y) * target.pitch + q.x0 + from;
        const int count = to - from;
        if (replacesRow(q, row.opaque)) {
            if (factors)
                modulateRowDown(dst, stretched, count, factors);
            else
                std::memcpy(dst, stretched, static_cast<std::size_t>(count) * 4);
            continue;
        }
        if (factors) {
            modulateRowDown(scratch.row.data(), stretched, count, factors);
            stretched = scratch.row.data();
        }
        drawRun(dst, stretched, count, false, nullptr, q.blend, kernels);
    }
    return true;
}

int opaqueRowsFrom(const Spans& spans, const Quad& q, int height, Scratch& scratch)
{
    const int top = std::max(q.y0, 0), bottom = std::max(std::min(q.y1, height), top);
    if (q.x1 <= q.x0 || q.sw <= 0 || q.sh <= 0 || q.sx < 0 || q.sy < 0 || q.sy + q.sh > spans.height() ||
        q.blend != Blend::Blend || q.factors[3] != 255)
        return bottom;
    const auto opaque = [&](int row) { return opaqueOver(&spans, row, q.sx, q.sx + q.sw); };
    int y = bottom;
    if (q.sw == q.x1 - q.x0 && q.sh == q.y1 - q.y0) {
        // Target row y shows source row sy + (y - y0), counted from the bottom when mirrored.
        while (y > top && opaque(q.flipY ? q.sy + (q.y1 - y) : q.sy + (y - 1 - q.y0)))
            --y;
    } else {
        sideTaps(scratch.down, top, bottom, q.y0, q.y1 - q.y0, q.sy, q.sh, q.flipY);
        while (y > top && opaque(scratch.down[static_cast<size_t>(y - 1 - top)].first) &&
               opaque(scratch.down[static_cast<size_t>(y - 1 - top)].second))
            --y;
    }
    return y;
}

// Columns are kept in 16 bits: pictures up to 65535 pixels wide.
Spans Spans::of(ConstPixels picture)
{
    Spans spans;
    const int w = picture.width, h = picture.height;
    spans.rowStart_.reserve(static_cast<size_t>(std::max(h, 0)) + 1);
    spans.rowStart_.push_back(0);
    bool allOpaque = w > 0 && h > 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = picture.data + static_cast<ptrdiff_t>(y) * picture.pitch;
        const auto alpha = [row](int x) { return alphaOf(row[x]); };
        const auto emit = [&spans](int begin, int end, bool opaque) {
            spans.runs_.push_back(Run{static_cast<uint16_t>(begin), static_cast<uint16_t>(end), opaque});
        };
        int x = 0;
        while (x < w) {
            while (x < w && alpha(x) == 0)
                ++x;
            if (x == w)
                break;
            // The run: ink, and gaps shorter than kShortGap between ink.
            const int start = x;
            int end = x;
            for (;;) {
                while (end < w && alpha(end) != 0)
                    ++end;
                int gapEnd = end;
                while (gapEnd < w && gapEnd - end < kShortGap && alpha(gapEnd) == 0)
                    ++gapEnd;
                if (gapEnd < w && gapEnd - end < kShortGap && alpha(gapEnd) != 0)
                    end = gapEnd;
                else
                    break;
            }
            // Opaque stretches long enough to be copied are runs of their own.
            int mixedFrom = start;
            for (int i = start; i < end;) {
                if (alpha(i) != 255) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && alpha(j) == 255)
                    ++j;
                if (j - i >= kShortOpaque || (i == start && j == end)) {
                    if (i > mixedFrom)
                        emit(mixedFrom, i, false);
                    emit(i, j, true);
                    mixedFrom = j;
                }
                i = j;
            }
            if (mixedFrom < end)
                emit(mixedFrom, end, false);
            x = end;
        }
        const size_t first = spans.rowStart_.back();
        allOpaque = allOpaque && spans.runs_.size() == first + 1 && spans.runs_[first].opaque &&
                    spans.runs_[first].begin == 0 && spans.runs_[first].end == w;
        spans.rowStart_.push_back(static_cast<uint32_t>(spans.runs_.size()));
    }
    spans.allOpaque_ = allOpaque;
    spans.runs_.shrink_to_fit();
    return spans;
}


void draw(Pixels target, ConstPixels source, const Spans* spans, const Quad& q, Scratch& scratch,
          const RowKernels& kernels)
{
    if (!target.data || !source.data || q.x1 <= q.x0 || q.y1 <= q.y0 || q.sw <= 0 || q.sh <= 0 || q.sx < 0 ||
        q.sy < 0 || q.sx + q.sw > source.width || q.sy + q.sh > source.height)
        return;
    if (spans && spans->height() != source.height)
        spans = nullptr;
    const int left = std::max(q.x0, 0), top = std::max(q.y0, 0);
    const int right = std::min(q.x1, target.width), bottom = std::min(q.y1, target.height);
    if (right <= left || bottom <= top)
        return;
    if (q.sw == q.x1 - q.x0 && q.sh == q.y1 - q.y0)
        drawUnscaled(target, source, spans, q, left, top, right, bottom, scratch, kernels);
    else
        drawScaled(target, source, spans, q, left, top, right, bottom, scratch, kernels);
}

} // namespace blit
