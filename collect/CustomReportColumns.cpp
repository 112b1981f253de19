// collect/CustomReportColumns.cpp
// The texts and sort keys of the custom report's fields for the row held
// (see CustomReportCollect.h), and the collection's own string table of
// name and place keys (keeps (1)).
#include "collect/CustomReportCollect.h"

#include "afx/ByteOrder.h"
#include "dates/GregorianDate.h"
#include "dates/TimeStamp.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "db/model/UserEvent.h"
#include "edit/NoteSections.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "search/RelationCode.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// The row records and key strings of a collection's custom report.
struct CustomRowState : CCollectorPart {
    static const int kSlot = kPartCustomRows;
    // Swapping with empty temporaries gives the memory back, which clear() would not do. Positions
    // handed out earlier mean nothing afterwards, so sort keys built from them must go as well.
    void Free() override
    {
        std::vector<std::unique_ptr<wchar_t[]>>().swap(blocks);
        std::vector<uint32_t>().swap(starts);
        std::vector<uint16_t>().swap(lengths);
        std::vector<int32_t>().swap(table);
        // Marks the last block as full, so the next nonempty string opens a new block instead of
        // writing into one that is gone.
        blockUsed = kStringBlockUnits;
        // The records themselves stay, but with the flags down the next load reads from the
        // database even for the same number.
        individualHeld = marriageHeld = false;
    }
    CIndividual individual;             // the record of the row being built or read
    CMarriage marriage;
    // True while the last load of the individual succeeded; the record's content counts for
    // nothing otherwise.
    bool individualHeld = false;
    bool marriageHeld = false;
    // The key strings, each stored once: position k's units start at
    // starts[k - 1] (block starts[k - 1] / kStringBlockUnits) and number
    // lengths[k - 1]; a string never spans two blocks. The table finds a
    // string's position by its hash (open addressing, 0 = free slot), so a
    // million distinct names take little more than their characters.
    static const uint32_t kStringBlockUnits = 65536;
    // Growing the vector moves the pointers but not the units, so a pointer from KeyStringUnits
    // stays good while strings are added.
    std::vector<std::unique_ptr<wchar_t[]>> blocks;
    uint32_t blockUsed = kStringBlockUnits;   // units used of the last block
    // Offsets count as if the blocks lay end to end.
    std::vector<uint32_t> starts;
    // 16 bits are enough because AddCustomKeyString cuts a text to kMaxText units first.
    std::vector<uint16_t> lengths;
    // The number of slots must stay a power of two, since KeyStringSlot masks the hash with size -
    // 1. It begins at 1024 and doubles.
    std::vector<int32_t> table;
};

CustomRowState& Rows(CCollection& coll) { return coll.Part<CustomRowState>(); }

// Limit in UTF-16 units for a text taken through Cut and for a stored key string.
const size_t kMaxText = 255;

std::wstring Cut(const CString& s)
{
    std::wstring w(s.GetString(), (size_t)s.GetLength());
    if (w.size() > kMaxText)
        w.resize(kMaxText);
    return w;
}

std::wstring Load(UINT id) { return Cut(texthelp::Str(id)); }

// Plain decimal without padding, so as text "10" sorts before "9"; an order by value has to turn
// the text back into a number.
std::wstring Number(long n)
{
    wchar_t buf[24];
    swprintf(buf, 24, L"%ld", n);
    return buf;
}

// Four string positions as the 8 units of a key.
std::wstring PositionsKey(CCollection& coll, const CString parts[4])
{
    std::wstring key(8, L'\0');
    for (int i = 0; i < 4; ++i) {
        // An empty part becomes 0, which cannot clash with a stored string because positions begin
        // at 1. Positions follow the order of first adding, not the alphabet, so an alphabetical
        // order needs the strings behind them.
        const uint32_t pos = parts[i].IsEmpty() ? 0u : (uint32_t)AddCustomKeyString(coll, Cut(parts[i]));
        // The low half goes first: position 70000 becomes the units 4464 and 1. A half can be 0,
        // so the key must be handled by its length and not as null-terminated text.
        key[(size_t)2 * i] = (wchar_t)(pos & 0xFFFF);
        key[(size_t)2 * i + 1] = (wchar_t)(pos >> 16);
    }
    return key;
}

