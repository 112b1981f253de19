// exchange/GedcomImporter.cpp
// CGedcomImporter: the run, identifiers, event types, the link pass and the
// notes referred to by identifier (GedcomImporter.h).
#include "exchange/GedcomImporter.h"

#include "base/SafeReplace.h"
#include "base/CoreServices.h"
#include "db/engine/FamilyFile.h"
#include "db/engine/K5.h"
#include "db/engine/K5BulkIndex.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "db/model/BuiltInTables.h"
#include "lang/KyvRes.h"
#include "text/Utf8.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <unordered_map>
#include <unordered_set>

namespace {

bool EqualNoCase(const std::wstring& a, const wchar_t* b)
{
    return GedcomUpper(a) == GedcomUpper(b);
}

int CountedIndex(RecordKind kind)
{
    switch (kind) {
    case kKindIndividual: return CGedcomImporter::kIndividuals;
    case kKindMarriage: return CGedcomImporter::kMarriages;
    case kKindSource: return CGedcomImporter::kSources;
    case kKindRepository: return CGedcomImporter::kRepositories;
    default: return -1;
    }
}

const RecordKind kXrefKinds[] = {kKindIndividual, kKindMarriage, kKindSource, kKindRepository, kKindNote};

// The place of a kind in an identifier's slots (kXrefKinds), -1 for a kind
// that has no identifiers.
int SlotOf(RecordKind kind)
{
    for (int i = 0; i < 5; ++i)
        if (kXrefKinds[i] == kind) return i;
    return -1;
}

std::wstring StemOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

} // namespace

int GedcomSourceProgramCode(const std::wstring& id, const std::wstring& version, int current)
{
    if (EqualNoCase(id, L"KYV") && version.size() >= 4 && version.compare(0, 2, L"5.") == 0) return 32;
    if (EqualNoCase(id, L"KYV") && version.size() >= 4 && version.compare(0, 3, L"4.0") == 0) return 16;
    static const struct { const wchar_t* id; const wchar_t* version; int code; } kPrograms[] = {
        {L"Borvexa", L"3.0", 1},        {L"Borvexa", L"2.2", 2},        {L"KYV 2.1", nullptr, 4},
        {L"KYV 2.2", nullptr, 4},       {L"KYV 2.3", nullptr, 4},       {L"KYV 2.31", nullptr, 4},
        {L"KYV", L"3.0", 8},            {L"KYV", L"4.0", 16},           {L"KYV", L"5.0", 32},
        {L"KYV 4.0", nullptr, 4},       {L"FTW", L"5.00", 64},          {L"FTW", L"6.00", 128},
        {L"FTW", L"7.00", 256},         {L"FTW", L"7.5", 256},          {L"Legacy", L"2.0", 512},
        {L"FamilyOrigins", L"11.0", 32768}, {L"FamilyOrigins", L"10.0", 16384}, {L"FamilyOrigins", L"9.0", 8192},
        {L"FamilyOrigins", L"8.0", 4096},   {L"FamilyOrigins", L"7.0", 2048},   {L"FamilyOrigins", L"6.0", 1024},
        {L"VS Update", nullptr, 65536},
    };
    for (const auto& p : kPrograms)
        if (EqualNoCase(id, p.id) && (!p.version || EqualNoCase(version, p.version))) return p.code;
    return current;
}

CGedcomImporter::CGedcomImporter(const std::wstring& gedcomPath, const std::wstring& familyPath, int reuse,
                                 int keepUnread)
    : m_gedcomPath(gedcomPath), m_reader(m_log), m_familyPath(familyPath), m_bReuse(reuse ? 1 : 0),
      m_bKeepUnread(keepUnread ? 1 : 0)
{
    m_reportPath = FolderOf(familyPath.empty() ? gedcomPath : familyPath) + StemOf(gedcomPath) + L".lst";
    m_log.onError = [this](int n) { m_pHost->ShowErrors(n); };
}

CGedcomImporter::~CGedcomImporter() = default;

LONG CGedcomImporter::RecordOf(RecordKind kind, const std::wstring& xref) const
{
    const Entry* e = Find(kind, xref);
    return e ? e->record : 0;
}

// ---- reading ------------------------------------------------------------------------

ImportLocus CGedcomImporter::At(const Node& n) const
{
    ImportLocus at = n.line.locus;
    at.kind = m_cKind;
    at.record = m_nRecord;
    return at;
}

namespace {

// The markup tags a cut may leave open, in lower case without brackets.
const wchar_t* const kMarkupTags[] = {L"b", L"i", L"u", L"s", L"sub", L"sup"};

// The tag name of a markup tag at p (its closing form when *closing), or
// null when p starts no such tag.
const wchar_t* MarkupTagAt(const std::wstring& text, size_t p, bool* closing)
{
    if (text[p] != L'<') return nullptr;
    size_t at = p + 1;
    *closing = at < text.size() && text[at] == L'/';
    if (*closing) ++at;
    const size_t close = text.find(L'>', at);
    if (close == std::wstring::npos) return nullptr;
    std::wstring name = text.substr(at, close - at);
    for (wchar_t& c : name) c = (wchar_t)std::towlower(c);
    for (const wchar_t* tag : kMarkupTags)
        if (name == tag) return tag;
    return nullptr;
}

// The closing tags of the markup tags left open in text, innermost first.
std::wstring OpenMarkupClosers(const std::wstring& text)
{
    std::vector<const wchar_t*> open;
    for (size_t p = 0; p < text.size(); ++p) {
        bool closing = false;
        const wchar_t* tag = MarkupTagAt(text, p, &closing);
        if (!tag) continue;
        if (!closing) open.push_back(tag);
        else if (!open.empty() && open.back() == tag) open.pop_back();
    }
    std::wstring closers;
    for (auto it = open.rbegin(); it != open.rend(); ++it) closers += std::wstring(L"</") + *it + L">";
    return closers;
}

} // namespace

std::wstring CGedcomImporter::FitText(const std::wstring& text, size_t limit, bool bytes)
{
    auto measure = [bytes](const std::wstring& t) { return bytes ? (size_t)Utf8Length(t) : t.size(); };
    if (measure(text) <= limit) return text;
    std::wstring closers;
    for (int round = 0; round < 8; ++round) {
        const size_t room = limit > measure(closers) ? limit - measure(closers) : 0;
        std::wstring fit = bytes ? FitUtf8(text, (int)room) : text.substr(0, std::min(room, text.size()));
        if (!fit.empty() && fit.size() < text.size() && IS_LOW_SURROGATE(text[fit.size()]) &&
            IS_HIGH_SURROGATE(fit.back()))
            fit.pop_back();   // a pair is never split
        // A tag cut in two is no tag: left out.
        const size_t lt = fit.rfind(L'<');
        if (lt != std::wstring::npos && fit.find(L'>', lt) == std::wstring::npos) fit.resize(lt);
        while (!fit.empty() && std::iswspace(fit.back())) fit.pop_back();
        const std::wstring need = OpenMarkupClosers(fit);
        if (measure(need) <= measure(closers)) return fit + need;
        closers = need;   // make room for them and cut again
    }
    return std::wstring();
}

