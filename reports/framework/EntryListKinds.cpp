// reports/framework/EntryListKinds.cpp
// See EntryListKinds.h. Keeps its invariants (1)-(4).
#include "reports/framework/EntryListKinds.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "db/engine/RecordRef.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "text/Collate.h"
#include "text/StringTokenizer.h"
#include "text/TextHelpers.h"
#include "ui/DcTextWidth.h"
#include "ui/Options.h"
#include "ui/Progress.h"

#include <memory>

// Builds four lists from the database: events by place, individuals with notes, sources, and the
// citations of one source. Each report's CollectEntries walks record numbers and makes line
// objects, which later print themselves into the report's columns and can be written to and read
// back from a flat file. Places and sources are added as sorted entries and paginated after the
// walk; notes and citations are added in the order found, counting pages as they go. SetupColumns
// must come before collecting and printing, which use columns by index. The reports also carry
// state between entries: the marriages seen, the last place printed and the citation number.
IMPLEMENT_SERIAL(CIndivNotesObject, CKyvListReportObject, 1)
IMPLEMENT_SERIAL(CRSCitationObject, CIndivNotesObject, 1)
IMPLEMENT_SERIAL(CPlaceNameObject, CKyvListReportObject, 1)
IMPLEMENT_SERIAL(CRSourceObject, CKyvListReportObject, 1)
IMPLEMENT_SERIAL(CSourceObject, CKyvListReportObject, 1)

namespace {

const int kNameChars = 100;   // names are cut to this many characters first

using texthelp::Str;

// The height of a text on one line in the selected font.
int LineHeight(CEntryListReport* report, CDC* pDC, const CString& text)
{
    return report->MeasureLineHeight(pDC, text);
}

// One text in column 0 in the font, the row ended.
void PrintLine(CEntryListReport* report, CDC* pDC, CRTFObject* container, int measureOnly, int font,
               const CString& text, bool continues = false)
{
    // Columns start again at the report's current m_y, so the text opens a new row there. With
    // continues set the row is left unfinished and m_y is not moved on by FinishRow.
    report->ResetColumns(report->m_y);
    report->SelectFontKeepLogFont(pDC, report->GetFont(font));
    report->PrintCellText(pDC, report->GetColumn(0), text, 0, measureOnly, continues ? 0 : 1, -1);
    if (!continues)
        report->FinishRow(pDC, container, measureOnly, report->GetLowestColumnTop(), 0);
}

// The individual's name as the lists show it, fitted to a width on the context.
CString ListDisplayName(const CIndividual& person, int width, CDC* pDC)
{
    const CDcTextWidth measure(pDC ? pDC->m_hDC : nullptr);
    return person.FormatDisplayName(GetOptions().m_nAppendVal, kNameChars, width, measure.Get());
}

// "SURNAME, Given" fitted, with "-RIN" when the program shows record numbers.
CString SurnameFirstName(const CIndividual& person, int width, CDC* pDC)
{
    const CDcTextWidth measure(pDC ? pDC->m_hDC : nullptr);
    // The width applies to the name alone: the record number is added after fitting, so record 12
    // puts "-12" behind a name that may already fill the width.
    CString name = person.FormatNameSurnameFirst(kNameChars, width, measure.Get());
    if (GetOptions().m_nAppendVal) {
        CString number;
        number.Format(L"-%d", (int)person.GetRecordNumber());
        name += number;
    }
    return name;
}

// The marriages of an individual in its order.
std::vector<int32_t> MarriagesOf(LONG rin)
{
    // The count comes from the spouse relation and the numbers from the marriage relation, read
    // for that many entries. The vector starts as zeros and is emptied when the read fails, so
    // callers get no half-filled list but still have to skip numbers that are not positive.
    const int n = K5_GetRelationCount(rin, kRelSpouses, 1);
    std::vector<int32_t> out(n > 0 ? (size_t)n : 0, 0);
    if (n > 0 && !K5_GetRelation(rin, kRelMarriages, n, out.data()))
        out.clear();
    return out;
}

// The title of a user event's type, empty when it has none.
CString EventTypeTitle(CUserEvent& event, bool* hasDate = nullptr)
{
    // GetEventType may hand over an object through owned, and keep frees it on return. The title
    // is therefore returned by value, taken while the type is still alive. Without a type the
    // title is empty and hasDate becomes false.
    CEventType* owned = nullptr;
    CEventType* type = event.GetEventType(&owned);
    std::unique_ptr<CEventType> keep(owned);
    if (hasDate)
        *hasDate = type && type->GetFlag(0) != 0;
    return type ? type->GetTitle() : CString();
}

} // namespace

