// edit/NotesCommand.cpp
// See NotesCommand.h.
#include "edit/NotesCommand.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "edit/NoteTagsDlg.h"
#include "edit/NotesEditorDlg.h"
#include "lang/KyvRes.h"

namespace {

// Loads one record by number and runs the matching notes dialog on it, telling the caller whether
// notes changed. Marriages go straight to the editor with both spouses in the title; otherwise the
// record is loaded as an individual and shown in the tag list or the editor. The record objects
// are local and outlive the modal dialogs that point to them.
const int kTitleNameChars = 60;

// The display name of a spouse, string 7079 for none.
CString SpouseName(LONG rin)
{
    CIndividual p;
    if (rin > 0 && p.Load(rin) == 1)
        return p.FormatDisplayName(0, kTitleNameChars, 0, nullptr);
    return LoadStringText(IDS_UNKNOWN).c_str();
}

} // namespace

INT_PTR EditRecordNotes(CWnd* parent, LONG number, RecordKind kind, int callerKind, bool useTagList, LONG viewPerson)
{
    if (number <= 0)
        return IDCANCEL;
    if (kind == kKindMarriage) {
        CMarriage marriage;
        if (marriage.Load(number) != 1)
            return IDCANCEL;
        CNotesDlg dlg(parent, &marriage, 'M', 0);
        // The temporary names live until the end of this statement, so their pointers are valid
        // while Format reads them.
        dlg.m_strTitle.Format(IDS_FAM_MARRIAGE_NOTES, (const wchar_t*)SpouseName(marriage.m_nHusband),
                              (const wchar_t*)SpouseName(marriage.m_nWife));
        dlg.m_pCaller = parent;
        dlg.m_nCallerKind = callerKind;
        return dlg.DoModal();
    }
    CIndividual person;
    if (person.Load(number) != 1)
        return IDCANCEL;
    if (useTagList) {
        const LONG before = person.GetNoteLink();
        CNoteTagsDlg tags(parent, &person, 0);
        tags.m_pCaller = parent;
        tags.m_nCallerKind = callerKind;
        tags.m_nViewPerson = viewPerson;
        tags.DoModal();
        // The tag list closes with Cancel even after edits, so its dialog result is ignored. The
        // changed flag or a different note link decides instead.
        return tags.m_bNotesChanged || person.GetNoteLink() != before ? IDOK : IDCANCEL;
    }
    CNotesDlg dlg(parent, &person, 'I', 0);
    dlg.m_pCaller = parent;
    dlg.m_nCallerKind = callerKind;
    dlg.m_nViewPerson = viewPerson;
    return dlg.DoModal();
}
