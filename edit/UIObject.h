// edit/UIObject.h
// The field tree of the edit screens, the individual list's columns and the
// template editor: CUIObject, the tree node that owns its children in
// display order; CAttribute, the field base that says which part of a
// record it edits (its key), how it is captioned, which fields it asks
// the field layer to make for its line of the attribute list and how it answers the template
// editor; and the holders of list rows.
//
// Key of an attribute: (type key << 16) | instance. Type keys: 1-12 names
// of that type; 1000 + event type code for standard events and ordinances
// (1002 birth .. 1010 sealing to spouse); 2000 + event-type record number
// for custom events (instance = the event's sequence among its type);
// 4000 the identifier; 4001 sex; 6001-6005 the groups.
//
// Archive form of CAttribute (little-endian, the class library's object
// records; the content of template files and binary profile values):
//   children     count (2 bytes; FFFF and 4 bytes from 0xFFFF on), then
//                each child as an object record
//   instance, type key, read-only flag              4 bytes each
//   default text                                    string
//   column width, sort state, text limit,
//   alignment, sources-button flag                  4 bytes each
// Event fields append: event name text (string), always-prefix flag and
// shows-event-name flag (4 bytes each). The changed flag, the bound part and
// the field controls are never archived. CUIObject archives only the
// children; CUIObjectHolder the children and its owns flag.
//
// Invariants:
//  (1) a node owns its children and its field controls; deleting a node
//      deletes both; bound parts belong to the record (or to the person
//      object until handed over) and are never deleted by a node;
//  (2) the tree helpers walk children by position, never by the node's own
//      cursor, so they may nest; the cursor serves GetFirstChild/Next only;
//  (3) every helper treats a missing node or argument as nothing found;
//      adding a null child adds nothing.
// Calls: db/model (record parts, K5_ orders), the field layer
// (AttributeFields.h) for a line's fields, and the field classes only
// through NewAttribute, whose table sits above them (AttributeFactory.cpp).
#ifndef KYV_EDIT_UIOBJECT_H
#define KYV_EDIT_UIOBJECT_H

#include "afx/afxwin.h"

#include <commctrl.h>
#include <map>
#include <vector>

#include "base/KyvObject.h"
#include "db/model/ObArrayEx.h"

class CAttribute;
class CAttributeField;
class CDataBaseObject;
class CEventType;
class CIndividual;
class CKyvEvent;
class CListCtrl;
class CPersonObject;
class CStringListIter;
class CUIPersonObject;

// The attributes of a tree entered under their keys (CollectKeys).
typedef std::multimap<DWORD, CAttribute*> AttributeKeyMap;

inline DWORD MakeAttributeKey(int typeKey, int instance) { return (DWORD)instance | (DWORD)typeKey << 16; }

// Type keys.
enum AttributeTypeKey {
    kKeyPrimaryName = 1, kKeyCvn = 10, kKeyReference = 11,
    kKeyBirth = 1002, kKeyChristening = 1003, kKeyDeath = 1004, kKeyBurial = 1005,
    kKeyMarriage = 1006, kKeyBaptism = 1007, kKeyEndowment = 1008,
    kKeySealingParents = 1009, kKeySealingSpouse = 1010,
    kKeyUserEventBase = 2000, kKeyId = 4000, kKeySex = 4001,
    kKeyPersonalGroup = 6001, kKeyEventGroup = 6002, kKeyOrdinanceGroup = 6003,
    kKeyUserEventGroup = 6004, kKeyOtherGroup = 6005,
};

// The event's name caption id by type key (3710 birth .. 0 other).
UINT EventNameIdOfKey(int typeKey);

class CUIObject : public CKyvObject {
    DECLARE_SERIAL(CUIObject)
public:
    CUIObject();
    ~CUIObject() override;
    CUIObject(const CUIObject&) = delete;
    CUIObject& operator=(const CUIObject&) = delete;

    void Serialize(CArchive& ar) override;
    CKyvObject* Clone() const override { return nullptr; }

    // ---- virtual operations of the node ----
    // Inserts a non-null child at the front; returns it.
    virtual CUIObject* AddFirstChild(CUIObject* child);
    // Appends a non-null child; returns it or null.
    virtual CUIObject* AddChild(CUIObject* child);
    virtual void GetListDisplayInfo(LVITEMW& item);
    virtual void GetTreeDisplayInfo(TVITEMW& item);
    // Context help for the control window.
    virtual int ShowPopupMenu(CWnd* window, int x, int y, int mode);
    virtual BOOL CanAcceptDrop(CUIObject* node);
    virtual BOOL CanBeDropped();
    virtual BOOL CanContain(CUIObject* node);

