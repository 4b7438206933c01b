// Draws every image sheet of the game into a data root, in the three asset
// sets (1024/, 2048/ and 4096/ at 1, 2 and 4 times the size), and the game's
// icon in its sizes (icons/hicolor/).
//
//   gen_images <data root> [<shipped data folder>]
//
// The shipped data folder (default: the data root itself) is read for the
// trophy definitions and the built-in map-pack list, whose pictures are drawn
// too.

#include "AppIcon.h"
#include "Inventory.h"
#include "Painters.h"
#include "PngWriter.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Job {
    const images::SheetSpec* sheet;
    int scale;
    long pixels() const { return long(sheet->width) * sheet->height * scale * scale; }
};

// A relative path that cannot leave the data root.
bool safeRelative(const std::string& path)
{
    const fs::path p(path);
    if (p.is_absolute())
        return false;
    for (const fs::path& part : p)
        if (part == "..")
            return false;
    return true;
}

// Writes the finished surface to rel under the data root: a temporary file
// first, renamed over the target, so a broken run never leaves half a file.
std::string save(cairo_surface_t* surface, const fs::path& root, const std::string& rel)
{
    const fs::path out = root / rel;
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    const fs::path tmp = out.string() + ".tmp";
    const std::string werr = images::writePng(surface, tmp.string());
    if (!werr.empty()) {
        fs::remove(tmp, ec);
        return rel + ": " + werr;
    }
    fs::rename(tmp, out, ec);
    return ec ? rel + ": " + ec.message() : std::string();
}

// Paints a w x h picture, the context scaled by `scale`, and saves it as rel.
template <class Paint>
std::string draw(int w, int h, double scale, const fs::path& root, const std::string& rel, Paint paint)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    paint(cr);
    std::string error;
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        error = rel + ": " + cairo_status_to_string(cairo_status(cr));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (error.empty())
        error = save(surface, root, rel);
    cairo_surface_destroy(surface);
    return error;
}

std::string render(const Job& job, const fs::path& root)
{
    const images::SheetSpec& s = *job.sheet;
    const std::string rel = s.file(job.scale);
    if (!safeRelative(rel))
        return "refusing to write outside the data root: " + rel;
    return draw(s.width * job.scale, s.height * job.scale, job.scale, root, rel,
                [&s](cairo_t* cr) { images::paintSheet(cr, s); });
}

// The game's icon in one of its sizes, painted in 256 units.
std::string renderIcon(int size, const fs::path& root)
{
    return draw(size, size, size / 256.0, root, images::appIconFile(size), images::paintAppIcon);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <data root> [<shipped data folder>]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const fs::path root = argv[1];
    const std::string shipped = argc > 2 ? argv[2] : argv[1];

    const std::vector<images::SheetSpec> sheets = images::imageInventory(shipped);
    std::vector<Job> jobs;
    for (const images::SheetSpec& s : sheets)
        for (int scale : images::kScales)
            jobs.push_back({&s, scale});
    // Largest first, so the long jobs do not end up last on one thread.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.pixels() > b.pixels(); });

    std::atomic<size_t> nextJob{0};
    std::mutex errorLock;
    std::vector<std::string> errors;
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
                std::string e = render(jobs[i], root);
                if (!e.empty()) {
                    std::lock_guard<std::mutex> lock(errorLock);
                    errors.push_back(std::move(e));
                }
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
    for (int size : images::kAppIconSizes) {
        std::string e = renderIcon(size, root);
        if (!e.empty())
            errors.push_back(std::move(e));
    }

    for (const std::string& e : errors)
        std::fprintf(stderr, "gen_images: %s\n", e.c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("gen_images: %zu files (%zu sheets x 3 sets, %zu icons) in %.2f s on %u threads\n",
                jobs.size() + std::size(images::kAppIconSizes) - errors.size(), sheets.size(),
                std::size(images::kAppIconSizes), seconds, threads);
    return errors.empty() ? 0 : 1;
}
