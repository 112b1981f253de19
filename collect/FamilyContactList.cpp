// collect/FamilyContactList.cpp
// See FamilyContactList.h. Keeps its invariants (1)-(4).
#include "collect/FamilyContactList.h"

#include "base/CoreServices.h"
#include "base/SafeReplace.h"
#include "base/TempFiles.h"
#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/contactlist.h"
#include "text/Collate.h"
#include "text/TextFileCodec.h"
#include "text/Unicode.h"
#include "ui/Options.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// Queues people from a start person downwards, records the living ones with a sort key, sorts them
// and, for an export, writes an entry for each as UTF-16 text. ContactWalk does the walking in
// slices under RunCollection; CollectFamilyContactList sorts its entries and keeps just the record
// numbers. ExportFamilyContactList then loads each person again and lets EntryOf build the text.
// The surname in the key therefore decides the order alone: EntryOf works out the printed name by
// its own rules, so the two can differ.
const int kKeyPartUnits = 16;
// The sort compares exactly this many units of both keys, so it must match the length that
// MakeFamilyContactKey builds.
const int kKeyUnits = 2 * kKeyPartUnits;
const int kPeoplePerSlice = 200;
const size_t kNameUnits = 255;

struct ContactEntry {
    std::wstring key;
    int32_t rin;
};

// Upper-cased, runs of blanks made one, cut to `units` by whole
// characters, padded with blanks.
std::wstring KeyPart(const wchar_t* text, size_t units)
{
    CString upper = text ? text : L"";
    UniCStringUpper(upper);
    std::wstring collapsed;
    for (int i = 0; i < upper.GetLength(); ++i) {
        const wchar_t c = upper[i];
        if (UniIsBlank(c)) {
            // A leading run of blanks still leaves one blank. For example "van  der Berg" becomes
            // the 12 units "VAN DER BERG" and gets 4 blanks of padding.
            if (!collapsed.empty() && collapsed.back() == L' ')
                continue;
            collapsed += L' ';
        } else {
            collapsed += c;
        }
    }
    // The padding makes the given name start at unit 16 of the key, whatever the length of the
    // surname.
    return FitContactText(collapsed, units, true);
}

bool Load(int32_t rin, CIndividual& person)
{
    return rin > 0 && K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact);
}

bool LoadContactMarriage(int32_t mrin, CMarriage& marriage)
{
    return mrin > 0 && K5_GetRecord(mrin, kKindMarriage, &marriage, 0, kNavExact);
}

// The surname a living person is listed under: her husband's for a married
// woman (the first marriage with a husband that is not divorced, else the
// last examined), else the own.
CString ListedSurname(const CIndividual& person)
{
    const CString own = person.GetSurname();
    if (person.GetSexLetter() != 'F')
        return own;
    std::vector<int32_t> marriages;
    GetMarriages(person.GetRecordNumber(), marriages);
    int32_t husband = 0;
    bool any = false;
    for (int32_t m : marriages) {
        CMarriage marriage;
        if (!LoadContactMarriage(m, marriage))
            continue;
        any = true;
        // Overwritten by each marriage that loads, so without a match the last one decides:
        // husbands 12 (status D) and 15 (not D) give 15, and if the last has no husband her own
        // surname is used.
        husband = marriage.m_nHusband;
        if (husband > 0 && marriage.m_cStatus != 'D')
            break;
    }
    CIndividual man;
    if (!any || husband <= 0 || !Load(husband, man) || man.GetSurname().IsEmpty())
        return own;
    return man.GetSurname();
}

class ContactWalk : public ICollectWorker {
public:
    explicit ContactWalk(int32_t start)
    {
        m_queue.push_back(start);
    }
    bool Start(ICollectProgress* progress) override { return Continue(progress); }
    bool Continue(ICollectProgress* progress) override
    {
        // The limit counts queue entries, including those Visit skips at once.
        for (int n = 0; n < kPeoplePerSlice && !m_queue.empty(); ++n) {
            const int32_t u = m_queue.front();
            m_queue.pop_front();
            Visit(u);
        }
        if (m_queue.empty())
            return true;
        SetCollectCounter(progress, (int)m_entries.size());
        ServiceProgress(progress);
        // After a cancel no further slice is requested; false only says that the queue is not yet
        // empty.
        if (!CollectCancelled(progress))
            RequestCollectContinue(progress);
        return false;
    }
    std::vector<ContactEntry> m_entries;

private:
    // A number beyond the end of the vector counts as unmarked, so the sets need no size in
    // advance.
    static bool Marked(const std::vector<bool>& marks, int32_t n) { return n >= 0 && (size_t)n < marks.size() && marks[(size_t)n]; }
    static void Mark(std::vector<bool>& marks, int32_t n)
    {
        if (n < 0)
            return;
        // Grows with a margin to avoid a resize for each new number: marking 5000 makes room for
        // 6024 entries.
        if ((size_t)n >= marks.size())
            marks.resize((size_t)n + 1024, false);
        marks[(size_t)n] = true;
    }
    void Add(const CIndividual& person, const CString& surname)
    {
        m_entries.push_back({MakeFamilyContactKey(surname, person.GetFirstGivenName()), person.GetRecordNumber()});
    }

