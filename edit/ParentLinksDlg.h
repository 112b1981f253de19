// edit/ParentLinksDlg.h
// CParentLinksDlg (template 379): the parent families of one individual,
// that is his family-link records in the order of his ring of links (the
// first is the preferred parents, marked "*"). Per link the relationship
// letter and, with ShowORV, the sealing to parents are edited; links are
// moved, made preferred, removed, and added through the parents dialog.
// OK writes the changed links and, when the order changed, the ring of
// next-link words in list order and the individual's first link.
// Relationship letters: b birth, a adopted, g foster, s sealing,
// c challenged, d disproved.
// Invariants:
//  (1) m_links and the list lines move together: line i shows m_links[i];
//      the line at position 0 carries "*";
//  (2) nothing is written while the dialog is read-only (the edit password
//      refused when it was built, or the file open read-only);
//  (3) after OK on a writable file the selection is position 0, so the
//      caller reads the preferred link.
// Calls: the K5_ interface, the record classes, the parents dialog, the
// notes editor, the citation dialog hook, the program's message box.
#ifndef KYV_EDIT_PARENTLINKSDLG_H
#define KYV_EDIT_PARENTLINKSDLG_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "afx/Controls.h"
#include "afx/Gdi.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"

class CSealingToParents;

// The relationship names of string 5203 with their letters in the order
// b, a, g, s, c, d (names separated by "," or "|"; leading characters that
// are not letters or digits skipped); 's' only when asked for.
std::vector<std::pair<char, std::wstring>> RelationshipNames(const wchar_t* text, bool withSealing);
// Fills a combo box with those names, the letter as item data.
void FillRelationshipCombo(CComboBox& combo, bool withSealing);
// Puts "*" before the control's caption when value is not 0 (once), takes
// it away when value is 0.
void SetStarPrefix(CWnd& control, LONG value);
// The next-link words that make a ring of the links in this order: entry i
// names link i + 1, the last names the first.
std::vector<LONG> RingNextWords(const std::vector<LONG>& links);
// Stores a typed sealing into the ordinance: the date, and the temple
// code (upper-cased, at most 5 characters) marked as a temple only when one
// is given; without a code an earlier temple goes and a place stays.
void StoreSealing(CSealingToParents& sealing, const CDate& date, const CString& templeText);

class CParentLinksDlg : public CKyvDialog {
public:
    // Without a family the edit password is asked here; a refusal makes the
    // dialog read-only.
    CParentLinksDlg(CIndividual* pIndividual, LONG family, CWnd* pParent);

    struct Entry {
        std::unique_ptr<CFamilyLink> link;
        bool changed = false;
    };

    CIndividual m_individual;            // a full copy of the individual
    LONG m_nFamily;                      // unused: every caller passes none
    std::vector<Entry> m_links;          // (1)
    int m_nSel = -1;                     // selected index, -1 none
    LONG m_nLastLink = 0;                // the last link of the individual's ring
    int m_nNameWidth = 0;                // name column width, pixels
    int m_bOrderChanged = 0;
    int m_bShowORV = 0;
    int m_bReadOnly = 0;                 // (2)
    CColumnListBox m_list;               // 1346
    CFont m_listFont;                    // its names' font
    CComboBox m_relation;                // 1286
    CComboBox m_temple;                  // 842
    CRichEditField m_date;               // 843

    // The link at the selection (position 0 after OK, (3)); null for none.
    const CFamilyLink* GetSelectedLink() const;
    LONG GetSelectedFamily() const;

    // Actions of the buttons, callable from tests as the buttons call them.
    void MoveSelected(int delta);        // spin: -1 up, +1 down
    void MakePreferred();                // 1318
    void RemoveSelected();               // 1264
    void AddLink();                      // 1339
    void SelectLink(int index);          // a selection change in 1346

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadLinks();
    void FillList();
    std::wstring LineText(int index, HDC dc) const;
    void ShowSelected();
    void UpdateEnables();
    char ComboLetter() const;
    bool ReadTypedSealing(CDate& date, CString& temple, bool ask);
    bool SelectedChanged();
    bool SaveSelected();
    void AskSaveSelected();
    void OnListSelChange();
    void OnRelationChange();
    void OnSpin(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCitations();
    void OnNotes();
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()
};

#endif