std::wstring DateColumn(const CDate& date, bool sortMode)
{
    if (!date.HasValue())
        return std::wstring();
    if (sortMode)
        return FormatSortDateKey(date);
    // Formatting works on a copy, which leaves the date in the held record as it was.
    CDate copy(date);
    return Cut(copy.FormatText(false));
}

std::wstring PlaceColumn(CCollection& coll, const CKyvEvent& event, bool sortMode)
{
    const CString text = event.GetPlace().GetText();
    if (text.IsEmpty())
        return std::wstring();
    if (sortMode) {
        CString parts[4];
        SplitCommaParts(text, parts);
        // The fourth part leads the key and the first ends it, so places sort by their widest part
        // before the town: "Ogden, Weber, Utah, USA" is keyed as USA, Utah, Weber, Ogden.
        const CString reversed[4] = {parts[3], parts[2], parts[1], parts[0]};
        return PositionsKey(coll, reversed);
    }
    return Cut(FormatPlaceFitted(&event, 81, L", ", nullptr, 0));
}

// Both orders use the same four name parts; the one put first weighs most in the sort. A missing
// part keeps its place in the key as position 0.
std::wstring NameKey(CCollection& coll, const CIndividual& ind, bool surnameFirst)
{
    const CString s = ind.GetSurname(), a = ind.GetFirstGivenName(), b = ind.GetSecondGivenName(),
                  c = ind.GetOtherGivenNames();
    if (surnameFirst) {
        const CString parts[4] = {s, a, b, c};
        return PositionsKey(coll, parts);
    }
    const CString parts[4] = {a, b, c, s};
    return PositionsKey(coll, parts);
}

std::wstring PersonColumn(CCollection& coll, int32_t rin, bool sortMode)
{
    if (rin <= 0)
        return std::wstring();
    // A local record, because the row's own individual is still needed for the columns that
    // follow.
    CIndividual ind;
    if (K5_GetRecord(rin, kKindIndividual, RecordRef(&ind), 0, kNavExact) != 1)
        return std::wstring();
    return sortMode ? NameKey(coll, ind, true) : Cut(ind.FormatDisplayName(0, (int)kMaxText, 0, nullptr));
}

// Takes the first unit of the word in the program's language, so the letter changes with the
// translation. An empty resource gives an empty text, not an error.
std::wstring Letter(UINT id)
{
    const std::wstring s = Load(id);
    return s.empty() ? std::wstring() : s.substr(0, 1);
}

// The notes of the field for the row's individual: the tagged section, or
// all notes when the tag is the "all notes" word; cut to width units.
std::wstring NotesText(const CustomFieldRef& f, int32_t rin, int width)
{
    wchar_t* raw = nullptr;
    // Remembers which call supplied the buffer, since the two kinds are released by different
    // functions below.
    bool fromSection = false;
    if (f.value.CompareNoCase(Load(IDS_NAME_LIST_FIRST).c_str()) == 0) {
        raw = K5_GetNoteText(rin, 0, kKindIndividual, 0, 0, 0);
    } else {
        raw = GetNoteSectionByTag(rin, f.value, 0, kKindIndividual);
        fromSection = true;
    }
    // The text is copied before the buffer is released; a null result counts as empty notes.
    std::wstring text = raw ? raw : L"";
    if (raw) {
        if (fromSection)
            std::free(raw);
        else
            K5_FreeText(raw);
    }
    // The dots are part of the width: 15 units at width 10 become 7 units and "...". Widths 0 to 2
    // have no room for dots and cut plainly, and a negative width does not cut here.
    if (width > 2 && (int)text.size() > width)
        text = text.substr(0, (size_t)width - 3) + L"...";
    else if (width >= 0 && (int)text.size() > width)
        text.resize((size_t)width);
    // One '/' for each line break (CR LF, or a lone CR or LF).
    std::wstring shown;
    // This runs after the cut, so a CR LF pair has used two units of the width though it shows as
    // one '/'.
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the CR of a pair and lets the LF produce the slash, so "a\r\nb" becomes "a/b" and
        // not "a//b".
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
        shown += text[i] == L'\r' || text[i] == L'\n' ? L'/' : text[i];
    }
    text = shown;
    return text.size() > kMaxText ? text.substr(0, kMaxText) : text;
}

