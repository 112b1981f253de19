// edit/NoteTagsDlg.h
// The note tags list (dialog 319): the user's tags and the tags of one
// individual's notes, "*" where the notes have text, and the commands to
// add, rename, delete, reset and move the stored tags. OK opens the notes
// editor on the chosen tag (item 0: the whole notes) and stays open; the
// dialog closes with Cancel.
// Invariants:
//  (1) the list box shows exactly the items of the tag list, item data 1
//      for a notes-only tag, 0 for a stored one;
//  (2) every tag command first passes the read-only and password checks;
//  (3) the buttons that change one tag are enabled only for a stored tag
//      other than item 0.
// Calls: CNoteTagList, the tag name dialog, the notes editor, the K5_ note
// tag list, the column list box, the message box.
#ifndef KYV_EDIT_NOTETAGSDLG_H
#define KYV_EDIT_NOTETAGSDLG_H

#include "edit/NoteTagList.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"

class CIndividual;

class CNoteTagsDlg : public CKyvDialog {
public:
    // Every caller passes 0 as the command id.
    CNoteTagsDlg(CWnd* pParent, CIndividual* individual, UINT commandId);

    CIndividual* m_pIndividual;       // its note-chain head follows the editor's writes
    CWnd* m_pCaller = nullptr;        // handed on to the notes editor
    int m_nCallerKind = 0;
    int m_bNotesChanged = 0;          // the editor wrote or deleted notes
    // Handed on to the notes editor (see CNotesDlg).
    int m_nRelationToView = 0;
    LONG m_nViewFamily = 0;
    LONG m_nViewPerson = 0;

    CNoteTagList m_tags;
    CColumnListBox m_list;

    // Fills the tag list and the list box again.
    void FillList();
    void OnAdd();
    void OnRename();
    void OnDeleteTag();
    void OnReset();
    void MoveSelected(int delta);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowItems(int selection);
    // The buttons that change one tag, for the selection (never when not allowed).
    void EnableTagButtons(bool allowed = true);
    bool MayChangeTags();

    UINT m_nCommandId;

    DECLARE_MESSAGE_MAP()
};

#endif
