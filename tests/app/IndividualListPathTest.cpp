// tests/app/IndividualListPathTest.cpp
// A user's way through the started program: a new family file, the
// individual list, two people added with the list's Add unrelated
// individual on the edit-individual screen (name, birth date and place
// typed into the screen's fields, the sex question answered), sorting by
// name and by number both ways, type-ahead to a person, Enter to edit her,
// then the file closed and opened again with everything read back from the
// records. Each screen is waited for before it is driven, and a screen that
// does not come or does not close in time fails the test instead of
// hanging it.
#include <gtest/gtest.h>

#include <functional>

#include "afx/MDIWnd.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/AttributeFields.h"
#include "edit/EditIndividualDlg.h"
#include "edit/UIObject.h"
#include "lang/KyvRes.h"
#include "lang/ids/editscreens.h"
#include "tests/app/StartedApp.h"
#include "tests/edit/ScreenDriving.h"
#include "tests/exchange/DialogWaits.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "views/IndividualView.h"
#include "views/ListColumns.h"

using apptest::StartedApp;

namespace {

const UINT kAddUnrelated = 32796;   // the list's Add unrelated individual

using dialogwait::ModalSteps;
using screendriving::TypeIntoField;
using screendriving::Typing;

// The edit-individual screen once it is up and active (typing goes where
// the focus is): `fill` types into its fields, then OK is pressed (a
// screen that stays open is ended by the step).
ModalSteps::Handler EditScreen(std::function<void(CEditIndividualDlg&)> fill)
{
    return [fill](HWND h) {
        auto* dlg = dynamic_cast<CEditIndividualDlg*>(CWnd::FromHandlePermanent(h));
        if (!dlg)
            return false;
        if (::GetActiveWindow() != h) {
            ::SetForegroundWindow(h);
            ::SetActiveWindow(h);
            return false;   // taken on a later tick
        }
        fill(*dlg);
        PostMessageW(h, WM_COMMAND, IDOK, 0);
        return true;
    };
}

// The sex question of a new person, answered with the radio button.
ModalSteps::Handler SexQuestion(int button)
{
    return [button](HWND q) {
        if (!GetDlgItem(q, IDC_SEX_MALE))
            return false;
        CheckRadioButton(q, IDC_SEX_MALE, IDC_SEX_UNKNOWN, button);
        PostMessageW(q, WM_COMMAND, IDOK, 0);
        return true;
    };
}

CIndividualView* ListOf(StartedApp& s)
{
    CMDIChildWnd* child = s.Frame()->MDIGetActive();
    return child ? dynamic_cast<CIndividualView*>(child->GetActiveView()) : nullptr;
}

std::vector<LONG> Rows(CIndividualView& list)
{
    std::vector<LONG> rows;
    for (int r = 0; r < list.GetListCtrl().GetItemCount(); ++r)
        rows.push_back(list.GetRecordOfRow(r));
    return rows;
}

int ColumnWhere(CIndividualView& list, BOOL (CAttribute::*test)() const)
{
    for (int c = 0; c < ColumnCount(list.m_header.m_row); ++c)
        if ((list.m_header.GetColumnAttribute(c)->*test)())
            return c;
    return -1;
}

// A click on a column's header item: the list control tells its parent,
// which hands the notification back to the view.
void ClickColumn(CIndividualView& list, int column)
{
    NMLISTVIEW nm = {};
    nm.hdr.hwndFrom = list.m_hWnd;
    nm.hdr.idFrom = (UINT_PTR)GetDlgCtrlID(list.m_hWnd);
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = column;
    SendMessageW(GetParent(list.m_hWnd), WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
}

} // namespace

TEST(IndividualListPath, AddSortFindEditAndReopen)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options", L"Backup", 0);
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"path.kyv");
    uitest::MessageBoxCapture boxes(IDOK);
    LONG taro = 0, elodie = 0;
    {
        StartedApp s(L"");
        ASSERT_TRUE(s.started);
        ASSERT_EQ(s.app.CreateFamilyFile(file, kFileCurrent, 1), 1);
        s.Frame()->SendMessage(WM_COMMAND, ID_VIEW_INDIVIDUAL_LIST);
        ASSERT_EQ(s.app.m_nViewType, 2);
        CIndividualView* list = ListOf(s);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetListCtrl().GetItemCount(), 0);

        // Two people added through the list's own command and screen 310.
        {
            ModalSteps step({EditScreen(Typing(L"太郎 /山田/", L"昭和10年3月5日", L"東京都新宿区")),
                             SexQuestion(IDC_SEX_MALE)});
            s.Frame()->SendMessage(WM_COMMAND, kAddUnrelated);
        }
        ASSERT_EQ(Rows(*list).size(), 1u) << "the first person is listed";
        taro = list->GetRecordOfRow(0);
        {
            ModalSteps step({EditScreen(Typing(L"Élodie /Lefèvre/", L"14 JUL 1938", L"Lyon")),
                             SexQuestion(IDC_SEX_FEMALE)});
            s.Frame()->SendMessage(WM_COMMAND, kAddUnrelated);
        }
        ASSERT_EQ(Rows(*list).size(), 2u) << "the second person is listed";
        elodie = Rows(*list)[0] == taro ? Rows(*list)[1] : Rows(*list)[0];
        ASSERT_GT(taro, 0);
        ASSERT_GT(elodie, taro);
        EXPECT_EQ(list->SelectedRin(), elodie) << "the person just added is selected";

        // Each header click flips the column's direction; the rows follow
        // and the current person stays selected.
        const int nameColumn = ColumnWhere(*list, &CAttribute::IsFullnameAttribute);
        const int idColumn = ColumnWhere(*list, &CAttribute::IsIdAttribute);
        ASSERT_GE(nameColumn, 0);
        ASSERT_GE(idColumn, 0);
        const std::vector<LONG> byNumber = {taro, elodie}, byName = {elodie, taro};   // Lefèvre before 山田
        auto reversed = [](std::vector<LONG> v) { return std::vector<LONG>(v.rbegin(), v.rend()); };
        for (int column : {idColumn, nameColumn}) {
            const std::vector<LONG>& ascending = column == idColumn ? byNumber : byName;
            bool seen[3] = {};
            for (int click = 0; click < 2; ++click) {
                ClickColumn(*list, column);
                EXPECT_EQ(list->m_nSortColumn, column);
                const int state = list->m_header.GetTemplateField(column)->m_nSortState;
                ASSERT_TRUE(state == 1 || state == 2);
                seen[state] = true;
                EXPECT_EQ(Rows(*list), state == 1 ? ascending : reversed(ascending))
                    << "column " << column << ", direction " << state;
                EXPECT_EQ(list->SelectedRin(), elodie);
            }
            EXPECT_TRUE(seen[1] && seen[2]) << "both directions of column " << column;
        }

        // Type-ahead in the name column, from 山田 太郎.
        if (list->m_header.GetTemplateField(nameColumn)->m_nSortState != 1)
            ClickColumn(*list, nameColumn);
        ASSERT_EQ(Rows(*list), byName);
        list->SelectItem(1, TRUE);
        ASSERT_EQ(list->SelectedRin(), taro);
        for (wchar_t ch : std::wstring(L"Lef"))
            list->SendMessage(WM_CHAR, ch, 1);
        EXPECT_EQ(list->SelectedRin(), elodie) << "the selection jumps to her";
        ASSERT_TRUE(list->m_pTypeAheadLabel);
        EXPECT_EQ(list->m_pTypeAheadLabel->m_strText, CString(L"Lef"));

        // Enter edits her: the screen shows her name; the place is completed.
        std::wstring shownName;
        {
            ModalSteps step({EditScreen([&](CEditIndividualDlg& dlg) {
                shownName = (const wchar_t*)dlg.m_copy.GetNameText(kNamePrimary);
                TypeIntoField(dlg, dlg.m_person.FindPlaceAttribute(0, kKeyBirth), L"Lyon, Rhône, France");
            })});
            list->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
        }
        EXPECT_EQ(shownName, L"Élodie /Lefèvre/");
        EXPECT_EQ(list->SelectedRin(), elodie);
        EXPECT_FALSE(list->m_pTypeAheadLabel) << "editing ends the type-ahead";
        EXPECT_TRUE(boxes.Boxes().empty()) << "no message on the way";
    }

    // Closed and opened again: both people with their birth facts.
    StartedApp again(file);
    ASSERT_TRUE(again.started);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 2);
    struct Expected { LONG rin; const wchar_t* name; char sex; int year; const wchar_t* place; };
    const Expected people[] = {
        {taro, L"太郎 /山田/", 'M', 1935, L"東京都新宿区"},
        {elodie, L"Élodie /Lefèvre/", 'F', 1938, L"Lyon, Rhône, France"},
    };
    for (const Expected& e : people) {
        CIndividual back;
        ASSERT_EQ(back.Load(e.rin), 1) << e.rin;
        EXPECT_EQ(back.GetNameText(kNamePrimary), CString(e.name));
        EXPECT_EQ(back.GetSexLetter(), e.sex);
        EXPECT_EQ(back.GetBirth().GetDate().GetYear(), e.year);
        EXPECT_EQ(back.GetBirth().GetPlace().GetText(), CString(e.place));
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}