// The first user event of the individual whose type's title is the text.
std::unique_ptr<CUserEvent> FindUserEvent(const CIndividual& ind, const CString& title)
{
    // The guard can end the walk over the chain; without it, links that lead back to an earlier
    // event would keep the loop running forever.
    CChainGuard guard(1, K5_GetHighestRecordNumber(kKindEvent));
    for (int32_t n = ind.m_nUserEventChain; n > 0 && guard.Visit(n);) {
        std::unique_ptr<CUserEvent> ev(new CUserEvent);
        // The link to the next event is inside the record, so an unreadable event ends the search.
        if (K5_GetRecord(n, kKindEvent, RecordRef(ev.get()), 0, kNavExact) != 1)
            break;
        CEventType type;
        // An event whose type cannot be read is passed over and the walk goes on. Upper and lower
        // case count as equal in the title.
        if (K5_GetRecord(ev->GetEventTypeNumber(), kKindEventType, RecordRef(&type), 0, kNavExact) == 1 &&
            type.GetTitle().CompareNoCase(title) == 0)
            return ev;
        n = ev->GetNextEvent();
    }
    return nullptr;
}

// The first text; when it is empty, the second, marked with "*" on display.
std::wstring OrElseMarked(const std::wstring& first, const std::function<std::wstring()>& second, bool sortMode)
{
    if (!first.empty())
        return first;
    // The second text comes as a function so that it is built only when needed; for a place in
    // sort mode, building it would also add strings to the key table.
    std::wstring s = second();
    // A sort key must stay unmarked, because its layout is fixed: 14 digits for a date, 8 units
    // for a place.
    if (!s.empty() && !sortMode)
        s += L"*";
    return s;
}

// Goes from the cheapest test to the dearest: the person's own reference word, six events already
// in the record, and last the user events, which need a database read apiece. The first nonzero
// word settles the answer.
bool AnyCitation(const CIndividual& ind)
{
    if (ind.GetReferenceWord())
        return true;
    const CKyvEvent* events[] = {&ind.GetBirth(), &ind.GetDeath(), &ind.GetChristening(), &ind.GetBurial(),
                                 &ind.GetBaptism(), &ind.GetEndowment()};
    for (const CKyvEvent* e : events)
        if (e->GetReferenceWord())
            return true;
    CChainGuard guard(1, K5_GetHighestRecordNumber(kKindEvent));
    // Follows the chain as FindUserEvent does; an unreadable event ends it and the answer is no.
    for (int32_t n = ind.m_nUserEventChain; n > 0 && guard.Visit(n);) {
        CUserEvent ev;
        if (K5_GetRecord(n, kKindEvent, RecordRef(&ev), 0, kNavExact) != 1)
            break;
        if (ev.GetReferenceWord())
            return true;
        n = ev.GetNextEvent();
    }
    return false;
}

// A temple's code wins over the place. With withPlace set, a place without a temple is shown with
// "*", the mark OrElseMarked also uses for a substitute.
std::wstring TempleColumn(const COrdinance& o, bool withPlace)
{
    if (o.GetHasTemple())
        return Cut(o.GetTemple()->GetCode());
    if (!withPlace || o.GetPlace().GetText().IsEmpty())
        return std::wstring();
    return Cut(o.GetPlace().GetText()) + L"*";
}

std::wstring StatusYesNo(int32_t rin, int32_t marriage, int kind)
{
    int code = 0;
    // A status other than kOrdinanceMaySubmit reads as no; the detail returned in code is not
    // used.
    return YesNoText(GetOrdinanceStatusByRin(rin, marriage, kind, code) == kOrdinanceMaySubmit ? 0 : 2);
}

