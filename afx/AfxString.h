// afx/AfxString.h
// CString: the class library's UTF-16 string with value semantics.
// Invariants:
//  (1) the text is always null-terminated, also while a buffer handed out by
//      GetBuffer is being written, and GetLength() excludes the terminator;
//  (2) a buffer from GetBuffer stays valid until the next ReleaseBuffer or
//      any other change of the string.
// Format/FormatV use the class library's Unicode rules (%s and %c take wide
// text, %S and %hs narrow), independent of the C runtime's printf flavour.
// LoadString goes through a replaceable hook (AfxSetLoadStringHook) so the
// program can install its own per-language string loader.
#ifndef KYV_AFX_AFXSTRING_H
#define KYV_AFX_AFXSTRING_H

#include "afx/AfxDefs.h"
#include <cstdarg>
#include <string>
#include <type_traits>

class CString;

namespace afx_detail {
// Arguments of the variadic formatters: a CString passes its text pointer,
// everything else passes as it is and must be trivially copyable.
template <class T> inline const T& FormatArg(const T& v)
{
    static_assert(std::is_trivially_copyable<T>::value,
                  "only plain values and CString can be formatted");
    return v;
}
inline const wchar_t* FormatArg(const CString& s);
} // namespace afx_detail

// Loads string resource nID of module hInst into buf (size nMax characters,
// null-terminated); returns the length copied, 0 when the string is missing.
typedef int (*AFX_LOADSTRING_PROC)(HINSTANCE hInst, UINT nID, LPWSTR buf, int nMax);
// Installs the string loader used by CString::LoadString; null restores the
// default, ::LoadStringW. Returns the previous loader.
AFX_LOADSTRING_PROC AfxSetLoadStringHook(AFX_LOADSTRING_PROC proc);

