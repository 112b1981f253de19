// app/VersionCheck.cpp
// See VersionCheck.h.
#include "app/VersionCheck.h"

#include "winshim/WideExtra.h"

#include <cwctype>
#include <memory>

#include "app/VersionText.h"
#include "app/WebLinks.h"
#include "ui/Profile.h"

namespace {

// Fetches a small text file over HTTP, reads a version and a download address from it and decides
// whether to announce them. CheckForNewVersion leads: it tests the connection unless forced, gets
// the text through HttpGetText, splits it with ParseVersionReply and weighs it with
// CompareVersions. Host, port, path, timeout and an optional own version come from the one
// settings object returned here, which SetVersionCheckSettings replaces for later calls.
// HttpRequest carries the WinInet work for both the fetch and the connection test.
VersionCheckSettings& Settings()
{
    static VersionCheckSettings settings;
    return settings;
}

// An internet handle closed when it goes.
struct InternetHandle {
    HINTERNET h = nullptr;
    explicit InternetHandle(HINTERNET handle) : h(handle) {}
    ~InternetHandle()
    {
        if (h) ::InternetCloseHandle(h);
    }
    // Two copies would close the same handle twice.
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    explicit operator bool() const { return h != nullptr; }
};

// One GET request through WinInet with the system's preconfigured proxy
// settings, so a network reached only through a proxy is reached as well:
// nothing connects to the host directly. The wait is bounded by the
// timeouts set on the request handle (the receive timeout is honoured only
// there).
struct HttpRequest {
    // Members are destroyed in reverse order, so the request closes before its connection and the
    // connection before the session. Send stores the handles directly, so one object serves one
    // Send.
    InternetHandle session{nullptr}, connection{nullptr}, request{nullptr};