std::wstring CGedcomImporter::FitToField(const Node& line, const std::wstring& text, size_t limit, bool bytes)
{
    const std::wstring fit = FitText(text, limit, bytes);
    if (fit != text) {
        const ImportLocus at = At(line);
        if (line.line.code == kTagPlac) m_log.WarningWhole(&at, IDS_GEDIMP_PLACE_CUT, {text});
        else m_log.WarningWhole(&at, IDS_GEDIMP_VALUE_CUT, {line.line.tag, fit, text});
    }
    return fit;
}

std::wstring CGedcomImporter::FitNameText(const Node& line, const std::wstring& name)
{
    if ((size_t)Utf8Length(name) <= kNameTextBytes) return name;
    const size_t open = name.find(L'/'), close = name.rfind(L'/');
    std::wstring fit;
    if (open == std::wstring::npos || open == close) {
        fit = FitText(name, kNameTextBytes, true);
    } else {
        // Each part gives way in turn, so that the slashes, and with them
        // the surname, stay where they are: the cut name fits and is read
        // back as the same name.
        std::wstring given = name.substr(0, open), surname = name.substr(open + 1, close - open - 1),
                     suffix = name.substr(close + 1);
        std::wstring* const order[] = {&surname, &given, &suffix};
        for (std::wstring* part : order) {
            const size_t others = (size_t)Utf8Length(given + L"//" + surname + suffix) - (size_t)Utf8Length(*part);
            const size_t room = kNameTextBytes > others ? kNameTextBytes - others : 0;
            *part = FitText(*part, room, true);
            if ((size_t)Utf8Length(given + L"//" + surname + suffix) <= kNameTextBytes) break;
        }
        fit = given + L"/" + surname + L"/" + suffix;
    }
    const ImportLocus at = At(line);
    m_log.WarningWhole(&at, IDS_GEDIMP_VALUE_CUT, {line.line.tag, fit, name});
    return fit;
}

// The record's lines are copied into the nodes of the record read before,
// where there are any (their texts keep their room), so a record of the
// usual shape is read without an allocation; each node closed keeps only
// the lines read under it.
int CGedcomImporter::ReadRecord(Node& root)
{
    if (!m_reader.Next(root.line)) {
        root.kids.clear();
        return 0;
    }
    std::vector<std::pair<Node*, size_t>>& stack = m_nodeStack;
    auto close = [&stack](size_t depth) {
        for (; stack.size() > depth; stack.pop_back()) stack.back().first->kids.resize(stack.back().second);
    };
    stack.assign(1, {&root, 0});
    GedcomLine& line = m_recordLine;
    while (m_reader.Next(line)) {
        if (line.level <= root.line.level) {
            m_reader.PushBack(line);
            break;
        }
        // The reader keeps each line at most one level below the last (its (4)).
        size_t depth = (size_t)(line.level - root.line.level);
        if (depth > stack.size()) depth = stack.size();
        close(depth);
        Node* parent = stack.back().first;
        const size_t at = stack.back().second++;
        if (at == parent->kids.size()) parent->kids.emplace_back();
        parent->kids[at].line = line;
        stack.push_back({&parent->kids[at], 0});
    }
    close(0);
    return 1;
}

void CGedcomImporter::AppendParagraph(std::wstring& holder, const std::wstring& text)
{
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == L' ' || text[end - 1] == L'\r' || text[end - 1] == L'\n' || text[end - 1] == L'\t'))
        --end;
    if (end == 0) return;
    std::wstring piece;
    piece.reserve(end + 8);
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) piece.push_back(L'\r');
        piece.push_back(text[i]);
    }
    if (holder.size() + piece.size() + 4 > CGedcomLineReader::kMaxValueChars * 4) return;   // bounded, as the reader's values
    if (!holder.empty()) holder += L"\r\n\r\n";
    holder += piece;
}

std::vector<std::wstring> CGedcomImporter::LinesOf(const Node& n)
{
    std::vector<std::wstring> lines;
    std::vector<const Node*> todo{&n};
    while (!todo.empty()) {
        const Node* x = todo.back();
        todo.pop_back();
        const GedcomLine& l = x->line;
        std::wstring s = std::to_wstring(l.level) + L" ";
        if (!l.xref.empty()) s += L"@" + l.xref + L"@ ";
        s += l.tag + L" ";
        if (l.pointer) {
            lines.push_back(s + L"@" + l.value + L"@");
        } else {
            // A value of several lines is listed as its CONT lines were.
            size_t at = 0;
            for (size_t end; (end = l.value.find(L'\n', at)) != std::wstring::npos; at = end + 1) {
                lines.push_back(s + l.value.substr(at, end - at - (end > at && l.value[end - 1] == L'\r' ? 1 : 0)));
                s = std::to_wstring(l.level + 1) + L" CONT ";
            }
            lines.push_back(s + l.value.substr(at));
        }
        for (auto it = x->kids.rbegin(); it != x->kids.rend(); ++it) todo.push_back(&*it);
    }
    return lines;
}

void CGedcomImporter::OneRelationship(const Node& n, const std::wstring& child, char father, char mother)
{
    // The family file keeps one relationship letter per family link, the
    // father's: a different one for the mother is named with its lines.
    if (father == mother) return;
    const ImportLocus at = At(n);
    m_log.Unread(&at, IDS_GEDIMP_ONE_RELATIONSHIP, {child}, LinesOf(n));
}

void CGedcomImporter::Unread(const Node& n, UINT context, std::wstring* notes)
{
    // Every line not taken is listed: the writer's own record numbers (RIN,
    // RFN) and the change dates of records that keep none too. A returned
    // ordinance file's own bookkeeping lines are not the user's data.
    if (m_bReturnMode && (n.line.code == kTagChan || n.line.code == kTagRfn || n.line.code == kTagRin)) return;
    const std::vector<std::wstring> lines = LinesOf(n);
    const ImportLocus at = At(n);
    m_log.Unread(&at, IDS_GEDIMP_UNREAD, {n.line.tag, LoadStringText(context)}, lines);
    if (m_bKeepUnread && notes) {
        std::wstring listing;
        for (const std::wstring& s : lines) listing += L"\t" + s + L"\r\n";
        AppendParagraph(*notes, listing);
    }
}

