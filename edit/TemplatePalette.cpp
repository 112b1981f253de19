// edit/TemplatePalette.cpp
// Palette building and the drop rules of the template editor.
#include "edit/TemplatePalette.h"

#include <vector>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "db/model/UserEvent.h"
#include "edit/GroupAttributes.h"
#include "edit/NameAttributes.h"
#include "lang/KyvRes.h"
#include "lang/ids/edit.h"
#include "lang/ids/prefs.h"

namespace {

CAttribute* AsAttribute(CUIObject* node) { return dynamic_cast<CAttribute*>(node); }

// Every custom event type of the open family file with the owner letter.
void AddEventTypes(CUserEventGroupAttribute* group, CTemplate& tmpl, char owner, int prefix)
{
    std::vector<int32_t> numbers;
    if (!K5_GetRecord(1, kKindEventTypeList, RecordRef(&numbers)))
        return;
    for (int32_t n : numbers) {
        CEventType type;
        // A type that cannot be loaded, or that has another owner letter, is skipped without
        // ending the loop.
        if (type.Load(n) && type.GetOwnerLetter() == owner)
            group->EnsureUserEventFields(&tmpl, 0, &type, prefix);
    }
}

// First node in pre-order from root for which the test holds.
template <class Test>
CAttribute* FirstInPreOrder(CAttribute* root, Test test)
{
    // A node is tested before its descendants, so when several match, the outermost on the first
    // matching branch wins. PaletteReceiver depends on this order.
    if (test(root))
        return root;
    for (POSITION pos = root->GetChildHeadPosition(); pos;)
        if (CAttribute* child = AsAttribute(root->GetNextChildAt(pos)))
            if (CAttribute* found = FirstInPreOrder(child, test))
                return found;
    return nullptr;
}

// Moves the children of the shell out, one by one, through insert; the
// shell is deleted. The last node inserted.
template <class Insert>
CAttribute* SpillChildren(CAttribute* shell, Insert insert)
{
    // The children are collected first, then detached from the shell without being deleted, so
    // that deleting the shell cannot take them along. From then on insert owns each child and must
    // place or delete it.
    std::vector<CAttribute*> children;
    for (POSITION pos = shell->GetChildHeadPosition(); pos;)
        if (CAttribute* a = AsAttribute(shell->GetNextChildAt(pos)))
            children.push_back(a);
    shell->ClearChildren(FALSE);
    CAttribute* last = nullptr;
    for (CAttribute* child : children)
        if (CAttribute* placed = insert(child))
            last = placed;
    delete shell;
    return last;
}

} // namespace

// The top itself counts as part of its subtree, and a null top contains nothing. The node is only
// compared by address, so null is allowed and gives false.
bool IsInSubtree(CAttribute* top, CAttribute* node)
{
    return top && FirstInPreOrder(top, [node](CAttribute* a) { return a == node; }) != nullptr;
}

