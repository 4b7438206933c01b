// The install as a player's system gets it: `cmake --install` of this build
// into a temporary prefix, the desktop entry and the metainfo through the
// desktop's own validators, then the installed game started from another
// folder after its prefix has moved, headless, as a returning player. A probe
// preloaded into it (frame_probe.c) reads one frame, the window's icon and the
// libraries the process mapped, then closes the window.
#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/FrameSearch.h"
#include "support/MenuRun.h"
#include "support/Pixels.h"
#include "support/platform_env.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::loadPng;
using testsupport::Pixels;
using testsupport::Program;
using testsupport::ProgramRun;
using testsupport::runProgram;

const std::string kAppId = "org.example.quorble";
const int kIconSizes[] = {48, 64, 128, 256};

// Every file under a folder with its size and time of change: what a run
// must leave alone.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        std::ostringstream state;
        if (entry.is_regular_file(ec))
            state << entry.file_size(ec) << " " << entry.last_write_time(ec).time_since_epoch().count();
        else
            state << "folder";
        files[entry.path().string()] = state.str();
    }
    return files;
}

ProgramRun runTool(const std::vector<std::string>& argv)
{
    Program program;
    program.argv = argv;
    program.env = testsupport::environmentWith({"DESTDIR"}, {});
    return runProgram(program);
}

// The validators come from Debian packages that test.sh installs.
std::string toolPath(const std::string& name)
{
    for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
        if (fs::exists(std::string(folder) + name))
            return folder + name;
    return "";
}

class Install : public testing::Test {
protected:
    void SetUp() override
    {
        stage = tmp_.path() + "/stage";
        moved = tmp_.path() + "/moved";
        const ProgramRun installed =
            runTool({CMAKE_COMMAND, "--install", testsupport::buildRoot(), "--prefix", stage});
        ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    }

    std::string stage, moved;
    testsupport::TempDir tmp_;
};