std::wstring CGedcomImporter::NoteOf(const Node& n, char letter, LONG record)
{
    if (n.line.pointer) {
        m_deferred.push_back({letter, record, n.line.value, At(n)});
        return std::wstring();
    }
    // A citation of a note too: the family file cites records and events,
    // never a note.
    for (const Node& k : n.kids) Unread(k, IDS_GEDIMP_CTX_NOTE);
    return n.line.value;
}

void CGedcomImporter::Dispatch(const Node& rec)
{
    m_cKind = 0;
    m_nRecord = -1;
    if (m_bReturnMode) {
        // Only the returned ordinances change anything; people and
        // families in the file are listed, never created: keeps (7).
        if (rec.line.tag == L"ODM") {
            ReadReturnRecord(rec);
            return;
        }
        if (rec.line.code == kTagIndi || rec.line.code == kTagFam) {
            Unread(rec, IDS_GEDIMP_CTX_RECORDS);
            return;
        }
    }
    switch (rec.line.code) {
    case kTagHead:
        // The file's header is read before any record; a second one, met
        // among the records, would change what the first said: listed.
        Unread(rec, IDS_GEDIMP_CTX_SECOND_HEADER);
        return;
    case kTagSubm: ReadSubmitter(rec); return;
    case kTagIndi: ReadIndividual(rec); return;
    case kTagFam: ReadFamily(rec); return;
    case kTagNote: ReadNoteRecord(rec); return;
    case kTagSour: ReadSource(rec); return;
    case kTagRepo: ReadRepository(rec); return;
    case kTagEventDefn: {
        // Keyed by a standard event tag ("0 _EVENT_DEFN OCCU"): the
        // definition of the type of that tag.
        const std::wstring& key = rec.line.value;
        const bool tagged = key.size() <= 4 && key == GedcomUpper(key) && IsGedcomEventTag(FindGedcomTag(key)) &&
                            FindGedcomTag(key) != kTagEven;
        ReadEventDefinition(rec, key, tagged ? key : std::wstring());
        return;
    }
    default: break;
    }
    // "0 @ETn@ TAG": the definition of the custom event written with TAG
    // (earlier exports wrote standard tags such as OCCU so too). Other
    // programs' records of their own ("0 @L1@ _LOC") are no definitions.
    const std::wstring& x = rec.line.xref;
    const bool definition = x.size() > 2 && (x[0] == L'E' || x[0] == L'e') && (x[1] == L'T' || x[1] == L't') &&
                            x.find_first_not_of(L"0123456789", 2) == std::wstring::npos;
    if (definition && !rec.line.tag.empty() &&
        ((rec.line.code == 0 && rec.line.tag[0] == L'_') || (IsGedcomEventTag(rec.line.code) && rec.line.code != kTagEven))) {
        ReadEventDefinition(rec, rec.line.tag, rec.line.tag);
        return;
    }
    Unread(rec, IDS_GEDIMP_CTX_RECORDS);
}

// ---- identifiers ----------------------------------------------------------------------

CGedcomImporter::Rare& CGedcomImporter::More(Entry& e)
{
    if (!e.rare) {
        m_rare.emplace_back();
        e.rare = (uint32_t)m_rare.size();
    }
    return m_rare[e.rare - 1];
}

const CGedcomImporter::Rare& CGedcomImporter::Less(const Entry& e) const
{
    static const Rare none;
    return e.rare ? m_rare[e.rare - 1] : none;
}

void CGedcomImporter::AddFamc(Entry& e, const Famc& f)
{
    m_famc.push_back({f, e.famc});
    e.famc = (uint32_t)m_famc.size();
}

void CGedcomImporter::AddFams(Entry& e, LONG marriage)
{
    m_fams.push_back({marriage, e.fams});
    e.fams = (uint32_t)m_fams.size();
}

void CGedcomImporter::FamcOf(const Entry& e, std::vector<Famc>& out) const
{
    out.clear();
    for (uint32_t at = e.famc; at; at = m_famc[at - 1].before) out.push_back(m_famc[at - 1].famc);
    std::reverse(out.begin(), out.end());
}

void CGedcomImporter::FamsOf(const Entry& e, std::vector<LONG>& out) const
{
    out.clear();
    for (uint32_t at = e.fams; at; at = m_fams[at - 1].before) out.push_back(m_fams[at - 1].marriage);
    std::reverse(out.begin(), out.end());
}

const CGedcomImporter::Entry* CGedcomImporter::Find(RecordKind kind, const std::wstring& xref) const
{
    const int slot = SlotOf(kind);
    if (slot < 0) return nullptr;
    const CGedcomXrefTable::Slots* slots = m_xrefs.Find(xref);
    return slots && (*slots)[(size_t)slot] ? &m_entries[(size_t)(*slots)[(size_t)slot] - 1] : nullptr;
}

CGedcomImporter::Entry* CGedcomImporter::Find(RecordKind kind, const std::wstring& xref)
{
    return const_cast<Entry*>(static_cast<const CGedcomImporter*>(this)->Find(kind, xref));
}

bool CGedcomImporter::DefinedAsOther(RecordKind kind, const std::wstring& xref) const
{
    const CGedcomXrefTable::Slots* slots = m_xrefs.Find(xref);
    return slots && DefinedAsOther(kind, *slots);
}

bool CGedcomImporter::DefinedAsOther(RecordKind kind, const std::array<int32_t, 5>& slots) const
{
    for (int slot = 0; slot < 5; ++slot) {
        if (kXrefKinds[slot] == kind || !slots[(size_t)slot]) continue;
        const Entry& e = m_entries[(size_t)slots[(size_t)slot] - 1];
        if (e.defined || e.reserved) return true;
    }
    return false;
}

