// search/SoundexDlg.h
// CSoundexDlg (template 365): the user types a name and sees its Soundex
// code at once. Nothing is stored; OK and Cancel only close the window.
// Invariants:
//  (1) after every change of the text the label shows the code of the
//      field's first 256 characters.
// Calls: SoundexCode (text/NameUtils).
#ifndef KYV_SEARCH_SOUNDEXDLG_H
#define KYV_SEARCH_SOUNDEXDLG_H

#include "ui/KyvDialog.h"
#include "ui/LabelCtrl.h"
#include "ui/RichEditField.h"

class CSoundexDlg : public CKyvDialog {
public:
    explicit CSoundexDlg(CWnd* pParent = nullptr);

    CRichEditField m_text;   // 1113
    CLabelCtrl m_code;       // 1369

    void OnTextChange();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};

// The code shown for a text: the Soundex code of its first 256 characters.
CString SoundexOfTyped(const wchar_t* text);

#endif