    // ---- tree operations (2) ----
    CUIObject* GetFirstChild();
    CUIObject* GetNextChild();
    CUIObject* GetLastChild();
    CUIObject* GetPrevChild();
    void ClearChildren(BOOL destroy);
    int RemoveChild(CUIObject* child, BOOL destroy);
    // Deletes the own children, then appends a clone of each of the source's.
    void CopyChildrenFrom(const CUIObject& source);
    int GetChildCount() const { return (int)m_children.GetCount(); }
    // Position walk that leaves the cursor alone.
    POSITION GetChildHeadPosition() const { return m_children.GetHeadPosition(); }
    CUIObject* GetNextChildAt(POSITION& pos) const;
    // The node at a 0-based index among the children, or null.
    CUIObject* GetChildAt(int index) const;
    int IndexOfChild(const CUIObject* child) const;
    // Inserts after the child at index (-1: at the front); returns the child.
    CUIObject* InsertChildAfter(int index, CUIObject* child);

protected:
    CObListEx m_children;   // CUIObject, owning (1)
};

class CUIObjectHolder : public CUIObject {
    DECLARE_SERIAL(CUIObjectHolder)
public:
    CUIObjectHolder() = default;
    CUIObjectHolder(CKyvObject* object, int owns) : m_pObject(object), m_bOwns(owns) {}
    ~CUIObjectHolder() override;
    void Serialize(CArchive& ar) override;

    CKyvObject* m_pObject = nullptr;
    int32_t m_bOwns = 0;   // delete the object with the holder
};

class CAttribute : public CUIObject {
    DECLARE_SERIAL(CAttribute)
public:
    CAttribute();
    CAttribute(int instance, int typeKey);
    CAttribute(const CAttribute& other);
    ~CAttribute() override;

    void Serialize(CArchive& ar) override;
    CKyvObject* Clone() const override { return new CAttribute(*this); }

    // ---- virtual operations (node operations above, then these) ----
    CUIObject* AddChild(CUIObject* child) override;
    void GetListDisplayInfo(LVITEMW& item) override;
    void GetTreeDisplayInfo(TVITEMW& item) override;
    int ShowPopupMenu(CWnd* window, int x, int y, int mode) override;
    BOOL CanContain(CUIObject* node) override { return FALSE; }

