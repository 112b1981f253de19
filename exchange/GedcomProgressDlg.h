// exchange/GedcomProgressDlg.h
// The GEDCOM export's window side: the modeless progress window (template
// 454: the destination line, the counts of individuals and families, and
// Cancel) and CGedcomProgressHost, the export host that shows it, asks the
// export's questions and shows its summary through the program's one
// message function. Cancel posts the private message 0x806C to the window;
// the export finds it at its next record and confirms it (7189).
// Invariants:
//  (1) the window disables its owner while it lives and enables it again
//      when it goes;
//  (2) a press of Cancel is reported once: a refused confirmation clears it.
// Calls: the dialog base of ui/, base/CoreServices.h (messages, pump).
#ifndef KYV_EXCHANGE_GEDCOMPROGRESSDLG_H
#define KYV_EXCHANGE_GEDCOMPROGRESSDLG_H

#include "exchange/GedcomExporter.h"
#include "ui/KyvDialog.h"

const UINT WM_GEDCOM_CANCEL = 0x806C;   // Cancel pressed in the progress window

class CGedcomProgressDlg : public CKyvDialog {
public:
    CGedcomProgressDlg() : CKyvDialog(IDD_GEDCOM_PROGRESS) {}
    BOOL OnInitDialog() override;
    void SetCounts(long individuals, long families);

    int m_nDestination = 0;
    int m_bCancel = 0;          // set by the posted cancel message

protected:
    void OnCancel() override;
    LRESULT OnCancelPosted(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

class CGedcomProgressHost : public IGedcomExportHost {
public:
    explicit CGedcomProgressHost(CWnd* owner = nullptr) : m_pOwner(owner) {}
    ~CGedcomProgressHost() override { End(); }

    void Begin(int destination) override;
    void SetTitle(UINT id) override;
    void ShowCounts(long individuals, long families) override;
    int CancelRequested() override;
    int Ask(UINT id, const std::wstring& text, UINT type) override;
    void End() override;
    void Summary(int ok, long individuals, long families, int cut) override;

    CGedcomProgressDlg* Window() const { return m_pDlg; }
    // The import shows the same window: its caption, its cancel question
    // (the text as shown) and the first line set by the caller.
    void SetCancelQuestion(const std::wstring& text, UINT captionId)
    {
        m_cancelText = text;
        m_nCancelCaption = captionId;
    }
    void SetLine(const std::wstring& text);

private:
    std::wstring m_cancelText;                   // empty: the export's question
    UINT m_nCancelCaption = IDS_GEDEXP_CANCEL_CAPTION;
    CWnd* m_pOwner;
    CGedcomProgressDlg* m_pDlg = nullptr;   // owned while shown
    HWND m_hOwner = nullptr;
    int m_bOwnerDisabled = 0;
};

// The string of a destination's name in the progress window.
UINT GedcomDestinationNameId(int destination);

#endif
