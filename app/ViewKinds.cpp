// app/ViewKinds.cpp
// See ViewKinds.h. The family view is the real one; until the pedigree and
// list views are built the least view of app/SummaryView.h stands in for
// those two kinds.
#include "app/ViewKinds.h"

#include "app/SummaryView.h"
#include "db/engine/K5.h"
#include "media/MediaItems.h"
#include "views/FamilyView.h"

CRuntimeClass* ViewClassOfKind(int kind)
{
    switch (kind) {
    case 1: return RUNTIME_CLASS(CPedigreeSummaryView);
    case 2: return RUNTIME_CLASS(CListSummaryView);
    default: return RUNTIME_CLASS(CJXView2);
    }
}

namespace {

bool HasParent(LONG rin, int which)
{
    int32_t family[3] = {};
    return rin > 0 && K5_GetRelation(rin, 103, 0, family) && family[1 + which] > 0;
}

} // namespace

int SelectedBoxOf(CView* view)
{
    if (auto* f = dynamic_cast<CJXView2*>(view))
        return f->SelectedBox();
    if (auto* v = dynamic_cast<CSummaryView*>(view))
        return v->m_nViewType == 2 ? -1 : v->m_nSelectedBox;
    return -1;
}

LONG PedigreeBoxPersonOf(CView* view, int box)
{
    auto* v = dynamic_cast<CSummaryView*>(view);
    return v && v->m_nViewType == 1 ? v->BoxPerson(box) : 0;
}

void SetClearHistory(CView* view)
{
    if (auto* f = dynamic_cast<CJXView2*>(view))
        f->ClearHistoryOnNextLoad();
    else if (auto* v = dynamic_cast<CSummaryView*>(view))
        v->m_bClearHistory = 1;
}

void ReadViewState(CView* view, int viewType, CommandState& s)
{
    s.viewType = view && view->m_hWnd ? viewType : -1;
    if (s.viewType != 0 && s.viewType != 1)
        return;
    s.selected = (LONG)view->SendMessage(0x806E, 0, 0);
    s.box = SelectedBoxOf(view);
    if (auto* f = dynamic_cast<CJXView2*>(view)) {
        // The family as the view shows it.
        s.boxPerson = f->SelectedBoxRin();
        s.viewMarriage = f->CurrentMarriage();
        s.primary = f->PrimaryRin();
        s.primaryMarriages = s.primary > 0 ? (int)f->m_family.m_marriages.size() : 0;
        s.marriageChildren = s.viewMarriage > 0 ? f->m_family.ChildCount() : 0;
    } else if (auto* v = dynamic_cast<CSummaryView*>(view)) {
        s.boxPerson = v->BoxPerson(s.box);
        s.viewMarriage = v->CurrentMarriage();
    } else {
        return;
    }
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
        else if (person > 0 && K5_GetRelation(person, 103, 0, family))
            s.personMarriage = family[0];
    }
    if (s.selected > 0) {
        SIZE size = {};
        s.hasPrimaryPicture = GetPrimaryPictureSize(s.selected, 100, &size) == 1;
    }
}

std::vector<LONG> PedigreePathToRoot(int box, const std::function<LONG(int)>& personOfBox)
{
    std::vector<LONG> path;
    while (box > 0 && box <= 30) {
        box = (box - 1) / 2;
        if (const LONG person = personOfBox(box))
            path.insert(path.begin(), person);
    }
    return path;
}
