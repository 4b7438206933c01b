/*
 * Tests a software blitter. Spans sorts each picture row into transparent stretches it skips,
 * opaque runs it copies and mixed runs it blends. draw renders quads and triangles through the
 * SSE2 row kernels, or the AVX2 ones where the CPU has them, and StretchCache keeps scaled
 * pictures for later draws. Each test draws the same thing by several routes and requires
 * identical pixels. The routes are: kernel set, spans known or not, stretch method, whole row
 * versus one pixel at a time, and fresh versus cached. Whichever route draws first serves as the
 * reference for the rest.
 */
#include "platform/Blitter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Run = blit::Spans::Run;

// One row's runs as text: "o" opaque, "m" mixed, e.g. "0-4o 9-20m".
std::string describe(const blit::Spans& spans, int row)
{
    std::string out;
    // Runs are half-open [begin, end) pixel ranges, written in order, separated by spaces.
    for (const Run* r = spans.begin(row); r != spans.end(row); ++r)
        out += (out.empty() ? "" : " ") + std::to_string(r->begin) + "-" + std::to_string(r->end) + (r->opaque ? "o" : "m");
    return out;
}

// Rows written as alpha codes: '.' transparent, '#' opaque, '+' translucent.
std::vector<uint32_t> pictureOf(const std::vector<std::string>& rows)
{
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows)
        for (char c : row)
            pixels.push_back((c == '.' ? 0u : c == '#' ? 0xFF000000u : 0x80000000u) | 0x00336699u);
    return pixels;
}

// Transparent stretches are left out, short gaps and short opaque stretches
// are taken into a mixed run, long opaque stretches are runs of their own.
TEST(BlitterSpans, RunsOfARow)
{
    const std::string opaque20(20, '#');
    // Gap and stretch lengths sit on either side of the thresholds. A 5-pixel gap is blended
    // through while an 8-pixel gap splits. A 10-pixel opaque stretch between translucent pixels
    // stays mixed while a 20-pixel one gets its own opaque run. Three opaque pixels with nothing
    // around them form an opaque run.
    const struct {
        const char* name;
        std::string row;
        const char* runs;
    } cases[] = {
        {"transparent", std::string(40, '.'), ""},
        {"opaque", std::string(40, '#'), "0-40o"},
        {"translucent in the middle", std::string(10, '.') + "++++" + std::string(26, '.'), "10-14m"},
        {"a short gap is blended through", "..++" + std::string(5, '.') + "++" + std::string(29, '.'), "2-11m"},
        {"a long gap splits", "++" + std::string(8, '.') + "++" + std::string(28, '.'), "0-2m 10-12m"},
        {"a short opaque stretch stays mixed", "+" + std::string(10, '#') + "+" + std::string(28, '.'), "0-12m"},
        {"a long opaque stretch is copied", "++" + opaque20 + "+" + std::string(17, '.'), "0-2m 2-22o 22-23m"},
        {"a short opaque run alone is opaque", std::string(5, '.') + "###" + std::string(32, '.'), "5-8o"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.row.size(), 40u) << c.name;
        const std::vector<uint32_t> pixels = pictureOf({c.row});
        const blit::Spans spans = blit::Spans::of(blit::ConstPixels{pixels.data(), 40, 1, 40});
        EXPECT_EQ(describe(spans, 0), c.runs) << c.name;
        // allOpaque is true only for the row made entirely of '#'.
        EXPECT_EQ(spans.allOpaque(), c.row == std::string(40, '#')) << c.name;
    }
}

// A picture, 37 x 23 (odd sizes leave tails for every vector width): a
// gradient, fully transparent rows and corners, translucent and opaque
// stretches.
std::vector<uint32_t> testPicture(int w, int h)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The top three rows and diagonal bands where (x + y) % 17 < 4 are transparent.
            // Columns past 25 get alpha varying with position, and everything else is opaque.
            uint32_t a = 255;
            if (y < 3 || (x + y) % 17 < 4)
                a = 0;
            else if (x > 25)
                a = static_cast<uint32_t>((x * 37 + y * 11) % 256);
            // The colour channels are built from x and y, so neighbouring pixels differ and a
            // misplaced one changes the result.
            pixels[static_cast<size_t>(y) * w + x] =
                a << 24 | static_cast<uint32_t>(x * 7) << 16 | static_cast<uint32_t>(y * 11) << 8 | static_cast<uint32_t>((x * y) & 0xFF);
        }
    return pixels;
}

