// db/model/UserEvent.h
// User-defined events and their types. A CUserEvent is a record of its own
// (record kind 139) that belongs to one individual or marriage and names one
// CEventType (record kind 141): a title, abbreviations, a GEDCOM tag, twelve
// sentence templates for reports, four flags and an owner letter.
//
// Archive form of CUserEvent: the event part (KyvEvent.h); delete mark,
// reserved word, next event, previous event, event-type number, owner number
// (32-bit each); owner letter, confidential letter (one byte each); first
// text, description, third text; uses-temple word (32-bit).
// Archive form of CEventType: the four record words; title, abbreviation,
// short form, GEDCOM tag, the twelve sentences; has-tag word (32-bit); the
// four flags and the owner letter (one byte each); extra word (32-bit).
#ifndef KYV_DB_MODEL_USEREVENT_H
#define KYV_DB_MODEL_USEREVENT_H

#include "db/model/KyvEvent.h"

#include <memory>

const int kEventTypeSentences = 12;

class CEventType : public CDataBaseObject {
    DECLARE_SERIAL(CEventType)
public:
    CEventType();
    // A copy of every field, the record words and all twelve sentences
    // included, so a copied type still names its record.
    CEventType(const CEventType& other);
    ~CEventType() override;

    CEventType* Clone() const override { return new CEventType(*this); }
    CEventType& CopyFrom(const CEventType& other);
    CEventType& operator=(const CEventType& other) { return CopyFrom(other); }
    void Serialize(CArchive& ar) override;

    RecordKind GetRecordKind() const override { return kKindEventType; }
    // The key its user events report (UserEventTypeFromKey), clear of the
    // standard events' keys 1000 and up.
    LONG GetSubTypeKey() const override { return GetRecordNumber() + 2000; }
    // Defaults, record words cleared, every text emptied, extra word 0.
    virtual void Clear();

    // Flags 1, 0, 1, 0, owner letter 'I', has-tag and extra words 0.
    void SetDefaults();

    CString GetTitle() const { return m_title; }
    CString GetAbbreviation() const { return m_abbreviation; }
    CString GetShortForm() const { return m_shortForm; }
    CString GetGedcomTag() const { return m_gedcomTag; }
    CString GetSentence(int index) const;   // 0..11
    int GetHasTag() const { return m_nHasTag; }
    int GetExtraWord() const { return m_nExtra; }
    uint8_t GetFlag(int index) const;       // 0..3: date type, description, place type, confidential
    char GetOwnerLetter() const { return m_cOwner; }

    void SetTitle(const wchar_t* text) { m_title = text; }
    void SetAbbreviation(const wchar_t* text) { m_abbreviation = text; }
    void SetShortForm(const wchar_t* text) { m_shortForm = text; }
    void SetGedcomTag(const wchar_t* text) { m_gedcomTag = text; }
    void SetSentence(int index, const wchar_t* text);
    void SetHasTag(int hasTag) { m_nHasTag = hasTag; }
    void SetExtraWord(int word) { m_nExtra = word; }
    void SetFlag(int index, uint8_t value);
    void SetOwnerLetter(char letter) { m_cOwner = letter; }

private:
    CString m_title;                           // shown as the user event's name
    CString m_abbreviation;                    // stored in at most 20 bytes
    CString m_shortForm;                       // at most 9 bytes
    CString m_gedcomTag;                       // at most 7 bytes
    CString m_sentences[kEventTypeSentences];  // report sentence templates
    int32_t m_nHasTag = 0;                     // 1 when a GEDCOM tag is given
    int32_t m_nExtra = 0;                      // a yes/no byte of the record
    uint8_t m_flags[4] = {1, 0, 1, 0};         // date type, description, place type, confidential
    char m_cOwner = 'I';                       // 'I' individual events, 'M' marriage events
};

// Sub-type key of a user event <-> its event-type record number.
inline int UserEventTypeFromKey(int key) { return key - 2000; }

class CUserEvent : public CKyvEvent {
    DECLARE_SERIAL(CUserEvent)
public:
    CUserEvent();
    // A new event of a person: owner number, 'I' or 'M', event-type number.
    CUserEvent(int ownerNumber, char ownerLetter, int eventTypeNumber);
    // Copies carry every field: the temple and the owner number included,
    // and a clone of the event's type.
    CUserEvent(const CUserEvent& other);
    ~CUserEvent() override;