// ---- Places, (1) ---------------------------------------------------------------------------

CString ReversePlaceLevels(const CString& place)
{
    CString levels[4];
    SplitCommaParts(place, levels);
    if (levels[0].IsEmpty() && levels[1].IsEmpty() && levels[2].IsEmpty() && levels[3].IsEmpty())
        return CString();
    CString out;
    // Goes from the last level to the first. An empty level before any text adds nothing, but one
    // after it still gets its separator: levels "A", "", "C", "" give "C, , A". The gap keeps the
    // levels apart when places are sorted.
    for (int i = 3; i >= 0; --i) {
        std::vector<CString> pieces;
        CStringTokenizer tokens(levels[i]);
        // A level can itself hold commas, so its pieces are reversed too: "a, b" becomes "b, a".
        // The loop tests the token before trimming, so a piece of blanks is skipped and does not
        // end the level early.
        for (CString t = tokens.GetFirstToken(L","); !t.IsEmpty(); t = tokens.GetNextToken(L",")) {
            t.Trim();
            if (!t.IsEmpty())
                pieces.push_back(t);
        }
        CString level;
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
            level += (level.IsEmpty() ? L"" : L", ") + *it;
        if (!out.IsEmpty())
            out += L", ";
        out += level;
    }
    // A place of blanks and commas only reverses to separators alone.
    CString letters = out;
    letters.Remove(L',');
    letters.Trim();
    return letters.IsEmpty() ? CString() : out;
}

// ---- Line objects --------------------------------------------------------------------------

int CIndivNotesObject::Compare(const CPersistentObject* other) const
{
    // Citation lines derive from this class, so they pass the cast and compare by their text as
    // well. An object of another kind gives -1.
    const auto* o = dynamic_cast<const CIndivNotesObject*>(other);
    if (!o)
        return -1;
    return CompareCollated(m_text, o->m_text, 0);
}

void CIndivNotesObject::WriteToFile(CFlatFile& file) { file.WriteString(m_text); }
void CIndivNotesObject::ReadFromFile(CFlatFile& file) { file.ReadString(m_text); }

int CIndivNotesObject::Print(CEntryListReport* report, CDC* pDC, CPrintInfo* pInfo, CRTFObject* container,
                             int measureOnly)
{
    PrintLine(report, pDC, container, measureOnly, 0, m_text);
    // The page test is made two line heights away from m_y, after the row was finished. The height
    // is that of m_text, with font 0 chosen by PrintLine just before.
    return report->IsPastPageBottom(pInfo, report->m_y - 2 * LineHeight(report, pDC, m_text));
}

CRSCitationObject::CRSCitationObject(int number, const CString& name, const CString& label, const CString& citation)
{
    // Gives lines of the form "3. name (label). citation". The number is baked into the text, so
    // the inherited storing and printing need nothing more than m_text.
    m_text.Format(L"%d. %s (%s). %s", number, name.GetString(), label.GetString(), citation.GetString());
}

