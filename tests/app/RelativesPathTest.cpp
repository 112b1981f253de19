// tests/app/RelativesPathTest.cpp
// Adding relatives through the started program's commands: a family built
// by hand in a new file (unrelated individual with a note holding a
// !BIRTH: section and his birth cited from a new source, spouse with the
// marriage screen, two children with the surname preset and the question
// between them, a new father, an existing mother chosen by record number),
// closed and opened again; and the parent-links command making another family the
// preferred parents shown by the family view. The refusals and cancelled
// roads are with the other command tests (CommandsTest.cpp). Keeps
// add-relative-choice.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "afx/MDIWnd.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "edit/EditMarriageDlg.h"
#include "edit/NoteSections.h"
#include "edit/NotesEditorDlg.h"
#include "edit/ParentLinksDlg.h"
#include "lang/KyvRes.h"
#include "ui/PromptDialogs.h"
#include "ui/RecordNumberDlg.h"
#include "tests/app/EvidenceSteps.h"
#include "tests/app/StartedApp.h"
#include "tests/edit/NotesTestKit.h"
#include "tests/edit/ScreenDriving.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "views/FamilyView.h"
#include "views/IndividualView.h"
#include "winshim/PrivateMessages.h"

using apptest::StartedApp;
using namespace screendriving;
using notestest::Section;

