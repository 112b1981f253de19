// tests/app/VersionCheckTest.cpp
// The version check against a small HTTP server in the test process (a
// thread on a free local port): newer, same, lower-case keys with blanks
// and bare line feeds, a missing or unsafe download address, 404, a server
// that never answers and a closed port; the version comparison; the check
// through the system's proxy on a network where only the proxy reaches the
// site (tests/app/version_proxy.py, started by CTest); and the Help
// command's two messages.
#include <gtest/gtest.h>

// Winsock's headers come before anything that includes windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "app/VersionCheck.h"
#include "app/WebLinks.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/apptools.h"
#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// One listening socket on 127.0.0.1 and a thread that answers each request
// with the reply set last (status line, then the body), or keeps the
// connection open without a word when silent.
class LocalHttpServer {
public:
    LocalHttpServer()
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(m_listen, (sockaddr*)&a, sizeof a);
        listen(m_listen, 8);
        int len = sizeof a;
        getsockname(m_listen, (sockaddr*)&a, &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer()
    {
        m_stop = true;
        closesocket(m_listen);
        m_thread.join();
        for (SOCKET s : m_held)
            closesocket(s);
        WSACleanup();
    }
    WORD Port() const { return m_port; }
    void Reply(int status, const std::string& body, bool silent = false)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status = status;
        m_body = body;
        m_silent = silent;
    }

private:
    void Serve()
    {
        while (!m_stop) {
            SOCKET c = accept(m_listen, nullptr, nullptr);
            if (c == INVALID_SOCKET)
                return;
            // Read the request head.
            std::string head;
            char buf[1024];
            while (head.find("\r\n\r\n") == std::string::npos) {
                const int n = recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                head.append(buf, n);
            }
            int status;
            std::string body;
            bool silent;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                status = m_status;
                body = m_body;
                silent = m_silent;
            }
            if (silent) {
                m_held.push_back(c);   // never answered, closed at the end
                continue;
            }
            const std::string reply = "HTTP/1.0 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
                                      "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            send(c, reply.data(), (int)reply.size(), 0);
            shutdown(c, SD_SEND);
            closesocket(c);
        }
    }

    SOCKET m_listen = INVALID_SOCKET;
    WORD m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    int m_status = 200;
    std::string m_body;
    bool m_silent = false;
    std::vector<SOCKET> m_held;
};

// The check pointed at the local server while the object lives.
struct LocalCheck {
    VersionCheckSettings previous;
    LocalCheck(WORD port, const wchar_t* own, DWORD timeoutMs = 3000)
    {
        VersionCheckSettings s;
        s.host = L"127.0.0.1";
        s.port = port;
        s.ownVersion = own;
        s.timeoutMs = timeoutMs;
        previous = SetVersionCheckSettings(s);
    }
    ~LocalCheck() { SetVersionCheckSettings(previous); }
};

} // namespace

TEST(VersionCheck, ComparesNumberByNumber)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } const cases[] = {
        {L"5.2", L"5.2.0", -1}, {L"5.10", L"5.9", 1},     {L"5.2.18.0", L"5.2.18.0", 0},
        {L"5.2.18.0", L"5.2.18", 1}, {L"4.9.9.9", L"5.0", -1}, {L"", L"1", -1},
    };
    for (const Case& c : cases) {
        const int r = CompareVersions(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << L" / " << c.b;
    }
}

