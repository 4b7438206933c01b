#include "platform/Blitter.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace blit {

namespace {

// Inside a run, gaps of fully transparent pixels shorter than this are blended
// through; opaque stretches shorter than this are blended rather than copied.
constexpr int kShortGap = 8;
constexpr int kShortOpaque = 16;
// A scaled row is stretched in two passes while the source columns its taps
// read are at most this many times its pixels (see drawScaled).
constexpr int kTwoPassColumns = 3;

inline uint32_t alphaOf(uint32_t pixel)
{
    return pixel >> 24;
}

// x / 255 rounded, for x up to 255 * 255.
inline uint32_t div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

#if !defined(__SSE2__)

// The blend and the add pixel by pixel, byte by byte, where the processor has
// no vectors: the vector kernels below do the same sums.
inline uint32_t modulated(uint32_t s, const uint8_t* factors)
{
    if (!factors)
        return s;
    uint32_t out = 0;
    for (int b = 0; b < 4; ++b)
        out |= div255(((s >> (8 * b)) & 0xFF) * factors[b]) << (8 * b);
    return out;
}

inline uint32_t blendPixel(uint32_t d, uint32_t s)
{
    const uint32_t a = alphaOf(s);
    const uint32_t keep = 255 - a;
    uint32_t out = 0;
    for (int b = 0; b < 3; ++b) {
        const uint32_t sc = (s >> (8 * b)) & 0xFF, dc = (d >> (8 * b)) & 0xFF;
        out |= (div255(sc * a) + div255(dc * keep)) << (8 * b);
    }
    return out | (a + div255(alphaOf(d) * keep)) << 24;
}

inline uint32_t addPixel(uint32_t d, uint32_t s)
{
    const uint32_t a = alphaOf(s);
    uint32_t out = d & 0xFF000000u;
    for (int b = 0; b < 3; ++b) {
        const uint32_t sum = div255(((s >> (8 * b)) & 0xFF) * a) + ((d >> (8 * b)) & 0xFF);
        out |= std::min(sum, 255u) << (8 * b);
    }
    return out;
}

void blendRowScalar(uint32_t* dst, const uint32_t* src, int count, const uint8_t* factors)
{
    for (int i = 0; i < count; ++i)
        dst[i] = blendPixel(dst[i], modulated(src[i], factors));
}

void addRowScalar(uint32_t* dst, const uint32_t* src, int count, const uint8_t* factors)
{
    for (int i = 0; i < count; ++i)
        dst[i] = addPixel(dst[i], modulated(src[i], factors));
}

const RowKernels kSse2{"scalar", blendRowScalar, addRowScalar};

#else

// 16-bit lanes of at most 255 * 255, divided by 255 and rounded.
inline __m128i div255x8(__m128i x)
{
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m128i spreadAlpha(__m128i x)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF);
}

// The factors as 16-bit lanes for two pixels.
inline __m128i factorLanes(const uint8_t* f)
{
    return _mm_set_epi16(f[3], f[2], f[1], f[0], f[3], f[2], f[1], f[0]);
}

// Two pixels (16-bit lanes) over two others.
inline __m128i blendLanes(__m128i d, __m128i s, __m128i alphaLane, __m128i all255)
{
    const __m128i a = spreadAlpha(s);
    const __m128i premultiplied = div255x8(_mm_mullo_epi16(s, _mm_or_si128(a, alphaLane)));
    return _mm_add_epi16(premultiplied, div255x8(_mm_mullo_epi16(d, _mm_sub_epi16(all255, a))));
}

// The first count (fewer than four) pixels at p, as four with the rest zero
// (fully transparent, which changes nothing), and back.
inline __m128i loadFewer(const uint32_t* p, int count)
{
    const __m128i first = _mm_cvtsi32_si128(static_cast<int>(p[0]));
    if (count == 1)
        return first;
    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return count == 2 ? two : _mm_unpacklo_epi64(two, _mm_cvtsi32_si128(static_cast<int>(p[2])));
}