LONG CGedcomImporter::Lookup(RecordKind kind, const std::wstring& xref, const ImportLocus& at, bool define,
                             Entry** entry, bool firstOnly)
{
    if (entry) *entry = nullptr;
    auto newRecord = [&]() -> LONG {
        LONG n = 0;
        if (kind == kKindIndividual) {
            CIndividual ind;
            n = K5_AddRecord(kind, m_bReuse, &ind);
        } else if (kind == kKindMarriage) {
            CMarriage mar;
            n = K5_AddRecord(kind, m_bReuse, &mar);
        } else if (kind == kKindSource) {
            SourceRecord src;
            n = K5_AddRecord(kind, m_bReuse, RecordRef(&src));
        } else if (kind == kKindRepository) {
            RepositoryRecord rep;
            n = K5_AddRecord(kind, m_bReuse, RecordRef(&rep));
        }
        const int c = CountedIndex(kind);
        if (n > 0 && c >= 0) ++m_created[c];
        Wrote(n > 0);
        return n > 0 ? n : -1;
    };
    const int c = CountedIndex(kind);
    if (define && c >= 0) ++m_read[c];
    if (xref.empty()) return newRecord();
    const int slot = SlotOf(kind);
    if (slot < 0) return kind == kKindNote ? 0 : newRecord();
    // One look-up of the identifier serves every question below (an
    // identifier met for the first time gets its empty slots here).
    uint32_t id = 0;
    CGedcomXrefTable::Slots& slots = m_xrefs.Get(xref, &id);
    Entry* e = slots[(size_t)slot] ? &m_entries[(size_t)slots[(size_t)slot] - 1] : nullptr;
    if (!e) {
        // Keeps (1): a reference to what the file defined as another kind
        // goes nowhere (a forward one is found out at the end).
        if (!define && DefinedAsOther(kind, slots)) {
            m_log.Error(&at, IDS_GEDIMP_KIND_MISMATCH, {xref});
            return -1;
        }
        const LONG n = kind == kKindNote ? 0 : newRecord();
        if (n < 0) return -1;
        slots[(size_t)slot] = (int32_t)m_entries.size() + 1;
        m_entries.emplace_back();
        Entry& ne = m_entries.back();
        ne.kindCode = (uint8_t)kind;
        ne.xref = id;
        ne.record = n;
        ne.defined = define;
        ne.SetLocus(at);
        if (entry) *entry = &ne;
        return n;
    }
    if (firstOnly) return 0;
    if (entry) *entry = e;
    if (!define) e->named = true;
    if (define) {
        if (e->defined) {
            m_log.Error(&at, IDS_GEDIMP_DUPLICATE_XREF, {xref});
            return newRecord();
        }
        e->defined = true;
        e->SetLocus(at);
    }
    return e->record;
}

void CGedcomImporter::DropUnreadReserved()
{
    for (Entry& e : m_entries) {
        if (!e.reserved || e.defined || e.named || e.record <= 0) continue;
        if (Wrote(K5_DeleteRecord(e.record, e.Kind()) == 1)) {
            const int c = CountedIndex(e.Kind());
            if (c >= 0 && m_created[c] > 0) --m_created[c];
        }
        e.record = 0;
    }
}

void CGedcomImporter::CheckUndefined()
{
    for (Entry& e : m_entries) {
        if (e.defined || e.record <= 0) continue;
        const std::wstring xref = XrefOf(e);
        const RecordKind kind = e.Kind();
        const bool other = DefinedAsOther(kind, xref);
        const ImportLocus at = e.Locus();
        if (kind == kKindIndividual) {
            // Named but never defined: no stand-in is kept, which an export
            // would write as a person of the file. Deleting the record
            // takes it out of the families that named it.
            m_log.Error(&at, other ? IDS_GEDIMP_KIND_MISMATCH : IDS_GEDIMP_UNDEFINED, {xref});
            Wrote(K5_DeleteRecord(e.record, kKindIndividual) == 1);
            if (m_created[kIndividuals] > 0) --m_created[kIndividuals];
            e.record = 0;
        } else if (kind == kKindMarriage) {
            m_log.Error(&at, other ? IDS_GEDIMP_KIND_MISMATCH : IDS_GEDIMP_FAMILY_UNDEFINED, {xref});
            m_undefinedFamilies.insert(e.record);
            Wrote(K5_DeleteRecord(e.record, kKindMarriage) == 1);
            if (m_created[kMarriages] > 0) --m_created[kMarriages];
        } else if (kind == kKindSource || kind == kKindRepository) {
            const UINT id = other ? IDS_GEDIMP_KIND_MISMATCH
                                  : kind == kKindSource ? IDS_GEDIMP_SOURCE_UNDEFINED : IDS_GEDIMP_REPO_UNDEFINED;
            m_log.Error(&at, id, {xref});
            const CString placeholder = LoadStringText(IDS_GEDIMP_PLACEHOLDER).c_str();
            if (kind == kKindSource) {
                SourceRecord src;
                if (K5_GetRecord(e.record, kKindSource, RecordRef(&src))) {
                    src.m_title = placeholder;
                    Wrote(K5_UpdateRecord(e.record, kKindSource, RecordRef(&src)) == 1);
                }
            } else {
                RepositoryRecord rep;
                if (K5_GetRecord(e.record, kKindRepository, RecordRef(&rep))) {
                    rep.m_name = placeholder;
                    Wrote(K5_UpdateRecord(e.record, kKindRepository, RecordRef(&rep)) == 1);
                }
            }
        }
    }
}

std::wstring CGedcomImporter::EventNoteTag(LONG type, const std::wstring& fallback)
{
    auto it = m_noteTags.find(type);
    if (it != m_noteTags.end()) return it->second.empty() ? GedcomUpper(fallback) : it->second;
    CEventType t;
    std::wstring tag;
    if (type > 0 && K5_GetRecord(type, kKindEventType, &t, 0, kNavExact)) tag = GedcomUpper((const wchar_t*)t.GetTitle());
    // A tag is one word up to its colon.
    for (wchar_t& c : tag)
        if (std::iswspace(c) || c == L':' || c == 0xFF1A) c = L'_';
    tag.erase(0, tag.find_first_not_of(L'_') == std::wstring::npos ? tag.size() : tag.find_first_not_of(L'_'));
    while (!tag.empty() && tag.back() == L'_') tag.pop_back();
    m_noteTags.emplace(type, tag);
    return tag.empty() ? GedcomUpper(fallback) : tag;
}

void CGedcomImporter::LoadEventTypes()
{
    const LONG high = K5_GetHighestRecordNumber(kKindEventType);
    for (LONG n = 1; n <= high; ++n) {
        CEventType t;
        if (!K5_GetRecord(n, kKindEventType, &t, 0, kNavExact)) continue;
        std::wstring key = (const wchar_t*)t.GetGedcomTag();
        if (key.empty()) key = (const wchar_t*)t.GetTitle();
        key = GedcomUpper(key);
        if (key.empty()) continue;
        m_types[t.GetOwnerLetter() == 'M' ? 1 : 0].emplace(key, std::make_pair(n, true));
    }
}