// Whichever instruction set draws, whether the picture's spans are known or not
// (everything blended), and whichever way a scaled quad's rows are stretched,
// the same pixels result.
TEST(Blitter, EveryKernelSetAndTheSpansDrawTheSamePixels)
{
    // The picture is 37 x 23 and the target 101 x 67, so the scaled cases reach past the target's
    // right and bottom edges.
    constexpr int kW = 37, kH = 23, kTW = 101, kTH = 67;
    const std::vector<uint32_t> picture = testPicture(kW, kH);
    const blit::ConstPixels source{picture.data(), kW, kH, kW};
    const blit::Spans spans = blit::Spans::of(source);
    std::vector<uint32_t> ground(static_cast<size_t>(kTW) * kTH);
    // The ground is opaque with a colour that varies per pixel, so blending over it shows any
    // pixel that is drawn wrongly.
    for (size_t i = 0; i < ground.size(); ++i)
        ground[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);

    // avx2Kernels returns null where AVX2 is unavailable, so only the SSE2 set is tested then.
    std::vector<const blit::RowKernels*> kernelSets{&blit::sse2Kernels()};
    if (blit::avx2Kernels())
        kernelSets.push_back(blit::avx2Kernels());
    else
        std::printf("No AVX2 here: the SSE2 kernels only\n");

    // Sets the target rectangle (x0, y0)-(x1, y1) and the source rectangle at (sx, sy) of size sw
    // x sh. Every other Quad field keeps its default: no flip, no tint, normal blend.
    const auto quad = [](int x0, int y0, int x1, int y1, int sx, int sy, int sw, int sh) {
        blit::Quad q;
        q.x0 = x0, q.y0 = y0, q.x1 = x1, q.y1 = y1, q.sx = sx, q.sy = sy, q.sw = sw, q.sh = sh;
        return q;
    };
    struct Case {
        const char* name;
        blit::Quad q;
    };
    std::vector<Case> cases{
        {"unscaled", quad(5, 7, 5 + kW, 7 + kH, 0, 0, kW, kH)},
        {"part, past the left edge", quad(-9, 30, 20, 45, 3, 4, 29, 15)},
        {"enlarged past the right and bottom edges", quad(60, 40, 60 + 3 * kW, 40 + 2 * kH, 0, 0, kW, kH)},
        {"shrunk", quad(10, 10, 29, 21, 0, 0, kW, kH)},
        {"shrunk a little", quad(3, 2, 3 + 30, 2 + 20, 0, 0, kW, kH)},
        {"shrunk to a third across", quad(40, 5, 52, 25, 0, 0, kW, kH)},
        {"shrunk to a quarter", quad(70, 30, 79, 36, 0, 0, kW, kH)},
    };
    // n is fixed before the loop, so only the seven base cases get variants appended. cases[i] is
    // copied before the insert, which may reallocate the vector.
    for (size_t i = 0, n = cases.size(); i < n; ++i) {
        Case mirrored = cases[i], tinted = cases[i], added = cases[i];
        mirrored.q.flipX = true;
        // flipY alternates between cases, so both vertical orientations of the mirrored quads are
        // covered.
        mirrored.q.flipY = i % 2 == 0;
        mirrored.name = "mirrored";
        const uint8_t tint[4] = {200, 90, 255, 170};
        std::copy(tint, tint + 4, tinted.q.factors);
        tinted.name = "tinted";
        added.q.blend = blit::Blend::Add;
        std::copy(tint, tint + 4, added.q.factors);
        added.name = "added";
        cases.insert(cases.end(), {mirrored, tinted, added});
    }

    // Each case is drawn up to 2 kernel sets x 2 span choices x 3 stretch methods = 12 times on
    // fresh copies of the ground. The first drawing becomes the reference and must have changed
    // something; the rest must equal it.
    for (const Case& c : cases) {
        std::vector<uint32_t> reference;
        for (const blit::RowKernels* kernels : kernelSets)
            for (const blit::Spans* known : {static_cast<const blit::Spans*>(nullptr), &spans})
                for (const blit::Stretch stretch :
                     {blit::Stretch::Auto, blit::Stretch::TwoPasses, blit::Stretch::PixelByPixel}) {
                    // A fresh target and scratch for each drawing, so no route inherits another's
                    // state.
                    std::vector<uint32_t> target = ground;
                    blit::Scratch scratch;
                    scratch.stretch = stretch;
                    blit::draw(blit::Pixels{target.data(), kTW, kTH, kTW}, source, known, c.q, scratch, *kernels);
                    if (reference.empty()) {
                        reference = target;
                        EXPECT_NE(target, ground) << c.name << ": nothing drawn";
                        continue;
                    }
                    EXPECT_EQ(target, reference) << c.name << " with " << kernels->name
                                                 << (known ? ", spans known" : "") << ", stretch "
                                                 << static_cast<int>(stretch);
                }
    }
}