    virtual void SetShowEventName(int flag) {}
    virtual void SetTitle(const wchar_t* text) {}
    // Stores the typed text in the bound part; 0 refuses it (the field
    // stays open). changed, when given, is set to 1 when stored.
    virtual int SetValue(const wchar_t* text, int report, int* changed) { return 1; }
    virtual BOOL IsReadOnly() const { return m_bReadOnly != 0; }
    virtual int GetShowEventName() const { return 0; }
    virtual CKyvEvent* GetRecordPart() const { return nullptr; }
    virtual COLORREF GetBackColour() const { return 0xFFFFFF; }
    virtual int GetIndent() const { return 3; }
    virtual int IsBoldLabel() const { return 1; }
    virtual CString GetTitle() const { return CString(); }
    virtual UINT GetCaptionId() const { return 0; }
    virtual CString GetCaption() const;
    virtual CString GetLabel() const { return GetCaption(); }
    virtual CString GetValueText() const { return CString(); }
    virtual CString GetDisplayText() const { return GetValueText(); }
    virtual int GetImeMode() const { return 1; }
    virtual BOOL DiffersFrom(const wchar_t* text) const;
    // Binds the subtree to the person's parts; the number bound.
    virtual int Bind(CUIPersonObject* person, int argument);
    virtual void CollectKeys(AttributeKeyMap& map);
    virtual CAttributeField* CreateLabelField();
    virtual CAttributeField* CreateValueField();
    virtual CAttributeField* CreateSourceButton();
    virtual int GetInsertPosition(std::vector<int>& keys, CAttribute* node) { keys.clear(); return 0; }
    virtual BOOL IsNameAttribute() const { return FALSE; }
    virtual BOOL IsGenderAttribute() const { return FALSE; }
    virtual BOOL IsEventAttribute() const { return FALSE; }
    virtual BOOL IsDateAttribute() const { return FALSE; }
    virtual BOOL IsTempleAttribute() const { return FALSE; }
    virtual BOOL IsOrdinancePlaceAttribute() const { return FALSE; }
    virtual BOOL IsUserEventAttribute() const { return FALSE; }
    virtual BOOL IsUserEventDateAttribute() const { return FALSE; }
    virtual BOOL IsGroupAttribute() const { return FALSE; }
    virtual BOOL IsFullnameAttribute() const { return FALSE; }
    virtual BOOL IsPersonalGroupAttribute() const { return FALSE; }
    virtual BOOL IsTemplate() const { return FALSE; }
    virtual BOOL FitsUnderDate() const { return FALSE; }
    virtual BOOL FitsInNameGroup() const { return TRUE; }
    virtual BOOL FitsInOtherGroup() const { return FALSE; }
    virtual BOOL FitsInTemplate() const { return FALSE; }
    virtual BOOL FitsInEventGroup() const { return FALSE; }
    virtual BOOL FitsInOrdinanceGroup() const { return FALSE; }
    virtual BOOL FitsInUserEventGroup() const { return FALSE; }
    virtual BOOL IsIdAttribute() const { return FALSE; }
    virtual BOOL MatchesName(int nameType) const { return FALSE; }
    virtual BOOL MatchesGender(int key) const { return FALSE; }
    virtual BOOL MatchesEvent(int instance, int key) const { return FALSE; }
    virtual BOOL MatchesDate(int instance, int key) const { return FALSE; }
    virtual BOOL MatchesPlace(int instance, int key) const { return FALSE; }
    virtual BOOL MatchesTemple(int instance, int key) const { return FALSE; }
    virtual BOOL MatchesOrdinancePlace(int instance, int key) const { return FALSE; }
    virtual BOOL MatchesUserEventDate(int instance, int key) const { return FALSE; }
    virtual BOOL MatchesUserEventPlace(int instance, int key) const { return FALSE; }
    virtual BOOL MatchesUserEventDescription(int instance, int key) const { return FALSE; }
    virtual BOOL MatchesUserEventConfidential(int instance, int key) const { return FALSE; }
    virtual BOOL IsUserEventGroup() const { return FALSE; }
    virtual BOOL IsOrdinanceGroup() const { return FALSE; }
    virtual BOOL HasCitations() const { return FALSE; }
    virtual BOOL AnyChildHasCitations() const;
    virtual LONG EditCitations(CUIPersonObject* person) { return 0; }
    virtual CStringListIter* GetChoiceList() const { return nullptr; }
    virtual int GetHelpNumber() const { return 0; }
    virtual BOOL IsDroppedWhole() const { return TRUE; }
    virtual BOOL IsInsertedWhole() const { return TRUE; }
    virtual BOOL CanBeDroppedInTemplate() const { return TRUE; }
    virtual BOOL HasOwnMenu() const { return FALSE; }
    virtual BOOL IsMovable() const { return FALSE; }
    virtual BOOL DeletesChildren() const { return FALSE; }
    virtual BOOL KeepsChildrenSorted() const { return FALSE; }
    virtual void AddNewPartsToRecord(CPersonObject* record);
    virtual void InsertColumns(CListCtrl* list, int& counter);
    virtual void ReadColumnWidths(CListCtrl* list, int& counter);
    virtual CAttribute* FindByColumn(int column, int& counter);
    virtual int GetRowCount() const;
    virtual int GetRowOfRecord(LONG recordNumber) const;
    virtual LONG GetRecordOfRow(int row) const { return row; }
    virtual int FindRowOfText(const wchar_t* text) const { return 0; }
    virtual int GetDefaultColumnWidth() const { return 150; }
    virtual int Rename(const wchar_t* text);

    // ---- shared helpers ----
    DWORD GetKey() const { return MakeAttributeKey(m_nTypeKey, m_nInstance); }
    CAttribute& CopyFrom(const CAttribute& source);
    CAttribute& operator=(const CAttribute& source) { return CopyFrom(source); }
    BOOL IsEqual(const CAttribute& other) const;
    // First node of the subtree (pre-order) equal to other and of its class.
    CAttribute* FindMatchingChild(const CAttribute* other);
    CAttribute* FindIdAttribute();
    CAttribute* FindGenderAttribute();
    CAttribute* FindNameAttribute(int nameType);
    CAttribute* FindDateAttribute(int instance, int key);
    CAttribute* FindPlaceAttribute(int instance, int key);
    CAttribute* FindUserEventDateAttribute(int instance, int key);
    CAttribute* FindUserEventPlaceAttribute(int instance, int key);
    CAttribute* FindUserEventDescriptionAttribute(int instance, int key);
    CAttribute* FindUserEventConfidentialAttribute(int instance, int key);
    CAttribute* FindOrdinanceGroup();
    CAttribute* FindUserEventGroup();
    CUIObject* FindParentOf(const CUIObject* node);
    // First node of the subtree (pre-order) for which the test holds.
    template <class Test> CAttribute* FindFirst(Test test);