int CPlaceNameObject::Compare(const CPersistentObject* other) const
{
    const auto* o = dynamic_cast<const CPlaceNameObject*>(other);
    if (!o)
        return -1;
    // Place comes first because Print writes a heading when the place changes; sorting by anything
    // else first would repeat headings. Name and then date order the entries under one place.
    if (const int c = CompareCollated(m_place, o->m_place, 0))
        return c;
    if (const int c = CompareCollated(m_name, o->m_name, 0))
        return c;
    // The entry keeps its date as text, so both dates are rebuilt for each comparison, each with
    // the context stored beside it. Dates are reached only when place and name compare equal.
    CDate a, b;
    a.Value().SetContext((int)m_nDateContext);
    b.Value().SetContext((int)o->m_nDateContext);
    a.SetText(m_date);
    b.SetText(o->m_date);
    const int c = a.CompareOrder(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;   // keeps (3)
}

// The fields are written without tags, so ReadFromFile must take them in exactly this order, the
// date's context between date and place.
void CPlaceNameObject::WriteToFile(CFlatFile& file)
{
    file.WriteString(m_name);
    file.WriteString(m_label);
    file.WriteString(m_date);
    file.WriteLong(m_nDateContext);
    file.WriteString(m_place);
}

void CPlaceNameObject::ReadFromFile(CFlatFile& file)
{
    file.ReadString(m_name);
    file.ReadString(m_label);
    file.ReadString(m_date);
    file.ReadLong(m_nDateContext);
    file.ReadString(m_place);
}

int CPlaceNameObject::Print(CEntryListReport* report, CDC* pDC, CPrintInfo* pInfo, CRTFObject* container,
                            int measureOnly)
{
    // The cast is unchecked: these entries may be printed by the place list alone, which holds the
    // last place between calls.
    auto* list = static_cast<CTabbedEntryListReport*>(report);
    if (m_place != list->m_lastPlace) {
        // Set when only measuring as well, so that measuring counts a heading once per run of
        // equal places. A pass that begins with m_lastPlace equal to its first place gives that
        // place no heading.
        list->m_lastPlace = m_place;
        report->SelectFontKeepLogFont(pDC, report->GetFont(1));
        // The heading uses a column of its own across the whole drawing width. The report's
        // columns know nothing of it, so FinishRow is given this column's m_y as the end of the
        // row.
        CListColumn heading(pInfo->m_rectDraw.left, pInfo->m_rectDraw.right, 0);
        heading.m_y = report->m_y;
        report->PrintCellText(pDC, &heading, m_place, 0, measureOnly, 1, -1);
        report->FinishRow(pDC, container, measureOnly, heading.m_y, 0);
    }
    // Needed after the heading, whose row moved the report on; date, label and name must start on
    // the same new line.
    report->ResetColumns(report->m_y);
    report->SelectFontKeepLogFont(pDC, report->GetFont(0));
    report->PrintCellText(pDC, report->GetColumn(0), m_date, 0, measureOnly, 1, -1);
    report->PrintCellText(pDC, report->GetColumn(1), m_label, 0, measureOnly, 1, -1);
    report->PrintCellText(pDC, report->GetColumn(2), m_name, 0, measureOnly, 1, -1);
    report->FinishRow(pDC, container, measureOnly, report->GetLowestColumnTop(), 0);
    // Tests three line heights away from m_y, one more than the plain name lines use.
    return report->IsPastPageBottom(pInfo, report->m_y - 3 * LineHeight(report, pDC, m_label));
}

// Copies every text the block prints, so Print needs no database. Slots: 0 title and publication,
// 1 source text, 2 notes, 3 repository name, 4 to 7 address, 8 phone. Without a readable
// repository, slots 3 to 8 stay empty.
CRSourceObject::CRSourceObject(const SourceRecord& source)
{
    m_texts[0] = source.m_title + L" " + source.m_publication;
    m_texts[1] = source.m_text;
    m_texts[2] = source.m_notes;
    RepositoryRecord repository;
    if (source.m_nRepository > 0 &&
        K5_GetRecord(source.m_nRepository, kKindRepository, RecordRef(&repository), 0, kNavExact) == 1) {
        m_texts[3] = repository.m_name;
        // kRepositoryAddressLines must not exceed 4, or an address line would land in slot 8,
        // which the phone takes.
        for (int i = 0; i < kRepositoryAddressLines; ++i)
            m_texts[4 + i] = repository.m_address[i];
        m_texts[8] = repository.m_phone;
    }
}

void CRSourceObject::WriteToFile(CFlatFile& file)
{
    // The whole array goes out in order with no count, so changing its size changes the stored
    // form.
    for (CString& t : m_texts)
        file.WriteString(t);
}

void CRSourceObject::ReadFromFile(CFlatFile& file)
{
    for (CString& t : m_texts)
        file.ReadString(t);
}

int CRSourceObject::Print(CEntryListReport* report, CDC* pDC, CPrintInfo* pInfo, CRTFObject* container,
                          int measureOnly)
{
    auto line = [&](int font, const CString& text, bool continues = false) {
        PrintLine(report, pDC, container, measureOnly, font, text, continues);
    };
    line(1, Str(IDS_CR_SOURCE));
    line(0, m_texts[0]);
    line(0, L" ");
    line(1, Str(IDS_LIST_SOURCE_TEXT));
    line(0, m_texts[1]);
    line(0, L" ");
    line(1, Str(IDS_LIST_SOURCE_NOTES));
    line(0, m_texts[2]);
    line(0, L" ");
    line(1, Str(IDS_CR_REPOSITORY));
    line(0, m_texts[3]);
    // Finds the last address slot with text, since the phone shares that line. With texts in slots
    // 4 and 6, the phone follows slot 6 and the empty slot 5 prints no row.
    int lastAddress = -1;
    for (int i = 4; i < 8; ++i)
        if (!m_texts[i].IsEmpty())
            lastAddress = i;
    for (int i = 4; i < 8; ++i) {
        if (m_texts[i].IsEmpty())
            continue;
        // The last address line goes on with the last address text.
        if (i == lastAddress && !m_texts[8].IsEmpty())
            line(0, m_texts[i] + L" " + m_texts[8]);
        else
            line(0, m_texts[i]);
    }
    // With no address line to follow, the phone gets a row of its own.
    if (lastAddress < 0 && !m_texts[8].IsEmpty())
        line(0, m_texts[8]);
    line(0, L" ");
    // The block ends with the caption of the citations, so it has to be the entry added just
    // before them.
    line(1, Str(IDS_LIST_CITATIONS_CAPTION));
    return report->IsPastPageBottom(pInfo, 0);
}

int CSourceObject::Compare(const CPersistentObject* other) const
{
    const auto* o = dynamic_cast<const CSourceObject*>(other);
    if (!o)
        return -1;
    if (const int c = CompareCollated(m_title, o->m_title, 0))
        return c;
    // Sources with equal titles are ordered by record number, which keeps their order the same
    // from one sort to the next.
    return m_nSource < o->m_nSource ? -1 : m_nSource > o->m_nSource ? 1 : 0;
}

void CSourceObject::WriteToFile(CFlatFile& file)
{
    // Number and title are enough to sort and to find the source again; Print reads the other
    // facts from the database.
    file.WriteLong(m_nSource);
    file.WriteString(m_title);
}

void CSourceObject::ReadFromFile(CFlatFile& file)
{
    file.ReadLong(m_nSource);
    file.ReadString(m_title);
}

// The title on the entry's first line, then the source's labelled lines
// (author, publication facts, repository, call number one step further in,
// notes), each only when it has text and wrapped to its column, then a blank
// line. A source or repository that cannot be read gives only what loaded.
int CSourceObject::Print(CEntryListReport* report, CDC* pDC, CPrintInfo* pInfo, CRTFObject* container, int measureOnly)
{
    SourceRecord source;
    RepositoryRecord repository;
    // The repository is read only after the source has loaded with a positive repository number.
    // Its result is not tested: a name left empty simply prints no line.
    if (K5_GetRecord(m_nSource, kKindSource, RecordRef(&source), 0, kNavExact) == 1 && source.m_nRepository > 0)
        K5_GetRecord(source.m_nRepository, kKindRepository, RecordRef(&repository), 0, kNavExact);
    PrintLine(report, pDC, container, measureOnly, 0, m_title);
    // Prints one labelled row in the given column and leaves out label and row when the text is
    // empty, so a source with few facts takes few lines.
    auto labelled = [&](UINT label, const CString& text, int column) {
        if (text.IsEmpty())
            return;
        report->ResetColumns(report->m_y);
        report->SelectFontKeepLogFont(pDC, report->GetFont(0));
        report->PrintCellText(pDC, report->GetColumn(column), Str(label) + L" " + text, 0, measureOnly, 1, -1);
        report->FinishRow(pDC, container, measureOnly, report->GetLowestColumnTop(), 0);
    };
    labelled(IDS_LIST_SRC_AUTHOR, source.m_author, 1);
    labelled(IDS_LIST_SRC_PUBLICATION, source.m_publication, 1);
    labelled(IDS_LIST_SRC_REPOSITORY, repository.m_name, 1);
    labelled(IDS_LIST_SRC_CALL_NUMBER, source.m_callNumber, 2);
    // Works on a copy because TrimRight changes the string. Notes made of white space become empty
    // and so lose their label too.
    CString notes = source.m_notes;
    labelled(IDS_LIST_SRC_NOTES, notes.TrimRight(), 1);
    PrintLine(report, pDC, container, measureOnly, 0, L" ");
    return report->IsPastPageBottom(pInfo, 0);
}

// ---- The place list (kind 8) ------------------------------------------------------------------

void CTabbedEntryListReport::SetupColumns(CPrintInfo* pInfo)
{
    // The order fixes the indexes Print uses: 0 date, 1 event label, 2 name. Column 2 also gives
    // the width names are fitted to while collecting. The gaps are 400 units after the date and
    // 100 after the label.
    const int L = pInfo->m_rectDraw.left, R = pInfo->m_rectDraw.right;
    AddColumn(new CListColumn(L, L + 1700, 2));
    AddColumn(new CListColumn(L + 2100, L + 3600, 0));
    AddColumn(new CListColumn(L + 3700, R, 0));
}

UINT CTabbedEntryListReport::GetTitleId() { return IDS_LIST_PLACES; }

int CTabbedEntryListReport::CollectEntries(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& cancel)
{
    const LONG n = K5_GetHighestRecordNumber(kKindIndividual);
    if (!dlg || n <= 0)
        return 0;
    // The range is twice the highest record number: one half for reading the individuals, the
    // other for PaginateSorted. It is capped at 65535.
    dlg->SetRange(0, (int)std::min<LONG>(2 * n, 0xFFFF));
    // 2 * 32767 = 65534 still fits the range, but from 32768 on the doubled count would pass it,
    // so the step becomes 0.
    dlg->SetStep(n > 0x7FFF ? 0 : 1);
    for (LONG rin = 1; rin <= n && !cancel; ++rin) {
        CIndividual person;
        if (K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact))
            AddIndividualEntries(pDC, pInfo, person);
        // Stepped for record numbers that hold no individual too, since the range counts numbers
        // and not people.
        dlg->StepIt();
        cancel = dlg->CheckCancel();
    }
    // A cancelled walk gives no pages; what was collected is not paginated. The last argument is
    // capped at 32767, the same bound the step uses.
    return cancel ? 0 : PaginateSorted(pDC, pInfo, dlg, (int)std::min<LONG>(n, 0x7FFF));
}

