// render/EntryListReports.cpp
// See EntryListReports.h. Keeps its invariants (1)-(6).
#include "render/EntryListReports.h"

#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "reports/rtf/RTFColumns.h"
#include "text/Collate.h"
#include "text/StringTokenizer.h"
#include "text/TextHelpers.h"
#include "text/Unicode.h"
#include "ui/Options.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

IMPLEMENT_SERIAL(CKyvListReportObject, CPersistentObject, 1)
IMPLEMENT_SERIAL(CIndivNotesObject, CKyvListReportObject, 1)
IMPLEMENT_SERIAL(CRSCitationObject, CIndivNotesObject, 1)
IMPLEMENT_SERIAL(CPlaceNameObject, CKyvListReportObject, 1)
IMPLEMENT_SERIAL(CRSourceObject, CKyvListReportObject, 1)
IMPLEMENT_SERIAL(CSourceObject, CKyvListReportObject, 1)

namespace {

using reportfonts::Str;

const int kNameChars = 100;   // names are cut to this many characters first
// A width no name reaches: the lists' names are whole, and wrap in their
// column (a name is never shortened while its line can wrap).
const int kWholeWidth = 1 << 30;
// Room a planned column keeps beyond its text, so that a context that
// rounds its widths a little otherwise wraps no text the plan held: 0.02
// inch, and a 32nd of the text for a word processor, which sets the RTF
// file's lines in its own measures, a little wider than the printer's.
int PlanWidth(int text) { return text > 0 ? text + text / 32 + 20 : 0; }

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The individual's whole name as the lists show it, with the run's number
// option (0..3).
CString ListDisplayName(const CIndividual& person, int numberOption)
{
    return person.FormatDisplayName(numberOption, kNameChars, kWholeWidth, nullptr);
}

// "SURNAME, Given" whole, with "-RIN" when the run's number option shows
// record numbers.
CString SurnameFirstName(const CIndividual& person, int numberOption)
{
    CString name = person.FormatNameSurnameFirst(kNameChars, kWholeWidth, nullptr);
    if (numberOption) {
        CString number;
        number.Format(L"-%d", (int)person.GetRecordNumber());
        name += number;
    }
    return name;
}

// The marriages of an individual in its order.
std::vector<int32_t> MarriagesOf(LONG rin)
{
    const int n = K5_GetRelationCount(rin, kRelSpouses, 1);
    std::vector<int32_t> out(n > 0 ? (size_t)n : 0, 0);
    if (n > 0 && !K5_GetRelation(rin, kRelMarriages, n, out.data()))
        out.clear();
    return out;
}

// The title of a user event's type, empty when it has none.
CString EventTypeTitle(CUserEvent& event, bool* hasDate = nullptr)
{
    CEventType* owned = nullptr;
    CEventType* type = event.GetEventType(&owned);
    std::unique_ptr<CEventType> keep(owned);
    if (hasDate)
        *hasDate = type && type->GetFlag(0) != 0;
    return type ? type->GetTitle() : CString();
}

EntryRow Row(int font, int layout, std::initializer_list<CString> texts)
{
    EntryRow row;
    row.font = font;
    row.layout = layout;
    row.texts.assign(texts.begin(), texts.end());
    return row;
}

} // namespace

// ---- Wrapping, keeps (3) -----------------------------------------------------------------

LinePiece NextLinePiece(const std::wstring& text, size_t& pos, int width, const TextMeasure& measure)
{
    LinePiece piece;
    // A rest of one line that fits is one piece, measured once.
    if (pos < text.size() && text.find_first_of(L"\r\n", pos) == std::wstring::npos) {
        const std::wstring rest = text.substr(pos);
        const SIZE s = measure(rest);
        if (s.cx <= width) {
            pos = text.size();
            piece.text = rest;
            piece.size = s;
            return piece;
        }
    }
    std::wstring acc, fit;
    SIZE fitSize{0, 0};
    bool atBlank = false, ranOut = true;
    for (size_t i = pos; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        acc += ch;
        if (ch == L'\n') {
            const SIZE s = measure(acc);
            if (s.cx > width && !fit.empty()) {
                acc = fit;
                piece.size = fitSize;
            } else {
                piece.size = s;
            }
            piece.wrapped = true;
            ranOut = false;
            break;
        }
        if (UniIsBlank(ch)) {
            const SIZE s = measure(acc);
            if (s.cx > width) {
                piece.wrapped = true;
                atBlank = true;
                ranOut = false;
                break;
            }
            fit = acc;
            fitSize = s;
        }
    }
    if (ranOut) {
        // The rest of the text: whole when it fits, else up to the last
        // blank that fits, so no text runs past the column.
        acc = text.substr(pos);
        piece.size = measure(acc);
        if (piece.size.cx > width && !fit.empty()) {
            acc = fit;
            piece.size = fitSize;
            piece.wrapped = true;
        }
    } else if (atBlank) {
        acc = fit;
        piece.size = fitSize;
    }
    // A first word wider than the column gives the characters that fit, at
    // least one whole character.
    if (acc.empty() || (piece.size.cx > width && fit.empty())) {
        std::wstring part;
        SIZE partSize{0, 0};
        size_t i = pos;
        while (i < text.size() && text[i] != L'\n' && text[i] != L'\r' && !UniIsBlank(text[i])) {
            const size_t n = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
            const std::wstring longer = part + text.substr(i, n);
            const SIZE s = measure(longer);
            if (s.cx > width && !part.empty())
                break;
            part = longer;
            partSize = s;
            i += n;
        }
        if (part.empty() && pos < text.size()) {
            // A blank wider than the column: passed over on its own.
            part = text.substr(pos, 1);
            partSize = measure(part);
        }
        if (!part.empty()) {
            acc = part;
            piece.size = partSize;
            piece.wrapped = pos + part.size() < text.size();
        }
    }
    pos += acc.size();
    while (!acc.empty() && (acc.back() == L'\r' || acc.back() == L'\n'))
        acc.pop_back();
    if (acc.empty() && piece.wrapped)
        acc = L" ";
    piece.text = acc;
    return piece;
}

