// afx/String.cpp
// CString: construction, comparison, extraction, search, changes, buffers and
// resource loading. Formatting lives in StringFormat.cpp.
// Calls: Win32 string and resource functions only.
#include "afx/AfxString.h"
#include "afx/AfxModule.h"
#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace {

AFX_LOADSTRING_PROC g_loadString = nullptr;  // null: ::LoadStringW

int DefaultLoadString(HINSTANCE hInst, UINT nID, LPWSTR buf, int nMax)
{
    return ::LoadStringW(hInst, nID, buf, nMax);
}

std::wstring Widen(LPCSTR psz)
{
    if (!psz || !*psz)
        return std::wstring();
    // Length -1 makes the count include the terminating null, so "abc" gives 4 and the resize
    // below cuts it back to 3. If the conversion fails, the one null character kept here makes the
    // result empty.
    int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    std::wstring s((size_t)(n > 0 ? n : 1), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, psz, -1, &s[0], n);
    s.resize(wcslen(s.c_str()));
    return s;
}

// wcschr also finds the set's own terminator, so a null character has to be excluded explicitly.
bool InSet(wchar_t ch, LPCWSTR pszSet) { return pszSet && wcschr(pszSet, ch) && ch != 0; }
bool IsSpace(wchar_t ch) { return iswspace(ch) != 0; }

int Sign(int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }

} // namespace

AFX_LOADSTRING_PROC AfxSetLoadStringHook(AFX_LOADSTRING_PROC proc)
{
    // The result is never null: a caller can pass it back later to restore the former loader.
    // Passing null selects LoadStringW again.
    AFX_LOADSTRING_PROC old = g_loadString ? g_loadString : DefaultLoadString;
    g_loadString = proc;
    return old;
}

CString::CString(LPCWSTR psz) : m_s(psz ? psz : L"") {}
// Copies by count, so null characters inside the range are kept. A null pointer or a count below 1
// gives an empty string.
CString::CString(LPCWSTR pch, int nLength)
{
    if (pch && nLength > 0)
        m_s.assign(pch, (size_t)nLength);
}
CString::CString(LPCSTR psz) : m_s(Widen(psz)) {}
CString::CString(wchar_t ch, int nRepeat)
{
    if (nRepeat > 0)
        m_s.assign((size_t)nRepeat, ch);
}

CString& CString::operator=(LPCWSTR psz)
{
    // psz may point into this string's own text.
    std::wstring t(psz ? psz : L"");
    m_s.swap(t);
    return *this;
}
CString& CString::operator=(LPCSTR psz) { m_s = Widen(psz); return *this; }
CString& CString::operator=(wchar_t ch) { m_s.assign(1, ch); return *this; }

CString& CString::Append(LPCWSTR psz, int nLength)
{
    if (psz && nLength > 0)
        m_s.append(psz, (size_t)nLength);
    return *this;
}

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, LPCWSTR b) { CString r(a); r += b; return r; }
CString operator+(LPCWSTR a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, wchar_t b) { CString r(a); r += b; return r; }
CString operator+(wchar_t a, const CString& b) { CString r(a, 1); r += b; return r; }

// ---------------------------------------------------------------- comparison

int CString::Compare(LPCWSTR psz) const { return Sign(wcscmp(m_s.c_str(), psz ? psz : L"")); }
int CString::CompareNoCase(LPCWSTR psz) const { return Sign(_wcsicmp(m_s.c_str(), psz ? psz : L"")); }

int CString::Collate(LPCWSTR psz) const
{
    // CompareStringW answers 1, 2 or 3 for less, equal and greater; subtracting CSTR_EQUAL (2)
    // turns that into -1, 0 or 1. The order is that of the user's locale, unlike Compare, which
    // goes by character codes.
    return ::CompareStringW(LOCALE_USER_DEFAULT, 0, m_s.c_str(), -1, psz ? psz : L"", -1) - CSTR_EQUAL;
}
int CString::CollateNoCase(LPCWSTR psz) const
{
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, m_s.c_str(), -1,
                            psz ? psz : L"", -1) - CSTR_EQUAL;
}

// ---------------------------------------------------------------- extraction

CString CString::Left(int nCount) const
{
    nCount = std::max(0, std::min(nCount, GetLength()));
    return CString(m_s.c_str(), nCount);
}

CString CString::Right(int nCount) const
{
    nCount = std::max(0, std::min(nCount, GetLength()));
    return CString(m_s.c_str() + GetLength() - nCount, nCount);
}

// The full length is more than can remain after nFirst; the other overload trims it.
CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const
{
    // nFirst is clamped first because the limit of nCount depends on it. "hello" with (3, 10)
    // gives "lo"; a start past the end gives an empty string.
    nFirst = std::max(0, std::min(nFirst, GetLength()));
    nCount = std::max(0, std::min(nCount, GetLength() - nFirst));
    return CString(m_s.c_str() + nFirst, nCount);
}