void CTabbedEntryListReport::AddEventEntry(const CString& name, UINT labelId, const CKyvEvent& event, int context)
{
    // An event without a place has nowhere to stand in this list and is dropped here. The context
    // is stored with the entry and used when two dates are compared.
    const CString place = ReversePlaceLevels(event.GetPlace().GetText());
    if (place.IsEmpty())
        return;
    AddSortedEntry(new CPlaceNameObject(name, Str(labelId), event.FormatDate(), context, place));
}

void CTabbedEntryListReport::AddUserEventEntries(const CString& name, LONG owner, char ownerLetter)
{
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, owner, ownerLetter);
    for (int32_t number : events) {
        CUserEvent event;
        if (!event.Load(number))
            continue;
        const CString place = ReversePlaceLevels(event.GetPlace().GetText());
        if (place.IsEmpty())
            continue;
        bool hasDate = false;
        const CString label = EventTypeTitle(event, &hasDate);
        // The date is shown only when the event's type has flag 0 set; otherwise the entry carries
        // an empty date. The date context is 0 for user events.
        AddSortedEntry(new CPlaceNameObject(name, label, hasDate ? event.FormatDate() : CString(), 0, place));
    }
}

void CTabbedEntryListReport::AddIndividualEntries(CDC* pDC, CPrintInfo* pInfo, CIndividual& person)
{
    const CListColumn* names = GetColumn(2);
    // A missing column gives width 0, so the columns have to be set up before entries are
    // collected.
    const int width = names ? names->m_right - names->m_left : 0;
    const CString name = SurnameFirstName(person, width, pDC);
    AddEventEntry(name, IDS_EVENT_BIRTH, person.GetBirth(), 0);
    AddEventEntry(name, IDS_EVENT_CHRISTENING, person.GetChristening(), 0);
    AddEventEntry(name, IDS_EVENT_DEATH, person.GetDeath(), 5);
    AddEventEntry(name, IDS_EVENT_BURIAL, person.GetBurial(), 0);
    // Baptism is listed only when GetHasTemple gives 0.
    if (person.GetBaptism().GetHasTemple() == 0)
        AddEventEntry(name, IDS_EVENT_BAPTISM, person.GetBaptism(), 1);
    for (int32_t mrin : MarriagesOf(person.GetRecordNumber())) {
        CMarriage marriage;
        if (mrin <= 0 || !K5_GetRecord(mrin, kKindMarriage, &marriage, 0, kNavExact))
            continue;
        // A marriage comes up once from each spouse. The first time it is noted and listed; the
        // second time the note is erased and the marriage skipped. Marriage 7 of individuals 3 and
        // 9 is listed at 3 and dropped at 9. The map thus holds just the marriages whose other
        // spouse has not come by, and the rule counts on no marriage coming up a third time.
        const auto seen = m_seenMarriages.find(mrin);   // keeps (2)
        if (seen != m_seenMarriages.end()) {
            m_seenMarriages.erase(seen);
            continue;
        }
        m_seenMarriages[mrin] = 1;
        CString couple;
        for (LONG spouse : {(LONG)marriage.m_nHusband, (LONG)marriage.m_nWife}) {
            CIndividual s;
            CString one;
            // Each spouse gets 45 percent of the column, leaving a tenth for the slash and the
            // record numbers: of 5000 units, 2250 for each name. A spouse that cannot be read
            // leaves an empty name beside the slash.
            if (spouse > 0 && K5_GetRecord(spouse, kKindIndividual, &s, 0, kNavExact))
                one = SurnameFirstName(s, (int)(0.45 * width), pDC);
            couple += one;
            if (spouse == marriage.m_nHusband)
                couple += L"/";
        }
        AddEventEntry(couple, IDS_EVENT_MARRIAGE, marriage.GetMarriageEvent(), 4);
        // Events owned by the marriage are listed under the couple, here inside the loop, so the
        // check above keeps them from being listed twice as well.
        AddUserEventEntries(couple, mrin, 'M');
    }
    AddUserEventEntries(name, person.GetRecordNumber(), 'I');
}

