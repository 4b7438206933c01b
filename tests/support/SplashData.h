#pragma once
// A data root for start-up tests: solid splash images (blue background, red
// foreground, so the bar can be measured in pixels) in all three asset sets, and
// a built-in pack list of a given number of empty packs.
#include <string>

#include "support/platform_env.h"

class E2EHarness;

class SplashData {
public:
    explicit SplashData(int packCount = 0);
    ~SplashData();
    SplashData(const SplashData&) = delete;
    SplashData& operator=(const SplashData&) = delete;
    const std::string& root() const { return root_; }

    // Width of the red run from the left on the middle row of the current frame.
    static int barWidth();
    // Writes a file of the data root, making its folders.
    void write(const std::string& gamePath, const std::string& text) const;

private:
    testsupport::TempDir dir_;
    std::string root_;
};
