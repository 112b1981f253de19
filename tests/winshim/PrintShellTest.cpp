// tests/winshim/PrintShellTest.cpp
// Printing and the shell end to end through the run's own path. A page goes
// to the session's PDF printer with the default printer's device mode, the
// printer context and the document made from it, and pdftotext (a program
// of the host, started like any other) reads its Cyrillic lines back from
// the PDF. Wine as Windows 98 ends no print job (EndDoc fails for want of
// that platform's printer driver), so the page's 8-bit run is the build's
// test_winshim_print_1251: Wine as the NT family with code page 1251 and
// the platform word overridden (ForcedEightBit). A program started by
// ShellExecuteEx in a folder with a Cyrillic name writes its file there,
// and the caller's record gets the process back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "WinshimTestKit.h"
#include "tests/support/TestPaths.h"

using namespace winshimtest;

namespace {

std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n)
        bytes.append(buf, n);
    CloseHandle(h);
    return bytes;
}

// Waits until the file exists and has stopped growing; its bytes, or
// nothing after the time.
std::string WaitForFile(const std::wstring& path, int ms)
{
    LONGLONG lastSize = -1;
    for (int t = 0; t < ms; t += 100) {
        Sleep(100);
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
            continue;
        LONGLONG size = ((LONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        if (size > 0 && size == lastSize)
            return ReadFileBytes(path);
        lastSize = size;
    }
    return std::string();
}

// The host's path as the program sees it (Z: is the host's root).
std::wstring HostPath(const std::string& unixPath)
{
    std::wstring w = L"Z:";
    for (char c : unixPath)
        w += c == '/' ? L'\\' : (wchar_t)(unsigned char)c;
    return w;
}

// The file of the PDF printer whose name starts with `title`, once it is
// written whole; empty when none comes.
std::string WaitForPdf(const std::string& folder, const std::string& title)
{
    const std::wstring pattern = HostPath(folder + "/" + title) + L"*.pdf";
    for (int i = 0; i < 150; ++i) {
        Sleep(100);
        WIN32_FIND_DATAW fd;
        HANDLE f = FindFirstFileW(pattern.c_str(), &fd);
        if (f == INVALID_HANDLE_VALUE)
            continue;
        FindClose(f);
        std::string path = folder + "/";
        for (const wchar_t* p = fd.cFileName; *p; ++p)
            path += (char)*p;   // the title is ASCII, and so is the printer's suffix
        return WaitForFile(HostPath(path), 10000).empty() ? std::string() : path;
    }
    return std::string();
}

std::wstring FromUtf8(const std::string& s)
{
    std::wstring w(s.size(), L'\0');
    w.resize(MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), &w[0], (int)w.size()));
    return w;
}

} // namespace

