// collect/SummaryCollect.cpp
// See SummaryCollect.h. Keeps its invariants (1)-(4).
#include "collect/SummaryCollect.h"

#include "base/BitArray.h"
#include "collect/Footnotes.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "reports/framework/ShownEvents.h"
#include "reports/framework/StyleWrap.h"
#include "text/TextHelpers.h"

#include <algorithm>

namespace {

// Works out where the pages of individual summaries break, without drawing anything. For each
// person, BuildIndividualSummary subtracts the height of block after block from what is left of
// the page; when one does not fit, NewPage appends an entry telling which part, item and position
// the new page begins with. Citations are numbered along the way, in layout order, and the
// footnotes gathered that way are measured last. SummaryState carries the options and the current
// person's footnote lists between these steps.
const int kLine = 170;

struct SummaryState : CCollectorPart {
    static const int kSlot = kPartSummary;
    void Free() override { FreeIndividualSummaryCollection(Owner()); }
    SummaryOptions o;
    ICollectProgress* progress = nullptr;
    int32_t rin = 0;
    // Parallel lists: flags[k] belongs to footnotes[k], which is printed as number k + 1.
    std::shared_ptr<std::vector<int32_t>> footnotes;
    std::shared_ptr<std::vector<uint8_t>> flags;
    bool pictures = false;        // the picture mode begun by the collection
};

bool SummaryRunning(SummaryState& st) { return !CollectCancelled(st.progress); }

// Appends the entry of a new page of the person (keeps (1)).
void NewPage(SummaryState& st, int part, int item, int position = 0, int style = 0)
{
    // The shared pointers are handed over, not the contents, because the lists go on growing while
    // later blocks are cited.
    std::unique_ptr<SummaryPageEntry> e(new SummaryPageEntry(st.footnotes, st.flags));
    e->rin = st.rin;
    // Pages are numbered from 1 through the whole run; the counter does not restart for a person.
    e->page = ++st.Owner().pageCounter;
    e->part = part;
    e->item = item;
    e->position = position;
    e->style = style;
    st.Owner().pageIndex.push_back(std::move(e));
    if (st.progress)
        SetCollectCounter(st.progress, st.Owner().pageCounter);
}

// May append to both lists, so the order of the calls decides the footnote numbers. Moving a call
// renumbers the report.
void Cite(SummaryState& st, int32_t owner, char letter)
{
    NumberCitationsOf(st.Owner(), owner, letter, *st.footnotes, *st.flags);
}

// Lines of a text wrapped at the text width without styles.
int WrappedLines(SummaryState& st, const std::wstring& text)
{
    int lines = 0;
    const wchar_t* p = text.c_str();
    while (*p) {
        // The wrapper returns where the next line starts. A line break found there belongs to the
        // line just measured and is skipped, or it would count as a line of its own. An empty text
        // has 0 lines.
        p = WrapStyledText(p, st.o.dc, st.o.textWidth, std::max(1, st.o.textWidth / 80), nullptr);
        if (p[0] == L'\r' && p[1] == L'\n')
            p += 2;
        ++lines;
    }
    return lines;
}

// Height of the contact block, 0 when no field is filled.
int ContactHeight(const CIndividual& p)
{
    bool any = false;
    for (int f = 0; f < kContactFieldCount; ++f)
        any = any || !p.GetContactField((ContactField)f).IsEmpty();
    if (!any)
        return 0;
    int h = p.GetAddressName().IsEmpty() ? 255 : 425;
    if (!p.GetAddressLine1().IsEmpty())
        h += kLine;
    const CString line2 = p.GetAddressLine2();
    if (!line2.IsEmpty()) {
        h += kLine;
        for (int i = 0; i < line2.GetLength(); ++i)   // a line per break
            if (line2[i] == L'\n')
                h += kLine;
    }
    // City, state, postal code and country share one row, however many are filled.
    if (!p.GetAddressCity().IsEmpty() || !p.GetAddressState().IsEmpty() || !p.GetAddressPostalCode().IsEmpty() ||
        !p.GetAddressCountry().IsEmpty())
        h += kLine;
    for (const CString& t : {p.GetPhone(), p.GetEmail(), p.GetWebPage()})
        if (!t.IsEmpty())
            h += kLine;
    return h;
}

// The width of a footnote label "%d. " (footnotes 1-9 measured as 11-19).
int LabelWidth(SummaryState& st, int number)
{
    wchar_t label[16];
    swprintf(label, 16, L"%d. ", number < 10 ? number + 10 : number);
    SIZE size{};
    GetTextExtentPoint32W(st.o.dc, label, (int)wcslen(label), &size);
    return size.cx;
}

// Through this method b, then n and m, hold the height left on the current page. The blocks must
// be taken in this order, as each starts from what the one before left over. A person that is
// missing or cannot be read gets no page.
void BuildIndividualSummary(SummaryState& st, int32_t rin)
{
    const SummaryOptions& o = st.o;
    const SummarySettings& s = o.settings;
    if (K5_GetRIN(rin, kRinIndividual, kNavExact) != rin)
        return;   // keeps (2)
    CIndividual p;
    if (K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact) != 1)
        return;
    st.rin = rin;
    // New lists rather than cleared ones, because the pages of the person before were given the
    // old ones.
    st.footnotes = std::make_shared<std::vector<int32_t>>();
    st.flags = std::make_shared<std::vector<uint8_t>>();
    DropFootnoteScope(st.Owner());
    NewPage(st, 0, 0);