inline void storeFewer(uint32_t* p, __m128i pixels, int count)
{
    if (count == 1) {
        p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(pixels));
        return;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), pixels);
    if (count == 3)
        p[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(pixels, pixels)));
}

// A row's last pixels (fewer than four) through a kernel's step of four.
template <class Step>
inline void lastPixelsOfRow(uint32_t* dst, const uint32_t* src, int count, Step&& step)
{
    if (count <= 0)
        return;
    alignas(16) uint32_t s[4], d[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(s), loadFewer(src, count));
    _mm_store_si128(reinterpret_cast<__m128i*>(d), loadFewer(dst, count));
    step(d, s);
    storeFewer(dst, _mm_load_si128(reinterpret_cast<const __m128i*>(d)), count);
}

// Four pixels of src over four of dst.
inline void blendFourSse2(uint32_t* dst, const uint32_t* src, const uint8_t* factors, __m128i f)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i all255 = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i* out = reinterpret_cast<__m128i*>(dst);
    if (!factors) {
        const __m128i alpha = _mm_and_si128(s, alphaBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
            return;
    }
    const __m128i d = _mm_loadu_si128(out);
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    if (factors) {
        sLo = div255x8(_mm_mullo_epi16(sLo, f));
        sHi = div255x8(_mm_mullo_epi16(sHi, f));
    }
    const __m128i lo = blendLanes(_mm_unpacklo_epi8(d, zero), sLo, alphaLane, all255);
    const __m128i hi = blendLanes(_mm_unpackhi_epi8(d, zero), sHi, alphaLane, all255);
    _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
}

void blendRowSse2(uint32_t* dst, const uint32_t* src, int count, const uint8_t* factors)
{
    const __m128i f = factors ? factorLanes(factors) : _mm_set1_epi16(255);
    int i = 0;
    for (; i + 4 <= count; i += 4)
        blendFourSse2(dst + i, src + i, factors, f);
    lastPixelsOfRow(dst + i, src + i, count - i,
                    [factors, f](uint32_t* d, const uint32_t* s) { blendFourSse2(d, s, factors, f); });
}

// Two pixels' colour times their alpha (16-bit lanes), alpha lanes zero.
inline __m128i addedLanes(__m128i s, __m128i colourLanes)
{
    return div255x8(_mm_mullo_epi16(s, _mm_and_si128(spreadAlpha(s), colourLanes)));
}

// Four pixels of src added to four of dst.
inline void addFourSse2(uint32_t* dst, const uint32_t* src, const uint8_t* factors, __m128i f)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i colourLanes = _mm_set_epi16(0, 255, 255, 255, 0, 255, 255, 255);
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    if (factors) {
        sLo = div255x8(_mm_mullo_epi16(sLo, f));
        sHi = div255x8(_mm_mullo_epi16(sHi, f));
    }
    __m128i* out = reinterpret_cast<__m128i*>(dst);
    const __m128i added = _mm_packus_epi16(addedLanes(sLo, colourLanes), addedLanes(sHi, colourLanes));
    _mm_storeu_si128(out, _mm_adds_epu8(_mm_loadu_si128(out), added));
}

void addRowSse2(uint32_t* dst, const uint32_t* src, int count, const uint8_t* factors)
{
    const __m128i f = factors ? factorLanes(factors) : _mm_set1_epi16(255);
    int i = 0;
    for (; i + 4 <= count; i += 4)
        addFourSse2(dst + i, src + i, factors, f);
    lastPixelsOfRow(dst + i, src + i, count - i,
                    [factors, f](uint32_t* d, const uint32_t* s) { addFourSse2(d, s, factors, f); });
}

// The same sums on eight pixels at a time, for processors with AVX2.
#define BLIT_AVX2 __attribute__((target("avx2")))

BLIT_AVX2 inline __m256i div255x16(__m256i x)
{
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

BLIT_AVX2 inline __m256i spreadAlpha16(__m256i x)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF);
}