// A null set contains nothing, so the result is empty here, whereas SpanExcluding then returns the
// whole string.
CString CString::SpanIncluding(LPCWSTR pszSet) const
{
    int n = 0;
    while (n < GetLength() && InSet(m_s[(size_t)n], pszSet))
        ++n;
    return Left(n);
}

CString CString::SpanExcluding(LPCWSTR pszSet) const
{
    int n = 0;
    while (n < GetLength() && !InSet(m_s[(size_t)n], pszSet))
        ++n;
    return Left(n);
}

// Runs of separators count as one. "a,,b" with "," and iStart 0 gives "a" and iStart 2, then "b"
// and iStart 5, then an empty string and -1. The end is reported only by the call after the last
// token, so callers loop until iStart is -1.
CString CString::Tokenize(LPCWSTR pszTokens, int& iStart) const
{
    if (iStart < 0 || iStart >= GetLength()) {
        iStart = -1;
        return CString();
    }
    int i = iStart;
    while (i < GetLength() && InSet(m_s[(size_t)i], pszTokens))
        ++i;
    if (i >= GetLength()) {
        iStart = -1;
        return CString();
    }
    int j = i;
    while (j < GetLength() && !InSet(m_s[(size_t)j], pszTokens))
        ++j;
    iStart = j + 1;
    return Mid(i, j - i);
}

// ---------------------------------------------------------------- search

int CString::Find(wchar_t ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    size_t p = m_s.find(ch, (size_t)nStart);
    return p == std::wstring::npos ? -1 : (int)p;
}

int CString::Find(LPCWSTR psz, int nStart) const
{
    // A start equal to the length is allowed here, unlike in the character search, because an
    // empty psz matches at the end.
    if (!psz || nStart < 0 || nStart > GetLength())
        return -1;
    size_t p = m_s.find(psz, (size_t)nStart);
    return p == std::wstring::npos ? -1 : (int)p;
}

int CString::ReverseFind(wchar_t ch) const
{
    size_t p = m_s.rfind(ch);
    return p == std::wstring::npos ? -1 : (int)p;
}

int CString::FindOneOf(LPCWSTR pszSet) const
{
    if (!pszSet || !*pszSet)
        return -1;
    size_t p = m_s.find_first_of(pszSet);
    return p == std::wstring::npos ? -1 : (int)p;
}

// ---------------------------------------------------------------- changes

int CString::Replace(wchar_t chOld, wchar_t chNew)
{
    int n = 0;
    for (wchar_t& c : m_s)
        if (c == chOld) { c = chNew; ++n; }
    return n;
}

