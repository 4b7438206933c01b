/*
 * Creates a data root and a user root under one temporary folder and starts the platform on them
 * with a virtual clock and debug trace. The write, read and exists helpers take game paths
 * relative to one of the roots. The destructor shuts the platform down.
 */
#include "support/TempGameRoots.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Platform.h"
#include "support/platform_env.h"

namespace fs = std::filesystem;


TempGameRoots::TempGameRoots() {
    // An empty path would turn the roots into "/data" and "/user".
    if (dir_.path().empty())
        throw std::runtime_error("cannot create a temporary folder");
    base = dir_.path();
    dataRoot = base + "/data";
    userRoot = base + "/user";
    // Both folders are made before platform::init so the platform finds them there.
    fs::create_directories(dataRoot);
    fs::create_directories(userRoot);
    platform::Options options;
    options.dataRoot = dataRoot;
    options.userRoot = userRoot;
    options.virtualClock = true;
    options.debugOutput = true;   // tests read the trace
    platform::init(options);
}

// The destructor body runs before dir_ is destroyed, so the platform is shut down before its
// folders are removed.
TempGameRoots::~TempGameRoots() {
    platform::shutdown();
}

void TempGameRoots::writeData(const std::string& gamePath, const std::string& contents) const {
    testsupport::writeFile((fs::path(dataRoot) / gamePath).string(), contents);
}

void TempGameRoots::writeUser(const std::string& gamePath, const std::string& contents) const {
    testsupport::writeFile((fs::path(userRoot) / gamePath).string(), contents);
}

std::string TempGameRoots::readUser(const std::string& gamePath) const {
    // Reads through readFile, so a missing file comes back as "".
    return testsupport::readFile((fs::path(userRoot) / gamePath).string());
}

bool TempGameRoots::userFileExists(const std::string& gamePath) const {
    return fs::exists(fs::path(userRoot) / gamePath);
}

std::string readTestData(const std::string& relativePath) {
    // Resolved against testDataRoot(), which prefers QUORBLE_TEST_DATA over the source tree's
    // path.
    return testsupport::readFile((fs::path(testsupport::testDataRoot()) / relativePath).string());
}