// The blend and the add of single pixels: the exact sums, rounded.
TEST(Blitter, BlendAndAddOfOnePixel)
{
    const struct {
        const char* name;
        uint32_t dst, src;
        bool add;
        uint32_t expected;
    } cases[] = {
        {"opaque replaces", 0xFF102030, 0xFFA0B0C0, false, 0xFFA0B0C0},
        {"transparent keeps", 0xFF102030, 0x00A0B0C0, false, 0xFF102030},
        {"half over", 0xFF000000, 0x80FFFFFF, false, 0xFF808080},
        {"half over transparent", 0x00000000, 0x80FF0000, false, 0x80800000},
        {"add saturates, alpha kept", 0x40F01010, 0xFF202020, true, 0x40FF3030},
        {"add weighs by alpha", 0xFF000000, 0x80FF8040, true, 0xFF804020},
    };
    for (const auto& c : cases)
        for (const blit::RowKernels* kernels : {&blit::sse2Kernels(), blit::avx2Kernels()}) {
            if (!kernels)
                continue;
            // A run of 11 pixels: the vector loop and its tail.
            std::vector<uint32_t> dst(11, c.dst);
            // Passing null factors means no tint.
            const std::vector<uint32_t> src(11, c.src);
            (c.add ? kernels->add : kernels->blend)(dst.data(), src.data(), 11, nullptr);
            for (uint32_t p : dst)
                EXPECT_EQ(p, c.expected) << c.name << " with " << kernels->name;
        }
}