    // Adders of the built-in templates.
    CAttribute* AddDateAttribute(int typeKey, int alwaysPrefix);
    CAttribute* AddOrdinanceDateTempleAndPlace(int typeKey, int alwaysPrefix);
    CAttribute* AddOrdinanceDateAndTemple(int typeKey, int alwaysPrefix);
    // Ensure-helpers: look in root first, add under this node what is missing.
    CAttribute* AddIdAttribute(CAttribute* root);
    CAttribute* AddFullnameAttribute(CAttribute* root);
    CAttribute* AddGenderAttribute(CAttribute* root);
    CAttribute* AddDelimitedNameAttribute(CAttribute* root, int nameType);
    CAttribute* AddValidatedNameAttribute(CAttribute* root, int nameType);
    CAttribute* AddNameAttribute(CAttribute* root, int nameType, int textLimit);
    CAttribute* EnsureEventDateAndPlace(CAttribute* root, int typeKey, int alwaysPrefix);
    CAttribute* EnsureOrdinanceDateTempleAndPlace(CAttribute* root, int typeKey, int alwaysPrefix);
    CAttribute* EnsureOrdinanceDateAndTemple(CAttribute* root, int typeKey, int alwaysPrefix);
    CAttribute* EnsureUserEventFields(CAttribute* root, int instance, const CEventType* type, int alwaysPrefix);
    // Numbers the custom-event fields of the subtree per type and class.
    void NumberUserEventFields();

    // Field controls of the attribute's line, in column order.
    int AddControl(CAttributeField* control);
    CAttributeField* GetControl(int index) const;
    int GetControlCount() const { return (int)m_controls.size(); }
    void ClearControls();
    int CreateControlsInRow(CListCtrl* list, int row);

    // ---- fields, in archive order ----
    int32_t m_nInstance = 0;
    int32_t m_nTypeKey = 0;
    int32_t m_bReadOnly = 0;
    int32_t m_bChanged = 0;          // not archived
    CString m_defaultText;
    int32_t m_nColumnWidth = -1;     // -1: GetDefaultColumnWidth
    int32_t m_nSortState = 0;        // 0 none, 1 ascending, 2 descending
    int32_t m_nTextLimit = 120;
    int32_t m_nAlignment = 0;        // 0 left, 2 right
    int32_t m_bSourcesButton = 0;
    CDataBaseObject* m_pPart = nullptr;   // bound record part, not owned, not archived
    CAttributeField* m_pLabelField = nullptr;
    CAttributeField* m_pValueField = nullptr;
    CAttributeField* m_pSourceButton = nullptr;

protected:
    void SerializeBase(CArchive& ar);
    std::vector<CAttributeField*> m_controls;   // owning (1)
};

template <class Test> CAttribute* CAttribute::FindFirst(Test test)
{
    if (test(this))
        return this;
    for (POSITION pos = GetChildHeadPosition(); pos;) {
        CAttribute* child = dynamic_cast<CAttribute*>(GetNextChildAt(pos));
        if (!child)
            continue;
        if (CAttribute* found = child->FindFirst(test))
            return found;
    }
    return nullptr;
}

// ---- Making the field classes ------------------------------------------
// The node does not know its subclasses. The adders above ask for a field
// class by what it is, and one table above the subclasses makes it
// (AttributeFactory.cpp).
enum class AttributeClass {
    Date, OrdinanceDate, Place, OrdinancePlace, Temple,
    Id, Fullname, Gender, Name, ValidatedName, DelimitedName,
    UserEventGroup, UserEventDate, UserEventPlace, UserEventDescription, UserEventConfidential,
};

// What a new field is made with; each class takes the members it uses.
struct AttributeArgs {
    int instance = 0;
    int typeKey = 0;               // type key; the name type of a name field
    const wchar_t* title = L"";    // event name or custom-event title
    int readOnly = 0;              // date lines only
    int alwaysPrefix = 0;          // event lines
    int textLimit = 120;           // CNameAttribute only
};

// A new field of the class, not yet in a tree.
CAttribute* NewAttribute(AttributeClass kind, const AttributeArgs& args);
// The lines of one custom-event type (GroupAttributes.h (2)): the date line
// with the place, description and confidential lines the type's flags ask
// for under it. A type whose date flag is neither 0 nor 1 has no date line:
// the result is null, and the other lines go under parentWithoutDate, or
// nowhere when it is null.
CAttribute* NewUserEventLines(int instance, int typeKey, const CEventType& type, int alwaysPrefix,
                              CAttribute* parentWithoutDate);

// A row of the individual list: an owned individual and a person object
// that gives the row's cell texts.
class CIndividualHolder : public CUIObjectHolder {
    DECLARE_SERIAL(CIndividualHolder)
public:
    CIndividualHolder();
    explicit CIndividualHolder(CIndividual* individual);
    ~CIndividualHolder() override;

    // Text (and image, alignment) of one cell; see the file comment of
    // PersonObject.h for the column person object.
    void GetCellText(CUIPersonObject* columns, LVITEMW* cell, int* alignment, BOOL selected, BOOL firstColumn);

    CUIPersonObject* m_pRow;   // owned
};

// Removes mnemonic ampersands; a doubled ampersand becomes one.
CString RemoveMnemonicMarks(const wchar_t* text);

#endif
