// ui/AddressDlg.h
// The address dialog (template 382): the ten contact texts of one
// individual, edited in ten fields. This layer cannot read records, so the
// dialog works on the individual through IContactTexts, which the record
// layer implements over its individual (db/model/IndividualContacts.h).
// Invariants:
//  (1) the individual's texts change only on OK, after the application's
//      edit-password check agreed, all ten in the table's order;
//  (2) with the family file open for reading only (odd read-only flag) OK
//      is disabled;
//  (3) Enter in a text field moves to the next field while the setting
//      `ReturnAsTab` is non-zero; with 0 the key reaches the field.
// Calls: ui/KyvDialog, ui/RichEditField, ui/LabelCtrl, ui/AppServices
// (read-only flag, password check, ReturnAsTab), ui/SelectionDialogs.
#ifndef KYV_UI_ADDRESSDLG_H
#define KYV_UI_ADDRESSDLG_H

#include "ui/KyvDialog.h"
#include "ui/LabelCtrl.h"
#include "ui/RichEditField.h"

// Contact texts, in this order: addressee, address line 1, address line 2,
// city, state, postal code, country, phone, e-mail, web page.
const int kContactTextCount = 10;

class IContactTexts {
public:
    virtual ~IContactTexts() = default;
    virtual CString GetContactText(int index) const = 0;            // index 0..9
    virtual void SetContactText(int index, const wchar_t* text) = 0;
};

// Field id and IME field kind of each contact text, in the order above.
struct ContactFieldInfo {
    UINT id;       // rich-edit control of template 382
    int imeKind;   // 1 native full shape, 3 alphanumeric
};
const ContactFieldInfo& GetContactFieldInfo(int index);

class CAddressDlg : public CKyvDialog {
public:
    CAddressDlg(CWnd* pParent, IContactTexts* pIndividual);

    IContactTexts* m_pIndividual;                 // not owned
    CString m_strName;                            // label 1637, set by the opener
    CString m_strTexts[kContactTextCount];        // copies of the individual's texts
    CRichEditField m_fields[kContactTextCount];
    CLabelCtrl m_name;                            // control 1637

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

#endif
