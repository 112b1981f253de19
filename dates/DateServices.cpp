// dates/DateServices.cpp
// Least form of the application settings the date library reads.
#include "dates/DateServices.h"

#include "base/CoreServices.h"

#include "dates/DateLibrary.h"

namespace {
std::wstring g_languageUI = L"EN";
// Built on first use: dates made while static objects are constructed
// read it too.
std::wstring& DisplayPattern()
{
    static std::wstring pattern = L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa";
    return pattern;
}
}

int32_t g_nDateOrder = -1;

std::wstring GetLanguageUI()
{
    return g_languageUI;
}

void SetLanguageUI(const wchar_t* code)
{
    g_languageUI.clear();
    for (const wchar_t* p = code; p && *p; ++p)
        g_languageUI += (*p >= L'a' && *p <= L'z') ? wchar_t(*p - 32) : *p;
    if (g_languageUI.empty())
        g_languageUI = L"EN";
}

int32_t GetDateOrderSetting()
{
    return (g_nDateOrder >= 0 && g_nDateOrder <= 2) ? g_nDateOrder : GetDefaultDateOrder();
}

const std::wstring& GetDateDisplayPattern()
{
    return DisplayPattern();
}

void SetDateDisplayPattern(const wchar_t* pattern)
{
    DisplayPattern() = pattern ? pattern : L"";
}

int ShowDateMessage(const wchar_t* text, UINT type)
{
    return ShowMessage(text, type);
}
