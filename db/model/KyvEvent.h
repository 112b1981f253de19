// db/model/KyvEvent.h
// Events and ORV ordinances: CKyvEvent (a date and a place) and the standard
// events of individuals and marriages, COrdinance (also a temple) and the
// four ordinances. Standard events and ordinances live inside their owner's
// record and are never loaded or stored alone; user-defined events
// (CUserEvent, UserEvent.h) are records of their own.
//
//   class               type  letter  name id  date context  category
//   CBirth                2     B      3710        2            0
//   CChristening          3     C      3711        2            0
//   CDeath                4     D      3712        4            5
//   CBurial               5     R      3713        5            0
//   CMarriageEvent        6     G      7159        3            4
//   CBaptism              7     A      7101        6            1
//   CEndowment            8     E      7207        7            1
//   CSealingToParents     9     p      3715        8            2
//   CSealingToSpouse     10     S      3714        9            3
// The type code is the event's sub-type; its sub-type key is code + 1000.
//
// Archive form: the sequence word (32-bit), the date, the place; ordinances
// then the temple and the has-temple word (32-bit). The record words of
// CDataBaseObject are not archived.
#ifndef KYV_DB_MODEL_KYVEVENT_H
#define KYV_DB_MODEL_KYVEVENT_H

#include "db/model/DataBaseObject.h"
#include "db/model/Place.h"
#include "db/model/Temple.h"
#include "dates/Date.h"

class CEventType;

// Sub-type key <-> type code of standard events and ordinances.
inline int EventTypeFromKey(int key) { return key - 1000; }

class CKyvEvent : public CDataBaseObject {
    DECLARE_SERIAL(CKyvEvent)
public:
    explicit CKyvEvent(int typeCode = 0, const CDate* date = nullptr, const CPlace* place = nullptr);
    CKyvEvent(const CKyvEvent& other);
    ~CKyvEvent() override;

    CKyvEvent* Clone() const override;
    void Serialize(CArchive& ar) override;
    CKyvEvent& CopyFrom(const CKyvEvent& other);
    CKyvEvent& operator=(const CKyvEvent& other) { return CopyFrom(other); }

    // Record protocol: standard events travel inside their owner's record.
    RecordKind GetRecordKind() const override { return kKindNone; }
    int Load(LONG recordNumber) override { return 0; }
    LONG Add(int option) override { return 0; }
    int Update(int option) override { return 0; }
    int Delete() override { return 0; }
    LONG GetSubTypeKey() const override { return GetSubType() + 1000; }

    // Event operations, in this order after the record protocol.
    virtual CString GetName() const;
    virtual CEventType* GetEventType(CEventType** owned = nullptr);
    virtual void SetDeleteMark(int mark) {}
    virtual void SetDescription(const wchar_t* text) {}
    virtual void SetFlagLetter(char letter) {}
    virtual void SetTemple(const CTemple& temple) {}
    virtual void SetHasTemple(int hasTemple) {}
    virtual int Reserved1() const { return 0; }
    virtual CString GetDescription() const { return CString(); }
    virtual char GetFlagLetter() const { return 'N'; }
    virtual int GetDeleteMark() const { return 0; }
    virtual int GetCategory() const;
    virtual char GetLetter() const;
    virtual const CTemple* GetTemple() const { return nullptr; }
    virtual int GetHasTemple() const { return 0; }
    virtual int CanDelete() const { return 0; }
    virtual int Reserved2(int) const { return 0; }

    // Clears the record words (type code included), sequence word, date, place.
    void Clear();

    int GetTypeCode() const { return GetSubType(); }
    int GetSequence() const { return m_nSequence; }
    void SetSequence(int sequence) { m_nSequence = sequence; }
    CDate& GetDate() { return m_date; }
    const CDate& GetDate() const { return m_date; }
    void SetDate(const CDate& date) { m_date = date; }
    CPlace& GetPlace() { return m_place; }
    const CPlace& GetPlace() const { return m_place; }
    void SetPlace(const CPlace& place) { m_place = place; }

    // String id of the name of a type code; 0 for other codes.
    static UINT GetNameStringId(int typeCode);

    // The date's display text, or empty when the date has no value.
    CString FormatDate() const;
    // The same fitted to a character limit and, with a measure, a width.
    CString FormatDateFitted(int charLimit, const ITextWidth* measure) const;
    // "date - place" fitted to charLimit characters and, with a measure, pixelLimit
    // wide; the record number follows as " -- n" when it is not 0 and the
    // program shows record numbers. Empty without date and place.
    CString FormatDateAndPlace(int charLimit, const ITextWidth* measure, int pixelLimit, long recordNumber) const;