class CString {
public:
    // ---- construction ----
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCWSTR psz);                       // null gives an empty string
    CString(LPCWSTR pch, int nLength);
    CString(LPCSTR psz);                        // narrow text in the ANSI code page
    CString(wchar_t ch, int nRepeat = 1);
    CString(const std::wstring& s) : m_s(s) {}
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCWSTR psz);
    CString& operator=(LPCSTR psz);
    CString& operator=(wchar_t ch);

    // ---- access ----
    int GetLength() const { return (int)m_s.size(); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    wchar_t GetAt(int i) const { ASSERT(i >= 0 && i < GetLength()); return m_s[(size_t)i]; }
    void SetAt(int i, wchar_t ch) { ASSERT(i >= 0 && i < GetLength()); m_s[(size_t)i] = ch; }
    wchar_t operator[](int i) const { return GetAt(i); }
    operator LPCWSTR() const { return m_s.c_str(); }
    LPCWSTR GetString() const { return m_s.c_str(); }
    const std::wstring& Str() const { return m_s; }

    // ---- concatenation ----
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(LPCWSTR psz) { if (psz) m_s += psz; return *this; }
    CString& operator+=(wchar_t ch) { m_s += ch; return *this; }
    CString& Append(LPCWSTR psz, int nLength);
    void AppendChar(wchar_t ch) { m_s += ch; }
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCWSTR b);
    friend CString operator+(LPCWSTR a, const CString& b);
    friend CString operator+(const CString& a, wchar_t b);
    friend CString operator+(wchar_t a, const CString& b);

    // ---- comparison: <0, 0 or >0 ----
    int Compare(LPCWSTR psz) const;             // ordinal, case-sensitive
    int CompareNoCase(LPCWSTR psz) const;       // ordinal after case folding
    int Collate(LPCWSTR psz) const;             // user locale collation
    int CollateNoCase(LPCWSTR psz) const;

    // ---- extraction; counts and positions are clamped to the string ----
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString SpanIncluding(LPCWSTR pszSet) const;
    CString SpanExcluding(LPCWSTR pszSet) const;
    // Next token after iStart of characters not in pszTokens; iStart becomes
    // -1 (and the result empty) when no token is left.
    CString Tokenize(LPCWSTR pszTokens, int& iStart) const;

    // ---- search: index or -1 ----
    int Find(wchar_t ch, int nStart = 0) const;
    int Find(LPCWSTR psz, int nStart = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(LPCWSTR pszSet) const;

    // ---- changes; those returning int give the number changed or the new length ----
    int Replace(wchar_t chOld, wchar_t chNew);
    int Replace(LPCWSTR pszOld, LPCWSTR pszNew);
    int Remove(wchar_t ch);
    int Insert(int nIndex, wchar_t ch);
    int Insert(int nIndex, LPCWSTR psz);
    int Delete(int nIndex, int nCount = 1);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();                            // white space at both ends
    CString& Trim(wchar_t ch);
    CString& Trim(LPCWSTR pszSet);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(LPCWSTR pszSet);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(LPCWSTR pszSet);
    void Truncate(int nNewLength);

    // ---- formatting ----
    // printf-style; CString arguments may be passed directly.
    template <class... A> void Format(LPCWSTR pszFormat, const A&... args)
    { FormatRaw(pszFormat, afx_detail::FormatArg(args)...); }
    template <class... A> void Format(UINT nFormatID, const A&... args)
    { CString f; f.LoadString(nFormatID); FormatRaw(f, afx_detail::FormatArg(args)...); }
    template <class... A> void AppendFormat(LPCWSTR pszFormat, const A&... args)
    { CString s; s.FormatRaw(pszFormat, afx_detail::FormatArg(args)...); m_s += s.m_s; }
    void FormatV(LPCWSTR pszFormat, va_list args);
    // Message-style: %1..%99 insert the arguments (wide text unless a
    // !printf-format! follows), %% a percent sign, %n a line break.
    template <class... A> void FormatMessage(LPCWSTR pszFormat, const A&... args)
    { FormatMessageRaw(pszFormat, afx_detail::FormatArg(args)...); }
    template <class... A> void FormatMessage(UINT nFormatID, const A&... args)
    { CString f; f.LoadString(nFormatID); FormatMessageRaw(f, afx_detail::FormatArg(args)...); }
    void FormatMessageV(LPCWSTR pszFormat, va_list* pArgs);

    // ---- resources ----
    // Loads string nID of the current resource module through the loader
    // hook; returns FALSE (and leaves the string empty) when it is missing.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInst, UINT nID);

    // ---- raw buffer ----
    // Returns a writable buffer of at least nMinBufLength characters plus
    // the terminator, holding the current text.
    LPWSTR GetBuffer(int nMinBufLength);
    LPWSTR GetBuffer() { return GetBuffer(0); }
    LPWSTR GetBufferSetLength(int nNewLength);
    // Ends buffer access: the length becomes nNewLength, or the position of
    // the first null when it is -1.
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
    void FreeExtra() { m_s.shrink_to_fit(); }

private:
    void FormatRaw(LPCWSTR pszFormat, ...);
    void FormatMessageRaw(LPCWSTR pszFormat, ...);
    std::wstring m_s;
};

inline const wchar_t* afx_detail::FormatArg(const CString& s) { return s.GetString(); }

// Replaces %1..%9 in lpszFormat by rglpsz[0..nString-1] (plain
// substitution; an insert number without a text stays as it is).
void AfxFormatStrings(CString& rString, LPCWSTR lpszFormat, LPCWSTR const* rglpsz, int nString);
// Loads string nIDS and puts lpsz1 (and lpsz2) into its %1 (and %2).
void AfxFormatString1(CString& rString, UINT nIDS, LPCWSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCWSTR lpsz1, LPCWSTR lpsz2);

// Comparisons with CString on either side and text or CString on the other.
inline bool operator==(const CString& a, const CString& b) { return a.Str() == b.Str(); }
inline bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
inline bool operator!=(LPCWSTR a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCWSTR b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCWSTR b) { return a.Compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, LPCWSTR b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, LPCWSTR b) { return a.Compare(b) >= 0; }

// Substring iSubString (0 = the first) of a text whose parts are separated
// by chSep (resource strings "prompt\ntip", document strings). FALSE, with
// an empty result, when the text has fewer parts.
BOOL AfxExtractSubString(CString& rString, LPCWSTR lpszFullString, int iSubString, wchar_t chSep = L'\n');

#endif