// ---- Individuals with notes (kind 9) ---------------------------------------------------------

void CIndivNotesReport::SetupColumns(CPrintInfo* pInfo)
{
    AddColumn(new CListColumn(pInfo->m_rectDraw.left, pInfo->m_rectDraw.right, 0));
}

UINT CIndivNotesReport::GetTitleId() { return IDS_LIST_NOTES; }

int CIndivNotesReport::CollectEntries(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& cancel)
{
    const LONG n = K5_GetHighestRecordNumber(kKindIndividual);
    if (!dlg || n <= 0)
        return 0;
    dlg->SetRange(0, (int)std::min<LONG>(n, 0xFFFF));
    dlg->SetStep(1);
    // AddEntry gets this count by reference while entries are added in record order, so no sorting
    // or second pass follows.
    int pages = 0;
    const int width = pInfo->m_rectDraw.right - pInfo->m_rectDraw.left;
    for (LONG rin = 1; rin <= n && !cancel; ++rin) {
        CIndividual person;
        if (!K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact))
            continue;
        // Either sign is enough: a note link in the individual's own record or a chain of notes
        // kept for the record number.
        const bool notes = person.GetNoteLink() > 0 || K5_GetNoteChainHead(rin, kKindIndividual) > 0;
        if (!notes)
            continue;
        AddEntry(pDC, pInfo, dlg, pages, new CIndivNotesObject(ListDisplayName(person, width, pDC)));
        dlg->StepIt();
        cancel = dlg->CheckCancel();
    }
    return pages;
}

