/*
 * Loads libcurl at run time with dlopen and resolves each function the HTTP client uses. It calls
 * curl_global_init once and returns a table of those pointers, or null if any step fails.
 */
#include "platform/CurlLibrary.h"

#include <dlfcn.h>

#include <optional>

#include "platform/s3eDebug.h"

namespace platform::detail {

namespace {

// The library's functions by name; false when one is missing.
template <class Function>
bool bind(void* library, const char* name, Function& function)
{
    // The symbol's address is cast to the member's own pointer type. A null address means the
    // symbol is missing.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<CurlLibrary> openCurl()
{
    // The major version of the library's interface: the one the headers describe.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        s3eDebugTracePrintf("No HTTP library: %s", error ? error : "libcurl.so.4 not found");
        return std::nullopt;
    }
    CurlLibrary c{};
    // The && chain stops at the first missing symbol.
    const bool complete = bind(library, "curl_global_init", c.global_init) &&
                          bind(library, "curl_multi_init", c.multi_init) &&
                          bind(library, "curl_multi_add_handle", c.multi_add_handle) &&
                          bind(library, "curl_multi_remove_handle", c.multi_remove_handle) &&
                          bind(library, "curl_multi_info_read", c.multi_info_read) &&
                          bind(library, "curl_multi_perform", c.multi_perform) &&
                          bind(library, "curl_multi_poll", c.multi_poll) &&
                          bind(library, "curl_easy_init", c.easy_init) &&
                          bind(library, "curl_easy_cleanup", c.easy_cleanup) &&
                          bind(library, "curl_easy_setopt", c.easy_setopt) &&
                          bind(library, "curl_easy_getinfo", c.easy_getinfo);
    // The global init runs only when every symbol bound. On any failure the library is closed
    // again.
    if (!complete || c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        s3eDebugOutputString("The HTTP library cannot be used");
        dlclose(library);
        return std::nullopt;
    }
    // Kept open for the rest of the run: the library keeps global state.
    return c;
}

} // namespace

const CurlLibrary* curlLibrary()
{
    // The function-local static opens the library on the first call only. A failure is kept too,
    // so opening is never retried.
    static const std::optional<CurlLibrary> library = openCurl();
    return library ? &*library : nullptr;
}

} // namespace platform::detail