// A small scaled picture drawn from its kept stretch looks exactly as drawn
// afresh: enlarged, shrunk, mirrored, tinted, translucent and added, and drawn
// again elsewhere (kept by then), also past the target's edges. A picture whose
// pixels changed comes with other spans and is stretched anew.
TEST(Blitter, AKeptStretchDrawsTheSamePixelsAsAFreshOne)
{
    constexpr int kW = 37, kH = 23, kTW = 101, kTH = 67;
    std::vector<uint32_t> picture = testPicture(kW, kH);
    const blit::ConstPixels source{picture.data(), kW, kH, kW};
    // cache.draw takes the spans as a shared_ptr, so they are made shared once and the same
    // pointer is reused for every draw of this picture.
    const auto spans = std::make_shared<const blit::Spans>(blit::Spans::of(source));
    std::vector<uint32_t> ground(static_cast<size_t>(kTW) * kTH);
    // The same per-pixel varying opaque ground as in the test above.
    for (size_t i = 0; i < ground.size(); ++i)
        ground[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);

    // x0 and y0 stay at their default and the loops below shift the whole quad by an offset.
    const auto quad = [](int w, int h, int sx, int sy, int sw, int sh) {
        blit::Quad q;
        q.x1 = w, q.y1 = h, q.sx = sx, q.sy = sy, q.sw = sw, q.sh = sh;
        return q;
    };
    const uint8_t tint[4] = {200, 90, 255, 170};
    // A tint with full alpha, so opaque pixels stay opaque while their colour is scaled.
    const uint8_t opaqueTint[4] = {120, 255, 60, 255};
    struct Case {
        const char* name;
        blit::Quad q;
    };
    std::vector<Case> cases{
        {"enlarged", quad(80, 50, 0, 0, kW, kH)},
        {"shrunk", quad(25, 17, 0, 0, kW, kH)},
        {"part, enlarged across only", quad(60, 15, 3, 4, 29, 15)},
    };
    for (size_t i = 0, n = cases.size(); i < n; ++i) {
        Case mirrored = cases[i], tinted = cases[i], opaqueTinted = cases[i], added = cases[i];
        mirrored.q.flipX = true;
        mirrored.q.flipY = i % 2 == 0;
        mirrored.name = "mirrored";
        std::copy(tint, tint + 4, tinted.q.factors);
        tinted.name = "tinted translucent";
        std::copy(opaqueTint, opaqueTint + 4, opaqueTinted.q.factors);
        opaqueTinted.name = "tinted";
        added.q.blend = blit::Blend::Add;
        std::copy(tint, tint + 4, added.q.factors);
        added.name = "added";
        cases.insert(cases.end(), {mirrored, tinted, opaqueTinted, added});
    }

    blit::StretchCache cache;
    blit::Scratch scratch;
    // Draws the quad once directly and once through the cache. cache.draw must report that it
    // drew, and both targets must come out equal and different from the ground.
    const auto both = [&](const blit::Quad& q, const blit::ConstPixels& from,
                          const std::shared_ptr<const blit::Spans>& its, const std::string& what) {
        std::vector<uint32_t> fresh = ground, kept = ground;
        blit::draw(blit::Pixels{fresh.data(), kTW, kTH, kTW}, from, its.get(), q, scratch);
        ASSERT_TRUE(cache.draw(blit::Pixels{kept.data(), kTW, kTH, kTW}, from, its, q, scratch)) << what;
        EXPECT_NE(fresh, ground) << what << ": nothing drawn";
        EXPECT_EQ(kept, fresh) << what;
    };
    for (const Case& c : cases) {
        // The offsets include -20, -9, which runs past the left and top edges. At 70, 40 the 80 x
        // 50 quad ends at 150, 90, past the 101 x 67 target. A quad drawn again at another offset
        // is already kept by then.
        for (const auto& [dx, dy] : {std::pair{10, 5}, std::pair{40, 30}, std::pair{-20, -9}, std::pair{70, 40}}) {
            blit::Quad placed = c.q;
            placed.x0 += dx, placed.x1 += dx, placed.y0 += dy, placed.y1 += dy;
            both(placed, source, spans, std::string(c.name) + " at " + std::to_string(dx) + ", " + std::to_string(dy));
        }
    }
    // An opaque picture: its rows replace what is there.
    std::vector<uint32_t> opaquePicture = testPicture(kW, kH);
    // Forcing alpha to 0xFF on every pixel makes every row a single opaque run.
    for (uint32_t& p : opaquePicture)
        p |= 0xFF000000u;
    const blit::ConstPixels opaqueSource{opaquePicture.data(), kW, kH, kW};
    const auto opaqueSpans = std::make_shared<const blit::Spans>(blit::Spans::of(opaqueSource));
    for (const Case& c : cases)
        for (const int dx : {10, -20}) {
            blit::Quad placed = c.q;
            placed.x0 += dx, placed.x1 += dx, placed.y0 += 7, placed.y1 += 7;
            both(placed, opaqueSource, opaqueSpans, std::string("opaque, ") + c.name + " at " + std::to_string(dx));
        }
    // Whatever was kept over all these draws stays within kBudget pixels.
    EXPECT_LE(cache.keptPixels(), blit::StretchCache::kBudget);

    // The same rectangles of a changed picture.
    for (uint32_t& p : picture)
        p ^= 0x00FF00FFu;
    // source still points at the edited pixels. Only new spans tell the cache the picture changed,
    // so it must stretch the picture again instead of reusing the old result.
    const auto changed = std::make_shared<const blit::Spans>(blit::Spans::of(source));
    both(cases.front().q, source, changed, "changed picture");

    // Unscaled quads are not kept.
    std::vector<uint32_t> target = ground;
    // An unscaled quad makes cache.draw return false without touching the target, so the caller
    // has to draw it directly.
    EXPECT_FALSE(cache.draw(blit::Pixels{target.data(), kTW, kTH, kTW}, source, spans, quad(kW, kH, 0, 0, kW, kH),
                            scratch));
    EXPECT_EQ(target, ground);
}

