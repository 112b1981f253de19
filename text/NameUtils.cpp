// text/NameUtils.cpp
// Name and text helpers; see NameUtils.h.
// Invariants:
//  (1) the slash form has at most one surname: the text between the first and
//      the last slash (empty with only one slash);
//  (2) no helper writes into a caller's buffer beyond what it held before,
//      except SoundexCode, which writes at most five characters.
// Calls: the character library's classes and case mapping (dates/Unicode.h).
#include "text/NameUtils.h"

#include "text/Unicode.h"

#include <string>

namespace {

bool IsWhite(wchar_t ch) { return ch != 0 && UniIsSpace(ch); }

// Removes white space at both ends.
CString TrimWhite(const CString& text)
{
    int n = text.GetLength();
    int b = 0;
    while (b < n && IsWhite(text[b])) ++b;
    // In an all-white text b has reached n, so e stays there too and the result is empty.
    int e = n;
    while (e > b && IsWhite(text[e - 1])) --e;
    return text.Mid(b, e - b);
}

// Skips white space at the start.
CString TrimWhiteLeft(const CString& text)
{
    int n = text.GetLength();
    int b = 0;
    while (b < n && IsWhite(text[b])) ++b;
    return text.Mid(b);
}

// Divides a part at its first two blanks into first word, second word and
// rest; the second word and the rest lose their leading white space.
void SplitWords(const CString& part, CString& first, CString& second, CString& rest)
{
    // Clearing first leaves second and rest empty on the early return. It also means that part
    // must not be one of the three outputs.
    first.Empty(); second.Empty(); rest.Empty();
    int n = part.GetLength();
    int i = 0;
    while (i < n && !UniIsBlank(part[i])) ++i;
    first = part.Left(i);
    if (i >= n) return;
    // Trimming here keeps a run of blanks from producing an empty second word. "Anna Maria  Luise
    // Marie" gives "Anna", "Maria" and "Luise Marie".
    CString tail = TrimWhiteLeft(part.Mid(i + 1));
    n = tail.GetLength();
    int j = 0;
    while (j < n && !UniIsBlank(tail[j])) ++j;
    second = tail.Left(j);
    if (j < n) rest = TrimWhiteLeft(tail.Mid(j + 1));
}

void AppendWithBlank(CString& out, const CString& part)
{
    if (!out.IsEmpty()) out += L' ';
    out += part;
}

// Soundex digit of one upper-cased character; 0 for everything uncoded.
wchar_t SoundexDigit(wchar_t ch)
{
    switch (ch) {
    case L'B': case L'F': case L'P': case L'V': return L'1';
    case L'C': case L'G': case L'J': case L'K': case L'Q': case L'S': case L'X': case L'Z': return L'2';
    case L'D': case L'T': return L'3';
    case L'L': return L'4';
    case L'M': case L'N': return L'5';
    case L'R': return L'6';
    default: return L'0';
    }
}

// A hyphen is not in the list, so a hyphenated name yields a single initial.
bool IsInitialSeparator(wchar_t ch)
{
    switch (ch) {
    case L'"': case L'\'': case L'(': case L')': case L'/':
    case L'<': case L'>': case L'[': case L']': case L'{': case L'}':
        return true;
    default:
        return IsWhite(ch);
    }
}

bool IsCvnChar(wchar_t ch, bool allowZero)
{
    if (ch >= L'1' && ch <= L'9') return true;
    if (ch == L'0') return allowZero;
    // The letters leave out A, E, I, O, U and Y, and lower case is refused. The zero test is
    // needed because wcschr would match the list's terminator.
    return ch != 0 && wcschr(L"BCDFGHJKLMNPQRSTVWXZ", ch) != nullptr;
}

} // namespace

void BuildGedcomName(CString& out, const CString& given1, const CString& given2,
                     const CString& given3, const CString& surname, const CString& suffix)
{
    // out is emptied before the parts are read, so it must not be one of the inputs.
    out.Empty();
    for (const CString* part : {&given1, &given2, &given3})
        if (!part->IsEmpty()) AppendWithBlank(out, *part);
    if (!out.IsEmpty()) out += L' ';
    // Both slashes are written even around an empty surname, so that SplitNameAtSlashes can still
    // tell given names from suffix. "Anna", "", "Luise", "Kim", "Jr." become "Anna Luise /Kim/
    // Jr.".
    out += L'/';
    out += surname;
    out += L'/';
    if (!suffix.IsEmpty()) {
        out += L' ';
        out += suffix;
    }
}