void BuildTemplatePalette(CTemplateSource& palette, CTemplate& tmpl, int paletteId, int namedGroups, int prefix,
                          int showOrv, int withEventTypes)
{
    palette.ClearChildren(TRUE);
    palette.m_nTypeKey = paletteId;
    if (paletteId == kPaletteIndividuals) {
        CAttribute* personal = AsAttribute(palette.AddChild(new CPersonalGroupAttribute));
        personal->AddIdAttribute(&tmpl);
        personal->AddFullnameAttribute(&tmpl);
        for (int t : {2, 3})
            personal->AddDelimitedNameAttribute(&tmpl, t);
        for (int t : {4, 5, 6, 7})
            personal->AddValidatedNameAttribute(&tmpl, t);
        personal->AddNameAttribute(&tmpl, 9, 120);
        personal->AddNameAttribute(&tmpl, 8, 120);
        personal->AddNameAttribute(&tmpl, 10, 12);
        personal->AddNameAttribute(&tmpl, 11, 10);
        personal->AddGenderAttribute(&tmpl);
        CAttribute* events = AsAttribute(palette.AddChild(new CEventGroupAttribute));
        for (int key : {kKeyBirth, kKeyChristening, kKeyDeath, kKeyBurial})
            events->EnsureEventDateAndPlace(&tmpl, key, prefix);
        // The option affects the individual palette only; the marriage palette below gets its
        // ordinance group regardless.
        if (showOrv) {
            CAttribute* ordinances = AsAttribute(palette.AddChild(new COrdinanceGroupAttribute));
            ordinances->EnsureOrdinanceDateTempleAndPlace(&tmpl, kKeyBaptism, prefix);
            ordinances->EnsureOrdinanceDateAndTemple(&tmpl, kKeyEndowment, prefix);
            ordinances->EnsureOrdinanceDateAndTemple(&tmpl, kKeySealingParents, prefix);
        }
        // The custom-event group is added even when it gets no types, which still gives
        // OnNewEventType a group to add to.
        auto* user = static_cast<CUserEventGroupAttribute*>(palette.AddChild(new CUserEventGroupAttribute));
        if (withEventTypes)
            AddEventTypes(user, tmpl, 'I', prefix);
    } else {
        CAttribute* events = AsAttribute(palette.AddChild(new CEventGroupAttribute));
        events->EnsureEventDateAndPlace(&tmpl, kKeyMarriage, prefix);
        CAttribute* ordinances = AsAttribute(palette.AddChild(new COrdinanceGroupAttribute));
        ordinances->EnsureOrdinanceDateAndTemple(&tmpl, kKeySealingSpouse, prefix);
        auto* user = static_cast<CUserEventGroupAttribute*>(palette.AddChild(new CUserEventGroupAttribute));
        if (withEventTypes)
            AddEventTypes(user, tmpl, 'M', prefix);
    }
    if (namedGroups) {
        CAttribute* other = AsAttribute(palette.AddChild(new COtherGroupAttribute));
        other->AddChild(new CGroupNameAttribute(CString(LoadStringText(IDS_NAMED_GROUP_CAPTION).c_str())));
    }
}

CAttribute* PaletteReceiver(CAttribute& palette, CAttribute* node)
{
    if (!node || !node->CanBeDroppedInTemplate())
        return nullptr;
    // Only the first node that can contain the dragged one is asked to accept it. If that node
    // refuses, the result is null and later candidates are not tried.
    CAttribute* receiver = FirstInPreOrder(&palette, [node](CAttribute* a) { return a->CanContain(node) != FALSE; });
    return receiver && receiver->CanAcceptDrop(node) ? receiver : nullptr;
}

// Places the node after its nearest predecessor in key order. GetInsertPosition fills keys and
// returns the node's place in them; the search runs from there down to 0 and takes the last child
// having the first key found. With keys {10, 20, 30}, start 1 and children keyed 10, 10, 30, key
// 20 has no child, key 10 is found at index 1, and the node goes between the second 10 and the 30.
CAttribute* InsertSorted(CAttribute* receiver, CAttribute* node)
{
    std::vector<int> keys;
    const int start = receiver->GetInsertPosition(keys, node);
    int after = -1;   // insert at the front unless a key of the order is found
    if (start >= 0 && start < (int)keys.size())
        for (int k = start; k >= 0 && after < 0; --k)
            for (int i = receiver->GetChildCount() - 1; i >= 0; --i) {
                CAttribute* child = AsAttribute(receiver->GetChildAt(i));
                if (child && child->m_nTypeKey == keys[k]) {
                    after = i;
                    break;
                }
            }
    receiver->InsertChildAfter(after, node);
    return node;
}