BLIT_AVX2 inline __m256i factorLanes16(const uint8_t* f)
{
    return _mm256_set_epi16(f[3], f[2], f[1], f[0], f[3], f[2], f[1], f[0], f[3], f[2], f[1], f[0], f[3], f[2],
                            f[1], f[0]);
}

BLIT_AVX2 inline __m256i blendLanes16(__m256i d, __m256i s, __m256i alphaLane, __m256i all255)
{
    const __m256i a = spreadAlpha16(s);
    const __m256i premultiplied = div255x16(_mm256_mullo_epi16(s, _mm256_or_si256(a, alphaLane)));
    return _mm256_add_epi16(premultiplied, div255x16(_mm256_mullo_epi16(d, _mm256_sub_epi16(all255, a))));
}

BLIT_AVX2 void blendRowAvx2(uint32_t* dst, const uint32_t* src, int count, const uint8_t* factors)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i all255 = _mm256_set1_epi16(255);
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i f = factors ? factorLanes16(factors) : all255;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (!factors) {
            const __m256i alpha = _mm256_and_si256(s, alphaBytes);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBytes)) == -1) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
                continue;
            }
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1)
                continue;
        }
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        const __m256i d = _mm256_loadu_si256(out);
        __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
        if (factors) {
            sLo = div255x16(_mm256_mullo_epi16(sLo, f));
            sHi = div255x16(_mm256_mullo_epi16(sHi, f));
        }
        const __m256i lo = blendLanes16(_mm256_unpacklo_epi8(d, zero), sLo, alphaLane, all255);
        const __m256i hi = blendLanes16(_mm256_unpackhi_epi8(d, zero), sHi, alphaLane, all255);
        _mm256_storeu_si256(out, _mm256_packus_epi16(lo, hi));
    }
    blendRowSse2(dst + i, src + i, count - i, factors);
}

BLIT_AVX2 void addRowAvx2(uint32_t* dst, const uint32_t* src, int count, const uint8_t* factors)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colourLanes = _mm256_set_epi16(0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255);
    const __m256i f = factors ? factorLanes16(factors) : _mm256_set1_epi16(255);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
        if (factors) {
            sLo = div255x16(_mm256_mullo_epi16(sLo, f));
            sHi = div255x16(_mm256_mullo_epi16(sHi, f));
        }
        const __m256i aLo = div255x16(_mm256_mullo_epi16(sLo, _mm256_and_si256(spreadAlpha16(sLo), colourLanes)));
        const __m256i aHi = div255x16(_mm256_mullo_epi16(sHi, _mm256_and_si256(spreadAlpha16(sHi), colourLanes)));
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        _mm256_storeu_si256(out, _mm256_adds_epu8(_mm256_loadu_si256(out), _mm256_packus_epi16(aLo, aHi)));
    }
    addRowSse2(dst + i, src + i, count - i, factors);
}

#undef BLIT_AVX2

const RowKernels kSse2{"sse2", blendRowSse2, addRowSse2};
const RowKernels kAvx2{"avx2", blendRowAvx2, addRowAvx2};

#endif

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

// Two pixels mixed byte by byte, the second's share weight of 256, rounded down.
inline uint32_t mixPixels(uint32_t a, uint32_t b, uint32_t weight)
{
    const uint32_t keep = 256 - weight;
    const uint32_t even = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const uint32_t odd = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return even | odd;
}

// Each byte times its factor, divided by 255 and rounded down, as SDL modulates.
inline uint32_t modulatedDown(uint32_t p, const uint8_t* factors)
{
    uint32_t out = 0;
    for (int b = 0; b < 4; ++b) {
        const uint32_t product = ((p >> (8 * b)) & 0xFF) * factors[b];
        out |= ((product + 1 + (product >> 8)) >> 8) << (8 * b);
    }
    return out;
}

