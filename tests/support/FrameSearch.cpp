/*
 * Locates sprites in rendered frames by their colour. colourCounts loads a PNG region and counts
 * its opaque colours. mainColour groups those counts into buckets of 16 per channel and returns
 * the busiest bucket's average. distinctColour picks the target's most frequent colour whose
 * bucket of 8 per channel, and every neighbouring bucket, is absent from the other pictures.
 * findColour flood-fills 4-connected patches of close pixels, and findColourNow and findPicture
 * feed it the current frame and a picture's main colour.
 */
#include "support/FrameSearch.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>


namespace framesearch {

namespace {
int channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Only red, green and blue are compared; alpha is ignored. With tolerance 3, 0xFF102030 and
// 0xFF11202E are near (differences 2, 0 and 1).
bool near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance)
            return false;
    return true;
}
}

namespace {
// Every opaque colour of the picture part, with its count.
std::map<uint32_t, int> colourCounts(const Picture& picture, bool skipExtremes)
{
    std::map<uint32_t, int> counts;
    const testsupport::Pixels image = testsupport::loadPng(picture.path);
    if (image.empty())
        return counts;
    // A width of 0 means up to the image edge, and the region is clamped to the image. Left 32
    // with width 32 on a 100-wide image counts x from 32 to 63.
    const int right = picture.width > 0 ? std::min(image.w, picture.left + picture.width) : image.w;
    const int bottom = picture.height > 0 ? std::min(image.h, picture.top + picture.height) : image.h;
    for (int y = std::max(0, picture.top); y < bottom; ++y)
        for (int x = std::max(0, picture.left); x < right; ++x) {
            const uint32_t c = image.at(x, y);
            // Pixels with alpha under 0x80 are always skipped. skipExtremes also drops partly
            // transparent pixels and those whose channel sum is below 200 or above 690.
            if ((c >> 24) < 0x80)
                continue;
            const int sum = channel(c, 0) + channel(c, 8) + channel(c, 16);
            if (skipExtremes && ((c >> 24) != 0xFF || sum < 200 || sum > 690))
                continue;
            // Alpha is forced to 0xFF, so pixels with the same RGB but different alpha are counted
            // together.
            ++counts[c | 0xFF000000u];
        }
    return counts;
}

uint32_t bucket(int r, int g, int b) { return static_cast<uint32_t>((r << 16) | (g << 8) | b); }
}

uint32_t distinctColour(const Picture& target, const std::vector<Picture>& others)
{
    std::set<uint32_t> taken;   // colours of the others, in buckets of 8 per channel
    for (const Picture& other : others)
        for (const auto& entry : colourCounts(other, false))
            taken.insert(bucket(channel(entry.first, 0) >> 3, channel(entry.first, 8) >> 3, channel(entry.first, 16) >> 3));
    uint32_t best = 0;
    int bestCount = 0;
    for (const auto& [colour, count] : colourCounts(target, true)) {
        const int r = channel(colour, 0) >> 3, g = channel(colour, 8) >> 3, b = channel(colour, 16) >> 3;
        bool clash = false;
        // Neighbouring buckets count as a clash too, so a colour just across a bucket edge from
        // another picture's colour is rejected. Red bucket 5 checks buckets 4 to 6.
        for (int dr = -1; dr <= 1 && !clash; ++dr)
            for (int dg = -1; dg <= 1 && !clash; ++dg)
                for (int db = -1; db <= 1 && !clash; ++db)
                    clash = taken.count(bucket(r + dr, g + dg, b + db)) != 0;
        // The strict > keeps the first of equally common colours in key order. The result stays 0
        // when every colour clashes.
        if (!clash && count > bestCount) {
            best = colour;
            bestCount = count;
        }
    }
    return best;
}

uint32_t mainColour(const std::string& pngPath, int left, int top, int width, int height)
{
    // Shaded art spreads a surface over many close colours: count them in
    // buckets of 16 per channel and answer the busiest bucket's average colour.
    struct Sum {
        int count = 0;
        long r = 0, g = 0, b = 0;
    };
    std::map<uint32_t, Sum> buckets;
    for (const auto& [colour, count] : colourCounts(Picture{pngPath, left, top, width, height}, true)) {
        // A channel value of 0x37 falls into bucket 3 (0x37 >> 4).
        Sum& sum = buckets[bucket(channel(colour, 0) >> 4, channel(colour, 8) >> 4, channel(colour, 16) >> 4)];
        sum.count += count;
        sum.r += static_cast<long>(channel(colour, 0)) * count;
        sum.g += static_cast<long>(channel(colour, 8)) * count;
        sum.b += static_cast<long>(channel(colour, 16)) * count;
    }
    const Sum* best = nullptr;
    for (const auto& entry : buckets)
        if (!best || entry.second.count > best->count)
            best = &entry.second;
    if (!best || best->count == 0)
        return 0;
    // The average uses integer division: a red total of 1000 over 8 pixels gives 125.
    const auto average = [best](long total) { return static_cast<uint32_t>(total / best->count); };
    // The result is rebuilt in 0xAABBGGRR order with opaque alpha.
    return 0xFF000000u | (average(best->b) << 16) | (average(best->g) << 8) | average(best->r);
}

std::vector<Spot> findColour(const testsupport::Pixels& picture, uint32_t colour, int minPixels, int tolerance)
{
    const std::vector<uint32_t>& frame = picture.rgba;
    const int width = picture.w, height = picture.h;
    std::vector<Spot> spots;
    // Pixels are marked when they are pushed, so each one is visited at most once.
    std::vector<uint8_t> seen(frame.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < width * height; ++start) {
        if (seen[start] || !near(frame[start], colour, tolerance))
            continue;
        // Left and top start at width and height, and right and bottom at 0, so the first pixel
        // popped sets all four.
        Spot spot{0, 0, width, height, 0, 0, 0};
        stack.assign(1, start);
        seen[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % width, y = i / width;
            spot.left = std::min(spot.left, x);
            spot.right = std::max(spot.right, x);
            spot.top = std::min(spot.top, y);
            spot.bottom = std::max(spot.bottom, y);
            ++spot.pixels;
            const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : around) {
                const int nx = x + d[0], ny = y + d[1];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const int n = ny * width + nx;
                if (!seen[n] && near(frame[n], colour, tolerance)) {
                    seen[n] = 1;
                    stack.push_back(n);
                }
            }
        }
        if (spot.pixels < minPixels)
            continue;
        // The centre uses integer division: left 10 and right 13 give x = 11.
        spot.x = (spot.left + spot.right) / 2;
        spot.y = (spot.top + spot.bottom) / 2;
        spots.push_back(spot);
    }
    // std::sort is not stable, so spots of equal size may come out in any order.
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.pixels > b.pixels; });
    return spots;
}

std::vector<Spot> findColourNow(uint32_t colour, int minPixels, int tolerance)
{
    testsupport::Pixels frame;
    // A colour of 0, which mainColour answers for an unreadable picture, returns no spots without
    // grabbing a frame.
    if (!colour || !testsupport::grabFrame(frame))
        return {};
    return findColour(frame, colour, minPixels, tolerance);
}

std::vector<Spot> findPicture(const std::string& pngPath, int minPixels)
{
    return findColourNow(mainColour(pngPath), minPixels);
}

} // namespace framesearch
