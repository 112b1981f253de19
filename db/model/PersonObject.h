// db/model/PersonObject.h
// CPersonObject, the common base of individuals and marriages: a change time,
// an identifier, typed texts (names and other short texts), the person's
// events in display order and its user-defined events. Also the three small
// record objects a person is made of: CName (one typed text), CGender (the
// sex as a letter) and CId (the identifier).
//
// Name text types: 1 primary name (slash form), 2 phonetic, 3 romanised,
// 4 title, 5 married name, 6 also known as, 7 nickname, 8 physical
// description, 9 cause of death, 10 CVN, 11 user reference number.
//
// Archive form of a person: the four record words, the names array (count,
// then each CName as an archived object), the time stamp (32-bit). The
// identifier, the event list and the user events are not archived.
#ifndef KYV_DB_MODEL_PERSONOBJECT_H
#define KYV_DB_MODEL_PERSONOBJECT_H

#include "db/model/DataBaseObject.h"
#include "db/model/ObArrayEx.h"
#include "db/model/UserEvent.h"

enum NameType {
    kNamePrimary = 1, kNamePhonetic = 2, kNameRomanised = 3, kNameTitle = 4,
    kNameMarried = 5, kNameAlsoKnownAs = 6, kNameNickname = 7,
    kNamePhysicalDescription = 8, kNameCauseOfDeath = 9, kNameCvn = 10,
    kNameReference = 11,
};

class CName : public CDataBaseObject {
    DECLARE_SERIAL(CName)
public:
    CName() = default;
    // Stores the text unchecked; the type is the low 8 bits of the argument.
    CName(const wchar_t* text, int type);
    // Copies text and type only.
    CName(const CName& other);
    CName* Clone() const override { return new CName(*this); }
    CName& CopyFrom(const CName& other);
    CName& operator=(const CName& other) { return CopyFrom(other); }
    void Serialize(CArchive& ar) override;

    LONG GetSubTypeKey() const override { return GetSubType(); }

    int GetType() const { return GetSubType(); }
    CString GetText() const { return m_text; }
    // Stores the text in any case. With check set: 1 when it holds only
    // letters, white space, / ( ) " ' . - , and no word that stands for an
    // unknown name, else 0 with the message put into message (if given).
    int SetText(const wchar_t* text, int check = 0, CString* message = nullptr);

private:
    CString m_text;
};

class CGender : public CDataBaseObject {
    DECLARE_SERIAL(CGender)
public:
    explicit CGender(char letter = 'U') : m_cLetter(letter) {}
    CGender(const CGender& other) : CDataBaseObject() { CopyFrom(other); }
    CGender* Clone() const override { return new CGender(*this); }
    CGender& CopyFrom(const CGender& other);
    CGender& operator=(const CGender& other) { return CopyFrom(other); }
    void Serialize(CArchive& ar) override;

    LONG GetSubTypeKey() const override { return GetSubType() + 4001; }

    char GetLetter() const { return m_cLetter; }
    void SetLetter(char letter) { m_cLetter = letter; }
    // String 7238 for 'M', 7239 for 'F', 7079 for anything else.
    static CString GetSexText(char letter);
    // 'M' or 'F' when the text equals the word exactly, else 'U'.
    static char ParseSexText(const wchar_t* text);
    void SetFromText(const wchar_t* text) { m_cLetter = ParseSexText(text); }
    CString GetText() const { return GetSexText(m_cLetter); }

private:
    char m_cLetter;   // 'M', 'F' or 'U'
};

class CId : public CDataBaseObject {
    DECLARE_SERIAL(CId)
public:
    explicit CId(int number = 0) { SetRecordNumber(number); }
    CId(const CId& other) : CDataBaseObject(other), m_nOwner(other.m_nOwner) {}
    CId* Clone() const override { return new CId(*this); }
    CId& operator=(const CId& other);
    void Serialize(CArchive& ar) override;

    LONG GetSubTypeKey() const override { return GetSubType() + 1000; }
    int GetOwner() const { return m_nOwner; }
    void SetOwner(int owner) { m_nOwner = owner; }

private:
    int32_t m_nOwner = 0;   // record number of the person that holds it
};

class CPersonObject : public CDataBaseObject {
    DECLARE_SERIAL(CPersonObject)
public:
    CPersonObject();
    ~CPersonObject() override;
    CPersonObject(const CPersonObject&) = delete;
    CPersonObject& operator=(const CPersonObject&) = delete;

    LONG SetRecordNumber(LONG number) override;
    void Serialize(CArchive& ar) override;

    // Operations of persons, in this order.
    virtual void BuildEventList();
    virtual int GetParentLinkId() const { return 0; }
    virtual char GetTypeLetter() const { return ' '; }
    virtual void ResetCachedFamilies() {}

    void Clear();
    // Record words, time stamp, clones of the names and user events; the
    // event list is emptied (BuildEventList fills it again).
    CPersonObject& CopyFrom(const CPersonObject& other);

