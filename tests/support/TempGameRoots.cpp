#include "support/TempGameRoots.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TempGameRoots::TempGameRoots() {
    std::string pattern = (fs::temp_directory_path() / "quorble-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    base = pattern;
    dataRoot = base + "/data";
    userRoot = base + "/user";
    fs::create_directories(dataRoot);
    fs::create_directories(userRoot);
    platform::Options options;
    options.dataRoot = dataRoot;
    options.userRoot = userRoot;
    options.virtualClock = true;
    platform::init(options);
}

TempGameRoots::~TempGameRoots() {
    platform::shutdown();
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

void TempGameRoots::writeData(const std::string& gamePath, const std::string& contents) const {
    writeFile(fs::path(dataRoot) / gamePath, contents);
}

void TempGameRoots::writeUser(const std::string& gamePath, const std::string& contents) const {
    writeFile(fs::path(userRoot) / gamePath, contents);
}

std::string TempGameRoots::readUser(const std::string& gamePath) const {
    return readFile(fs::path(userRoot) / gamePath);
}

bool TempGameRoots::userFileExists(const std::string& gamePath) const {
    return fs::exists(fs::path(userRoot) / gamePath);
}

std::string readTestData(const std::string& relativePath) {
    const char* root = std::getenv("QUORBLE_TEST_DATA");
    return readFile(fs::path(root ? root : "tests/data") / relativePath);
}
