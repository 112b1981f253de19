// edit/NotesEditorDlg.h
// The notes editor (dialog 314): the whole notes of an individual or a
// marriage, or one tagged section of an individual's notes, in a resizable
// rich-edit field. It writes to the family file as soon as OK or Delete is
// pressed, whatever screen opened it, and gives the record object its new
// note-chain head.
// States: open (field edited); saved (OK wrote or found nothing to write;
// IDOK); deleted (the notes or the section went; 3); cancelled (IDOK when
// it was opened on an existing non-empty section, else IDCANCEL).
// Invariants:
//  (1) a refused edit password or a read-only file keeps the editor open
//      and writes nothing;
//  (2) the record object's note-chain head always names what the file
//      holds after a write;
//  (3) on closing, the record's chain head (when it has notes) is handed
//      to the main frame as the last edited note (0x8067, type 2).
// Calls: the notes rules (NotesEditorRules.h), the section reader, the
// K5_ change log, the dialog base, the rich-edit field, the find dialog,
// the message box, the main frame's remembered records.
#ifndef KYV_EDIT_NOTESEDITORDLG_H
#define KYV_EDIT_NOTESEDITORDLG_H

#include <string>

#include "afx/Gdi.h"
#include "ui/ResizableDialog.h"
#include "ui/RichEditField.h"
#include "winshim/PrivateMessages.h"

class CDataBaseObject;
class CNotesDlg;

// The main frame's remembered records: type 2 is the last edited note.
const int kDittoLastNote = 2;

// The editor's text field: the rich-edit field with the editor's own
// context menu.
class CNotesField : public CRichEditField {
public:
    CNotesDlg* m_pOwner = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CNotesDlg : public CResizableDialog {
public:
    // person: a CIndividual for kind 'I', a CMarriage for kind 'M'.
    CNotesDlg(CWnd* pParent, CDataBaseObject* person, char kind, int citationsFlag);

    CDataBaseObject* m_pPerson;        // whose notes; its note-chain head follows (2)
    char m_cKind;                      // 'I' or 'M'
    CString m_strTag;                  // empty: the whole notes (individuals only)
    CString m_strTitle;                // whose notes, for the label
    CWnd* m_pCaller = nullptr;         // the window that opened the editor
    int m_nCallerKind = 0;             // 1 edit-individual screen, 2 or 3 a view, 0 other
    int m_bCitations;                  // given by the caller: the record has citations
    int m_bCitationMark = 0;           // the citation button carries "*"
    int m_bSectionFound = 0;           // the section existed and was not empty
    int m_bSaved = 0;
    // Filled by callers that know them (0: unknown).
    int m_nRelationToView = 0;         // 851: a child added from a view
    LONG m_nViewFamily = 0;            // the view's current family
    LONG m_nViewPerson = 0;            // the view's current person (32821)

    // Record numbers behind the insert commands, set when the menu opens.
    LONG m_nInsertLast = 0;            // a note-chain head
    LONG m_nInsertFather = 0;
    LONG m_nInsertMother = 0;
    LONG m_nInsertSibling = 0;
    LONG m_nInsertViewPerson = 0;

    // The context menu of the field as its state allows; the caller
    // destroys it.
    HMENU BuildContextMenu();
    // Runs one command of the context menu.
    void RunMenuCommand(UINT id);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnDelete();
    void OnCitationOverview();
    void OnCharPicker();
    void OnDestroy();

private:
    bool IsIndividual() const { return m_cKind == 'I'; }
    LONG RecordNumber() const;
    LONG Head() const;
    void SetHead(LONG head);
    // False (after the message) when the file may not be changed now (1).
    bool MayWrite();
    void LogChange();
    void FindRelatives();
    void Insert(LONG number, int chainFlag);

    CNotesField m_field;
    CFont m_notesFont;
    long m_nSavedStart = 0;            // the selection while the field has no focus
    long m_nSavedEnd = 0;
    int m_bNoRestore = 0;              // the picker placed the caret itself

    DECLARE_MESSAGE_MAP()
};

#endif
