// search/RelationCode.cpp
// The relation code's text form and its words (RelationCode.h). The words
// are chosen by the two generation counts from a table of string ids; the
// German interface has its own forms for in-laws and for the old names of
// far generations.
#include "search/RelationCode.h"

#include "dates/DateServices.h"
#include "text/Unicode.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"
#include "text/NumberWords.h"

#include <cwchar>

namespace {

using texthelp::Lower;
using texthelp::Number;
using texthelp::Str;

// Reads the decimal count at p (no digit: 0) up to `end` (or the end of the
// text when end is null); -1 when anything else stands there or the count
// exceeds RelationCode::kMaxGenerations. Trailing text after the digits is
// allowed only without an end.
int ReadCount(const wchar_t* p, const wchar_t* end)
{
    long n = 0;
    for (; p != end && *p >= L'0' && *p <= L'9'; ++p) {
        n = n * 10 + (*p - L'0');
        if (n > RelationCode::kMaxGenerations) return -1;
    }
    if (end ? p != end : *p == L'-') return -1;
    return (int)n;
}

CString Ordinal(int n)
{
    CString s;
    FormatOrdinalNumber(s, n);
    return s;
}

// Builds the words for one code. `female` is the working sex (the in-law
// swap applied); `inLaw` starts as the code's letter and is cleared by the
// rows that say so.
class WordBuilder {
public:
    WordBuilder(const RelationCode& code, bool female, bool german, int variant)
        : inLaw(code.InLawLetter), m_code(code), m_female(female), m_german(german), m_variant(variant) {}

    CString Build();
    wchar_t inLaw;

private:
    CString Pair(UINT female, UINT male) const { return Str(m_female ? female : male); }
    // "<prefix><lower word> (<word> in <ordinal> Generation)" below the
    // threshold, "<word> in <ordinal> Generation" at or above it.
    CString GermanGeneration(int count, int threshold, UINT prefix, const CString& shortWord,
                             const CString& longWord, int ordinal, bool withLong) const;
    CString Cousins(int D, int U) const;

    const RelationCode& m_code;
    const bool m_female, m_german;
    const int m_variant;
};

CString WordBuilder::GermanGeneration(int count, int threshold, UINT prefix, const CString& shortWord,
                                      const CString& longWord, int ordinal, bool withLong) const
{
    const CString generation = longWord + L" in " + Ordinal(ordinal) + L" Generation";
    if (count >= threshold) return generation;
    CString out = Str(prefix) + Lower(shortWord);
    if (withLong) out += L" (" + generation + L")";
    return out;
}

CString WordBuilder::Cousins(int D, int U) const
{
    const int m = D < U ? D : U;
    const int d = D < U ? U - D : D - U;
    CString out = Ordinal(m - 1) + L" " +
                  (m_variant ? Pair(IDS_REL_COUSINS_F, IDS_REL_COUSINS_M) : Pair(IDS_WORD_COUSIN_F, IDS_WORD_COUSIN_M));
    if (d > 0) out += L" " + Number(d) + L" " + Str(d == 1 ? IDS_REL_TIME_REMOVED : IDS_REL_TIMES_REMOVED);
    return out;
}

CString WordBuilder::Build()
{
    static const UINT kDescendants[3][2] = {
        {IDS_REL_DAUGHTER, IDS_REL_SON},
        {IDS_REL_GRANDDAUGHTER, IDS_REL_GRANDSON},
        {IDS_REL_GREAT_GRANDDAUGHTER, IDS_REL_GREAT_GRANDSON},
    };
    static const UINT kSiblingLine[4][2] = {
        {IDS_WORD_SISTER, IDS_WORD_BROTHER},
        {IDS_WORD_NIECE, IDS_WORD_NEPHEW},
        {IDS_REL_GRANDNIECE, IDS_REL_GRANDNEPHEW},
        {IDS_REL_GREAT_GRANDNIECE, IDS_REL_GREAT_GRANDNEPHEW},
    };
    const int D = m_code.PersonGenerations, U = m_code.ReferenceGenerations;

    if (U == 0 && D == 0) {
        if (inLaw == L'L') {
            inLaw = L'N';
            return Pair(IDS_WORD_WIFE, IDS_WORD_HUSBAND);
        }
        return Str(m_variant ? IDS_REL_SELF_CALCULATOR : IDS_REL_SELF);
    }
    if (U == 0) {
        if (D <= 3) return Pair(kDescendants[D - 1][0], kDescendants[D - 1][1]);
        const CString great = Pair(IDS_REL_GREAT_GRANDDAUGHTER, IDS_REL_GREAT_GRANDSON);
        if (m_german)
            return GermanGeneration(D, 20, IDS_REL_DE_GENERATION_BASE + D, Pair(IDS_REL_DAUGHTER, IDS_REL_SON), great,
                                    D - 2, true);
        return Ordinal(D - 2) + L" " + great;
    }
    if (U == 1) {
        if (D == 0) return Pair(IDS_WORD_MOTHER, IDS_WORD_FATHER);
        if (D <= 4) return Pair(kSiblingLine[D - 1][0], kSiblingLine[D - 1][1]);
        return Ordinal(D - 3) + L" " + Pair(IDS_REL_GREAT_GRANDNIECE, IDS_REL_GREAT_GRANDNEPHEW);
    }
    if (D == 0) {
        if (U == 2) return Pair(IDS_REL_GRANDMOTHER, IDS_REL_GRANDFATHER);
        const CString great = Pair(IDS_REL_GREAT_GRANDMOTHER, IDS_REL_GREAT_GRANDFATHER);
        if (U == 3) return great;
        if (m_german)
            return GermanGeneration(U, 20, IDS_REL_DE_GENERATION_BASE + U, Pair(IDS_WORD_MOTHER, IDS_WORD_FATHER),
                                    great, U - 2, true);
        return Ordinal(U - 2) + L" " + great;
    }
    if (D == 1) {
        inLaw = L'N';
        if (U == 2) return Pair(IDS_WORD_AUNT, IDS_WORD_UNCLE);
        if (U == 3) return Pair(IDS_REL_GREAT_AUNT, IDS_REL_GREAT_UNCLE);
        const CString great = Pair(IDS_REL_GREAT_GRANDAUNT, IDS_REL_GREAT_GRANDUNCLE);
        if (m_german)
            return GermanGeneration(U, 21, IDS_REL_DE_GENERATION_BASE - 1 + U, Pair(IDS_WORD_AUNT, IDS_WORD_UNCLE),
                                    great, U - 3, U >= 5);
        return U >= 5 ? Ordinal(U - 3) + L" " + great : great;
    }
    return Cousins(D, U);
}

} // namespace

