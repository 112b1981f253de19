// ui/TextEditDlg.h
// The text edit dialog of the record-editing screens (template 381): one
// longer text under a caption. The opener sets the text and the caption,
// runs the dialog and reads the text back after OK.
// Invariants:
//  (1) after OK every CR of the text is followed by LF (as typed when
//      memory is short);
//  (2) after Cancel the text is the one the opener set.
// Calls: ui/KyvDialog, ui/RichEditField, ui/LabelCtrl, ui/TextFileCodec
// (line breaks), ui/SelectionDialogs (placement at the parent's bottom).
#ifndef KYV_UI_TEXTEDITDLG_H
#define KYV_UI_TEXTEDITDLG_H

#include "ui/KyvDialog.h"
#include "ui/LabelCtrl.h"
#include "ui/RichEditField.h"

class CTextEditDlg : public CKyvDialog {
public:
    explicit CTextEditDlg(CWnd* pParent = nullptr);

    CString m_strText;          // the text; (1), (2)
    CString m_strCaption;       // shown in label 1638
    CLabelCtrl m_caption;       // control 1638
    CRichEditField m_field;     // control 856

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

#endif
