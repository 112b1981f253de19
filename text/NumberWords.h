// text/NumberWords.h
// Small formatters of the books, lists and web pages: the generation
// heading word, a number with its ordinal ending in the user-interface
// language, a number put into a language string, Roman numerals, and the
// HTML tags of the web-page writer.
// The words and ordinal patterns are strings of the language library; the
// rest is built here.
// Calls: the class library's string loading (current resource module) and
// the character library's lower-casing.
#ifndef KYV_TEXT_NUMBERWORDS_H
#define KYV_TEXT_NUMBERWORDS_H

#include "afx/afx.h"

// Word of generation n: the language library's word for 1 to 32, else the
// number followed by a dot ("33.").
void GetGenerationWord(CString& out, int n);

// n with its ordinal ending ("1st", "12th", "23rd") by the language
// library's pattern for the number's last digits.
void FormatOrdinalNumber(CString& out, int n);
// String id of the ordinal pattern FormatOrdinalNumber uses for n.
UINT GetOrdinalPatternId(int n);

// Roman numeral of n for 1 to 4999 (thousands repeated: 4000 is MMMM), in
// lower case unless bUpper; any other n in decimal digits.
void ToRomanNumeral(CString& out, int n, BOOL bUpper);
// Appends symbol once for each whole unit in value and keeps the remainder
// in value; returns the number appended.
int AppendRomanDigits(CString& out, int& value, int unit, const wchar_t* symbol);
// Appends pair and subtracts unit when value has reached unit.
void AppendRomanPair(CString& out, int& value, int unit, const wchar_t* pair);

// A number put into a language string written for one number: each "%d"
// and "%1" takes the number, "%%" gives a percent sign, and every other "%"
// sequence stays as written. A translated text holding another conversion
// ("%s", "%ld", a second number) thus reads nothing that was not passed, as
// it would used as a printf format. The id forms load the string first.
// InsertText does the same with a text for "%s" and "%1".
CString InsertNumber(const wchar_t* text, long long number);
CString InsertNumber(UINT id, long long number);
CString InsertText(const wchar_t* text, const wchar_t* insert);
CString InsertText(UINT id, const wchar_t* insert);

// HTML tags of the web-page writer.
enum HtmlTagCode {
    kHtmlHtml = 0, kHtmlHead, kHtmlTitle, kHtmlBody, kHtmlH1, kHtmlH2, kHtmlH3, kHtmlH4,
    kHtmlH5, kHtmlH6, kHtmlBlockquote, kHtmlP, kHtmlHr,
    kHtmlAnchorName,   // 13: `a name="`, the caller goes on with the anchor name
    kHtmlA, kHtmlUl, kHtmlLi,
    kHtmlAnchorHref,   // 17: `a href="`, the caller goes on with the target
    kHtmlImg, kHtmlTable, kHtmlTr, kHtmlTd, kHtmlBr,
    kHtmlMetaUtf8,     // 23: the content-type meta tag for UTF-8
};
// Alignment attributes of BuildHtmlTag.
enum HtmlTagAlign { kHtmlAlignNone = 0, kHtmlAlignCenter = 1, kHtmlAlignMiddle = 2, kHtmlVAlignTop = 3 };

// Replaces out by the tag: "<", "/" when closing, the tag's name (none for
// an unknown code), the alignment attribute, ">" when bEnd, and CR LF when
// both closing and ending.
void BuildHtmlTag(CString& out, int code, BOOL bClosing, BOOL bEnd, int align);

#endif
