// edit/GroupAttributes.h
// The remaining lines of the edit screens: the group headings that hold
// other lines (personal 6001, events 6002, ordinances 6003, custom events
// 6004, other 6005, and named groups made in the template editor), the
// person's sex and identifier lines, the lines of custom events (date,
// place, description, confidential flag, temple) and the wrapper that sorts
// custom events by date. All archive exactly as CAttribute, except the
// custom-event lines, which archive as event fields.
// Invariants:
//  (1) groups are read-only, drawn in the button face and never bound;
//  (2) a custom-event type's lines follow its four flags: a date line
//      (read-only for flag 0, editable for 1, no lines at all otherwise),
//      then place, description and confidential lines as flagged;
//  (3) a custom-event date that cannot be read is refused when reports are
//      asked: the event keeps its date and the field stays open.
// Calls: the record model (sex, custom events, event types), K5_ orders.
#ifndef KYV_EDIT_GROUPATTRIBUTES_H
#define KYV_EDIT_GROUPATTRIBUTES_H

#include <set>

#include "db/model/PersistentObject.h"
#include "edit/EventAttributes.h"
#include "lang/ids/help.h"

class CUserEvent;

class CGroupAttribute : public CAttribute {
    DECLARE_SERIAL(CGroupAttribute)
public:
    CGroupAttribute() = default;
    explicit CGroupAttribute(int key) : CAttribute(0, key) {}
    CKyvObject* Clone() const override { return new CGroupAttribute(*this); }

    BOOL IsReadOnly() const override { return TRUE; }
    COLORREF GetBackColour() const override { return ::GetSysColor(COLOR_BTNFACE); }
    int GetIndent() const override { return 0; }
    UINT GetCaptionId() const override;
    BOOL IsGroupAttribute() const override { return TRUE; }
    BOOL CanContain(CUIObject* node) override { return FALSE; }
    BOOL IsDroppedWhole() const override { return FALSE; }
    BOOL IsInsertedWhole() const override { return FALSE; }
    BOOL CanBeDroppedInTemplate() const override { return FALSE; }
    BOOL DeletesChildren() const override { return TRUE; }

protected:
    // Canonical order: the position before the node's key.
    static int PositionBefore(std::vector<int>& keys, const int* order, int count, const CAttribute* node);
};

class CPersonalGroupAttribute : public CGroupAttribute {
    DECLARE_SERIAL(CPersonalGroupAttribute)
public:
    CPersonalGroupAttribute() : CGroupAttribute(kKeyPersonalGroup) {}
    CKyvObject* Clone() const override { return new CPersonalGroupAttribute(*this); }
    BOOL CanContain(CUIObject* node) override;
    int GetInsertPosition(std::vector<int>& keys, CAttribute* node) override;
    BOOL IsPersonalGroupAttribute() const override { return TRUE; }
};

class CEventGroupAttribute : public CGroupAttribute {
    DECLARE_SERIAL(CEventGroupAttribute)
public:
    CEventGroupAttribute() : CGroupAttribute(kKeyEventGroup) {}
    CKyvObject* Clone() const override { return new CEventGroupAttribute(*this); }
    BOOL CanContain(CUIObject* node) override;
    int GetInsertPosition(std::vector<int>& keys, CAttribute* node) override;
    BOOL KeepsChildrenSorted() const override { return TRUE; }
};

class COrdinanceGroupAttribute : public CGroupAttribute {
    DECLARE_SERIAL(COrdinanceGroupAttribute)
public:
    COrdinanceGroupAttribute() : CGroupAttribute(kKeyOrdinanceGroup) {}
    CKyvObject* Clone() const override { return new COrdinanceGroupAttribute(*this); }
    BOOL CanContain(CUIObject* node) override;
    int GetInsertPosition(std::vector<int>& keys, CAttribute* node) override;
    BOOL IsOrdinanceGroup() const override { return TRUE; }
    BOOL KeepsChildrenSorted() const override { return TRUE; }
};