// ---- Sources (kind 10) ----------------------------------------------------------------------

void CSourceListReport::SetupColumns(CPrintInfo* pInfo)
{
    const int L = pInfo->m_rectDraw.left, R = pInfo->m_rectDraw.right;
    // The columns share the right edge and differ in indent: 0 for the title, 500 for the labelled
    // lines, 1000 for the call number.
    AddColumn(new CListColumn(L, R, 0));
    AddColumn(new CListColumn(L + 500, R, 0));
    AddColumn(new CListColumn(L + 1000, R, 0));
}

UINT CSourceListReport::GetTitleId() { return IDS_LIST_SOURCES; }

int CSourceListReport::CollectEntries(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& cancel)
{
    std::vector<int32_t> sources;
    // Record 1 of kKindAllSources fills the vector with the numbers of the sources. The tests run
    // left to right, so nothing is read without a dialog.
    if (!dlg || K5_GetRecord(1, kKindAllSources, RecordRef(&sources)) != 1 || sources.empty())
        return 0;
    const int c = (int)sources.size();
    // Two steps for each source, one for reading and one for paginating, capped at 65535.
    dlg->SetRange(0, std::min(2 * c, 0xFFFF));
    dlg->SetStep(1);
    for (int32_t number : sources) {
        if (cancel)
            break;
        SourceRecord source;
        // A source that cannot be read is left out of the list but still counts as a step below.
        if (K5_GetRecord(number, kKindSource, RecordRef(&source), 0, kNavExact) == 1)
            AddSortedEntry(new CSourceObject(number, source.m_title));
        dlg->StepIt();
        cancel = dlg->CheckCancel();
    }
    return cancel ? 0 : PaginateSorted(pDC, pInfo, dlg, std::min(c, 0x7FFF));
}

