// search/CustomFilterRules.h
// The rules of the custom filter dialog that need no window: which
// condition dialog builds a condition on a field (or a sub-field), the
// checking of a criteria list's order of conditions, connectors and
// parentheses, and how typed texts enter a condition (star patterns, texts
// not taken by an operator).
// Invariants:
//  (1) an empty list is valid; the first fault found is the one reported;
//  (2) a text not taken by the operator is left empty, never stale.
// Calls: FilterCriterion only.
#ifndef KYV_SEARCH_CUSTOMFILTERRULES_H
#define KYV_SEARCH_CUSTOMFILTERRULES_H

#include "search/FilterCriterion.h"

#include <vector>

// The condition dialogs, by what they ask.
enum ConditionDialog {
    kDlgNone,        // no condition on this field
    kDlgName,        // 345: operator, name part, two texts
    kDlgPlace,       // 411: operator, place level, two texts
    kDlgDate,        // 412: operator, two dates
    kDlgNumber,      // 416: operator, two record numbers
    kDlgCount,       // 353: operator, one count
    kDlgTemple,      // 354: operator, temple code
    kDlgText,        // 355: operator, two texts
    kDlgCode,        // 356: operator, a code from a list
    kDlgYesNo,       // 357: yes or no
    kDlgNotes,       // 358: operator, tag, text
    kDlgChooser,     // 418: a sub-field first, then its own dialog
    kDlgList,        // 420: an event type or a source from a list
    kDlgRepository,  // the repository list
};

// The dialog of a field id of the field list (sub-field choosers for
// 4813, 4825, 4834 and 4835).
ConditionDialog ConditionDialogOf(int fieldId);
// The dialog of a chosen sub-field of custom events (4776-4781) or of
// sources (4750-4762).
ConditionDialog SubFieldDialogOf(int subField);
// The value kind a dialog gives its criteria.
int16_t ValueKindOf(ConditionDialog dlg);

// The event category under which a date typed for a date field is read
// (it decides the status words and qualifiers the date may hold); 0 for
// fields without one of their own and for the date sub-fields.
int DateCategoryOf(int fieldId);

// The first fault of a list: the row to select (the list's size for the
// empty last row) and the message (text, caption); row -1 when the list
// is valid (1).
struct CriteriaFault {
    int row = -1;
    UINT textId = 0;
    UINT captionId = 0;
};
CriteriaFault ValidateCriteria(const std::vector<const FilterCriterion*>& list);

// A text typed under operator 0 or 1: "*text*" becomes "text" with the
// operator 2 or 3 (contains); a first star inside the text cuts it after
// the star; other texts stay. True when the operator changed.
bool NormalizeStarPattern(CString& text, int16_t& op);
CString RemoveStars(const CString& text);

// Stores the typed texts of a name (name dialog) or text-like (text and
// place dialogs) condition by its operator: the texts taken, patterns
// normalised or stars removed, the others emptied (2).
void TakeConditionTexts(FilterCriterion& c, bool nameDialog, const CString& text1, const CString& text2);

#endif
