// db/model/EventOrderRule.cpp
// Event order rules; see EventOrderRule.h.
// Calls: CDate comparisons, the events' names, the language library.
#include "db/model/EventOrderRule.h"

#include "db/model/Individual.h"
#include "text/Unicode.h"
#include "lang/KyvRes.h"

// Warns when two events of a record stand in the wrong order. Check first drops pairs whose dates
// cannot be compared, then looks at which event was changed to choose the wording. The temple
// variant adds a condition on the individual's baptism and otherwise hands over to the same check.
bool IsValidRuleDate(const CDate& date)
{
    return !date.HasStatus() && !date.HasQualifier() && !date.IsTextOnly() && date.Value().GetDayNumber() != 0;
}

namespace {

// Lowers a copy, so the event's own name keeps its case when it is placed inside a sentence.
CString LowerName(const CKyvEvent* event)
{
    CString name = event->GetName();
    UniCStringLower(name);
    return name;
}

} // namespace

CEventOrderRule::CEventOrderRule(const CKyvEvent* first, const CKyvEvent* second, UINT messageId,
                                 UINT secondMessageId)
    : m_first(first), m_second(second), m_messageId(messageId), m_secondMessageId(secondMessageId)
{
}

int CEventOrderRule::Check(const CKyvEvent* changed, CString& message) const
{
    if (!m_first || !m_second) return 1;
    const CDate& a = m_first->GetDate();
    const CDate& b = m_second->GetDate();
    if (!IsValidRuleDate(a) || !IsValidRuleDate(b)) return 1;
    // Events are matched by address, so changed must be one of the two pointers given to the
    // constructor. Equal dates pass: with A in 1900 and B in 1890 a change to A fails here, with
    // both in 1900 it does not.
    if (changed == m_first && a.CompareOrder(b) > 0) {
        if (m_messageId) message.LoadString(m_messageId);
        else message.FormatMessage(IDS_EVENT_AFTER_EVENT, LowerName(m_first).GetString(),
                                   LowerName(m_second).GetString());
        return 0;
    }
    if (changed == m_second && b.CompareOrder(a) < 0) {
        // The second id wins, then the first, then the default text with the names swapped.
        if (m_secondMessageId) message.LoadString(m_secondMessageId);
        else if (m_messageId) message.LoadString(m_messageId);
        else message.FormatMessage(IDS_EVENT_BEFORE_EVENT, LowerName(m_second).GetString(),
                                   LowerName(m_first).GetString());
        return 0;
    }
    return 1;
}

CTempleBaptismOrderRule::CTempleBaptismOrderRule(const CIndividual* individual, const CKyvEvent* first,
                                                 const CKyvEvent* second, UINT messageId)
    : CEventOrderRule(first, second, messageId, 0), m_individual(individual)
{
}

int CTempleBaptismOrderRule::Check(const CKyvEvent* changed, CString& message) const
{
    if (!m_individual) return 1;
    const CBaptism& baptism = m_individual->GetBaptism();
    // The flag is tested before the temple pointer is followed.
    if (!baptism.GetHasTemple() || baptism.GetTemple()->GetCode().IsEmpty()) return 1;
    return CEventOrderRule::Check(changed, message);
}
