// search/RelationshipText.cpp
// Result-line words and the relationship sentence (RelationshipText.h).
#include "search/RelationshipText.h"

#include "lang/KyvRes.h"
#include "search/RelationCode.h"
#include "text/TextHelpers.h"

using texthelp::Number;
using texthelp::Str;

// m is the number of steps to the person nearer the ancestor and d the extra steps to the other: m
// = 0 is the direct line, m = 1 siblings, aunts and uncles, and from 2 on cousins. With c1 = 3 and
// c2 = 4, m is 3 and d is 1, which gives "2C1R".
CString EnglishRelationWords(int c1, int c2, char firstSex, char secondSex)
{
    const int m = c1 < c2 ? c1 : c2;
    const int d = c1 < c2 ? c2 - c1 : c1 - c2;
    // On equal counts the first person's sex decides.
    const bool female = (c2 < c1 ? secondSex : firstSex) == 'F';
    const CString s = Str(female ? IDS_RELEN_AUNT : IDS_RELEN_UNCLE);
    if (m == 0) {
        static const UINT kLine[3][2] = {
            {IDS_RELEN_FATHER, IDS_RELEN_MOTHER},
            {IDS_RELEN_GRANDFATHER, IDS_RELEN_GRANDMOTHER},
            {IDS_RELEN_GREAT_GRANDFATHER, IDS_RELEN_GREAT_GRANDMOTHER},
        };
        if (d == 0) return Str(IDS_RELEN_SELF);
        if (d <= 3) return Str(kLine[d - 1][female ? 1 : 0]);
        // The string already holds one "great", so the number counts them from d = 4 on: d = 4
        // gives 2.
        return Number(d - 2) + Str(female ? IDS_RELEN_GREAT_GRANDMOTHER : IDS_RELEN_GREAT_GRANDFATHER);
    }
    if (m == 1) {
        switch (d) {
        case 0: return Str(female ? IDS_RELEN_SISTER : IDS_RELEN_BROTHER);
        case 1: return s;
        case 2: return Str(IDS_RELEN_GRAND) + s;
        case 3: return Str(IDS_RELEN_GREAT_GRAND) + s;
        default: return Number(d - 2) + Str(IDS_RELEN_GREAT_GRAND) + s;
        }
    }
    CString out = Number(m - 1) + Str(IDS_RELEN_COUSIN);
    if (d > 0) out += Number(d) + Str(IDS_RELEN_REMOVED);
    return out;
}

CString BuildRelationshipDescription(const RelationshipSentence& s)
{
    const int m = s.generations1 < s.generations2 ? s.generations1 : s.generations2;
    const int d = s.generations1 < s.generations2 ? s.generations2 - s.generations1 : s.generations1 - s.generations2;
    const RelationCode code(s.generations1, s.generations2, s.firstFemale ? L'F' : L'M', L'N');

    CString text = s.firstName;
    // Cousins are related alike in both directions, so both names form the subject; up to m = 1
    // the first person is something of the second.
    if (m > 1)
        text += L" " + Str(IDS_REL_SENTENCE_AND) + L" " + s.secondName + L" " + Str(IDS_REL_SENTENCE_ARE) + L" ";
    else
        text += L" " + Str(s.firstFemale ? IDS_REL_SENTENCE_IS_F : IDS_REL_SENTENCE_IS_M) + L" ";
    text += code.ToWords(0, 1);
    if (m <= 1)
        text += L" " + Str(m == 0 && d == 0 ? IDS_REL_SENTENCE_AS : IDS_REL_SENTENCE_OF) + L" " + s.secondLabelName;
    // A single ancestor who is one of the two persons is already named in the sentence; a couple
    // is added in any case.
    if (!s.ancestorIsPerson || s.couple) {
        CString ancestors;
        if (s.couple)
            ancestors.FormatMessage(IDS_REL_COMMON_ANCESTORS, (LPCWSTR)s.husbandName, (LPCWSTR)s.wifeName);
        else
            ancestors.FormatMessage(IDS_REL_COMMON_ANCESTOR, (LPCWSTR)s.ancestorName);
        text += L".  " + ancestors;
    }
    return text + L".";
}
