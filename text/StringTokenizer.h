// text/StringTokenizer.h
// Small text utilities of the record model, the edit screens and the RTF
// writer: a string array and a string list that carry their own read
// cursor, a tokenizer that splits a text into runs outside a delimiter set
// (place levels at commas, RTF tab stops), substring searches with and
// without case, and the whole-word search for a word of the language
// library (the name and place validators look for forbidden words with it).
//
// Invariants:
//  (1) an exhausted iterator or tokenizer answers the empty string;
//  (2) the tokenizer never yields an empty token: runs of delimiters are
//      skipped together;
//  (3) a list iterator's cursor never names a removed node.
//
// Calls: the class library's string loader (LoadString) and the program's
// Unicode upper-casing.
#ifndef KYV_TEXT_STRINGTOKENIZER_H
#define KYV_TEXT_STRINGTOKENIZER_H

#include "afx/afx.h"

// A string array with a read cursor.
class CStringArrayIter : public CStringArray {
public:
    // Resets the cursor and returns element 0 (empty for an empty array).
    CString GetFirst();
    // The element at the cursor, which then advances; empty past the end.
    CString GetNext();
    // Index of the first element equal to the text (case-sensitive); the
    // search stops at the first empty element. -1 when not found.
    int Find(LPCWSTR text) const;

private:
    int m_nNext = 0;       // index of the element GetNext returns
    int m_nCurrent = -1;   // index of the element returned last, -1 after a reset
};

// A string list with a read cursor. The edit screens' ditto lists and the
// application's lists are of this class.
class CStringListIter : public CStringList {
public:
    using CStringList::RemoveAt;

    // Restarts at the head and returns the first string.
    CString GetFirst();
    // The string of the next node, which the cursor then passes; empty at the end.
    CString GetNext();
    // Removes the element with that 0-based index; false when the walk meets
    // an empty string or the end of the list first.
    virtual bool RemoveAt(int index);
    // Appends the string at the tail.
    virtual void Add(LPCWSTR text);

private:
    POSITION m_posNext = nullptr;      // node GetNext returns
    POSITION m_posCurrent = nullptr;   // node returned last
};

// The 0-based index of the first element equal to the text (prefix false)
// or beginning with it (prefix true), case-sensitive; -1 when not found or
// when the text is empty.
int FindInStringList(const CStringList& list, LPCWSTR text, BOOL prefix);

// Splits a copy of a text into tokens between delimiter characters.
class CStringTokenizer {
public:
    explicit CStringTokenizer(LPCWSTR text) : m_text(text) {}
    // Restarts at the beginning and returns the first token.
    CString GetFirstToken(LPCWSTR delimiters);
    // Skips delimiters, then returns the run up to the next delimiter or the
    // end; empty at the end. The set may differ from call to call.
    CString GetNextToken(LPCWSTR delimiters);

private:
    CString m_text;    // the text, copied at construction
    int m_nPos = 0;    // read position
};

// Position of the substring in the text, -1 when absent.
int FindSubstring(LPCWSTR text, LPCWSTR sub);
// The same after upper-casing copies of both.
int FindNoCase(LPCWSTR text, LPCWSTR sub);
// Searches the text for the word of string id as a whole word: both get a
// space at each end, so the word matches only between spaces or at the ends
// of the text. The position in the padded text, or -1 when absent or when
// the word is empty or missing.
int FindWordNoCase(LPCWSTR text, UINT wordId);

#endif
