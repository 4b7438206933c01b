/*
 * Walks a writable game path down from the user root, part by part, checking each with
 * symlink_status so that a link anywhere on the way is found.
 */
#include "platform/FileLinks.h"

#include "platform/Platform.h"

#include <filesystem>

namespace fs = std::filesystem;

bool userPathHasLink(const std::string& gamePath)
{
    const std::string real = platform::resolveWrite(gamePath);
    if (real.empty())
        return true;
    const fs::path root(platform::userRoot());
    const fs::path target(real);
    const fs::path rel = target.lexically_relative(root);
    // A path that resolves outside the user root counts as linked.
    if (rel.empty() || *rel.begin() == "..")
        return true;
    fs::path walk = root;
    for (const auto& part : rel) {
        walk /= part;
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(walk, ec);
        // A missing part, or one that can't be examined, ends the walk with no link found.
        if (ec || st.type() == fs::file_type::not_found)
            return false;
        if (st.type() == fs::file_type::symlink)
            return true;
    }
    return false;
}
