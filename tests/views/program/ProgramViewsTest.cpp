// tests/views/program/ProgramViewsTest.cpp
// The three views as a user sees them: the program started as users start
// it (its start-up, main frame and MDI windows) on the sample family, each
// view opened with its View menu command, and the main window kept as a
// screenshot artefact (individual-list.png, pedigree.png, pedigree-view.png,
// info-box-full.png, family-view.png), and the print preview of a two-page
// object handed to the pedigree view as a report hands its pages
// (print-preview.png). Checks on the same windows: header
// clicks sort the list by name and the type-ahead finds a person there;
// the list's columns are as wide as the text they hold.
#include <gtest/gtest.h>

#include <memory>

#include "afx/MDIWnd.h"
#include "afx/Preview.h"
#include "lang/KyvRes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowShot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/views/NamesPrintObject.h"
#include "text/ScriptText.h"
#include "views/FamilyLayout.h"
#include "views/FamilyView.h"
#include "views/IndividualView.h"
#include "views/InfoBox.h"
#include "views/ListColumns.h"
#include "views/PedigreeLayout.h"
#include "views/PedigreeView.h"
#include "winshim/PrivateMessages.h"

namespace {

// True when the system has a default printer.
bool HasPrinter()
{
    DWORD size = 0;
    ::GetDefaultPrinterW(nullptr, &size);
    return size > 0;
}

// The program on a copy of the sample family, its main window placed at
// 1100 x 760 as the profile remembers it.
class ProgramViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_file = m_dir.File(L"Familie Ōta-Lefèvre.kyv");
        ASSERT_TRUE(::CopyFileW(apptest::SampleFamilyPath().c_str(), m_file.c_str(), FALSE));
        m_app = std::make_unique<apptest::StartedApp>(m_file);
        ASSERT_TRUE(m_app->started);
        ASSERT_NE(Frame(), nullptr);
    }
    void TearDown() override { m_app.reset(); }

    CMainFrame* Frame() { return m_app->Frame(); }
    // The view of the active MDI window after the View menu's command.
    template <class View> View* Show(UINT command)
    {
        Frame()->SendMessage(WM_COMMAND, command);
        uitest::Pump(200);
        CMDIChildWnd* child = Frame()->MDIGetActive();
        return child ? dynamic_cast<View*>(child->GetActiveView()) : nullptr;
    }
    // The program's idle time, as its message loop runs it when the queue
    // is empty (the frame title and the toolbar follow the active window),
    // then a full repaint.
    void Repaint()
    {
        m_app->app.OnIdle(0);
        ::RedrawWindow(Frame()->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN |
                                                              RDW_UPDATENOW);
        uitest::Pump(100);
    }

    testpaths::ScratchProfile m_profile;
    testpaths::ScratchDir m_dir;
    uitest::MessageBoxCapture m_boxes{IDOK};
    std::wstring m_file;
    std::unique_ptr<apptest::StartedApp> m_app;
};

int ColumnWhere(CIndividualView& list, BOOL (CAttribute::*test)() const)
{
    for (int c = 0; c < ColumnCount(list.m_header.m_row); ++c)
        if ((list.m_header.GetColumnAttribute(c)->*test)())
            return c;
    return -1;
}

// A click on a header item, with the mouse, as the list control reports it.
void ClickHeader(CIndividualView& list, int column)
{
    RECT item = {};
    list.m_header.GetItemRect(column, &item);
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    list.m_header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    list.m_header.SendMessage(WM_LBUTTONUP, 0, at);
    uitest::Pump(50);
}

