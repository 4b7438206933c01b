// The generated sounds and music decode with the game's decoder (Tremor) as
// mono 44.1 kHz, are audible, start at once and (music) loop without a seam;
// the generator is deterministic; the game font loads.
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/SoundManager.h"
#include "platform/Platform.h"
#include "support/platform_env.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// All paths below are joined to this root with a slash.
std::string dataRoot()
{
    return testsupport::shippedDataRoot();
}

// Every sound file the game loads: slots 1 to 50 and the music tracks.
const std::vector<std::string> kEffectFiles = {
    "sfx/quorble1.ogg", "sfx/quorble2.ogg", "sfx/quorble4.ogg", "sfx/quorble_goal.ogg",
    "sfx/die.ogg",
    "sfx/evilquorble1.ogg", "sfx/evilquorble2.ogg", "sfx/evilquorble4.ogg", "sfx/evilquorble_goal.ogg",
    "sfx/quorbella1.ogg", "sfx/quorbella2.ogg", "sfx/quorbella4.ogg", "sfx/quorbella_goal.ogg",
    "sfx/fatquorble1.ogg", "sfx/fatquorble2.ogg", "sfx/fatquorble4.ogg", "sfx/fatquorble_goal.ogg",
    "sfx/invertedquorble1.ogg", "sfx/invertedquorble2.ogg", "sfx/invertedquorble4.ogg",
    "sfx/invertedquorble_goal.ogg",
    "sfx/ghostquorble1.ogg", "sfx/ghostquorble2.ogg", "sfx/ghostquorble4.ogg", "sfx/ghostquorble_goal.ogg",
    "sfx/trophy.ogg", "sfx/collectable.ogg", "sfx/powerup.ogg", "sfx/explosion.ogg",
    "sfx/firetrap.ogg", "sfx/rocket.ogg", "sfx/lock.ogg", "sfx/portal.ogg", "sfx/spawner.ogg",
    "sfx/switch.ogg", "sfx/trampoline.ogg", "sfx/levelcomplete.ogg", "sfx/levellost.ogg",
    "sfx/button.ogg",
};

// Files under sfx/bgm/ are the music; the effect test tells them apart by that prefix.
const std::vector<std::string> kMusicFiles = {
    "sfx/bgm/menu.ogg", "sfx/bgm/intro.ogg", "sfx/bgm/game1.ogg", "sfx/bgm/game2.ogg",
    "sfx/bgm/game3.ogg",
};

// These four adapters form Tremor's callback table; source is the FILE* given to
// ov_open_callbacks.
size_t readFile(void* ptr, size_t size, size_t count, void* source)
{
    return std::fread(ptr, size, count, static_cast<FILE*>(source));
}

// The 64-bit offset is narrowed to long for fseek; fseek gives 0 on success and nonzero on
// failure.
int seekFile(void* source, ogg_int64_t offset, int whence)
{
    return std::fseek(static_cast<FILE*>(source), static_cast<long>(offset), whence);
}

// Called by ov_clear, so once ov_open_callbacks succeeds the decoder owns the file.
int closeFile(void* source)
{
    return std::fclose(static_cast<FILE*>(source));
}

long tellFile(void* source)
{
    return std::ftell(static_cast<FILE*>(source));
}

// pcmTotal is the per-channel length from the stream header; samples holds the interleaved 16-bit
// values, so for mono its size should equal pcmTotal.
struct Decoded {
    std::string error;  // empty when the file decoded
    int channels = 0;
    long rate = 0;
    long long pcmTotal = 0;
    std::vector<int16_t> samples;
};

// Decodes the way the game does: a stdio file handed to Tremor, read in
// 4096-byte pieces into 16-bit samples.
Decoded decode(const std::string& path)
{
    Decoded d;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        d.error = "cannot open";
        return d;
    }
    OggVorbis_File vf;
    const ov_callbacks callbacks = {readFile, seekFile, closeFile, tellFile};
    // On failure Tremor has not taken the file, so it is closed here instead of through closeFile.
    if (ov_open_callbacks(f, &vf, nullptr, 0, callbacks) < 0) {
        std::fclose(f);
        d.error = "not an Ogg Vorbis stream";
        return d;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    d.channels = info->channels;
    d.rate = info->rate;
    d.pcmTotal = ov_pcm_total(&vf, -1);
    char buffer[4096];
    int section = 0;
    for (;;) {
        // ov_read gives bytes, 0 at the end and a negative code on error; a 4096-byte read holds
        // up to 2048 16-bit samples.
        const long got = ov_read(&vf, buffer, sizeof buffer, &section);
        if (got == 0)
            break;
        if (got < 0) {
            // Stops at the first error and keeps what was decoded; the tests assert that the error
            // is empty.
            d.error = "read error " + std::to_string(got);
            break;
        }
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        d.samples.insert(d.samples.end(), s, s + got / 2);
    }
    ov_clear(&vf);  // closes the file
    return d;
}

