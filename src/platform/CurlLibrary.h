#pragma once
// libcurl, opened when the first transfer starts instead of with the program.
// The library brings two dozen others (TLS, Kerberos, LDAP, SSH, ...): loaded
// at start-up they cost tens of milliseconds and several megabytes of resident
// memory in a game that fetches nothing until the player asks for a download.
#include <curl/curl.h>

namespace platform::detail {

// The libcurl calls the HTTP client makes, each the library's own function.
struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
};

// libcurl's functions, the library opened and initialised on the first call;
// null when it cannot be opened or lacks one of them (every transfer then
// fails as a network error would). Game thread only.
const CurlLibrary* curlLibrary();

} // namespace platform::detail
