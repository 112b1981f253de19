// text/StringTokenizer.cpp
// String iterators, tokenizer and searches (see StringTokenizer.h).
#include "text/StringTokenizer.h"

#include <cwchar>

#include "text/Unicode.h"

// Walks, tokenizes and searches strings. A "first" call resets the stored position and hands over
// to the "next" call, which returns one item and moves on; a walk runs until an empty string comes
// back, so a stored empty element looks like the end. The searches leave that position alone and
// answer an index or -1; the case-blind ones upper-case copies and end in FindSubstring.
CString CStringArrayIter::GetFirst()
{
    m_nNext = 0;
    m_nCurrent = -1;
    return GetNext();
}

CString CStringArrayIter::GetNext()
{
    if (m_nNext < 0 || m_nNext >= (int)GetSize())
        return CString();
    m_nCurrent = m_nNext++;
    return GetAt(m_nCurrent);
}

// An empty or null text gives -1 even if an empty element exists, because the loop stops there
// before comparing.
int CStringArrayIter::Find(LPCWSTR text) const
{
    for (int i = 0; i < (int)GetSize(); ++i) {
        const CString& s = GetAt(i);
        if (s.IsEmpty())
            break;
        if (wcscmp(s, text ? text : L"") == 0)
            return i;
    }
    return -1;
}

CString CStringListIter::GetFirst()
{
    m_posNext = GetHeadPosition();
    m_posCurrent = nullptr;
    return GetNext();
}

CString CStringListIter::GetNext()
{
    if (!m_posNext)
        return CString();
    m_posCurrent = m_posNext;
    return CStringList::GetNext(m_posNext);
}

bool CStringListIter::RemoveAt(int index)
{
    // GetNext moves pos to the following node before the test, so pos stays valid once the node at
    // is removed. With "A", "", "B", index 2 gives false: the walk ends at the empty string.
    POSITION pos = GetHeadPosition();
    for (int i = 0; pos && i < (int)GetCount(); ++i) {
        POSITION at = pos;
        if (CStringList::GetNext(pos).IsEmpty())
            return false;
        if (i == index) {
            // Keeps (3).
            if (m_posNext == at)
                m_posNext = pos;
            if (m_posCurrent == at)
                m_posCurrent = nullptr;
            CStringList::RemoveAt(at);
            return true;
        }
    }
    return false;
}

void CStringListIter::Add(LPCWSTR text)
{
    AddTail(text);
}

int FindInStringList(const CStringList& list, LPCWSTR text, BOOL prefix)
{
    if (!text || !*text)
        return -1;
    const size_t n = wcslen(text);
    int index = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++index) {
        const CString& s = list.GetNext(pos);
        if (prefix ? wcsncmp(s, text, n) == 0 : wcscmp(s, text) == 0)
            return index;
    }
    return -1;
}

CString CStringTokenizer::GetFirstToken(LPCWSTR delimiters)
{
    m_nPos = 0;
    return GetNextToken(delimiters);
}

// The delimiter that ends a token is not consumed, so a next call with another set may return it
// inside its token. With "," the text ",,Oslo, Norway" gives "Oslo", then " Norway". A null or
// empty set returns the whole rest.
CString CStringTokenizer::GetNextToken(LPCWSTR delimiters)
{
    const wchar_t* s = m_text;
    const int length = m_text.GetLength();
    const wchar_t* set = delimiters ? delimiters : L"";
    while (m_nPos < length && wcschr(set, s[m_nPos]))   // keeps (2)
        ++m_nPos;
    int start = m_nPos;
    while (m_nPos < length && !wcschr(set, s[m_nPos]))
        ++m_nPos;
    return m_text.Mid(start, m_nPos - start);
}

int FindSubstring(LPCWSTR text, LPCWSTR sub)
{
    if (!text || !sub)
        return -1;
    const wchar_t* p = wcsstr(text, sub);
    return p ? (int)(p - text) : -1;
}

int FindNoCase(LPCWSTR text, LPCWSTR sub)
{
    if (!text || !sub)
        return -1;
    CString a(text), b(sub);
    UniCStringUpper(a);
    UniCStringUpper(b);
    return FindSubstring(a, b);
}

int FindWordNoCase(LPCWSTR text, UINT wordId)
{
    CString word;
    // A missing word would search for two spaces and match at any double
    // space of the text.
    if (!word.LoadString(wordId) || word.IsEmpty())
        return -1;
    // The added leading space makes the result equal the word's index in the unpadded text, if
    // upper-casing keeps lengths: "Old Town" and "town" give 4.
    return FindNoCase(L" " + CString(text) + L" ", L" " + word + L" ");
}