// A stretch is done in two passes over each target row. First the two source
// rows it lies between are mixed down (the lower's share of 256) over the
// columns [from, to) the row's taps read, into out; then each target pixel
// mixes its two columns of that across, and, with factors, each of its four
// bytes is modulated. Both mixes round down, as SDL stretches. Mixing down once
// per source column rather than twice per target pixel, and four target pixels
// at a time across, makes it several times faster than mixing pixel by pixel.
void mixDown(const uint32_t* upper, const uint32_t* lower, uint32_t down, int from, int to, uint32_t* out)
{
    int i = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowerShare = _mm_set1_epi16(static_cast<int16_t>(down));
    const __m128i upperShare = _mm_set1_epi16(static_cast<int16_t>(256 - down));
    const auto mixed = [&](__m128i u, __m128i l) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(u, upperShare), _mm_mullo_epi16(l, lowerShare)), 8);
    };
    for (; i + 4 <= to; i += 4) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
        const __m128i lo = mixed(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(l, zero));
        const __m128i hi = mixed(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(l, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < to; ++i)
        out[i] = mixPixels(upper[i], lower[i], down);
}

void mixAcross(const uint32_t* columns, const Scratch::Tap* across, const uint16_t* shares, int count, uint32_t* out,
               const uint8_t* factors)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i all256 = _mm_set1_epi16(256);
    const __m128i byteFactors = factors ? factorLanes(factors) : zero;
    // Two target pixels as 16-bit lanes: their left columns times the left
    // shares plus their right columns times the right shares.
    const auto mixed = [&](__m128i left, __m128i right, __m128i rightShare) {
        __m128i sum = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(left, _mm_sub_epi16(all256, rightShare)), _mm_mullo_epi16(right, rightShare)),
            8);
        if (factors) {
            const __m128i product = _mm_mullo_epi16(sum, byteFactors);
            sum = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(product, _mm_set1_epi16(1)), _mm_srli_epi16(product, 8)), 8);
        }
        return sum;
    };
    for (; x + 4 <= count; x += 4) {
        const Scratch::Tap* t = across + x;
        const __m128i left = _mm_set_epi32(static_cast<int>(columns[t[3].first]), static_cast<int>(columns[t[2].first]),
                                           static_cast<int>(columns[t[1].first]), static_cast<int>(columns[t[0].first]));
        const __m128i right =
            _mm_set_epi32(static_cast<int>(columns[t[3].second]), static_cast<int>(columns[t[2].second]),
                          static_cast<int>(columns[t[1].second]), static_cast<int>(columns[t[0].second]));
        const __m128i* share = reinterpret_cast<const __m128i*>(shares + 4 * x);
        const __m128i lo = mixed(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(right, zero), _mm_loadu_si128(share));
        const __m128i hi =
            mixed(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(right, zero), _mm_loadu_si128(share + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < count; ++x) {
        const uint32_t p = mixPixels(columns[across[x].first], columns[across[x].second], across[x].weight);
        out[x] = factors ? modulatedDown(p, factors) : p;
    }
}

#if defined(__SSE2__)
// mixAcross eight target pixels at a time, for processors with AVX2. Where the
// eight pixels' taps lie within eight neighbouring columns (always, where the
// picture is enlarged), those columns are read at once and each pixel's two
// picked out of them; elsewhere they are read one by one. firsts and seconds
// are the taps' columns; the columns [0, available) may be read.
#define BLIT_AVX2 __attribute__((target("avx2")))

// Eight target pixels' bytes (16-bit lanes, as unpacked: four pixels in each
// register) mixed across like mixAcross, modulated by byteFactors when given.
BLIT_AVX2 inline __m256i mixedAcross16(__m256i left, __m256i right, __m256i rightShare, bool modulate,
                                       __m256i byteFactors)
{
    const __m256i all256 = _mm256_set1_epi16(256);
    __m256i sum = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(left, _mm256_sub_epi16(all256, rightShare)),
                                                     _mm256_mullo_epi16(right, rightShare)),
                                    8);
    if (modulate) {
        const __m256i product = _mm256_mullo_epi16(sum, byteFactors);
        sum = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(product, _mm256_set1_epi16(1)), _mm256_srli_epi16(product, 8)), 8);
    }
    return sum;
}

