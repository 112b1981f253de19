// edit/TagNameDlg.cpp
// See TagNameDlg.h.
#include "edit/TagNameDlg.h"

#include "afx/AfxString.h"
#include "base/CoreServices.h"
#include "edit/NoteTagList.h"
#include "lang/KyvRes.h"
#include "ui/MessageBox.h"

namespace {

// Takes one tag name from a rich-edit field: the caller fills m_strName and m_bEdit before the
// dialog runs, and OnOK replaces m_strName only when it closes with IDOK.
const int kTagChars = 78;

} // namespace

CTagNameDlg::CTagNameDlg(CWnd* pParent) : CKyvDialog(IDD_TAG_NAME, pParent)
{
    // The rich-edit window class must be registered before Windows creates the dialog's controls,
    // or that creation fails.
    LoadRichEditLibrary();
}

BOOL CTagNameDlg::OnInitDialog()
{
    m_field.SubclassDlgItem(IDC_TAG_NAME_TEXT, this);
    m_field.InitControl(1);
    CKyvDialog::OnInitDialog();
    CenterWindow();
    if (m_bEdit) {
        SetWindowText(LoadStringText(IDS_TAG_NAME_RENAME_CAPTION).c_str());
        SetDlgItemText(IDC_TAG_NAME_LABEL, LoadStringText(IDS_TAG_NAME_RENAME_LABEL).c_str());
    }
    m_field.LimitText(kTagChars);
    m_field.SetText(m_strName);
    m_field.SetSel(0, -1);
    m_field.SetFocus();
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it.
    return FALSE;
}

void CTagNameDlg::OnOK()
{
    CString typed;
    m_field.GetText(typed);
    const TypedTagName read = ReadTypedTagName((const wchar_t*)typed);
    std::wstring name = read.name;
    if (read.hasBlank) {
        CString text;
        AfxFormatString2(text, IDS_TAG_NAME_BLANK, read.name.c_str(), read.beforeBlank.c_str());
        const std::wstring caption = LoadStringText(IDS_TAG_NAME_BLANK_CAPTION);
        // Any answer but OK leaves before EndDialog, so the dialog stays open and m_strName keeps
        // its old value.
        if (ShowMessageBox(m_hWnd, text, caption.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
        name = read.beforeBlank;
    }
    // An empty name stays empty: renaming to nothing deletes the tag.
    m_strName = name.empty() ? L"" : WithTagColon(name).c_str();
    EndDialog(IDOK);
}
