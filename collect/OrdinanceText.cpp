// collect/OrdinanceText.cpp
// The ordinance sentences of the person entries (EntrySentence.h): one
// sentence per ordinance of an individual (sealing to parents, baptism,
// endowment, in that order) and of a marriage (sealing to spouse). A date
// holding a status word (or the qualifier "submitted", told as the status
// SUBMITTED) chooses a status sentence; an ordinary date a dated one.
// Status numbers are the date library's: 1 BIC, 2 CANCELLED, 3 CHILD,
// 4 CLEARED, 5 COMPLETED, 8 DONE, 9 DNS, 10 DNS/CAN, 11 INFANT,
// 13 PRE-1970, 14 STILLBORN, 15 SUBMITTED, 16 UNCLEARED.
// Template ids of the language library, by table: the first id of each
// row, followed by its female and other-sex ids.
// Invariants:
//  (1) the caller's records are never changed: the qualifier "submitted"
//      is read as status 15, the date is not rewritten;
//  (2) an ordinance told by a combined sentence (STILLBORN, a child's or
//      infant's baptism with its endowment) is not told again.
// Calls: the entry sentence helpers, the ordinance rule IsOrdinanceEmpty,
// the temple table.
#include "collect/EntrySentence.h"

#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/Temple.h"
#include "dates/DateValue.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"

namespace {

const int kStatusStillborn = 14;
const int kStatusSubmitted = 15;

// One status row: the ids with and without a temple (M, F, other from the
// base), 0 where the status has no sentence.
struct StatusRow {
    int status;
    unsigned withTemple;     // first id when the temple code is given
    unsigned withoutTemple;  // first id when it is empty (or the status shows none)
};

const StatusRow kSealingToParentsRows[] = {
    {1, 6597, 6597},  {2, 6564, 6564},  {4, 6573, 6576},  {5, 6585, 6588}, {8, 6591, 6594},
    {9, 6600, 6600},  {13, 6579, 6582}, {15, 6567, 6570}, {16, 6561, 6561},
};
const StatusRow kEndowmentRows[] = {
    {4, 6686, 6689}, {5, 6698, 6701}, {8, 6704, 6707}, {13, 6692, 6695}, {15, 6680, 6683}, {16, 6674, 6674},
};
const StatusRow kBaptismRows[] = {
    {4, 6634, 6637}, {13, 6640, 6643}, {15, 6628, 6631}, {16, 6622, 6622},
};
// Sealing to spouse: one id for every sex letter.
const StatusRow kSealingToSpouseRows[] = {
    {2, 6719, 6719}, {4, 6723, 6722},  {5, 6725, 6724},  {8, 6729, 6728},  {9, 6730, 6730},
    {10, 6731, 6731}, {13, 6727, 6726}, {15, 6721, 6720}, {16, 6718, 6718},
};

template <size_t N>
const StatusRow* FindRow(const StatusRow (&rows)[N], int status)
{
    for (const StatusRow& r : rows)
        if (r.status == status)
            return &r;
    return nullptr;
}

// The status an ordinance's date tells, 0 for an ordinary date or none.
int OrdinanceStatus(const CDate& date)
{
    if (!date.HasValue())
        return 0;
    if (date.HasStatus())
        return date.Value().GetStatus();
    return date.Value().GetQualifier() == QUAL_SUBMITTED ? kStatusSubmitted : 0;   // keeps (1)
}

bool HasTempleCode(const COrdinance& o)
{
    return o.GetTemple() && !o.GetTemple()->GetCode().IsEmpty();
}

CString TempleName(const COrdinance& o, int mode)
{
    return Escaped(GetTempleNameByCode(o.GetTemple()->GetCode()), mode);
}

// The temple is named for a status when its code is given and the status
// is not CANCELLED or UNCLEARED.
bool ShowsTemple(const COrdinance& o, int status)
{
    return HasTempleCode(o) && status != 2 && status != 16;
}

// A status row's id for the sex column: with a temple the temple id.
unsigned RowId(const StatusRow& row, bool temple, int column)
{
    return (temple ? row.withTemple : row.withoutTemple) + (unsigned)column;
}

// Writes one sentence with the fact inserts already set.
void Tell(std::wstring& out, unsigned id, SentenceInserts& ins, const EntryTextOptions& o)
{
    if (id)
        AppendSentence(out, id, ins, o.mode);
}

// The marks of the ordinances a sentence covers, in the given order.
CString Marks(const CIndividual& p, std::initializer_list<std::pair<char, const COrdinance*>> facts,
              const EntryTextOptions& o)
{
    std::vector<int32_t> list;
    for (const auto& f : facts)
        CollectFactCitations(p.GetRecordNumber(), f.first, f.second->GetReferenceWord(), o, list);
    return FactMarks(list, o);
}

} // namespace

