#pragma once
// The transfer library (libcurl) is loaded when the first FTP client is made,
// not linked into the program: it brings some thirty libraries of its own
// (TLS, Kerberos, LDAP, SSH, IDN) whose loading and symbol binding would
// otherwise hold up every start of the program, upload or not.

#include <QString>

#include <curl/curl.h>

namespace pd::net {

// The library's functions that the FTP client calls.
struct TransferLibrary {
    decltype(&::curl_global_init_mem) global_init_mem = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    // A request runs on a multi handle, which the client drives step by step
    // so that its caller's events run between the steps.
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    // Why the library cannot be used; empty when every function was found.
    QString failure;

    bool usable() const { return failure.isEmpty(); }
};

// Loads the library of that name and major version (the system's search
// path) and finds its functions: all of them, or none with the reason.
TransferLibrary loadTransferLibrary(const QString& name, int majorVersion);

}  // namespace pd::net
