// edit/EditRules.h
// The date checks of the edit screens: rule objects over the events of a
// loaded person, its parents, siblings, spouses and children, checked when
// a date or temple changes. A rule only warns; the first one that fails
// gives the message.
// A valid date has no ordinance status, no qualifier, is not text-only and
// has a day number; any rule whose dates are not valid passes.
// Invariants:
//  (1) every rule points at events of loaded records and owns none; the
//      list lives no longer than the person it was built for;
//  (2) offset and fixed-date rules fire only when the changed event is one
//      of their own events (a day-offset rule that answered every change
//      would hide every later warning behind one old fault).
// Calls: the date library's comparisons, the temple table.
#ifndef KYV_EDIT_EDITRULES_H
#define KYV_EDIT_EDITRULES_H

#include <memory>
#include <vector>

#include "dates/Date.h"
#include "db/model/EventOrderRule.h"

class CIndividual;
class CKyvEvent;

class CEditRule {
public:
    virtual ~CEditRule() = default;
    // 1 passes; 0 fails with the message in message.
    virtual int Check(const CKyvEvent* changed, CString& message) const { return 1; }
};

// An order rule of the record model (A not after B, its variants) in the
// list.
class COrderRuleItem : public CEditRule {
public:
    explicit COrderRuleItem(CEventOrderRule* rule) : m_rule(rule) {}
    int Check(const CKyvEvent* changed, CString& message) const override { return m_rule->Check(changed, message); }

private:
    std::unique_ptr<CEventOrderRule> m_rule;
};

class CDayOffsetRule : public CEditRule {
public:
    CDayOffsetRule(const CKyvEvent* a, const CKyvEvent* b, int days, UINT messageId, int side);
    int Check(const CKyvEvent* changed, CString& message) const override;

private:
    const CKyvEvent* m_a;
    const CKyvEvent* m_b;
    int m_nDays;
    CString m_message;
    int m_nSide;
};

class CYearOffsetRule : public CEditRule {
public:
    CYearOffsetRule(const CKyvEvent* a, const CKyvEvent* b, int years, UINT messageId, int side);
    int Check(const CKyvEvent* changed, CString& message) const override;

private:
    const CKyvEvent* m_a;
    const CKyvEvent* m_b;
    int m_nYears;
    CString m_message;
    int m_nSide;
};

class CFixedDateRule : public CEditRule {
public:
    // messageId 0: string 3706 (side 1) or 3707 (side 0) with the names.
    CFixedDateRule(const CKyvEvent* a, const CDate& fixed, int side, UINT messageId);
    int Check(const CKyvEvent* changed, CString& message) const override;

private:
    const CKyvEvent* m_a;
    CDate m_fixed;
    int m_nSide;
    CString m_message;
};

class CTempleOpenRule : public CEditRule {
public:
    CTempleOpenRule(const CKyvEvent* ordinance, const CIndividual* person) : m_a(ordinance), m_person(person) {}
    int Check(const CKyvEvent* changed, CString& message) const override;

private:
    const CKyvEvent* m_a;
    const CIndividual* m_person;
};

class CDateRangeRule : public CEditRule {
public:
    int Check(const CKyvEvent* changed, CString& message) const override;
};

// The order of a baptism during life: only for a baptism at a place (not in
// a temple); a baptism dated as a child's or infant's fails (7281).
class CLiveBaptismOrderRule : public CEventOrderRule {
public:
    CLiveBaptismOrderRule(const CIndividual* person, const CKyvEvent* a, const CKyvEvent* b)
        : CEventOrderRule(a, b, 0, 0), m_person(person) {}
    int Check(const CKyvEvent* changed, CString& message) const override;

private:
    const CIndividual* m_person;
};

class CEditRuleList {
public:
    void Add(CEditRule* rule) { m_rules.emplace_back(rule); }
    void Clear() { m_rules.clear(); }
    int GetCount() const { return (int)m_rules.size(); }
    // 1 when every rule passes; else the first failure's message.
    int Check(const CKyvEvent* changed, CString& message) const;

private:
    std::vector<std::unique_ptr<CEditRule>> m_rules;
};


// ---- The rules of a person ----
class CMarriage;

// Relatives loaded for the rules of one individual or marriage; owned here
// so the rules' pointers stay valid while the person is loaded (1).
struct RuleRelatives {
    std::unique_ptr<CMarriage> parents;
    std::unique_ptr<CIndividual> father, mother, previousSibling, nextSibling;
    std::unique_ptr<CIndividual> husband, wife;
    std::vector<std::unique_ptr<CIndividual>> children;
    void Clear();
};

// The individual's rules in their order; own family: the individual's first
// own family (null or not loaded: none). today: the current date.
void BuildIndividualRules(CEditRuleList& list, RuleRelatives& relatives, const CIndividual& person,
                          const CMarriage* ownFamily, const CDate& today);
void BuildMarriageRules(CEditRuleList& list, RuleRelatives& relatives, const CMarriage& marriage, const CDate& today);

#endif