// Takes ownership of the node in every case: it is placed, or emptied and deleted as a shell, or
// deleted when nothing can receive it.
CAttribute* DropOnPalette(CAttribute& palette, CAttribute* node)
{
    if (!node)
        return nullptr;
    // A shell's children are placed one by one, each under its own receiver, and those without one
    // are deleted. The result is the last child placed, or null if none was.
    if (!node->IsInsertedWhole())
        return SpillChildren(node, [&palette](CAttribute* child) -> CAttribute* {
            CAttribute* receiver = FirstInPreOrder(&palette, [child](CAttribute* a) { return a->CanContain(child) != FALSE; });
            if (!receiver) {
                delete child;
                return nullptr;
            }
            return InsertSorted(receiver, child);
        });
    CAttribute* receiver = PaletteReceiver(palette, node);
    if (!receiver) {
        delete node;
        return nullptr;
    }
    node->SetShowEventName(0);
    InsertSorted(receiver, node);
    if (receiver->KeepsChildrenSorted()) {
        // A child another child can contain goes under it (a place under its date).
        for (int i = receiver->GetChildCount() - 1; i >= 0; --i) {
            // Counting down keeps the indexes still to be visited valid when a child is taken out.
            // With a date at 0 and its place at 1, the place is checked first and moves under the
            // date, leaving only index 0.
            CAttribute* child = AsAttribute(receiver->GetChildAt(i));
            for (int j = 0; child && j < receiver->GetChildCount(); ++j) {
                CAttribute* other = AsAttribute(receiver->GetChildAt(j));
                if (other && other != child && other->CanContain(child)) {
                    receiver->RemoveChild(child, FALSE);
                    InsertSorted(other, child);
                    break;
                }
            }
        }
    }
    return node;
}

namespace {
// The node the drop test and the place are decided by: the node itself, or
// for a shell that only carries fields (a group), its first field.
CAttribute* DropProbe(CAttribute* node)
{
    if (!node || node->IsDroppedWhole())
        return node;
    return AsAttribute(node->GetChildAt(0));
}
} // namespace

// The node fits if the target accepts the drop and can contain it, or if the target's parent can,
// in which case it becomes a sibling. This only tests; ownership of the node stays with the
// caller.
bool TemplateAccepts(CAttribute& root, CAttribute* target, CAttribute* node)
{
    CAttribute* probe = DropProbe(node);
    if (!target || !probe || root.IsReadOnly())   // (4)
        return false;
    if (!target->CanAcceptDrop(probe))
        return false;
    if (target->CanContain(probe))
        return true;
    CAttribute* parent = AsAttribute(root.FindParentOf(target));
    return parent && parent->CanContain(probe);
}

CAttribute* DropInTemplate(CAttribute& root, CAttribute* target, CAttribute* node)
{
    if (!TemplateAccepts(root, target, node)) {
        delete node;
        return nullptr;
    }
    CAttribute* parent = target;
    int after = -1;   // first child of the target
    // TemplateAccepts has passed, so if the target cannot contain the node, its parent exists and
    // can; that is why the parent is used without a null test. The node goes right behind the
    // target: with the target at index 2, it becomes index 3.
    if (!target->CanContain(DropProbe(node))) {
        parent = AsAttribute(root.FindParentOf(target));
        after = parent->IndexOfChild(target);
    }
    if (node->IsDroppedWhole()) {
        node->SetShowEventName(node->GetChildCount() == 0 ? 1 : 0);
        parent->InsertChildAfter(after, node);
        return node;
    }
    // Only the first field was tested by DropProbe; the others follow it into the same parent.
    // Fields A, B, C end up as C, B, A.
    SpillChildren(node, [parent, after](CAttribute* child) -> CAttribute* {
        parent->InsertChildAfter(after, child);   // each at the same place: reverse order
        return child;
    });
    return parent;
}

void RemoveDraggedNode(CAttribute& root, CAttribute* node, bool fromPalette)
{
    if (!node)
        return;
    // A palette group of this kind stays and only loses its children; the same kind of node taken
    // from the template is removed whole.
    if (fromPalette && node->DeletesChildren()) {
        node->ClearChildren(TRUE);
        return;
    }
    if (CUIObject* parent = root.FindParentOf(node))
        parent->RemoveChild(node, TRUE);
}

UINT CheckTemplateComplete(CAttribute& tmpl, int paletteId)
{
    if (paletteId == kPaletteMarriages)
        return 0;
    // Both the name attribute found under 1 and the gender attribute are required; either one
    // missing gives the message id that OnOK shows.
    return tmpl.FindNameAttribute(1) && tmpl.FindGenderAttribute() ? 0 : IDS_TEMPLATE_NEEDS_NAME_SEX;
}