// The relationship letter of the father (0) or mother (1) in the first
// family link.
std::wstring LinkLetter(const CIndividual& ind, int which)
{
    if (ind.m_nFirstFamilyLink <= 0)
        return std::wstring();
    CFamilyLink link;
    if (K5_GetRecord(ind.m_nFirstFamilyLink, kKindFamilyLink, RecordRef(&link), 0, kNavExact) != 1)
        return std::wstring();
    // Going through unsigned char keeps letters above 127 right where char is signed: 0xE9 becomes
    // 0x00E9 and not 0xFFE9.
    const char c = which == 0 ? link.GetFatherRelationship() : link.GetMotherRelationship();
    return c ? std::wstring(1, (wchar_t)(unsigned char)c) : std::wstring();
}

} // namespace

// ---- String table ----------------------------------------------------------------------

namespace {

// The position must lie between 1 and the number of strings; nothing is checked here. A start of
// 65600 means block 1, unit 64.
const wchar_t* KeyStringUnits(const CustomRowState& rows, int32_t position)
{
    const uint32_t start = rows.starts[(size_t)position - 1];
    return rows.blocks[start / CustomRowState::kStringBlockUnits].get() + start % CustomRowState::kStringBlockUnits;
}

size_t KeyStringHash(const wchar_t* units, size_t n)
{
    uint64_t h = 1469598103934665603ull;   // FNV-1a
    for (size_t i = 0; i < n; ++i)
        h = (h ^ (uint16_t)units[i]) * 1099511628211ull;
    // The mask in KeyStringSlot keeps only low bits, so higher bits are folded down to take part
    // in choosing the slot.
    return (size_t)(h ^ (h >> 29));
}

// The table slot of the text: its position's, or the free one it would take.
size_t KeyStringSlot(const CustomRowState& rows, const wchar_t* units, size_t n)
{
    const size_t mask = rows.table.size() - 1;
    // Steps to the next slot and wraps at the end. The loop ends because AddCustomKeyString keeps
    // the table at most half full, so a free slot exists.
    for (size_t i = KeyStringHash(units, n) & mask;; i = (i + 1) & mask) {
        const int32_t p = rows.table[i];
        // Lengths are compared first, which also keeps std::equal within the stored string. The
        // full comparison then settles equal hashes. Case matters: "Smith" and "SMITH" get
        // separate positions.
        if (p == 0 || (rows.lengths[(size_t)p - 1] == n &&
                       std::equal(units, units + n, KeyStringUnits(rows, p))))
            return i;
    }
}

} // namespace

// Returns the 1-based position of the text, storing it if it is new. A position stays valid until
// the table is freed, also when the table grows.
int32_t AddCustomKeyString(CCollection& coll, const std::wstring& text)
{
    CustomRowState& rows = Rows(coll);
    // The cut comes before the hash, so two texts that agree in their first 255 units share one
    // position.
    const size_t n = std::min(text.size(), kMaxText);
    if (rows.table.empty())
        rows.table.assign(1024, 0);
    const size_t slot = KeyStringSlot(rows, text.data(), n);
    if (rows.table[slot] != 0)
        return rows.table[slot];
    // A string that does not fit goes whole into a new block: with 65530 units used and 10 to add,
    // the last 6 units stay unused.
    if (rows.blockUsed + n > CustomRowState::kStringBlockUnits) {
        rows.blocks.emplace_back(new wchar_t[CustomRowState::kStringBlockUnits]);
        rows.blockUsed = 0;
    }
    const uint32_t start = (uint32_t)(rows.blocks.size() - 1) * CustomRowState::kStringBlockUnits + rows.blockUsed;
    std::copy(text.data(), text.data() + n, rows.blocks.back().get() + rows.blockUsed);
    rows.blockUsed += (uint32_t)n;
    rows.starts.push_back(start);
    rows.lengths.push_back((uint16_t)n);
    // Taken after the push, so the first string gets 1 and 0 stays free to mean an empty slot.
    const int32_t pos = (int32_t)rows.starts.size();
    rows.table[slot] = pos;
    // With 1024 slots the 513th string triggers this (1026 > 1024) and the table grows to 2048.
    // Slots depend on the mask, so the old ones cannot be copied over.
    if (rows.starts.size() * 2 > rows.table.size()) {
        // Half full: twice the slots, every position placed again.
        std::vector<int32_t>(rows.table.size() * 2, 0).swap(rows.table);
        // Runs up to and including pos, since the swap dropped the new string's slot too. The
        // variable slot is out of date from here on.
        for (int32_t p = 1; p <= pos; ++p)
            rows.table[KeyStringSlot(rows, KeyStringUnits(rows, p), rows.lengths[(size_t)p - 1])] = p;
    }
    return pos;
}

