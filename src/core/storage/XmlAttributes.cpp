/*
 * Reads one element's attributes by name, for the game's file readers. Every getter first finds
 * the raw text through text and, when the attribute is absent, returns the caller's fallback. The
 * getters differ only on text that is present but unreadable: i keeps the fallback, a, within and
 * flag read it as 0, and d keeps the fallback.
 */
#include "core/storage/XmlAttributes.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/storage/XmlDocument.h"

const char* Attributes::text(const char* name) const
{
    const char* value = nullptr;
    // The whole list is scanned and the last attribute with a matching name wins.
    for (const TiXmlAttribute* a = element_.FirstAttribute(); a; a = a->Next()) {
        if (std::strcmp(a->Name(), name) == 0)
            value = a->Value();
    }
    return value;
}

std::string Attributes::s(const char* name, const std::string& fallback) const
{
    const char* value = text(name);
    return value ? std::string(value) : fallback;
}

int32_t Attributes::i(const char* name, int32_t fallback) const
{
    int32_t value = fallback;
    // readLeadingInt leaves value untouched when there is no digit, so "x" keeps the fallback.
    readLeadingInt(text(name), value);
    return value;
}

int32_t Attributes::a(const char* name, int32_t fallback) const
{
    const char* value = text(name);
    return value ? xmlInt(value) : fallback;
}

int32_t Attributes::within(const char* name, int32_t low, int32_t high, int32_t fallback) const
{
    const char* value = text(name);
    if (!value)
        return fallback;
    const int32_t number = xmlInt(value);
    // With low 0 and high 4, "9" gives the fallback, while "x" reads as 0 and is taken.
    return number >= low && number <= high ? number : fallback;
}

bool Attributes::flag(const char* name, bool fallback) const
{
    const char* value = text(name);
    return value ? xmlInt(value) != 0 : fallback;
}

double Attributes::d(const char* name, double fallback) const
{
    const char* value = text(name);
    double number = 0.0;
    // "%lf" accepts "inf" and "nan", so isfinite is needed to send them to the fallback.
    if (!value || std::sscanf(value, "%lf", &number) != 1 || !std::isfinite(number))
        return fallback;
    return number;
}
