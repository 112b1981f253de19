// edit/TagNameDlg.h
// Entering or renaming one note tag (dialog 333): a rich-edit field of at
// most 78 characters. OK drops trailing blanks, offers to cut a name with
// a blank at the blank, and makes a name end in a colon (an ASCII or a
// fullwidth one); an empty name stays empty.
// Calls: the dialog base, the rich-edit field, the tag name rules
// (NoteTagList.h), the message box.
#ifndef KYV_EDIT_TAGNAMEDLG_H
#define KYV_EDIT_TAGNAMEDLG_H

#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"

class CTagNameDlg : public CKyvDialog {
public:
    explicit CTagNameDlg(CWnd* pParent);

    CString m_strName;     // in: the tag to rename; out after IDOK: the tag
    int m_bEdit = 0;       // rename: caption 4405, label 4406

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CRichEditField m_field;
};

#endif
