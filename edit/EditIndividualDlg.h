// edit/EditIndividualDlg.h
// The edit-individual screen (dialog 310): one individual added or edited
// on a working copy whose fields the active individual template lays out.
// Nothing of the person record reaches the family file before OK; what the
// sub-dialogs write themselves (notes, citations) stays consistent with the
// stored individual after Cancel.
// States: open (copy edited); saved (OK wrote the caller's individual and
// the record; IDOK); cancelled (IDCANCEL; a new person's reserved record,
// and every custom event made by typing, deleted again).
// Invariants:
//  (1) OK closes with IDOK only after the record was written: a refused
//      password, a read-only file or a failed write keep the screen open
//      with a message; once editing is locked the screen ends as Cancel, and
//      so, after the message, does a new person whose held-back writes the
//      file refused at their commit (none of them is in the file then);
//  (2) a new person leaves no record behind unless saved: the reserved
//      individual is held back from the file (an engine transaction) until
//      OK or the first sub-dialog, and Cancel drops it, so the file stays
//      byte for byte as it was; once a sub-dialog made it real, Cancel
//      deletes it, whose delete frees its note chain (once);
//  (3) the sex of a new person of unknown sex is asked once per OK.
// Calls: the shared screen base, person objects, templates, the record
// layer (K5_ functions, CIndividual, CFamilyLink), the address dialog, the
// sex question, the citation hook, the message box.
#ifndef KYV_EDIT_EDITINDIVIDUALDLG_H
#define KYV_EDIT_EDITINDIVIDUALDLG_H

#include <memory>

#include "db/model/Individual.h"
#include "db/model/MediaItem.h"
#include "edit/EditScreenDlg.h"
#include "edit/PersonObject.h"

class CEditIndividualDlg : public CEditScreenDlg {
public:
    // mode 0 edits individual (a null individual adds); mode 1 adds. The
    // third argument is not used. A new person's record is reserved here.
    CEditIndividualDlg(CWnd* pParent, CIndividual* individual, void* unused, int mode, LONG parentsMarriage);
    ~CEditIndividualDlg() override;

    // The caller's individual after IDOK (the one the screen made for a new
    // person, owned by the screen); null after Cancel.
    CIndividual* GetIndividual() const { return m_pIndividual; }

    CIndividual m_copy;                // the working copy
    CUIIndividual m_person;            // root of the field tree; changed flag = modified
    int m_nMode = 0;                   // 0 edit, 1 add
    int m_bReadOnly = 0;               // the family file is open read-only
    int m_bNewPerson = 0;
    int m_bPresetNameApplied = 0;
    CString m_title;                   // caption; the constructor loads 3623
    CString m_presetSurname;
    int m_bHasSpouses = 0;             // the sex line is read-only
    int m_bOpenedFromView = 0;
    int m_nRelationToView = 0;         // 846 father, 847 mother, 849 spouse, 851 child
    LONG m_nReservedRin = -1;          // -1 for an existing individual
    int m_nSexPreset = 2;              // 0 male, 1 female, 2 unknown
    CString m_heading;                 // text of 845

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    CUIPersonObject& Person() override { return m_person; }
    void UpdateScreen() override;
    void ApplyTemplate(CTemplate* chosen) override;
    CString ScreenTitleText() const override { return m_heading; }
    void UpdatePopupMenu(HMENU menu) override;

    // Writes the copy through the caller's individual; 0 when the record
    // could not be written.
    int Save();
    // What Cancel undoes without asking (2); leaves the dialog to the caller.
    void Discard();

    // The reserved record of a new person made real in the file: a
    // sub-dialog may write through it (2). False when the file refused the
    // commit: the held writes are undone and the reservation is gone.
    bool KeepReservedRecord();
    void EndRefused();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnNotes();
    void OnCitationOverview();
    void OnAddress();
    void OnMedia();
    void OnCitations();

private:
    // Frees a list of multimedia items.
    struct MediaListDeleter {
        void operator()(CMediaItem* list) const { DeleteMediaItemList(list); }
    };
    std::unique_ptr<CMediaItem, MediaListDeleter> m_newMedia;   // a new person's scrapbook until OK
    std::unique_ptr<CIndividual> m_pCreated;   // a new person's individual
    CIndividual* m_pIndividual = nullptr;      // the caller's (or m_pCreated)
    CFont m_headingFont;
    bool m_bHeld = false;          // the reserved record is still held back from the file (2)
    bool m_bKeepRefused = false;   // the file refused the commit of the held writes (1)
    bool m_bAskingCancel = false;  // Cancel's own question is up: it writes nothing

    DECLARE_MESSAGE_MAP()
};

#endif
