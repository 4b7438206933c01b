#pragma once
// Pieces of XML text the file-reading tests build their hostile files from.
#include <string>

namespace testsupport {

// " z0="1" z1="1" ..." with count attributes.
inline std::string manyAttributes(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " z" + std::to_string(i) + "=\"1\"";
    return text;
}

} // namespace testsupport
