/*
 * Each set or unset first records the variable's previous value and whether it existed, and the
 * destructor replays these records newest first, so a variable changed twice ends as it was before
 * the first change. Only the name pointer is kept, so that string must outlive the ScopedEnv.
 */
#include "support/ScopedEnv.h"

#include <cstdlib>

namespace testsupport {

void ScopedEnv::set(const char* name, const std::string& value)
{
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
    setenv(name, value.c_str(), 1);
}

void ScopedEnv::unset(const char* name)
{
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
    unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->had)
            setenv(it->name, it->value.c_str(), 1);
        else
            unsetenv(it->name);
    }
}

} // namespace testsupport
