#pragma once
// A fresh data root and user root in a temporary folder, with the platform
// started on them (virtual clock). Both are removed again at the end.
#include <string>

#include "support/platform_env.h"

class TempGameRoots {
public:
    TempGameRoots();
    ~TempGameRoots();
    TempGameRoots(const TempGameRoots&) = delete;
    TempGameRoots& operator=(const TempGameRoots&) = delete;

    // Writes a file under one of the roots, creating its folders.
    void writeData(const std::string& gamePath, const std::string& contents) const;
    void writeUser(const std::string& gamePath, const std::string& contents) const;
    // The file's bytes under the user root; "" when it is missing.
    std::string readUser(const std::string& gamePath) const;
    bool userFileExists(const std::string& gamePath) const;

private:
    testsupport::TempDir dir_;

public:
    std::string base;
    std::string dataRoot;
    std::string userRoot;
};

// The bytes of a file under QUORBLE_TEST_DATA (tests/data).
std::string readTestData(const std::string& relativePath);
