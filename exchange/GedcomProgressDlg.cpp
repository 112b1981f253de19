// exchange/GedcomProgressDlg.cpp
// The export's progress window and its host (GedcomProgressDlg.h).
#include "exchange/GedcomProgressDlg.h"

#include "base/CoreServices.h"
#include "text/TextHelpers.h"

using texthelp::Str;

// Shows a window with running counts while records are transferred and carries the user's wish to
// stop back to the running job. Begin disables the owner and creates the window, ShowCounts
// refreshes it, and End undoes both. A press of Cancel only posts a message; CancelRequested has
// to pump before the flag that message sets can be seen. The host's methods share m_pDlg, which is
// null before Begin, after End and when creation failed, and they test it so that the job can run
// without a window.
UINT GedcomDestinationNameId(int destination)
{
    static const UINT kNames[] = {IDS_GEDEXP_DEST_GENERAL, IDS_GEDEXP_DEST_NO_UID,  IDS_GEDEXP_DEST_VERSION3,
                                  IDS_GEDEXP_DEST_NO_DEFS, IDS_GEDEXP_DEST_ARCHIVE, IDS_GEDEXP_DEST_TEMPLE,
                                  IDS_GEDEXP_DEST_HANDHELD, IDS_GEDEXP_DEST_OTHER};
    return destination >= 0 && destination <= 7 ? kNames[destination] : IDS_GEDEXP_DEST_UNKNOWN;
}

BEGIN_MESSAGE_MAP(CGedcomProgressDlg, CKyvDialog)
    ON_MESSAGE(kMsgProgressCancel, OnCancelPosted)
END_MESSAGE_MAP()

BOOL CGedcomProgressDlg::OnInitDialog()
{
    // The base class goes first so that the controls are ready before texts are put into them.
    // Only the export's template gets its texts here; a window of another template keeps its own
    // until SetTitle or SetCounts is called.
    CKyvDialog::OnInitDialog();
    if (m_nTemplate == IDD_GEDCOM_PROGRESS) {
        SetWindowText(Str(IDS_GEDEXP_CAPTION));
        SetDlgItemText(IDC_GEDEXP_DESTINATION, Str(IDS_GEDEXP_EXPORTING_TO) + L" " +
                                                   Str(GedcomDestinationNameId(m_nDestination)));
        SetCounts(0, 0);
    }
    CenterWindow();
    return TRUE;
}

void CGedcomProgressDlg::SetCounts(long individuals, long families)
{
    SetDlgItemText(IDC_GEDEXP_INDIVIDUALS, texthelp::Number(individuals));
    SetDlgItemText(IDC_GEDEXP_FAMILIES, texthelp::Number(families));
}

// The base handler is not called, so a press leaves the window open while the job goes on to its
// next check.
void CGedcomProgressDlg::OnCancel()
{
    ::PostMessageW(m_hWnd, kMsgProgressCancel, 0, 0);
}

LRESULT CGedcomProgressDlg::OnCancelPosted(WPARAM, LPARAM)
{
    m_bCancel = 1;
    return 0;
}

void CGedcomProgressHost::Begin(int destination)
{
    // A Begin without an End in between would otherwise lose the earlier window and leave its
    // owner disabled.
    End();
    HWND owner = m_pOwner ? m_pOwner->m_hWnd : nullptr;
    // An owner that was already disabled is left alone and not noted, so End does not enable a
    // window that something else had disabled.
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);   // keeps (1)
        m_bOwnerDisabled = 1;
    }
    m_hOwner = owner;
    m_pDlg = new CGedcomProgressDlg(m_nTemplate);
    // The destination must be set before Create, because OnInitDialog runs inside Create and reads
    // it.
    m_pDlg->m_nDestination = destination;
    if (!m_pDlg->Create(m_nTemplate, m_pOwner)) {
        delete m_pDlg;
        m_pDlg = nullptr;   // the export goes on unwatched
    }
    PumpMessages();
}

void CGedcomProgressHost::SetTitle(UINT id)
{
    if (m_pDlg) m_pDlg->SetWindowText(Str(id));
}

void CGedcomProgressHost::ShowCounts(long individuals, long families)
{
    if (m_pDlg) m_pDlg->SetCounts(individuals, families);
}

int CGedcomProgressHost::CancelRequested()
{
    if (!m_pDlg) return 0;
    PumpMessages(m_pDlg->m_hWnd);
    if (!m_pDlg->m_bCancel) return 0;
    m_pDlg->m_bCancel = 0;   // keeps (2)
    const CString question = m_cancelText.empty() ? Str(IDS_GEDEXP_CANCEL) : CString(m_cancelText.c_str());
    return ShowAppMessage(m_pDlg->m_hWnd, question, Str(m_nCancelCaption), MB_YESNO | MB_ICONWARNING) == IDYES;
}

int CGedcomProgressHost::Ask(UINT id, const std::wstring& text, UINT type)
{
    const UINT caption = id == IDS_GEDEXP_CANNOT_CREATE ? IDS_GEDEXP_CREATE_CAPTION : IDS_GEDEXP_CAPTION;
    return ShowAppMessage(m_pDlg ? m_pDlg->m_hWnd : GetMessageBoxOwner(), text.c_str(), Str(caption), type);
}

// The owner is enabled again before the window goes, so that the system
// hands the activation back to the owner and not to some other top-level
// window (which would leave the program behind it).
void CGedcomProgressHost::End()
{
    if (m_bOwnerDisabled && m_hOwner) ::EnableWindow(m_hOwner, TRUE);
    // Clearing the flag and the pointer makes a second End harmless, such as the destructor's
    // after an explicit one.
    m_bOwnerDisabled = 0;
    if (m_pDlg) {
        m_pDlg->DestroyWindow();
        delete m_pDlg;
        m_pDlg = nullptr;
    }
}

void CGedcomProgressHost::Summary(int ok, long individuals, long families, int cut, int dropped)
{
    CString text;
    text.FormatMessage(ok ? IDS_GEDEXP_SUMMARY : IDS_GEDEXP_FAILED, (const wchar_t*)texthelp::Number(individuals),
                       (const wchar_t*)texthelp::Number(families));
    // Each extra paragraph appears only for a count above zero: with cut 3 and dropped 0 the text
    // is the summary, a blank line and the sentence about the 3 cut items.
    if (cut > 0) {
        CString more;
        more.FormatMessage(IDS_GEDEXP_CUT, (const wchar_t*)texthelp::Number(cut));
        text += L"\r\n\r\n" + more;
    }
    if (dropped > 0) {
        CString more;
        more.FormatMessage(IDS_GEDEXP_CONTROLS, (const wchar_t*)texthelp::Number(dropped));
        text += L"\r\n\r\n" + more;
    }
    ShowAppMessage(GetMessageBoxOwner(), text, Str(IDS_GEDEXP_CAPTION), ok ? MB_OK | MB_ICONINFORMATION
                                                                            : MB_OK | MB_ICONWARNING);
}