namespace {

// The name of a standard tag whose event the family file keeps as a custom
// event, for the tags the built-in event types do not cover; null for a
// tag of no standard event.
const wchar_t* StandardEventName(const std::wstring& tag)
{
    static const struct { const wchar_t* tag; const wchar_t* name; } kNames[] = {
        {L"ADOP", L"Adoption"},          {L"ANUL", L"Annulment"},           {L"BAPM", L"Baptism"},
        {L"BARM", L"Bar Mitzvah"},       {L"BASM", L"Bas Mitzvah"},         {L"BIRT", L"Birth"},
        {L"BLES", L"Blessing"},          {L"BURI", L"Burial"},              {L"CAST", L"Caste"},
        {L"CENS", L"Census"},            {L"CHR", L"Christening"},          {L"CHRA", L"Adult Christening"},
        {L"CONF", L"Confirmation"},      {L"CONL", L"Confirmation (LDS)"},  {L"CREM", L"Cremation"},
        {L"DEAT", L"Death"},             {L"DIV", L"Divorce"},              {L"DIVF", L"Divorce Filed"},
        {L"DSCR", L"Physical Description"}, {L"EDUC", L"Education"},       {L"EMIG", L"Emigration"},
        {L"ENGA", L"Engagement"},        {L"FCOM", L"First Communion"},     {L"GRAD", L"Graduation"},
        {L"IDNO", L"Identification Number"}, {L"IMMI", L"Immigration"},     {L"MARB", L"Marriage Banns"},
        {L"MARC", L"Marriage Contract"}, {L"MARL", L"Marriage License"},    {L"MARR", L"Marriage"},
        {L"MARS", L"Marriage Settlement"}, {L"NATI", L"Nationality"},       {L"NATU", L"Naturalization"},
        {L"NCHI", L"Number of Children"}, {L"NMR", L"Number of Marriages"}, {L"OCCU", L"Occupation"},
        {L"ORDI", L"Ordinance"},         {L"ORDN", L"Ordination"},          {L"PROB", L"Probate"},
        {L"PROP", L"Property"},          {L"REFN", L"Reference Number"},    {L"RELI", L"Religion"},
        {L"RESI", L"Residence"},         {L"RETI", L"Retirement"},          {L"SSN", L"Social Security Number"},
        {L"TITL", L"Title"},             {L"WAC", L"Initiatory (LDS)"},     {L"WILL", L"Will"},
    };
    for (const auto& n : kNames)
        if (tag == n.tag) return n.name;
    return nullptr;
}

// The built-in event type of a tag (the program's own list of types, in
// the user's language), the owner's own first; null when none has it.
const CEventType* BuiltInTypeOfTag(const std::wstring& tag, char owner)
{
    const CEventType* other = nullptr;
    for (int i = 0; i < GetDefaultEventTypeCount(); ++i) {
        const CEventType* b = GetDefaultEventType(i);
        if (!b || GedcomUpper((const wchar_t*)b->GetGedcomTag()) != tag) continue;
        if (b->GetOwnerLetter() == owner) return b;
        if (!other) other = b;
    }
    return other;
}

} // namespace

LONG CGedcomImporter::FindEventType(char owner, const std::wstring& text, const std::wstring& tag)
{
    auto& map = m_types[owner == 'M' ? 1 : 0];
    const std::wstring key = GedcomUpper(text);
    auto it = map.find(key);
    if (it != map.end()) return it->second.first;
    // A standard tag gets its type's proper name ("BAPM" is a Baptism):
    // the built-in type of that tag when there is one, else the tag's name.
    const std::wstring upperTag = GedcomUpper(tag);
    if (!upperTag.empty() && upperTag == key) {
        const CEventType* builtIn = BuiltInTypeOfTag(upperTag, owner == 'M' ? 'M' : 'I');
        const wchar_t* name = StandardEventName(upperTag);
        if (builtIn || name) {
            CEventType t;
            if (builtIn) t = CEventType(*builtIn);
            else t.SetTitle(name);
            if (!builtIn) t.SetShortForm(GedcomUpper(upperTag.substr(0, 2)).c_str());
            t.SetGedcomTag(upperTag.c_str());
            t.SetHasTag(1);
            if (!builtIn) t.SetFlag(1, 1);
            t.SetOwnerLetter(owner == 'M' ? 'M' : 'I');
            t.SetRecordNumber(0);
            const LONG n = K5_AddRecord(kKindEventType, m_bReuse, &t);
            if (!Wrote(n > 0)) return 0;
            map.emplace(key, std::make_pair(n, false));
            m_log.Warning(nullptr, IDS_GEDIMP_EVENT_TYPE, {std::wstring((const wchar_t*)t.GetTitle()) + L" (" + upperTag + L")"});
            return n;
        }
    }
    CEventType t;
    t.SetTitle(text.c_str());
    // The short form: the first letter and the first letter or digit after a blank.
    std::wstring shortForm = text.substr(0, 2);
    if (text.size() > 2) {
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            if (std::iswspace(text[i]) && std::iswalnum(text[i + 1])) {
                shortForm[1] = text[i + 1];
                break;
            }
        }
    }
    t.SetShortForm(GedcomUpper(shortForm).c_str());
    if (!tag.empty() && tag.size() <= 7) {
        t.SetGedcomTag(tag.c_str());
        t.SetHasTag(1);
    }
    t.SetFlag(1, 1);
    t.SetOwnerLetter(owner == 'M' ? 'M' : 'I');
    const LONG n = K5_AddRecord(kKindEventType, m_bReuse, &t);
    if (!Wrote(n > 0)) return 0;
    map.emplace(key, std::make_pair(n, false));
    m_log.Warning(nullptr, IDS_GEDIMP_EVENT_TYPE, {text});
    return n;
}

// ---- the run ----------------------------------------------------------------------------

void CGedcomImporter::Progress(UINT phase, int percent)
{
    if (phase != m_nPhase) m_nShownPercent = -1, m_nPhase = phase;
    if (percent <= m_nShownPercent) return;
    m_nShownPercent = percent;
    m_pHost->ShowPhase(phase, percent);
}

void CGedcomImporter::ReserveRecords()
{
    CGedcomImportLog quiet;   // the real reading reports what this look sees
    CGedcomLineReader scan(quiet);
    if (!scan.OpenFirstVolumeOf(m_reader)) return;   // the bytes the reading holds, not a second copy
    GedcomLine line;
    while (scan.NextRecordLine(line)) {
        if (line.code == kTagTrlr) break;   // what follows is not read
        if (line.xref.empty()) continue;
        const RecordKind kind = line.code == kTagIndi ? kKindIndividual : line.code == kTagFam ? kKindMarriage
                         : line.code == kTagSour ? kKindSource : line.code == kTagRepo ? kKindRepository : kKindNone;
        Entry* e = nullptr;
        if (kind != kKindNone && Lookup(kind, line.xref, line.locus, false, &e, true) > 0 && e) e->reserved = true;
    }
}

