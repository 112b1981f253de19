// edit/NameAttributes.h
// The name fields, a chain in which each class adds one step to what is
// done with a typed name: CNameAttribute stores it as typed;
// CValidatedNameAttribute has the name validate it and reports problems;
// CDelimitedNameAttribute first turns it into the slash form (the
// language's delimiter accepted, the surname marked when missing);
// CFullnameAttribute is the primary name, the sortable name column of the
// individual list and the entry point to the person's own citations.
// Key: instance 0, type key = the name type. Nothing beyond CAttribute's
// fields is archived.
// Invariants:
//  (1) the family file always holds '/' as the delimiter; the field shows
//      the language's delimiter;
//  (2) the CVN line is read-only exactly when AllowCvnEdit is off.
// Calls: the record model's names, NameParticles, the person object.
#ifndef KYV_EDIT_NAMEATTRIBUTES_H
#define KYV_EDIT_NAMEATTRIBUTES_H

#include "edit/UIObject.h"
#include "lang/ids/help.h"

class CName;

class CNameAttribute : public CAttribute {
    DECLARE_SERIAL(CNameAttribute)
public:
    CNameAttribute() = default;
    CNameAttribute(int instance, int nameType, int textLimit);
    CNameAttribute(const CNameAttribute& other) : CAttribute(other) {}
    CKyvObject* Clone() const override { return new CNameAttribute(*this); }

    UINT GetCaptionId() const override;
    int GetImeMode() const override;
    int GetHelpNumber() const override;
    CString GetValueText() const override;
    int SetValue(const wchar_t* text, int report, int* changed) override;
    int Bind(CUIPersonObject* person, int argument) override;
    CAttributeField* CreateValueField() override;
    BOOL IsNameAttribute() const override { return TRUE; }
    BOOL FitsInTemplate() const override { return TRUE; }
    BOOL MatchesName(int nameType) const override { return nameType == m_nTypeKey; }
    BOOL IsMovable() const override { return TRUE; }

    CName* GetName() const;
    CUIPersonObject* m_pPerson = nullptr;   // not owned, not archived
};

class CValidatedNameAttribute : public CNameAttribute {
    DECLARE_SERIAL(CValidatedNameAttribute)
public:
    CValidatedNameAttribute() = default;
    CValidatedNameAttribute(int instance, int nameType) : CNameAttribute(instance, nameType, 120) {}
    CKyvObject* Clone() const override { return new CValidatedNameAttribute(*this); }
    int SetValue(const wchar_t* text, int report, int* changed) override;
};

class CDelimitedNameAttribute : public CValidatedNameAttribute {
    DECLARE_SERIAL(CDelimitedNameAttribute)
public:
    CDelimitedNameAttribute() = default;
    CDelimitedNameAttribute(int instance, int nameType) : CValidatedNameAttribute(instance, nameType) {}
    CKyvObject* Clone() const override { return new CDelimitedNameAttribute(*this); }
    int SetValue(const wchar_t* text, int report, int* changed) override;
};

class CFullnameAttribute : public CDelimitedNameAttribute {
    DECLARE_SERIAL(CFullnameAttribute)
public:
    CFullnameAttribute();
    CFullnameAttribute(const CFullnameAttribute& other) : CDelimitedNameAttribute(other) {}
    CKyvObject* Clone() const override { return new CFullnameAttribute(*this); }

    int GetHelpNumber() const override { return IDHF_FULL_NAME; }
    int Bind(CUIPersonObject* person, int argument) override;
    CAttributeField* CreateValueField() override;
    CString GetDisplayText() const override;
    BOOL HasCitations() const override;
    LONG EditCitations(CUIPersonObject* person) override;
    BOOL IsFullnameAttribute() const override { return TRUE; }
    int GetRowCount() const override;
    int GetRowOfRecord(LONG recordNumber) const override;
    LONG GetRecordOfRow(int row) const override;
    int FindRowOfText(const wchar_t* text) const override;
    int GetDefaultColumnWidth() const override { return 300; }

    int32_t m_bCaret = 0;   // set by the binding argument, not archived
};

// '/' made the language's delimiter (for showing) and back (for storing).
CString NameToDisplayForm(const CString& stored, wchar_t delimiter);
CString NameToStoredForm(const CString& shown, wchar_t delimiter);

#endif
