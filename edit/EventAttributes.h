// edit/EventAttributes.h
// The fields of one event of a person: its date, its place and, for
// ordinances, its temple; the base of the custom-event lines and the date,
// place and temple behaviour they share with the standard events' lines. Each is bound by the person object to the event
// (CKyvEvent or COrdinance) whose key is (type key << 16) | instance; the
// date, place and temple of one event share one event object.
//
// Fields added after CAttribute's, archived in this order: event name text
// (string), always-prefix flag, shows-event-name flag (4 bytes each). The
// subclasses add nothing.
//
// Labels: an event label is "<event name> - <caption>" when the
// always-prefix or shows-event-name flag is set, else the caption; a date
// label is the event's name, followed by " - " and string 5879 when the
// always-prefix flag is set or the date has no children.
//
// Invariants:
//  (1) a place and a temple of one ordinance exclude each other: the last
//      one stored wins (the has-temple word says which);
//  (2) a place whose new parts the user refused is not stored, and its
//      field stays open (SetValue 0); a place answered No never touches
//      the temple;
//  (3) a temple shows as its whole choice line only when that line is
//      "<code> - <name>" for exactly its code.
// Calls: the date library (parsing), the record model (events, places,
// temples), K5_FindString and K5_AddString, the ditto lists.
#ifndef KYV_EDIT_EVENTATTRIBUTES_H
#define KYV_EDIT_EVENTATTRIBUTES_H

#include "edit/UIObject.h"
#include "lang/ids/help.h"

class CUserEvent;

class CEventAttribute : public CAttribute {
    DECLARE_SERIAL(CEventAttribute)
public:
    CEventAttribute() = default;
    CEventAttribute(int instance, int typeKey, const wchar_t* eventName, int readOnly, int alwaysPrefix);
    CEventAttribute(const CEventAttribute& other);
    void Serialize(CArchive& ar) override;
    CKyvObject* Clone() const override { return new CEventAttribute(*this); }

    void SetShowEventName(int flag) override { m_bShowEventName = flag; }
    int GetShowEventName() const override { return m_bShowEventName; }
    CKyvEvent* GetRecordPart() const override;
    CString GetLabel() const override;
    CAttributeField* CreateValueField() override;
    void CollectKeys(AttributeKeyMap& map) override;
    BOOL HasCitations() const override;
    LONG EditCitations(CUIPersonObject* person) override;
    BOOL IsEventAttribute() const override { return TRUE; }
    BOOL FitsUnderDate() const override { return TRUE; }
    BOOL FitsInTemplate() const override { return TRUE; }
    BOOL FitsInEventGroup() const override { return TRUE; }
    BOOL FitsInOrdinanceGroup() const override { return TRUE; }
    BOOL FitsInUserEventGroup() const override { return TRUE; }
    BOOL MatchesEvent(int instance, int key) const override
    { return instance == m_nInstance && key == m_nTypeKey; }
    BOOL IsMovable() const override { return TRUE; }

    // The combo field of event parts, with this attribute's list and limit.
    CAttributeField* MakeComboField(DWORD extraStyle, int completion);

    CString m_eventName;            // prefix of the label
    int32_t m_bAlwaysPrefix = 0;
    int32_t m_bShowEventName = 0;
};

// The custom-event lines' base: a line of one CUserEvent of the person
// (GroupAttributes.h holds its five kinds).
class CUserEventAttribute : public CEventAttribute {
    DECLARE_SERIAL(CUserEventAttribute)
public:
    CUserEventAttribute() = default;
    CUserEventAttribute(int instance, int typeKey, const wchar_t* eventName, int readOnly, int alwaysPrefix)
        : CEventAttribute(instance, typeKey, eventName, readOnly, alwaysPrefix) {}
    CKyvObject* Clone() const override { return new CUserEventAttribute(*this); }
    BOOL IsUserEventAttribute() const override { return TRUE; }
    LONG EditCitations(CUIPersonObject* person) override;
    CUserEvent* GetUserEvent() const;
};