class CUserEventGroupAttribute : public CGroupAttribute {
    DECLARE_SERIAL(CUserEventGroupAttribute)
public:
    CUserEventGroupAttribute() : CGroupAttribute(kKeyUserEventGroup) {}
    CUserEventGroupAttribute(const CUserEventGroupAttribute& other) = default;
    CKyvObject* Clone() const override { return new CUserEventGroupAttribute(*this); }
    BOOL CanContain(CUIObject* node) override;
    int GetInsertPosition(std::vector<int>& keys, CAttribute* node) override;
    int ShowPopupMenu(CWnd* window, int x, int y, int mode) override;
    BOOL IsUserEventGroup() const override { return TRUE; }
    BOOL KeepsChildrenSorted() const override { return TRUE; }
    BOOL HasOwnMenu() const override { return TRUE; }

    // The lines of one event type under this group (2); the date line or null.
    CAttribute* AddEventTypeFields(int typeKey, const CEventType* type, int alwaysPrefix);

    std::set<CString> m_titles;          // upper-cased titles, not archived
    std::set<CString> m_abbreviations;   // upper-cased abbreviations (or titles)
};

class COtherGroupAttribute : public CGroupAttribute {
    DECLARE_SERIAL(COtherGroupAttribute)
public:
    COtherGroupAttribute() : CGroupAttribute(kKeyOtherGroup) {}
    CKyvObject* Clone() const override { return new COtherGroupAttribute(*this); }
    BOOL CanContain(CUIObject* node) override;
    BOOL FitsInOtherGroup() const override { return TRUE; }
};

class CGroupNameAttribute : public CGroupAttribute {
    DECLARE_SERIAL(CGroupNameAttribute)
public:
    CGroupNameAttribute() : CGroupAttribute(0) {}
    explicit CGroupNameAttribute(const wchar_t* caption) : CGroupAttribute(0) { m_defaultText = caption; }
    CKyvObject* Clone() const override { return new CGroupNameAttribute(*this); }
    CString GetCaption() const override { return m_defaultText; }
    BOOL CanContain(CUIObject* node) override;
    int Rename(const wchar_t* text) override { m_defaultText = text ? text : L""; return 1; }
    int ShowPopupMenu(CWnd* window, int x, int y, int mode) override;
    BOOL FitsInNameGroup() const override { return FALSE; }
    BOOL FitsInOtherGroup() const override { return TRUE; }
    BOOL IsDroppedWhole() const override { return TRUE; }
    BOOL CanBeDroppedInTemplate() const override { return TRUE; }
    BOOL DeletesChildren() const override { return FALSE; }
};

class CGenderAttribute : public CAttribute {
    DECLARE_SERIAL(CGenderAttribute)
public:
    CGenderAttribute() : CAttribute(0, kKeySex) { m_nTextLimit = 7; }
    CKyvObject* Clone() const override { return new CGenderAttribute(*this); }
    UINT GetCaptionId() const override;
    CString GetValueText() const override;
    int SetValue(const wchar_t* text, int report, int* changed) override;
    CAttributeField* CreateValueField() override;
    CStringListIter* GetChoiceList() const override;
    int GetHelpNumber() const override { return IDHF_SEX; }
    int GetDefaultColumnWidth() const override { return 75; }
    BOOL IsGenderAttribute() const override { return TRUE; }
    BOOL MatchesGender(int key) const override { return key == m_nTypeKey; }
    BOOL FitsInTemplate() const override { return TRUE; }
    BOOL IsMovable() const override { return TRUE; }
};

class CIdAttribute : public CAttribute {
    DECLARE_SERIAL(CIdAttribute)
public:
    CIdAttribute();
    CKyvObject* Clone() const override { return new CIdAttribute(*this); }
    UINT GetCaptionId() const override;
    CString GetValueText() const override;
    int GetHelpNumber() const override { return IDHF_NAME; }
    int GetDefaultColumnWidth() const override { return 75; }
    BOOL IsIdAttribute() const override { return TRUE; }
    BOOL FitsInTemplate() const override { return TRUE; }
    BOOL IsMovable() const override { return TRUE; }
    int GetRowOfRecord(LONG recordNumber) const override;
    LONG GetRecordOfRow(int row) const override;
    int FindRowOfText(const wchar_t* text) const override;
};

// ---- Custom-event lines -------------------------------------------------

// The date, place and temple lines are those of a standard event over the
// custom-event base (EventAttributes.h); each adds only what differs.

