// db/model/FamilyLink.h
// CFamilyLink: the record (kind 142) that makes a child belong to its
// parents' marriage. One link per child and family, so a child may belong to
// several families. It carries the child's relationship to each parent, the
// link's status, the two rings it sits in and the child's sealing to these
// parents.
//
// Relationship letters: b birth, a adopted, g foster, t step, s sealing,
// c challenged, d disproved. Status: 'V' (default), 'C'/'c' challenged,
// 'D'/'d' disproved. The archive holds only the four record words.
#ifndef KYV_DB_MODEL_FAMILYLINK_H
#define KYV_DB_MODEL_FAMILYLINK_H

#include "db/model/KyvEvent.h"

#include <memory>

class CFamilyLink : public CDataBaseObject {
public:
    CFamilyLink();
    ~CFamilyLink() override;
    CFamilyLink(const CFamilyLink&) = delete;
    CFamilyLink& operator=(const CFamilyLink&) = delete;

    RecordKind GetRecordKind() const override { return kKindFamilyLink; }
    LONG GetSubTypeKey() const override { return GetSubType(); }
    // A link cannot be copied through the record protocol.
    CFamilyLink* Clone() const override { return nullptr; }

    // Record words cleared, letters b, b, V, the sealing cleared, marriage
    // and ring links 0; the child's number stays.
    void Reset();

    char GetFatherRelationship() const { return m_cFather; }
    char GetMotherRelationship() const { return m_cMother; }
    char GetStatus() const { return m_cStatus; }
    int GetParentsMarriage() const { return m_nMarriage; }
    int GetNextOfMarriage() const { return m_nNextOfMarriage; }
    int GetNextOfChild() const { return m_nNextOfChild; }
    int GetChild() const { return m_nChild; }
    CSealingToParents& GetSealing() { return *m_sealing; }
    const CSealingToParents& GetSealing() const { return *m_sealing; }

    void SetFatherRelationship(char letter) { m_cFather = letter; }
    void SetMotherRelationship(char letter) { m_cMother = letter; }
    void SetStatus(char letter) { m_cStatus = letter; }
    void SetParentsMarriage(int number) { m_nMarriage = number; }
    void SetNextOfMarriage(int number) { m_nNextOfMarriage = number; }
    void SetNextOfChild(int number) { m_nNextOfChild = number; }
    void SetChild(int number) { m_nChild = number; }

private:
    char m_cFather = 'b';          // relationship to the father
    char m_cMother = 'b';          // relationship to the mother
    char m_cStatus = 'V';          // status of the link
    int32_t m_nMarriage = 0;       // the parents' marriage
    int32_t m_nNextOfMarriage = 0; // next link in the marriage's ring of children
    int32_t m_nNextOfChild = 0;    // next link in the child's ring of families
    int32_t m_nChild = 0;          // the child
    std::unique_ptr<CSealingToParents> m_sealing;   // never null
};

#endif