TEST(Printing, PageReachesThePdfPrinterWithItsCyrillicLine)
{
    if (ExpectNineX())
        GTEST_SKIP() << "Wine as Windows 98 ends no print job; test_winshim_print_1251 prints on the 8-bit path";
    ForcedEightBit path;
    if (getenv("KYV_FORCE_8BIT")) {
        ASSERT_FALSE(KyvOnNt());
        EXPECT_EQ(GetACP(), ExpectedCodePage());
    }
    const std::wstring pdftotext = L"Z:\\usr\\bin\\pdftotext";
    if (GetFileAttributesW(pdftotext.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no pdftotext on the host";

    // The default printer's own device mode (wide) makes the printer
    // context, converted to the 8-bit form on that path.
    wchar_t device[256];
    DWORD n = 256;
    if (!GetDefaultPrinterW(device, &n))
        GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(device, &printer, nullptr));
    DWORD need = 0;
    GetPrinterW(printer, 2, nullptr, 0, &need);
    std::vector<BYTE> info(need ? need : 1);
    const bool got = GetPrinterW(printer, 2, info.data(), need, &need);
    ClosePrinter(printer);
    ASSERT_TRUE(got);
    const DEVMODEW* mode = ((const PRINTER_INFO_2W*)info.data())->pDevMode;
    ASSERT_NE(mode, nullptr);
    char title[64];
    snprintf(title, sizeof title, "kyv-winshim-%u-%lu", GetACP(), GetTickCount());
    const std::wstring wtitle(title, title + strlen(title));
    DOCINFOW di{};
    di.cbSize = sizeof di;
    di.lpszDocName = wtitle.c_str();
    // A printer the session has just added can refuse the first job of a
    // new prefix while other programs are still taking it into their
    // printer list; a fault of the 8-bit path refuses every try.
    HDC dc = nullptr;
    int job = 0;
    for (int attempt = 0; attempt < 10 && job <= 0; ++attempt) {
        if (dc) {
            DeleteDC(dc);
            Sleep(500);
        }
        dc = KyvCreateDCW(L"WINSPOOL", device, nullptr, mode);
        ASSERT_NE(dc, nullptr);
        job = KyvStartDocW(dc, &di);
    }
    ASSERT_GT(job, 0);
    StartPage(dc);
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(14, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfCharSet = DEFAULT_CHARSET;
    wcscpy(lf.lfFaceName, L"Arial");
    HFONT font = KyvCreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    const wchar_t cyrillic[] = L"Ярослава Лефевр";
    TextOutW(dc, 300, 300, cyrillic, (int)wcslen(cyrillic));
    RECT r = {300, 500, 3000, 700};
    const wchar_t second[] = L"Лефевр, 1898";
    EXPECT_GT(KyvDrawTextW(dc, second, -1, &r, DT_LEFT | DT_SINGLELINE), 0);
    SelectObject(dc, old);
    DeleteObject(font);
    EndPage(dc);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    const char* home = getenv("HOME");
    const char* folder = getenv("KYV_PDF_FOLDER");
    const std::string pdfFolder = folder ? folder : std::string(home ? home : "/root") + "/PDF";
    const std::string pdf = WaitForPdf(pdfFolder, title);
    ASSERT_FALSE(pdf.empty()) << "no PDF of job " << title << " in " << pdfFolder;
    const std::string text = "/tmp/" + std::string(title) + ".txt";
    const std::string cmd = "pdftotext -enc UTF-8 " + pdf + " " + text;   // host paths, all ASCII
    // A program of the host gives back no process to wait for: its output
    // file tells when it is done.
    std::wstring line(cmd.begin(), cmd.end());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(pdftotext.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << GetLastError();
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    const std::string bytes = WaitForFile(HostPath(text), 30000);
    DeleteFileW(HostPath(text).c_str());
    const std::wstring read = FromUtf8(bytes);
    EXPECT_NE(read.find(cyrillic), std::wstring::npos) << "read back: " << bytes;
    EXPECT_NE(read.find(second), std::wstring::npos) << "the line drawn through the layer";
}

TEST(Shell, ExecuteExRunsInAFolderWithACyrillicName)
{
    testpaths::ScratchDir scratch;
    const std::wstring folder = scratch.File(AcpHas(L"Ярослава") ? L"Ярослава" : L"Jaroslava");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    SHELLEXECUTEINFOW sei{};
    sei.cbSize = sizeof sei;
    sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    sei.lpVerb = L"open";
    sei.lpFile = L"cmd.exe";
    sei.lpParameters = L"/c echo done> made.txt";
    sei.lpDirectory = folder.c_str();
    sei.nShow = SW_HIDE;
    ASSERT_TRUE(KyvShellExecuteExW(&sei)) << GetLastError();
    EXPECT_GT((INT_PTR)sei.hInstApp, 32) << "the instance result comes back";
    ASSERT_NE(sei.hProcess, nullptr) << "the process comes back";
    EXPECT_EQ(WaitForSingleObject(sei.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(sei.hProcess);
    EXPECT_NE(GetFileAttributesW((folder + L"\\made.txt").c_str()), INVALID_FILE_ATTRIBUTES);

    // A folder the code page cannot name is refused on the 8-bit path
    // before anything starts.
    if (!KyvOnNt()) {
        std::wstring lacking;
        for (const wchar_t* c : {L"\x0100", L"\xFF3C", L"\x6F22"})
            if (lacking.empty() && !AcpHas(c))
                lacking = c;
        SHELLEXECUTEINFOW bad = sei;
        bad.hProcess = nullptr;
        bad.hInstApp = nullptr;
        const std::wstring badFolder = scratch.File(L"a" + lacking);
        bad.lpDirectory = badFolder.c_str();
        EXPECT_FALSE(KyvShellExecuteExW(&bad));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
        EXPECT_EQ(bad.hProcess, nullptr);
    }
}
