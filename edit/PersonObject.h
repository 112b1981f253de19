// edit/PersonObject.h
// Person objects: the root of one edit screen's field tree (or of one row
// of the individual list). A person object copies a template's tree, loads
// an individual or a marriage, binds every field to the record part whose
// key equals the field's, builds the date rules and, when the screen stores
// its values, hands the parts made for new values over to the record.
// Load (LoadPerson):
//   1. the previous bindings, part map and unhanded new parts go (1);
//   2. the record builds its event list; number, citation word, note chain
//      and owner letter are copied;
//   3. identifier (key 4000), sex (4001, individuals), every listed event
//      and every name are entered in the part map;
//   4. unless skipped, every custom event up to the first marked one gets
//      its fields (EnsureUserEventFields);
//   5. the tree is bound; with rules asked for, the rules are built and
//      every event field's sources button is enabled.
// Invariants:
//  (1) the part map and the bindings hold only parts of the record last
//      loaded: a value typed after a reload never reaches a part of the
//      record loaded before;
//  (2) names and custom events made for typed values (BindNewPart) belong
//      to the person object until AddNewPartsToRecord hands them over;
//      those never handed over are freed with the next load or the object;
//  (3) an individual has one parents' family link for its citations: made
//      when first needed (the name's or the sealing's citations) and kept
//      in the person object and the loaded record alike.
// Calls: the record model, K5_LinkRecord and K5_SetRelation, templates,
// the rules, the citation hook.
#ifndef KYV_EDIT_PERSONOBJECT_H
#define KYV_EDIT_PERSONOBJECT_H

#include <unordered_map>

#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "edit/EditRules.h"
#include "edit/UIObject.h"

class CTemplate;

class CUIPersonObject : public CAttribute {
    DECLARE_SERIAL(CUIPersonObject)
public:
    CUIPersonObject() = default;
    ~CUIPersonObject() override;

    BOOL CanContain(CUIObject* node) override;
    BOOL HasCitations() const override { return m_nCitationWord != 0; }
    void AddNewPartsToRecord(CPersonObject* record) override;
    using CAttribute::EditCitations;

    // ---- operations person objects add ----
    virtual void BuildRules(CPersonObject* record) {}
    // Loads a record (see the file comment); the number of fields bound.
    virtual int LoadPerson(CPersonObject* record, int buildRules, int bindArgument, int skipUserEvents);
    virtual char GetTypeLetter() const { return 0; }
    virtual CString GetDisplayName() const { return CString(); }
    // The citation dialog for a part of this person; the citation it ends on.
    virtual LONG EditCitations(LONG citationWord, LONG recordNumber, char partLetter, LONG secondNumber,
                               const wchar_t* eventName);
    // The parents' family link of the citations (3); 0 for marriages.
    virtual LONG EnsureParentLink() { return 0; }
    // Applies a template file of the program folder (built-in on failure);
    // the title applied.
    virtual CString ApplyTemplate(const wchar_t* folder, const wchar_t* name) { return CString(); }

    int CheckRules(const CKyvEvent* changed, CString& message) const { return m_rules.Check(changed, message); }
    CString TakeTemplateTree(const CTemplate* tmpl);
    virtual void CopyTreeFrom(const CUIPersonObject& other);
    void RegisterPart(CDataBaseObject* part);
    void RegisterPartAs(DWORD key, CDataBaseObject* part);
    CDataBaseObject* FindPart(DWORD key) const;
    // Makes the part a typed value needs (a name, a custom event) (2).
    void BindNewPart(CAttribute* field, const wchar_t* text);
    // Record numbers of the custom events made for typed values and not yet
    // handed to the record (2).
    std::vector<LONG> GetNewUserEventNumbers() const;
    // Takes a custom event made for a field back: out of the family file,
    // the part map and the field; the object is freed (2).
    void DropNewUserEvent(CAttribute* field);
    CString GetNameText(int nameType);
    CPersonObject* GetRecord() const { return m_pRecord; }
    int GetRuleCount() const { return m_rules.GetCount(); }

    LONG m_nRecordNumber = 0;
    LONG m_nCitationWord = 0;
    LONG m_nNoteChain = 0;
    char m_cOwnerLetter = 0;

protected:
    // Step 1 of a load (1).
    void ResetBindings();
    // The citation dialog through the edit hook, with the person's names.
    static LONG RunCitations(LONG citationWord, LONG recordNumber, char partLetter, LONG secondNumber,
                             const wchar_t* eventName, const CString& name, const CString& secondName);
    // Step 3's parts that only some persons have (the sex of individuals).
    virtual void RegisterOwnParts(CPersonObject* record) {}

    CEditRuleList m_rules;
    RuleRelatives m_relatives;
    std::unordered_map<DWORD, CDataBaseObject*> m_partMap;   // not owning
    std::vector<CDataBaseObject*> m_newParts;                // owned until handed over (2)
    CPersonObject* m_pRecord = nullptr;                      // the record loaded, not owned
};

class CUIIndividual : public CUIPersonObject {
    DECLARE_SERIAL(CUIIndividual)
public:
    CUIIndividual() = default;

    // Loads an individual with the sex line read-only as given.
    int LoadIndividual(CIndividual* individual, int sexReadOnly, int buildRules, int bindArgument, int skipUserEvents);
    void BuildRules(CPersonObject* record) override;
    char GetTypeLetter() const override { return 'I'; }
    CString GetDisplayName() const override;
    LONG EditCitations(LONG citationWord, LONG recordNumber, char partLetter, LONG secondNumber,
                       const wchar_t* eventName) override;
    LONG EnsureParentLink() override;
    CString ApplyTemplate(const wchar_t* folder, const wchar_t* name) override;
    void CopyTreeFrom(const CUIPersonObject& other) override;
    void InsertColumns(CListCtrl* list, int& counter) override;
    void ReadColumnWidths(CListCtrl* list, int& counter) override;

    LONG m_nParentLink = 0;
    CMarriage m_ownFamily;   // the first own family, for the rules

protected:
    void RegisterOwnParts(CPersonObject* record) override;
};

class CUIMarriage : public CUIPersonObject {
    DECLARE_SERIAL(CUIMarriage)
public:
    CUIMarriage() = default;

    int LoadPerson(CPersonObject* record, int buildRules, int bindArgument, int skipUserEvents) override;
    void BuildRules(CPersonObject* record) override;
    char GetTypeLetter() const override { return 'M'; }
    BOOL AnyChildHasCitations() const override;
    LONG EditCitations(LONG citationWord, LONG recordNumber, char partLetter, LONG secondNumber,
                       const wchar_t* eventName) override;
    CString ApplyTemplate(const wchar_t* folder, const wchar_t* name) override;

    CString m_husbandName;
    CString m_wifeName;
};

// What the screens' OK does with the fields: the new parts handed over,
// the record written, then its custom events sorted by date
// (SortEventsByDate). 1 when every write succeeded.
int StorePersonRecord(CUIPersonObject& person, CPersonObject& record);

// Writes the owner's custom events and links them into its event chain in
// date order (CUserEventSortWrapper's comparison); events whose dates
// compare equal keep their order. An event marked deleted leaves the file;
// an event of the chain the owner never loaded stays, after the others.
// When an event cannot be written the chain is left as it was and 0 is
// returned; 1 done (also with no owner or no events).
int SortEventsByDate(CPersonObject* owner);

#endif
