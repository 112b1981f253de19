// db/model/Individual.h
// CIndividual: one person of the family file (record kind 100, RIN): sex,
// names, the four standard events and three ORV ordinances, the links of the
// record, the contact address, the relation code, a cached display name and
// the counted, shared family objects of its parents and marriages (cached
// families: FamilyCache.h).
//
// Archive form (also the content of the "Individual" clipboard format):
//   1. the person part (record words, names, time stamp);
//   2. the sex (its record words, then the letter as one byte);
//   3. birth, death, christening, burial, baptism, endowment, sealing to
//      parents, each in its event form;
//   4. ten 32-bit values: spare word 1, first multimedia item, user-event
//      chain head, contact record, parent-family count, spare word 2, first
//      marriage, first family link, parents' marriage, chosen parents;
//   5. two 16-bit values: marriage count, parents count;
//   6. three 32-bit values: has-citations, contact-loaded, archive-export time;
//   7. twelve texts: relation code, display name, the ten contact fields.
// Not archived: the unique id (a dropped individual becomes a new record),
// the cached families and the reference count (0 after loading).
#ifndef KYV_DB_MODEL_INDIVIDUAL_H
#define KYV_DB_MODEL_INDIVIDUAL_H

#include "db/model/PersonObject.h"
#include "db/model/UniqueId.h"

#include <array>

class CMarriage;
class CObListEx;

// The ten contact fields, in their stored order.
enum ContactField {
    kContactName, kContactLine1, kContactLine2, kContactCity, kContactState,
    kContactPostalCode, kContactCountry, kContactPhone, kContactEmail, kContactWebPage,
    kContactFieldCount
};

class CIndividual : public CPersonObject {
    DECLARE_SERIAL(CIndividual)
public:
    CIndividual();
    CIndividual(const CIndividual& other);
    // A kept copy of a loaded individual; with numberOption >= 0 its display
    // name is built (100 characters at most).
    CIndividual(const CIndividual& loaded, int numberOption);
    ~CIndividual() override;
    CIndividual& operator=(const CIndividual& other) { return CopyFrom(other); }

    CIndividual* Clone() const override { return new CIndividual(*this); }
    void Serialize(CArchive& ar) override;
    RecordKind GetRecordKind() const override { return kKindIndividual; }
    void BuildEventList() override;
    int GetParentLinkId() const override { return m_nFirstFamilyLink; }
    char GetTypeLetter() const override { return 'I'; }
    void ResetCachedFamilies() override;

    void ResetFields();
    void Clear();
    // Drops one count of a cached individual; destroys it only when the
    // count is then exactly 0 (FamilyCache.h).
    static void Release(CIndividual* individual);
    // Copies data only: never the cached families or the reference count.
    CIndividual& CopyFrom(const CIndividual& other);
    CIndividual& CopyData(const CIndividual& other) { return CopyFrom(other); }

    // ---- name parts of the primary name ----
    CString GetGivenNames() const;
    CString GetSurname() const;
    CString GetSuffix() const;
    CString GetFirstGivenName() const;
    CString GetSecondGivenName() const;
    // The three together, as those three give them, from one split of the
    // primary name.
    void GetSortNameParts(CString& surname, CString& firstGiven, CString& secondGiven) const;
    CString GetOtherGivenNames() const;
    static void SplitSurnameAndGiven(const CPersonObject* person, CString& surname, CString& given);
    CString GetCvnNoDashes() const;
    void SetNameFromParts(const wchar_t* first, const wchar_t* second, const wchar_t* other,
                          const wchar_t* surname, const wchar_t* suffix);
    void SetNameParts(const wchar_t* givenNames, const wchar_t* surname, const wchar_t* suffix);
    // Skipping white space: first word, second word, the rest without
    // trailing white space. Returns the number of parts found (0..3).
    static int SplitNameByFirstSpace(const wchar_t* text, CString& first, CString& second, CString& rest);

    // ---- display names ----
    // Given names first, the surname, the suffix and the number text, fitted
    // to charLimit characters and, with a measure, pixelLimit wide.
    CString FormatDisplayName(int numberOption, int charLimit, int pixelLimit, const ITextWidth* measure) const;
    // "SURNAME, Given Suffix" fitted to charLimit (at most 90) characters.
    CString FormatNameSurnameFirst(int charLimit, int pixelLimit, const ITextWidth* measure) const;
    // "Surname, First S" plus the second letter of the second given name.
    CString FormatSortName() const;
    // "Surname," then the given names and the suffix when present.
    CString FormatSurnameGiven() const;
    // Title, given names, surname (capitals when asked), suffix, number text.
    CString GetNameAndNumber(int numberOption, int capitals) const;
    CString FormatNameAndNumber(int numberOption, int capitals) const
    { return GetNameAndNumber(numberOption, capitals); }
    // The number text of a number option: "-RIN", "-reference", "-CVN".
    CString GetNumberText(int numberOption) const;

