// app/WebLinks.cpp
// See WebLinks.h.
#include "app/WebLinks.h"

#include <shellapi.h>

#include <cwctype>


namespace {

// Builds the file paths and web addresses for the help documents and the name search, checks
// addresses, and passes targets to the shell. The path builders send language codes through
// SafeLanguageCode, and the address builders send names through EncodeQueryValue. OpenWithShell
// opens what it is given, so a caller with an address from outside asks IsSafeWebAddress first.
// The one shared state is the replaceable opener, built at first use and empty until
// SetShellOpener sets it.
ShellOpener& Opener()
{
    static ShellOpener opener;
    return opener;
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Hosts of the five outside search sites (site 0 is the program's own
// genealogy service).
const wchar_t* const kSiteHosts[5] = {
    L"https://search.kyvolon.example",
    L"https://www.ancestor-index.example",
    L"https://www.family-records.example",
    L"https://www.name-finder.example",
    L"https://www.metasearch-genealogy.example",
};

} // namespace

std::wstring SafeLanguageCode(const std::wstring& code)
{
    // The check comes before the code can join a path: "de" gives "DE", while "deu" and "d/" give
    // "EN".
    if (code.size() != 2 || !IsAsciiLetter(code[0]) || !IsAsciiLetter(code[1]))
        return L"EN";
    return {(wchar_t)std::towupper(code[0]), (wchar_t)std::towupper(code[1])};
}

ProgramPlace GetProgramPlace()
{
    wchar_t exe[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // A result of MAX_PATH means a cut-off path. It is dropped, and folder and name stay empty.
    std::wstring path(exe, n < MAX_PATH ? n : 0);
    const size_t slash = path.find_last_of(L"\\/");
    ProgramPlace p;
    p.folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    p.name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // Only the last dot counts: "my.app.exe" gives "my.app".
    const size_t dot = p.name.find_last_of(L'.');
    if (dot != std::wstring::npos)
        p.name.erase(dot);
    return p;
}

std::wstring LanguageFilePath(const ProgramPlace& program, const std::wstring& name, const std::wstring& extension,
                              const std::wstring& code)
{
    const std::wstring safe = SafeLanguageCode(code);
    // An unusable code has become "EN" by now, so it leads to the file without a suffix.
    return program.folder + (name.empty() ? program.name : name) + (safe == L"EN" ? L"" : safe) + extension;
}

std::wstring LessonsLocalPath(const ProgramPlace& program, const std::wstring& code)
{
    // Unlike LanguageFilePath, this keeps the code for English too: "lessons-EN".
    return program.folder + L"lessons-" + SafeLanguageCode(code) + L"\\" + program.name + L".html";
}

std::wstring LessonsWebAddress(const std::wstring& base, const std::wstring& code, const std::wstring& name)
{
    static const struct {
        const wchar_t* code;
        const wchar_t* path;
    } kPaths[] = {{L"EN", L"/eng"}, {L"DE", L"/deu"}, {L"JA", L"/jpn"},
                  {L"KO", L"/kor"}, {L"SV", L"/swe"}, {L"ZH", L"/zht"}};
    std::wstring address = base;
    const std::wstring safe = SafeLanguageCode(code);
    for (const auto& p : kPaths)
        if (safe == p.code)
            address += p.path;
    return address + L"/kyv/lessons/" + EncodeQueryValue(name) + L".html";
}

std::wstring EncodeQueryValue(const std::wstring& text)
{
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    std::string utf8;
    // WideCharToMultiByte fails on a length of 0, so empty text skips it. The first call measures,
    // the second fills.
    if (!text.empty()) {
        const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
        utf8.resize(n > 0 ? (size_t)n : 0);
        if (n > 0)
            ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &utf8[0], n, nullptr, nullptr);
    }
    std::wstring out;
    // The unsigned type keeps bytes from 0x80 up positive, as the table index needs. é is C3 A9 in
    // UTF-8 and becomes %C3%A9.
    for (unsigned char c : utf8) {
        if ((c < 0x80 && IsAsciiLetter((wchar_t)c)) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
            c == '~') {
            out += (wchar_t)c;
        } else {
            out += L'%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::wstring BuildWebSearchUrl(int site, const WebSearchNames& n)
{
    if (site < 0 || site > 4)
        return std::wstring();
    const std::wstring given = EncodeQueryValue(n.given), surname = EncodeQueryValue(n.surname),
                       first = EncodeQueryValue(n.first), second = EncodeQueryValue(n.second);
    std::wstring query;
    switch (site) {
    case 0:
        query = L"/Search/ancestorsearchresults.asp?first_name=" + given + L"&last_name=" + surname;
        break;
    case 1:
        query = L"/cgi-bin/sse.dll?gl=allgs&gl=allgs&prox=1&gsfn=" + given + L"&gsln=" + surname;
        break;
    case 2:
        query = L"/genealogy/cgi-bin/iffgen?ref=gen&lo=li&lo=lglc&lo=la&lo=lffi&first=" + first + L"&middle=" +
                second + L"&last=" + surname;
        break;
    case 3:
        query = L"/cgi-bin/iff?lo=li&lo=lglc&lo=la&lo=lffi&lo=lw&first=" + first + L"&middle=" + second +
                L"&last=" + surname;
        break;
    default:
        query = L"/cgi-bin/metasearch?surname=" + surname + L"&given=" + first;
        // This plus is added after the encoding and so stays a separator; a plus typed in a name
        // has become %2B.
        if (!second.empty())
            query += L"+" + second;
        break;
    }
    return kSiteHosts[site] + query;
}

int WebSearchSiteOfCommand(UINT id)
{
    // The third and fourth commands are crossed: 32932 gives site 3 and 32933 gives site 2.
    static const int kSites[5] = {0, 1, 3, 2, 4};
    return id >= 32930 && id <= 32934 ? kSites[id - 32930] : -1;
}

bool IsSafeWebAddress(const std::wstring& address)
{
    size_t rest = 0;
    if (_wcsnicmp(address.c_str(), L"http://", 7) == 0)
        rest = 7;
    else if (_wcsnicmp(address.c_str(), L"https://", 8) == 0)
        rest = 8;
    else
        return false;
    if (rest >= address.size() || address[rest] == L'/' || address[rest] == L'?' || address[rest] == L'#')
        return false;   // no host
    // 0x80 to 0x9F are the C1 control characters; letters above that range pass.
    for (wchar_t c : address)
        if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == L'"' || c == L'<' || c == L'>' ||
            c == L'\\' || c == L'`')
            return false;
    return true;
}

ShellOpener SetShellOpener(ShellOpener opener)
{
    // The old opener is moved out before the new one takes its place. Handing the returned one
    // back restores the earlier state, and an empty one brings ShellExecuteW back.
    ShellOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

INT_PTR OpenWithShell(const std::wstring& target)
{
    if (Opener())
        return Opener()(target);
    return (INT_PTR)::ShellExecuteW(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOW);
}
