// edit/DittoList.cpp
// Ditto lists and the edit screens' fixed choice lists (DittoList.h).
#include "edit/DittoList.h"

#include "base/CoreServices.h"
#include "db/model/Temple.h"
#include "lang/KyvRes.h"
#include "ui/Profile.h"

namespace {

// For the list Places the section is "Ditto\Places" and its entries are Places0, Places1 and so
// on. Load and Save both build their names here and in EntryName, so they must stay in step.
CString SectionOf(const wchar_t* listName)
{
    CString section(L"Ditto\\");
    section += listName;
    return section;
}

CString EntryName(const wchar_t* listName, int position)
{
    CString name;
    name.Format(L"%s%d", listName, position);
    return name;
}

} // namespace

void CDittoList::SetMaxEntries(int maximum)
{
    // Lowering the maximum drops entries from the tail, which are the oldest because Add inserts
    // at the head.
    m_nMaxEntries = maximum < 0 ? 0 : maximum > kMaxEntriesLimit ? kMaxEntriesLimit : maximum;
    while (GetCount() > m_nMaxEntries)
        RemoveTail();
}

int CDittoList::Load(IProfileStore* store, const wchar_t* listName)
{
    if (!store)
        return 0;
    const CString section = SectionOf(listName);
    // Without a stored maximum 25 is used. SetMaxEntries clamps the stored number, so the loop
    // below runs on the clamped value.
    SetMaxEntries(store->GetInt(section, L"MaxEntries", 25));
    int read = 0;
    for (int i = 0; i < m_nMaxEntries; ++i) {
        // Empty entries are skipped, not treated as the end. If entries 0 and 2 are filled and 1
        // is empty, the list gets two texts in that order. They are appended to what the list
        // already holds, which is why LoadDittoLists empties it first.
        std::wstring value = store->GetString(section, EntryName(listName, i), L"");
        if (value.empty())
            continue;
        AddTail(CString(value.c_str()));
        ++read;
    }
    return read;
}

int CDittoList::Save(IProfileStore* store, const wchar_t* listName)
{
    if (!store)
        return 0;
    const CString section = SectionOf(listName);
    // All positions are blanked before writing. If the list shrank from five texts to three,
    // entries 3 and 4 would otherwise return at the next Load.
    for (int i = 0; i < m_nMaxEntries; ++i)
        store->WriteString(section, EntryName(listName, i), L"");
    int written = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CString& text = CStringList::GetNext(pos);
        store->WriteString(section, EntryName(listName, written), text);
        ++written;
    }
    return written;
}

void CDittoList::Add(LPCWSTR text)
{
    // A maximum of 0 switches the list off. Empty texts are kept out, as Load would skip them
    // anyway.
    if (m_nMaxEntries <= 0 || !text || !*text)
        return;
    // A text already present moves to the front instead of appearing twice: adding C to A, B, C
    // gives C, A, B.
    if (POSITION pos = Find(text))
        RemoveAt(pos);
    AddHead(CString(text));
    while (GetCount() > m_nMaxEntries)
        RemoveTail();
}

POSITION CDittoList::Find(LPCWSTR text) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following entry, so the position of the compared one is
        // saved first. The comparison is case-sensitive, and null counts as an empty text.
        POSITION here = pos;
        if (CStringList::GetNext(pos).Compare(text ? text : L"") == 0)
            return here;
    }
    return nullptr;
}

int DeletesOnRequest(const CStringListIter* list)
{
    // The type of the list decides: ditto lists give 1, the plain fixed choice lists and a null
    // pointer give 0.
    return dynamic_cast<const CDittoList*>(list) != nullptr;
}

// Each list is created at the first call of its function and lives until the program ends, so
// callers may keep the reference.
CDittoList& GetPlacesDitto() { static CDittoList list; return list; }
CDittoList& GetDatesDitto() { static CDittoList list; return list; }
CDittoList& GetGivenNamesDitto() { static CDittoList list; return list; }
CDittoList& GetSurnamesDitto() { static CDittoList list; return list; }
CStringListIter& GetTempleChoices() { static CStringListIter list; return list; }
CStringListIter& GetSexWords() { static CStringListIter list; return list; }
CStringListIter& GetYesNoWords() { static CStringListIter list; return list; }

void BuildTempleChoiceList(CStringListIter& list)
{
    list.RemoveAll();
    // The empty first line stands for no temple. It shifts the others by one: temple 0 is at
    // position 1.
    list.AddTail(CString());
    for (int i = 0; const CTemple* temple = GetTempleAt(i); ++i) {
        CString line = temple->GetCode();
        line += L" - ";
        line += temple->GetName();
        list.AddTail(line);
    }
}

void BuildFixedChoiceLists()
{
    BuildTempleChoiceList(GetTempleChoices());
    CStringListIter& sex = GetSexWords();
    sex.RemoveAll();
    // The order fixes the positions: unknown 0, male 1, female 2. The same holds below for yes 0
    // and no 1.
    for (UINT id : {IDS_UNKNOWN, IDS_SEX_MALE, IDS_SEX_FEMALE})
        sex.AddTail(CString(LoadStringText(id).c_str()));
    CStringListIter& yesNo = GetYesNoWords();
    yesNo.RemoveAll();
    for (UINT id : {IDS_EDIT_YES, IDS_EDIT_NO})
        yesNo.AddTail(CString(LoadStringText(id).c_str()));
}

namespace {
// The name serves as both section and entry prefix, so changing it cuts a list off from its stored
// texts. A list added to this table is loaded and saved without further code.
struct DittoEntry { CDittoList& (*list)(); const wchar_t* name; };
const DittoEntry kDittoLists[] = {
    {GetPlacesDitto, L"Places"}, {GetDatesDitto, L"Dates"},
    {GetGivenNamesDitto, L"GivenNames"}, {GetSurnamesDitto, L"Surnames"},
};
} // namespace

void LoadDittoLists(IProfileStore* store)
{
    for (const DittoEntry& e : kDittoLists) {
        // The lists are emptied even when store is null, and then stay empty.
        e.list().RemoveAll();
        e.list().Load(store, e.name);
    }
}

void SaveDittoLists(IProfileStore* store)
{
    for (const DittoEntry& e : kDittoLists)
        e.list().Save(store, e.name);
}