    const int U = o.usableHeight, H = o.headerHeight;
    // The reserve option keeps the photo's height free even for a person without a picture.
    const bool photo = o.photoReserve || GetPrimaryPictureSize(rin, kKindIndividual, nullptr) == 1;
    int b = U - (photo ? o.photoHeight : H);
    Cite(st, rin, 'I');
    Cite(st, rin, 'B');
    Cite(st, rin, 'C');

    b -= 595;
    const std::vector<int32_t> events = ShownUserEventNumbers(p, st.o.settings.confident != 0);
    // Row on which a continued page begins; the first event is row 2, so after three events it is
    // 5.
    int row = 2;
    for (int32_t e : events) {
        if (b < kLine) {
            NewPage(st, 1, 0, row);
            b = U - H - 255;
        }
        b -= kLine;
        Cite(st, e, 'U');
        ++row;
    }
    // The two rows after the events stay together: both move to a new page when 340 is not left.
    if (b < 340) {
        NewPage(st, 1, 0, row);
        b = U - H - 255;
    }
    Cite(st, rin, 'D');
    Cite(st, rin, 'R');
    b -= 340;
    if (s.showOrv) {
        if (b < 510) {
            NewPage(st, 1, 1);
            b = U - H - 255;
        }
        Cite(st, rin, 'A');
        Cite(st, rin, 'E');
        Cite(st, p.m_nFirstFamilyLink, 'p');
        b -= 680;
    }
    if (b < 510) {
        NewPage(st, 1, 2);
        b = U - H;
    }
    // This can fall below 0: b = 550 passes the test above and gives -45, and the next block's own
    // test then starts a page.
    int n = b - 595;   // the names rows, 85 below the table

    const CString description = p.GetDescription();
    if (!description.IsEmpty()) {
        const std::wstring text = std::wstring(texthelp::Str(IDS_SUMMARY_DESCRIPTION).GetString()) + L": " +
                                  description.GetString();
        // The page breaks before a description that does not fit what is
        // left of it (unless it fills a page of its own anyway).
        const int height = WrappedLines(st, text) * kLine;
        if (n < 340 || (n < height && n < U - H)) {
            NewPage(st, 1, 3);
            n = U - H;
        }
        // A description taller than a page leaves n negative, which also sends the next block to a
        // new page.
        n -= height;
    }
    if (s.contact) {
        if (const int h = ContactHeight(p)) {
            if (n < h) {
                NewPage(st, 1, 4);
                n = U - H + 85;
            }
            n -= h;
        }
    }

    const std::vector<int32_t> parents = SummaryParentLinks(rin, s.parInd != 0);
    if (parents.empty()) {
        n -= 340;
    } else {
        const size_t count = parents.size();
        int m = n - 850;
        // The table needs 850 above its rows. One link needs 850 + 170 = 1020, but with several
        // the first two rows must fit, 850 + 340 = 1190. So n = 1100 is enough for one link and
        // not for two.
        if (m < kLine || (count > 1 && n < 1190)) {
            NewPage(st, 2, 0);
            m = U - H - 510;
        }
        for (size_t i = 0; i < count; ++i) {
            m -= kLine;
            if (m < 0) {
                NewPage(st, 2, (int)i);
                // A page continued here has 510 taken above its rows, and the 170 of row i, which
                // moved over, is already subtracted: 680 in all.
                m = U - H - 680;
            }
        }
        n = m - 340;
    }

