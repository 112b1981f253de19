// tests/app/SampleFamilyTest.cpp
// The sample family file read back through K5_: five generations, the
// scripts of its names, an era date, the remarriage, the ten children and
// the adoption; and generated families up to a number of persons.
#include <gtest/gtest.h>

#include "app/sample/SampleFamily.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "tests/app/AppTestSupport.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/support/TestPaths.h"

namespace {

std::vector<int32_t> Related(LONG n, Relation relation, int detail)
{
    std::vector<int32_t> out;
    K5_GetRelationList(out, relation, detail, n, 0);
    return out;
}

// Generations above a person, following the first parents.
int Depth(LONG person)
{
    int depth = 1;
    for (;;) {
        std::vector<int32_t> parents = Related(person, kRelParents, 1);   // triples: marriage, father, mother
        if (parents.size() < 3 || (parents[1] <= 0 && parents[2] <= 0))
            return depth;
        person = parents[1] > 0 ? parents[1] : parents[2];
        ++depth;
    }
}

} // namespace

TEST(SampleFamily, FiveGenerationsInManyScripts)
{
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"sample.kyv");
    SampleFamilyInfo info;
    ASSERT_TRUE(BuildSampleFamilyFile(path, 0, &info));
    EXPECT_EQ(info.persons, 23);
    EXPECT_EQ(info.marriages, 6);
    ASSERT_GT(K5_OpenFile(path.c_str(), kFileCurrent), 0);
    EXPECT_EQ(K5_GetHeaderDword730(), info.root);
    EXPECT_EQ(Depth(info.root), 5);

    std::wstring all;
    for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext)) {
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact), 1);
        all += (const wchar_t*)ind.GetNameText(kNamePrimary);
    }
    for (const wchar_t* piece : {L"Lefèvre", L"Παπαδοπούλου", L"Иванова", L"王", L"김", L"山田"})
        EXPECT_NE(all.find(piece), std::wstring::npos);

    CIndividual hanako;
    std::vector<int32_t> tenKids = Related(info.tenChildrenFamily, kRelChildren, 0);
    EXPECT_EQ(tenKids.size(), 10u);
    CMarriage ten;
    ASSERT_EQ(K5_GetRecord(info.tenChildrenFamily, kKindMarriage, &ten, 0, kNavExact), 1);
    ASSERT_EQ(K5_GetRecord(ten.m_nWife, kKindIndividual, &hanako, 0, kNavExact), 1);
    EXPECT_EQ(hanako.GetBirth().GetDate().GetYear(), 1875) << "明治8年 read as an era date";
    EXPECT_FALSE(hanako.GetBirth().GetDate().IsTextOnly());

    EXPECT_EQ(Related(info.remarried, kRelSpouses, 1).size(), 6u) << "two marriages as triples";
    std::vector<int32_t> linkNumbers;
    K5_GetRelationList(linkNumbers, kRelFamilyLinks, CodeOf(kRelParents), info.adopted, 0);
    ASSERT_EQ(linkNumbers.size(), 1u);
    CFamilyLink link;
    ASSERT_EQ(K5_GetRecord(linkNumbers[0], kKindFamilyLink, &link, 0, kNavExact), 1);
    EXPECT_EQ(link.GetFatherRelationship(), 'a');
    EXPECT_EQ(link.GetMotherRelationship(), 'a');
    K5_CloseFile(nullptr);
}

TEST(SampleFamily, GeneratedFamiliesUpToACount)
{
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"bigger.kyv");
    SampleFamilyInfo info;
    ASSERT_TRUE(BuildSampleFamilyFile(path, 500, &info));
    EXPECT_EQ(info.persons, 500);
    EXPECT_GT(info.marriages, 100);
}