    uint32_t GetTimeStamp() const { return m_nTimeStamp; }
    void SetTimeStamp(uint32_t seconds) { m_nTimeStamp = seconds; }
    // The 1-based row of the alphabetical order of individuals this person
    // was last loaded from as an index entry (record kinds 118 to 120); 0
    // when never. Held in memory only: not archived, cleared or copied.
    int32_t GetAlphaPosition() const { return m_nAlphaPosition; }
    void SetAlphaPosition(int32_t position) { m_nAlphaPosition = position; }
    const CId& GetId() const { return m_id; }

    // ---- names ----
    CName* AddName(CName* name);
    CName* FirstName();
    CName* NextName();
    int GetNameCount() const { return int(m_names.GetSize()); }
    CName* GetNameAt(int index) const;
    // The first name whose type equals the low 8 bits of type, or null.
    CName* FindName(int type) const;
    // Empties target (deleting its elements) and fills it with clones.
    int CopyNames(CObArrayEx& target) const;
    CString GetNameText(int type) const;
    // Nothing for an empty text with create 0; else the name of that type
    // gets the text, or a new one is appended.
    void SetNameText(const wchar_t* text, int type, int create);

    // ---- typed name texts, one setter and one getter per type ----
    // The setters never blank an entry: an empty text changes nothing, so a
    // GEDCOM line without a value keeps what the person had. An edit screen
    // that must empty a text calls ReplaceNameText.
    void SetFullNameText(const wchar_t* text) { SetNameText(text, kNamePrimary, 0); }
    void SetPhoneticNameText(const wchar_t* text) { SetNameText(text, kNamePhonetic, 0); }
    void SetRomanizedNameText(const wchar_t* text) { SetNameText(text, kNameRomanised, 0); }
    void SetTitleText(const wchar_t* text) { SetNameText(text, kNameTitle, 0); }
    void SetMarriedNameText(const wchar_t* text) { SetNameText(text, kNameMarried, 0); }
    void SetAlsoKnownAsText(const wchar_t* text) { SetNameText(text, kNameAlsoKnownAs, 0); }
    void SetNicknameText(const wchar_t* text) { SetNameText(text, kNameNickname, 0); }
    void SetDescriptionText(const wchar_t* text) { SetNameText(text, kNamePhysicalDescription, 0); }
    void SetCauseOfDeathText(const wchar_t* text) { SetNameText(text, kNameCauseOfDeath, 0); }
    void SetCvnText(const wchar_t* text) { SetNameText(text, kNameCvn, 0); }
    void SetReferenceText(const wchar_t* text) { SetNameText(text, kNameReference, 0); }
    // The edit screens' form: the entry of that type gets the text even
    // when it is empty (made when missing).
    void ReplaceNameText(const wchar_t* text, int type) { SetNameText(text, type, 1); }

    CString GetPhoneticName() const { return GetNameText(kNamePhonetic); }
    CString GetRomanizedName() const { return GetNameText(kNameRomanised); }
    CString GetTitle() const { return GetNameText(kNameTitle); }
    CString GetMarriedName() const { return GetNameText(kNameMarried); }
    CString GetAlsoKnownAs() const { return GetNameText(kNameAlsoKnownAs); }
    CString GetNickname() const { return GetNameText(kNameNickname); }
    CString GetDescription() const { return GetNameText(kNamePhysicalDescription); }
    CString GetCauseOfDeath() const { return GetNameText(kNameCauseOfDeath); }
    CString GetCvn() const { return GetNameText(kNameCvn); }
    CString GetIdNumber() const { return GetNameText(kNameReference); }

    // ---- event list (display order, not owning) ----
    void AddToEventList(CKyvEvent* event);
    CKyvEvent* FirstListedEvent();
    CKyvEvent* NextListedEvent();
    int GetListedEventCount() const { return int(m_eventList.GetSize()); }

    // ---- user events (owned) ----
    CUserEvent* AddUserEvent(CUserEvent* event);
    // With reload: the user events are read again from the family file.
    CUserEvent* FirstUserEvent(int reload);
    CUserEvent* NextUserEvent();
    int GetUserEventCount() const { return int(m_userEvents.GetSize()); }
    CUserEvent* FindUserEvent(int sequence, int eventTypeNumber, int reload);
    // How many listed events are user events of the same type.
    int CountUserEventsOfType(const CUserEvent* event) const;

protected:
    void DeleteUserEvents();

private:
    uint32_t m_nTimeStamp = 0;   // change time, seconds since 1970
    int32_t m_nAlphaPosition = 0;  // row of an index entry, 1-based; 0 none
    CId m_id;                    // owner always equals the record number
    CObArrayEx m_names;          // CName, owning, in record order
    CObArrayEx m_eventList;      // events in display order, not owning
    CObArrayEx m_userEvents;     // CUserEvent, owning, as last loaded
};

#endif