namespace {

CJXView2* FamilyViewOf(StartedApp& s)
{
    CMDIChildWnd* child = s.Frame()->MDIGetActive();
    return child ? dynamic_cast<CJXView2*>(child->GetActiveView()) : nullptr;
}

// Answers the next question of how to add a relative with button n (0 new,
// 1 existing, 2 the third answer); its text goes to *question.
// `then` runs after, to wait for the next dialog of the road.
void AnswerChoice(int n, std::wstring* question = nullptr, const wchar_t* screenshot = nullptr,
                  std::function<void()> then = nullptr)
{
    OnDialog<CChoiceDlg>([=](CChoiceDlg& dlg) {
        if (question)
            *question = (const wchar_t*)dlg.m_strQuestion;
        if (screenshot)
            Screenshot(dlg.m_hWnd, screenshot);
        dlg.PostMessage(WM_COMMAND, IDC_CHOICE_FIRST + n);
        if (then)
            AfterGone(dlg.m_hWnd, then);
    });
}

// Types a record number into the record-number chooser and presses OK.
void ChooseByNumber(std::function<LONG()> number, CString* title = nullptr)
{
    OnDialog<CRecordNumberDlg>([=](CRecordNumberDlg& dlg) {
        if (title)
            dlg.GetWindowText(*title);
        dlg.SetDlgItemInt(IDC_RECNUM_FIELD, (UINT)number(), FALSE);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
}

// Fills the name field (reporting what it showed first) and presses OK.
void NewPerson(const wchar_t* name, int sex, CString* shownFirst = nullptr, CString* title = nullptr,
               std::function<void()> then = nullptr)
{
    OnEditScreen(
        [=](CEditIndividualDlg& dlg) {
            if (title)
                dlg.GetWindowText(*title);
            TypeIntoField(dlg, dlg.m_person.FindNameAttribute(kNamePrimary), name, shownFirst);
            if (then)
                then();
        },
        sex);
}

std::vector<LONG> ChildrenOf(LONG mrin)
{
    std::vector<int32_t> c;
    K5_GetRelationList(c, kRelChildren, 0, mrin, 0);
    return std::vector<LONG>(c.begin(), c.end());
}

CString NameOf(LONG rin)
{
    CIndividual p;
    return p.Load(rin) ? p.GetNameText(kNamePrimary) : CString();
}

const wchar_t kTaroNotes[] = L"長男。戦後、新宿区役所に勤める。\r\n\r\n!BIRTH: 昭和10年3月5日、東京都新宿区の病院で生まれる。";

struct PathProfile {
    testpaths::ScratchProfile profile;
    PathProfile()
    {
        const std::wstring options = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options";
        testpaths::ScratchProfile::SetInt(options, L"Backup", 0);
        testpaths::ScratchProfile::SetInt(options, L"EditMarr", 1);
        testpaths::ScratchProfile::SetInt(options, L"UseFathersSurname", 1);
    }
};

} // namespace

TEST(RelativesPath, BuildAFamilyByHandAndReopen)
{
    PathProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    uitest::MessageBoxCapture boxes(IDNO);
    LONG taro = 0, elodie = 0, ichiro = 0, sakura = 0, francois = 0, marie = 0, couple = 0;
    {
        StartedApp s(L"");
        ASSERT_TRUE(s.started);
        s.app.m_options.m_nEditMarr = 1;
        s.app.m_options.m_nUseFathersSurname = 1;
        ASSERT_EQ(s.app.CreateFamilyFile(file, kFileCurrent, 1), 1);
        if (s.app.m_nViewType != 0)
            s.Frame()->SendMessage(WM_COMMAND, ID_VIEW_FAMILY);
        CJXView2* fam = FamilyViewOf(s);
        ASSERT_NE(fam, nullptr);

        // 太郎, unrelated: the empty view adds him.
        OnEditScreen(Typing(L"太郎 /山田/", L"昭和10年3月5日", L"東京都新宿区"), IDC_SEX_MALE);
        s.Frame()->SendMessage(WM_COMMAND, ID_ADD_UNRELATED);
        taro = fam->m_family.m_primary.rin;
        ASSERT_GT(taro, 0);

        // His notes, with a section on his birth.
        fam->SelectBox(0);
        s.app.m_options.m_nEditNote = 0;
        OnDialog<CNotesDlg>([](CNotesDlg& editor) {
            notestest::Type(editor.m_hWnd, kTaroNotes);
            editor.SendMessage(WM_COMMAND, IDOK);
        });
        s.Frame()->SendMessage(WM_COMMAND, ID_NOTES);

        // His birth cited from a new source, kept at a new repository, on
        // his edit screen.
        fam->SelectBox(0);
        OnEditScreen([](CEditIndividualDlg& dlg) {
            evidence::CiteNewSource({L"東京都戸籍", L"新宿区役所", L"", L"第3頁", L"昭和10年3月", true, false, L""});
            evidence::PressSourcesButton(dlg, dlg.m_person.FindDateAttribute(0, kKeyBirth));
        });
        s.Frame()->SendMessage(WM_COMMAND, ID_EDIT_INDIVIDUAL);

        // His spouse, new (the only other choice with one person in the
        // file); the marriage screen follows: married 1962 in Lyon.
        CString spouseTitle;
        NewPerson(L"Élodie /Lefèvre/", 0, nullptr, &spouseTitle, [] {
            OnScreen<CEditMarriageDlg>([](CEditMarriageDlg& dlg) {
                TypeIntoField(dlg, dlg.m_person.FindDateAttribute(0, kKeyMarriage), L"1962");
                TypeIntoField(dlg, dlg.m_person.FindPlaceAttribute(0, kKeyMarriage), L"Lyon");
            });
        });
        fam->SelectBox(0);
        s.Frame()->SendMessage(WM_COMMAND, ID_ADD_SPOUSE);
        EXPECT_NE(spouseTitle.Find(L"太郎"), -1) << (const wchar_t*)spouseTitle;
        elodie = fam->m_family.m_spouse.rin;
        couple = fam->m_family.m_nMarriage;
        ASSERT_GT(elodie, 0);
        ASSERT_GT(couple, 0);

        // Two children: the surname is preset, and the question between
        // them is answered Yes, then No.
        boxes.QueueAnswers({IDYES, IDNO});
        CString preset1, preset2;
        std::wstring childQuestion;
        AnswerChoice(0, &childQuestion, nullptr, [&] {
            NewPerson(L"一郎 /山田/", IDC_SEX_MALE, &preset1, nullptr, [&] {
                AnswerChoice(0, nullptr, nullptr, [&] { NewPerson(L"さくら /山田/", IDC_SEX_FEMALE, &preset2); });
            });
        });
        fam->SelectBox(0);
        s.Frame()->SendMessage(WM_COMMAND, ID_ADD_CHILD);
        EXPECT_NE(childQuestion.find(L"太郎"), std::wstring::npos);
        EXPECT_NE(preset1.Find(L"山田"), -1) << "surname preset: " << (const wchar_t*)preset1;
        EXPECT_NE(preset2.Find(L"山田"), -1);
        const std::vector<LONG> children = ChildrenOf(couple);
        ASSERT_EQ(children.size(), 2u);
        ichiro = children[0];
        sakura = children[1];
        ASSERT_EQ(boxes.Boxes().size(), 2u) << "the another-child question twice";
        EXPECT_NE(boxes.Boxes()[0].text.find(L"太郎"), std::wstring::npos);

        // Élodie's father, new; his family with her is a new marriage, so
        // its screen opens.
        fam->SendMessage(WM_COMMAND, kIdSpouseButton);
        ASSERT_EQ(fam->m_family.m_primary.rin, elodie);
        CString fatherPreset;
        bool marriageScreen = false;
        AnswerChoice(0, nullptr, nullptr, [&] {
            NewPerson(L"François /Lefèvre/", 0, &fatherPreset, nullptr, [&] {
                OnScreen<CEditMarriageDlg>([&](CEditMarriageDlg&) { marriageScreen = true; });
            });
        });
        s.Frame()->SendMessage(WM_COMMAND, ID_ADD_FATHER);
        EXPECT_NE(fatherPreset.Find(L"Lefèvre"), -1);
        EXPECT_TRUE(marriageScreen);
        francois = fam->m_family.m_father.rin;
        ASSERT_GT(francois, 0);

        // Marie-Noëlle, unrelated; then back to Élodie by record number.
        NewPerson(L"Marie-Noëlle /Dupré/", IDC_SEX_FEMALE);
        s.Frame()->SendMessage(WM_COMMAND, ID_ADD_UNRELATED);
        marie = fam->m_family.m_primary.rin;
        ASSERT_GT(marie, 0);
        ASSERT_NE(marie, elodie);
        ChooseByNumber([=] { return elodie; });
        s.Frame()->SendMessage(WM_COMMAND, ID_GO_TO_RECORD);
        ASSERT_EQ(fam->m_family.m_primary.rin, elodie);

        // Her mother, existing, by record number: she joins François's
        // family; no marriage is made.
        const int marriages = K5_GetActiveRecordCount(kKindMarriage);
        std::wstring motherQuestion;
        CString chooserTitle;
        AnswerChoice(1, &motherQuestion, L"add-relative-choice.png",
                     [&] { ChooseByNumber([=] { return marie; }, &chooserTitle); });
        s.Frame()->SendMessage(WM_COMMAND, ID_ADD_MOTHER);
        EXPECT_NE(motherQuestion.find(L"Élodie"), std::wstring::npos);
        EXPECT_NE(chooserTitle.Find(L"Élodie"), -1);
        EXPECT_EQ(K5_GetActiveRecordCount(kKindMarriage), marriages);
        EXPECT_EQ(fam->m_family.m_mother.rin, marie);
        EXPECT_EQ(fam->m_family.m_father.rin, francois);
        EXPECT_EQ(boxes.Boxes().size(), 2u) << "no other message on the way";
    }

    // Closed and opened again.
    StartedApp again(file);
    ASSERT_TRUE(again.started);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 6);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindMarriage), 2);
    EXPECT_EQ(NameOf(ichiro), CString(L"一郎 /山田/"));
    EXPECT_EQ(NameOf(sakura), CString(L"さくら /山田/"));
    CMarriage m;
    ASSERT_EQ(m.Load(couple), 1);
    EXPECT_EQ(m.m_nHusband, taro);
    EXPECT_EQ(m.m_nWife, elodie);
    EXPECT_EQ(m.GetMarriageEvent().GetDate().GetYear(), 1962);
    EXPECT_EQ(m.GetMarriageEvent().GetPlace().GetText(), CString(L"Lyon"));
    EXPECT_EQ(Section(taro, L"!BIRTH:"), L"昭和10年3月5日、東京都新宿区の病院で生まれる。");
    std::vector<int32_t> cited;
    K5_GetRinList(cited, kKindCitation, taro, 'B');
    ASSERT_EQ(cited.size(), 1u) << "his birth is cited";
    CitationRecord citation;
    ASSERT_EQ(K5_GetRecord(cited[0], kKindCitation, RecordRef(&citation)), 1);
    EXPECT_EQ(citation.m_text, CString(L"第3頁"));
    SourceRecord source;
    ASSERT_EQ(K5_GetRecord(citation.m_nSource, kKindSource, RecordRef(&source)), 1);
    EXPECT_EQ(source.m_title, CString(L"東京都戸籍"));
    std::vector<int32_t> parents;
    ASSERT_GT(K5_GetRelationList(parents, kRelParents, 1, elodie, 0), 0);
    EXPECT_EQ(parents[1], francois);
    EXPECT_EQ(parents[2], marie);

    if (again.app.m_nViewType != 0)
        again.Frame()->SendMessage(WM_COMMAND, ID_VIEW_FAMILY);
    CJXView2* fam = FamilyViewOf(again);
    ASSERT_NE(fam, nullptr);
    fam->SendMessage(kMsgShowFamily, 0, taro);
    EXPECT_EQ(fam->m_family.m_spouse.rin, elodie);
    ASSERT_EQ(fam->m_family.ChildCount(), 2);
    EXPECT_EQ(fam->m_family.m_children[0].rin, ichiro);
    EXPECT_EQ(fam->m_family.m_children[1].rin, sakura);
    again.Frame()->SendMessage(WM_COMMAND, ID_VIEW_INDIVIDUAL_LIST);
    CMDIChildWnd* child = again.Frame()->MDIGetActive();
    auto* list = child ? dynamic_cast<CIndividualView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetListCtrl().GetItemCount(), 6) << "all six are listed";
}

