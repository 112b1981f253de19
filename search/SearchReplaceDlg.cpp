// search/SearchReplaceDlg.cpp
// The search-and-replace dialog and its command (SearchReplaceDlg.h).
#include "search/SearchReplaceDlg.h"

#include "db/engine/K5.h"
#include "ui/DialogFill.h"
#include "lang/KyvRes.h"
#include "search/ProgressMeterDisplay.h"
#include "search/SearchReplace.h"
#include "search/SearchServices.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/WindowPaths.h"

// Asks for a find text and a replacement, then runs the replace job with them. The single static
// values object returned here links the parts: the dialog fills its controls from it,
// UpdateControls and OnOK write the controls back, and OnSearchReplace builds the job from it
// after DoModal returns. Callers hold references to the same object, so a change made through one
// is seen through the others. Since change notifications already store the values, edits survive a
// cancelled dialog too.
SearchReplaceValues& GetSearchReplaceValues()
{
    static SearchReplaceValues values;
    return values;
}

BEGIN_MESSAGE_MAP(CSearchReplaceDlg, CKyvDialog)
    ON_CBN_SELCHANGE(IDC_REPLACE_KIND, UpdateControls)
    ON_EN_CHANGE(IDC_REPLACE_FIND, UpdateControls)
    ON_EN_CHANGE(IDC_REPLACE_WITH, UpdateControls)
END_MESSAGE_MAP()

CSearchReplaceDlg::CSearchReplaceDlg(CWnd* pParent) : CKyvDialog(IDD_SEARCH_REPLACE, pParent)
{
    // The find and replacement fields are rich-edit controls, whose window class must be
    // registered before the dialog is created.
    LoadRichEditLibrary();
}

void CSearchReplaceDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_REPLACE_FIND, m_find);
    DDX_Control(pDX, IDC_REPLACE_WITH, m_with);
}

BOOL CSearchReplaceDlg::OnInitDialog()
{
    m_kind.SubclassDlgItem(IDC_REPLACE_KIND, this);
    CKyvDialog::OnInitDialog();
    const SearchReplaceValues& v = GetSearchReplaceValues();
    FillListFromStringResource(this, IDC_REPLACE_KIND, IDS_REPLACE_KINDS);
    // Temple codes are the last kind (5), so deleting the entry leaves the other list positions
    // equal to their kind numbers, which ReadValues stores unchanged.
    if (!GetShowOrdinances()) m_kind.DeleteString(kReplaceTemples);
    // A kept kind of 5 no longer fits once the list has five entries (5 < 5 fails), so the
    // selection falls back to places.
    m_kind.SetCurSel(v.kind < m_kind.GetCount() ? v.kind : kReplacePlaces);
    m_kind.SetImeMode(3);
    m_find.InitControl(1);
    m_with.InitControl(1);
    m_find.SetText(v.find);
    m_with.SetText(v.replacement);
    ::CheckDlgButton(m_hWnd, IDC_REPLACE_MATCH_CASE, v.matchCase ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_REPLACE_REPORT, v.report ? BST_CHECKED : BST_UNCHECKED);
    CenterWindowOnParent(m_hWnd);
    m_bReady = 1;   // from now on the controls hold the values
    UpdateControls();
    return TRUE;
}

void CSearchReplaceDlg::ReadValues()
{
    SearchReplaceValues& v = GetSearchReplaceValues();
    v.kind = m_kind.GetCurSel();
    // GetCurSel gives -1 without a selection; the kind later indexes the progress texts, so it
    // must not stay negative.
    if (v.kind < 0) v.kind = kReplacePlaces;
    m_find.GetText(v.find);
    m_with.GetText(v.replacement);
    v.matchCase = ::IsDlgButtonChecked(m_hWnd, IDC_REPLACE_MATCH_CASE) == BST_CHECKED;
    v.report = ::IsDlgButtonChecked(m_hWnd, IDC_REPLACE_REPORT) == BST_CHECKED;
}

// Keeps (1).
void CSearchReplaceDlg::UpdateControls()
{
    if (!m_bReady) return;   // filling the controls must not read half-filled ones back
    ReadValues();
    const SearchReplaceValues& v = GetSearchReplaceValues();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !v.find.IsEmpty() && v.find != v.replacement);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REPLACE_MATCH_CASE), v.kind != kReplaceTemples);
}

void CSearchReplaceDlg::OnOK()
{
    ReadValues();
    const SearchReplaceValues& v = GetSearchReplaceValues();
    if (v.find.IsEmpty() || v.find == v.replacement) return;   // keeps (1) for Enter
    if (v.kind == kReplaceTemples) {
        // The check returns 0 for an acceptable text, otherwise the id of the message to show.
        if (UINT refused = CheckTempleReplacement(v.replacement)) {   // keeps (2)
            CString text;
            text.FormatMessage(refused, L"6");
            ShowMessageBox(m_hWnd, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    if (v.replacement.IsEmpty()) {
        CString text;
        text.FormatMessage(IDS_REPLACE_EMPTY_ASK, (LPCWSTR)v.find);
        if (ShowMessage(text, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    // The base OnOK is not needed: ReadValues has already stored the controls.
    EndDialog(IDOK);
}

// Keeps (3).
INT_PTR OnSearchReplace(CWnd* pParent)
{
    // Bit 0 alone decides. Testing it first spares the user a password prompt for a file that is
    // refused anyway.
    if (K5_GetReadOnlyState() & 1) {
        ShowMessageId(IDS_REPLACE_READ_ONLY, MB_OK | MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    if (!CheckEditPassword()) return IDCANCEL;
    CSearchReplaceDlg dlg(pParent);
    const INT_PTR result = dlg.DoModal();
    if (result != IDOK) return result;
    const SearchReplaceValues& v = GetSearchReplaceValues();
    CSearchReplaceJob job(v.kind, v.find, v.replacement, v.matchCase, v.report);
    ReplaceOutcome outcome;
    {
        // Indexed by kind, so the order must match the kind numbers: kind 1 takes the place text.
        static const UINT kProgressText[kReplaceKindCount] = {
            IDS_REPLACE_MEDIA_PROGRESS, IDS_REPLACE_PLACE_PROGRESS, IDS_REPLACE_DATE_PROGRESS,
            IDS_REPLACE_NAME_PROGRESS, IDS_REPLACE_NOTE_PROGRESS, IDS_REPLACE_TEMPLE_PROGRESS,
        };
        // The block ends the meter's life before the report or a message box appears.
        CProgressMeterDisplay progress(IDS_APP_TITLE, kProgressText[v.kind], true);
        outcome = job.Run(&progress);
    }
    // The message box is the fallback: it appears only when ShowReport returns false and there is
    // a text.
    if (!job.ShowReport() && !outcome.message.IsEmpty())
        ShowMessage(outcome.message, MB_OK | (outcome.refused ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
    RefreshActiveView();
    return result;
}