// ---- Places, keeps (4) ----------------------------------------------------------------------

CString ReversePlaceLevels(const CString& place)
{
    CString levels[4];
    SplitCommaParts(place, levels);
    if (levels[0].IsEmpty() && levels[1].IsEmpty() && levels[2].IsEmpty() && levels[3].IsEmpty())
        return CString();
    CString out;
    for (int i = 3; i >= 0; --i) {
        std::vector<CString> pieces;
        CStringTokenizer tokens(levels[i]);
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
    const auto* o = dynamic_cast<const CIndivNotesObject*>(other);
    if (!o)
        return -1;
    return CompareCollated(m_text, o->m_text, 0);
}

void CIndivNotesObject::WriteToFile(CFlatFile& file) { file.WriteString(m_text); }
void CIndivNotesObject::ReadFromFile(CFlatFile& file) { file.ReadString(m_text); }

void CIndivNotesObject::Rows(std::vector<EntryRow>& rows, bool) const { rows.push_back(Row(0, 0, {m_text})); }

CRSCitationObject::CRSCitationObject(int number, const CString& name, const CString& label, const CString& citation)
{
    m_text.Format(L"%d. %s (%s). %s", number, name.GetString(), label.GetString(), citation.GetString());
}

int CPlaceNameObject::Compare(const CPersistentObject* other) const
{
    const auto* o = dynamic_cast<const CPlaceNameObject*>(other);
    if (!o)
        return -1;
    if (const int c = CompareCollated(m_place, o->m_place, 0))
        return c;
    if (const int c = CompareCollated(m_name, o->m_name, 0))
        return c;
    const int c = OrderDate().CompareOrder(o->OrderDate());
    return c < 0 ? -1 : c > 0 ? 1 : 0;   // keeps (5)
}

const CDate& CPlaceNameObject::OrderDate() const
{
    if (!m_order || m_orderContext != m_nDateContext || m_orderText != m_date) {
        auto date = std::make_shared<CDate>();
        date->Value().SetContext((int)m_nDateContext);
        date->SetText(m_date);
        m_order = std::move(date);
        m_orderText = m_date;
        m_orderContext = m_nDateContext;
    }
    return *m_order;
}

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

// The place in the heading font across the page when it differs from the
// entry's before, then the date, the event and the name.
void CPlaceNameObject::Rows(std::vector<EntryRow>& rows, bool groupStarts) const
{
    if (groupStarts)
        rows.push_back(Row(1, 1, {m_place}));
    rows.push_back(Row(0, 0, {m_date, m_label, m_name}));
}

CRSourceObject::CRSourceObject(const SourceRecord& source)
{
    m_texts[0] = source.m_title + L" " + source.m_publication;
    m_texts[1] = source.m_text;
    m_texts[2] = source.m_notes;
    RepositoryRecord repository;
    if (source.m_nRepository > 0 &&
        K5_GetRecord(source.m_nRepository, kKindRepository, RecordRef(&repository), 0, kNavExact) == 1) {
        m_texts[3] = repository.m_name;
        for (int i = 0; i < kRepositoryAddressLines; ++i)
            m_texts[4 + i] = repository.m_address[i];
        m_texts[8] = repository.m_phone;
    }
}

void CRSourceObject::WriteToFile(CFlatFile& file)
{
    for (CString& t : m_texts)
        file.WriteString(t);
}

void CRSourceObject::ReadFromFile(CFlatFile& file)
{
    for (CString& t : m_texts)
        file.ReadString(t);
}

// The source block: each caption in the heading font over its text, a
// blank line between them; the repository's address lines, the last one
// going on with the last address text.
void CRSourceObject::Rows(std::vector<EntryRow>& rows, bool) const
{
    auto line = [&rows](int font, const CString& text) { rows.push_back(Row(font, 0, {text})); };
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
    int lastAddress = -1;
    for (int i = 4; i < 8; ++i)
        if (!m_texts[i].IsEmpty())
            lastAddress = i;
    for (int i = 4; i < 8; ++i) {
        if (m_texts[i].IsEmpty())
            continue;
        if (i == lastAddress && !m_texts[8].IsEmpty())
            line(0, m_texts[i] + L" " + m_texts[8]);
        else
            line(0, m_texts[i]);
    }
    if (lastAddress < 0 && !m_texts[8].IsEmpty())
        line(0, m_texts[8]);
    line(0, L" ");
    line(1, Str(IDS_LIST_CITATIONS_CAPTION));
}

int CSourceObject::Compare(const CPersistentObject* other) const
{
    const auto* o = dynamic_cast<const CSourceObject*>(other);
    if (!o)
        return -1;
    if (const int c = CompareCollated(m_title, o->m_title, 0))
        return c;
    return m_nSource < o->m_nSource ? -1 : m_nSource > o->m_nSource ? 1 : 0;
}

void CSourceObject::WriteToFile(CFlatFile& file)
{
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
// notes), each only when it has text, then a blank line. A source or
// repository that cannot be read gives only what loaded.
void CSourceObject::Rows(std::vector<EntryRow>& rows, bool) const
{
    SourceRecord source;
    RepositoryRecord repository;
    if (K5_GetRecord(m_nSource, kKindSource, RecordRef(&source), 0, kNavExact) == 1 && source.m_nRepository > 0)
        K5_GetRecord(source.m_nRepository, kKindRepository, RecordRef(&repository), 0, kNavExact);
    rows.push_back(Row(0, 0, {m_title}));
    auto labelled = [&rows](UINT label, const CString& text, int layout) {
        if (!text.IsEmpty())
            rows.push_back(Row(0, layout, {Str(label) + L" " + text}));
    };
    labelled(IDS_LIST_SRC_AUTHOR, source.m_author, 1);
    labelled(IDS_LIST_SRC_PUBLICATION, source.m_publication, 1);
    labelled(IDS_LIST_SRC_REPOSITORY, repository.m_name, 1);
    labelled(IDS_LIST_SRC_CALL_NUMBER, source.m_callNumber, 2);
    CString notes = source.m_notes;
    labelled(IDS_LIST_SRC_NOTES, notes.TrimRight(), 1);
    rows.push_back(Row(0, 0, {L" "}));
}

// ---- The entry list base ---------------------------------------------------------------------

CEntryListReport::CEntryListReport(UINT titleId, bool sorted, std::vector<std::vector<EntryColumn>> layouts)
    : CListReport(titleId, true), m_captionId(titleId), m_bSorted(sorted), m_layoutColumns(std::move(layouts)),
      m_paged(std::make_unique<CPagedObjectList>(1000))
{
    for (size_t l = 0; l < m_layoutColumns.size() && m_planLayout < 0; ++l)
        if (m_layoutColumns[l].size() > 1)
            m_planLayout = (int)l;
}

std::wstring CEntryListReport::RowFontDescription() const { return Settings().FontListBody; }

CEntryListReport::~CEntryListReport() = default;

int CEntryListReport::CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved)
{
    m_width = width;
    m_height = height;
    m_pMeasureDC = pPrinterDC;
    const int pages = CListReport::CollectData(pInfo, width, height, pPrinterDC, reserved);
    m_pMeasureDC = nullptr;
    return pages;
}

void CEntryListReport::FreeCollection()
{
    m_store.Clear();
    m_paged = std::make_unique<CPagedObjectList>(1000);
    m_pages.clear();
    m_bPlanned = false;
}

void CEntryListReport::AddEntry(CKyvListReportObject* entry)
{
    HoldEntry(*entry);
    m_store.Add(entry);
    delete entry;
}

void CEntryListReport::AddSortedEntry(CKyvListReportObject* entry)
{
    HoldEntry(*entry);
    m_paged->Add(entry);
}

void CEntryListReport::StartPlan()
{
    m_plan = CListColumnPlan();
    m_bPlanned = false;
    if (m_planLayout < 0)
        return;
    const std::vector<EntryColumn>& columns = m_layoutColumns[(size_t)m_planLayout];
    for (size_t c = 0; c < columns.size(); ++c) {
        const int right = columns[c].right > 0 ? columns[c].right : m_width + columns[c].right;
        const int column = m_plan.Add(columns[c].left, right, columns[c].align, true);
        if (columns[c].give == EntryColumn::kFirst)
            m_plan.GiveWayFirst(column);
    }
}

void CEntryListReport::HoldEntry(const CKyvListReportObject& entry)
{
    if (m_planLayout < 0 || !m_pMeasureDC)
        return;
    std::vector<EntryRow> rows;
    entry.Rows(rows, false);
    const HDC dc = m_pMeasureDC->m_hDC;
    const HGDIOBJ before = ::GetCurrentObject(dc, OBJ_FONT);
    int selected = -1;   // the font selected for the row measured last
    for (const EntryRow& row : rows) {
        if (row.layout != m_planLayout)
            continue;
        const std::vector<EntryColumn>& columns = m_layoutColumns[(size_t)row.layout];
        for (size_t c = 0; c < columns.size() && c < row.texts.size(); ++c) {
            if (row.texts[c].IsEmpty())
                continue;
            const bool words = columns[c].give != EntryColumn::kRest;
            // Places, labels and dates come back entry after entry: a text
            // is taken apart and measured once in its font.
            std::wstring& key = m_heldKey;
            key.assign(1, (wchar_t)(L'0' + row.font * 2 + (words ? 1 : 0)));
            key.append(row.texts[c].GetString(), (size_t)row.texts[c].GetLength());
            auto known = m_heldTexts.find(key);
            if (known == m_heldTexts.end()) {
                if (selected != row.font) {
                    ::SelectObject(dc, FontOf(row.font));
                    selected = row.font;
                }
                if (m_heldTexts.size() >= kMostHeldTexts)
                    m_heldTexts.clear();
                known = m_heldTexts.emplace(key, MeasureHeld(row.font, row.texts[c], words)).first;
            }
            const std::pair<int, int>& held = known->second;
            if (held.first > 0)
                m_plan.Hold((int)c, PlanWidth(held.first));
            if (held.second > 0)
                m_plan.HoldAtLeast((int)c, PlanWidth(held.second));
        }
    }
    ::SelectObject(dc, before);
}

std::pair<int, int> CEntryListReport::MeasureHeld(int font, const CString& cell, bool words)
{
    const std::wstring text = StripRtfEscape(cell).GetString();
    // Each line of the text whole, and the widest of its words.
    int whole = 0, word = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring line = text.substr(start, end - start);
        whole = std::max(whole, (int)MeasureText(m_pMeasureDC, font, line).cx);
        if (words) {
            size_t w = 0;
            while (w < line.size()) {
                size_t b = w;
                while (b < line.size() && !UniIsBlank(line[b]))
                    ++b;
                if (b > w)
                    word = std::max(word, (int)MeasureText(m_pMeasureDC, font, line.substr(w, b - w)).cx);
                w = b + 1;
            }
        }
        start = end + 1;
    }
    return {whole, word};
}