    // The marriages with each one's children under it, a row each.
    const std::vector<SummaryFamilyRow> rows = SummaryMarriageRows(rin);
    int m = n - 510;
    // As with the parents, two rows must fit when there are several: 510 + 2 x 170 = 850. The
    // space above the rows is taken even when the person has no marriage.
    if (m < kLine || (rows.size() > 1 && n < 850)) {
        NewPage(st, 3, 0);
        m = U - H - 510;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        m -= kLine;
        if (m < 0) {
            NewPage(st, 3, (int)i);
            m = U - H - 680;
        }
        // Child rows use up height but cite nothing; the marriage's citations are numbered once,
        // at its own row.
        if (rows[i].child)
            continue;
        Cite(st, rows[i].marriage, 'M');
        Cite(st, rows[i].marriage, 'G');
        if (s.showOrv)
            Cite(st, rows[i].marriage, 'S');
    }
    n = m - 340;

    HFONT body = (HFONT)GetCurrentObject(o.dc, OBJ_FONT);
    CReportStyleFontSet fonts(body);
    ReportStyleFonts& set = fonts.Fonts();
    const int noteLine = std::max(1, o.noteLineHeight);
    // Lines on a new notes page, two being set aside. With U = 14000, H = 500 and lines of 200,
    // 13100 / 200 gives 65.
    const int fresh = (U - 2 * noteLine - H) / noteLine;
    int left = 0;
    bool notesMeasured = false;
    if (s.notes && K5_GetNoteChainHead(rin, kKindIndividual) > 0) {
        wchar_t* text = K5_GetNoteText(rin, 0, kKindIndividual, s.markedOnly, s.confident, 0);
        if (text && *text) {
            notesMeasured = true;
            n -= 2 * noteLine;
            left = n / noteLine;
            // Notes do not start at the foot of a page with room for fewer than two lines.
            if (left < 2) {
                NewPage(st, 4, 0);
                left = fresh;
            }
            const wchar_t* rest = WrapIndividualSummaryText(text, left, o.dc, o.textWidth, &set);
            // With no room for even one line the text would not advance and pages would be added
            // without end, hence the test of fresh. Cancel is checked here too, since one person's
            // notes can fill many pages.
            while (rest && *rest && fresh > 0 && SummaryRunning(st)) {   // keeps (3), (4)
                // The item is the offset, in UTF-16 units, into the whole note text at which the
                // page begins.
                NewPage(st, 4, (int)(rest - text));
                left = fresh;
                rest = WrapIndividualSummaryText(rest, left, o.dc, o.textWidth, &set);
            }
            left -= 2;
        }
        // Freed only now, because rest points into this buffer.
        if (text)
            K5_FreeText(text);
    }

    if (s.source && !st.footnotes->empty()) {
        // Without notes, left was never set, so it is derived from the height remaining.
        if (!notesMeasured)
            left = n / noteLine;
        left -= 2;
        const std::vector<int32_t> notes = *st.footnotes;
        for (size_t k = 0; k < notes.size(); ++k) {
            set.currentStyle = 0;   // each footnote starts in plain text
            if (left < 2) {
                NewPage(st, 5, (int)k, 0, set.currentStyle);
                left = fresh;
            }
            const std::wstring text = FootnoteText(notes[k], (*st.flags)[k] != 0, s.titleOnly != 0,
                                                   s.actText != 0, s.comments != 0);
            const int width = o.textWidth - LabelWidth(st, (int)k + 1);
            const wchar_t* p = text.c_str();
            int lines = 0;
            while (*p) {
                if (left <= 0) {
                    if (fresh < 1)
                        break;   // keeps (3)
                    // Keeps the lines already laid out and the style in force, so the page can
                    // resume inside a styled passage. The third footnote broken after 5 lines
                    // gives item 2, position 5.
                    NewPage(st, 5, (int)k, lines, set.currentStyle);
                    left = fresh;
                }
                p = WrapStyledText(p, o.dc, width, std::max(1, width / 80), &set);
                if (p[0] == L'\r' && p[1] == L'\n')
                    p += 2;
                --left;
                ++lines;
            }
        }
    }
}

