// text/TextHelpers.h
// The small text helpers words, sentences and report lines are built with:
// a string of the language library by id (the one such helper; the
// std::wstring form is LoadStringText of base/CoreServices.h), a number in
// decimal and a copy in lower or upper case by the Unicode tables.
#ifndef KYV_TEXT_TEXTHELPERS_H
#define KYV_TEXT_TEXTHELPERS_H

#include "afx/afx.h"
#include "text/Unicode.h"

namespace texthelp {

// The string of the language library, empty when missing.
inline CString Str(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

inline CString Number(long n)
{
    CString s;
    s.Format(L"%ld", n);
    return s;
}

inline CString Lower(const wchar_t* text)
{
    CString s(text ? text : L"");
    UniCStringLower(s);
    return s;
}

inline CString Upper(const wchar_t* text)
{
    CString s(text ? text : L"");
    UniCStringUpper(s);
    return s;
}

} // namespace texthelp

#endif
