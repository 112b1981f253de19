// edit/EditScreens.cpp
// See EditScreens.h.
#include "edit/EditScreens.h"

#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "edit/EditIndividualDlg.h"
#include "edit/EditMarriageDlg.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"

namespace {

// Runs the screen on the individual (null: a new person) with the presets.
int RunIndividualScreen(CWnd* parent, CIndividual* person, const EditIndividualOptions& options, LONG* savedRin,
                        CIndividual* savedCopy)
{
    // The fourth argument is 1 exactly when no person was given, so a null person is what makes
    // this an add.
    CEditIndividualDlg dlg(parent, person, nullptr, person ? 0 : 1, options.parentsMarriage);
    if (!options.title.IsEmpty())
        dlg.m_title = options.title;
    else if (options.titleId)
        dlg.m_title = LoadStringText(options.titleId).c_str();
    dlg.m_presetSurname = options.presetSurname;
    // Zero is a real choice here (male), so the test is for a negative value and not for zero.
    if (options.sexPreset >= 0)
        dlg.m_nSexPreset = options.sexPreset;
    if (options.hasSpouses >= 0)
        dlg.m_bHasSpouses = options.hasSpouses;
    dlg.m_bOpenedFromView = options.openedFromView;
    dlg.m_nRelationToView = options.relationToView;
    const int result = (int)dlg.DoModal();
    // Every result other than IDOK, and an IDOK without an individual, becomes IDCANCEL before the
    // outputs are touched, so the caller's number and object keep their old values.
    if (result != IDOK || !dlg.GetIndividual())
        return IDCANCEL;
    if (savedRin)
        *savedRin = dlg.GetIndividual()->GetRecordNumber();
    // When the screen worked on the caller's own object there is nothing to copy. Otherwise the
    // copy happens here while dlg still exists, and the record number is set explicitly after the
    // data.
    if (savedCopy && savedCopy != dlg.GetIndividual()) {
        savedCopy->CopyData(*dlg.GetIndividual());
        savedCopy->SetRecordNumber(dlg.GetIndividual()->GetRecordNumber());
    }
    return IDOK;
}

} // namespace

int EditIndividualWith(CWnd* parent, LONG rin, const EditIndividualOptions& options, LONG* savedRin)
{
    if (rin <= 0)
        return RunIndividualScreen(parent, nullptr, options, savedRin, nullptr);
    CIndividual person;
    // A record that cannot be loaded gives IDCANCEL without opening the screen, which the caller
    // cannot tell from a user's cancel.
    if (!person.Load(rin))
        return IDCANCEL;
    return RunIndividualScreen(parent, &person, options, savedRin, nullptr);
}

int EditIndividual(CWnd* parent, LONG rin, UINT titleId, LONG* savedRin)
{
    EditIndividualOptions options;
    options.titleId = titleId;
    return EditIndividualWith(parent, rin, options, savedRin);
}

int EditIndividualObject(CWnd* parent, CIndividual& person, const EditIndividualOptions& options)
{
    // For a new person the object's present contents do not reach the screen; only the options do.
    // The object is still passed as the copy target, so it is filled after IDOK.
    const bool add = person.GetRecordNumber() <= 0;
    return RunIndividualScreen(parent, add ? nullptr : &person, options, nullptr, &person);
}

int EditMarriage(CWnd* parent, LONG mrin)
{
    CMarriage marriage;
    // There is no add path for marriages: a number of 0 or less is refused before any load.
    if (mrin <= 0 || !marriage.Load(mrin))
        return IDCANCEL;
    CEditMarriageDlg dlg(parent, &marriage);
    const int result = (int)dlg.DoModal();
    // Tested before the dialog result, so a deletion is reported as IDABORT whichever way the
    // screen was closed.
    if (dlg.m_bDeleted)
        return IDABORT;
    return result == IDOK ? IDOK : IDCANCEL;
}
