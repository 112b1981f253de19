// views/FamilyViewHost.cpp
// See FamilyViewHost.h.
#include "views/FamilyViewHost.h"

#include "afx/afx.h"
#include "db/engine/K5.h"
#include "edit/NotesCommand.h"
#include "lang/KyvRes.h"
#include "media/ScrapbookDlg.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "views/FamilyListDlg.h"
#include "views/OrderDlg.h"
#include "media/MediaItems.h"
#include "media/PictureWnd.h"

namespace {

IFamilyViewHost g_default;
// Null stands for the default host; FamilyViewHost makes that choice at each call.
IFamilyViewHost* g_host = nullptr;
// The application's picture window, reused while it is open and visible.
HWND g_pictureWindow = nullptr;

} // namespace

void ShowNotBuiltYetMessage(const wchar_t* what)
{
    CString text;
    text.Format(IDS_NOT_BUILT_YET, what);
    ShowMessage(text, MB_OK | MB_ICONINFORMATION);
}

// Only the pointer is kept and nothing is deleted, so an installed host must outlive its use. The
// result is null, not the default host, when none was installed, and can be passed back to restore
// that state.
IFamilyViewHost* SetFamilyViewHost(IFamilyViewHost* host)
{
    IFamilyViewHost* previous = g_host;
    g_host = host;
    return previous;
}

IFamilyViewHost& FamilyViewHost() { return g_host ? *g_host : g_default; }

void IFamilyViewHost::ViewActivated(CView*, int) {}
void IFamilyViewHost::ViewGone(CView*, int) {}
bool IFamilyViewHost::TakeMaximizeRequest() { return false; }
void IFamilyViewHost::ShowPersonStatus(CIndividual*) {}

// Answers IDCANCEL so that the caller takes the person as not written.
int IFamilyViewHost::EditIndividual(CIndividual&, UINT)
{
    ShowNotBuiltYetMessage(L"The edit-individual screen");
    return IDCANCEL;
}

int IFamilyViewHost::EditMarriage(LONG)
{
    ShowNotBuiltYetMessage(L"The edit-marriage screen");
    return IDCANCEL;
}

void IFamilyViewHost::EditNotes(LONG number, RecordKind kind)
{
    EditRecordNotes(GetMainFrame(), number, kind, 2, GetOptions().m_nNoteTool != 0, 0);
}
void IFamilyViewHost::Scrapbook(LONG rin) { RunScrapbook(GetMainFrame(), rin); }
void IFamilyViewHost::ShowPicture(LONG rin)
{
    int count = 0;
    CMediaItem* list = GetPrimaryMediaItems(rin, kKindIndividual, &count);
    // Any other primary item, or none, opens no window; the list is released either way.
    if (list && list->m_cType == 'P') {
        CString title = list->m_title;
        if (title.IsEmpty())
            title = (LoadStringText(IDS_UNTITLED_FAMILY_FILE) + L" " + LoadStringText(IDS_MEDIA_PICTURE)).c_str();
        CWaitCursor wait;
        ShowPictureInWindow(GetMainFrame(), *list, title, g_pictureWindow);
    }
    FreeMediaItemList(list);
}
LONG IFamilyViewHost::ChooseFromFamilyList(LONG primary)
{
    CFamilyListDlg dlg(GetMainFrame());
    dlg.m_nFocus = primary;
    // Needs both IDOK and a positive number. This default never answers -1.
    return dlg.DoModal() == IDOK && dlg.m_nFocus > 0 ? dlg.m_nFocus : 0;
}

LONG IFamilyViewHost::ChooseMarriage(LONG rin, LONG current)
{
    CSpouseChoiceDlg dlg(GetMainFrame(), rin, 0);
    dlg.m_nIndex = -1;
    std::vector<int32_t> marriages;
    // Looks for the current marriage to preselect it; if it is not found, the first entry is used.
    if (K5_GetRelationList(marriages, kRelSpouses, 0, rin, 0) > 0)
        for (size_t i = 0; i < marriages.size(); ++i)
            if (marriages[i] == current)
                dlg.m_nIndex = (int)i;
    if (dlg.m_nIndex < 0)
        dlg.m_nIndex = 0;
    const INT_PTR result = dlg.DoModal();
    // The dialog returns the chosen index plus 5, which keeps it apart from IDOK and IDCANCEL: 5
    // means entry 0 and 7 means entry 2. The index is checked against the dialog's own list before
    // use.
    return result > 4 && (size_t)(result - 5) < dlg.m_marriages.size() ? dlg.m_marriages[(size_t)(result - 5)] : 0;
}

int IFamilyViewHost::ChooseOrder(int mode, LONG number, int position)
{
    COrderDlg dlg(GetMainFrame(), number, mode, position);
    const INT_PTR result = dlg.DoModal();
    // The same offset of 5 applies: 8 gives position 3, and 4 or less counts as cancelled.
    return result > 4 ? (int)(result - 5) : -1;
}
