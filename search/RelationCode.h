// search/RelationCode.h
// RelationCode: how one individual (the described person) is related to
// another (the reference person), as two generation counts up to their
// common ancestor, the described person's sex and whether the relationship
// runs through a marriage; its stored text form ("1FN0") and its words in
// the user-interface language.
//
// Text form: the decimal PersonGenerations, the sex letter, the in-law
// letter, the decimal ReferenceGenerations, nothing between them ("0UN0"
// the reference person himself, "2FL1" a nephew's wife).
// Invariants:
//  (1) a parsed code is either well formed (both counts 0..kMaxGenerations,
//      two letters) or the empty code 0, 0, 'N', 'N' (words: string 5427);
//  (2) ToWords never fails: any sex letter other than 'F' and 'N' takes the
//      male word of a pair.
// Calls: strings of the language library, the ordinal pattern, the
// interface language code and the character library's lower-casing.
#ifndef KYV_SEARCH_RELATIONCODE_H
#define KYV_SEARCH_RELATIONCODE_H

#include "afx/afx.h"

#include <cstdint>

struct RelationCode {
    static constexpr int kMaxGenerations = 32767;   // largest count a stored text may hold

    int16_t PersonGenerations = 0;      // generations from the described person up to the common ancestor
    int16_t ReferenceGenerations = 0;   // generations from the reference person up to the common ancestor
    wchar_t SexLetter = L'N';           // 'M', 'F', 'U'; 'N' no relationship
    wchar_t InLawLetter = L'N';         // 'L' through a marriage, else 'N'

    RelationCode() = default;
    RelationCode(int person, int reference, wchar_t sex, wchar_t inLaw)
        : PersonGenerations((int16_t)person), ReferenceGenerations((int16_t)reference), SexLetter(sex),
          InLawLetter(inLaw) {}

    // The empty code.
    void Reset() { *this = RelationCode(); }
    bool IsEmpty() const { return SexLetter == L'N'; }
    // Reads a stored text; an absent, empty or malformed text (no letters,
    // a count that is missing, negative or above kMaxGenerations) gives the
    // empty code (keeps (1)).
    static RelationCode Parse(const wchar_t* text);
    CString ToText() const;
    // The words in the interface language. keepCase 0 lower-cases them
    // (except in German) for use inside a sentence; a nonzero variant takes
    // the calculator's words for the person himself and for cousins.
    CString ToWords(int keepCase, int variant) const;

    bool operator==(const RelationCode& o) const
    {
        return PersonGenerations == o.PersonGenerations && ReferenceGenerations == o.ReferenceGenerations &&
               SexLetter == o.SexLetter && InLawLetter == o.InLawLetter;
    }
};

#endif
