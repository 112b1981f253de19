// tests/db_engine/FamilyOnFile.h
// A small family written through the K5_ functions into an in-memory family
// file, with the record calls and the relation store installed over it:
// John (died 30 years ago) and Mary (died 20 years ago), married 55 years
// ago in York, with their daughter Ann (died 10 years ago) and son Tom
// (born 40 years ago, living); Ann's husband Bill has no dates at all.
#ifndef KYV_TESTS_DB_ENGINE_FAMILYONFILE_H
#define KYV_TESTS_DB_ENGINE_FAMILYONFILE_H

#include <gtest/gtest.h>

#include "afx/AfxModule.h"
#include "db/engine/K5.h"
#include "db/engine/K5RecordStore.h"
#include "db/model/Marriage.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/RecordLayerKit.h"

namespace fixtures {

inline int ThisYear()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    return st.wYear;
}

inline void Set(CKyvEvent& e, int yearsAgo, const wchar_t* place)
{
    e.SetDate(CDate(ThisYear() - yearsAgo, 1, 1));
    if (place) e.GetPlace().SetText(place);
}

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
        parents = K5_SetRelation(john, mary, kRelHusband, 0);
        EXPECT_GT(K5_SetRelation(0, ann, kRelChildren, parents), 0);
        EXPECT_GT(K5_SetRelation(0, tom, kRelChildren, parents), 0);
        CMarriage m;
        EXPECT_EQ(m.Load(parents), 1);
        Set(m.GetMarriageEvent(), 55, L"York");
        EXPECT_EQ(m.Update(0), 1);
        annAndBill = K5_SetRelation(bill, ann, kRelHusband, 0);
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

} // namespace fixtures

#endif