TEST_F(ProgramViews, IndividualList)
{
    CIndividualView* list = Show<CIndividualView>(ID_VIEW_INDIVIDUAL_LIST);
    ASSERT_NE(list, nullptr);
    Frame()->MDIMaximize(Frame()->MDIGetActive());
    uitest::Pump(100);
    const int rows = list->GetListCtrl().GetItemCount();
    ASSERT_GT(rows, 10);

    // The name column, clicked until its rows go by name from A.
    const int name = ColumnWhere(*list, &CAttribute::IsFullnameAttribute);
    ASSERT_GE(name, 0);
    for (int i = 0; i < 3 && !(list->m_nSortColumn == name && list->m_header.GetTemplateField(name)->m_nSortState == 1);
         ++i)
        ClickHeader(*list, name);
    ASSERT_EQ(list->m_nSortColumn, name) << "a click on the name header sorts by name";
    ASSERT_EQ(list->m_header.GetTemplateField(name)->m_nSortState, 1);
    for (wchar_t ch : std::wstring(L"Lef"))
        list->SendMessage(WM_CHAR, ch, 1);
    const LONG found = (LONG)list->SendMessage(kMsgSelectedIndividual, 0, 0);
    ASSERT_GT(found, 0);
    CString surname;
    {
        CIndividual* ind = reinterpret_cast<CIndividual*>(list->SendMessage(kMsgSelectedIndividual, 1, 0));
        ASSERT_NE(ind, nullptr);
        surname = ind->GetSurname();
    }
    EXPECT_EQ(surname.Left(3), L"Lef") << "the type-ahead finds a Lefèvre";

    // Columns of the default template are as wide as the text they hold:
    // no cell of the sample family is cut (its text and the 5-pixel insets
    // fit), and together they fit in the window.
    {
        CListCtrl& ctrl = list->GetListCtrl();
        const int columns = list->m_header.GetItemCount();
        HDC dc = ::GetDC(list->m_hWnd);
        const HGDIOBJ old = ::SelectObject(dc, (HFONT)list->SendMessage(WM_GETFONT));
        int total = 0;
        for (int c = 0; c < columns; ++c)
            total += ctrl.GetColumnWidth(c);
        for (int row = 0; row < rows; ++row) {
            std::unique_ptr<CObject> object(list->CreateItemObject(row));
            auto* holder = dynamic_cast<CIndividualHolder*>(object.get());
            ASSERT_NE(holder, nullptr);
            for (int position = 0; position < columns; ++position) {
                const int column = list->m_header.ColumnAtPosition(position);
                LVITEMW cell = {};
                cell.iItem = row;
                cell.iSubItem = column;
                holder->GetCellText(&list->m_header.m_row, &cell, nullptr, FALSE, position == 0);
                const std::wstring text = cell.pszText ? cell.pszText : L"";
                const int wide = GetTextExtentScriptSize(dc, text.c_str(), (int)text.size()).cx;
                EXPECT_LE(wide + 10, ctrl.GetColumnWidth(column)) << "row " << row << " column " << column;
            }
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(list->m_hWnd, dc);
        RECT client = {};
        list->GetClientRect(&client);
        EXPECT_LE(total, client.right - client.left) << "the columns fit in the window";
    }

    Repaint();
    EXPECT_TRUE(windowshot::Screenshot(Frame()->m_hWnd, L"individual-list.png"));
}

TEST_F(ProgramViews, PedigreeAndItsInfoBox)
{
    CJXView* ped = Show<CJXView>(ID_VIEW_PEDIGREE);
    ASSERT_NE(ped, nullptr);
    Frame()->MDIMaximize(Frame()->MDIGetActive());
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2);
    uitest::Pump(200);
    ASSERT_GT(ped->RootRin(), 0);
    Repaint();
    EXPECT_TRUE(windowshot::Screenshot(Frame()->m_hWnd, L"pedigree.png"));
    EXPECT_TRUE(windowshot::Screenshot(Frame()->m_hWnd, L"pedigree-view.png"));

    // The root's full info box, locked by a click on its box.
    const RECT d = ped->ToDevice(PedigreeBoxRect(0));
    const LPARAM at = MAKELPARAM((d.left + d.right) / 2, (d.top + d.bottom) / 2);
    ped->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    ped->SendMessage(WM_LBUTTONUP, 0, at);
    uitest::Pump(200);
    ASSERT_TRUE(ped->m_pInfoBox && ped->m_pInfoBox->IsShown());
    Repaint();
    EXPECT_TRUE(windowshot::Screenshot({Frame()->m_hWnd, ped->m_pInfoBox->m_hWnd}, L"info-box-full.png"));
}

TEST_F(ProgramViews, FamilyView)
{
    CJXView2* family = Show<CJXView2>(ID_VIEW_FAMILY);
    ASSERT_NE(family, nullptr);
    Frame()->MDIMaximize(Frame()->MDIGetActive());
    uitest::Pump(200);
    const LONG start = family->m_family.m_primary.rin;
    EXPECT_GT(start, 0);
    // On to the father's family with the button beside his box: a couple
    // with their children.
    HWND father = ::GetDlgItem(family->m_hWnd, kIdFatherButton);
    ASSERT_NE(father, nullptr);
    family->SendMessage(WM_COMMAND, MAKEWPARAM(kIdFatherButton, BN_CLICKED), (LPARAM)father);
    uitest::Pump(200);
    EXPECT_NE(family->m_family.m_primary.rin, start);
    EXPECT_GT(family->m_family.ChildCount(), 0);
    Repaint();
    EXPECT_TRUE(windowshot::Screenshot(Frame()->m_hWnd, L"family-view.png"));
}

// The pedigree view previews what a report hands it (the report's route:
// the print object through its print host, then the preview command): both pages side
// by side in the main window. How far down the first page its lowest ink
// (the footer) lies is left for the check after this program, which finds
// the same on the printed page within 2 % of the page's height.
TEST_F(ProgramViews, PrintPreviewOfAReport)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
    CJXView* ped = Show<CJXView>(ID_VIEW_PEDIGREE);
    ASSERT_NE(ped, nullptr);
    PrintHostOf(ped)->SetPrintObject(new viewtest::NamesObject);
    ped->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    uitest::Pump(200);
    ASSERT_TRUE(Frame()->IsInPreviewMode());
    Frame()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    Repaint();
    CPreviewView* preview = dynamic_cast<CPreviewView*>(Frame()->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPageCount(), 2u);
    EXPECT_GT(uitest::CountInkPixels(preview->m_hWnd, ::GetSysColor(COLOR_APPWORKSPACE)), 1000);
    EXPECT_TRUE(windowshot::Screenshot(Frame()->m_hWnd, L"print-preview.png"));

    windowshot::Shot shot;
    ASSERT_TRUE(windowshot::Capture(preview->m_hWnd, shot));
    RECT window;
    ::GetWindowRect(preview->m_hWnd, &window);
    POINT client = {0, 0};
    ::ClientToScreen(preview->m_hWnd, &client);
    CRect page = preview->GetPageRect(0);
    page.OffsetRect(client.x - window.left, client.y - window.top);
    int lowest = -1;
    for (int y = page.bottom - 3; y > page.top + 2 && lowest < 0; --y)
        for (int x = page.left + 2; x < page.right - 2 && lowest < 0; ++x) {
            const COLORREF c = shot.At(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 160)
                lowest = y;
        }
    ASSERT_GT(lowest, page.top + page.Height() / 2) << "the footer lies in the page's lower half";
    const double share = (double)(lowest + 1 - page.top) / page.Height();
    const std::wstring folder = testpaths::BinDir() + L"\\..\\print-check";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    char text[32];
    snprintf(text, sizeof text, "%.4f\n", share);
    EXPECT_TRUE(testpaths::WriteFileBytes(folder + L"\\preview.txt", text));
    Frame()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    uitest::Pump(50);
    EXPECT_FALSE(Frame()->IsInPreviewMode());
}

} // namespace