    void Visit(int32_t u)
    {
        CIndividual person;
        if (Marked(m_walked, u) || !Load(u, person))
            return;   // (1): a person reached again is not walked again
        // Marked when visited, not when queued, so the same child may wait in the queue twice; the
        // test above drops the second.
        Mark(m_walked, u);
        const bool deceased = IsPresumedDeceased(person) != 0;
        std::vector<int32_t> marriages;
        GetMarriages(u, marriages);
        for (int32_t m : marriages) {
            CMarriage marriage;
            // The marriage may already have been handled from the other partner's side; its
            // children are in the queue then.
            if (Marked(m_marriages, m) || !LoadContactMarriage(m, marriage))
                continue;
            Mark(m_marriages, m);
            const bool isHusband = marriage.m_nHusband == u;
            const int32_t spouse = isHusband ? marriage.m_nWife : marriage.m_nHusband;
            CIndividual other;
            // Only the survivor of a deceased member is added here. The spouse of a living member
            // is not listed through this marriage.
            if (deceased && spouse > 0 && !Marked(m_listed, spouse) && Load(spouse, other) && !IsPresumedDeceased(other)) {
                Mark(m_listed, spouse);
                // A widow is filed under her late husband's surname and a widower under his own;
                // when that is empty the survivor's own surname is tried.
                CString surname = isHusband ? person.GetSurname() : other.GetSurname();
                if (surname.IsEmpty())
                    surname = other.GetSurname();
                Add(other, surname);
            }
            std::vector<int32_t> children;
            GetChildren(m, children);
            for (int32_t child : children)
                if (!Marked(m_walked, child))
                    m_queue.push_back(child);
        }
        // Someone already listed as a survivor keeps the surname given then, and is not added
        // again under ListedSurname.
        if (!deceased && !Marked(m_listed, u)) {
            Mark(m_listed, u);
            Add(person, ListedSurname(person));
        }
    }

    std::deque<int32_t> m_queue;
    // Listed and walked are separate because a survivor is listed without being walked: the
    // survivor's other marriages are followed only if that person is also reached as a child.
    std::vector<bool> m_walked, m_listed, m_marriages;
};

// ---- The export ----------------------------------------------------------------------

bool SameText(const CString& a, const std::wstring& b) { return !a.IsEmpty() && a.CompareNoCase(b.c_str()) == 0; }

// The other partner of the person's first marriage, 0 when none.
int32_t FirstSpouse(int32_t rin)
{
    std::vector<int32_t> marriages;
    GetMarriages(rin, marriages);
    CMarriage marriage;
    // Only the first marriage counts. If it cannot be loaded the result is 0, even when there are
    // later ones.
    if (marriages.empty() || !LoadContactMarriage(marriages[0], marriage))
        return 0;
    return marriage.m_nHusband == rin ? marriage.m_nWife : marriage.m_nHusband;
}

// 0 stands for an unknown year, which EntryOf relies on.
int YearOf(const CDate& date) { return date.HasValue() ? date.GetYear() : 0; }

struct ContactFields {
    CString first;   // phone, e-mail or address line 1
    CString line2, city, state, postal, country;
};

ContactFields FieldsOf(const CIndividual& p, int type)
{
    ContactFields f;
    switch (type) {
    case 0: f.first = p.GetPhone(); break;
    case 2: f.first = p.GetEmail(); break;
    default:
        f.first = p.GetAddressLine1();
        f.line2 = p.GetAddressLine2();
        f.city = p.GetAddressCity();
        f.state = p.GetAddressState();
        f.postal = p.GetAddressPostalCode();
        f.country = p.GetAddressCountry();
        break;
    }
    return f;
}