// Takes the first and last slash as the limits; slashes between them stay in the surname. In "Anna
// /Kim/ Jr." they are at 5 and 9, so the surname is the 3 units from 6 and the suffix starts
// behind 9. The outputs are cleared first and must not be name itself.
void SplitNameAtSlashes(const CString& name, CString& given, CString& surname, CString& suffix)
{
    given.Empty(); surname.Empty(); suffix.Empty();
    int first = name.Find(L'/');
    if (first < 0) {
        given = TrimWhite(name);
        return;
    }
    int last = name.ReverseFind(L'/');
    given = TrimWhite(name.Left(first));
    // With a single slash last equals first and the length would be -1; the surname then stays
    // empty and the text behind the slash becomes the suffix.
    if (last > first) surname = TrimWhite(name.Mid(first + 1, last - first - 1));  // keeps (1)
    suffix = TrimWhite(name.Mid(last + 1));
}

void SplitGedcomName(const CString& name, CString& given1, CString& given2, CString& givenRest,
                     CString& given, CString& surname, CString& suffix,
                     CString& suffix1, CString& suffix2, CString& suffixRest)
{
    // Must come first: the two SplitWords calls divide the trimmed given and suffix that it fills
    // in.
    SplitNameAtSlashes(name, given, surname, suffix);
    SplitWords(given, given1, given2, givenRest);
    SplitWords(suffix, suffix1, suffix2, suffixRest);
}

CString FormatNameSurnameFirst(const CString& name)
{
    CString given, surname, suffix;
    SplitNameAtSlashes(name, given, surname, suffix);
    CString out = surname;
    // The comma is written even without a surname: "Anna" gives ", Anna", while "Anna /Kim/ Jr."
    // gives "Kim, Anna Jr.".
    out += L',';
    if (!given.IsEmpty()) { out += L' '; out += given; }
    if (!suffix.IsEmpty()) { out += L' '; out += suffix; }
    return out;
}

// Accepts four characters, a hyphen and two more, the first not 0, as in "B0C1-2D". The tests run
// left to right and a terminator fails each of them, so nothing behind the end of a short text is
// read.
int IsValidCvn(const wchar_t* text)
{
    if (!text) return 0;
    if (!IsCvnChar(text[0], false)) return 0;
    for (int i = 1; i < 4; ++i)
        if (!IsCvnChar(text[i], true)) return 0;
    if (text[4] != L'-') return 0;
    return IsCvnChar(text[5], true) && IsCvnChar(text[6], true) ? 1 : 0;
}

// Replaces the text in place with a letter and three digits. The buffer must hold five units
// however short the text is, because all five are written; an empty or all-white text becomes five
// zeros.
wchar_t* SoundexCode(wchar_t* text)
{
    if (!text) return text;
    std::wstring work;
    for (const wchar_t* p = text; *p; ++p)
        if (!IsWhite(*p)) work += *p;
    // Upper-casing may lengthen the text (sharp s): room for one extra unit each.
    work.resize(work.size() * 2 + 1, L'\0');
    UniStrUpper(&work[0], work.size());
    // Cuts the work text back to its terminator, so that the spare units are not coded as letters.
    work.resize(wcslen(work.c_str()));

    wchar_t code[5] = {0, 0, 0, 0, 0};
    if (!work.empty()) {
        int n = 0;
        code[n++] = work[0];
        // Starting from the first letter's own digit drops a second letter of the same group: in
        // "Pfister" the f shares 1 with the P, and the code is P236.
        wchar_t prev = SoundexDigit(work[0]);
        for (size_t i = 1; i < work.size() && n < 4; ++i) {
            wchar_t d = SoundexDigit(work[i]);
            if (d != L'0' && d != prev) code[n++] = d;
            // Updated for uncoded characters too, so a vowel between two letters of one group lets
            // the digit appear again: "Tutte" gives T300, with the 3 from its second t.
            prev = d;
        }
        while (n < 4) code[n++] = L'0';
    }
    wmemcpy(text, code, 5);   // keeps (2)
    return text;
}

void AbbreviateToInitials(const CString& text, CString& out)
{
    // Cleared before text is read, so the two must be different objects. "Anna (maria) Kim" gives
    // "AMK".
    out.Empty();
    bool atWordStart = true;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t ch = text[i];
        if (IsInitialSeparator(ch)) {
            atWordStart = true;
        } else if (atWordStart) {
            out += ch;
            atWordStart = false;
        }
    }
    UniCStringUpper(out);
}

int FindFirstCharOfClass(const wchar_t* text)
{
    if (!text) return -1;
    for (int i = 0; text[i]; ++i)
        if (UniIsBlank(text[i])) return i;
    return -1;
}

// Index of the last white space, or -1 for null or when there is none. It tests with IsWhite,
// whereas FindFirstCharOfClass tests with UniIsBlank.
int FindLastCharOfClass(const wchar_t* text)
{
    if (!text) return -1;
    int last = -1;
    for (int i = 0; text[i]; ++i)
        if (IsWhite(text[i])) last = i;
    return last;
}

