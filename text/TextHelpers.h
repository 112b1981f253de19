// text/TextHelpers.h
// The small text helpers words, sentences and report lines are built with:
// a string of the language library by id (the one such helper; the
// std::wstring form is LoadStringText of base/CoreServices.h), a number in
// decimal, a copy in lower or upper case by the Unicode tables, and a
// field's label with the language's colon after it.
#ifndef KYV_TEXT_TEXTHELPERS_H
#define KYV_TEXT_TEXTHELPERS_H

#include "afx/afx.h"
#include "lang/ids/uishared.h"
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

// A field's label followed by the colon of the language library ("Born:",
// French "Naissance :", Japanese "誕生："); an ASCII colon when the library
// has none.
inline CString WithLabelColon(const CString& label)
{
    const CString colon = Str(IDS_LABEL_COLON);
    return label + (colon.IsEmpty() ? CString(L":") : colon);
}

} // namespace texthelp

#endif
