// db/model/EventOrderRule.h
// Consistency rules of the edit screens over two events of a record: event A
// must not be after event B. The edit screens hold lists of such rules and
// check them whenever a date changes; a rule only warns. Also the rule that
// the baptism-temple check of an individual uses.
#ifndef KYV_DB_MODEL_EVENTORDERRULE_H
#define KYV_DB_MODEL_EVENTORDERRULE_H

#include "afx/afx.h"

class CDate;
class CKyvEvent;
class CIndividual;

// 1 when the date may take part in a check: without a status word or a
// qualifier, not a text only, and with a day number.
bool IsValidRuleDate(const CDate& date);

class CEventOrderRule {
public:
    // The events belong to loaded records and are not owned. Message ids of
    // 0 mean the default message naming the two events.
    CEventOrderRule(const CKyvEvent* first, const CKyvEvent* second, UINT messageId, UINT secondMessageId);
    virtual ~CEventOrderRule() = default;

    // 1 when the changed event keeps the order (or the dates cannot be
    // compared), 0 when it breaks it, with the message in message.
    virtual int Check(const CKyvEvent* changed, CString& message) const;

protected:
    const CKyvEvent* m_first;
    const CKyvEvent* m_second;
    UINT m_messageId;
    UINT m_secondMessageId;
};

// The order rule applied only when the individual's baptism names a temple
// with a code.
class CTempleBaptismOrderRule : public CEventOrderRule {
public:
    CTempleBaptismOrderRule(const CIndividual* individual, const CKyvEvent* first,
                            const CKyvEvent* second, UINT messageId);
    int Check(const CKyvEvent* changed, CString& message) const override;

private:
    const CIndividual* m_individual;
};

#endif