// The name of the entry as the display name (type 1) or surname first.
CString EntryName(CIndividual& copy, int type)
{
    // EntryOf may just have changed the name parts, so the display name is rebuilt before it is
    // read.
    copy.RebuildDisplayName(0, 480, nullptr);
    return type == 1 ? copy.GetDisplayName() : copy.FormatNameSurnameFirst(48, 300, nullptr);
}

std::wstring CutContactText(const CString& text)
{
    return FitContactText(std::wstring(text.GetString()), kNameUnits, false);
}

// The entry of one person; empty when the person is not written.
std::wstring EntryOf(const CIndividual& loaded, const FamilyContactOptions& o, const std::wstring markers[2])
{
    // A working copy, because the name is altered below while the loaded record stays as it is.
    CIndividual copy(loaded, 3);
    const int32_t rin = loaded.GetRecordNumber();
    bool bornBefore = false;
    if (o.yearCheck) {
        int year = YearOf(copy.GetBirth().GetDate());
        if (year == 0)
            year = YearOf(copy.GetChristening().GetDate());
        // With limit 1920, a birth in 1915 passes and one in 1920 does not. A person with neither
        // a birth nor a christening year never passes.
        bornBefore = year != 0 && year < o.limitYear;
    }
    const CString married = copy.GetMarriedName();
    std::wstring name;
    // The name chosen here is provisional: the person's own address name, or else the spouse's,
    // replaces it below.
    if (!married.IsEmpty()) {
        name = CutContactText(married);
    } else {
        const CString nick = copy.GetNickname();
        if (!nick.IsEmpty()) {
            // Changes the copy itself, so the husband's surname set further down is joined to this
            // altered name.
            copy.SetNameFromParts(nick, L"", L"", copy.GetSurname(), L"");
            copy.SetTitleText(L"");
        }
        name = CutContactText(EntryName(copy, o.type));
    }
    bool noFallback = false, lookedUp = false;
    int32_t spouse = 0;
    const CString own = copy.GetAddressName();
    if (!own.IsEmpty()) {
        // The comparison ignores case, and an empty address name never matches a marker.
        if (SameText(own, markers[0]) || SameText(own, markers[1]))
            return std::wstring();   // not to be contacted
        name = CutContactText(own);
    } else {
        lookedUp = true;
        std::vector<int32_t> marriages;
        GetMarriages(rin, marriages);
        if (marriages.empty())
            noFallback = true;
        spouse = FirstSpouse(rin);
        CIndividual other;
        if (spouse > 0 && Load(spouse, other)) {
            const CString theirs = other.GetAddressName();
            if (SameText(theirs, markers[0]) || SameText(theirs, markers[1])) {
                // A marker on the spouse does not drop this person; it only stops the spouse's
                // contact data from being borrowed.
                noFallback = true;
            } else if (!theirs.IsEmpty()) {
                name = CutContactText(theirs);
            } else if (married.IsEmpty() && copy.GetSexLetter() == 'F') {
                copy.SetNameParts(copy.GetGivenNames(), other.GetSurname(), copy.GetSuffix());
                name = CutContactText(EntryName(copy, o.type));
            }
        }
    }
    ContactFields f = FieldsOf(copy, o.type);
    // Only the first field is tested, and the spouse's set then replaces the whole of it, so an
    // address is never mixed from two people.
    if (f.first.IsEmpty() && !noFallback) {
        // The branch for an own address name did not look for a spouse, so it is done now.
        if (!lookedUp)
            spouse = FirstSpouse(rin);
        CIndividual other;
        if (spouse > 0 && Load(spouse, other))
            f = FieldsOf(other, o.type);
    }
    // Without contact data only a person born before the limit year is still written, by name.
    if (f.first.IsEmpty() && !bornBefore)
        return std::wstring();
    const std::wstring first(f.first.GetString());
    switch (o.type) {
    case 0:
    // The name is cut or filled to 48 units and one blank follows, so the contact data starts at
    // unit 50. Without data the name stands alone, unpadded.
    case 2:
        // The number or address is kept whole (4).
        return (first.empty() ? name : FitContactText(name, 48, true) + L" " + first) + L"\r\n";
    case 1: {
        std::wstring block = name + L"\r\n" + first + L"\r\n";
        const std::wstring line2(f.line2.GetString());
        if (!line2.empty())
            block += line2 + L"\r\n";
        // "Ames", "IA" and "50010" give "Ames, IA  50010"; without a city the comma goes too.
        if (!f.city.IsEmpty() || !f.state.IsEmpty() || !f.postal.IsEmpty()) {
            if (!f.city.IsEmpty())
                block += std::wstring(f.city.GetString()) + L", ";
            block += std::wstring(f.state.GetString()) + L"  " + f.postal.GetString() + L"\r\n";
        }
        block += f.country.GetString();
        const int breaks = line2.empty() ? 3 : line2.find(L"\r\n") != std::wstring::npos ? 1 : 2;
        for (int i = 0; i < breaks; ++i)
            block += L"\r\n";
        return block;
    }
    default: return std::wstring();
    }
}

