// edit/EventTypeListDlg.h
// The event types of one owner letter ('I' individuals, 'M' marriages) in
// a sorted list (dialog 387). With a caption it picks a type for a new
// custom event (selection mode); without one it manages the types: add,
// edit and delete, OK hidden.
// Invariants:
//  (1) every listed line's item data is one of m_types; the uniqueness
//      sets hold the keys of exactly the listed types;
//  (2) the type tagged "WAC" is never listed;
//  (3) a type is deleted only when no custom event uses it (custom events
//      never lose their type), it is not built in and the file is writable.
// Calls: edit/EventTypeRules, edit/EventTypeDlg, K5_ (add, update and
// delete of event types), the edit-password check, the message box.
#ifndef KYV_EDIT_EVENTTYPELISTDLG_H
#define KYV_EDIT_EVENTTYPELISTDLG_H

#include <memory>
#include <vector>

#include "edit/EventTypeRules.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"

class CEventTypeListDlg : public CKyvDialog {
public:
    // caption null or empty: management mode. preselection is not used
    // (every caller passes -1).
    CEventTypeListDlg(const wchar_t* caption, char owner, CWnd* pParent = nullptr, int preselection = -1);

    bool IsSelectionMode() const { return !m_caption.IsEmpty(); }
    // The type of a line; null for a bad index.
    CEventType* TypeAt(int index) const;

    LONG m_nResult = 0;          // the chosen type's record number after IDOK
    CColumnListBox m_list;       // 1346
    EventTypeNameSets m_names;   // (1)

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChange();
    void OnDoubleClick();
    void OnAdd();
    void OnEdit();
    void OnDelete();

    // Lists the type in sorted place and selects it; the line.
    int ListType(CEventType* type);
    void UpdateButtons();

    CString m_caption;
    char m_cOwner;
    std::vector<std::unique_ptr<CEventType>> m_types;   // owned; the lines' item data

    DECLARE_MESSAGE_MAP()
};

#endif