// Breaks at the white space nearest the middle and drops that character. line1 must not be text
// itself, because line2 is cut from text after line1 is set.
void SplitTextInTwoLines(const CString& text, CString& line1, CString& line2)
{
    int len = text.GetLength();
    int half = len / 2;
    int left = -1;
    for (int i = half - 1; i >= 0; --i)
        if (IsWhite(text[i])) { left = i; break; }
    int right = -1;
    for (int i = half; i < len; ++i)
        if (UniIsBlank(text[i])) { right = i; break; }

    int at;
    if (left < 0 && right < 0) {
        line1 = text;
        line2.Empty();
        return;
    }
    if (left < 0) at = right;
    else if (right < 0) at = left;
    else at = (half - left - 1 < right - half) ? left : right;
    line1 = text.Left(at);
    line2 = text.Mid(at + 1);
}

void JoinWithBlanks(const CString& first, const CString& second, const CString& third, CString& out)
{
    // out may be the same object as first, but not second or third, which are read after this
    // assignment.
    out = first;
    if (second.IsEmpty() && third.IsEmpty()) return;
    auto blankIfNeeded = [&out]() {
        // Checking the end of out prevents double blanks: with an empty second, "a" and "b" still
        // join as "a b".
        if (!out.IsEmpty() && !UniIsBlank(out[out.GetLength() - 1])) out += L' ';
    };
    blankIfNeeded();
    out += second;
    if (!third.IsEmpty()) {
        blankIfNeeded();
        out += third;
    }
}

// Returns the length of the paragraph up to a double CR LF or the end of the text. For "ab
// cd\r\n\r\nef" it returns 5, sets next to the e at 9 and firstBreak to 2. Both output pointers
// may be null.
int NextParagraph(const wchar_t* text, const wchar_t** next, int* firstBreak)
{
    if (next) *next = nullptr;
    if (!text) {
        if (firstBreak) *firstBreak = 0;
        return 0;
    }
    int len = 0;
    bool found = false;
    for (; text[len]; ++len) {
        // The tests stop at the first mismatch, so a terminator keeps the later units from being
        // read.
        if (text[len] == L'\r' && text[len + 1] == L'\n' && text[len + 2] == L'\r' && text[len + 3] == L'\n') {
            found = true;
            break;
        }
    }
    // next stays null when the break ends the text, so a caller's loop gets no empty last
    // paragraph.
    if (next && found && text[len + 4]) *next = text + len + 4;
    if (firstBreak) {
        *firstBreak = len;
        // Starts at 1, so a blank in first place does not count as a break; without any break
        // firstBreak is the whole length.
        for (int i = 1; i < len; ++i) {
            if (UniIsBlank(text[i]) || (text[i] == L'\r' && text[i + 1] == L'\n')) {
                *firstBreak = i;
                break;
            }
        }
    }
    return len;
}

// Returns 1 only when the text starts with a star and has a second one, and then keeps what lies
// between: "*abc*def" becomes "abc". A lone leading star leaves the text as it is and gives 0.
int ParseWildcardText(CString& text)
{
    int first = text.Find(L'*');
    if (first < 0) return 0;
    if (first == 0) {
        int second = text.Find(L'*', 1);
        if (second < 0) return 0;
        text = text.Mid(1, second - 1);
        return 1;
    }
    // Cuts behind the first star but keeps it: "abc*def" becomes "abc*".
    if (first < text.GetLength() - 1) text = text.Left(first + 1);
    return 0;
}

void RemoveWildcards(CString& text)
{
    text.Remove(L'*');
}

int CompareTextNullable(const wchar_t* a, const wchar_t* b)
{
    // Null sorts before any text, even an empty one, and two nulls are equal.
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    for (;; ++a, ++b) {
        // Orders by plain unit value, not alphabetically.
        if (*a != *b) return *a < *b ? -1 : 1;
        if (!*a) return 0;
    }
}

namespace {

// Han (with 々 and the compatibility and extension blocks), kana and
// Hangul; surrogate halves count as Han (the supplementary ideographs).
bool IsEastAsianNameLetter(wchar_t c)
{
    return (c >= 0x3040 && c <= 0x30FF) || c == 0x3005 || (c >= 0x3130 && c <= 0x318F) || (c >= 0x31F0 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF66 && c <= 0xFF9F) ||
           (c >= 0x1100 && c <= 0x11FF);
}

bool IsEastAsianNamePart(const CString& part)
{
    bool any = false;
    for (int i = 0; i < part.GetLength(); ++i) {
        const wchar_t c = part[i];
        if (UniIsBlank(c)) continue;
        if (!IsEastAsianNameLetter(c)) return false;
        any = true;
    }
    // Blanks are passed over but don't count as letters, so an empty or all-blank part gives
    // false.
    return any;
}

} // namespace

bool IsFamilyNameFirst(const CString& given, const CString& surname)
{
    // Both parts must qualify: a Latin given name or a missing surname gives false.
    return IsEastAsianNamePart(given) && IsEastAsianNamePart(surname);
}