int CGedcomImporter::Run()
{
    // Both modes write into the open family file: one open for reading only
    // is refused before anything is read, whoever started the import.
    if (K5_GetReadOnlyState() & 1) {
        ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (!m_reader.Open(m_gedcomPath)) return 0;
    K5_SetRinOrderStale(1);
    LoadEventTypes();
    // The run's records reach the file together or not at all: a refused
    // write puts every record back as it was, the reserved ones included;
    // keeps (9).
    const int held = K5_BeginTransaction();
    // While the records are made, the header's writes and the flushes of
    // new blocks wait (batch mode); the batch ends before the commit, so
    // the header goes into the file with the records, never after them.
    if (held) K5_BeginBatch();
    // Long chains (one person's events, citations, families) are built
    // from their ends, not walked from their heads at every append.
    K5_SetAppendRun(1);
    if (!m_bReturnMode) ReserveRecords();   // keeps (8)
    m_pHost->Begin(m_reportPath, m_reader.VolumeName());
    int result = 1;
    Node rec;
    // The header comes first; lines before it are listed.
    bool head = false;
    int volume = 0;
    while (ReadRecord(rec)) {
        if (rec.line.code == kTagHead && rec.line.level == 0) {
            head = true;
            ReadHeader(rec);
            break;
        }
        Unread(rec, IDS_GEDIMP_CTX_RECORDS);
    }
    if (!head) {
        m_log.Error(nullptr, IDS_GEDIMP_NO_HEAD);
        result = 0;
    }
    while (result && ReadRecord(rec)) {
        if (rec.line.level == 0 && rec.line.code == kTagTrlr) {
            // What follows the trailer is not read, but listed.
            while (ReadRecord(rec)) Unread(rec, IDS_GEDIMP_CTX_AFTER_TRAILER);
            break;
        }
        Dispatch(rec);
        if (m_reader.Volume() != volume) {
            volume = m_reader.Volume();
            m_pHost->ShowVolume(m_reader.VolumeName());
        }
        if (++m_nRecords % 32 == 0) {
            m_pHost->ShowCounts(m_read, m_created);
            Progress(IDS_GEDIMP_PHASE_READING, m_reader.Percent());
            if (m_pHost->CancelRequested()) result = 0;
            // A refused write fails every write after it: stop reading.
            if (EngineFailed()) result = 0;
        }
    }
    m_pHost->ShowCounts(m_read, nullptr);
    m_reader.ReleaseVolume();   // nothing more is read: the file's bytes go before the links are made
    if (!result && !m_bReturnMode) DropUnreadReserved();
    if (!m_bReturnMode) CheckUndefined();
    if (result && !m_bReturnMode) LinkPass();
    if (result && !m_bReturnMode) CheckAncestryLoops();
    ResolveNotes();
    for (const auto& c : m_changeTimes)   // keeps (6)
        if (K5_SetIndividualTime(c.first, kKindIndividual, c.second) != 1) m_bWriteFailed = true;
    for (const auto& c : m_familyChangeTimes)
        if (K5_SetIndividualTime(c.first, kKindMarriage, c.second) != 1) m_bWriteFailed = true;
    // The alphabetical index, when a caller deferred it, is laid out inside
    // the transaction, so a rollback leaves the file's own index untouched.
    if (!m_bReturnMode && K5_EndDeferredIndex() != 1) m_bWriteFailed = true;
    K5_SetAppendRun(0);
    if (held) K5_EndBatch();
    if (EngineFailed()) result = 0;
    if (m_bReturnMode) result = EndReturnWrites(held, result);
    else if (!EndWrites(held)) {
        result = 0;
        m_log.Error(nullptr, IDS_GEDIMP_WRITE_FAILED);
    }
    GedcomReportHead h;
    h.volumeName = m_reader.VolumeName();
    h.fileDate = m_header.fileDate;
    h.sourceId = m_header.sourceId;
    h.sourceName = m_header.sourceName;
    h.sourceVersion = m_header.sourceVersion;
    h.submitter = m_header.submitter;
    h.individuals = m_read[kIndividuals];
    h.marriages = m_read[kMarriages];
    h.sources = m_read[kSources];
    h.repositories = m_read[kRepositories];
    if (m_bReturnMode) {
        h.returnMode = true;
        h.imported = m_nImported;
        h.importedList = m_importedList;
        h.rejectedList = m_nRejected > 0 ? m_rejectedList : std::wstring();
    }
    WriteGedcomImportReport(m_reportPath, h, m_log);
    m_pHost->End(m_reportPath);
    if (m_bWriteFailed && !m_bReturnMode) ShowMessageId(IDS_GEDIMP_WRITE_FAILED, MB_ICONEXCLAMATION);
    return result;
}

bool CGedcomImporter::EndWrites(int held)
{
    bool written = !EngineFailed();
    if (held) {
        if (written) written = K5_CommitTransaction() == 1;
        else K5_RollbackTransaction();
    }
    if (!written) m_bWriteFailed = true;
    return written;
}

bool CGedcomImporter::EngineFailed()
{
    const CFamilyFile* engine = K5_GetEngine();
    if (engine && engine->HasFailed()) m_bWriteFailed = true;
    return m_bWriteFailed;
}

// ---- the end of the import ------------------------------------------------------------------

void CGedcomImporter::LinkPass()
{
    SortChildLinks();
    std::vector<Famc> famc;
    std::vector<LONG> fams;
    size_t done = 0;
    for (Entry& e : m_entries) {
        if (++done % 256 == 0) Progress(IDS_GEDIMP_PHASE_LINKING, (int)(done * 100 / m_entries.size()));
        if (e.Kind() != kKindIndividual || e.record <= 0) continue;
        const std::wstring xref = XrefOf(e);
        const LONG rin = e.record;
        FamcOf(e, famc);
        // The person's families as a child: those the family records linked
        // (sorted) and those linked here.
        const std::pair<size_t, size_t> read = ChildLinksOf(rin);
        std::set<LONG> added;
        auto linked = [&](LONG m) {
            return std::binary_search(m_children.begin() + (ptrdiff_t)read.first, m_children.begin() + (ptrdiff_t)read.second,
                                      std::make_pair(rin, m)) ||
                   added.count(m) != 0;
        };
        // Parents named by FAMC only (CHIL made the others); keeps (4).
        for (const Famc& f : famc) {
            if (f.marriage <= 0 || m_undefinedFamilies.count(f.marriage) || linked(f.marriage)) continue;
            CMarriage mar;
            if (!K5_GetRecord(f.marriage, kKindMarriage, &mar, 0, kNavExact)) continue;
            if (mar.m_nHusband == rin || mar.m_nWife == rin) {
                const ImportLocus at = e.Locus();
                m_log.Error(&at, IDS_GEDIMP_OWN_PARENT, {xref});
                continue;
            }
            if (K5_SetRelation(rin, 0, kRelFather, f.marriage) > 0) {
                added.insert(f.marriage);
                m_children.push_back({rin, f.marriage});
            }
        }
        const size_t links = read.second - read.first + added.size();
        OrderParentFamilies(famc, rin, links);
        // Relationship letters and the sealing of the family links.
        // Every link gets the letters the file gave (birth when it gave
        // none): the engine's own rule for a further family is not the file's.
        const Rare& rare = Less(e);
        bool letters = !rare.sealings.empty() || links >= 2;
        for (const Famc& f : famc) letters = letters || f.father != 'b' || f.mother != 'b' || f.status != 'V';
        if (letters) {
            std::vector<int32_t> parents;   // MRIN, father, mother, family link
            K5_GetRelationList(parents, kRelParents, 3, rin, 0);
            std::vector<bool> placed(rare.sealings.size(), false);
            // The letters given for each family (FAMC's PEDI or the family's
            // CHIL line; the last such line wins), birth when none were.
            std::unordered_map<LONG, Famc> given;
            for (const Famc& f : famc)
                if (f.father != 'b' || f.mother != 'b' || f.status != 'V') given[f.marriage] = f;
            for (size_t i = 0; i + 3 < parents.size(); i += 4) {
                const LONG mrin = parents[i], link = parents[i + 3];
                CFamilyLink fl;
                if (link <= 0 || !K5_GetRecord(link, kKindFamilyLink, &fl, 0, kNavExact)) continue;
                bool changed = false;
                // The letters given for this family, birth when none were
                // (a file whose two parents differ is listed where the
                // FAMC lines are read).
                const auto g = given.find(mrin);
                const Famc want = g != given.end() ? g->second : Famc();
                if (fl.GetFatherRelationship() != want.father || fl.GetMotherRelationship() != want.mother ||
                    fl.GetStatus() != want.status) {
                    fl.SetFatherRelationship(want.father);
                    fl.SetMotherRelationship(want.mother);
                    fl.SetStatus(want.status);
                    changed = true;
                }
                std::vector<const Node*> citations;
                for (size_t k = 0; k < rare.sealings.size(); ++k) {
                    const Sealing& sl = rare.sealings[k];
                    if (placed[k] || !(sl.family == mrin || (sl.family == 0 && i == 0))) continue;
                    placed[k] = true;
                    CSealingToParents& to = fl.GetSealing();
                    to.GetDate() = sl.ordinance->GetDate();
                    to.GetPlace() = sl.ordinance->GetPlace();
                    if (sl.ordinance->GetHasTemple()) {
                        to.GetTempleRef().SetCode(sl.ordinance->GetTempleRef().GetCode());
                        to.SetHasTemple(1);
                    }
                    for (const Node& c : sl.citations) citations.push_back(&c);
                    changed = true;
                }
                if (changed) Wrote(K5_UpdateRecord(link, kKindFamilyLink, &fl, 0) == 1);
                for (const Node* c : citations) StoreCitation(*c, 'p', link);
            }
        }
        // Keeps (3): the role fills the sex of a person without a SEX line
        // only; a SEX line stays, an empty or unknown one included.
        const int sex = K5_GetSex(rin);
        const bool stated = e.sex != 0;
        const char want = stated ? e.sex : e.role;
        if (want && sex != want && (stated || (sex != 'M' && sex != 'F'))) {
            CIndividual ind;
            if (K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact)) {
                ind.GetIndividualSex().SetLetter(want);
                Wrote(K5_UpdateRecord(rin, kKindIndividual, &ind, 0) == 1);
            }
        }
        // The order of the person's marriages as the FAMS lines gave it.
        FamsOf(e, fams);
        if (fams.size() > 1) {
            std::vector<int32_t> have;   // the marriages as the family records linked them
            K5_GetRelationList(have, kRelSpouses, 0, rin, 0);
            std::unordered_set<int32_t> linked(have.begin(), have.end()), placed;
            std::vector<int32_t> order;
            for (LONG m : fams)
                if (linked.count((int32_t)m) && placed.insert((int32_t)m).second) order.push_back((int32_t)m);
            for (int32_t m : have)
                if (placed.insert(m).second) order.push_back(m);
            if (order.size() == have.size() && order != have)
                Wrote(K5_SetOrder(rin, order.data(), kRelMarriages, (int)order.size()) == 1);
        }
    }
    SortChildLinks();
}