int CString::Replace(LPCWSTR pszOld, LPCWSTR pszNew)
{
    // An empty pattern would match at every position without moving on, and the loop below would
    // never end.
    if (!pszOld || !*pszOld)
        return 0;
    const std::wstring from(pszOld), to(pszNew ? pszNew : L"");
    std::wstring out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        size_t p = m_s.find(from, pos);
        if (p == std::wstring::npos)
            break;
        out.append(m_s, pos, p - pos);
        out += to;
        // The search goes on behind the match, so inserted text is not searched again: replacing
        // "aa" by "a" in "aaa" gives "aa" and a count of 1.
        pos = p + from.size();
        ++n;
    }
    if (n) {
        out.append(m_s, pos, std::wstring::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(wchar_t ch)
{
    size_t before = m_s.size();
    // std::remove only moves the kept characters to the front; erase then cuts off the leftover
    // tail.
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return (int)(before - m_s.size());
}

int CString::Insert(int nIndex, wchar_t ch)
{
    // An index out of range is moved to the nearer end, so a negative one inserts at the front and
    // a large one appends.
    nIndex = std::max(0, std::min(nIndex, GetLength()));
    m_s.insert((size_t)nIndex, 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCWSTR psz)
{
    nIndex = std::max(0, std::min(nIndex, GetLength()));
    if (psz) {
        std::wstring t(psz);   // psz may point into this string
        m_s.insert((size_t)nIndex, t);
    }
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    nIndex = std::max(0, nIndex);
    // A count reaching past the end deletes the rest. An index at or beyond the end, or a count
    // below 1, changes nothing.
    if (nIndex < GetLength() && nCount > 0)
        m_s.erase((size_t)nIndex, (size_t)std::min(nCount, GetLength() - nIndex));
    return GetLength();
}

CString& CString::MakeUpper()
{
    if (!m_s.empty())
        ::CharUpperBuffW(&m_s[0], (DWORD)m_s.size());
    return *this;
}

CString& CString::MakeLower()
{
    if (!m_s.empty())
        ::CharLowerBuffW(&m_s[0], (DWORD)m_s.size());
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

// One trimming routine serves every variant: pred says which characters go.
template <class Pred> static void TrimEnds(std::wstring& s, bool left, bool right, Pred pred)
{
    // A string made up wholly of matching characters is already emptied by this pass, and the left
    // pass then finds nothing to do.
    if (right) {
        size_t n = s.size();
        while (n > 0 && pred(s[n - 1]))
            --n;
        s.erase(n);
    }
    if (left) {
        size_t n = 0;
        while (n < s.size() && pred(s[n]))
            ++n;
        s.erase(0, n);
    }
}

CString& CString::Trim() { TrimEnds(m_s, true, true, IsSpace); return *this; }
CString& CString::Trim(wchar_t ch) { TrimEnds(m_s, true, true, [ch](wchar_t c) { return c == ch; }); return *this; }
CString& CString::Trim(LPCWSTR set) { TrimEnds(m_s, true, true, [set](wchar_t c) { return InSet(c, set); }); return *this; }
CString& CString::TrimLeft() { TrimEnds(m_s, true, false, IsSpace); return *this; }
CString& CString::TrimLeft(wchar_t ch) { TrimEnds(m_s, true, false, [ch](wchar_t c) { return c == ch; }); return *this; }
CString& CString::TrimLeft(LPCWSTR set) { TrimEnds(m_s, true, false, [set](wchar_t c) { return InSet(c, set); }); return *this; }
CString& CString::TrimRight() { TrimEnds(m_s, false, true, IsSpace); return *this; }
CString& CString::TrimRight(wchar_t ch) { TrimEnds(m_s, false, true, [ch](wchar_t c) { return c == ch; }); return *this; }
CString& CString::TrimRight(LPCWSTR set) { TrimEnds(m_s, false, true, [set](wchar_t c) { return InSet(c, set); }); return *this; }

void CString::Truncate(int nNewLength)
{
    // Only shortens; a negative or longer length is ignored.
    if (nNewLength >= 0 && nNewLength < GetLength())
        m_s.resize((size_t)nNewLength);
}

// ---------------------------------------------------------------- buffers

LPWSTR CString::GetBuffer(int nMinBufLength)
{
    // The length grows to nMinBufLength at once, so the caller must call ReleaseBuffer after
    // writing: GetBuffer(260), "abc" written, ReleaseBuffer(-1) leaves length 3. A smaller request
    // never shortens the text.
    if (nMinBufLength > GetLength())
        m_s.resize((size_t)nMinBufLength);   // new characters are nulls, keeps (1)
    return &m_s[0];
}

LPWSTR CString::GetBufferSetLength(int nNewLength)
{
    // Sets the exact length, cutting longer text, so the result has nNewLength characters whatever
    // the caller writes.
    m_s.resize((size_t)std::max(0, nNewLength));
    return &m_s[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    // A negative length means up to the first null. The minimum below keeps a given length from
    // exceeding the buffer.
    if (nNewLength < 0)
        nNewLength = (int)wcslen(m_s.c_str());
    m_s.resize((size_t)std::min(nNewLength, GetLength()));
}

// ---------------------------------------------------------------- resources

BOOL CString::LoadString(UINT nID)
{
    return LoadString(AfxGetResourceHandle(), nID);
}

BOOL CString::LoadString(HINSTANCE hInst, UINT nID)
{
    AFX_LOADSTRING_PROC load = g_loadString ? g_loadString : DefaultLoadString;
    // A string resource holds at most 65535 characters; grow until it fits.
    for (int size = 256;; size *= 4) {
        std::wstring buf((size_t)size, L'\0');
        int n = load(hInst, nID, &buf[0], size);
        // A missing string and an empty one both end here: the former text is cleared and the
        // result is FALSE.
        if (n <= 0) {
            m_s.clear();
            return FALSE;
        }
        // A result of size - 1 may have been cut off, so the string is loaded again into a buffer
        // four times as large. A string of 255 characters fills the first buffer of 256 and is
        // accepted at 1024, where 255 is below 1023.
        if (n < size - 1 || size >= 65536 * 4) {
            // A replaced loader might report more characters than fit, so the length is limited to
            // the buffer.
            buf.resize((size_t)std::min(n, size - 1));
            m_s.swap(buf);
            return TRUE;
        }
    }
}

BOOL AfxExtractSubString(CString& rString, LPCWSTR lpszFullString, int iSubString, wchar_t chSep)
{
    rString.Empty();
    if (!lpszFullString || iSubString < 0)
        return FALSE;
    const wchar_t* p = lpszFullString;
    // Each round steps past one separator; running out of separators means that there is no such
    // part. In "a\nb\n" split at "\n", part 2 is empty but present and gives TRUE, while part 3
    // gives FALSE.
    for (; iSubString > 0; --iSubString) {
        p = wcschr(p, chSep);
        if (!p)
            return FALSE;
        ++p;
    }
    const wchar_t* end = wcschr(p, chSep);
    rString = CString(p, end ? (int)(end - p) : (int)wcslen(p));
    return TRUE;
}