// mixDown eight columns at a time, for processors with AVX2.
BLIT_AVX2 void mixDownAvx2(const uint32_t* upper, const uint32_t* lower, uint32_t down, int from, int to,
                           uint32_t* out)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lowerShare = _mm256_set1_epi16(static_cast<int16_t>(down));
    const __m256i upperShare = _mm256_set1_epi16(static_cast<int16_t>(256 - down));
    int i = from;
    for (; i + 8 <= to; i += 8) {
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + i));
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + i));
        const __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(u, zero), upperShare),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(l, zero), lowerShare)),
            8);
        const __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(u, zero), upperShare),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(l, zero), lowerShare)),
            8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    mixDown(upper, lower, down, i, to, out);
}

BLIT_AVX2 void mixAcrossAvx2(const uint32_t* columns, int available, const Scratch::Tap* across, const int32_t* firsts,
                             const int32_t* seconds, const uint16_t* shares, int count, uint32_t* out,
                             const uint8_t* factors)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i byteFactors = factors ? factorLanes16(factors) : zero;
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256i left, right;
        const int lo = std::min({firsts[x], seconds[x], firsts[x + 7], seconds[x + 7]});
        const int hi = std::max({firsts[x], seconds[x], firsts[x + 7], seconds[x + 7]});
        const int base = std::min(lo, available - 8);
        if (hi - lo < 8 && base >= 0) {
            // The taps run one way along the row: its two ends bound them.
            const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + base));
            const __m256i offset = _mm256_set1_epi32(base);
            left = _mm256_permutevar8x32_epi32(
                near, _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(firsts + x)), offset));
            right = _mm256_permutevar8x32_epi32(
                near, _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(seconds + x)), offset));
        } else {
            const Scratch::Tap* t = across + x;
            const auto at = [columns](int column) { return static_cast<int>(columns[column]); };
            left = _mm256_set_epi32(at(t[7].first), at(t[6].first), at(t[5].first), at(t[4].first), at(t[3].first),
                                    at(t[2].first), at(t[1].first), at(t[0].first));
            right = _mm256_set_epi32(at(t[7].second), at(t[6].second), at(t[5].second), at(t[4].second),
                                     at(t[3].second), at(t[2].second), at(t[1].second), at(t[0].second));
        }
        // The shares of pixels 0-3 and 4-7, arranged as the bytes unpack: the
        // low halves hold pixels 0, 1 | 4, 5, the high ones 2, 3 | 6, 7.
        const __m256i first4 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shares + 4 * x));
        const __m256i last4 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shares + 4 * x + 16));
        const __m256i lowShares = _mm256_permute2x128_si256(first4, last4, 0x20);
        const __m256i highShares = _mm256_permute2x128_si256(first4, last4, 0x31);
        const __m256i low = mixedAcross16(_mm256_unpacklo_epi8(left, zero), _mm256_unpacklo_epi8(right, zero),
                                          lowShares, factors != nullptr, byteFactors);
        const __m256i high = mixedAcross16(_mm256_unpackhi_epi8(left, zero), _mm256_unpackhi_epi8(right, zero),
                                           highShares, factors != nullptr, byteFactors);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(low, high));
    }
    mixAcross(columns, across + x, shares + 4 * x, count - x, out + x, factors);
}

#undef BLIT_AVX2
#endif