void CGedcomImporter::SortChildLinks()
{
    std::sort(m_children.begin() + (ptrdiff_t)m_sortedChildren, m_children.end());
    std::inplace_merge(m_children.begin(), m_children.begin() + (ptrdiff_t)m_sortedChildren, m_children.end());
    m_sortedChildren = m_children.size();
}

std::pair<size_t, size_t> CGedcomImporter::ChildLinksOf(LONG child) const
{
    const auto begin = m_children.begin(), end = begin + (ptrdiff_t)m_sortedChildren;
    const auto first = std::lower_bound(begin, end, std::make_pair(child, (LONG)LONG_MIN));
    const auto last = std::lower_bound(first, end, std::make_pair(child + 1, (LONG)LONG_MIN));
    return {(size_t)(first - begin), (size_t)(last - begin)};
}

void CGedcomImporter::OrderParentFamilies(const std::vector<Famc>& famc, LONG rin, size_t links)
{
    // The links were made in the order of the family records; a person with
    // two parent families or more gets them in the order of the person's
    // own FAMC lines, the one marked primary first (the family file's
    // primary parents are its first).
    bool own = false;
    for (const Famc& f : famc) own = own || f.own;
    if (!own || links < 2) return;
    std::vector<int32_t> have, order;
    K5_GetRelationList(have, kRelParents, 0, rin, 0);
    auto add = [&](LONG m) {
        if (std::find(have.begin(), have.end(), m) != have.end() && std::find(order.begin(), order.end(), m) == order.end())
            order.push_back((int32_t)m);
    };
    for (auto f = famc.rbegin(); f != famc.rend(); ++f)
        if (f->own && f->primary) {
            add(f->marriage);
            break;
        }
    for (const Famc& f : famc)
        if (f.own) add(f.marriage);
    for (int32_t m : have) add(m);
    if (order.size() == have.size() && order != have)
        Wrote(K5_SetParentOrder(rin, order.data(), (int)order.size()) == 1);
}

