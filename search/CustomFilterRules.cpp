// search/CustomFilterRules.cpp
// Window-free rules of the custom filter dialog (CustomFilterRules.h).
#include "search/CustomFilterRules.h"

#include "lang/KyvRes.h"

// Turns field and sub-field ids into the dialog that asks for the condition and that dialog into
// the criterion's value kind, checks the order of a criteria list, and stores typed texts.
// ValidateCriteria is one pass with two pieces of state: whether a condition is due next and how
// many parentheses are open. TakeConditionTexts fills a criterion in place, through
// NormalizeStarPattern for operators 0 and 1 and RemoveStars for the others.
ConditionDialog ConditionDialogOf(int id)
{
    switch (id) {
    case 4800: return kDlgName;
    case 4801:
    case 4829: return kDlgNumber;
    case 4802:
    case 4828:
    case 4832: return kDlgCode;
    case 4803: case 4805: case 4807: case 4809: case 4811: case 4827: case 4830:
    case 4870: case 4873: case 4875: case 4877: case 4879: return kDlgDate;
    case 4804: case 4806: case 4808: case 4810: case 4812: case 4831: return kDlgPlace;
    case 4814: case 4826: case 4847: case 4872: case 4881: case 4882: case 4883: return kDlgYesNo;
    case 4824:
    case 4833: return kDlgNotes;
    case 4844: case 4845: case 4846: return kDlgCount;
    case 4871: case 4874: case 4876: case 4878: case 4880: return kDlgTemple;
    case 4813: case 4835: case 4825: case 4834: return kDlgChooser;
    default: break;
    }
    // EvaluateField tests the same two ranges before it calls TypedText, so an id added here needs
    // a branch there too, or its condition evaluates to 0.
    if ((id >= 4815 && id <= 4823) || (id >= 4836 && id <= 4843)) return kDlgText;
    return kDlgNone;
}

ConditionDialog SubFieldDialogOf(int sub)
{
    switch (sub) {
    case 4776:
    case 4759: return kDlgDate;
    case 4777: return kDlgPlace;
    case 4778: return kDlgText;
    case 4779:
    case 4780: return kDlgYesNo;
    case 4781:
    case 4751: return kDlgList;
    case 4754: return kDlgRepository;
    default: break;
    }
    // 4751, 4754 and 4759 lie inside this range but have left through the switch.
    return sub >= 4750 && sub <= 4762 ? kDlgText : kDlgNone;
}

int DateCategoryOf(int fieldId)
{
    switch (fieldId) {
    case 4809: return 5;
    case 4830: return 4;
    case 4870:
    case 4873:
    case 4875: return 1;
    case 4877: return 2;
    case 4879: return 3;
    default: return 0;
    }
}

int16_t ValueKindOf(ConditionDialog dlg)
{
    switch (dlg) {
    case kDlgDate: return kCritDate;
    case kDlgName: return kCritName;
    case kDlgPlace: return kCritPlace;
    case kDlgNumber:
    case kDlgCount: return kCritNumber;
    case kDlgText: return kCritText;
    case kDlgYesNo: return kCritYesNo;
    case kDlgCode:
    case kDlgList: return kCritCode;
    case kDlgNotes: return kCritNotes;
    case kDlgTemple: return kCritTemple;
    case kDlgRepository: return kCritRepository;
    // A chooser has no kind of its own; the kind comes from the dialog of the sub-field picked in
    // it.
    default: return kCritNone;
    }
}

CriteriaFault ValidateCriteria(const std::vector<const FilterCriterion*>& list)
{
    bool expectCondition = true;
    int open = 0;
    for (int row = 0; row < (int)list.size(); ++row) {
        const int id = list[(size_t)row]->m_nField;
        const bool connector = id == kCritAnd || id == kCritOr;
        if (id == kCritOpen) {
            // An open parenthesis stands where a condition may stand and leaves one still due, so
            // "( )" is reported at its closing row.
            if (!expectCondition) return {row, IDS_FILTER_CONNECTOR_EXPECTED, IDS_FILTER_PARENTHESIS};
            ++open;
        } else if (id == kCritClose) {
            if (expectCondition) return {row, IDS_FILTER_CLOSE_TOO_EARLY, IDS_FILTER_PARENTHESIS};
            if (open == 0) return {row, IDS_FILTER_CLOSE_UNMATCHED, IDS_FILTER_PARENTHESIS};
            // No condition is due after a close, so the finished group counts as one condition and
            // a connector may follow.
            --open;
        } else if (connector) {
            if (expectCondition) return {row, IDS_FILTER_CONDITION_EXPECTED, IDS_FILTER_CONNECTOR};
            expectCondition = true;
        } else {
            if (!expectCondition) return {row, IDS_FILTER_CONNECTOR_EXPECTED, IDS_FILTER_CONDITION};
            expectCondition = false;
        }
    }
    // "a AND ( b" has rows 0 to 3 and leaves one parenthesis open, so the row reported is 4, the
    // empty last one.
    if (open > 0) return {(int)list.size(), IDS_FILTER_LEFT_OPEN, IDS_FILTER_PARENTHESIS};
    if (!list.empty() && expectCondition) {
        // The list ends with a connector (a trailing open parenthesis was
        // reported above): the connector is the last row.
        return {(int)list.size() - 1, IDS_FILTER_CONDITION_EXPECTED, IDS_FILTER_CONNECTOR};
    }
    return {};
}

bool NormalizeStarPattern(CString& text, int16_t& op)
{
    const int first = text.Find(L'*');
    if (first < 0) return false;
    if (first == 0) {
        const int second = text.Find(L'*', 1);
        if (second < 0) return false;
        // For "*smith*" the second star is at 6 and Mid(1, 5) gives "smith"; whatever follows the
        // second star is dropped.
        text = text.Mid(1, second - 1);
        op = (int16_t)(op == 0 ? 2 : 3);
        return true;
    }
    // "smi*th" becomes "smi*", so a star that stays is at one end of the text, as MatchText
    // expects.
    if (first != text.GetLength() - 1) text = text.Left(first + 1);
    return false;
}

CString RemoveStars(const CString& text)
{
    CString out = text;
    out.Remove(L'*');
    return out;
}

void TakeConditionTexts(FilterCriterion& c, bool nameDialog, const CString& text1, const CString& text2)
{
    const int op = c.m_nOperator;
    // The name operators have two codes more ahead of these, so "has a value", "has no value" and
    // "between" are 6, 7 and 10 instead of 4, 5 and 8.
    const int none1 = nameDialog ? 6 : 4, none2 = nameDialog ? 7 : 5, both = nameDialog ? 10 : 8;
    const bool take1 = op != none1 && op != none2;
    const bool take2 = op == both;
    CString t1 = take1 ? text1 : CString(), t2 = take2 ? text2 : CString();   // keeps (2)
    if (op == 0 || op == 1) {
        int16_t code = c.m_nOperator;
        NormalizeStarPattern(t1, code);
        c.m_nOperator = code;
    } else {
        // MatchText gives a star a meaning under operators 0 and 1 alone; under "contains" it
        // would have to occur in the data.
        t1 = RemoveStars(t1);
        t2 = RemoveStars(t2);
    }
    c.SetText1(t1);
    c.SetText2(t2);
}