// One row of a shrinking stretch, pixel by pixel: each mixes its two columns
// of the upper and the lower source row, first down, then across, the same
// sums as mixDown and mixAcross. When the picture is shrunk far across, most
// source columns lie between the taps of neighbouring target pixels, and
// mixing whole rows down would mix more columns than there are target pixels.
void stretchRowByPixel(const uint32_t* upper, const uint32_t* lower, uint32_t down, const Scratch::Tap* across, int count,
                uint32_t* out, const uint8_t* factors)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i byteFactors = factors ? factorLanes(factors) : _mm_setzero_si128();
    const __m128i lowerShare = _mm_set1_epi16(static_cast<int16_t>(down));
    const __m128i upperShare = _mm_set1_epi16(static_cast<int16_t>(256 - down));
    for (int x = 0; x < count; ++x) {
        const Scratch::Tap& tap = across[x];
        // Bytes of the left and right pixel as 16-bit lanes: left in 0-3, right in 4-7.
        const __m128i above = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(upper[tap.first])),
                               _mm_cvtsi32_si128(static_cast<int>(upper[tap.second]))), zero);
        const __m128i below = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(lower[tap.first])),
                               _mm_cvtsi32_si128(static_cast<int>(lower[tap.second]))), zero);
        const __m128i column = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(above, upperShare), _mm_mullo_epi16(below, lowerShare)), 8);
        const int16_t right = static_cast<int16_t>(tap.weight), left = static_cast<int16_t>(256 - tap.weight);
        const __m128i shares = _mm_set_epi16(right, right, right, right, left, left, left, left);
        const __m128i weighted = _mm_mullo_epi16(column, shares);
        __m128i sum = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
        if (factors) {
            // Divided by 255 and rounded down, as SDL modulates.
            const __m128i product = _mm_mullo_epi16(sum, byteFactors);
            sum = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(product, _mm_set1_epi16(1)), _mm_srli_epi16(product, 8)), 8);
        }
        out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
    }
#else
    for (int x = 0; x < count; ++x) {
        const Scratch::Tap& tap = across[x];
        const uint32_t p = mixPixels(mixPixels(upper[tap.first], lower[tap.first], down),
                                     mixPixels(upper[tap.second], lower[tap.second], down), tap.weight);
        out[x] = factors ? modulatedDown(p, factors) : p;
    }
#endif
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
        if (&kernels == &kAvx2) {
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
                if (&kernels == &kAvx2)
                    mixDownAvx2(upper, lower, row.weight, firstColumn, lastColumn + 1, scratch.columns.data());
                else
#endif
                    mixDown(upper, lower, row.weight, firstColumn, lastColumn + 1, scratch.columns.data());
                columns = scratch.columns.data();
            }
            const uint16_t* shares = scratch.shares.data() + 4 * static_cast<ptrdiff_t>(from);
#if defined(__SSE2__)
            if (&kernels == &kAvx2)
                mixAcrossAvx2(columns, source.width, across + from, scratch.firsts.data() + from,
                              scratch.seconds.data() + from, shares, to - from, out, factors);
            else
#endif
                mixAcross(columns, across + from, shares, to - from, out, factors);
        }
        done(y, from, to, opaque, out);
    }
}

// Each byte times its factor, divided by 255 and rounded down, as the stretch
// modulates.
void modulateRowDown(uint32_t* out, const uint32_t* in, int count, const uint8_t* factors)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i f = factorLanes(factors);
    const auto modulate = [&](__m128i x) {
        const __m128i product = _mm_mullo_epi16(x, f);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(product, one), _mm_srli_epi16(product, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(modulate(_mm_unpacklo_epi8(p, zero)), modulate(_mm_unpackhi_epi8(p, zero))));
    }
#endif
    for (; i < count; ++i)
        out[i] = modulatedDown(in[i], factors);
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

const RowKernels& sse2Kernels()
{
    return kSse2;
}

const RowKernels* avx2Kernels()
{
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("avx2");
    return has ? &kAvx2 : nullptr;
#else
    return nullptr;
#endif
}

const RowKernels& bestKernels()
{
    static const RowKernels& best = avx2Kernels() ? *avx2Kernels() : sse2Kernels();
    return best;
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
