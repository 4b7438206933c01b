#include "platform/BlitterKernels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace blit {

namespace {

#if !defined(__SSE2__)

// x / 255 rounded, for x up to 255 * 255.
inline uint32_t div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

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

} // namespace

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

} // namespace blit