// ---- Lines a standard event and a custom event share ----
// The date, place and temple lines of a custom event show, store and offer
// choices exactly as those of a standard event; only their base differs
// (CEventAttribute or CUserEventAttribute). Each template below is that one
// behaviour over either base, instantiated for both in EventAttributes.cpp;
// the final classes add only what really differs.

template <class EventBase>
class CDateLine : public EventBase {
public:
    CDateLine() { InitDate(); }
    CDateLine(int instance, int typeKey, const wchar_t* eventName, int readOnly, int alwaysPrefix)
        : EventBase(instance, typeKey, eventName, readOnly, alwaysPrefix) { InitDate(); }

    // Places and temples under a date never show the event's name.
    CUIObject* AddChild(CUIObject* child) override;
    // Only lines of the same event that fit under a date.
    BOOL CanContain(CUIObject* node) override;
    CString GetLabel() const override { return DateLabel(this->GetCaption()); }
    CString GetValueText() const override;
    CAttributeField* CreateValueField() override { return this->MakeComboField(0, 0); }
    CStringListIter* GetChoiceList() const override;
    int GetHelpNumber() const override { return IDHF_DATE; }
    BOOL IsDateAttribute() const override { return TRUE; }
    BOOL MatchesDate(int instance, int key) const override { return this->MatchesEvent(instance, key); }

    // The caption, then " - " and string 5879 when the date stands alone
    // (no children) or the always-prefix flag is set.
    CString DateLabel(const CString& caption) const;

private:
    void InitDate() { this->m_nTextLimit = 35; this->m_nAlignment = 2; }
};

template <class EventBase>
class CPlaceLine : public EventBase {
public:
    CPlaceLine() = default;
    CPlaceLine(int instance, int typeKey, const wchar_t* eventName, int alwaysPrefix)
        : EventBase(instance, typeKey, eventName, 0, alwaysPrefix) {}

    UINT GetCaptionId() const override;
    int GetIndent() const override { return 6; }
    int IsBoldLabel() const override { return 0; }
    CString GetValueText() const override;
    // StorePlaceValue on the bound event (invariant (2)).
    int SetValue(const wchar_t* text, int report, int* changed) override;
    CAttributeField* CreateValueField() override { return this->MakeComboField(0, 1); }
    CStringListIter* GetChoiceList() const override;
    int GetHelpNumber() const override { return IDHF_PLACE; }
};

template <class EventBase>
class CTempleLine : public EventBase {
public:
    CTempleLine() { this->m_nTextLimit = 5; }
    CTempleLine(int instance, int typeKey, const wchar_t* eventName, int alwaysPrefix)
        : EventBase(instance, typeKey, eventName, 0, alwaysPrefix) { this->m_nTextLimit = 5; }

    UINT GetCaptionId() const override;
    int GetIndent() const override { return 6; }
    int IsBoldLabel() const override { return 0; }
    int GetImeMode() const override { return 3; }
    CString GetValueText() const override;
    int SetValue(const wchar_t* text, int report, int* changed) override;
    CAttributeField* CreateValueField() override { return this->MakeComboField(CBS_SORT, 1); }
    CStringListIter* GetChoiceList() const override;
    int GetHelpNumber() const override { return IDHF_TEMPLE; }
    BOOL IsTempleAttribute() const override { return TRUE; }
    BOOL MatchesPlace(int instance, int key) const override { return this->MatchesEvent(instance, key); }
    BOOL MatchesTemple(int instance, int key) const override { return this->MatchesEvent(instance, key); }
};

extern template class CDateLine<CEventAttribute>;
extern template class CDateLine<CUserEventAttribute>;
extern template class CPlaceLine<CEventAttribute>;
extern template class CPlaceLine<CUserEventAttribute>;
extern template class CTempleLine<CEventAttribute>;
extern template class CTempleLine<CUserEventAttribute>;