    // Opens and sends the request; true when it was sent and answered.
    bool Send(const wchar_t* agent, const std::wstring& host, WORD port, const std::wstring& path, DWORD timeoutMs)
    {
        session.h = ::InternetOpenW(agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (!session)
            return false;
        connection.h = ::InternetConnectW(session.h, host.c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        if (!connection)
            return false;
        static const wchar_t* kAccept[] = {L"*/*", nullptr};
        // Redirects are not followed: such a reply comes back with its own status, which
        // HttpGetText refuses because it is not 200. The reload and no-cache flags ask for the
        // file from the server, not from a stored copy.
        request.h = ::HttpOpenRequestW(connection.h, L"GET", path.c_str(), nullptr, nullptr, kAccept,
                                       INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT |
                                           INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE,
                                       0);
        if (!request)
            return false;
        for (DWORD option :
             {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT})
            ::InternetSetOptionW(request.h, option, &timeoutMs, sizeof timeoutMs);
        const std::wstring headers = L"Pragma: no-cache\r\n";
        return ::HttpSendRequestW(request.h, headers.c_str(), (DWORD)headers.size(), nullptr, 0) != FALSE;
    }
};

std::wstring Trim(const std::wstring& s, const wchar_t* blanks = L" \t")
{
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::wstring::npos)
        return std::wstring();
    // A character outside blanks was found above, so the second search cannot fail. "  ab " starts
    // at 2 and ends at 3, which gives a length of 2.
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

std::wstring Upper(std::wstring s)
{
    for (wchar_t& c : s)
        c = (wchar_t)std::towupper(c);
    return s;
}

// The reply's 8-bit text as it stands (each byte one character).
std::wstring Widen(const std::string& s)
{
    std::wstring w;
    w.reserve(s.size());
    // Unsigned, so that byte 0xE9 becomes 233; a signed char would be extended to 0xFFE9.
    for (unsigned char c : s)
        w += (wchar_t)c;
    return w;
}

} // namespace

VersionCheckSettings SetVersionCheckSettings(const VersionCheckSettings& settings)
{
    VersionCheckSettings previous = Settings();
    Settings() = settings;
    return previous;
}

int HttpGetText(const std::wstring& host, const std::wstring& path, std::string& body, WORD port, DWORD timeoutMs)
{
    // Emptied first, so that each early return leaves no old text with the caller.
    body.clear();
    HttpRequest http;
    if (!http.Send(L"GetHTTPFile", host, port, path, timeoutMs))
        return 0;
    DWORD status = 0, size = sizeof status;
    if (!::HttpQueryInfoW(http.request.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status != 200)
        return 0;
    char block[5000];
    for (;;) {
        DWORD read = 0;
        if (!::InternetReadFile(http.request.h, block, sizeof block, &read)) {
            body.clear();
            return 0;
        }
        // A successful read of 0 bytes marks the end of the reply.
        if (read == 0)
            break;
        // Tested before the append, so body never exceeds the limit. Thirteen full blocks make
        // 65000 bytes and fit in 65536; a fourteenth would make 70000 and the whole reply is
        // dropped.
        if (body.size() + read > kMaxReply) {
            body.clear();   // keeps (2): a reply this long is no version file
            return 0;
        }
        body.append(block, read);
    }
    return 1;
}

int CompareVersions(const std::wstring& a, const std::wstring& b)
{
    const wchar_t* pa = a.c_str();
    const wchar_t* pb = b.c_str();
    long na = 0, nb = 0;
    // A pointer becomes null when its version has no further dot, so the loop ends at the first
    // differing number or when either version runs out.
    while (pa && pb) {
        na = wcstol(pa, nullptr, 10);
        nb = wcstol(pb, nullptr, 10);
        if (na != nb)
            break;
        pa = wcschr(pa, L'.');
        pb = wcschr(pb, L'.');
        if (pa) ++pa;
        if (pb) ++pb;
    }
    // Two pointers left mean that the numbers differed; one left means the longer version, which
    // counts as greater. "5.2" runs out while "5.2.0" still has its 0, so the result is -1.
    if (pa)
        return pb ? (na > nb ? 1 : -1) : 1;
    return pb ? -1 : 0;
}

VersionReply ParseVersionReply(const std::string& body)
{
    VersionReply reply;
    std::wstring text = Trim(Widen(body), L" \t\r\n");
    while (!text.empty()) {
        std::wstring line;
        const size_t lf = text.find(L'\n');
        if (lf == std::wstring::npos) {
            line = text;
            text.clear();
        } else {
            line = text.substr(0, lf);
            // Has to go before the Trim below, which strips only blanks and tabs.
            if (!line.empty() && line.back() == L'\r')   // keeps (3)
                line.pop_back();
            text.erase(0, lf + 1);
        }
        line = Trim(line);
        // The first colon divides the line, so an address keeps the colon after http. Lines
        // without a key or a value are passed over, and "VERSION:" alone leaves hasVersion false.
        // Of repeated keys the last one counts.
        const size_t colon = line.find(L':');
        if (colon == std::wstring::npos || colon == 0 || colon + 1 >= line.size())
            continue;
        const std::wstring key = Upper(Trim(line.substr(0, colon)));
        const std::wstring value = Trim(line.substr(colon + 1));
        if (key == L"SITE") {
            reply.site = value;
            reply.hasSite = true;
        } else if (key == L"VERSION") {
            reply.version = value;
            reply.hasVersion = true;
        }
    }
    return reply;
}

bool IsInternetConnected()
{
    HMODULE wininet = ::GetModuleHandleW(L"wininet.dll");
    if (!wininet)
        return false;
    DWORD flags = 0;
    const BOOL connected = ::InternetGetConnectedState(&flags, 0);
    const bool modem = flags & INTERNET_CONNECTION_MODEM, lan = flags & INTERNET_CONNECTION_LAN,
               proxy = flags & INTERNET_CONNECTION_PROXY, busy = flags & INTERNET_CONNECTION_MODEM_BUSY;
    // A free modem, or no connection kind at all, lets the system's answer stand.
    if ((modem && !busy) || (!modem && !lan && !proxy))
        return connected != FALSE;
    // A LAN, a proxy or a busy modem: the maker's home page is opened.
    const VersionCheckSettings& s = Settings();
    HttpRequest home;
    // An answer with any status counts as connected; the page itself is not read.
    return home.Send(L"KYV", s.host, s.port, L"/", s.timeoutMs);
}

int CheckForNewVersion(std::wstring& version, std::wstring& site, bool force, bool alwaysNotify)
{
    version.clear();
    site.clear();
    const VersionCheckSettings& s = Settings();
    // force skips only this test; a failed fetch still ends in -1.
    if (!force && !IsInternetConnected())
        return -1;
    std::string body;
    if (!HttpGetText(s.host, s.path, body, s.port, s.timeoutMs))
        return -1;
    const VersionReply reply = ParseVersionReply(body);
    std::wstring own = s.ownVersion;
    if (own.empty()) {
        wchar_t text[101] = {};
        GetProgramVersionText(text, 101);
        own = text;
    }
    if (!reply.hasVersion || own.empty())
        return -1;
    if (CompareVersions(own, reply.version) >= 0)
        return 0;
    const std::wstring remembered = Profile().GetString(L"Options", L"WebVersion", L"");
    // This comes before the address is examined, so a version announced before gives 0 even when
    // its address is unusable. The remembered version is only read here, not stored.
    if (reply.version == remembered && !alwaysNotify)
        return 0;
    if (reply.version.empty() || !reply.hasSite || !IsSafeWebAddress(reply.site))   // keeps (1)
        return -1;
    version = reply.version;
    site = reply.site;
    return 1;
}