int CEntryListReport::ColumnLeft(int layout, int column, int L, int R) const
{
    if (m_bPlanned && layout == m_planLayout)
        return L + m_plan.Left(column);
    return L + m_layoutColumns[(size_t)layout][(size_t)column].left;
}

int CEntryListReport::ColumnRight(int layout, int column, int L, int R) const
{
    const int right = m_layoutColumns[(size_t)layout][(size_t)column].right;
    // A column that ends at R (the last) keeps that edge; the others end
    // where the plan puts them.
    if (m_bPlanned && layout == m_planLayout && right > 0)
        return L + m_plan.Right(column);
    return right > 0 ? L + right : R + right;
}

HFONT CEntryListReport::FontOf(int font) const
{
    if (m_measureFonts[0].Get())
        return m_measureFonts[font == 1 ? 1 : 0].Get();
    return font == 1 ? m_headFont.Get() : m_bodyFont.Get();
}

CObject* CEntryListReport::FirstEntry(LONGLONG position)
{
    return m_bSorted ? m_paged->GetFirst(position) : m_store.GetFirst(position);
}

CObject* CEntryListReport::NextEntry() { return m_bSorted ? m_paged->GetNext() : m_store.GetNext(); }

LONGLONG CEntryListReport::EntryPosition() { return m_bSorted ? m_paged->GetPosition() : m_store.GetPosition(); }

