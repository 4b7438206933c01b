#pragma once
// One element's attributes, read the game's ways. Every data file reader (levels,
// kinds, packs, maps, progress, settings) takes its values through here, so a
// number or a flag reads the same in every file. Names are compared
// case-sensitively; attributes nobody asks for are never looked at, and an
// attribute that is absent leaves the caller's fallback. The parser refuses an
// element that repeats an attribute, so the order of the attributes never matters.
#include <cstdint>
#include <string>

class TiXmlElement;

class Attributes {
public:
    explicit Attributes(const TiXmlElement& element) : element_(element) {}

    // The text as written; null when the attribute is absent.
    const char* text(const char* name) const;
    bool has(const char* name) const { return text(name) != nullptr; }

    // S: the text as written.
    std::string s(const char* name, const std::string& fallback = {}) const;
    // I: "%d" (blanks, sign, digits, beyond 32 bits saturated); an unreadable value
    // keeps the fallback.
    int32_t i(const char* name, int32_t fallback = 0) const;
    // A: the leading number as I reads it, but 0 when there is none.
    int32_t a(const char* name, int32_t fallback = 0) const;
    // A, taken only when it lies in [low, high]: anything else is damage and
    // keeps the fallback.
    int32_t within(const char* name, int32_t low, int32_t high, int32_t fallback) const;
    // A flag: A is not 0.
    bool flag(const char* name, bool fallback) const;
    // D: "%lf"; an unreadable or infinite or NaN value keeps the fallback, so no NaN
    // ever reaches a position or a speed.
    double d(const char* name, double fallback) const;

private:
    const TiXmlElement& element_;
};