TEST(VersionCheck, RepliesOfTheSite)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchProfile profile;
    LocalHttpServer server;
    LocalCheck check(server.Port(), L"5.0.1.0");
    struct Case {
        int status;
        std::string body;
        int result;
        const wchar_t* version;
        const wchar_t* site;
        const char* why;
    } const cases[] = {
        {200, "VERSION: 5.2.18.0\r\nSITE: https://www.kyvolon.example/download\r\n", 1, L"5.2.18.0",
         L"https://www.kyvolon.example/download", "newer with a site"},
        {200, "VERSION:5.0.1.0\r\nSITE:https://www.kyvolon.example/download\r\n", 0, L"", L"", "the same version"},
        {200, "VERSION: 4.9\r\n", 0, L"", L"", "an older version"},
        {200, "  version :  5.2.18.0 \n site:   https://k.example/get \nother: x\n", 1, L"5.2.18.0",
         L"https://k.example/get", "lower-case keys, blanks, bare line feeds keep the last character"},
        {200, "VERSION: 5.2.18.0\r\n", -1, L"", L"", "newer without a site"},
        {200, "VERSION: 5.2.18.0\r\nSITE: file:///C:/windows/system32/calc.exe\r\n", -1, L"", L"",
         "a site that is not a web address"},
        {200, ":VERSION 9\r\nVERSION:\r\n", -1, L"", L"", "a colon first or last: no version line"},
        {404, "VERSION: 9.0\r\nSITE: https://k.example/\r\n", -1, L"", L"", "404 is not read"},
        {200, std::string(70 * 1024, 'x') + "\r\nVERSION: 9.0\r\nSITE: https://k.example/\r\n", -1, L"", L"",
         "a reply beyond 64 KB"},
    };
    for (const Case& c : cases) {
        server.Reply(c.status, c.body);
        std::wstring version = L"stale", site = L"stale";
        EXPECT_EQ(CheckForNewVersion(version, site, true, true), c.result) << c.why;
        EXPECT_EQ(version, c.version) << c.why;
        EXPECT_EQ(site, c.site) << c.why;
    }
}

TEST(VersionCheck, NoAnswerAndNoServerEndInTime)
{
    LocalHttpServer server;
    server.Reply(200, "", true);
    {
        LocalCheck check(server.Port(), L"5.0.1.0", 2000);
        std::wstring version, site;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(CheckForNewVersion(version, site, true, true), -1);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 12.0) << "the receive timeout ends the wait";
    }
    // A port nobody listens on.
    WORD closed = 0;
    {
        LocalHttpServer gone;
        closed = gone.Port();
    }
    LocalCheck check(closed, L"5.0.1.0", 2000);
    std::wstring version, site;
    EXPECT_EQ(CheckForNewVersion(version, site, true, true), -1);
}

TEST(VersionCheck, HelpCommandSaysCurrentOrOffersTheNewVersion)
{
    testpaths::ScratchProfile profile;
    LocalHttpServer server;
    LocalCheck check(server.Port(), L"5.0.1.0");
    uitest::MessageBoxCapture boxes(IDNO);
    apptest::StartedApp s(L"");
    ASSERT_TRUE(s.started);
    std::vector<std::wstring> opened;
    const ShellOpener previous = SetShellOpener([&](const std::wstring& t) -> INT_PTR {
        opened.push_back(t);
        return 42;
    });
    server.Reply(200, "VERSION: 5.0.1.0\r\n");
    s.Frame()->SendMessage(WM_COMMAND, ID_VERSION_CHECK);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_VERSION_CURRENT));
    server.Reply(200, "VERSION: 6.1\r\nSITE: https://www.kyvolon.example/download\r\n");
    s.Frame()->SendMessage(WM_COMMAND, ID_VERSION_CHECK);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_NE(boxes.Boxes()[1].text.find(L"6.1"), std::wstring::npos);
    EXPECT_TRUE(opened.empty()) << "No: nothing opened";
    // Nothing to say without an answer.
    server.Reply(404, "");
    s.Frame()->SendMessage(WM_COMMAND, ID_VERSION_CHECK);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    SetShellOpener(previous);

    // A version announced before (WebVersion) is announced again only when
    // always-notify is asked, as the command does.
    testpaths::ScratchProfile::SetText(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options", L"WebVersion",
                                       L"6.1");
    server.Reply(200, "VERSION: 6.1\r\nSITE: https://www.kyvolon.example/download\r\n");
    std::wstring version, site;
    EXPECT_EQ(CheckForNewVersion(version, site, true, false), 0);
    EXPECT_EQ(CheckForNewVersion(version, site, true, true), 1);
}

