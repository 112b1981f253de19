// views/ListColumns.cpp
// See ListColumns.h.
#include "views/ListColumns.h"

#include "edit/GroupAttributes.h"
#include "edit/NameAttributes.h"
#include "lang/KyvRes.h"

namespace {

// Title string ids of the column menu (its command ids).
enum : UINT {
    kCmdId = 8915, kCmdFullname = 3829, kCmdCvn = 3740, kCmdReference = 3738, kCmdSex = 3737,
    kCmdBirth = 3710, kCmdChristening = 3711, kCmdDeath = 3712, kCmdBurial = 3713,
    kCmdBaptism = 7101, kCmdEndowment = 7207, kCmdSealingParents = 3715,
};

// Ties a menu command to the key of its field, so that the search for missing fields and the
// adding of a chosen event work from one table.
struct EventEntry {
    UINT command;
    int key;
};
const EventEntry kEvents[] = {
    {kCmdBirth, kKeyBirth}, {kCmdChristening, kKeyChristening}, {kCmdDeath, kKeyDeath}, {kCmdBurial, kKeyBurial}};
const EventEntry kOrdinances[] = {
    {kCmdBaptism, kKeyBaptism}, {kCmdEndowment, kKeyEndowment}, {kCmdSealingParents, kKeySealingParents}};

const int kExtraNameWidth = 120;   // pixels, the CVN and reference-number columns

// The search ends at the first match, and the pointer it returns serves as the yes or no.
bool HasFullname(CAttribute& root) { return root.FindFirst([](CAttribute* a) { return a->IsFullnameAttribute(); }); }

} // namespace

// The walk counts nodes in counter, which must start at 0. A negative column is stopped here
// because ColumnCount uses -1 as the number that matches nothing.
CAttribute* ColumnField(CAttribute& root, int column)
{
    int counter = 0;
    return column >= 0 ? root.FindByColumn(column, counter) : nullptr;
}

int ColumnCount(CAttribute& root)
{
    int counter = 0;
    root.FindByColumn(-1, counter);   // walks every node without a match
    return counter;
}

// Unsortable fields are skipped before their key is compared. With keys 5, 7, 9 and only 5
// unsortable, sort key 9 gives column 2, while sort key 5 gives column 1, the first sortable one.
int ResolveSortColumn(CAttribute& root, DWORD sortKey)
{
    const int count = ColumnCount(root);
    int firstSortable = -1;
    for (int column = 0; column < count; ++column) {
        CAttribute* field = ColumnField(root, column);
        if (!field || field->m_nSortState == 0)
            continue;
        if (field->GetKey() == sortKey)
            return column;
        if (firstSortable < 0)
            firstSortable = column;
    }
    return firstSortable;
}

std::vector<UINT> MissingColumnCommands(CAttribute& root, bool showOrdinances)
{
    std::vector<UINT> commands;
    if (!root.FindIdAttribute())
        commands.push_back(kCmdId);
    if (!HasFullname(root))
        commands.push_back(kCmdFullname);
    if (!root.FindGenderAttribute())
        commands.push_back(kCmdSex);
    // One missing half is enough to offer the event again; the ordinances below are judged by
    // their date alone.
    for (const EventEntry& e : kEvents)
        if (!root.FindDateAttribute(0, e.key) || !root.FindPlaceAttribute(0, e.key))
            commands.push_back(e.command);
    if (showOrdinances)
        for (const EventEntry& e : kOrdinances)
            if (!root.FindDateAttribute(0, e.key))
                commands.push_back(e.command);
    if (!root.FindNameAttribute(kKeyCvn))
        commands.push_back(kCmdCvn);
    if (!root.FindNameAttribute(kKeyReference))
        commands.push_back(kCmdReference);
    return commands;
}

// True means that the command was recognised, not that a field was added: the name cases return it
// even when AddNameAttribute gives null. New commands need a case here or an entry in kEvents, and
// a matching test in MissingColumnCommands.
bool AddColumnField(CAttribute& root, UINT command)
{
    switch (command) {
    case kCmdId: root.AddChild(new CIdAttribute); return true;
    case kCmdFullname: root.AddChild(new CFullnameAttribute); return true;
    case kCmdSex: root.AddChild(new CGenderAttribute); return true;
    case kCmdCvn:
    case kCmdReference:
        if (CAttribute* name = root.AddNameAttribute(&root, command == kCmdCvn ? kKeyCvn : kKeyReference, 120))
            name->m_nColumnWidth = kExtraNameWidth;
        return true;
    case kCmdBaptism: root.EnsureOrdinanceDateTempleAndPlace(&root, kKeyBaptism, 1); return true;
    case kCmdEndowment: root.EnsureOrdinanceDateAndTemple(&root, kKeyEndowment, 1); return true;
    case kCmdSealingParents: root.EnsureOrdinanceDateAndTemple(&root, kKeySealingParents, 1); return true;
    default:
        // Events share one path through the table; a command found in neither the cases nor the
        // table leaves the tree untouched.
        for (const EventEntry& e : kEvents)
            if (e.command == command) {
                root.EnsureEventDateAndPlace(&root, e.key, 1);
                return true;
            }
        return false;
    }
}
