// tests/dates/DateTestSupport.h
// Starts the date library for a test with a real language library and the
// program's own module (which holds the era table), and shuts it down
// afterwards.
#ifndef KYV_TESTS_DATES_DATETESTSUPPORT_H
#define KYV_TESTS_DATES_DATETESTSUPPORT_H

#include <windows.h>
#include <string>

#include "dates/DateLibrary.h"
#include "dates/DateServices.h"
#include "dates/DateValue.h"
#include "tests/support/TestPaths.h"

// The date library started in one user-interface language ("EN", "DE",
// ...). Date order: day-month-year unless the test sets another.
class DateLibraryScope {
public:
    // file: another string library in the build's bin folder (tests' own).
    explicit DateLibraryScope(const wchar_t* code = L"EN", WORD lang = 0x09, const wchar_t* file = nullptr)
    {
        std::wstring bin = testpaths::BinDir();
        std::wstring strings = file ? std::wstring(file) : L"Kyvolon" + std::wstring(code) + L".dll";
        m_program = LoadLibraryExW((bin + L"\\Kyvolon.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        m_strings = LoadLibraryExW((bin + L"\\" + strings).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        SetLanguageUI(code);
        g_nDateOrder = 1;
        InitDateLibrary(TRUE, lang, m_strings, m_program);
    }
    ~DateLibraryScope()
    {
        InitDateLibrary(FALSE, 0, nullptr, nullptr);
        SetLanguageUI(L"EN");
        g_nDateOrder = -1;
        if (m_strings)
            FreeLibrary(m_strings);
        if (m_program)
            FreeLibrary(m_program);
    }
    DateLibraryScope(const DateLibraryScope&) = delete;
    DateLibraryScope& operator=(const DateLibraryScope&) = delete;

    HMODULE Program() const { return m_program; }
    HMODULE Strings() const { return m_strings; }

private:
    HMODULE m_program = nullptr;
    HMODULE m_strings = nullptr;
};

// A value parsed from text with the given date order (1 = day-month-year).
inline CDateValue ParseText(const wchar_t* text, int order = 1)
{
    CDateValue v;
    v.DateOrder = order;
    Parse(v, text);
    return v;
}

#endif