std::wstring CustomKeyString(CCollection& coll, int32_t position)
{
    const CustomRowState& rows = Rows(coll);
    // Position 0, the mark of an empty part in a key, comes back as an empty text by this test.
    if (position < 1 || position > (int32_t)rows.starts.size())
        return std::wstring();
    return std::wstring(KeyStringUnits(rows, position), rows.lengths[(size_t)position - 1]);
}

// Free also drops the held individual and marriage, so both must be loaded again before columns
// are built.
void ClearCustomKeyStrings(CCollection& coll) { Rows(coll).Free(); }

// ---- Rows ------------------------------------------------------------------------------

CustomFieldRef CustomFieldRef::Of(const CustomReportColumn& c)
{
    CustomFieldRef f;
    f.fieldId = c.fieldId;
    // The second member has two meanings: the width for a column, the ascending flag for a sort
    // key. Code that reads it as a width must allow for the flag.
    f.second = c.width;
    f.kind = GetFieldKeyKind(c.fieldId);
    f.value = c.value;
    return f;
}

CustomFieldRef CustomFieldRef::Of(const CustomReportSortKey& k)
{
    CustomFieldRef f;
    f.fieldId = k.fieldId;
    f.second = k.ascending;
    // A sort key brings its kind along, while a column's kind is looked up from the field number.
    f.kind = k.keyKind;
    f.value = k.value;
    return f;
}

bool LoadCustomRowIndividual(CCollection& coll, int32_t rin)
{
    CustomRowState& rows = Rows(coll);
    // Asking again for the row already held costs no database read, so a change made to the record
    // since then does not show.
    if (rows.individualHeld && rows.individual.GetRecordNumber() == rin)
        return true;
    // The read goes straight into the held record, so a reference from CustomRowIndividual shows
    // the new row. After a failed read the flag is down and the content must not be used.
    rows.individualHeld = rin > 0 && K5_GetRecord(rin, kKindIndividual, RecordRef(&rows.individual), 1, kNavExact) == 1;
    return rows.individualHeld;
}

// Works like LoadCustomRowIndividual, but independently of it: loading another individual leaves
// the earlier marriage held.
bool LoadCustomRowMarriage(CCollection& coll, int32_t mrin)
{
    CustomRowState& rows = Rows(coll);
    if (rows.marriageHeld && rows.marriage.GetRecordNumber() == mrin)
        return true;
    rows.marriageHeld = mrin > 0 && K5_GetRecord(mrin, kKindMarriage, RecordRef(&rows.marriage), 1, kNavExact) == 1;
    return rows.marriageHeld;
}

// A reference into the collection's state, whose content changes with the next load. Check the
// result of LoadCustomRowIndividual before using it.
CIndividual& CustomRowIndividual(CCollection& coll) { return Rows(coll).individual; }

CMarriage& CustomRowMarriage(CCollection& coll) { return Rows(coll).marriage; }

// Takes 0 for yes and 2 for no; another code gives an empty text.
std::wstring YesNoText(int code)
{
    if (code == 0)
        return Load(IDS_CUSTOM_YES);
    if (code == 2)
        return Load(IDS_CUSTOM_NO);
    return std::wstring();
}

// Builds 14 digits: month, day, year, second year, qualifier. 12 March 1850 without second year or
// qualifier gives "03126850000000". The month leads, so comparing keys as text does not give date
// order; ParseSortDateKey turns them back into dates.
std::wstring FormatSortDateKey(const CDate& date)
{
    if (!date.HasValue())
        return std::wstring();
    const GregorianDay g = ToGregorianDay(date);
    const int year2 = date.Value().GetYear2();
    wchar_t buf[32];
    // Adding 5000 keeps years before the era positive and four digits wide (-44 becomes 4956), and
    // leaves 0000 free to mean no year.
    swprintf(buf, 32, L"%02d%02d%04d%04d%02d", g.month, g.day, g.year ? g.year + 5000 : 0,
             year2 ? year2 + 5000 : 0, date.Value().GetQualifier());
    return buf;
}

