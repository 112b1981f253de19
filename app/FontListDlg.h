// app/FontListDlg.h
// CFontListDlg: a list of font descriptions changed one by one through the
// common font dialog (the report fonts). The caller appends the entries,
// runs the dialog and reads each entry's current description after OK.
// Invariants:
//  (1) the dialog owns its entries and deletes them with itself;
//  (2) with no entries it ends at once as if cancelled;
//  (3) only an entry whose flags ask for printer fonts needs the default
//      printer; without one that entry's description stays as it was
//      (message 7157);
//  (4) its help is the topic IDH_FONT_LIST while it is the active window,
//      IDH_FONT_LIST_FONT while a window over it (the font dialog) is.
// Calls: the font descriptions (ui/FontDescription.h), the common font
// dialog, the default printer.
#ifndef KYV_APP_FONTLISTDLG_H
#define KYV_APP_FONTLISTDLG_H

#include <vector>

#include <commdlg.h>

#include "ui/KyvDialog.h"

// The help topics of the dialog (4), opened by number as they stand.
#define IDH_FONT_LIST       0x78
#define IDH_FONT_LIST_FONT  0x79

struct CFontListEntry {
    CString label;          // shown in the combo
    CString description;    // current description
    CString defaultDescription;
    DWORD flags = CF_SCREENFONTS;   // common font dialog flags
    int minPoints = 4;
    int maxPoints = 72;
};

class CFontListDlg : public CKyvDialog {
public:
    explicit CFontListDlg(CWnd* pParent = nullptr);
    ~CFontListDlg() override;

    CString m_strCaption;                 // replaces the caption when not empty
    std::vector<CFontListEntry*> m_entries;   // (1)
    int m_bShowReset = 1;

    void AddEntry(CFontListEntry* entry) { m_entries.push_back(entry); }
    void ResetAll();

protected:
    BOOL OnInitDialog() override;
    void OnItem();
    void OnChoose();
    void ShowSample();
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The default printer's device context (deleted by the caller), or null
// when none is set. Tests replace the source (null puts the system's back).
HDC CreateDefaultPrinterDC();
using PrinterDCFn = HDC (*)();
// The logical font a description gives, sized for the device context
// (the screen when null), as the common font dialog starts from it.
void DescriptionToLogFont(const wchar_t* description, HDC dc, LOGFONTW& lf);
PrinterDCFn SetDefaultPrinterDCSource(PrinterDCFn fn);

#endif