class SummaryWorker : public ICollectWorker {
public:
    explicit SummaryWorker(SummaryState& state) : st(state) {}
    bool Start(ICollectProgress* progress) override
    {
        st.progress = progress;
        st.Owner().pageCounter = 0;
        const CBitArray* sel = st.o.selection;
        // A RIN in the options takes precedence; the selection is used only when it is 0.
        if (st.o.rin == 0 && sel) {
            for (int32_t r = 1; r < sel->GetBitCount() && SummaryRunning(st); ++r) {
                if (!sel->GetBit(r))
                    continue;
                BuildIndividualSummary(st, r);
                ServiceProgress(progress);   // keeps (4): Cancel between persons
            }
        } else {
            BuildIndividualSummary(st, st.o.rin);
        }
        return SummaryRunning(st);
    }

private:
    SummaryState& st;
};

} // namespace

std::vector<int32_t> SummaryParentLinks(int32_t rin, bool all)
{
    // Detail 3 gives marriage, husband, wife and link number per link that
    // names a marriage.
    std::vector<int32_t> quads, links;
    // The link number is the fourth value of each group, so two groups are read at indices 3 and
    // 7.
    if (K5_GetRelationList(quads, kRelParents, 3, rin, 0) > 0)
        for (size_t i = 3; i < quads.size(); i += 4)
            links.push_back(quads[i]);
    if (!all && links.size() > 1)
        links.resize(1);
    return links;
}

std::vector<SummaryFamilyRow> SummaryMarriageRows(int32_t rin)
{
    std::vector<int32_t> marriages;
    GetMarriages(rin, marriages);
    std::vector<SummaryFamilyRow> rows;
    for (int32_t marriage : marriages) {
        // Child 0 marks the marriage's own row, which is why children not above 0 are left out.
        // Two marriages, the first with two children, give four rows. Page entries of part 3 refer
        // to these rows by index, so their order matters.
        rows.push_back(SummaryFamilyRow{marriage, 0});
        std::vector<int32_t> children;
        if (K5_GetRelationList(children, kRelChildren, 0, marriage, 0) > 0)
            for (int32_t child : children)
                if (child > 0)
                    rows.push_back(SummaryFamilyRow{marriage, child});
    }
    return rows;
}

SummarySettings ReadSummarySettings(const ReportSettingsSnapshot& run)
{
    SummarySettings s;
    s.showOrv = run.Options.m_nShowORV != 0 ? 1 : 0;
    s.confident = run.IndRptConfident;
    s.notes = run.IndRptNotes;
    s.source = run.IndRptSource;
    s.contact = run.IndRptContact;
    s.parInd = run.IndRptParInd;
    s.markedOnly = run.IndRptMarkedOnly;
    s.comments = run.IndRptComments;
    s.actText = run.IndRptActText;
    s.titleOnly = run.IndRptTitleOnly;
    return s;
}

int CollectIndividualSummary(CCollection& c, const SummaryOptions& options)
{
    c.Begin(options.host);
    SummaryState& st = c.Part<SummaryState>();
    // The options are copied, but the selection and device context inside them still belong to the
    // caller and must last through the run.
    st.o = options;
    st.progress = nullptr;
    st.rin = 0;
    st.footnotes.reset();
    st.flags.reset();
    st.pictures = false;
    // Returns before the picture mode is begun, so there is nothing to undo.
    if (!options.dc)
        return 0;
    SetReportPictureMode(1);
    st.pictures = true;
    SummaryWorker worker(st);
    const bool complete = RunCollection(options.host, worker, IDS_SUMMARY_PROGRESS, 0, true);
    const int pages = CountPageEntries(c, kCollectorSummary);
    // A run without a page, such as for a RIN that does not exist, is released like a cancelled
    // one.
    if (!complete || pages == 0) {
        FreeIndividualSummaryCollection(c);
        return 0;
    }
    return pages;
}

void FreeIndividualSummaryCollection(CCollection& c)
{
    SummaryState& st = c.Part<SummaryState>();
    DropFootnoteScope(c);
    st.footnotes.reset();
    st.flags.reset();
    ClearPageEntries(c, kCollectorSummary);
    // Ends the picture mode only if this collection began it, so a repeated call leaves it alone.
    if (st.pictures)
        SetReportPictureMode(0);
    st.pictures = false;
}

const SummaryPageEntry* GetSummaryPageEntry(const CCollection& c, int page)
{
    return FindPageEntry<SummaryPageEntry>(c, kCollectorSummary, page);
}