void BuildOrdinancesText(const CIndividual& p, std::wstring& out, const EntryTextOptions& o)
{
    SentenceInserts ins;
    ins.AfterSentence(GivenNameForm(p, o.capitalise, o.mode));
    const int column = SexColumn(p.GetSexLetter());
    const COrdinance& sp = p.GetSealingToParents();
    const COrdinance& bapt = p.GetBaptism();
    const COrdinance& endow = p.GetEndowment();
    bool baptismTold = false, endowmentTold = false;
    const int baptStatus = IsOrdinanceEmpty(bapt) ? -1 : OrdinanceStatus(bapt.GetDate());
    const int endowStatus = IsOrdinanceEmpty(endow) ? -1 : OrdinanceStatus(endow.GetDate());

    // Sealing to parents.
    if (!IsOrdinanceEmpty(sp)) {
        ins.ClearFact();
        const int status = OrdinanceStatus(sp.GetDate());
        if (status == kStatusStillborn) {
            const bool withBaptism = baptStatus == kStatusStillborn, withEndowment = endowStatus == kStatusStillborn;
            std::vector<int32_t> list;
            CollectFactCitations(p.GetRecordNumber(), 'P', sp.GetReferenceWord(), o, list);
            if (withBaptism)
                CollectFactCitations(p.GetRecordNumber(), 'A', bapt.GetReferenceWord(), o, list);
            if (withEndowment)
                CollectFactCitations(p.GetRecordNumber(), 'E', endow.GetReferenceWord(), o, list);
            ins[3] = FactMarks(list, o);
            Tell(out, withBaptism && withEndowment ? 6606 : withEndowment ? 6605 : withBaptism ? 6604 : 6603, ins, o);
            baptismTold = withBaptism;
            endowmentTold = withEndowment;   // keeps (2)
        } else if (status) {
            if (const StatusRow* row = FindRow(kSealingToParentsRows, status)) {
                ins[3] = Marks(p, {{'P', &sp}}, o);
                const bool temple = ShowsTemple(sp, status);
                if (temple)
                    ins[8] = TempleName(sp, o.mode);
                Tell(out, RowId(*row, temple, column), ins, o);
            }
        } else {
            int flags = 0;
            if (sp.GetDate().HasValue()) {
                flags |= 1;
                ins[4] = SentenceDate(sp.GetDate(), o.mode);
            }
            if (HasTempleCode(sp)) {
                flags |= 2;
                ins[8] = TempleName(sp, o.mode);
            }
            ins[3] = Marks(p, {{'P', &sp}}, o);
            const bool female = p.GetSexLetter() == 'F';
            static const unsigned kIds[4] = {0, 6555, 6557, 6559};
            if (flags)
                Tell(out, kIds[flags] + (female ? 1 : 0), ins, o);
        }
    }

    // Baptism.
    if (baptStatus >= 0 && !baptismTold) {
        ins.ClearFact();
        const int status = baptStatus;
        const bool withTemple = bapt.GetHasTemple() != 0;
        if (status == 3 || status == 11 || status == kStatusStillborn) {
            const bool withEndowment = endowStatus == status;
            std::vector<int32_t> list;
            CollectFactCitations(p.GetRecordNumber(), 'A', bapt.GetReferenceWord(), o, list);
            CollectFactCitations(p.GetRecordNumber(), 'E', endow.GetReferenceWord(), o, list);
            ins[3] = FactMarks(list, o);
            unsigned id;
            if (status == kStatusStillborn) {
                id = withEndowment ? 6656 : 6655;
            } else {
                const unsigned base = status == 3 ? (withEndowment ? 6659 : 6657) : (withEndowment ? 6663 : 6661);
                id = base + (column == 1 ? 1 : 0);
            }
            Tell(out, id, ins, o);
            endowmentTold = endowmentTold || withEndowment;
        } else if (status) {
            ins[3] = Marks(p, {{'A', &bapt}}, o);
            // The place part: the temple of a baptism given with a temple,
            // else the place of the event.
            const bool temple = withTemple && ShowsTemple(bapt, status);
            const bool place = !withTemple && !IsEmpty(&bapt) && !bapt.GetPlace().IsEmpty();
            if (temple)
                ins[8] = TempleName(bapt, o.mode);
            if (place)
                ins[5] = SentencePlace(bapt.GetPlace(), o.mode);
            if (status == 5 || status == 8) {
                Tell(out, (temple ? 6646u : place ? 6649u : 6652u) + (unsigned)column, ins, o);
            } else if (const StatusRow* row = FindRow(kBaptismRows, status)) {
                Tell(out, RowId(*row, temple, column), ins, o);
            }
        } else {
            int flags = 0;
            if (bapt.GetDate().HasValue()) {
                flags |= 1;
                ins[4] = SentenceDate(bapt.GetDate(), o.mode);
            }
            if (withTemple) {
                const CString code = bapt.GetTemple()->GetCode();
                if (!code.IsEmpty() && code.CompareNoCase(L"LIVE") != 0) {
                    flags |= 4;   // LIVE marks a baptism done during life: no temple
                    ins[8] = TempleName(bapt, o.mode);
                }
            } else if (!bapt.GetPlace().IsEmpty()) {
                flags |= 2;
                ins[5] = SentencePlace(bapt.GetPlace(), o.mode);
            }
            ins[3] = Marks(p, {{'A', &bapt}}, o);
            static const unsigned kIds[6] = {0, 6607, 6610, 6616, 6613, 6619};
            if (flags)
                Tell(out, kIds[flags] + (unsigned)column, ins, o);
        }
    }

    // Endowment.
    if (endowStatus >= 0 && !endowmentTold) {
        ins.ClearFact();
        const int status = endowStatus;
        ins[3] = Marks(p, {{'E', &endow}}, o);
        const bool female = p.GetSexLetter() == 'F';
        if (status == 3 || status == 11) {
            Tell(out, (status == 3 ? 6711u : 6713u) + (female ? 1 : 0), ins, o);
        } else if (status == kStatusStillborn) {
            Tell(out, 6710, ins, o);
        } else if (status) {
            if (const StatusRow* row = FindRow(kEndowmentRows, status)) {
                const bool temple = ShowsTemple(endow, status);
                if (temple)
                    ins[8] = TempleName(endow, o.mode);
                Tell(out, RowId(*row, temple, column), ins, o);
            }
        } else {
            int flags = 0;
            if (endow.GetDate().HasValue()) {
                flags |= 1;
                ins[4] = SentenceDate(endow.GetDate(), o.mode);
            }
            if (HasTempleCode(endow)) {
                flags |= 2;
                ins[8] = TempleName(endow, o.mode);
            }
            static const unsigned kIds[4] = {0, 6665, 6668, 6671};
            if (flags)
                Tell(out, kIds[flags] + (unsigned)column, ins, o);
        }
    }
}