    CUserEvent* Clone() const override { return new CUserEvent(*this); }
    CUserEvent& CopyFrom(const CUserEvent& other);
    CUserEvent& operator=(const CUserEvent& other) { return CopyFrom(other); }
    void Serialize(CArchive& ar) override;

    // Record protocol: a record of its own.
    RecordKind GetRecordKind() const override { return kKindEvent; }
    int Load(LONG recordNumber) override { return CDataBaseObject::Load(recordNumber); }
    LONG Add(int option) override { return CDataBaseObject::Add(option); }
    int Update(int option) override { return CDataBaseObject::Update(option); }
    int Delete() override { return CDataBaseObject::Delete(); }
    DWORD GetKey() const override;
    LONG GetSubTypeKey() const override { return GetEventTypeId() + 2000; }

    CString GetName() const override;
    // With owned: a newly loaded type, handed to the caller. Without: the
    // cached type, loaded on first use; null when none can be read.
    CEventType* GetEventType(CEventType** owned = nullptr) override;
    void SetDeleteMark(int mark) override { m_nDeleteMark = mark; }
    void SetDescription(const wchar_t* text) override { m_description = text; }
    void SetFlagLetter(char letter) override { m_cConfidential = letter; }
    void SetTemple(const CTemple& temple) override { m_temple = temple; }
    void SetHasTemple(int usesTemple) override { m_nUsesTemple = usesTemple; }
    CString GetDescription() const override { return m_description; }
    char GetFlagLetter() const override { return m_cConfidential; }
    int GetDeleteMark() const override { return m_nDeleteMark; }
    int GetCategory() const override { return 0; }
    char GetLetter() const override { return m_cOwnerLetter == 'M' ? 'V' : 'U'; }
    const CTemple* GetTemple() const override { return &m_temple; }
    int GetHasTemple() const override { return m_nUsesTemple; }
    int CanDelete() const override { return 1; }

    // Operations of user events, in this order.
    // The record number of the type GetEventType gives; 0 when none.
    virtual int GetEventTypeId() const;
    virtual char GetOwnerLetter() const { return m_cOwnerLetter; }
    // The record number of the cached type; 0 when nothing is cached.
    virtual int GetCachedEventTypeId() const;

    // Clears the event part, links and texts and drops the cached type; the
    // temple, the uses-temple word and the reserved word stay.
    void Clear();

    int GetEventTypeNumber() const { return m_nEventType; }
    void SetEventTypeNumber(int number);
    int GetOwnerNumber() const { return m_nOwner; }
    void SetOwnerNumber(int number) { m_nOwner = number; }
    void SetOwnerLetter(char letter) { m_cOwnerLetter = letter; }
    int GetNextEvent() const { return m_nNext; }
    void SetNextEvent(int number) { m_nNext = number; }
    int GetPreviousEvent() const { return m_nPrevious; }
    void SetPreviousEvent(int number) { m_nPrevious = number; }
    CString GetFirstText() const { return m_firstText; }
    void SetFirstText(const wchar_t* text) { m_firstText = text; }
    CString GetThirdText() const { return m_thirdText; }
    void SetThirdText(const wchar_t* text) { m_thirdText = text; }
    CTemple& GetTempleRef() { return m_temple; }
    int GetReservedWord() const { return m_nReserved; }

private:
    int32_t m_nDeleteMark = 0;     // 1 once the user confirmed deleting the event
    int32_t m_nReserved = 0;       // always 0; archived only
    int32_t m_nNext = 0;           // next event of the owner's chain, 0 none
    int32_t m_nPrevious = 0;       // previous event of the owner's chain
    int32_t m_nEventType = 0;      // record number of the CEventType
    int32_t m_nOwner = 0;          // record number of the owning individual or marriage
    char m_cOwnerLetter = 0;       // 'I' individual, 'M' marriage, blank after Clear
    char m_cConfidential = 'N';    // 'Y' confidential, anything else not
    CString m_firstText;           // reserved
    CString m_description;         // the event's free text
    CString m_thirdText;           // reserved
    mutable std::unique_ptr<CEventType> m_cachedType;   // loaded on first use; not archived
    CTemple m_temple;              // the place given as a temple; not archived
    int32_t m_nUsesTemple = 0;     // 1 when the place is given as a temple
};

#endif