    // ---- other operations ----
    int HasAddress() const;
    static int HasNoAddress(const CIndividual* individual);
    CString FormatBirthText(int charLimit, const ITextWidth* measure, int pixelLimit) const;
    CString FormatDeathText(int charLimit, const ITextWidth* measure, int pixelLimit) const;
    CString GetRelationCode() const { return m_relationCode; }
    void SetRelationCode(const wchar_t* text) { m_relationCode = text; }
    CString GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const wchar_t* text) { m_displayName = text; }
    void RebuildDisplayName(int numberOption, int maxWidth, const ITextWidth* measure);
    CGender& GetIndividualSex() { return m_sex; }
    const CGender& GetIndividualSex() const { return m_sex; }
    char GetSexLetter() const { return m_sex.GetLetter(); }

    CString GetContactField(ContactField field) const;
    void SetContactField(ContactField field, const wchar_t* text);
    CString GetAddressName() const { return GetContactField(kContactName); }
    CString GetAddressLine1() const { return GetContactField(kContactLine1); }
    CString GetAddressLine2() const { return GetContactField(kContactLine2); }
    CString GetAddressCity() const { return GetContactField(kContactCity); }
    CString GetAddressState() const { return GetContactField(kContactState); }
    CString GetAddressPostalCode() const { return GetContactField(kContactPostalCode); }
    CString GetAddressCountry() const { return GetContactField(kContactCountry); }
    CString GetPhone() const { return GetContactField(kContactPhone); }
    CString GetEmail() const { return GetContactField(kContactEmail); }
    CString GetWebPage() const { return GetContactField(kContactWebPage); }
    void SetAddressName(const wchar_t* t) { SetContactField(kContactName, t); }
    void SetAddressLine1(const wchar_t* t) { SetContactField(kContactLine1, t); }
    void SetAddressLine2(const wchar_t* t) { SetContactField(kContactLine2, t); }
    void SetAddressCity(const wchar_t* t) { SetContactField(kContactCity, t); }
    void SetAddressState(const wchar_t* t) { SetContactField(kContactState, t); }
    void SetAddressPostalCode(const wchar_t* t) { SetContactField(kContactPostalCode, t); }
    void SetAddressCountry(const wchar_t* t) { SetContactField(kContactCountry, t); }
    void SetPhone(const wchar_t* t) { SetContactField(kContactPhone, t); }
    void SetEmail(const wchar_t* t) { SetContactField(kContactEmail, t); }
    void SetWebPage(const wchar_t* t) { SetContactField(kContactWebPage, t); }

    // ---- events and ordinances ----
    CBirth& GetBirth() { return m_birth; }
    CDeath& GetDeath() { return m_death; }
    CChristening& GetChristening() { return m_christening; }
    CBurial& GetBurial() { return m_burial; }
    CBaptism& GetBaptism() { return m_baptism; }
    CEndowment& GetEndowment() { return m_endowment; }
    CSealingToParents& GetSealingToParents() { return m_sealingToParents; }
    const CBirth& GetBirth() const { return m_birth; }
    const CDeath& GetDeath() const { return m_death; }
    const CChristening& GetChristening() const { return m_christening; }
    const CBurial& GetBurial() const { return m_burial; }
    const CBaptism& GetBaptism() const { return m_baptism; }
    const CEndowment& GetEndowment() const { return m_endowment; }
    const CSealingToParents& GetSealingToParents() const { return m_sealingToParents; }

    // ---- record fields ----
    int32_t m_nSpare1 = 0;              // kept, copied and archived only
    int32_t m_nFirstMedia = 0;          // first multimedia item
    int32_t m_nUserEventChain = 0;      // first user event of the event chain
    int32_t m_nContactRecord = 0;       // contact record, 0 none
    int32_t m_nParentFamilyCount = 0;   // family links naming parents; -1 not loaded
    int32_t m_nSpare2 = 0;              // kept, copied and archived only
    int32_t m_nFirstMarriage = 0;       // first marriage of the marriage chain
    int32_t m_nFirstFamilyLink = 0;     // first family link as a child
    int32_t m_nParentsMarriage = 0;     // parents' marriage of that link, 0 none
    int32_t m_nChosenParents = 0;       // parents chosen in the views, 0 = the link's
    int16_t m_nMarriageCount = 0;       // -1 not known
    int16_t m_nParentsCount = -1;       // parent families; -1 not known
    uint8_t m_uniqueId[kUniqueIdSize] = {};  // all zero: no id yet
    int32_t m_nHasCitations = 0;        // 1 when a citation hangs on the person or its events
    int32_t m_nContactLoaded = 0;       // 1 when the contact fields were loaded
    uint32_t m_nArchiveExportTime = 0;  // last export to the archive destination, 0 never

    // ---- cached families (FamilyCache.h), each pointer holding one count ----
    CMarriage* m_pParentFamily = nullptr;
    CMarriage* m_pOwnFamily = nullptr;
    CObArrayEx m_spouseFamilies;        // CMarriage, not owning, each counted
    int16_t m_nRefCount = 0;            // holders of this object

private:
    std::array<CKyvEvent*, 7> ArchivedEvents();
    void SplitPrimaryName(CString parts[9]) const;
    CString NamePart(int part, int whenNoGiven) const;
    void GivenAndSuffix(CString& given, CString& suffix) const;

    CGender m_sex;
    CBirth m_birth;
    CDeath m_death;
    CChristening m_christening;
    CBurial m_burial;
    CBaptism m_baptism;
    CEndowment m_endowment;
    CSealingToParents m_sealingToParents;   // the sealing of the first family link
    CString m_relationCode;                 // relation to the marked root person
    CString m_displayName;                  // cached display name
    CString m_contact[kContactFieldCount];
};

// ---- Clipboard formats "Individual" and "ListOfIndividuals" ----------------
// Registers both formats (once) and returns their numbers.
void RegisterIndividualClipboardFormats();
UINT GetIndividualClipboardFormat();
UINT GetIndividualListClipboardFormat();
// Archive bytes of one individual / of a (not owning) list of individuals.
HGLOBAL MakeIndividualClipboardData(const CIndividual& individual);
HGLOBAL MakeIndividualListClipboardData(const CObListEx& individuals);
// Reads them back; a damaged or foreign block raises CArchiveException and
// gives nothing. The caller owns the result (the list owns its elements).
CIndividual* ReadCIndividual(HGLOBAL data);
CObListEx* ReadIndividualList(HGLOBAL data);

#endif