// ---- Citations of one source (kind 11) -----------------------------------------------------

void CCitationListReport::SetupColumns(CPrintInfo* pInfo)
{
    AddColumn(new CListColumn(pInfo->m_rectDraw.left, pInfo->m_rectDraw.right, 0));
}

UINT CCitationListReport::GetTitleId() { return IDS_LIST_CITATIONS; }

void CCitationListReport::AddCitations(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& pages,
                                       const CString& name, const CString& label, LONG owner, char code)
{
    std::vector<int32_t> citations;
    K5_GetRinList(citations, kKindCitation, owner, code);
    for (int32_t number : citations) {
        CitationRecord citation;
        // The load is tested first, as m_nSource of a citation that did not load means nothing.
        // Citations of other sources are passed over.
        if (K5_GetRecord(number, kKindCitation, RecordRef(&citation), 0, kNavExact) != 1 ||
            citation.m_nSource != m_nSource)
            continue;
        // The counter moves on only for a citation that is listed, so the numbers run without gaps
        // across all owners.
        AddEntry(pDC, pInfo, dlg, pages, new CRSCitationObject(m_nCitationCounter++, name, label, citation.m_text));
    }
}

void CCitationListReport::AddIndividualCitations(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& pages,
                                                 LONG rin)
{
    CIndividual person;
    if (!K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact))
        return;
    const int width = pInfo->m_rectDraw.right - pInfo->m_rectDraw.left;
    // Half the width goes to the name, because label and citation follow it on the same line.
    const CString name = ListDisplayName(person, width / 2, pDC);
    const bool orv = GetOptions().m_nShowORV != 0;
    // Entries are not sorted in this list, so the order of this table is the order in which an
    // individual's citations appear. Each code letter picks the citations of one event of the same
    // record number; the last three rows need the ORV option.
    const struct {
        UINT label;
        char code;
        bool wanted;
    } own[] = {{IDS_RECNUM_TITLE_INDIVIDUAL, 'I', true}, {IDS_EVENT_BIRTH, 'B', true},
               {IDS_EVENT_CHRISTENING, 'C', true},      {IDS_EVENT_DEATH, 'D', true},
               {IDS_EVENT_BURIAL, 'R', true},           {IDS_EVENT_BAPTISM, 'A', orv},
               {IDS_EVENT_ENDOWMENT, 'E', orv},         {IDS_EVENT_SEALING_PARENTS, 'P', orv}};
    for (const auto& o : own)
        if (o.wanted)
            AddCitations(pDC, pInfo, dlg, pages, name, Str(o.label), rin, o.code);
    // Works in two steps: the owner's letter finds the events of an individual ('I') or a marriage
    // ('M'), then the event's own number with 'U' finds its citations. An event that fails to load
    // is skipped with its citations.
    auto userEvents = [&](const CString& who, LONG owner, char letter) {
        std::vector<int32_t> events;
        K5_GetRinList(events, kKindEvent, owner, letter);
        for (int32_t number : events) {
            CUserEvent event;
            if (event.Load(number))
                AddCitations(pDC, pInfo, dlg, pages, who, EventTypeTitle(event), number, 'U');
        }
    };
    userEvents(name, rin, 'I');
    for (int32_t mrin : MarriagesOf(rin)) {
        // Here the note of a marriage is kept and not erased, so the marriage appears under
        // whichever spouse has the lower record number.
        if (mrin <= 0 || m_seenMarriages.count(mrin))
            continue;
        // Noted before the read, so a marriage that cannot be loaded is not tried again from the
        // other spouse.
        m_seenMarriages[mrin] = 1;
        CMarriage marriage;
        if (!K5_GetRecord(mrin, kKindMarriage, &marriage, 0, kNavExact))
            continue;
        CString couple;
        for (LONG spouse : {(LONG)marriage.m_nHusband, (LONG)marriage.m_nWife}) {
            CIndividual s;
            // Stands in for a spouse that is absent or cannot be read, so neither side of the
            // slash is blank.
            CString one = Str(IDS_NO_SPOUSE);
            if (spouse > 0 && K5_GetRecord(spouse, kKindIndividual, &s, 0, kNavExact))
                one = ListDisplayName(s, width / 4, pDC);
            couple += one;
            if (spouse == marriage.m_nHusband)
                couple += L"/";
        }
        AddCitations(pDC, pInfo, dlg, pages, couple, Str(IDS_EVENT_MARRIAGE), mrin, 'G');
        if (orv)
            AddCitations(pDC, pInfo, dlg, pages, couple, Str(IDS_EVENT_SEALING_SPOUSE), mrin, 'S');
        userEvents(couple, mrin, 'M');
    }
}

int CCitationListReport::CollectEntries(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& cancel)
{
    // Starts the numbering again at 1, as the report object may be collected more than once.
    m_nCitationCounter = 1;
    SourceRecord source;
    // m_nSource must name a readable source before collecting; otherwise the list has no pages at
    // all.
    if (!dlg || K5_GetRecord(m_nSource, kKindSource, RecordRef(&source), 0, kNavExact) != 1)
        return 0;
    int pages = 0;
    // Added before any citation, since its last row is the caption they stand under. It also means
    // a source nobody cites still gives its own block.
    AddEntry(pDC, pInfo, dlg, pages, new CRSourceObject(source));
    const LONG n = K5_GetHighestRecordNumber(kKindIndividual);
    if (n > 0) {
        dlg->SetRange(0, (int)std::min<LONG>(n, 0xFFFF));
        dlg->SetStep(1);
        for (LONG rin = 1; rin <= n && !cancel; ++rin) {
            AddIndividualCitations(pDC, pInfo, dlg, pages, rin);
            // Stepped here and not in AddIndividualCitations, which returns early when a record
            // number holds no individual.
            dlg->StepIt();
            cancel = dlg->CheckCancel();
        }
    }
    return pages;
}