TEST(RelativesPath, ParentLinksMadePreferredShowInTheFamilyView)
{
    PathProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"links.kyv");
    uitest::MessageBoxCapture boxes(IDOK);
    StartedApp s(L"");
    ASSERT_TRUE(s.started);
    ASSERT_EQ(s.app.CreateFamilyFile(file, kFileCurrent, 1), 1);
    if (s.app.m_nViewType != 0)
        s.Frame()->SendMessage(WM_COMMAND, ID_VIEW_FAMILY);
    CJXView2* fam = FamilyViewOf(s);
    ASSERT_NE(fam, nullptr);
    // 김민준 with his birth family first and his adoptive family second.
    auto person = [](const wchar_t* name, char sex) {
        CIndividual p;
        p.AddName(new CName(name, kNamePrimary));
        p.GetIndividualSex().SetLetter(sex);
        return K5_AddRecord(kKindIndividual, 0, &p);
    };
    const LONG minjun = person(L"민준 /김/", 'M');
    const LONG birthFather = person(L"도윤 /김/", 'M'), adoptFather = person(L"현우 /최/", 'M');
    const LONG birth = K5_SetRelation(birthFather, 0, kRelHusband, 0), adoptive = K5_SetRelation(adoptFather, 0, kRelHusband, 0);
    ASSERT_GT(K5_SetRelation(minjun, 0, kRelParents, birth), 0);
    ASSERT_GT(K5_SetRelation(minjun, 0, kRelParents, adoptive), 0);
    fam->SendMessage(kMsgShowFamily, 0, minjun);
    ASSERT_EQ(fam->m_family.m_father.rin, birthFather);

    fam->SelectBox(0);
    OnDialog<CParentLinksDlg>([](CParentLinksDlg& dlg) {
        dlg.SelectLink(1);
        dlg.MakePreferred();
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    s.Frame()->SendMessage(WM_COMMAND, ID_PARENT_LINKS);
    EXPECT_EQ(fam->m_family.m_primary.rin, minjun);
    EXPECT_EQ(fam->m_family.m_father.rin, adoptFather) << "the preferred parents are shown";
    EXPECT_EQ(fam->m_sel.box, 0) << "the selection comes back";
    EXPECT_TRUE(boxes.Boxes().empty());
}