bool WriteText(CReplacementFile& file, const std::wstring& text)
{
    std::vector<uint8_t> bytes;
    AppendUtf16Le(bytes, text.data(), text.size());
    // Empty text counts as written, so a person for whom EntryOf returns nothing does not end the
    // export.
    return bytes.empty() || file.Sink().Write(bytes.data(), bytes.size());
}

} // namespace

std::wstring FitContactText(const std::wstring& text, size_t units, bool pad)
{
    std::wstring out = text;
    if (out.size() > units) {
        size_t end = units;
        // Whole characters: never between a surrogate pair, never before a
        // combining mark.
        while (end > 0 && ((out[end] >= 0xDC00 && out[end] <= 0xDFFF) || UniIsCombining(out[end])))
            --end;
        out.resize(end);
    }
    // Comes after the cut, which may have left fewer units than asked for.
    if (pad && out.size() < units)
        out.append(units - out.size(), L' ');
    return out;
}

std::wstring MakeFamilyContactKey(const wchar_t* surname, const wchar_t* firstGiven)
{
    return KeyPart(surname, kKeyPartUnits) + KeyPart(firstGiven, kKeyPartUnits);
}

int CollectFamilyContactList(int32_t start, std::vector<int32_t>& list)
{
    // Cleared first, so every early return leaves the list empty.
    list.clear();
    CIndividual person;
    if (!Load(start, person)) {
        ShowMessageId(IDS_CONTACT_NO_START, MB_ICONEXCLAMATION);
        return 0;
    }
    ContactWalk walk(start);
    if (!RunCollection(nullptr, walk, IDS_CONTACT_TITLE, 0, true))
        return 0;   // (3)
    std::stable_sort(walk.m_entries.begin(), walk.m_entries.end(), [](const ContactEntry& a, const ContactEntry& b) {
        return CompareCollatedN(a.key.c_str(), kKeyUnits, b.key.c_str(), kKeyUnits, 0) < 0;   // (2)
    });
    list.reserve(walk.m_entries.size());
    for (const ContactEntry& e : walk.m_entries)
        list.push_back(e.rin);
    return 1;
}

FamilyContactOptions ReadFamilyContactOptions(const COptions& options)
{
    FamilyContactOptions o;
    o.type = options.m_nFamReunType;
    o.yearCheck = options.m_nFamReunAll;
    o.limitYear = options.m_nFamReunYr;
    return o;
}

int ExportFamilyContactList(const wchar_t* path, int32_t start, const FamilyContactOptions& options)
{
    // Collected before the file is created, so a cancelled walk never touches the path.
    std::vector<int32_t> list;
    if (!CollectFamilyContactList(start, list))
        return 0;
    CReplacementFile file;
    if (!CreateExportFile(file, path, IDS_CONTACT_TITLE, IDS_CONTACT_FILE_ROLE))
        return 0;
    const std::wstring markers[2] = {LoadStringText(IDS_CONTACT_MARKER_FIRST),
                                     LoadStringText(IDS_CONTACT_MARKER_SECOND)};
    // The byte order mark goes first, and is written even when the list is empty.
    bool ok = WriteText(file, L"\xFEFF");
    for (size_t i = 0; ok && i < list.size(); ++i) {
        CIndividual person;
        // A person who no longer loads is passed over and does not count as a write failure.
        if (!Load(list[i], person))
            continue;
        ok = WriteText(file, EntryOf(person, options, markers));
    }
    // Commit runs only if every write succeeded, and returns 0 for success; a failure of either
    // kind falls through to the discard.
    if (ok && file.Commit() == 0)
        return 1;
    file.Discard();   // (4)
    ShowMessageId(IDS_CONTACT_WRITE_FAILED, MB_ICONEXCLAMATION);
    return 0;
}