void CGedcomImporter::CheckAncestryLoops()
{
    // The parents of a child from the links made (sorted by child, then
    // family): the husband and the wife of each of its families.
    auto parentsOf = [this](LONG child, std::vector<LONG>& out) {
        out.clear();
        const std::pair<size_t, size_t> links = ChildLinksOf(child);
        for (size_t i = links.first; i < links.second; ++i) {
            const LONG m = m_children[i].second;
            if (m <= 0 || (size_t)m >= m_spouses.size()) continue;
            for (LONG p : {m_spouses[(size_t)m].first, m_spouses[(size_t)m].second})
                if (p > 0) out.push_back(p);
        }
    };
    // The children that have a parent: the walks start from each in the
    // order of this hash set.
    std::unordered_set<LONG> children;
    for (const auto& link : m_children) {
        const LONG m = link.second;
        if (m <= 0 || (size_t)m >= m_spouses.size()) continue;
        for (LONG p : {m_spouses[(size_t)m].first, m_spouses[(size_t)m].second})
            if (p > 0) children.insert(link.first);
    }
    // The identifiers of the people (place + 1 by record number), gathered
    // when the first loop is found.
    std::vector<uint32_t> names;
    bool named = false;
    // Depth-first over the parents, without recursion: 1 on the path, 2 done.
    // One byte a record number, as the people are numbered from 1 up.
    std::vector<char> states((size_t)std::max<LONG>(K5_GetHighestRecordNumber(kKindIndividual), 0) + 1, 0);
    auto state = [&states](LONG rin) -> char& {
        const size_t at = rin > 0 ? (size_t)rin : 0;
        if (at >= states.size()) states.resize(at + 1, 0);
        return states[at];
    };
    std::vector<LONG> ps;
    for (const LONG start : children) {
        if (state(start)) continue;
        std::vector<std::pair<LONG, size_t>> path{{start, 0}};
        state(start) = 1;
        while (!path.empty()) {
            const LONG rin = path.back().first;
            parentsOf(rin, ps);
            if (path.back().second >= ps.size()) {
                state(rin) = 2;
                path.pop_back();
                continue;
            }
            const LONG p = ps[path.back().second++];
            char& s = state(p);
            if (s == 1) {
                if (!named) {
                    for (const Entry& e : m_entries) {
                        if (e.Kind() != kKindIndividual || e.record <= 0) continue;
                        if ((size_t)e.record >= names.size()) names.resize((size_t)e.record + 1, 0);
                        if (!names[(size_t)e.record]) names[(size_t)e.record] = e.xref + 1;
                    }
                    named = true;
                }
                const bool known = p > 0 && (size_t)p < names.size() && names[(size_t)p];
                m_log.Warning(nullptr, IDS_GEDIMP_OWN_ANCESTOR,
                              {known ? m_xrefs.Key(names[(size_t)p] - 1) : std::to_wstring(p)});
            } else if (s == 0) {
                s = 1;
                path.push_back({p, 0});
            }
        }
    }
}

namespace {

// The texts of note records put before the notes of a source, repository
// or citation, with a blank line between, the text of the last pointer
// first (each pointer's text goes in front of what is there); false when
// the write was refused (a record that is not there has nothing to write:
// true).
template <typename Record>
bool PrependNotes(LONG number, RecordKind kind, CString Record::*notes, const std::vector<const std::wstring*>& texts)
{
    Record r;
    if (!K5_GetRecord(number, kind, RecordRef(&r))) return true;
    std::wstring joined;
    for (auto t = texts.rbegin(); t != texts.rend(); ++t) CGedcomImporter::AppendParagraph(joined, **t);
    CGedcomImporter::AppendParagraph(joined, (const wchar_t*)(r.*notes));
    r.*notes = joined.c_str();
    return K5_UpdateRecord(number, kind, RecordRef(&r)) == 1;
}

} // namespace

void CGedcomImporter::ResolveNotes()
{
    // A note record no one refers to has no record to belong to: listed.
    std::set<std::wstring> named;
    for (const DeferredNote& d : m_deferred) named.insert(d.note);
    for (const Entry& e : m_entries) {
        if (e.Kind() != kKindNote || !e.defined || named.count(XrefOf(e))) continue;
        const ImportLocus at = e.Locus();
        m_log.Error(&at, IDS_GEDIMP_NOTE_UNCITED, {XrefOf(e)});
    }
    // The note texts each record gets, in the order of its pointers: each
    // record is read and written once, however many pointers it has.
    std::map<std::pair<char, LONG>, std::vector<const std::wstring*>> texts;
    for (const DeferredNote& d : m_deferred) {
        Entry* e = Find(kKindNote, d.note);
        if (!e || !e->defined) {
            m_log.Error(&d.locus, DefinedAsOther(kKindNote, d.note) ? IDS_GEDIMP_KIND_MISMATCH : IDS_GEDIMP_NOTE_UNKNOWN,
                        {d.note});
            continue;
        }
        const std::wstring& note = Less(*e).note;
        if (note.empty() || d.record <= 0) continue;
        if (d.letter == '2') {
            // A repository keeps no notes: the note is listed whole.
            m_log.Unread(&d.locus, IDS_GEDIMP_REPO_NOTE, {},
                         {L"NOTE @" + d.note + L"@", L"0 @" + d.note + L"@ NOTE " + note});
            continue;
        }
        texts[{d.letter, d.record}].push_back(&note);
    }
    for (const auto& t : texts) {
        const LONG record = t.first.second;
        switch (t.first.first) {
        case 'I':
        case 'M': {
            const RecordKind kind = t.first.first == 'I' ? kKindIndividual : kKindMarriage;
            if (K5_IsRecordDeleted(kind, record)) break;
            wchar_t* old = K5_GetNoteText(record, 0, kind, 0, 1, 0);
            std::wstring text = old ? old : L"";
            K5_FreeText(old);
            const size_t had = text.size();
            for (const std::wstring* note : t.second) AppendParagraph(text, *note);
            if (text.size() != had) Wrote(K5_SetNoteText(record, text.c_str(), 0, 0, kind) > 0);
            break;
        }
        case '3': Wrote(PrependNotes<SourceRecord>(record, kKindSource, &SourceRecord::m_notes, t.second)); break;
        case '1': Wrote(PrependNotes<CitationRecord>(record, kKindCitation, &CitationRecord::m_comments, t.second)); break;
        default: break;
        }
    }
}