TEST_F(Install, PutsTheGameItsLibrariesDataAndDesktopFilesUnderThePrefix)
{
    const std::string lib = stage + "/" QUORBLE_INSTALL_LIBDIR "/";
    for (const std::string& file :
         {stage + "/" QUORBLE_INSTALL_BINDIR "/quorble", lib + "libquorble.so", lib + "libxq_printer.so", lib + "libxq_xinput.so",
          lib + "libxq_desktopresolution.so", stage + "/share/quorble/fonts/tovel_game.ttf",
          stage + "/share/quorble/xml/maps/mappacks_korvane.xml",
          stage + "/share/applications/" + kAppId + ".desktop",
          stage + "/share/metainfo/" + kAppId + ".metainfo.xml"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    for (int size : kIconSizes) {
        const std::string side = std::to_string(size);
        const Pixels icon = loadPng(stage + "/share/icons/hicolor/" + side + "x" + side + "/apps/quorble.png");
        EXPECT_EQ(icon.w, size) << side;
        EXPECT_EQ(icon.h, size) << side;
        if (icon.w == size && icon.h == size) {
            EXPECT_EQ(icon.rgba.front() >> 24, 0u) << side << ": the corners are see-through";
            EXPECT_EQ(icon.rgba[size / 2 * size + size / 2] >> 24, 0xFFu) << side << ": the middle is drawn";
        }
    }

    // Docks match the running game to its entry by the window's class, which
    // SDL takes from the executable's name.
    const std::string entryText = testsupport::readFile(stage + "/share/applications/" + kAppId + ".desktop");
    EXPECT_NE(entryText.find("\nStartupWMClass=quorble\n"), std::string::npos) << entryText;

    const std::string desktopValidate = toolPath("desktop-file-validate");
    const std::string appstream = toolPath("appstreamcli");
    ASSERT_FALSE(desktopValidate.empty()) << "desktop-file-validate is missing (package desktop-file-utils; test.sh installs it)";
    ASSERT_FALSE(appstream.empty()) << "appstreamcli is missing (package appstream; test.sh installs it)";
    const ProgramRun entry = runTool({desktopValidate, stage + "/share/applications/" + kAppId + ".desktop"});
    EXPECT_EQ(entry.exitCode, 0) << entry.out << entry.err;
    EXPECT_EQ(entry.out + entry.err, "") << "desktop-file-validate warns";
    const ProgramRun metainfo =
        runTool({appstream, "validate", "--no-net", "--pedantic", stage + "/share/metainfo/" + kAppId + ".metainfo.xml"});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out << metainfo.err;
    std::printf("desktop-file-validate: exit %d %s\nappstreamcli validate --no-net --pedantic: exit %d\n%s",
                entry.exitCode, (entry.out + entry.err).c_str(), metainfo.exitCode, metainfo.out.c_str());
}

TEST_F(Install, InstalledGameRunsFromItsOwnFolderAfterThePrefixMoved)
{
    fs::rename(stage, moved);
    const std::string elsewhere = tmp_.path() + "/elsewhere";
    const std::string home = tmp_.path() + "/home";
    const std::string user = tmp_.path() + "/user";
    const std::string probe = tmp_.path() + "/probe";
    const std::string temp = tmp_.path() + "/temp";
    for (const std::string& folder : {elsewhere, home, probe, temp})
        fs::create_directories(folder);
    menurun::skipFirstStart(user);
    const auto prefixBefore = snapshot(moved);
    const auto elsewhereBefore = snapshot(elsewhere);

    Program game;
    game.argv = {moved + "/" QUORBLE_INSTALL_BINDIR "/quorble"};
    game.workingFolder = elsewhere;
    const char* asan = std::getenv("ASAN_OPTIONS");
    game.env = testsupport::environmentWith(
        {"QUORBLE_DATA_DIR", "LD_LIBRARY_PATH", "XDG_DATA_HOME", "QUORBLE_DEBUG"},
        {"HOME=" + home, "TMPDIR=" + temp, "QUORBLE_USER_DIR=" + user, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
         "LD_PRELOAD=" FRAME_PROBE, "FRAME_PROBE_DIR=" + probe, "FRAME_PROBE_AT=60",
         // The probe comes before the sanitizer's run time in the sanitizer build.
         "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":verify_asan_link_order=0"});
    const ProgramRun run = runProgram(game);
    ASSERT_FALSE(run.timedOut) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;

    // The game library and the extension libraries of the moved prefix, and
    // nothing of the build tree but the probe.
    const std::string maps = testsupport::readFile(probe + "/maps.txt");
    const std::string lib = moved + "/" QUORBLE_INSTALL_LIBDIR "/";
    for (const char* library : {"libquorble.so", "libxq_xinput.so", "libxq_desktopresolution.so"})
        EXPECT_NE(maps.find(lib + library), std::string::npos) << library << " not loaded from the prefix:\n" << maps;
    // A game showing its menu has fetched nothing: the HTTP library (and the
    // TLS and other libraries it brings) is opened at the first download.
    for (const char* unused : {"libcurl.so", "libssl.so", "libcrypto.so"})
        EXPECT_EQ(maps.find(unused), std::string::npos) << unused << " loaded for the menu:\n" << maps;
    std::istringstream lines(maps);
    for (std::string line; std::getline(lines, line);)
        if (line != FRAME_PROBE) {
            EXPECT_EQ(line.find(testsupport::buildRoot()), std::string::npos) << line;
        }

    // The returning player's menu: the play button stands in the frame.
    const Pixels frame = loadPng(probe + "/frame.png");
    ASSERT_GT(frame.w, 0) << "no frame read";
    const uint32_t play = framesearch::mainColour(moved + "/share/quorble/gfx/1024/menu/startbutton.png");
    ASSERT_NE(play, 0u);
    const auto spots = framesearch::findColour(frame, play, 2000, 12);
    EXPECT_FALSE(spots.empty()) << "no play button in the frame";
    const std::string shots = testsupport::buildRoot() + "/screenshots";
    fs::create_directories(shots);
    fs::copy_file(probe + "/frame.png", shots + "/installed_game_menu.png", fs::copy_options::overwrite_existing);

    // The window's icon is the installed icon, pixel for pixel.
    const Pixels icon = loadPng(probe + "/icon.png");
    const Pixels installed = loadPng(moved + "/share/quorble/icons/hicolor/128x128/apps/quorble.png");
    EXPECT_EQ(icon.w, 128);
    EXPECT_TRUE(icon.rgba == installed.rgba) << "the window's icon is not the game's icon";

    // Nothing written outside the user folder.
    EXPECT_TRUE(snapshot(moved) == prefixBefore) << "the game wrote into its install";
    EXPECT_TRUE(snapshot(elsewhere) == elsewhereBefore) << "the game wrote into its working folder";
    EXPECT_TRUE(snapshot(home).empty()) << "the game wrote into the home folder";
    EXPECT_TRUE(snapshot(temp).empty()) << "the game left files in the temporary folder";
    EXPECT_TRUE(fs::exists(user + "/xml/persistence/config.xml")) << "the game saved nothing in its user folder";
}

} // namespace