// A row's last few pixels (fewer than a vector holds) get the same sums as the
// rest: a row drawn whole, and drawn one pixel at a time (every pixel a last
// one), come out the same, blended and added, tinted or not, and the pixels
// past the row are left alone.
TEST(Blitter, TheLastPixelsOfARowGetTheSameSumsAsTheRest)
{
    // 29 pixels leave a tail shorter than a vector for both SSE2 and AVX2. ground has one extra
    // pixel past the row.
    constexpr int kCount = 29;
    std::vector<uint32_t> src(kCount), ground(kCount + 1);
    for (int i = 0; i < kCount; ++i) {
        src[static_cast<size_t>(i)] = static_cast<uint32_t>(i) * 2654435761u;
        ground[static_cast<size_t>(i)] = static_cast<uint32_t>(i + 7) * 2246822519u;
    }
    src[3] |= 0xFF000000u;   // some opaque and some clear pixels among them
    src[4] &= 0x00FFFFFFu;
    ground[kCount] = 0x12345678u;   // just past the row
    const uint8_t tint[4] = {200, 90, 255, 170};
    for (const blit::RowKernels* kernels : {&blit::sse2Kernels(), blit::avx2Kernels()}) {
        if (!kernels)
            continue;
        for (const bool add : {false, true})
            for (const uint8_t* factors : {static_cast<const uint8_t*>(nullptr), tint}) {
                // The blend and add kernels share one signature, so either is picked here and
                // called the same way.
                const auto row = add ? kernels->add : kernels->blend;
                // Three routes: whole is one call over the row, single is 29 one-pixel calls where
                // every pixel is a tail, and tail is 26 pixels and then 3.
                std::vector<uint32_t> whole = ground, single = ground, tail = ground;
                row(whole.data(), src.data(), kCount, factors);
                for (int i = 0; i < kCount; ++i)
                    row(single.data() + i, src.data() + i, 1, factors);
                // Ending three short of a vector, with three pixels left to draw.
                row(tail.data(), src.data(), kCount - 3, factors);
                // The second call starts at pixel 26, so both source and target pointers are
                // offset by kCount - 3.
                row(tail.data() + kCount - 3, src.data() + kCount - 3, 3, factors);
                const std::string what = std::string(kernels->name) + (add ? " add" : " blend") +
                                         (factors ? " tinted" : "");
                EXPECT_NE(whole, ground) << what;
                EXPECT_EQ(single, whole) << what;
                EXPECT_EQ(tail, whole) << what;
                // The kernels write only count pixels; the marker just past the row keeps its
                // value.
                EXPECT_EQ(whole[kCount], ground[kCount]) << what;
            }
    }
}

