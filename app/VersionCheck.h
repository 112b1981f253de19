// app/VersionCheck.h
// The version check: the maker's version file is fetched over HTTP, its
// VERSION and SITE lines read, and the version compared with the
// program's own.
// Invariants:
//  (1) nothing fetched is run or opened here; the download address is
//      handed out only when it is a plain http or https address
//      (IsSafeWebAddress), else the check fails (-1);
//  (2) only a reply with status 200 is read, and at most kMaxReply bytes
//      of it; each read gives up after the timeout;
//  (3) a line ends at its line feed; a carriage return before it is
//      removed when there is one;
//  (4) every request goes through WinInet with the system's proxy
//      settings: nothing connects to the host directly, so a network
//      reached only through a proxy serves the check too.
// Calls: WinInet, the settings.
#ifndef KYV_APP_VERSIONCHECK_H
#define KYV_APP_VERSIONCHECK_H

#include <windows.h>
#include <string>

// Where the version file lives and how long the check waits; tests point
// it at a local server.
struct VersionCheckSettings {
    std::wstring host = L"www.kyvolon.example";
    WORD port = 80;
    std::wstring path = L"/eng/kyv/KyvVersion.dat";
    DWORD timeoutMs = 15000;   // each send and read
    std::wstring ownVersion;   // the program's version; empty: its file version
};
// Installs the settings and returns the previous ones.
VersionCheckSettings SetVersionCheckSettings(const VersionCheckSettings& settings);

constexpr size_t kMaxReply = 64 * 1024;

// GET of path on host:port: 1 and the body when the status is 200, else 0
// and an empty body. Keeps (2).
int HttpGetText(const std::wstring& host, const std::wstring& path, std::string& body, WORD port, DWORD timeoutMs);

// Dotted decimal versions compared number by number: negative, 0 or
// positive. "5.2" against "5.2.0" is negative, "5.10" against "5.9" positive.
int CompareVersions(const std::wstring& a, const std::wstring& b);

// The VERSION and SITE values of a reply (empty when missing); keys in any
// case, blanks around keys and values ignored. Keeps (3).
struct VersionReply {
    std::wstring version;
    std::wstring site;
    bool hasVersion = false;
    bool hasSite = false;
};
VersionReply ParseVersionReply(const std::string& body);

// Whether the system says it is connected (a LAN or proxy connection is
// checked by opening the maker's home page).
bool IsInternetConnected();

// 1 a newer version (its text and download address handed out), 0 the
// program is current (or the newer version was announced before and
// alwaysNotify is not set), -1 no connection without force, a failed
// request, an unusable reply or download address. The out texts are empty
// unless the result is 1.
int CheckForNewVersion(std::wstring& version, std::wstring& site, bool force, bool alwaysNotify);

#endif
