// edit/EventTypeDlg.h
// The definition of one event type (dialog 370): title, abbreviation,
// short form, the GEDCOM tag (shown only), the four field flags and twelve
// sentence templates in three groups behind a tab control, with a live
// sample of the sentence being edited, refreshed once a second (timer 45).
// Owner 'I' shows three tabs (male, female, unknown sex); owner 'M' one tab
// that shows the third group. A changed built-in type can be restored to
// its built-in definition (1223).
// Invariants:
//  (1) exactly one group of four sentence fields is shown and enabled;
//  (2) the timer runs from initialisation until OK succeeds or Cancel;
//  (3) the fields' starting texts (and a restore's) are never refused for
//      their length (EventTypeRules (3)).
// Calls: edit/EventTypeRules, the dialog base, the edit-password check,
// the message box.
#ifndef KYV_EDIT_EVENTTYPEDLG_H
#define KYV_EDIT_EVENTTYPEDLG_H

#include "afx/Controls.h"
#include "edit/EventTypeRules.h"
#include "ui/KyvDialog.h"

const UINT_PTR kSampleTimer = 45;

class CEventTypeDlg : public CKyvDialog {
public:
    CEventTypeDlg(char owner, CWnd* pParent = nullptr);

    // Fills the fields and flags from a type (the abbreviation field gets
    // the title when the type has none).
    void FillFrom(const CEventType& type);
    // Copies short form, flags and sentences into the type; title and
    // abbreviation are the caller's, since they change the uniqueness sets.
    void CopyTo(CEventType& type) const;
    // The group of sentences shown (0..2).
    int ShownGroup() const { return m_nGroup; }
    // Reads the focused sentence field and puts its sample into 1369.
    void UpdateSample();

    char m_cOwner;
    CString m_title;
    CString m_abbreviation;
    CString m_shortForm;
    CString m_tag;                               // shown, never stored
    uint8_t m_flags[4] = {1, 0, 1, 1};           // date, description, place, confidential
    CString m_sentences[kEventTypeSentences];
    int m_bBuiltIn = 0;                          // the type is a built-in definition
    int m_bChangedBuiltIn = 0;                   // a built-in type the user has changed
    int m_bRestored = 0;                         // 1223 was used
    EventTypeNameSets* m_pNames = nullptr;       // the listed types; not owned, may be null

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id);
    void OnTabChange(NMHDR* hdr, LRESULT* result);
    void OnShowTab(UINT id);
    void OnRestore();

    void ShowGroup(int group);
    void ReadFields();
    void WriteFields();
    void StopTimer();
    EventTypeEntry Entry() const;

    CTabCtrl m_tabs;
    int m_nGroup = 0;
    UINT_PTR m_nTimer = 0;
    EventTypeEntry m_start;     // the texts the fields were given (3)

    DECLARE_MESSAGE_MAP()
};

#endif