RelationCode RelationCode::Parse(const wchar_t* text)
{
    RelationCode code;
    if (!text || !*text) return code;
    const wchar_t* letters = text;
    while (*letters && *letters < L'A') ++letters;
    if (!letters[0] || !letters[1]) return code;   // keeps (1): both letters are needed
    const int person = ReadCount(text, letters);
    const int reference = ReadCount(letters + 2, nullptr);
    if (person < 0 || reference < 0) return code;
    return RelationCode(person, reference, letters[0], letters[1]);
}

CString RelationCode::ToText() const
{
    CString s;
    s.Format(L"%d%c%c%d", (int)PersonGenerations, SexLetter, InLawLetter, (int)ReferenceGenerations);
    return s;
}

CString RelationCode::ToWords(int keepCase, int variant) const
{
    if (SexLetter == L'N') return Str(IDS_REL_NONE);
    const bool german = GetLanguageUI() == L"DE";
    wchar_t sex = SexLetter;
    if (InLawLetter == L'L' && PersonGenerations > 1) sex = sex == L'F' ? L'M' : L'F';
    const bool female = sex == L'F';

    WordBuilder builder(*this, female, german, variant);
    CString words = builder.Build();
    if (builder.inLaw == L'L') {
        const int D = PersonGenerations, U = ReferenceGenerations;
        if (D < 2 && U < 2) {
            if (german) {
                static const wchar_t* const kGerman[3][2] = {
                    {L"Schwiegermutter", L"Schwiegervater"},
                    {L"Schwiegertochter", L"Schwiegersohn"},
                    {L"Schw\u00E4gerin", L"Schwager"},
                };
                words = kGerman[D < U ? 0 : D > U ? 1 : 2][female ? 0 : 1];
            } else {
                words += Str(female ? IDS_REL_IN_LAW_F : IDS_REL_IN_LAW_M);
            }
        } else {
            CString blood = words;
            words.FormatMessage(SexLetter == L'F' ? IDS_REL_WIFE_OF : IDS_REL_HUSBAND_OF, (LPCWSTR)blood);
        }
    }
    if (!keepCase && !german) UniCStringLower(words);
    return words;
}