// The two triangles of a turned quad (corners 0, 1, 2 and 0, 2, 3) cover each
// pixel inside it once: none is left out along the shared diagonal, none drawn
// twice; whichever way round the corners go.
TEST(Blitter, TheTrianglesOfAQuadCoverEachPixelOnce)
{
    // The target starts opaque black and is covered by a half-transparent white.
    constexpr int kW = 120, kH = 100;
    const std::vector<uint32_t> half(16 * 16, 0x80FFFFFFu);   // a half-covering white
    const blit::ConstPixels source{half.data(), 16, 16, 16};
    const struct {
        const char* name;
        int xy[8];
    } cases[] = {
        {"turned by 45 degrees", {60, 5, 10, 50, 60, 95, 110, 50}},
        {"the other way round", {60, 95, 110, 50, 60, 5, 10, 50}},
        {"a little turned", {12, 9, 7, 83, 101, 91, 106, 17}},
        {"slanted", {30, 10, 5, 90, 90, 90, 115, 10}},
        {"a thin sliver", {10, 10, 12, 90, 14, 90, 12, 10}},
        {"a diagonal through pixel centres", {10, 10, 5, 70, 80, 80, 70, 5}},
        {"past the edges", {-20, 30, 40, 130, 140, 70, 80, -30}},
    };
    for (const auto& c : cases)
        for (const blit::RowKernels* kernels : {&blit::sse2Kernels(), blit::avx2Kernels()}) {
            if (!kernels)
                continue;
            std::vector<uint32_t> target(static_cast<size_t>(kW) * kH, 0xFF000000u);
            blit::Scratch scratch;
            for (const std::array<int, 3>& corners : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
                blit::Triangle t;
                // These texture corners are listed in the same order as the quad corners, so
                // corner i of each triangle maps to its own corner of the 16 x 16 source.
                const int uvs[4][2] = {{0, 0}, {0, 16}, {16, 16}, {16, 0}};
                for (int i = 0; i < 3; ++i) {
                    // Corners are passed to the Triangle doubled, while deepInside tests pixel
                    // centres against the plain corners, so a Triangle coordinate of 2 covers one
                    // target pixel.
                    t.x[i] = 2 * c.xy[2 * corners[i]];
                    t.y[i] = 2 * c.xy[2 * corners[i] + 1];
                    t.u[i] = uvs[corners[i]][0];
                    t.v[i] = uvs[corners[i]][1];
                }
                blit::draw(blit::Pixels{target.data(), kW, kH, kW}, source, t, scratch, *kernels);
            }
            // A pixel whose centre lies a pixel or more inside every edge.
            const auto deepInside = [&](double px, double py) {
                // Summing the edge cross products gives the quad's winding, so the inside test
                // works whichever way round the corners go.
                double turn = 0;
                for (int e = 0; e < 4; ++e) {
                    const int* a = c.xy + 2 * e;
                    const int* b = c.xy + 2 * ((e + 1) % 4);
                    turn += (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0]);
                }
                for (int e = 0; e < 4; ++e) {
                    const int* a = c.xy + 2 * e;
                    const int* b = c.xy + 2 * ((e + 1) % 4);
                    const double side = (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0]);
                    // The cross product divided by the edge length is the distance from the edge.
                    // A centre less than one pixel inside any edge is not required to be drawn.
                    if ((turn > 0 ? side : -side) < std::hypot(b[0] - a[0], b[1] - a[1]))
                        return false;
                }
                return true;
            };
            int covered = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    // One coat of the half white over black leaves 0x80 in the low channel and
                    // none leaves 0; a second coat would raise it above 0x80.
                    const uint32_t p = target[static_cast<size_t>(y) * kW + x] & 0xFF;
                    ASSERT_TRUE(p == 0 || p == 0x80) << c.name << " with " << kernels->name << ": (" << x << ", " << y
                                                     << ") drawn " << (p > 0x80 ? "twice" : "wrongly");
                    covered += p == 0x80;
                    if (deepInside(x + 0.5, y + 0.5)) {
                        ASSERT_EQ(p, 0x80u) << c.name << " with " << kernels->name << ": (" << x << ", " << y
                                            << ") left out";
                    }
                }
            // Some pixel must be covered, even in the thin sliver, where no pixel may lie deep
            // inside.
            EXPECT_GT(covered, 0) << c.name;
        }
}

} // namespace
