// views/FamilyViewHost.h
// What the family view needs from the layers above it and from dialogs
// that come with later work: the application's bookkeeping of its views,
// the person status line, and the edit screens, notes, scrapbook, picture
// window, family list, marriage choice and order dialogs.
// The application installs its host at start-up. The default host keeps no
// bookkeeping, runs the family list, the spouse choice and the order
// dialogs of this layer, the notes of the edit layer and the scrapbook,
// shows the picture window of the media layer, and answers the other
// dialogs with the "not built yet" message.
// Invariants:
//  (1) FamilyViewHost() always returns a usable host (the default when none
//      or null is installed);
//  (2) a dialog answer of "cancelled" changes nothing in the family file.
// Calls: the program's message box (defaults only).
#ifndef KYV_VIEWS_FAMILYVIEWHOST_H
#define KYV_VIEWS_FAMILYVIEWHOST_H

#include "db/model/RecordKinds.h"

#include <windows.h>

class CView;
class CIndividual;

class IFamilyViewHost {
public:
    virtual ~IFamilyViewHost() = default;

    // ---- Bookkeeping of the application ----
    // The view became the active view of its type (0 family).
    virtual void ViewActivated(CView* pView, int viewType);
    // The view is being destroyed.
    virtual void ViewGone(CView* pView, int viewType);
    // True once after the application asked the next new view to maximise
    // its child frame.
    virtual bool TakeMaximizeRequest();
    // Status pane 0 (the relationship text), 1 and 2 for the person (null:
    // none) and the marriage the view reports.
    virtual void ShowPersonStatus(CIndividual* pPerson);

    // ---- Dialogs of later work ----
    // The edit-individual screen on the person (record number 0: a new
    // person) with the title string; IDOK when the person was written.
    virtual int EditIndividual(CIndividual& person, UINT titleId);
    // The edit-marriage screen; IDOK, IDCANCEL, or IDABORT when the screen
    // deleted the marriage.
    virtual int EditMarriage(LONG mrin);
    // Notes of a record (kind 100 or 102): the note tags list (preference
    // NoteTool, individuals) or the notes editor.
    virtual void EditNotes(LONG number, RecordKind kind);
    virtual void Scrapbook(LONG rin);
    // The picture window with the person's primary picture: one window for
    // the application, reloaded while it is open, else made anew.
    virtual void ShowPicture(LONG rin);
    // The family list of the primary individual: the chosen person, 0 when
    // cancelled, -1 when the list is not there (the caller falls back to
    // the first child; a host of a test may answer so).
    virtual LONG ChooseFromFamilyList(LONG primary);
    // The marriage choice (dialog 390) among the person's marriages: the
    // chosen marriage, 0 when cancelled.
    virtual LONG ChooseMarriage(LONG rin, LONG current);
    // The children-order (mode 1, on a marriage) or spouse-order (mode 0,
    // on an individual) dialog: the new position, -1 when cancelled.
    virtual int ChooseOrder(int mode, LONG number, int position);
};

// Installs the host (null: the default); the previous one, or null.
IFamilyViewHost* SetFamilyViewHost(IFamilyViewHost* host);
// The installed host; keeps (1).
IFamilyViewHost& FamilyViewHost();

// The "not built yet" message naming what is missing.
void ShowNotBuiltYetMessage(const wchar_t* what);

#endif
