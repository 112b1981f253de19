// ui/TextEditDlg.cpp
// The text edit dialog (see TextEditDlg.h, (1), (2)).
#include "ui/TextEditDlg.h"

#include <new>

#include "lang/KyvRes.h"
#include "ui/SelectionDialogs.h"
#include "text/TextFileCodec.h"

// Edits one text by moving m_strText into a rich-edit field and back through the data exchange,
// then normalizes its line breaks on OK; the library is loaded here because the field's window
// class must exist before the dialog is created.
CTextEditDlg::CTextEditDlg(CWnd* pParent) : CKyvDialog(IDD_TEXT_EDIT, pParent)
{
    LoadRichEditLibrary();
}

void CTextEditDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_TEXT_EDIT_CAPTION, m_caption);
    DDX_Control(pDX, IDC_TEXT_FIELD, m_field);
    DDX_Text(pDX, IDC_TEXT_FIELD, m_strText);
}

BOOL CTextEditDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    PlaceAtParentBottom(this);
    m_field.InitControl(1);
    m_caption.SetWindowText(m_strCaption);
    return TRUE;
}

// Keeps (1).
void CTextEditDlg::OnOK()
{
    // If the exchange fails, the dialog stays open with the typed text in the field.
    if (!UpdateData(TRUE))
        return;
    try {
        std::wstring text((LPCWSTR)m_strText, (size_t)m_strText.GetLength());
        if (CountNormalizedLineBreaks(text))
            m_strText = NormalizeLineBreaks(text).c_str();
    } catch (const std::bad_alloc&) {
        // the text stays as typed
    }
    EndDialog(IDOK);
}
