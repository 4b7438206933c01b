// Generates every sound effect and music track of the game as mono 44.1 kHz
// Ogg Vorbis files under <data root>/sfx.
//
//   gen_sounds <data root> [sfx/name.ogg ...]
//
// With file names, only those files are made. Output is deterministic.
#include "Effects.h"
#include "Music.h"
#include "OggWriter.h"
#include "Synth.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Both qualities go to encodeVorbis as its VBR quality.
constexpr float kEffectQuality = 0.3f;
constexpr float kMusicQuality = 0.3f;

// A job's path is the output location, the filter key for command-line names, and the source of
// the stream serial. `make` is run later, on a worker thread.
struct Job {
    std::string path;  // relative to the data root
    std::function<synth::Buffer()> make;
    float quality;
};

// Each family yields three jump files (crowds 1, 2 and 4, e.g. "sfx/quorble2.ogg") and one "_goal"
// file. The seeds are base + crowd and base + 10, and the callers space the bases 100 apart.
void addKindFamily(std::vector<Job>& jobs, const std::string& family, uint32_t seed)
{
    const effects::Voice voice = effects::voiceFor(family);
    const int crowds[3] = {1, 2, 4};
    for (int crowd : crowds) {
        jobs.push_back({"sfx/" + family + std::to_string(crowd) + ".ogg",
                        [voice, crowd, seed] { return effects::jump(voice, crowd, seed + static_cast<uint32_t>(crowd)); },
                        kEffectQuality});
    }
    jobs.push_back({"sfx/" + family + "_goal.ogg",
                    [voice, seed] { return effects::cheer(voice, seed + 10); }, kEffectQuality});
}

// Fills a Song from positional arguments in the order of its fields, keeping the song table below
// compact.
music::Song song(double bpm, int bars, int root, bool minor, std::vector<int> a, std::vector<int> b,
                 uint32_t seed, synth::Wave lead, synth::Wave bass, int drums, bool arpeggio,
                 double swing, double leadCutoff)
{
    music::Song s;
    s.bpm = bpm;
    s.bars = bars;
    s.root = root;
    s.minor = minor;
    s.progressionA = std::move(a);
    s.progressionB = std::move(b);
    s.seed = seed;
    s.lead = lead;
    s.bass = bass;
    s.drums = drums;
    s.arpeggio = arpeggio;
    s.swing = swing;
    s.leadCutoff = leadCutoff;
    return s;
}

void addSong(std::vector<Job>& jobs, const std::string& name, const music::Song& s)
{
    // The Song is copied into the closure, so the job stays valid after allJobs returns.
    jobs.push_back({"sfx/bgm/" + name + ".ogg", [s] { return music::render(s); }, kMusicQuality});
}

std::vector<Job> allJobs()
{
    using synth::Wave;
    std::vector<Job> jobs;
    addKindFamily(jobs, "quorble", 100);
    addKindFamily(jobs, "evilquorble", 200);
    addKindFamily(jobs, "quorbella", 300);
    addKindFamily(jobs, "fatquorble", 400);
    addKindFamily(jobs, "invertedquorble", 500);
    addKindFamily(jobs, "ghostquorble", 600);

    // Effects without parameters are paired directly with their generating functions.
    const std::pair<const char*, synth::Buffer (*)()> fixed[] = {
        {"sfx/die.ogg", effects::pop},
        {"sfx/trophy.ogg", effects::trophySparkle},
        {"sfx/collectable.ogg", effects::collectableDing},
        {"sfx/powerup.ogg", effects::powerupRise},
        {"sfx/explosion.ogg", effects::explosion},
        {"sfx/firetrap.ogg", effects::fireWhoosh},
        {"sfx/rocket.ogg", effects::rocket},
        {"sfx/lock.ogg", effects::lockClunk},
        {"sfx/portal.ogg", effects::portalWarble},
        {"sfx/spawner.ogg", effects::spawnerBubbles},
        {"sfx/switch.ogg", effects::switchClick},
        {"sfx/trampoline.ogg", effects::trampolineBoing},
        {"sfx/levelcomplete.ogg", effects::levelComplete},
        {"sfx/levellost.ogg", effects::levelLost},
        {"sfx/button.ogg", effects::buttonBlip},
    };
    // Each path here is distinct from the family and music paths, so every file name names exactly
    // one job.
    for (const auto& [path, make] : fixed)
        jobs.push_back({path, make, kEffectQuality});

    // Menu: easy-going, C major, I vi IV V.
    addSong(jobs, "menu", song(104, 16, 60, false, {0, 5, 3, 4}, {3, 4, 2, 5}, 11,
                               Wave::Triangle, Wave::Sine, 1, true, 0.25, 4000));
    // Intro: slow and gentle, F major, no drums, pad chords.
    addSong(jobs, "intro", song(84, 12, 65, false, {0, 3, 4, 0}, {5, 3, 1, 4}, 23,
                                Wave::Sine, Wave::Triangle, 0, false, 0.0, 5000));
    // Levels: bouncy G major; driving D minor; skipping E flat major.
    addSong(jobs, "game1", song(132, 16, 67, false, {0, 4, 5, 3}, {3, 0, 3, 4}, 37,
                                Wave::Pulse25, Wave::Triangle, 2, true, 0.0, 3200));
    addSong(jobs, "game2", song(140, 16, 62, true, {0, 5, 6, 4}, {3, 0, 5, 4}, 41,
                                Wave::Saw, Wave::Triangle, 2, true, 0.0, 2600));
    addSong(jobs, "game3", song(118, 16, 63, false, {0, 2, 3, 4}, {5, 3, 1, 4}, 53,
                                Wave::Triangle, Wave::Square, 1, true, 0.3, 3800));
    return jobs;
}