// ---- The standard events' lines ----

class CDateAttribute : public CDateLine<CEventAttribute> {
    DECLARE_SERIAL(CDateAttribute)
public:
    CDateAttribute() = default;
    CDateAttribute(int instance, int typeKey, const wchar_t* eventName, int readOnly, int alwaysPrefix)
        : CDateLine(instance, typeKey, eventName, readOnly, alwaysPrefix) {}
    CKyvObject* Clone() const override { return new CDateAttribute(*this); }

    UINT GetCaptionId() const override;
    int SetValue(const wchar_t* text, int report, int* changed) override;

    // Parses into the bound event; 1 when understood (message otherwise).
    int StoreDate(const wchar_t* text, int report, int* changed, int& understood);
};

class COrdinanceDateAttribute : public CDateAttribute {
    DECLARE_SERIAL(COrdinanceDateAttribute)
public:
    COrdinanceDateAttribute() = default;
    COrdinanceDateAttribute(int instance, int typeKey, const wchar_t* eventName, int readOnly, int alwaysPrefix)
        : CDateAttribute(instance, typeKey, eventName, readOnly, alwaysPrefix) {}
    CKyvObject* Clone() const override { return new COrdinanceDateAttribute(*this); }
    int GetImeMode() const override { return 3; }
    int GetHelpNumber() const override { return IDHF_ORDINANCE_DATE; }
};

class CPlaceAttribute : public CPlaceLine<CEventAttribute> {
    DECLARE_SERIAL(CPlaceAttribute)
public:
    CPlaceAttribute() = default;
    CPlaceAttribute(int instance, int typeKey, const wchar_t* eventName, int alwaysPrefix)
        : CPlaceLine(instance, typeKey, eventName, alwaysPrefix) {}
    CKyvObject* Clone() const override { return new CPlaceAttribute(*this); }
    BOOL MatchesPlace(int instance, int key) const override { return MatchesEvent(instance, key); }
};

class COrdinancePlaceAttribute : public CPlaceAttribute {
    DECLARE_SERIAL(COrdinancePlaceAttribute)
public:
    COrdinancePlaceAttribute() = default;
    COrdinancePlaceAttribute(int instance, int typeKey, const wchar_t* eventName, int alwaysPrefix)
        : CPlaceAttribute(instance, typeKey, eventName, alwaysPrefix) {}
    CKyvObject* Clone() const override { return new COrdinancePlaceAttribute(*this); }
    UINT GetCaptionId() const override;
    int SetValue(const wchar_t* text, int report, int* changed) override;
    BOOL IsOrdinancePlaceAttribute() const override { return TRUE; }
    BOOL MatchesOrdinancePlace(int instance, int key) const override { return MatchesEvent(instance, key); }
};

class CTempleAttribute : public CTempleLine<CEventAttribute> {
    DECLARE_SERIAL(CTempleAttribute)
public:
    CTempleAttribute() = default;
    CTempleAttribute(int instance, int typeKey, const wchar_t* eventName, int alwaysPrefix)
        : CTempleLine(instance, typeKey, eventName, alwaysPrefix) {}
    CKyvObject* Clone() const override { return new CTempleAttribute(*this); }
};

// ---- The stores shared with the custom-event fields ----
// Place value: new-part check (VerifyNew), store with validation, ditto
// list, temple cleared; 0 after No (2).
int StorePlaceValue(CKyvEvent* event, const wchar_t* text, int report, int* changed);
// Temple value: code set, checked against the choice list, place emptied.
int StoreTempleValue(CKyvEvent* event, const wchar_t* text, int* changed);
// The temple's code, or its whole choice line (3).
CString TempleValueText(const CKyvEvent* event);
// The first line of the list that is "<code> - ..." for exactly this code;
// empty when none.
CString FindTempleChoiceLine(const CStringListIter* list, const CString& code);

#endif
