// app/LanguageLibrary.cpp
// See LanguageLibrary.h; keeps (1)-(3).
#include "app/LanguageLibrary.h"

#include "app/CommandLine.h"
#include "base/Paths.h"

// Turns a language code into a resource module, a file path or a primary language id, and an id
// back into a code. The library choice runs through a loader given by the caller, first with the
// requested code and then down a fixed list, while the help file choice falls back to English
// only.
HMODULE LoadLanguageLibrary(const std::wstring& code, const std::wstring& prefix)
{
    if (!IsLanguageCode(code))
        return nullptr;   // (1)
    std::wstring path = prefix.empty() ? std::wstring((const wchar_t*)GetLanguageDllPath(code.c_str()))
                                       : prefix + code + L".dll";
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);   // (2)
}

LanguageChoice ChooseLanguageLibrary(const std::wstring& code,
                                     const std::function<HMODULE(const std::wstring&)>& loader)
{
    LanguageChoice choice;
    choice.code = code;
    // An empty code skips the loader and goes straight to the fallbacks.
    if (!code.empty() && (choice.module = loader(code)) != nullptr) {
        choice.requested = true;
        return choice;
    }
    static const wchar_t* const fallbacks[] = {L"EN", L"ES", L"DE", L"FR", L"PT", L"JA", L"KO", L"SV", L"ZH"};
    for (const wchar_t* f : fallbacks) {
        if ((choice.module = loader(f)) != nullptr) {
            choice.code = f;
            return choice;
        }
    }
    return choice;   // (3): nothing loaded, the requested code is kept
}

bool HasInterfaceResources(HMODULE library)
{
    // A null module would make FindResourceW search the program's own file, so it is ruled out
    // first.
    return library && ::FindResourceW(library, MAKEINTRESOURCEW(101), RT_MENU) != nullptr;
}

std::wstring GetLanguageFilePath(const std::wstring& code, const wchar_t* extension)
{
    wchar_t exe[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // A return of MAX_PATH means the path was cut and 0 means failure; both give an empty path.
    std::wstring path(exe, n < MAX_PATH ? n : 0);
    size_t slash = path.find_last_of(L"\\/");
    size_t dot = path.find_last_of(L'.');
    // Only a dot after the last separator starts an extension: in "C:\v1.2\app" the dot belongs to
    // the folder and stays.
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
        path.erase(dot);
    if (code != L"EN" && IsLanguageCode(code))
        path += code;
    return path + extension;
}

std::wstring ChooseHelpFilePath(const std::wstring& code,
                                const std::function<bool(const std::wstring&)>& exists)
{
    std::wstring own = GetLanguageFilePath(code, L".chm");
    // The English path is returned without asking exists, so it may name a missing file.
    return exists(own) ? own : GetLanguageFilePath(L"EN", L".chm");
}

namespace {

const struct { const wchar_t* code; WORD id; } kLanguageIds[] = {
    {L"EN", 0x09}, {L"DE", 0x07}, {L"JA", 0x11}, {L"ZH", 0x04}, {L"KO", 0x12},
    {L"SV", 0x1D}, {L"ES", 0x0A}, {L"FR", 0x0C}, {L"PT", 0x16},
};

} // namespace

WORD LanguageIdForCode(const std::wstring& code)
{
    for (const auto& e : kLanguageIds)
        if (code == e.code)
            return e.id;
    return 0;
}

std::wstring LanguageCodeForId(LANGID language)
{
    // PRIMARYLANGID drops the region bits: 0x0416 and 0x0816 both become 0x16, which gives "PT".
    for (const auto& e : kLanguageIds)
        if (PRIMARYLANGID(language) == e.id)
            return e.code;
    return std::wstring();
}
