// tests/support/LanguageLibraryScope.h
// Makes a language library of the build the resource module of a test, with
// the program's string loader, and puts the previous module back afterwards.
#ifndef KYV_TESTS_SUPPORT_LANGUAGELIBRARYSCOPE_H
#define KYV_TESTS_SUPPORT_LANGUAGELIBRARYSCOPE_H

#include <windows.h>
#include <string>

#include "afx/afx.h"
#include "afx/AfxModule.h"
#include "text/LangStrings.h"
#include "tests/support/TestPaths.h"

class LanguageLibraryScope {
public:
    explicit LanguageLibraryScope(const wchar_t* code = L"EN")
    {
        std::wstring path = testpaths::BinDir() + L"\\Kyvolon" + code + L".dll";
        m_module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        m_previous = AfxGetResourceHandle();
        InstallLanguageStringLoader();
        if (m_module)
            AfxSetResourceHandle(m_module);
    }
    ~LanguageLibraryScope()
    {
        AfxSetResourceHandle(m_previous);
        if (m_module)
            FreeLibrary(m_module);
    }
    LanguageLibraryScope(const LanguageLibraryScope&) = delete;
    LanguageLibraryScope& operator=(const LanguageLibraryScope&) = delete;
    bool Loaded() const { return m_module != nullptr; }

private:
    HMODULE m_module = nullptr;
    HINSTANCE m_previous = nullptr;
};

#endif
