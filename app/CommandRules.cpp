// app/CommandRules.cpp
// The command table's enable rules (see CommandRules.h): one row per id or
// id range naming its rule, and one function per rule.
#include "app/CommandRules.h"

#include "lang/KyvRes.h"

namespace {

// Each rule is a condition on CommandState alone, worked out in Enabled. A new rule needs a case
// there, or its commands fall through to the final return and are enabled in every state.
enum Rule {
    kAlways,
    kHasIndividuals,
    kFileOpen,
    kFileOpenWritable,
    kNoFileOrWritable,
    kSelection,
    kSelectionAnyView,   // a selected person in any of the three views
    kEditIndividual,     // selection, not the family view's marriage box
    kMoreThanOneIndividual,
    kScrapbook,
    kPrimaryPicture,
    kViewCommand,        // enabled with a file, checked for the current view type
    kFamilyUnlink,       // family view, a person in a box other than 0 and 1
    kDeleteIndividual,
    kAddFather,
    kAddMother,
    kAddSpouse,
    kAddChild,
    kNextSpouse,
    kNextChildren,
    kEditMarriage,
    kEditPersonMarriage,
    kHasMarriages,
    kDuplicateSources,
};

// Both ends of the range are included; a single command has the same id twice.
struct Row {
    UINT first, last;
    Rule rule;
};

// The first row that contains an id decides, so overlapping ranges would depend on row order.
// Ranges rest on the numeric order of the resource ids: renumbering a command, or adding one
// between two ends, can silently put it under that range's rule.
const Row kTable[] = {
    {ID_REPORTS, ID_REPORTS, kHasIndividuals},
    {ID_FAMILY_FILE_OPEN, ID_FAMILY_FILE_NEW, kAlways},
    {ID_BACKUP, ID_BACKUP, kHasIndividuals},
    {ID_RESTORE, ID_RESTORE, kAlways},
    {ID_GEDCOM_IMPORT, ID_GEDCOM_IMPORT, kNoFileOrWritable},
    {ID_GEDCOM_EXPORT, ID_GEDCOM_EXPORT, kHasIndividuals},
    {ID_EDIT_INDIVIDUAL, ID_EDIT_INDIVIDUAL, kEditIndividual},
    {ID_PREFERENCES, ID_PREFERENCES, kAlways},
    {ID_ADD_UNRELATED, ID_ADD_UNRELATED, kFileOpenWritable},
    {ID_GO_TO_RECORD, ID_GO_TO_RECORD, kHasIndividuals},
    {ID_MATCH_MERGE, ID_MATCH_MERGE, kMoreThanOneIndividual},
    {ID_CHECK_REPAIR, ID_CHECK_REPAIR, kAlways},
    {ID_FAMILY_FILE_CLOSE, ID_FAMILY_FILE_CLOSE, kFileOpen},
    {ID_NOTES, ID_NOTES, kSelection},
    {ID_SCRAPBOOK, ID_SCRAPBOOK, kScrapbook},
    {ID_PICTURE_WINDOW, ID_PICTURE_WINDOW, kPrimaryPicture},
    {ID_DELETE_FAMILY_FILE, ID_DELETE_FAMILY_FILE, kAlways},
    {ID_VIEW_PEDIGREE, ID_VIEW_INDIVIDUAL_LIST, kViewCommand},
    {ID_FAMILY_UNLINK, ID_FAMILY_UNLINK, kFamilyUnlink},
    {ID_DELETE_INDIVIDUAL, ID_DELETE_INDIVIDUAL, kDeleteIndividual},
    {ID_ADD_FATHER, ID_ADD_FATHER, kAddFather},
    {ID_ADD_FATHER_2, ID_ADD_FATHER_2, kAddFather},
    {ID_ADD_MOTHER, ID_ADD_MOTHER, kAddMother},
    {ID_ADD_MOTHER_2, ID_ADD_MOTHER_2, kAddMother},
    {ID_ADD_SPOUSE, ID_ADD_SPOUSE, kAddSpouse},
    {ID_ADD_CHILD, ID_ADD_CHILD, kAddChild},
    {ID_NEXT_SPOUSE, ID_NEXT_SPOUSE, kNextSpouse},
    {ID_NEXT_CHILDREN, ID_NEXT_CHILDREN, kNextChildren},
    {ID_EDIT_MARRIAGE, ID_EDIT_MARRIAGE, kEditMarriage},
    {ID_EDIT_PERSON_MARRIAGE, ID_EDIT_PERSON_MARRIAGE, kEditPersonMarriage},
    {ID_FAMILY_LIST, ID_FAMILY_LIST, kSelection},
    {ID_PERSON_LIST, ID_PERSON_LIST, kHasIndividuals},
    {ID_WEB_PAGE_EXPORT, ID_WEB_PAGE_EXPORT, kHasIndividuals},
    {ID_SOUNDEX, ID_DATE_CALCULATOR, kAlways},
    {ID_GO_REMEMBERED, ID_GO_REMEMBERED, kHasIndividuals},
    {ID_RELATIONSHIP, ID_RELATIONSHIP, kHasIndividuals},
    {ID_REPOSITORY_LIST, ID_SOURCE_LIST, kAlways},
    {ID_CAPITALISE, ID_CAPITALISE, kHasIndividuals},
    {ID_FILE_INFORMATION, ID_FILE_INFORMATION, kFileOpen},
    {ID_WEB_LINK_1, ID_WEB_LINK_2, kAlways},
    {ID_MAKE_PRIMARY, ID_MAKE_PRIMARY, kAlways},
    {ID_VIEW_FAMILY, ID_VIEW_FAMILY, kViewCommand},
    {ID_PERSON_LIST_2, ID_PERSON_LIST_2, kHasIndividuals},
    {ID_ADDON_FIRST, ID_ADDON_LAST, kAlways},
    {ID_NEXT_VIEW, ID_NEXT_VIEW, kAlways},
    {ID_MARRIAGE_LIST, ID_MARRIAGE_LIST, kHasMarriages},
    {ID_SPOUSE_CHOICE, ID_HELP_TOPIC, kAlways},
    {ID_MERGE_SOURCES, ID_MERGE_SOURCES, kDuplicateSources},
    {ID_WEB_LINK_3, ID_USER_GUIDE, kAlways},
    {ID_SEARCH_REPLACE, ID_SEARCH_REPLACE, kAlways},
    {ID_WEB_SEARCH_FIRST, ID_WEB_SEARCH_SITE4, kSelectionAnyView},
    {ID_FAMILY_FILE_SAVE_AS, ID_FAMILY_FILE_SAVE_AS, kFileOpen},
    {ID_WEB_LINK_4, ID_WEB_LINK_4, kAlways},
    {ID_ORDINANCE_EXPORT, ID_ORDINANCE_EXPORT, kHasIndividuals},
    {ID_ADD_MARRIAGE, ID_ADD_MARRIAGE, kFileOpenWritable},
    {ID_INDIVIDUAL_EVENT_TYPES, ID_INDIVIDUAL_EVENT_TYPES, kAlways},
    {ID_MARRIAGE_EVENT_TYPES, ID_MARRIAGE_EVENT_TYPES, kAlways},
    {ID_LESSONS, ID_LESSONS, kAlways},
    {ID_TEXT_VIEWER, ID_TEXT_VIEWER, kAlways},
    {ID_VERSION_CHECK, ID_VERSION_CHECK, kAlways},
    {ID_ORDINANCE_IMPORT, ID_ORDINANCE_IMPORT, kFileOpenWritable},
    {ID_APP_ABOUT, ID_APP_ABOUT, kAlways},
};

// An open file without individuals fails this test but still passes kFileOpen.
bool HasIndividuals(const CommandState& s) { return s.fileOpen && s.individuals > 0; }
// View types are 0 for the family view, 1 for the pedigree view and 2 for the individual list;
// ViewTypeOf gives the same numbers.
bool Family(const CommandState& s) { return s.viewType == 0; }
bool Pedigree(const CommandState& s) { return s.viewType == 1; }
// The individual list is left out even when a person is selected there; kSelectionAnyView covers
// that case.
bool Selection(const CommandState& s) { return (Family(s) || Pedigree(s)) && s.selected != 0; }
// A person in the family view's selected box, the marriage box excluded.
bool FamilyPersonBox(const CommandState& s) { return Family(s) && s.box != 1 && s.boxPerson != 0; }
// The person the add-relative commands work on is there.
bool RelativeTarget(const CommandState& s)
{
    // In the family view the primary person counts whichever box is selected, while the pedigree
    // view needs a person in the selected box.
    return (Family(s) && s.primary != 0) || (Pedigree(s) && s.boxPerson != 0);
}

// Meant for ids of kViewCommand rows only, as every id other than the two named gives 0, the
// family view.
int ViewTypeOf(UINT id) { return id == ID_VIEW_PEDIGREE ? 1 : id == ID_VIEW_INDIVIDUAL_LIST ? 2 : 0; }

bool Enabled(Rule rule, const CommandState& s)
{
    switch (rule) {
    case kAlways: return true;
    case kHasIndividuals: return HasIndividuals(s);
    // View commands need only an open file, so the view can be switched even while the file has no
    // individuals.
    case kFileOpen: case kViewCommand: return s.fileOpen;
    case kFileOpenWritable: return s.fileOpen && s.writable;
    // Without a file the writable flag doesn't matter; only an open file that is not writable
    // disables the command.
    case kNoFileOrWritable: return !s.fileOpen || s.writable;
    case kSelection: return Selection(s);
    case kSelectionAnyView: return s.viewType >= 0 && s.viewType <= 2 && s.selected > 0;
    // Box 1 of the family view is the marriage box, so a selected person does not enable the
    // command while that box is chosen.
    case kEditIndividual: return Selection(s) && !(Family(s) && s.box == 1);
    case kMoreThanOneIndividual: return s.fileOpen && s.individuals > 1;
    // The pedigree view and the individual list need no chosen person here, but the family view
    // needs a person in a box other than 1.
    case kScrapbook: return HasIndividuals(s) && (Pedigree(s) || s.viewType == 2 || FamilyPersonBox(s));
    case kPrimaryPicture: return s.hasPrimaryPicture;
    // FamilyPersonBox already rules out box 1, so this adds only box 0: a person in box 2 can be
    // unlinked, one in box 0 cannot.
    case kFamilyUnlink: return FamilyPersonBox(s) && s.box != 0;
    case kDeleteIndividual:
    // Shared by both rules: the selected box must hold a person, and in the family view it must
    // not be the marriage box.
    case kAddSpouse: return (Pedigree(s) && s.boxPerson != 0) || FamilyPersonBox(s);
    case kAddFather: return RelativeTarget(s) && s.fatherMissing;
    case kAddMother: return RelativeTarget(s) && s.motherMissing;
    case kAddChild:
        // FamilyPersonBox is false for the marriage box, so the middle term lets a child be added
        // from there too, provided there is a primary person.
        return (Pedigree(s) && s.boxPerson != 0) || (Family(s) && s.box == 1 && s.primary != 0) || FamilyPersonBox(s);
    // With a single marriage there is no other spouse to move to, so the count must be at least 2.
    case kNextSpouse: return Family(s) && s.primaryMarriages > 1;
    case kNextChildren: return Family(s) && s.marriageChildren > 1;
    case kEditMarriage: return (Pedigree(s) || Family(s)) && s.viewMarriage != 0;
    case kEditPersonMarriage: return Family(s) && s.personMarriage != 0;
    case kHasMarriages: return s.fileOpen && s.marriages > 0;
    case kDuplicateSources: return s.fileOpen && s.highestSource > 1;
    }
    // Each enumerator returns above, so this is reached only by a rule that has no case.
    return true;
}

} // namespace

// Returns false and leaves ui untouched when no row holds the id, so the caller can tell an
// unknown command from a disabled one.
bool CommandRule(UINT id, const CommandState& s, CommandUi& ui)
{
    for (const Row& row : kTable) {
        if (id < row.first || id > row.last)
            continue;
        ui.enabled = Enabled(row.rule, s);
        // -1 marks a command that has no check state, as distinct from 0 for a view command that
        // is unchecked. With a file open in the pedigree view, ID_VIEW_PEDIGREE gets 1 and
        // ID_VIEW_FAMILY gets 0; without a file both get 0.
        ui.checked = row.rule == kViewCommand ? (s.fileOpen && s.viewType == ViewTypeOf(id) ? 1 : 0) : -1;
        return true;
    }
    return false;
}
