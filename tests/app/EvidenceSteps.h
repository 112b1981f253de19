// tests/app/EvidenceSteps.h
// A user's steps of citing evidence on an open edit screen: the sources
// button of an event line pressed, a new source (with a new repository)
// made and cited from the source choice, or the remembered citation cited
// again. Each step waits (bounded) for its dialogs and ends them itself.
#ifndef KYV_TESTS_APP_EVIDENCESTEPS_H
#define KYV_TESTS_APP_EVIDENCESTEPS_H

#include <gtest/gtest.h>

#include <string>

#include "edit/CitationDlg.h"
#include "edit/RepositoryDlgs.h"
#include "edit/SourceEditDlg.h"
#include "edit/SourceListDlg.h"
#include "lang/KyvRes.h"
#include "tests/edit/ScreenDriving.h"
#include "tests/exchange/DialogWaits.h"

namespace evidence {

using namespace screendriving;

// A button of a dialog clicked as the mouse would (its parent is told).
inline void Click(CWnd& dlg, int id) { uitest::ClickButton(dlg.m_hWnd, id); }

// Presses the button that ends the dialog (OK, or a button that chooses);
// a dialog that stays open (a refused entry) fails the step and is ended,
// so the steps after it run instead of waiting.
inline void ClickToClose(CDialog& dlg, int id)
{
    const HWND h = dlg.m_hWnd;
    Click(dlg, id);
    if (::IsWindow(h) && dlg.GetModalResult() == -1) {
        ADD_FAILURE() << "the dialog stayed open after button " << id;
        EndLeftOpen(h);
    }
}

// What the user types for a new source and its first citation.
struct NewCitation {
    std::wstring title, repository, address, page, date;
    bool italic = true;
    bool remember = true;      // Remember pressed before OK
    std::wstring screenshots;  // kept as <this>-repository.png, -source.png and -citation.png; none when empty
};

// The source list fills itself from a message it posts when it opens;
// that message is handled now, before anything is chosen.
inline void FillSourceList(CSourceListDlg& list)
{
    MSG msg;
    while (::PeekMessageW(&msg, list.m_hWnd, kMsgSourceListFill, kMsgSourceListFill, PM_REMOVE))
        ::DispatchMessageW(&msg);
}

// Presses the sources button of the field's line, as a click on it would:
// the citation dialog of the line runs from here.
inline void PressSourcesButton(CEditScreenDlg& screen, CAttribute* field)
{
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(screen.m_list.OpenField(2, screen.m_list.RowOfAttribute(field), TRUE)) << "the line has a button";
    CWnd* button = field->GetControl(2) ? field->GetControl(2)->GetWindow() : nullptr;
    ASSERT_NE(button, nullptr);
    button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// The text the line's sources button shows ("*" first once cited).
inline std::wstring SourcesButtonText(CAttribute* field)
{
    CAttributeField* button = field ? field->GetControl(2) : nullptr;
    return button ? std::wstring(button->GetText().GetString()) : L"<no button>";
}

// For a line without citations: the source choice comes first; there a new
// source is made, with a new repository chosen in its editor; the citation
// of it is typed, remembered when asked, and kept with OK.
inline void CiteNewSource(const NewCitation& c)
{
    OnDialog<CSourceListDlg>([c](CSourceListDlg& list) {
        EXPECT_TRUE(list.m_bSelect) << "the source list chooses";
        FillSourceList(list);
        OnDialog<CSourceEditDlg>([c](CSourceEditDlg& editor) {
            editor.SetDlgItemText(IDC_SRCEDIT_TITLE, c.title.c_str());
            ::CheckDlgButton(editor.m_hWnd, IDC_SRCEDIT_ITALIC, c.italic ? BST_CHECKED : BST_UNCHECKED);
            Click(editor, IDC_SRCEDIT_ITALIC);
            OnDialog<CRepositoryListDlg>([c](CRepositoryListDlg& repositories) {
                OnDialog<CRepositoryEditDlg>([c](CRepositoryEditDlg& repository) {
                    repository.SetDlgItemText(IDC_REPEDIT_NAME, c.repository.c_str());
                    repository.SetDlgItemText(IDC_REPEDIT_ADDRESS, c.address.c_str());
                    if (!c.screenshots.empty())
                        Screenshot(repository.m_hWnd, c.screenshots + L"-repository.png");
                    ClickToClose(repository, IDOK);
                });
                Click(repositories, IDC_REPLIST_NEW);
                ClickToClose(repositories, IDOK);
            });
            Click(editor, IDC_SRCEDIT_CHOOSE_REPOSITORY);
            EXPECT_EQ(dialogwait::ItemText(editor.m_hWnd, IDC_SRCEDIT_REPOSITORY), c.repository);
            if (!c.screenshots.empty())
                Screenshot(editor.m_hWnd, c.screenshots + L"-source.png");
            ClickToClose(editor, IDOK);
        });
        Click(list, IDC_SRCLIST_NEW);
        ClickToClose(list, IDOK);
        AfterGone(list.m_hWnd, [c] {
            OnDialog<CCitationDlg>([c](CCitationDlg& citation) {
                EXPECT_EQ(dialogwait::ItemText(citation.m_hWnd, IDC_CIT_TITLE), c.title);
                EXPECT_EQ(dialogwait::ItemText(citation.m_hWnd, IDC_CIT_POSITION), L"1 of 1");
                citation.SetDlgItemText(IDC_CIT_PAGE, c.page.c_str());
                citation.SetDlgItemText(IDC_CIT_DATE, c.date.c_str());
                if (c.remember)
                    Click(citation, IDC_CIT_REMEMBER);
                if (!c.screenshots.empty())
                    Screenshot(citation.m_hWnd, c.screenshots + L"-citation.png");
                ClickToClose(citation, IDOK);
            });
        });
    });
}

// For a line without citations: the source choice offers the remembered
// citation, which is taken and kept with OK. Its page goes to *page.
inline void CiteRemembered(std::wstring* page)
{
    OnDialog<CSourceListDlg>([page](CSourceListDlg& list) {
        FillSourceList(list);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(list.m_hWnd, IDC_SRCLIST_USE_REMEMBERED)))
            << "the remembered citation is offered";
        ClickToClose(list, IDC_SRCLIST_USE_REMEMBERED);
        AfterGone(list.m_hWnd, [page] {
            OnDialog<CCitationDlg>([page](CCitationDlg& citation) {
                *page = dialogwait::ItemText(citation.m_hWnd, IDC_CIT_PAGE);
                ClickToClose(citation, IDOK);
            });
        });
    });
}

} // namespace evidence

#endif