namespace {

// The system's proxy setting (the user's Internet Settings, which WinInet
// reads for a session with the preconfigured settings) while the object
// lives; the values before are put back.
class SystemProxy {
public:
    explicit SystemProxy(const std::wstring& server)
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
        DWORD size = sizeof m_enable;
        m_hadEnable = RegQueryValueExW(m_key, L"ProxyEnable", nullptr, nullptr, (BYTE*)&m_enable, &size) == 0;
        wchar_t old[512] = {};
        size = sizeof old - sizeof(wchar_t);
        m_hadServer = RegQueryValueExW(m_key, L"ProxyServer", nullptr, nullptr, (BYTE*)old, &size) == 0;
        m_server = old;
        const DWORD on = 1;
        RegSetValueExW(m_key, L"ProxyEnable", 0, REG_DWORD, (const BYTE*)&on, sizeof on);
        RegSetValueExW(m_key, L"ProxyServer", 0, REG_SZ, (const BYTE*)server.c_str(),
                       (DWORD)((server.size() + 1) * sizeof(wchar_t)));
    }
    ~SystemProxy()
    {
        if (m_hadEnable)
            RegSetValueExW(m_key, L"ProxyEnable", 0, REG_DWORD, (const BYTE*)&m_enable, sizeof m_enable);
        else
            RegDeleteValueW(m_key, L"ProxyEnable");
        if (m_hadServer)
            RegSetValueExW(m_key, L"ProxyServer", 0, REG_SZ, (const BYTE*)m_server.c_str(),
                           (DWORD)((m_server.size() + 1) * sizeof(wchar_t)));
        else
            RegDeleteValueW(m_key, L"ProxyServer");
        RegCloseKey(m_key);
    }

private:
    static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    HKEY m_key = nullptr;
    DWORD m_enable = 0;
    bool m_hadEnable = false, m_hadServer = false;
    std::wstring m_server;
};

// The folder of version_proxy.py, or empty when CTest did not start it.
std::wstring ProxyFolder()
{
    wchar_t build[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"KYV_BUILD", build, MAX_PATH))
        return std::wstring();
    std::wstring folder = std::wstring(build) + L"\\version-proxy";
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    return GetFileAttributesW((folder + L"\\ports.txt").c_str()) == INVALID_FILE_ATTRIBUTES ? std::wstring() : folder;
}

} // namespace

// The site's host is a made-up name that no lookup finds and its server
// listens on a port the check is never told: the only way to the version
// file is the proxy of the system's settings. The connection test and the
// request both go through it, and the check finds the newer version.
TEST(VersionCheck, ReachesTheSiteThroughTheSystemsProxyOnly)
{
    const std::wstring folder = ProxyFolder();
    if (folder.empty())
        GTEST_SKIP() << "build/version-proxy is missing: version_proxy.py start runs first under CTest";
    testpaths::ScratchProfile profile;
    const std::string ports = testpaths::ReadFileBytes(folder + L"\\ports.txt");
    const std::wstring proxyPort(ports.begin(), ports.begin() + ports.find(' '));
    ASSERT_TRUE(testpaths::WriteFileBytes(folder + L"\\reply.txt",
                                          "VERSION: 6.1\r\nSITE: https://www.kyvolon.example/download\r\n"));
    DeleteFileW((folder + L"\\proxy.log").c_str());
    VersionCheckSettings settings;
    settings.host = L"www.kyvolon.example";
    settings.ownVersion = L"5.0.1.0";
    settings.timeoutMs = 5000;
    const VersionCheckSettings previous = SetVersionCheckSettings(settings);
    {
        SystemProxy proxy(L"127.0.0.1:" + proxyPort);
        std::wstring version, site;
        EXPECT_EQ(CheckForNewVersion(version, site, false, true), 1);
        EXPECT_EQ(version, L"6.1");
        EXPECT_EQ(site, L"https://www.kyvolon.example/download");
    }
    SetVersionCheckSettings(previous);
    const std::string log = testpaths::ReadFileBytes(folder + L"\\proxy.log");
    EXPECT_NE(log.find("www.kyvolon.example /eng/kyv/KyvVersion.dat\n"), std::string::npos) << log;
}
