// db/model/Marriage.h
// CMarriage: one couple of the family file (record kind 102, MRIN): husband
// and wife by record number, the marriage event, the sealing to spouse, the
// links of the record, a status letter, and the counted, shared objects of
// its spouses and children (cached families: FamilyCache.h).
//
// Archive form:
//   1. the person part (record words, names, time stamp);
//   2. the sealing to spouse, 3. the marriage event (their event forms);
//   4. five 32-bit values: husband, wife, user-event chain head, spare word,
//      first child link;
//   5. the child count (16-bit);
//   6. the status letter and the flag byte (one byte each);
//   7. the reference count (16-bit). It is written for the format's sake but
//      never taken over when reading: a marriage read back has no holders.
// Not archived: the unique id and the cached individuals.
#ifndef KYV_DB_MODEL_MARRIAGE_H
#define KYV_DB_MODEL_MARRIAGE_H

#include "db/model/Individual.h"

class CMarriage : public CPersonObject {
    DECLARE_SERIAL(CMarriage)
public:
    CMarriage();
    // A copy of the data; the copy has its own reference count (0) and no
    // cached spouses or children.
    CMarriage(const CMarriage& other);
    ~CMarriage() override;
    CMarriage& operator=(const CMarriage& other) { return CopyFrom(other); }

    CMarriage* Clone() const override { return new CMarriage(*this); }
    void Serialize(CArchive& ar) override;
    RecordKind GetRecordKind() const override { return kKindMarriage; }
    void BuildEventList() override;
    char GetTypeLetter() const override { return 'M'; }
    void ResetCachedFamilies() override;

    void ResetFields();
    // Copies data only: never the cached individuals or the reference count.
    CMarriage& CopyFrom(const CMarriage& other);
    CMarriage& CopyData(const CMarriage& other) { return CopyFrom(other); }

    void SetSealingToSpouse(const CSealingToSpouse& sealing);
    CSealingToSpouse& GetSealingToSpouse() { return m_sealingToSpouse; }
    const CSealingToSpouse& GetSealingToSpouse() const { return m_sealingToSpouse; }
    CMarriageEvent& GetMarriageEvent() { return m_marriageEvent; }
    const CMarriageEvent& GetMarriageEvent() const { return m_marriageEvent; }
    // The marriage event's line with the marriage's record number.
    CString FormatMarriageText(int charLimit, const ITextWidth* measure, int pixelLimit) const;
    // The display text of the marriage date.
    CString FormatMarriageDate() const;

    // The record number of the first child (the child of the first child
    // link), 0 when there is none or the link can't be read. Reads the one
    // link record; FirstChild loads every child for the same answer.
    int32_t FirstChildNumber() const;

    // ---- the family cache (FamilyCache.cpp) ----
    CIndividual* GetChild(int index) const;
    void AddChild(CIndividual* child);
    CIndividual* FirstChild();
    CIndividual* NextChild();
    void LoadChildren();
    void ReleaseChildren();

    // ---- record fields ----
    int32_t m_nHusband = 0;             // RIN of the husband, 0 none
    int32_t m_nWife = 0;                // RIN of the wife, 0 none
    int32_t m_nUserEventChain = 0;      // first user event of the event chain
    int32_t m_nSpare = 0;               // kept, copied and archived only
    int32_t m_nFirstChildLink = 0;      // first family link of the ring of children
    uint8_t m_uniqueId[kUniqueIdSize] = {};
    int16_t m_nChildCount = -1;         // -1 not known
    char m_cStatus = 'M';               // 'M' married, 'D' divorced
    uint8_t m_nFlags = 0;               // kept, copied and archived only

    // ---- cached family, each pointer and child entry holding one count ----
    CIndividual* m_pHusband = nullptr;
    CIndividual* m_pWife = nullptr;
    CIndividual* m_pThird = nullptr;    // the child this was loaded for as parents' family
    CObArrayEx m_children;              // CIndividual, not owning, each counted
    int16_t m_nRefCount = 0;            // holders of this object

private:
    CSealingToSpouse m_sealingToSpouse;
    CMarriageEvent m_marriageEvent;
};

#endif
