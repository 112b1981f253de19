// tests/db_engine/OrdinanceStatusFileTest.cpp
// The ordinance rules over a family file: the individuals, marriages and
// links are written and read through the K5_ functions, and the rules find
// the relatives through the relation store over the same file. Also the
// record-number dialog turning a marriage of the file into its first child.
#include <gtest/gtest.h>

#include "afx/AfxModule.h"
#include "db/engine/K5.h"
#include "db/engine/K5RecordStore.h"
#include "db/engine/K5UiServices.h"
#include "db/model/Marriage.h"
#include "db/model/OrdinanceStatus.h"
#include "lang/KyvRes.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/RecordLayerKit.h"
#include "ui/RecordNumberDlg.h"
#include "ui/RecordNumberServices.h"

namespace {

int ThisYear()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    return st.wYear;
}

void Set(CKyvEvent& e, int yearsAgo, const wchar_t* place)
{
    e.SetDate(CDate(ThisYear() - yearsAgo, 1, 1));
    if (place) e.GetPlace().SetText(place);
}

// John (died 30 years ago) and Mary (died 20 years ago), married 55 years
// ago in York, with their daughter Ann (died 10 years ago) and son Tom
// (born 40 years ago, living); Ann's husband Bill has no dates at all.
struct FamilyOnFile : rlkit::MemFamilyFile {
    DateLibraryScope dates;
    LONG john = 0, mary = 0, ann = 0, tom = 0, bill = 0, parents = 0, annAndBill = 0;
    HINSTANCE previousModule = AfxGetResourceHandle();

    FamilyOnFile()
    {
        K5_SetEngine(&file);
        K5_InstallRecordCalls();
        K5_InstallRecordStore(1);
        AfxSetResourceHandle(dates.Strings());
        john = Person(L"John /Smith/", 'M', 80, 30, L"Leeds");
        mary = Person(L"Mary /Jones/", 'F', 78, 20, L"York");
        ann = Person(L"Ann /Smith/", 'F', 52, 10, L"York");
        tom = Person(L"Tom /Smith/", 'M', 40, -1, L"York");
        bill = Person(L"Bill /Brown/", 'M', -1, -1, nullptr);
        parents = K5_SetRelation(john, mary, 106, 0);
        EXPECT_GT(K5_SetRelation(0, ann, 108, parents), 0);
        EXPECT_GT(K5_SetRelation(0, tom, 108, parents), 0);
        CMarriage m;
        EXPECT_EQ(m.Load(parents), 1);
        Set(m.GetMarriageEvent(), 55, L"York");
        EXPECT_EQ(m.Update(0), 1);
        annAndBill = K5_SetRelation(bill, ann, 106, 0);
    }
    ~FamilyOnFile()
    {
        K5_InstallRecordStore(0);
        K5_SetEngine(nullptr);
        AfxSetResourceHandle(previousModule);
    }
    // born / died: years ago, -1 for none.
    LONG Person(const wchar_t* name, char sex, int born, int died, const wchar_t* place)
    {
        CIndividual p;
        p.AddName(new CName(name, kNamePrimary));
        p.GetIndividualSex().SetLetter(sex);
        if (born >= 0) Set(p.GetBirth(), born, place);
        if (died >= 0) Set(p.GetDeath(), died, nullptr);
        LONG n = p.Add(0);
        EXPECT_GT(n, 0);
        return n;
    }
};

} // namespace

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

TEST(OrdinanceStatusOnFile, RecordNumberDialogTurnsAMarriageIntoItsFirstChild)
{
    FamilyOnFile f;
    K5_InstallUiServices();
    CRecordNumberDlg dlg;
    dlg.m_nMarriageMode = 1;
    dlg.m_nMarriageTarget = 1;
    dlg.m_nNumber = f.parents;
    ASSERT_TRUE(dlg.Create(IDD_RECORD_NUMBER));
    ::SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(dlg.GetModalResult(), IDOK);
    EXPECT_EQ(dlg.m_nNumber, f.ann) << "the first child of the parents' marriage";
    EXPECT_EQ(dlg.m_nMarriageMode, 0);
    dlg.DestroyWindow();

    CRecordNumberDlg spouse;
    spouse.m_nMarriageMode = 1;
    spouse.m_nMarriageTarget = 1;
    spouse.m_nNumber = f.annAndBill;
    ASSERT_TRUE(spouse.Create(IDD_RECORD_NUMBER));
    ::SendMessageW(spouse.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(spouse.GetModalResult(), IDOK);
    EXPECT_EQ(spouse.m_nNumber, f.bill) << "a childless marriage gives its husband";
    spouse.DestroyWindow();
    SetRecordNumberServices(nullptr);
}
