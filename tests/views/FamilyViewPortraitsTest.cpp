// tests/views/FamilyViewPortraitsTest.cpp
// The family view of 山田 太郎 with Élodie Lefèvre, his parents and their
// ten children (the list scrolls), with portraits, note and picture markers
// and the ordinance column: each box with a picture shows it, the list's
// ordinance column follows the children's states. (The view's screenshot
// is taken in the started program, ProgramViewsTest.cpp.)
#include "tests/views/FamilyViewTestHost.h"

#include <memory>

#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/MediaItem.h"
#include "media/MediaItems.h"
#include "media/SamplePortraits.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/ui/UiTestSupport.h"

namespace famtest {
namespace {

// Ordinance dates: a status word by its code, or a plain date.
void SetOrdinance(CKyvEvent& ordinance, int status, const wchar_t* date = nullptr)
{
    if (date)
        ordinance.GetDate().SetText(date);
    else
        ordinance.GetDate().Value().SetStatus(status);
}

TEST_F(FamilyViewTest, PortraitsAndOrdinancesOfTheYamadaFamily)
{
    DateLibraryScope dates;
    const LONG taro = Person(L"太郎 /山田/", 'M', L"明治35年3月5日", L"昭和40年2月1日");
    const LONG elodie = Person(L"Élodie /Lefèvre/", 'F', L"12 MAR 1905", L"3 NOV 1990");
    const LONG ichiro = Person(L"一郎 /山田/", 'M', L"1870", L"1931");
    const LONG hanako = Person(L"花子 /山田/", 'F', L"明治8年4月1日", L"昭和30年2月3日");
    Couple(ichiro, hanako, {taro});
    const LONG family = Couple(taro, elodie);
    CMarriage mar;
    ASSERT_EQ(K5_GetRecord(family, kKindMarriage, &mar, 0, kNavExact), 1);
    mar.GetMarriageEvent().GetDate().SetText(L"昭和3年6月1日");
    K5_UpdateRecord(family, kKindMarriage, &mar, 0);

    static const wchar_t* const kChildren[10] = {
        L"一 /山田/", L"Hélène /山田/", L"Νικόλαος /山田/", L"Анна /山田/", L"次郎 /山田/",
        L"Zoë /山田/", L"三郎 /山田/", L"Σοφία /山田/", L"Ōta /山田/", L"Chloé /山田/"};
    LONG kids[10] = {};
    for (int i = 0; i < 10; ++i) {
        CIndividual ind;
        ind.AddName(new CName(kChildren[i], kNamePrimary));
        ind.GetIndividualSex().SetLetter(i % 2 ? 'F' : 'M');
        ind.GetBirth().GetDate().SetText((L"昭和" + std::to_wstring(4 + i) + L"年5月1日").c_str());
        if (i < 6)
            SetOrdinance(ind.GetBaptism(), 0, L"12 MAR 1950");
        if (i < 3)
            SetOrdinance(ind.GetEndowment(), 0, L"1 JUN 1960");
        kids[i] = K5_AddRecord(kKindIndividual, 0, &ind);
        ASSERT_GT(kids[i], 0);
        Child(family, kids[i]);
    }
    // The third child was adopted.
    std::vector<int32_t> links;
    ASSERT_EQ(K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), kids[2], 0), 1);
    CFamilyLink adoption;
    ASSERT_EQ(K5_GetRecord(links[0], kKindFamilyLink, &adoption, 0, kNavExact), 1);
    adoption.SetFatherRelationship('a');
    adoption.SetMotherRelationship('a');
    ASSERT_EQ(K5_UpdateRecord(links[0], kKindFamilyLink, &adoption, 0), 1);
    // The first son married and sealed; the second daughter married.
    const LONG wife = Person(L"秀英 /王/", 'F', L"1931");
    const LONG sealed = Couple(kids[0], wife);
    ASSERT_EQ(K5_GetRecord(sealed, kKindMarriage, &mar, 0, kNavExact), 1);
    SetOrdinance(mar.GetSealingToSpouse(), 0, L"5 MAY 1961");
    K5_UpdateRecord(sealed, kKindMarriage, &mar, 0);
    Couple(Person(L"민준 /김/", 'M', L"1930"), kids[1]);
    ASSERT_GT(K5_SetNoteText(taro, L"Kaufmann in Yokohama.", 0, 0, kKindIndividual), 0);
    ASSERT_GT(K5_SetNoteText(kids[2], L"Lived in Αθήνα.", 0, 0, kKindIndividual), 0);

    // Portraits of the four person boxes and of one child.
    std::vector<SamplePortrait> portraits;
    ASSERT_EQ(WriteSamplePortraits(m_dir.Path().c_str(), {L"山太", L"ÉL", L"山一", L"山花", L"一"}, portraits), 1);
    const LONG owners[5] = {taro, elodie, ichiro, hanako, kids[0]};
    for (int i = 0; i < 5; ++i) {
        std::unique_ptr<CMediaItem> item(MakePortraitItem(portraits[(size_t)i], m_dir.File(portraits[(size_t)i].fileName).c_str()));
        ASSERT_EQ(SetMediaItems(owners[i], item.get(), kKindIndividual), 1);
    }

    m_options.m_nShowORV = 1;
    m_options.m_nFamvwPhoto = 1;
    m_options.m_nShowFamvwPhotos = 4;
    m_options.m_nShowSpsBullet = 1;
    Open(taro, 1000, 640);
    ASSERT_EQ(m_pView->m_family.ChildCount(), 10);
    EXPECT_TRUE(Visible(kIdChildScrollBar));
    // The ordinance column of the first son: baptism, endowment, sealed to his wife.
    const FamilyChild& first = m_pView->m_family.m_children[0];
    EXPECT_EQ(first.ordinances.baptism, 2);
    EXPECT_EQ(first.ordinances.endowment, 2);
    EXPECT_EQ(first.ordinances.spouseSealings, std::vector<int>{2});
    EXPECT_TRUE(m_pView->m_family.m_primary.hasNote);
    EXPECT_TRUE(m_pView->m_family.m_primary.hasMedia);

    // Every person box shows its portrait in its right sixth.
    const COLORREF paper = m_options.m_colors[kColorNameBackground];
    CaptureClient();
    for (int box : {2, 3, 4}) {
        const RECT r = FamilyBoxRect(box);
        const LONG x = r.right - (r.right - r.left) / 12, y = (r.top + r.bottom) / 2;
        EXPECT_NE(PixelAt(x, y), paper) << "picture in box " << box;
        EXPECT_NE(PixelAt(x, r.top + 10), paper) << "picture in box " << box;
    }

    // The third child selected, as a user would leave it.
    Click(kBoxChildren, 2);
    m_pFrame->UpdateWindow();
    uitest::Pump(50);
    EXPECT_EQ(m_pView->m_sel.box, kBoxChildren);
    EXPECT_EQ(m_pView->m_sel.child, 2);
}

} // namespace
} // namespace famtest
