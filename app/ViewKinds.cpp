// app/ViewKinds.cpp
// See ViewKinds.h. Each kind has its real view: the family view, the
// pedigree view and the individual list.
#include "app/ViewKinds.h"

#include "db/engine/K5.h"
#include "media/MediaItems.h"
#include "views/FamilyView.h"
#include "views/IndividualView.h"
#include "views/PedigreeView.h"

// Maps the view kinds to their classes and gathers from a view what the commands need to know. A
// dynamic_cast picks the family or pedigree class, so null or a view of another class falls
// through to a neutral result. ReadViewState works in steps that build on each other: the kind,
// the selection, the box and its person, and last the parents and picture looked up from those
// numbers. PedigreePathToRoot needs no view, only a box lookup from its caller.
CRuntimeClass* ViewClassOfKind(int kind)
{
    switch (kind) {
    case 1: return RUNTIME_CLASS(CJXView);
    case 2: return RUNTIME_CLASS(CIndividualView);
    default: return RUNTIME_CLASS(CJXView2);
    }
}

namespace {

bool HasParent(LONG rin, int which)
{
    // Slot 0 takes the family's number, slots 1 and 2 the father's and mother's, so `which` must
    // be 0 or 1.
    int32_t family[3] = {};
    return rin > 0 && K5_GetRelation(rin, kRelParents, 0, family) && family[1 + which] > 0;
}

} // namespace

int SelectedBoxOf(CView* view)
{
    if (auto* f = dynamic_cast<CJXView2*>(view))
        return f->SelectedBox();
    if (auto* p = dynamic_cast<CJXView*>(view))
        return p->m_nCurrent;
    return -1;
}

LONG PedigreeBoxPersonOf(CView* view, int box)
{
    if (auto* p = dynamic_cast<CJXView*>(view))
        return p->m_data.Rin(box);
    return 0;
}

void SetClearHistory(CView* view)
{
    if (auto* f = dynamic_cast<CJXView2*>(view))
        f->ClearHistoryOnNextLoad();
    else if (auto* p = dynamic_cast<CJXView*>(view))
        p->m_bClearHistory = 1;
}

void ReadViewState(CView* view, int viewType, CommandState& s)
{
    // Without a live window the kind becomes -1 and the rest of the state keeps the caller's
    // values.
    s.viewType = view && view->m_hWnd ? viewType : -1;
    if (s.viewType == 2)
        s.selected = (LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0);
    if (s.viewType != 0 && s.viewType != 1)
        return;
    s.selected = (LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0);
    s.box = SelectedBoxOf(view);
    if (auto* f = dynamic_cast<CJXView2*>(view)) {
        // The family as the view shows it.
        s.boxPerson = f->SelectedBoxRin();
        s.viewMarriage = f->CurrentMarriage();
        s.primary = f->PrimaryRin();
        s.primaryMarriages = s.primary > 0 ? (int)f->m_family.m_marriages.size() : 0;
        s.marriageChildren = s.viewMarriage > 0 ? f->m_family.ChildCount() : 0;
    } else if (auto* p = dynamic_cast<CJXView*>(view)) {
        // The current box of the pedigree and its person's own family.
        s.boxPerson = p->m_data.Rin(s.box);
        s.viewMarriage = p->OwnFamilyOfBox(s.box);
    } else {
        return;
    }
    // The family view asks about its primary person, the pedigree about the person in the current
    // box. With no such person neither parent is reported missing.
    const LONG target = s.viewType == 0 ? s.primary : s.boxPerson;
    s.fatherMissing = target > 0 && !HasParent(target, 0);
    s.motherMissing = target > 0 && !HasParent(target, 1);
    if (s.viewType == 0) {
        // Command 32861: the current marriage for a child, else the
        // person's parents' family.
        const LONG person = s.box == 1 ? s.primary : s.boxPerson;
        int32_t family[3] = {};
        if (s.box == 5)
            s.personMarriage = s.viewMarriage;
        else if (person > 0 && K5_GetRelation(person, kRelParents, 0, family))
            s.personMarriage = family[0];
    }
    if (s.selected > 0) {
        SIZE size = {};
        s.hasPrimaryPicture = GetPrimaryPictureSize(s.selected, kKindIndividual, &size) == 1;
    }
}

std::vector<LONG> PedigreePathToRoot(int box, const std::function<LONG(int)>& personOfBox)
{
    std::vector<LONG> path;
    while (box > 0 && box <= 30) {
        // One step towards the root: from box 9 the loop visits 4, 1 and 0, and inserting in front
        // returns them as 0, 1, 4. Box 0 and numbers above 30 give an empty path.
        box = (box - 1) / 2;
        if (const LONG person = personOfBox(box))
            path.insert(path.begin(), person);
    }
    return path;
}