void BuildSealingToSpouseText(const CMarriage& m, std::wstring& out, const EntryTextOptions& o)
{
    out.clear();
    const COrdinance& s = m.GetSealingToSpouse();
    if (IsOrdinanceEmpty(s))
        return;
    SentenceInserts ins;
    ins.AfterSentence(CString());
    std::vector<int32_t> list;
    CollectFactCitations(m.GetRecordNumber(), 'S', s.GetReferenceWord(), o, list);
    ins[3] = FactMarks(list, o);
    const int status = OrdinanceStatus(s.GetDate());
    if (status) {
        if (const StatusRow* row = FindRow(kSealingToSpouseRows, status)) {
            const bool temple = ShowsTemple(s, status);
            if (temple)
                ins[8] = TempleName(s, o.mode);
            Tell(out, RowId(*row, temple, 0), ins, o);
        }
        return;
    }
    int flags = 0;
    if (s.GetDate().HasValue()) {
        flags |= 1;
        ins[4] = SentenceDate(s.GetDate(), o.mode);
    }
    if (HasTempleCode(s)) {
        flags |= 2;
        ins[8] = TempleName(s, o.mode);
    }
    static const unsigned kIds[4] = {0, 6715, 6716, 6717};
    if (flags)
        Tell(out, kIds[flags], ins, o);
}

void AddOrdinanceTemplateIds(std::vector<unsigned>& ids)
{
    auto rows = [&](const StatusRow* begin, const StatusRow* end, int columns) {
        for (const StatusRow* r = begin; r != end; ++r)
            for (int c = 0; c < columns; ++c) {
                ids.push_back(r->withTemple + (unsigned)c);
                ids.push_back(r->withoutTemple + (unsigned)c);
            }
    };
    rows(std::begin(kSealingToParentsRows), std::end(kSealingToParentsRows), 3);
    rows(std::begin(kEndowmentRows), std::end(kEndowmentRows), 3);
    rows(std::begin(kBaptismRows), std::end(kBaptismRows), 3);
    rows(std::begin(kSealingToSpouseRows), std::end(kSealingToSpouseRows), 1);
    for (unsigned id = 6555; id <= 6560; ++id)
        ids.push_back(id);
    for (unsigned id = 6603; id <= 6621; ++id)
        ids.push_back(id);
    for (unsigned id = 6646; id <= 6673; ++id)
        ids.push_back(id);
    for (unsigned id = 6710; id <= 6717; ++id)
        ids.push_back(id);
}