class CUEDateAttribute : public CDateLine<CUserEventAttribute> {
    DECLARE_SERIAL(CUEDateAttribute)
public:
    CUEDateAttribute() = default;
    CUEDateAttribute(int instance, int typeKey, const wchar_t* eventName, int readOnly, int alwaysPrefix)
        : CDateLine(instance, typeKey, eventName, readOnly, alwaysPrefix) {}
    CKyvObject* Clone() const override { return new CUEDateAttribute(*this); }
    // Captioned by the event type's title.
    CString GetCaption() const override { return m_eventName; }
    // The colon only when editable; bold by the class alone.
    CAttributeField* CreateLabelField() override;
    // Refuses a date it cannot read when reports are asked (3).
    int SetValue(const wchar_t* text, int report, int* changed) override;
    BOOL IsUserEventDateAttribute() const override { return TRUE; }
    BOOL MatchesUserEventDate(int instance, int key) const override { return MatchesEvent(instance, key); }
};

class CUEPlaceAttribute : public CPlaceLine<CUserEventAttribute> {
    DECLARE_SERIAL(CUEPlaceAttribute)
public:
    CUEPlaceAttribute() = default;
    CUEPlaceAttribute(int instance, int typeKey, const wchar_t* eventName, int alwaysPrefix)
        : CPlaceLine(instance, typeKey, eventName, alwaysPrefix) {}
    CKyvObject* Clone() const override { return new CUEPlaceAttribute(*this); }
    BOOL MatchesUserEventPlace(int instance, int key) const override { return MatchesEvent(instance, key); }
};

class CUEDescriptionAttribute : public CUserEventAttribute {
    DECLARE_SERIAL(CUEDescriptionAttribute)
public:
    CUEDescriptionAttribute() = default;
    CUEDescriptionAttribute(int instance, int typeKey, const wchar_t* eventName, int alwaysPrefix)
        : CUserEventAttribute(instance, typeKey, eventName, 0, alwaysPrefix) {}
    CKyvObject* Clone() const override { return new CUEDescriptionAttribute(*this); }
    UINT GetCaptionId() const override;
    int GetIndent() const override { return 6; }
    int IsBoldLabel() const override { return 0; }
    CString GetValueText() const override;
    int SetValue(const wchar_t* text, int report, int* changed) override;
    CAttributeField* CreateValueField() override;
    int GetHelpNumber() const override { return IDHF_DESCRIPTION; }
    BOOL MatchesUserEventDescription(int instance, int key) const override { return MatchesEvent(instance, key); }
};

class CUEConfidentialAttribute : public CUserEventAttribute {
    DECLARE_SERIAL(CUEConfidentialAttribute)
public:
    CUEConfidentialAttribute() = default;
    CUEConfidentialAttribute(int instance, int typeKey, const wchar_t* eventName, int alwaysPrefix)
        : CUserEventAttribute(instance, typeKey, eventName, 0, alwaysPrefix) {}
    CKyvObject* Clone() const override { return new CUEConfidentialAttribute(*this); }
    UINT GetCaptionId() const override;
    int GetIndent() const override { return 6; }
    int IsBoldLabel() const override { return 0; }
    CString GetValueText() const override;
    int SetValue(const wchar_t* text, int report, int* changed) override;
    CAttributeField* CreateValueField() override;
    CStringListIter* GetChoiceList() const override;
    int GetHelpNumber() const override { return IDHF_CONFIDENTIAL; }
    BOOL MatchesUserEventConfidential(int instance, int key) const override { return MatchesEvent(instance, key); }
};

class CUETempleAttribute : public CTempleLine<CUserEventAttribute> {
    DECLARE_SERIAL(CUETempleAttribute)
public:
    CUETempleAttribute() = default;
    CUETempleAttribute(int instance, int typeKey, const wchar_t* eventName, int alwaysPrefix)
        : CTempleLine(instance, typeKey, eventName, alwaysPrefix) {}
    CKyvObject* Clone() const override { return new CUETempleAttribute(*this); }
};

// Sorts custom events by their dates: events without a year come first
// and compare equal among themselves; dated events by CDate::CompareOrder.
// So the order is a consistent one a stable sort can keep.
class CUserEventSortWrapper : public CPersistentObject {
public:
    explicit CUserEventSortWrapper(CUserEvent* event = nullptr) : m_pEvent(event) {}
    int Compare(const CPersistentObject* other) const override;
    CUserEvent* m_pEvent;   // not owned
};

#endif