    // Ordinance state 0..3 from the date's status word, qualifier and year.
    int GetOrdinanceState() const;
    int IsStillbornStatus() const;
    int IsCompletedStatus() const;
    int IsSubmittedQualifier() const;

protected:
    // Date, place, reference word and note link; type code, record number
    // and sequence word stay.
    void ClearData();
    // The date context a concrete event class gives its date.
    void SetDateContext(int context);

private:
    int32_t m_nSequence = 0;  // 0 for standard events; position among same-type user events
    CDate m_date;             // the event's date
    CPlace m_place;           // the event's place
};

// Null-safe tests used by edit screens, reports and the GEDCOM exchange.
int HasNoPlace(const CKyvEvent* event);   // exists and has an empty place
int IsEmpty(const CKyvEvent* event);      // exists, no date value, empty place
// An imported event with its two extra words: empty event and both words 0.
int IsEventEntryEmpty(const CKyvEvent* event, int32_t word1, int32_t word2);

class COrdinance : public CKyvEvent {
    DECLARE_SERIAL(COrdinance)
public:
    explicit COrdinance(int typeCode = 0, const CDate* date = nullptr, const CPlace* place = nullptr,
                        const CTemple* temple = nullptr);
    COrdinance(const COrdinance& other);
    ~COrdinance() override;

    COrdinance* Clone() const override;
    void Serialize(CArchive& ar) override;
    COrdinance& CopyFrom(const CKyvEvent& other);
    COrdinance& operator=(const COrdinance& other) { return CopyFrom(other); }

    void SetTemple(const CTemple& temple) override { m_temple = temple; }
    void SetHasTemple(int hasTemple) override { m_nHasTemple = hasTemple; }
    const CTemple* GetTemple() const override { return &m_temple; }
    CTemple& GetTempleRef() { return m_temple; }
    int GetHasTemple() const override { return m_nHasTemple; }

    // The bare ordinance's clear: all of CKyvEvent::Clear (type code too),
    // then the temple.
    virtual void Clear();

protected:
    void ClearTemple();

private:
    CTemple m_temple;           // empty when none was given
    int32_t m_nHasTemple = 0;   // 1 when a temple was given
};

// Declares one concrete standard event class.
#define KYV_DECLARE_STANDARD_EVENT(Class)                                        \
    class Class : public CKyvEvent {                                             \
        DECLARE_SERIAL(Class)                                                    \
    public:                                                                      \
        explicit Class(const CDate* date = nullptr, const CPlace* place = nullptr); \
        Class(const Class& other);                                               \
        Class* Clone() const override { return new Class(*this); }               \
        Class& operator=(const Class& other) { CopyFrom(other); return *this; }  \
        /* date, place, reference word and note link */                         \
        virtual void Clear() { ClearData(); }                                    \
    };

// Declares one concrete ordinance class.
#define KYV_DECLARE_ORDINANCE(Class)                                             \
    class Class : public COrdinance {                                            \
        DECLARE_SERIAL(Class)                                                    \
    public:                                                                      \
        explicit Class(const CDate* date = nullptr, const CPlace* place = nullptr, \
                       const CTemple* temple = nullptr);                         \
        Class(const Class& other);                                               \
        Class* Clone() const override { return new Class(*this); }               \
        Class& operator=(const Class& other) { CopyFrom(other); return *this; }  \
        /* date, place, reference word, note link and temple */                 \
        void Clear() override { ClearData(); ClearTemple(); }                    \
    };

KYV_DECLARE_STANDARD_EVENT(CBirth)
KYV_DECLARE_STANDARD_EVENT(CChristening)
KYV_DECLARE_STANDARD_EVENT(CDeath)
KYV_DECLARE_STANDARD_EVENT(CBurial)
KYV_DECLARE_STANDARD_EVENT(CMarriageEvent)
KYV_DECLARE_ORDINANCE(CBaptism)
KYV_DECLARE_ORDINANCE(CEndowment)
KYV_DECLARE_ORDINANCE(CSealingToSpouse)

class CSealingToParents : public COrdinance {
    DECLARE_SERIAL(CSealingToParents)
public:
    explicit CSealingToParents(const CDate* date = nullptr, const CPlace* place = nullptr,
                               const CTemple* temple = nullptr);
    CSealingToParents(const CSealingToParents& other);
    // Copies from any event that offers the temple operations.
    explicit CSealingToParents(const CKyvEvent& other);
    CSealingToParents* Clone() const override { return new CSealingToParents(*this); }
    CSealingToParents& operator=(const CSealingToParents& other) { CopyFrom(other); return *this; }
    void Clear() override { ClearData(); ClearTemple(); }
};

#undef KYV_DECLARE_STANDARD_EVENT
#undef KYV_DECLARE_ORDINANCE

#endif
