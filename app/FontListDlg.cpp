// app/FontListDlg.cpp
// The font-list dialog (see the header).
#include "app/DlgItem.h"
#include "app/FontListDlg.h"

#include "afx/FontDialog.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "ui/FontDescription.h"

namespace {

HDC SystemDefaultPrinterDC()
{
    // The zeroed structure leaves hDevMode and hDevNames null, which PD_RETURNDEFAULT requires;
    // with that flag PrintDlgW fills in the default printer without showing a dialog.
    PRINTDLGW pd = {};
    pd.lStructSize = sizeof(pd);
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    if (!::PrintDlgW(&pd))
        return nullptr;
    // The two global blocks belong to the caller once PrintDlgW returns; the device context does
    // not depend on them and stays usable after they are freed.
    if (pd.hDevMode)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        ::GlobalFree(pd.hDevNames);
    return pd.hDC;
}

PrinterDCFn s_printerDC = SystemDefaultPrinterDC;

} // namespace

PrinterDCFn SetDefaultPrinterDCSource(PrinterDCFn fn)
{
    PrinterDCFn previous = s_printerDC;
    s_printerDC = fn ? fn : SystemDefaultPrinterDC;
    return previous;
}

HDC CreateDefaultPrinterDC() { return s_printerDC(); }

void DescriptionToLogFont(const wchar_t* description, HDC dc, LOGFONTW& lf)
{
    CString face;
    int points = 10, weight = 400;
    BYTE italic = 0;
    ParseFontDescription(description, face, &points, &weight, &italic);
    lf = LOGFONTW();
    HDC screen = ::GetDC(nullptr);
    // A negative height asks for the character height without internal leading, which is what a
    // point size means. For example, 10 points at 96 dots per inch give MulDiv(10, 96, 72) = 13,
    // so lfHeight is -13; at 600 dots per inch it is -83.
    lf.lfHeight = -MulDiv(points, ::GetDeviceCaps(dc ? dc : screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Cuts a longer face name to 31 characters plus the terminating null.
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
}

BEGIN_MESSAGE_MAP(CFontListDlg, CKyvDialog)
    ON_CBN_SELCHANGE(IDC_FONTLIST_ITEM, OnItem)
    ON_CONTROL(CBN_CLOSEUP, IDC_FONTLIST_ITEM, OnItem)
    ON_BN_CLICKED(IDC_FONTLIST_CHOOSE, OnChoose)
    ON_BN_CLICKED(IDC_FONTLIST_RESET, ResetAll)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CFontListDlg::CFontListDlg(CWnd* pParent) : CKyvDialog(IDD_FONT_LIST, pParent) {}

CFontListDlg::~CFontListDlg()
{
    for (CFontListEntry* e : m_entries)
        delete e;
}

BOOL CFontListDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    if (m_entries.empty()) {   // (2)
        // Ending the dialog here, while it is still being initialised, closes it before it is ever
        // shown.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    // ShowSample and OnChoose use the combo's position as the index into m_entries, so the strings
    // must stay in the order they are added; a sorting combo would pair labels with the wrong
    // entries.
    for (CFontListEntry* e : m_entries)
        ItemMessage(m_hWnd, IDC_FONTLIST_ITEM, CB_ADDSTRING, 0, (LPARAM)(const wchar_t*)e->label);
    if (!m_bShowReset)
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_FONTLIST_RESET), SW_HIDE);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the first sample has to be shown explicitly.
    ItemMessage(m_hWnd, IDC_FONTLIST_ITEM, CB_SETCURSEL, 0);
    ShowSample();
    return TRUE;
}

void CFontListDlg::ShowSample()
{
    const int i = (int)ItemMessage(m_hWnd, IDC_FONTLIST_ITEM, CB_GETCURSEL);
    // CB_GETCURSEL gives -1 when nothing is selected; the sample then keeps its text.
    if (i < 0 || i >= (int)m_entries.size())
        return;
    CString shown;
    FontDescriptionToDisplayText(m_entries[i]->description, shown);
    SetDlgItemText(IDC_FONTLIST_SAMPLE, shown);
}

void CFontListDlg::OnItem() { ShowSample(); }

// Keeps (4).
LRESULT CFontListDlg::OnCommandHelp(WPARAM wParam, LPARAM)
{
    const bool active = ::GetActiveWindow() == m_hWnd;
    return CKyvDialog::OnCommandHelp(wParam, active ? IDH_FONT_LIST : IDH_FONT_LIST_FONT);
}

void CFontListDlg::OnChoose()
{
    const int i = (int)ItemMessage(m_hWnd, IDC_FONTLIST_ITEM, CB_GETCURSEL);
    if (i < 0 || i >= (int)m_entries.size())
        return;
    CFontListEntry& e = *m_entries[i];
    HDC printer = nullptr;
    if (e.flags & CF_PRINTERFONTS) {   // (3)
        printer = CreateDefaultPrinterDC();
        if (!printer) {
            ShowMessageId(IDS_NO_DEFAULT_PRINTER, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    LOGFONTW lf;
    DescriptionToLogFont(e.description, printer, lf);
    // CF_LIMITSIZE makes the font dialog obey nSizeMin and nSizeMax, set below from the entry
    // before DoModal.
    CFontDialog dlg(&lf, e.flags | CF_INITTOLOGFONTSTRUCT | CF_SCRIPTSONLY | CF_FORCEFONTEXIST | CF_LIMITSIZE,
                    printer, this);
    dlg.m_cf.nSizeMin = e.minPoints;
    dlg.m_cf.nSizeMax = e.maxPoints;
    if (dlg.DoModal() == IDOK) {
        // The choice goes straight into the entry and no earlier text is kept, so cancelling the
        // list afterwards does not bring the old description back here.
        FormatFontDescription(e.description, dlg.GetFaceName(), dlg.GetSize(), dlg.GetWeight(), dlg.IsItalic());
        ShowSample();
    }
    // The font dialog uses this device context while it runs, so it is deleted only after DoModal,
    // whether the user chose OK or Cancel.
    if (printer)
        ::DeleteDC(printer);
}

void CFontListDlg::ResetAll()
{
    for (CFontListEntry* e : m_entries)
        e->description = e->defaultDescription;
    ShowSample();
}
