// exchange/GedcomProgressDlg.h
// The GEDCOM export's window side: the modeless progress window (template
// 454: the destination line, the counts of individuals and families, and
// Cancel; the import shows its own template 455 through the same class) and CGedcomProgressHost, the export host that shows it, asks the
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
#include "winshim/PrivateMessages.h"

class CGedcomProgressDlg : public CKyvDialog {
public:
    // The export's template 454, or another with Cancel (the import's 455).
    explicit CGedcomProgressDlg(UINT templateId = IDD_GEDCOM_PROGRESS) : CKyvDialog(templateId), m_nTemplate(templateId) {}
    BOOL OnInitDialog() override;
    void SetCounts(long individuals, long families);

    int m_nDestination = 0;
    int m_bCancel = 0;          // set by the posted cancel message
    UINT m_nTemplate;           // 454: the export's texts are set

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
    void Summary(int ok, long individuals, long families, int cut, int dropped) override;

    CGedcomProgressDlg* Window() const { return m_pDlg; }
    // The template of the windows Begin shows from now on.
    void UseTemplate(UINT id) { m_nTemplate = id; }
    // The import shows its window through this host: its caption and its
    // cancel question (the text as shown).
    void SetCancelQuestion(const std::wstring& text, UINT captionId)
    {
        m_cancelText = text;
        m_nCancelCaption = captionId;
    }

private:
    std::wstring m_cancelText;                   // empty: the export's question
    UINT m_nCancelCaption = IDS_GEDEXP_CANCEL_CAPTION;
    UINT m_nTemplate = IDD_GEDCOM_PROGRESS;
    CWnd* m_pOwner;
    CGedcomProgressDlg* m_pDlg = nullptr;   // owned while shown
    HWND m_hOwner = nullptr;
    int m_bOwnerDisabled = 0;
};

// The string of a destination's name in the progress window.
UINT GedcomDestinationNameId(int destination);

#endif
