// edit/NameAttributes.cpp
// The name fields (NameAttributes.h).
#include "edit/NameAttributes.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/AttributeFields.h"
#include "edit/EditServices.h"
#include "edit/NameParticles.h"
#include "edit/PersonObject.h"
#include "lang/KyvRes.h"
#include "ui/Options.h"

// Connects a person's name lines to the CName each is bound to, and the list's name column to the
// alphabetical order kept by the K5_ functions. Typed text enters through SetValue: the plain
// version stores it directly, while the delimited one marks the surname and converts to slashes
// before storing. Until a name is bound, reading gives an empty string and SetValue stores
// nothing. The row methods share m_nSortState, which decides whether alphabetical positions are
// used as they are or mirrored.
IMPLEMENT_SERIAL(CNameAttribute, CAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CValidatedNameAttribute, CNameAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CDelimitedNameAttribute, CValidatedNameAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CFullnameAttribute, CDelimitedNameAttribute, VERSIONABLE_SCHEMA | 2)

namespace {

struct NameTypeInfo { UINT caption; int ime; int help; };

// The caption, IME and help getters all look up the same row by type key, so a new name type needs
// its case here. An unlisted type gets caption 0, IME mode 1 and the general name help.
NameTypeInfo InfoOf(int type)
{
    switch (type) {
    case 1: return {IDS_NAME_FULL, 1, IDHF_NAME};
    case 2: return {IDS_NAME_PHONETIC, 2, IDHF_PHONETIC_NAME};
    case 3: return {IDS_NAME_ROMANISED, 3, IDHF_ROMANISED_NAME};
    case 4: return {IDS_NAME_TITLE, 1, IDHF_NAME};
    case 5: return {IDS_NAME_MARRIED, 1, IDHF_NAME};
    case 6: return {IDS_NAME_ALSO_KNOWN, 1, IDHF_NAME};
    case 7: return {IDS_NAME_NICKNAME, 1, IDHF_NAME};
    case 8: return {IDS_NAME_DESCRIPTION, 1, IDHF_NAME};
    case 9: return {IDS_NAME_CAUSE_OF_DEATH, 1, IDHF_NAME};
    case 10: return {IDS_NAME_CVN, 3, IDHF_NAME};
    case 11: return {IDS_NAME_REFERENCE, 3, IDHF_NAME};
    case 12: return {IDS_NAME_TYPE12, 3, IDHF_NAME};
    default: return {0, 1, IDHF_NAME};
    }
}

// Validated store: the text stays even when it is reported.
int StoreValidated(CName* name, const wchar_t* text, int report)
{
    CString message;
    // With report 0 a name that fails validation raises no message, and the caller cannot tell
    // from the result, which is 1 either way.
    if (!name->SetText(text, 1, &message) && report && !message.IsEmpty())
        ShowMessage(message, MB_ICONEXCLAMATION);
    return 1;
}

} // namespace

// With the delimiter '|', "John /Smith/" becomes "John |Smith|"; with '/' both forms are equal and
// nothing is replaced.
CString NameToDisplayForm(const CString& stored, wchar_t delimiter)
{
    CString shown = stored;
    if (delimiter != L'/')
        shown.Replace(L'/', delimiter);
    return shown;
}

CString NameToStoredForm(const CString& shown, wchar_t delimiter)
{
    CString stored = shown;
    if (delimiter != L'/')
        stored.Replace(delimiter, L'/');
    return stored;
}

// ---- CNameAttribute -----------------------------------------------------

CNameAttribute::CNameAttribute(int instance, int nameType, int textLimit) : CAttribute(instance, nameType)
{
    m_nTextLimit = textLimit;
}

UINT CNameAttribute::GetCaptionId() const { return InfoOf(m_nTypeKey).caption; }
int CNameAttribute::GetImeMode() const { return InfoOf(m_nTypeKey).ime; }
int CNameAttribute::GetHelpNumber() const { return InfoOf(m_nTypeKey).help; }

CName* CNameAttribute::GetName() const { return dynamic_cast<CName*>(m_pPart); }

CString CNameAttribute::GetValueText() const
{
    CName* name = GetName();
    return name ? name->GetText() : CString();
}

// changed is set even when the text equals the old one and is left untouched when no name is
// bound, so the caller must initialise it.
int CNameAttribute::SetValue(const wchar_t* text, int report, int* changed)
{
    if (CName* name = GetName()) {
        name->SetText(text);
        if (changed)
            *changed = 1;
    }
    return 1;
}