bool CEntryListReport::MeasureCache::Find(const std::wstring& text, SIZE& size)
{
    const auto it = m_newer.find(text);
    if (it != m_newer.end()) {
        size = it->second;
        return true;
    }
    const auto old = m_older.find(text);
    if (old == m_older.end())
        return false;
    size = old->second;
    m_older.erase(old);
    Add(text, size);
    return true;
}

void CEntryListReport::MeasureCache::Clear()
{
    // Fresh tables: clearing keeps a table's buckets, and a page's few
    // texts would pay for sweeping a whole collection's.
    m_newer = std::unordered_map<std::wstring, SIZE>();
    m_older = std::unordered_map<std::wstring, SIZE>();
}

void CEntryListReport::MeasureCache::Add(const std::wstring& text, SIZE size)
{
    if (m_newer.size() >= kHalf) {
        m_older = std::move(m_newer);
        m_newer = std::unordered_map<std::wstring, SIZE>();
    }
    m_newer.emplace(text, size);
}

SIZE CEntryListReport::MeasureText(CDC* pDC, int font, const std::wstring& text)
{
    // Texts measured once while the context and fonts stay (a collection,
    // a page): places, labels and dates repeat.
    MeasureCache& known = m_measured[font == 1 ? 1 : 0];
    SIZE size;
    if (known.Find(text, size))
        return size;
    const CSize s = GetStringExtent(pDC, CString(text.c_str()));
    size = SIZE{std::abs((int)s.cx), std::abs((int)s.cy)};
    known.Add(text, size);
    return size;
}

