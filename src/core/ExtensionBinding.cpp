/*
 * Holds one extension's function table and lookup flags, and clears both whenever the platform's
 * extension generation changes, so the library is looked up again.
 */
#include "core/ExtensionBinding.h"

#include <algorithm>
#include <string>

#include "platform/s3eDebug.h"
#include "platform/s3eExt.h"

ExtensionBinding::ExtensionBinding(const char* name, int slots)
    : name_(name), table_(static_cast<size_t>(slots), nullptr), generation_(s3eExtGeneration())
{
}

void ExtensionBinding::forgetStaleTable()
{
    if (generation_ == s3eExtGeneration())
        return;
    generation_ = s3eExtGeneration();
    std::fill(table_.begin(), table_.end(), nullptr);
    loaded_ = tried_ = quietTried_ = false;
}

bool ExtensionBinding::lookUp()
{
    // The platform fills table_ in place; with 21 slots of 8-byte pointers, bytes is 168.
    const auto bytes = static_cast<int32_t>(table_.size() * sizeof(void*));
    return s3eExtGetHash(s3eExtHash(name_), table_.data(), bytes) == S3E_RESULT_SUCCESS;
}

bool ExtensionBinding::load()
{
    forgetStaleTable();
    if (loaded_)
        return true;
    if (tried_)
        return false;
    // Setting quietTried_ as well lets a later loadQuietly answer without a second lookup.
    tried_ = quietTried_ = true;
    if (lookUp()) {
        loaded_ = true;
        return true;
    }
    s3eDebugAssertShow(2, (std::string("error loading extension: ") + name_).c_str());
    return false;
}

bool ExtensionBinding::loadQuietly()
{
    forgetStaleTable();
    // After any earlier attempt, quiet or reporting, answer what is known.
    if (loaded_ || quietTried_)
        return loaded_;
    quietTried_ = true;
    loaded_ = lookUp();
    return loaded_;
}
