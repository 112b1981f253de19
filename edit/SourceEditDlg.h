// edit/SourceEditDlg.h
// The source editor (dialog 373): title (required), author, publication
// facts, call number, source text, notes, the italic and parentheses flags,
// the repository (chosen in the repository list) and the picture, with a
// live preview of the formatted source text with its title in italics.
// Invariants:
//  (1) the fixed texts are stored only when they fit their fields' bytes;
//      a longer text is cut at a character boundary and the user is told;
//  (2) the stored source is passed on to the document's source-list cache,
//      so every source list shows its title as stored;
//  (3) storing checks the edit password; a read-only family file disables OK.
// Calls: K5_GetRecord, K5_AddRecord, K5_UpdateRecord, the repository list,
// the picture dialog, the edit password, the message function.
#ifndef KYV_EDIT_SOURCEEDITDLG_H
#define KYV_EDIT_SOURCEEDITDLG_H

#include "db/model/SourceRecords.h"
#include "ui/KyvDialog.h"

class CSourceEditDlg : public CKyvDialog {
public:
    // number: the source to edit, 0 for a new one.
    CSourceEditDlg(CWnd* pParent, LONG number);

    LONG m_nRecord = 0;     // the source; set for a new one after OK
    SourceRecord m_src;     // as stored after OK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnFieldChange();
    void OnChooseRepository();
    void OnPictures();
    DECLARE_MESSAGE_MAP()

private:
    // The fields as a source record (no other information).
    void ReadFields(SourceRecord& src);
    void ShowRepository();
    void UpdatePreview();
    void MarkPictures();

    bool m_bFilling = false;
};

#endif
