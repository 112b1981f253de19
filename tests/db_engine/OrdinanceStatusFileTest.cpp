// tests/db_engine/OrdinanceStatusFileTest.cpp
// The ordinance rules over a family file: the individuals, marriages and
// links are written and read through the K5_ functions, and the rules find
// the relatives through the relation store over the same file.
#include <gtest/gtest.h>

#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "db/model/OrdinanceStatus.h"
#include "lang/KyvRes.h"
#include "tests/db_engine/FamilyOnFile.h"

using namespace fixtures;

TEST(OrdinanceStatusOnFile, RulesFindTheRelativesInTheFile)
{
    FamilyOnFile f;
    struct Case { const char* why; LONG rin, mrin; int kind, cls, code; };
    const Case cases[] = {
        {"John's baptism", f.john, 0, kOrdinanceBaptism, 0, 0},
        {"Tom is living", f.tom, 0, kOrdinanceEndowment, 2, 16},
        {"Ann sealed to her parents", f.ann, f.parents, kOrdinanceSealingToParents, 0, 0},
        {"Tom's parents, but Tom is living", f.tom, f.parents, kOrdinanceSealingToParents, 2, 16},
        {"John sealed to Mary", f.john, f.parents, kOrdinanceSealingToSpouse, 0, 0},
        {"Ann and Bill: their marriage has no date", f.ann, f.annAndBill, kOrdinanceSealingToSpouse, 2, 14},
    };
    for (const Case& c : cases) {
        int code = -1;
        EXPECT_EQ(GetOrdinanceStatusByRin(c.rin, c.mrin, c.kind, code), c.cls) << c.why;
        EXPECT_EQ(code, c.code) << c.why;
    }
    // Bill has no dates: his wife's birth 52 years ago (span 120) keeps him
    // living; his father-in-law's family is not his.
    CIndividual bill;
    ASSERT_EQ(bill.Load(f.bill), 1);
    EXPECT_EQ(IsPresumedDeceased(bill), 0);

    CString text, place;
    EXPECT_EQ(GetDisplayEventDate(f.john, text, &place, 1), L'b');
    CString expected;
    expected.Format(L"b.%d", ThisYear() - 80);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(place, L"Leeds");
    EXPECT_EQ(GetDisplayEventDate(f.bill, text, &place, 1), 0);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(f.messages.Take().empty());
}