// Fixed stream serial from the file name (FNV-1a), so the output never changes.
int serialFor(const std::string& path)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : path) {
        h ^= c;
        h *= 16777619u;
    }
    // Masked to 31 bits so the result is a non-negative int.
    return static_cast<int>(h & 0x7FFFFFFF);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <data root> [sfx/name.ogg ...]\n", argv[0]);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::filesystem::path root = argv[1];
    // Duplicate names on the command line collapse in the set.
    const std::set<std::string> only(argv + 2, argv + argc);

    std::vector<Job> jobs;
    for (Job& job : allJobs()) {
        if (only.empty() || only.count(job.path) != 0)
            jobs.push_back(std::move(job));
    }
    // Each requested name matches at most one job, so fewer jobs than names means some name
    // matched nothing.
    if (jobs.size() < only.size()) {
        std::fprintf(stderr, "gen_sounds: unknown file name given\n");
        return 2;
    }

    std::error_code ec;
    // Creating sfx/bgm also creates sfx, which the effect files need.
    std::filesystem::create_directories(root / "sfx" / "bgm", ec);
    if (ec) {
        std::fprintf(stderr, "gen_sounds: cannot create %s\n", (root / "sfx" / "bgm").c_str());
        return 1;
    }

    // Longest jobs (music) first so the threads finish together.
    std::stable_partition(jobs.begin(), jobs.end(),
                          [](const Job& j) { return j.path.rfind("sfx/bgm/", 0) == 0; });
    // Shared job counter. The atomic increment hands each index to exactly one worker.
    std::atomic<size_t> next{0};
    // Set by any failing worker and never cleared, so a single failure decides the exit code.
    std::atomic<bool> failed{false};
    std::atomic<uint64_t> totalBytes{0};
    auto worker = [&] {
        // Each worker keeps taking indices until they pass the end, so faster threads pick up more
        // jobs.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const Job& job = jobs[i];
            const synth::Buffer samples = job.make();
            const std::vector<unsigned char> bytes =
                synth::encodeVorbis(samples, job.quality, serialFor(job.path));
            const std::string target = (root / job.path).string();
            // An empty render, a refused encode or a failed write each count as a failure for that
            // file; the other jobs still run.
            if (samples.empty() || bytes.empty() || !synth::writeFileAtomically(target, bytes)) {
                std::fprintf(stderr, "gen_sounds: failed to write %s\n", target.c_str());
                failed = true;
            }
            // The byte total feeds only the summary line.
            totalBytes += bytes.size();
        }
    };
    // hardware_concurrency may report 0, hence the minimum of one thread; there are never more
    // threads than jobs.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threadCount = std::min<size_t>(cores, jobs.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < threadCount; ++i)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("gen_sounds: %zu files, %.1f KiB, %.2f s on %zu threads\n", jobs.size(),
                totalBytes.load() / 1024.0, seconds, threadCount);
    // Returns 1 only after all threads have joined, if any job failed.
    return failed ? 1 : 0;
}