// Largest absolute sample, taken as int so -32768 gives 32768; an empty vector gives 0.
int peakOf(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// A file that cannot be opened reads as an empty vector.
std::vector<char> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SoundFile : public testing::TestWithParam<std::string> {};

TEST_P(SoundFile, DecodesAsAudibleMono44100WithTremor)
{
    const std::string& name = GetParam();
    // An rfind at position 0 is a prefix test.
    const bool isMusic = name.rfind("sfx/bgm/", 0) == 0;
    const Decoded d = decode(dataRoot() + "/" + name);
    ASSERT_EQ(d.error, "") << name;
    EXPECT_EQ(d.channels, 1) << name;
    EXPECT_EQ(d.rate, 44100) << name;
    ASSERT_GT(d.pcmTotal, 0) << name;
    // The decoder hands back exactly the stream's length.
    EXPECT_EQ(static_cast<long long>(d.samples.size()), d.pcmTotal) << name;

    // Mono, so samples over 44100 is seconds; e.g. 88200 samples is 2.0 s.
    const double seconds = static_cast<double>(d.samples.size()) / 44100.0;
    if (isMusic) {
        EXPECT_GE(seconds, 20.0) << name;
        EXPECT_LE(seconds, 40.0) << name;
    } else {
        EXPECT_GE(seconds, 0.02) << name;
        EXPECT_LE(seconds, 3.0) << name;
    }

    const int peak = peakOf(d.samples);
    // The peak must be above about a quarter of full scale, and 32767 itself counts as clipping.
    EXPECT_GT(peak, 8000) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " clips";

    if (!isMusic) {
        // An effect is heard as soon as it is played: sound within 10 ms.
        const auto first = std::find_if(d.samples.begin(), d.samples.end(),
                                        [peak](int16_t s) { return std::abs(s) * 20 > peak; });
        // The first sample louder than a twentieth of the peak must come within 441 samples, 10 ms
        // at 44.1 kHz; with a peak of 20000, some sample above 1000 must appear that early.
        EXPECT_LT(first - d.samples.begin(), 441) << name << " starts late";
    }
}

class MusicTrack : public testing::TestWithParam<std::string> {};

TEST_P(MusicTrack, LoopsWithoutASeam)
{
    const std::string& name = GetParam();
    const Decoded d = decode(dataRoot() + "/" + name);
    ASSERT_EQ(d.error, "");
    // More than a second, so the 31-sample windows at each end and the quarter-second tail all
    // fit.
    ASSERT_GT(d.samples.size(), 44100u);
    // The step across the loop point (end back to start) is no bigger than the
    // steps right before and after it: a cut waveform would click there.
    const size_t n = d.samples.size();
    // Largest step between neighbouring samples in the first and last 32 samples; the int16
    // differences are computed in int, so they cannot overflow.
    int localStep = 0;
    for (size_t i = 1; i < 32; ++i) {
        localStep = std::max(localStep, std::abs(d.samples[i] - d.samples[i - 1]));
        localStep = std::max(localStep, std::abs(d.samples[n - i] - d.samples[n - i - 1]));
    }
    const int seam = std::abs(d.samples.front() - d.samples.back());
    // The jump may be twice the local step plus 32; e.g. a local step of 300 allows 632.
    EXPECT_LE(seam, 2 * localStep + 32) << name;
    // Sound right up to the end: a loop that trails into silence leaves a gap.
    const size_t tail = 44100 / 4;
    const std::vector<int16_t> last(d.samples.end() - static_cast<long>(tail), d.samples.end());
    EXPECT_GT(peakOf(last), 2000) << name << " goes silent before it loops";
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundFile, testing::ValuesIn(kEffectFiles));
// The music tracks pass the same decode checks as the effects, with the longer length range.
INSTANTIATE_TEST_SUITE_P(Music, SoundFile, testing::ValuesIn(kMusicFiles));
INSTANTIATE_TEST_SUITE_P(Music, MusicTrack, testing::ValuesIn(kMusicFiles));

// The platform started on the built data root, with an empty user root so no
// player file can stand in for a shipped one.
class BuiltDataRoot : public testing::Test {
protected:
    // mkdtemp fills in the XXXXXX in place; if it fails, userRoot stays empty and the test stops
    // on that.
    BuiltDataRoot()
    {
        std::string pattern = (fs::temp_directory_path() / "quorble-user-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            userRoot = pattern;
        platform::Options options;
        options.dataRoot = dataRoot();
        options.userRoot = userRoot;
        options.virtualClock = true;
        platform::init(options);
    }
    ~BuiltDataRoot() override
    {
        // The platform is shut down before its user folder is removed.
        platform::shutdown();
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing.
        if (!userRoot.empty())
            fs::remove_all(userRoot, ignored);
    }
    std::string userRoot;
};

TEST_F(BuiltDataRoot, SoundManagerFillsEverySlotThatHasAFileAndDecodesTheMusic)
{
    ASSERT_FALSE(userRoot.empty());
    SoundManager sound;
    // The slots are inspected only once decoding has finished.
    sound.waitUntilDecoded();
    int filled = 0;
    // Slot 0 is skipped; a slot with no file name must stay empty.
    for (int slot = 1; slot < SoundManager::kSlotCount; ++slot) {
        if (!SoundManager::slotFile(slot)) {
            EXPECT_EQ(sound.slotData[slot], nullptr) << slot;
            continue;
        }
        EXPECT_NE(sound.slotData[slot], nullptr) << "slot " << slot << " " << SoundManager::slotFile(slot);
        EXPECT_GT(sound.slotSamples[slot], 0) << slot;
        ++filled;
    }
    // Every effect file fills exactly one slot.
    EXPECT_EQ(filled, static_cast<int>(kEffectFiles.size()));
    for (const std::string& track : kMusicFiles) {
        int samples = 0;
        // The buffer is owned by the caller, and the sample count comes back through samples.
        const std::unique_ptr<int16_t[]> pcm = sound.decodeOgg(track, samples);
        EXPECT_NE(pcm, nullptr) << track;
        // The same 20 to 40 s bounds as the file test, in samples: 882000 to 1764000.
        EXPECT_GE(samples, 20 * 44100) << track;
        EXPECT_LE(samples, 40 * 44100) << track;
    }
}

TEST(SoundGenerator, FreshRunGivesTheSameBytesAsTheBuild)
{
    const fs::path generator = fs::path(testsupport::buildRoot()) / "tools/sounds/gen_sounds";
    ASSERT_TRUE(fs::exists(generator)) << generator;
    // The process id keeps concurrent runs apart; removing the folder first keeps leftovers out of
    // the count below.
    const fs::path out = fs::temp_directory_path() / ("quorble_sounds_" + std::to_string(::getpid()));
    fs::remove_all(out);

    const std::vector<std::string> files = {"sfx/quorbella4.ogg", "sfx/explosion.ogg", "sfx/bgm/intro.ogg"};
    // posix_spawn needs writable char pointers, so args must outlive the spawn; argv ends with a
    // null pointer.
    std::vector<std::string> args = {generator.string(), out.string()};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The generator must exit normally with status 0.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    for (const std::string& f : files) {
        const std::vector<char> fresh = fileBytes(out / f);
        EXPECT_FALSE(fresh.empty()) << f;
        // Byte-for-byte equality with the built copy shows the output is deterministic.
        EXPECT_TRUE(fresh == fileBytes(fs::path(dataRoot()) / f)) << f << " differs from the build's copy";
    }
    // Only the files asked for were made.
    size_t made = 0;
    // Recursive, so files in sfx/bgm/ count too.
    for (const auto& entry : fs::recursive_directory_iterator(out))
        made += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(made, files.size());
    fs::remove_all(out);
}

TEST(GameFont, IsATrueTypeFontThatRendersTextAndHasItsLicence)
{
    const fs::path font = fs::path(dataRoot()) / "fonts/tovel_game.ttf";
    const std::vector<char> bytes = fileBytes(font);
    ASSERT_GE(bytes.size(), 4u) << font;
    const std::string magic(bytes.begin(), bytes.begin() + 4);
    // 00 01 00 00 and "true" are the TrueType outline tags; a CFF-based "OTTO" font fails here.
    EXPECT_TRUE(magic == std::string("\0\1\0\0", 4) || magic == "true") << "not a TrueType outline font";
    EXPECT_GT(fs::file_size(fs::path(dataRoot()) / "fonts/tovel_game-COPYRIGHT.txt"), 0u);

    // SDL_ttf returns 0 on success.
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* ttf = TTF_OpenFont(font.c_str(), 24);
    ASSERT_NE(ttf, nullptr) << TTF_GetError();
    int w = 0;
    int h = 0;
    // A 24-point line of letters, digits and punctuation must measure over 100 by 16 pixels.
    EXPECT_EQ(TTF_SizeUTF8(ttf, "Quorble 0123456789 %.:", &w, &h), 0);
    EXPECT_GT(w, 100);
    EXPECT_GT(h, 16);
    // The font is closed before the library is shut down.
    TTF_CloseFont(ttf);
    TTF_Quit();
}

}  // namespace