bool ParseSortDateKey(const wchar_t* key, CDate& out)
{
    // The empty key of a row without a date ends here, and out keeps its old value.
    if (!key || wcslen(key) < 14)
        return false;
    auto part = [key](int at, int n) {
        int v = 0;
        // A character that is not a digit counts as 0 and does not stop the parse.
        for (int i = 0; i < n; ++i)
            v = v * 10 + (key[at + i] >= L'0' && key[at + i] <= L'9' ? key[at + i] - L'0' : 0);
        return v;
    };
    const int month = part(0, 2), day = part(2, 2), year = part(4, 4), year2 = part(8, 4), q = part(12, 2);
    // Takes the 5000 off again: 6850 becomes 1850, while 0000 stays "no year".
    out.SetFromParts(year ? year - 5000 : 0, month, day, q, year2 ? year2 - 5000 : 0);
    return true;
}

// Expects the row's individual to be loaded. In sort mode, dates, places and most names become
// keys, while many other fields give the same text in both modes. rin names the person of the row
// for the marriage fields; 0 means the individual held.
std::wstring BuildCustomReportColumns(CCollection& coll, const CustomFieldRef& f, bool sortMode, int32_t rin)
{
    CustomRowState& rows = Rows(coll);
    CIndividual& ind = rows.individual;
    CMarriage& mar = rows.marriage;
    // Tells that some marriage is held, perhaps one from an earlier row. The caller must load the
    // row's marriage or leave out the marriage fields, as WriteRow does.
    const bool marriageHeld = rows.marriageHeld;
    const int32_t self = ind.GetRecordNumber();
    switch (f.fieldId) {
    case 6000:
        return sortMode ? NameKey(coll, ind, true) : Cut(ind.FormatNameSurnameFirst(90, 0, nullptr));
    case 6001:
        return sortMode ? NameKey(coll, ind, false) : Cut(ind.FormatDisplayName(0, (int)kMaxText, 0, nullptr));
    case 6002: return Cut(ind.GetSuffix());
    case 6003: {
        const char sex = ind.GetSexLetter();
        // An unknown sex gives one blank and not an empty text.
        return sex == 'M' ? Letter(IDS_INDLIST_MALE) : sex == 'F' ? Letter(IDS_INDLIST_FEMALE) : L" ";
    }
    case 6004: return Number(self);
    case 6005: return Cut(ind.GetIdNumber());
    case 6006: return ind.m_nParentsMarriage ? Number(ind.m_nParentsMarriage) : std::wstring();
    case 6007: case 6008: {
        // Read into a local record so that the row's own marriage stays held for later columns.
        CMarriage parents;
        if (ind.m_nParentsMarriage <= 0 ||
            K5_GetRecord(ind.m_nParentsMarriage, kKindMarriage, RecordRef(&parents), 1, kNavExact) != 1)
            return std::wstring();
        return PersonColumn(coll, f.fieldId == 6007 ? parents.m_nHusband : parents.m_nWife, sortMode);
    }
    case 6009: return DateColumn(ind.GetBirth().GetDate(), sortMode);
    case 6010:
        return PlaceColumn(coll, ind.GetBirth(), sortMode);
    case 6011:
        // With no birth date but a christening in 1850, the column shows "1850*".
        return OrElseMarked(DateColumn(ind.GetBirth().GetDate(), sortMode),
                            [&] { return DateColumn(ind.GetChristening().GetDate(), sortMode); }, sortMode);
    case 6012:
        return OrElseMarked(
            PlaceColumn(coll, ind.GetBirth(), sortMode),
            [&] { return PlaceColumn(coll, ind.GetChristening(), sortMode); }, sortMode);
    case 6013: return DateColumn(ind.GetChristening().GetDate(), sortMode);
    case 6014:
        return PlaceColumn(coll, ind.GetChristening(), sortMode);
    case 6015: return marriageHeld ? Number(mar.GetRecordNumber()) : std::wstring();
    case 6016:
        if (!marriageHeld)
            return std::wstring();
        return mar.m_cStatus == 'M'   ? Letter(IDS_CUSTOM_MARRIED)
               : mar.m_cStatus == 'D' ? Letter(IDS_CUSTOM_DIVORCED)
               : mar.m_cStatus == 'N' ? Letter(IDS_CUSTOM_NEVER_MARRIED)
                                      : std::wstring();
    case 6017: return marriageHeld ? DateColumn(mar.GetMarriageEvent().GetDate(), sortMode) : std::wstring();
    case 6018:
        return marriageHeld ? PlaceColumn(coll, mar.GetMarriageEvent(), sortMode) : std::wstring();
    case 6019: {
        if (!marriageHeld)
            return std::wstring();
        const int32_t row = rin ? rin : self;
        // If the row's person is the husband the wife is shown, otherwise the husband. A missing
        // spouse has number 0, which PersonColumn turns into an empty text.
        return PersonColumn(coll, mar.m_nHusband == row ? mar.m_nWife : mar.m_nHusband, sortMode);
    }
    case 6020: return DateColumn(ind.GetDeath().GetDate(), sortMode);
    case 6021:
        return PlaceColumn(coll, ind.GetDeath(), sortMode);
    case 6022:
        return OrElseMarked(DateColumn(ind.GetDeath().GetDate(), sortMode),
                            [&] { return DateColumn(ind.GetBurial().GetDate(), sortMode); }, sortMode);
    case 6023:
        return OrElseMarked(
            PlaceColumn(coll, ind.GetDeath(), sortMode), [&] { return PlaceColumn(coll, ind.GetBurial(), sortMode); },
            sortMode);
    case 6024: return DateColumn(ind.GetBurial().GetDate(), sortMode);
    case 6025:
        return PlaceColumn(coll, ind.GetBurial(), sortMode);
    // In sort mode the result is a number of units, not the notes. A sort key's second member is
    // its ascending flag, so 0 and 1 are not taken as a width and the default width applies.
    case 6026:
        // A sort key compares the notes as far as a column of the field shows them.
        return sortMode ? Number(f.second > 1 ? f.second : GetDefaultColumnWidth(6026))
                        : NotesText(f, self, f.second);
    case 6027: return YesNoText(GetMediaItemLink(self, kKindIndividual) >= 1 ? 0 : 2);
    case 6028: {
        std::vector<int32_t> marriages;
        GetMarriages(self, marriages);
        return Number((long)marriages.size());
    }
    case 6029: {
        if (!marriageHeld)
            return std::wstring();
        std::vector<int32_t> children;
        const int n = GetChildren(mar.GetRecordNumber(), children);
        // A negative count is shown as 0.
        return Number(n < 0 ? 0 : n);
    }
    case 6030: {
        if (!marriageHeld)
            return std::wstring();
        // The row's person can differ from the individual held when rin is given, so the birth
        // comes from a separate record.
        CIndividual person;
        const int32_t row = rin ? rin : self;
        if (K5_GetRecord(row, kKindIndividual, RecordRef(&person), 0, kNavExact) != 1)
            return std::wstring();
        const int years = person.GetBirth().GetDate().YearsUntil(mar.GetMarriageEvent().GetDate());
        // Negative years leave the column empty, and so does a marriage without a date.
        return years >= 0 && mar.GetMarriageEvent().GetDate().HasValue() ? Number(years) : std::wstring();
    }
    case 6031: {
        const int years = ind.GetBirth().GetDate().YearsUntil(ind.GetDeath().GetDate());
        return years >= 0 ? Number(years) : std::wstring();
    }
    case 6032: return DateColumn(ind.GetBaptism().GetDate(), sortMode);
    case 6033: return TempleColumn(ind.GetBaptism(), true);
    case 6034: return DateColumn(ind.GetEndowment().GetDate(), sortMode);
    case 6035: return TempleColumn(ind.GetEndowment(), false);
    case 6036: return DateColumn(ind.GetSealingToParents().GetDate(), sortMode);
    case 6037: return TempleColumn(ind.GetSealingToParents(), false);
    case 6038: return marriageHeld ? DateColumn(mar.GetSealingToSpouse().GetDate(), sortMode) : std::wstring();
    case 6039: return marriageHeld ? TempleColumn(mar.GetSealingToSpouse(), false) : std::wstring();
    case 6040: return StatusYesNo(self, 0, kOrdinanceEndowment);
    case 6041: return StatusYesNo(self, ind.m_nParentsMarriage, kOrdinanceSealingToParents);
    case 6042:
        return marriageHeld ? StatusYesNo(rin ? rin : self, mar.GetRecordNumber(), kOrdinanceSealingToSpouse)
                              : std::wstring();
    // The answer runs the other way from its neighbours: yes when the baptism has no temple, no
    // when it has one.
    case 6043: return YesNoText(ind.GetBaptism().GetHasTemple() ? 2 : 0);
    case 6044: return YesNoText(AnyCitation(ind) ? 0 : 2);
    case 6045: {
        // No type at all gets a text of its own, while a type that cannot be read leaves the
        // column empty.
        if (ind.GetSubType() == 0)
            return Load(IDS_CUSTOM_NO_EVENT_TYPE);
        CEventType type;
        if (K5_GetRecord(ind.GetSubType(), kKindEventType, RecordRef(&type), 0, kNavExact) != 1)
            return std::wstring();
        return Cut(type.GetTitle());
    }
    case 6046: return YesNoText(ind.m_nUserEventChain > 0 ? 0 : 2);
    case 6047: return YesNoText(FindUserEvent(ind, f.value) ? 0 : 2);
    case 6048: case 6049: case 6050: case 6051: {
        // One search serves four fields: date, place, description and flag letter of the first
        // matching event.
        std::unique_ptr<CUserEvent> ev = FindUserEvent(ind, f.value);
        if (!ev)
            return std::wstring();
        if (f.fieldId == 6048)
            return DateColumn(ev->GetDate(), sortMode);
        if (f.fieldId == 6049)
            return PlaceColumn(coll, *ev, sortMode);
        if (f.fieldId == 6050)
            return Cut(ev->GetDescription());
        return ev->GetFlagLetter() ? std::wstring(1, (wchar_t)(unsigned char)ev->GetFlagLetter()) : std::wstring();
    }
    case 6052: return Cut(ind.GetTitle());
    case 6053: return Cut(ind.GetAlsoKnownAs());
    case 6054: return Cut(ind.GetNickname());
    case 6055: return Cut(ind.GetMarriedName());
    case 6056: return Cut(ind.GetCauseOfDeath());
    case 6057: return Cut(ind.GetDescription());
    case 6058: return Cut(ind.GetCvn());
    case 6060: {
        CTimeStamp t;
        t.SetTime((int32_t)ind.GetTimeStamp());
        // The sort form puts the year first, so comparing the texts gives the order of the dates.
        return Cut(sortMode ? t.FormatYYYYMMDD() : t.FormatDate());
    }
    case 6061: return LinkLetter(ind, 0);
    case 6062: return LinkLetter(ind, 1);
    case 6063: {
        std::vector<int32_t> families;
        const int n = K5_GetRelationList(families, kRelFamilyLinks, 0, self, 0);
        return Number(n < 0 ? 0 : n);
    }
    case 6064: return Cut(ind.GetAddressName());
    case 6065: return Cut(ind.GetAddressLine1());
    case 6066: return Cut(ind.GetAddressCity());
    case 6067: return Cut(ind.GetAddressState());
    case 6068: return Cut(ind.GetAddressPostalCode());
    case 6069: return Cut(ind.GetAddressCountry());
    case 6070: return Cut(ind.GetPhone());
    case 6071: return Cut(ind.GetEmail());
    case 6072: return Cut(ind.GetWebPage());
    case 6073: return Cut(RelationCode::Parse(ind.GetRelationCode()).ToWords(1, 0));
    // A field number without a case, such as 6059, gives an empty column and no error.
    default:
        return std::wstring();
    }
}