std::vector<CEntryListReport::EntryLine> CEntryListReport::LayOut(CDC* pDC, const CKyvListReportObject& entry,
                                                                  bool groupStarts, int L, int R, bool withTexts)
{
    std::vector<EntryRow> rows;
    entry.Rows(rows, groupStarts);
    std::vector<EntryLine> lines;
    const HDC dc = pDC->m_hDC;
    int font = 0;
    const TextMeasure measure = [this, pDC, &font](const std::wstring& t) { return MeasureText(pDC, font, t); };
    for (const EntryRow& row : rows) {
        if (row.layout < 0 || row.layout >= (int)m_layoutColumns.size())
            continue;
        const int columns = (int)m_layoutColumns[(size_t)row.layout].size();
        font = row.font;
        ::SelectObject(dc, FontOf(row.font));
        const int least = (int)measure(L" ").cy;   // a blank's height, the least a line takes
        // Each column's text wrapped in its column; the row takes as many
        // lines as its longest column.
        std::vector<std::vector<LinePiece>> pieces((size_t)columns);
        size_t depth = 1;
        for (int c = 0; c < columns && c < (int)row.texts.size(); ++c) {
            const std::wstring text = StripRtfEscape(row.texts[(size_t)c]).GetString();
            const int width = std::max(1, ColumnRight(row.layout, c, L, R) - ColumnLeft(row.layout, c, L, R));
            size_t pos = 0;
            for (int guard = 0; guard < 100000; ++guard) {
                LinePiece piece = NextLinePiece(text, pos, width, measure);
                if (piece.text.empty())
                    break;
                pieces[(size_t)c].push_back(std::move(piece));
            }
            depth = std::max(depth, pieces[(size_t)c].size());
        }
        for (size_t i = 0; i < depth; ++i) {
            EntryLine line;
            line.font = row.font;
            line.layout = row.layout;
            line.height = least;
            if (withTexts)
                line.pieces.resize((size_t)columns);
            for (size_t c = 0; c < (size_t)columns; ++c) {
                if (i >= pieces[c].size())
                    continue;
                if (withTexts)
                    line.pieces[c] = pieces[c][i].text.c_str();
                line.height = std::max(line.height, (int)pieces[c][i].size.cy);
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

int CEntryListReport::Collect()
{
    CDC* pDC = m_pMeasureDC;
    if (!pDC || !pDC->m_hDC || m_width <= 0)
        return 0;
    FreeCollection();
    const HDC dc = pDC->m_hDC;
    const int oldMode = ::SetMapMode(dc, MM_HIENGLISH);
    ForgetMeasures();
    ForgetPageWidths();
    m_measureFonts[0].Reset(ListFont(Settings().FontListBody));
    m_measureFonts[1].Reset(ListFont(HeadingFontSpec()));
    // The rows fill what the frame in the run's fonts leaves.
    m_rowsRoom = m_height - Frame(pDC).Total();
    StartPlan();
    // The walk and the page starts run as one collection: its progress
    // shows the pages found, and Cancel stops either.
    class Walk : public ICollectWorker {
    public:
        Walk(CEntryListReport& list, CDC* pDC) : m_list(list), m_pDC(pDC) {}
        bool Start(ICollectProgress* progress) override
        {
            if (!m_list.CollectEntries(m_pDC, progress))
                return false;
            pages = m_list.Paginate(m_pDC, progress);
            return !CollectCancelled(progress);
        }
        int pages = 0;

    private:
        CEntryListReport& m_list;
        CDC* m_pDC;
    };
    Walk walk(*this, pDC);
    bool complete = false;
    {
        scoped::Select body(dc, m_measureFonts[0].Get());
        complete = RunCollection(CollectHost(), walk, m_captionId, 0, true);
    }
    ::SetMapMode(dc, oldMode);
    m_measureFonts[0].Reset();
    m_measureFonts[1].Reset();
    ForgetMeasures();
    ForgetPageWidths();   // its fonts are gone
    return complete ? walk.pages : 0;
}

int CEntryListReport::Paginate(CDC* pDC, ICollectProgress* progress)
{
    m_pages.clear();
    if (m_bSorted && !m_paged->Sort(nullptr, 0, 0))
        return 0;
    // The rows' room between the rules under the title and the footer.
    const int room = m_rowsRoom;
    if (room <= 0)
        return 0;
    // keeps (7): the planned columns serve every page.
    if (m_planLayout >= 0) {
        m_plan.Fit();
        m_bPlanned = true;
    }
    int used = 0;            // of the current page, 0.001 inch
    CString group;           // the group of the entry before
    LONGLONG position = -1;  // the entry's position in its file
    // The counter shows the pages found at the first page, then at most
    // every 40 ms and at the end, not for every page: a window text costs
    // more than laying out a page's entries.
    DWORD counterShown = ::GetTickCount() - 40;
    auto newPage = [&](int line) {
        m_pages.push_back(PageStart{position, line, group});
        used = 0;
        const DWORD now = ::GetTickCount();
        if (now - counterShown >= 40) {
            counterShown = now;
            SetCollectCounter(progress, (int)m_pages.size());
        }
    };
    for (CObject* o = FirstEntry(-1); o; o = NextEntry()) {
        std::unique_ptr<CObject> keep(o);
        if (const auto* entry = dynamic_cast<const CKyvListReportObject*>(o)) {
            const CString key = entry->GroupKey();
            const std::vector<EntryLine> lines = LayOut(pDC, *entry, key != group, 0, m_width, false);
            int total = 0;
            for (const EntryLine& line : lines)
                total += line.height;
            // keeps (1): whole to the next page when it does not fit below
            // the entries before; a line at a time when it fills pages.
            if (m_pages.empty() || (used > 0 && used + total > room))
                newPage(0);
            for (size_t i = 0; i < lines.size(); ++i) {
                if (used > 0 && used + lines[i].height > room)
                    newPage((int)i);
                used += lines[i].height;
            }
            group = key;
        }
        if (!KeepGoing(progress))
            return 0;
        position = EntryPosition();
    }
    SetCollectCounter(progress, (int)m_pages.size());
    return (int)m_pages.size();
}

void CEntryListReport::DrawEntryCell(CDC* pDC, int key, wchar_t align, int left, int right, int y,
                                     const CString& text)
{
    if (IsRtfMode()) {
        OutputColumnText(key, pDC, left, y, text);
        return;
    }
    OutputText(pDC, align == L'r' ? right - GetStringExtent(pDC, text).cx : left, y, text);
}

void CEntryListReport::DrawHeadings(CDC* pDC, const ListPageGeometry& g)
{
    // The lists have no column headings; in an RTF file each column layout
    // is a tab set of its own, the rows naming theirs.
    if (!IsRtfMode() || !m_layouts.empty())
        return;
    for (size_t l = 0; l < m_layoutColumns.size(); ++l) {
        auto* layout = new CRTFColumnLayout;
        for (size_t c = 0; c < m_layoutColumns[l].size(); ++c) {
            const int left = PointToPage(pDC, POINT{ColumnLeft((int)l, (int)c, g.L, g.R), 0}, true).x;
            const int right = PointToPage(pDC, POINT{ColumnRight((int)l, (int)c, g.L, g.R), 0}, true).x;
            layout->InsertSorted(new CRTFReportColumn((int)c, left, right, m_layoutColumns[l][c].align));
        }
        m_layouts.emplace_back(layout);
    }
}

void CEntryListReport::DrawRows(CDC* pDC, int page, const ListPageGeometry& g)
{
    if (!HasPage(page))
        return;
    const PageStart& start = PageAt(page);
    const PageStart* end = page < PageCount() ? &PageAt(page + 1) : nullptr;
    CString group = start.group;
    LONGLONG position = start.position;
    int y = g.Y0;
    ForgetMeasures();   // this page's context may be another
    bool first = true;
    // keeps (1) and (2): from the page's start up to the next page's start.
    for (CObject* o = FirstEntry(start.position); o; o = NextEntry()) {
        std::unique_ptr<CObject> keep(o);
        const bool last = end && position == end->position;
        if (last && end->line == 0)
            break;
        if (const auto* entry = dynamic_cast<const CKyvListReportObject*>(o)) {
            const CString key = entry->GroupKey();
            const std::vector<EntryLine> lines = LayOut(pDC, *entry, key != group, g.L, g.R);
            const size_t from = first ? (size_t)std::max(0, start.line) : 0;
            const size_t to = last ? std::min(lines.size(), (size_t)end->line) : lines.size();
            for (size_t i = from; i < to; ++i) {
                const EntryLine& line = lines[i];
                ::SelectObject(pDC->m_hDC, FontOf(line.font));
                const std::vector<EntryColumn>& columns = m_layoutColumns[(size_t)line.layout];
                for (size_t c = 0; c < columns.size(); ++c)
                    if (!line.pieces[c].IsEmpty())
                        DrawEntryCell(pDC, (int)c, columns[c].align, ColumnLeft(line.layout, (int)c, g.L, g.R),
                                      ColumnRight(line.layout, (int)c, g.L, g.R), y, line.pieces[c]);
                OutputRtfColumnRow(pDC, line.layout);
                y -= line.height;
            }
            group = key;
        }
        if (last)
            break;
        first = false;
        position = EntryPosition();
    }
}

// ---- The place list (kind 8) ------------------------------------------------------------------

// Columns as designed: the date right-aligned in the first 1.7 inches, the
// event from 2.1 to 3.6 inches, the name from 3.7 inches to the right edge;
// planned over the list from their texts, keeps (7): where a line cannot
// hold them, the date wraps first (its words kept), then the name. The
// place heading across the page.
CTabbedEntryListReport::CTabbedEntryListReport()
    : CEntryListReport(IDS_LIST_PLACES, true,
                       {{{0, 1700, L'r', EntryColumn::kFirst}, {2100, 3600, L'l'}, {3700, 0, L'l', EntryColumn::kRest}},
                        {{0, 0, L'l'}}})
{
}

bool CTabbedEntryListReport::CollectEntries(CDC* pDC, ICollectProgress* progress)
{
    m_seenMarriages.clear();
    m_labels.clear();   // loaded once a run, in the run's language
    m_reversed.clear();
    const LONG n = K5_GetHighestRecordNumber(kKindIndividual);
    for (LONG rin = 1; rin <= n; ++rin) {
        CIndividual person;
        if (K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact))
            AddIndividualEntries(pDC, person);
        if (!KeepGoing(progress))
            return false;
    }
    return true;
}

void CTabbedEntryListReport::AddEventEntry(const CString& name, UINT labelId, const CKyvEvent& event, int context)
{
    const CString& place = Reversed(event.GetPlace().GetText());
    if (place.IsEmpty())
        return;
    AddSortedEntry(new CPlaceNameObject(name, Label(labelId), event.FormatDate(), context, place));
}

const CString& CTabbedEntryListReport::Reversed(const CString& place)
{
    // Places repeat over a file: each reversed once a run.
    std::wstring key(place.GetString(), (size_t)place.GetLength());
    const auto known = m_reversed.find(key);
    if (known != m_reversed.end())
        return known->second;
    if (m_reversed.size() > 100000)
        m_reversed.clear();
    return m_reversed.emplace(std::move(key), ReversePlaceLevels(place)).first->second;
}

const CString& CTabbedEntryListReport::Label(UINT id)
{
    const auto known = m_labels.find(id);
    if (known != m_labels.end())
        return known->second;
    return m_labels.emplace(id, Str(id)).first->second;
}

void CTabbedEntryListReport::AddUserEventEntries(const CString& name, LONG owner, char ownerLetter)
{
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, owner, ownerLetter);
    for (int32_t number : events) {
        CUserEvent event;
        if (!event.Load(number))
            continue;
        const CString place = Reversed(event.GetPlace().GetText());
        if (place.IsEmpty())
            continue;
        bool hasDate = false;
        const CString label = EventTypeTitle(event, &hasDate);
        AddSortedEntry(new CPlaceNameObject(name, label, hasDate ? event.FormatDate() : CString(), 0, place));
    }
}

void CTabbedEntryListReport::AddIndividualEntries(CDC* pDC, CIndividual& person)
{
    const int numberOption = Settings().Options.m_nAppendVal;
    const CString name = SurnameFirstName(person, numberOption);
    AddEventEntry(name, IDS_EVENT_BIRTH, person.GetBirth(), 0);
    AddEventEntry(name, IDS_EVENT_CHRISTENING, person.GetChristening(), 0);
    AddEventEntry(name, IDS_EVENT_DEATH, person.GetDeath(), 5);
    AddEventEntry(name, IDS_EVENT_BURIAL, person.GetBurial(), 0);
    if (person.GetBaptism().GetHasTemple() == 0)
        AddEventEntry(name, IDS_EVENT_BAPTISM, person.GetBaptism(), 1);
    for (int32_t mrin : MarriagesOf(person.GetRecordNumber())) {
        if (mrin <= 0)
            continue;
        // keeps (5): a marriage met again (its other spouse) is not read again.
        const auto seen = m_seenMarriages.find(mrin);
        if (seen != m_seenMarriages.end()) {
            m_seenMarriages.erase(seen);
            continue;
        }
        CMarriage marriage;
        if (!K5_GetRecord(mrin, kKindMarriage, &marriage, 0, kNavExact))
            continue;
        m_seenMarriages[mrin] = 1;
        CString couple;
        for (LONG spouse : {(LONG)marriage.m_nHusband, (LONG)marriage.m_nWife}) {
            CIndividual s;
            CString one;
            if (spouse > 0 && spouse == person.GetRecordNumber())
                one = SurnameFirstName(person, numberOption);   // already read
            else if (spouse > 0 && K5_GetRecord(spouse, kKindIndividual, &s, 0, kNavExact))
                one = SurnameFirstName(s, numberOption);
            couple += one;
            if (spouse == marriage.m_nHusband)
                couple += L"/";
        }
        AddEventEntry(couple, IDS_EVENT_MARRIAGE, marriage.GetMarriageEvent(), 4);
        AddUserEventEntries(couple, mrin, 'M');
    }
    AddUserEventEntries(name, person.GetRecordNumber(), 'I');
}

// ---- Individuals with notes (kind 9) ---------------------------------------------------------

CIndivNotesReport::CIndivNotesReport() : CEntryListReport(IDS_LIST_NOTES, false, {{{0, 0, L'l'}}}) {}

bool CIndivNotesReport::CollectEntries(CDC* pDC, ICollectProgress* progress)
{
    const LONG n = K5_GetHighestRecordNumber(kKindIndividual);
    for (LONG rin = 1; rin <= n; ++rin) {
        CIndividual person;
        if (K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact) &&
            (person.GetNoteLink() > 0 || K5_GetNoteChainHead(rin, kKindIndividual) > 0))
            AddEntry(new CIndivNotesObject(ListDisplayName(person, Settings().Options.m_nAppendVal)));
        if (!KeepGoing(progress))
            return false;
    }
    return true;
}

// ---- Sources (kind 10) ----------------------------------------------------------------------

// Columns: the title at the left edge, the labelled lines 0.5 inch in, the
// call number 1 inch in.
CSourceListReport::CSourceListReport()
    : CEntryListReport(IDS_LIST_SOURCES, true, {{{0, 0, L'l'}}, {{500, 0, L'l'}}, {{1000, 0, L'l'}}})
{
}

bool CSourceListReport::CollectEntries(CDC*, ICollectProgress* progress)
{
    std::vector<int32_t> sources;
    if (K5_GetRecord(1, kKindAllSources, RecordRef(&sources)) != 1)
        return true;
    for (int32_t number : sources) {
        SourceRecord source;
        if (K5_GetRecord(number, kKindSource, RecordRef(&source), 0, kNavExact) == 1)
            AddSortedEntry(new CSourceObject(number, source.m_title));
        if (!KeepGoing(progress))
            return false;
    }
    return true;
}

// ---- Citations of one source (kind 11) -----------------------------------------------------

CCitationListReport::CCitationListReport(LONG source)
    : CEntryListReport(IDS_LIST_CITATIONS, false, {{{0, 0, L'l'}}}), m_nSource(source)
{
}

void CCitationListReport::AddCitations(const CString& name, const CString& label, LONG owner, char code)
{
    std::vector<int32_t> citations;
    K5_GetRinList(citations, kKindCitation, owner, code);
    for (int32_t number : citations) {
        CitationRecord citation;
        if (K5_GetRecord(number, kKindCitation, RecordRef(&citation), 0, kNavExact) != 1 ||
            citation.m_nSource != m_nSource)
            continue;
        AddEntry(new CRSCitationObject(m_nCitationCounter++, name, label, citation.m_text));   // keeps (6)
    }
}

void CCitationListReport::AddIndividualCitations(CDC* pDC, LONG rin)
{
    CIndividual person;
    if (!K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact))
        return;
    const CString name = ListDisplayName(person, Settings().Options.m_nAppendVal);
    const bool orv = Settings().Options.m_nShowORV != 0;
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
            AddCitations(name, Str(o.label), rin, o.code);
    auto userEvents = [&](const CString& who, LONG owner, char letter) {
        std::vector<int32_t> events;
        K5_GetRinList(events, kKindEvent, owner, letter);
        for (int32_t number : events) {
            CUserEvent event;
            if (event.Load(number))
                AddCitations(who, EventTypeTitle(event), number, 'U');
        }
    };
    userEvents(name, rin, 'I');
    for (int32_t mrin : MarriagesOf(rin)) {
        if (mrin <= 0 || m_seenMarriages.count(mrin))
            continue;
        m_seenMarriages[mrin] = 1;
        CMarriage marriage;
        if (!K5_GetRecord(mrin, kKindMarriage, &marriage, 0, kNavExact))
            continue;
        CString couple;
        for (LONG spouse : {(LONG)marriage.m_nHusband, (LONG)marriage.m_nWife}) {
            CIndividual s;
            CString one = Str(IDS_NO_SPOUSE);
            if (spouse > 0 && K5_GetRecord(spouse, kKindIndividual, &s, 0, kNavExact))
                one = ListDisplayName(s, Settings().Options.m_nAppendVal);
            couple += one;
            if (spouse == marriage.m_nHusband)
                couple += L"/";
        }
        AddCitations(couple, Str(IDS_EVENT_MARRIAGE), mrin, 'G');
        if (orv)
            AddCitations(couple, Str(IDS_EVENT_SEALING_SPOUSE), mrin, 'S');
        userEvents(couple, mrin, 'M');
    }
}

bool CCitationListReport::CollectEntries(CDC* pDC, ICollectProgress* progress)
{
    m_nCitationCounter = 1;
    m_seenMarriages.clear();
    SourceRecord source;
    if (K5_GetRecord(m_nSource, kKindSource, RecordRef(&source), 0, kNavExact) != 1)
        return true;   // no source: no page
    AddEntry(new CRSourceObject(source));
    const LONG n = K5_GetHighestRecordNumber(kKindIndividual);
    for (LONG rin = 1; rin <= n; ++rin) {
        AddIndividualCitations(pDC, rin);
        if (!KeepGoing(progress))
            return false;
    }
    return true;
}
