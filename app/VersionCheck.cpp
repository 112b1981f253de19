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
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    explicit operator bool() const { return h != nullptr; }
};

// Whether host:port accepts a connection within the timeout. WinInet does
// not honour its connect timeout, so the bounded wait is this probe's.
bool PortAnswers(const std::wstring& host, WORD port, DWORD timeoutMs)
{
    WSADATA wsa;
    if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return false;
    bool answered = false;
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW* found = nullptr;
    if (::GetAddrInfoW(host.c_str(), std::to_wstring(port).c_str(), &hints, &found) == 0) {
        for (ADDRINFOW* a = found; a && !answered; a = a->ai_next) {
            SOCKET s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
            if (s == INVALID_SOCKET)
                continue;
            u_long nonBlocking = 1;
            ::ioctlsocket(s, FIONBIO, &nonBlocking);
            if (::connect(s, a->ai_addr, (int)a->ai_addrlen) == 0) {
                answered = true;
            } else if (::WSAGetLastError() == WSAEWOULDBLOCK) {
                fd_set writable, failed;
                FD_ZERO(&writable);
                FD_ZERO(&failed);
                FD_SET(s, &writable);
                FD_SET(s, &failed);
                timeval tv{(long)(timeoutMs / 1000), (long)(timeoutMs % 1000) * 1000};
                answered = ::select(0, nullptr, &writable, &failed, &tv) > 0 && FD_ISSET(s, &writable);
            }
            ::closesocket(s);
        }
        ::FreeAddrInfoW(found);
    }
    ::WSACleanup();
    return answered;
}

std::wstring Trim(const std::wstring& s, const wchar_t* blanks = L" \t")
{
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::wstring::npos)
        return std::wstring();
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
    body.clear();
    if (!PortAnswers(host, port, timeoutMs))
        return 0;
    InternetHandle session(::InternetOpenW(L"GetHTTPFile", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return 0;
    InternetHandle connection(
        ::InternetConnectW(session.h, host.c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return 0;
    static const wchar_t* kAccept[] = {L"*/*", nullptr};
    InternetHandle request(::HttpOpenRequestW(connection.h, L"GET", path.c_str(), nullptr, nullptr, kAccept,
                                              INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT |
                                                  INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE,
                                              0));
    if (!request)
        return 0;
    // The receive timeout is honoured only on the request handle.
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT})
        ::InternetSetOptionW(request.h, option, &timeoutMs, sizeof timeoutMs);
    const std::wstring headers = L"Pragma: no-cache\r\n";
    if (!::HttpSendRequestW(request.h, headers.c_str(), (DWORD)headers.size(), nullptr, 0))
        return 0;
    DWORD status = 0, size = sizeof status;
    if (!::HttpQueryInfoW(request.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status != 200)
        return 0;
    char block[5000];
    for (;;) {
        DWORD read = 0;
        if (!::InternetReadFile(request.h, block, sizeof block, &read)) {
            body.clear();
            return 0;
        }
        if (read == 0)
            break;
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
            if (!line.empty() && line.back() == L'\r')   // keeps (3)
                line.pop_back();
            text.erase(0, lf + 1);
        }
        line = Trim(line);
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
    if ((modem && !busy) || (!modem && !lan && !proxy))
        return connected != FALSE;
    const VersionCheckSettings& s = Settings();
    return PortAnswers(s.host, s.port, s.timeoutMs);
}

int CheckForNewVersion(std::wstring& version, std::wstring& site, bool force, bool alwaysNotify)
{
    version.clear();
    site.clear();
    const VersionCheckSettings& s = Settings();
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
    if (reply.version == remembered && !alwaysNotify)
        return 0;
    if (reply.version.empty() || !reply.hasSite || !IsSafeWebAddress(reply.site))   // keeps (1)
        return -1;
    version = reply.version;
    site = reply.site;
    return 1;
}