int CNameAttribute::Bind(CUIPersonObject* person, int argument)
{
    const int bound = CAttribute::Bind(person, argument);
    // A result of 0 or less leaves m_pPerson as it was, which is why HasCitations tests it for
    // null.
    if (bound > 0)
        m_pPerson = person;
    return bound;
}

CAttributeField* CNameAttribute::CreateValueField()
{
    return AddTextField(this, m_nTypeKey == kKeyCvn ? !GetOptions().m_nAllowCvnEdit : IsReadOnly());
}

int CValidatedNameAttribute::SetValue(const wchar_t* text, int report, int* changed)
{
    CName* name = GetName();
    if (!name)
        return 1;
    if (changed)
        *changed = 1;
    return StoreValidated(name, text, report);
}

int CDelimitedNameAttribute::SetValue(const wchar_t* text, int report, int* changed)
{
    CName* name = GetName();
    if (!name)
        return 1;
    const wchar_t d = GetSurnameDelimiter();
    // Converting first lets the user type either '/' or the language's delimiter. Without it,
    // slashes would not count as marks under another delimiter, and a surname could be guessed
    // over them.
    CString typed = NameToDisplayForm(CString(text), d);
    CString marked = SplitNameParticles(typed, d);
    if (changed)
        *changed = 1;
    return StoreValidated(name, NameToStoredForm(marked, d), report);
}

// ---- CFullnameAttribute -------------------------------------------------

CFullnameAttribute::CFullnameAttribute() : CDelimitedNameAttribute(0, kKeyPrimaryName)
{
    // State 1 makes the row methods answer in ascending order from the start; in a state other
    // than 1 or 2 they return -1.
    m_nSortState = 1;
}

int CFullnameAttribute::Bind(CUIPersonObject* person, int argument)
{
    const int bound = CDelimitedNameAttribute::Bind(person, argument);
    if (m_pPart)
        m_bCaret = argument;
    return bound;
}

CAttributeField* CFullnameAttribute::CreateValueField()
{
    CAttributeField* field = CNameAttribute::CreateValueField();
    // The cast relies on the base method building its field with AddTextField, so a change there
    // must still yield a CTextField.
    static_cast<CTextField*>(field)->m_bCaret = m_bCaret;
    return field;
}

CString CFullnameAttribute::GetDisplayText() const
{
    CIndividual scratch;
    scratch.SetFullNameText(GetValueText());
    return scratch.FormatNameSurnameFirst(120, 1000, nullptr);
}

BOOL CFullnameAttribute::HasCitations() const { return m_pPerson && m_pPerson->m_nCitationWord != 0; }

LONG CFullnameAttribute::EditCitations(CUIPersonObject* person)
{
    if (!person)
        return 0;
    // The parent link is ensured before the citation word and record number are read for the call.
    // The returned word is written back because HasCitations tests it.
    person->EnsureParentLink();
    const LONG word = person->EditCitations(person->m_nCitationWord, person->m_nRecordNumber,
                                            person->GetTypeLetter(), 0, L"");
    person->m_nCitationWord = word;
    return word;
}

int CFullnameAttribute::GetRowCount() const { return (int)K5_GetAlphaOrder().size(); }

int CFullnameAttribute::GetRowOfRecord(LONG recordNumber) const
{
    if (m_nSortState != 1 && m_nSortState != 2)
        return -1;
    const int position = K5_GetAlphaPosition(recordNumber);
    // Descending order mirrors the position: among 5 rows, position 1 becomes 5 - 1 - 1 = 3. A
    // negative position passes through unchanged; mirrored, -1 would turn into row 5.
    return m_nSortState == 2 && position >= 0 ? GetRowCount() - position - 1 : position;
}

LONG CFullnameAttribute::GetRecordOfRow(int row) const
{
    if (m_nSortState != 1 && m_nSortState != 2)
        return -1;
    const std::vector<int32_t>& order = K5_GetAlphaOrder();
    if (order.empty())
        return -1;
    // The same mirroring in reverse: row 3 of 5 gives index 1. The range check comes after it, so
    // a row below 0 or past the end gives -1 in either direction.
    const int index = m_nSortState == 2 ? (int)order.size() - row - 1 : row;
    return index >= 0 && index < (int)order.size() ? order[index] : -1;
}

int CFullnameAttribute::FindRowOfText(const wchar_t* text) const
{
    if (m_nSortState != 1 && m_nSortState != 2)
        return -1;
    int index = -1;
    K5_FindInAlphaOrder(text, 1, &index);
    return m_nSortState == 2 && index >= 0 ? GetRowCount() - index - 1 : index;
}
