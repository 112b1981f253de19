// render/FamilyOrdinanceSummaryReport.cpp
// The family ordinance summary's collection and pages (see
// FamilyOrdinanceSummaryReport.h).
#include "render/FamilyOrdinanceSummaryReport.h"

#include "base/CoreServices.h"
#include "collect/CollectProtocol.h"
#include "dates/Date.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/ModelUtilities.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "edit/SelectSpouseDlg.h"
#include "lang/KyvRes.h"
#include "lang/ids/calendarforms.h"
#include "lang/ids/edit.h"
#include "lang/ids/familyview.h"
#include "lang/ids/fgr.h"
#include "lang/ids/lists.h"
#include "lang/ids/model.h"
#include "lang/ids/search.h"
#include "render/ReportFonts.h"
#include "ui/DcTextWidth.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"
#include "ui/Progress.h"

#include <algorithm>

using namespace reportfonts;

namespace {

const int kThickRuleWidth = 40;   // the page header's rule, in logical units
const int kThinRuleWidth = 20;    // the rules round a family's heading
// With the 20-unit pen this is 20 / 2 + 5 = 15 units. DrawThinRule and DrawBand both use it, so
// the shading starts and ends on the paths of the two rules.
const int kThinRuleDrop = kThinRuleWidth / 2 + 5;   // their paths below the cursor

// Marks of the content file: one separator between two fields, one line end after the last field.
// CleanFosField turns control characters inside a field into spaces, so neither mark can turn up
// in the text itself.
const wchar_t kSeparator = 0x0001, kLineEnd = 0x000A;

// Tells WriteLine how far a record will move the cursor when it is drawn: a plain table row, a
// one-line heading or a two-line heading.
enum Move { kTableMove, kHeadingMove, kCoupleMove };

// A column title: a field label without its dialog accelerator.
CString ColumnTitle(UINT id)
{
    CString text = Str(id);
    text.Remove(L'&');
    return text;
}

// Works on a copy, so the caller's const date stays as it was whatever GetDisplayString does to
// its object.
CString DateText(const CDate& date)
{
    CDate copy(date);
    return copy.GetDisplayString();
}

// A temp file of a unique name, open for writing and reading.
FILE* MakeTempFile(const wchar_t* prefix, std::wstring& path)
{
    // The zero passed to GetTempFileNameW makes it create the file to claim the name. A failed
    // open therefore has to delete that empty file as well.
    wchar_t folder[MAX_PATH] = {}, name[MAX_PATH] = {};
    if (!::GetTempPathW(MAX_PATH, folder) || !::GetTempFileNameW(folder, prefix, 0, name))
        return nullptr;
    // Binary mode matters: the content is raw wchar_t data and pages are found by byte offset, so
    // translating line ends would damage the text and shift the offsets.
    FILE* f = _wfopen(name, L"w+b");
    if (!f) {
        ::DeleteFileW(name);
        return nullptr;
    }
    // The path is handed out only on success, so an empty path tells CloseAndDelete that there is
    // nothing to delete.
    path = name;
    return f;
}

// Closes before deleting, since Windows would refuse to delete the file while this stream holds it
// open. Both arguments are reset, so a second call does nothing; FreeData relies on that, being
// called from several places.
void CloseAndDelete(FILE*& f, std::wstring& path)
{
    if (f)
        fclose(f);
    f = nullptr;
    if (!path.empty())
        ::DeleteFileW(path.c_str());
    path.clear();
}

} // namespace

// ---- Cursor and columns -----------------------------------------------------------------

CFosLayoutCursor::CFosLayoutCursor(CDC* pDC, const RECT& area, int lineStep)
    : dc(pDC), left(area.left), top(area.top), right(area.right), bottom(area.bottom), step(lineStep),
      startY(area.top), y(area.top)
{
}

// Makes the same four moves as DrawPageHeader: title, date and page line, thick rule, column
// titles. The two must be changed together, or the collection would break pages at other lines
// than the drawing does.
void CFosLayoutCursor::PageHeaderMove()
{
    Advance(-470);
    Advance();
    Advance(-100);
    Advance();
}

// Lays out nine columns: name 2500 wide, sex 300, the birth place F, and six date columns that
// share the rest. On a page 7500 wide that is not wide, E = (7500 - 0 - 2750) / 6 = 791, so birth
// runs from 2800 to 3566 past the left edge and death starts at 3591. The place column then has no
// width.
std::vector<CFosColumn> MakeFosColumns(const CFosLayoutCursor& c)
{
    const int L = c.left, W = c.right - c.left;
    const int F = c.IsWide() ? 2000 : 0;
    const int E = (W - F - 2750) / 6;
    std::vector<CFosColumn> cols(9);
    cols[0] = {0, L, L + 2500, 0};
    cols[1] = {IDS_FIELD_SEX, L + 2500, L + 2800, 0};
    cols[2] = {IDS_EVENT_BIRTH, L + 2800, L + 2800 + E - 25, 2};
    cols[3] = {IDS_FIELD_PLACE, L + 2800 + E, L + 2800 + E + F, 0};
    // Death starts where the place column ends. The loop below then steps one E further for each
    // ordinance.
    int x = L + 2800 + E + F;
    cols[4] = {IDS_EVENT_DEATH, x, x + E - 25, 2};
    static const UINT kOrdinances[4] = {IDS_EVENT_BAPTISM, IDS_EVENT_ENDOWMENT, IDS_FOS_COL_SEAL_PARENTS,
                                        IDS_FOS_COL_SEAL_SPOUSE};
    for (int i = 0; i < 4; ++i) {
        x += E;
        cols[5 + i] = {kOrdinances[i], x, x + E - 25, 2};
    }
    return cols;
}

// Replaces control characters one for one with spaces, which keeps the separator and line end
// unique in the content file. A null pointer gives an empty field.
std::wstring CleanFosField(const wchar_t* text)
{
    std::wstring s = text ? text : L"";
    for (wchar_t& ch : s)
        if (ch < 0x20 || ch == 0x7F)
            ch = L' ';
    return s;
}

// ---- Report protocol --------------------------------------------------------------------

CFamilyOrdinanceSummaryReport::CFamilyOrdinanceSummaryReport(int32_t rin) : m_rin(rin)
{
    m_bRtfFlow = true;   // rows of facts: flow as paragraphs in the RTF file
    // The fonts are made at construction because CollectData measures the line height and the
    // names with them; the pens and the brush wait for OnBeginPrinting.
    m_fTitle.Reset(ParseReportFont(Settings().FontFosTitle).Create(FF_SWISS));
    m_fHead.Reset(ParseReportFont(Settings().FontFosHead).Create(FF_SWISS));
    m_fBody.Reset(ParseReportFont(Settings().FontFosBody).Create(FF_SWISS));
}

CFamilyOrdinanceSummaryReport::~CFamilyOrdinanceSummaryReport()
{
    FreeData();   // keeps (1), also after a cancel
}

CString CFamilyOrdinanceSummaryReport::GetTitle() { return Str(IDS_FOS_PROGRESS); }

void CFamilyOrdinanceSummaryReport::FreeData()
{
    CloseAndDelete(m_content, m_contentPath);
    CloseAndDelete(m_offsets, m_offsetPath);
}

// Drops both temp files before the RTF file is written and opened. RenderPage draws nothing from
// here on until CollectData runs again.
void CFamilyOrdinanceSummaryReport::FinishOutput(CDC* pDC, CPrintInfo* pInfo)
{
    FreeData();
    WriteRtfFileAndOpen(pDC, pInfo);
}

RECT CFamilyOrdinanceSummaryReport::PageArea(CDC* pDC)
{
    PrintableAreaRecord area{};
    GetPrintableArea(AttribDC(pDC), Settings().LstRptPageLM, Settings().LstRptPageTM, Settings().LstRptPageRM, Settings().LstRptPageBM, area,
                     0);
    SetRtfPageFromPrinter(pDC);
    // In the mapping used here y grows upwards, so the page lies at negative y and top is greater
    // than bottom: y 500 with height 10000 gives top -500 and bottom -10500.
    return RECT{area.x, -area.y, area.x + area.width, -(area.y + area.height)};
}

void CFamilyOrdinanceSummaryReport::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CReport::OnBeginPrinting(pDC, pInfo);
    // The pens and the brush are created once and kept for later print runs of the same report
    // object.
    if (m_bResourcesCreated)
        return;
    m_thin.Reset(::CreatePen(PS_SOLID, kThinRuleWidth, RGB(0, 0, 0)));
    m_thick.Reset(::CreatePen(PS_SOLID, kThickRuleWidth, RGB(0, 0, 0)));
    m_shade.Reset(::CreateSolidBrush(RGB(0xF8, 0xF8, 0xF8)));
    m_bResourcesCreated = 1;
}

// ---- Collection -------------------------------------------------------------------------

int CFamilyOrdinanceSummaryReport::CollectData(CPrintInfo* pInfo, int, int, CDC* pPrinterDC, int)
{
    // Without a printer DC nothing can be measured, so there are no pages.
    if (!pPrinterDC || !pPrinterDC->m_hDC)
        return 0;
    // Removes the files of an earlier collection, so a repeated run starts from empty ones.
    FreeData();
    m_nameOption = Settings().Options.m_nAppendVal;
    const HDC dc = pPrinterDC->m_hDC;
    // The mapping mode and body font must be set before the line height is measured, as the result
    // depends on both.
    const int oldMode = ::SetMapMode(dc, MM_HIENGLISH);
    const HGDIOBJ oldFont = ::SelectObject(dc, m_fBody.Get());
    // The step is negative because moving down the page lowers y. The minimum of 1 keeps it from
    // being zero, which would leave the row loop in RenderPage without progress. RenderPage reuses
    // this value so that its rows match the collected ones.
    m_step = -std::max(1, (int)GetStringExtent(pPrinterDC, Str(IDS_FOS_PROGRESS)).cy);

    // The progress dialog, unless the run's host shows progress its own
    // way (a run without a window): then nothing is shown and no message
    // taken.
    CSimpleProgressDlg progress(nullptr);
    const bool shown = !CollectHost()->WritingProgress();
    int pages = 0;
    bool cancelled = false;
    if (!shown || progress.Create(IDD_SIMPLE_PROGRESS, AfxGetMainWnd())) {
        if (shown) {
            progress.SetCaptionId(IDS_FOS_PROGRESS);
            progress.ShowWindow(SW_SHOW);
            m_progress = &progress;
        }
        m_content = MakeTempFile(L"fsc", m_contentPath);
        m_offsets = MakeTempFile(L"fso", m_offsetPath);
        if (m_content && m_offsets) {
            // Page 1 starts at byte 0 of the content. WriteLine appends one further offset for
            // each page break.
            const uint32_t zero = 0;
            fwrite(&zero, 4, 1, m_offsets);
            CFosLayoutCursor cursor(pPrinterDC, PageArea(pPrinterDC), m_step);
            m_columns = MakeFosColumns(cursor);
            // Leaves room for the page header before the first record, as WriteLine does after
            // each page break.
            cursor.PageHeaderMove();
            // The writing methods reach the cursor through this member. It points to a local
            // object, so it is cleared below before that object goes out of scope.
            m_cursor = &cursor;
            CIndividual chosen;
            if (m_rin > 0 && K5_GetRecord(m_rin, kKindIndividual, &chosen, 0, kNavExact) == 1) {
                m_generations = Settings().FOSRptGenerations;
                // The chosen person is passed as both child and person; WriteFamily recognises the
                // report's own family by the two being equal.
                Walk(m_rin, m_rin, true, 0);
                // WriteLine counts a page when it fills up, so the page still open at the end is
                // added here.
                if (!cursor.cancel && cursor.y != cursor.startY)
                    ++cursor.pageCount;
                pages = cursor.cancel ? 0 : cursor.pageCount;
            }
            cancelled = cursor.cancel;
            m_cursor = nullptr;
            // The pages are later read through these same streams, so the pending writes are
            // pushed out first.
            fflush(m_content);
            fflush(m_offsets);
        }
        if (shown) {
            progress.AdvanceTo(100);
            progress.DestroyWindow();
        }
        m_progress = nullptr;
    }
    // Only a cancel stops the printing here; an empty collection is reported by the page count of
    // 0.
    if (pInfo)
        pInfo->m_bContinuePrinting = !cancelled;
    ::SelectObject(dc, oldFont);
    ::SetMapMode(dc, oldMode);
    if (pages <= 0)
        FreeData();   // keeps (1): nothing is left behind after a cancel
    return pages;
}

CString CFamilyOrdinanceSummaryReport::Fitted(const CString& text, int width)
{
    const RECT rect{0, 0, std::max(0, width), 0};
    return FitTextToWidth(m_cursor->dc, rect, text);
}

// Goes depth first: a person's family, then the whole father's side, then the mother's. child is
// the person one generation nearer to the chosen one, and decides which marriage WriteFamily
// shows. The depth limit also ends the recursion if the records form a loop. With three
// generations, depths 0, 1 and 2 are written.
void CFamilyOrdinanceSummaryReport::Walk(int32_t child, int32_t person, bool write, int depth)
{
    if (!m_cursor || m_cursor->cancel || person <= 0 || depth >= m_generations)
        return;
    if (write)
        WriteFamily(child, person, depth);
    const ParentFamily parents = GetParentFamily(person);
    Walk(person, parents.father, true, depth + 1);
    // A family without a husband is written from the wife's side, keeps (4).
    Walk(person, parents.mother, parents.father <= 0, depth + 1);
}

// Writes one family as records: a heading chosen by depth, the person, the spouse, the marriage
// line and the children. A missing record or a cancel ends the family early and keeps the lines
// already written.
void CFamilyOrdinanceSummaryReport::WriteFamily(int32_t child, int32_t person, int depth)
{
    CFosLayoutCursor& c = *m_cursor;
    CDC* pDC = c.dc;
    const HDC dc = pDC->m_hDC;
    CIndividual childInd, chosen;
    K5_GetRecord(child, kKindIndividual, &childInd, 0, kNavExact);
    K5_GetRecord(m_rin, kKindIndividual, &chosen, 0, kNavExact);
    const bool male = childInd.GetSexLetter() == 'M';
    // Names are cut to fit by measuring in the selected font, so the heading font is selected
    // before the headings are composed and the body font before the person lines.
    const CDcTextWidth measure(AttribDC(pDC));
    ::SelectObject(dc, m_fHead.Get());
    const int width = c.right - c.left;
    auto nameOf = [&](const CIndividual& ind, int room) {
        return ind.FormatDisplayName(m_nameOption, 100, std::max(0, room), measure.Get());
    };
    if (depth == 2) {
        const UINT format = male ? IDS_FOS_GRANDPARENTS_MALE : IDS_FOS_GRANDPARENTS_FEMALE;
        // The width left over by the fixed wording is split between the two names, so that neither
        // can use up the whole line.
        const int half = (width - GetStringExtent(pDC, Str(format)).cx) / 2;
        const CString text = Inserts(format, {nameOf(childInd, half).GetString(), nameOf(chosen, half).GetString()});
        const CString label = Str(male ? IDS_FOS_GRANDPARENTS_LABEL_M : IDS_FOS_GRANDPARENTS_LABEL_F);
        // An A record carries two texts, the label and the sentence, which DrawNextLine puts on
        // two lines; the couple move allows for both.
        WriteLine({L"A", CleanFosField(label), CleanFosField(text)}, kCoupleMove);
    } else {
        CString text;
        if (depth == 0) {
            text = Str(IDS_FOS_OWN_FAMILY);
        } else if (depth == 1) {
            text = Str(IDS_FOS_PARENTS);
        } else if (depth == 3) {
            text = Inserts(male ? IDS_FOS_GREAT_MALE : IDS_FOS_GREAT_FEMALE, {nameOf(childInd, width).GetString()});
        } else {
            CString ordinal = depth == 4 ? Str(IDS_FOS_ORDINAL_2)
                              : depth == 5 ? Str(IDS_FOS_ORDINAL_3)
                              : depth == 6 ? Str(IDS_FOS_ORDINAL_4)
                                           : Inserts(IDS_FOS_ORDINAL_N, depth - 3);
            ordinal += L" ";
            text = Inserts(male ? IDS_FOS_ANCESTORS_MALE : IDS_FOS_ANCESTORS_FEMALE,
                           {ordinal.GetString(), nameOf(childInd, width).GetString()});
        }
        WriteLine({L"G", CleanFosField(text)}, kHeadingMove);
    }
    ::SelectObject(dc, m_fBody.Get());
    // False means that the run was cancelled or the person has no record; in both cases the rest
    // of the family is skipped.
    if (!WritePersonLine(L'I', person))
        return;

    CIndividual ind;
    K5_GetRecord(person, kKindIndividual, &ind, 0, kNavExact);
    int32_t mrin = 0;
    // True for the chosen person's own family. One marriage is taken as it is; with several the
    // user picks, and closing the dialog without a choice takes the first.
    if (child == person) {
        std::vector<int32_t> marriages;
        GetMarriages(person, marriages);
        if (marriages.size() > 1) {
            CSelectSpouseDlg choose(AfxGetMainWnd(), &ind, nullptr);
            choose.m_bNoNewEntry = 1;
            choose.m_bNoCreate = 1;
            if (choose.DoModal() == IDOK && choose.m_nResult > 0)
                mrin = choose.m_nResult;
            else
                mrin = marriages[0];
        } else if (!marriages.empty()) {
            mrin = marriages[0];
        }
    } else {
        // For an ancestor the marriage is the one the child was born into, so the spouse and
        // children shown belong to that line even if the ancestor married more than once.
        mrin = GetParentFamily(child).marriage;
    }
    CMarriage m;
    if (mrin <= 0 || K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact) != 1)
        return;
    const bool personMale = ind.GetSexLetter() == 'M';
    // A person whose sex is not M is taken to be on the wife's side, so the husband is the spouse.
    const int32_t spouse = personMale ? m.m_nWife : m.m_nHusband;
    // A marriage with no spouse recorded, or one that names the person again, simply gets no
    // spouse line.
    if (spouse > 0 && spouse != person && !WritePersonLine(L'I', spouse))
        return;
    CString text = Str(ind.GetSexLetter() == 'F' ? IDS_FGR_MARRIED_FEMALE : IDS_FGR_MARRIED);
    text += L": ";
    text += DateText(m.GetMarriageEvent().GetDate());
    if (m.m_cStatus == 'D')
        text += Str(IDS_MARLIST_DIVORCED);
    // The marriage text goes into the name column. Seven empty fields skip the columns from sex to
    // sealing to parents, so the sealing date lands in the ninth and last column.
    std::vector<std::wstring> fields = {L"M", CleanFosField(text)};
    for (int i = 0; i < 7; ++i)
        fields.push_back(L"");
    fields.push_back(CleanFosField(DateText(m.GetSealingToSpouse().GetDate())));
    WriteLine(fields, kTableMove);
    std::vector<int32_t> children;
    if (GetChildren(mrin, children) > 0 && !children.empty()) {
        // The caption shares type C with the children and so gets the same indent; its other
        // columns stay blank because it has a single text field.
        WriteLine({L"C", CleanFosField(Str(IDS_FAM_LABEL_CHILDREN))}, kTableMove);
        for (int32_t kid : children)
            if (!WritePersonLine(L'C', kid))
                break;
    }
    if (m_progress)
        m_progress->AdvanceTo((depth + 1) * 100 / m_generations);
}

bool CFamilyOrdinanceSummaryReport::WritePersonLine(wchar_t type, int32_t rin)
{
    CFosLayoutCursor& c = *m_cursor;
    // The progress dialog lets its Cancel through now and then.
    if (m_progress && m_progress->PollCancel()) {
        // The flag stops Walk and every later person line; CollectData then reports 0 pages and
        // deletes the files.
        c.cancel = true;
        c.pageCount = 0;
    }
    if (c.cancel)
        return false;
    CIndividual ind;
    if (rin <= 0 || K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact) != 1)
        return false;
    const CDcTextWidth measure(AttribDC(c.dc));
    // Leaves 200 units free after the name. A child's row is also indented by 350 in DrawNextLine,
    // hence 550: the room is 2300 for a spouse and 1950 for a child.
    const int room = m_columns[0].right - m_columns[0].left - (type == L'C' ? 550 : 200);
    CString name = ind.FormatDisplayName(m_nameOption, 100, std::max(0, room), measure.Get());
    name.TrimRight();
    const char sex = ind.GetSexLetter();
    CString birth = DateText(ind.GetBirth().GetDate());
    // Without a birth date the christening date stands in its column. The place beside it is still
    // that of the birth.
    if (birth.IsEmpty())
        birth = DateText(ind.GetChristening().GetDate());
    const CString place = FormatPlaceFitted(&ind.GetBirth(), 200, L", ", nullptr, 0);
    // Type plus eight texts, in the order of the columns. The ninth column, sealing to spouse, is
    // left out here and filled by the marriage line.
    WriteLine({std::wstring(1, type), CleanFosField(name),
               CleanFosField(Str(sex == 'M' ? IDS_FOS_SEX_MALE : sex == 'F' ? IDS_FOS_SEX_FEMALE
                                                                                 : IDS_FOS_SEX_UNKNOWN)),
               CleanFosField(birth), CleanFosField(place), CleanFosField(DateText(ind.GetDeath().GetDate())),
               CleanFosField(DateText(ind.GetBaptism().GetDate())),
               CleanFosField(DateText(ind.GetEndowment().GetDate())),
               CleanFosField(DateText(ind.GetSealingToParents().GetDate()))},
              kTableMove);
    return true;
}

// Appends one record and moves the cursor as far as drawing it will. A heading {G, Parents} is
// stored as G, separator, Parents, line end.
void CFamilyOrdinanceSummaryReport::WriteLine(const std::vector<std::wstring>& fields, int move)
{
    CFosLayoutCursor& c = *m_cursor;
    std::wstring line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += kSeparator;
        line += fields[i];
    }
    line += kLineEnd;
    fwrite(line.data(), sizeof(wchar_t), line.size(), m_content);
    if (move == kHeadingMove)
        c.HeadingMove();
    else if (move == kCoupleMove)
        c.CoupleHeadingMove();
    else
        c.Advance();
    if (c.IsFull()) {
        // Taken after the record is written, so it is the byte at which the next page's first
        // record will start. If page 1 ends after 8400 bytes, the second entry is 8400.
        const uint32_t at = (uint32_t)ftell(m_content);
        fwrite(&at, 4, 1, m_offsets);
        c.y = c.startY;
        ++c.pageCount;
        c.PageHeaderMove();
        if (m_progress)
            m_progress->SetTextFormatted(c.pageCount);
    }
}

// ---- Pages ------------------------------------------------------------------------------

CString CFamilyOrdinanceSummaryReport::Title(CDC* pDC, int width)
{
    CString prefix = Settings().FamOrdSumRptTitlePrefix.c_str();
    CString suffix = Settings().FamOrdSumRptTitleSuffix.c_str();
    // An empty setting falls back to the resource text. Only the outer edge is trimmed; the inner
    // spacing is left to SpaceTitleAround, which is told whether a name will stand between the
    // parts.
    if (prefix.IsEmpty()) {
        prefix = Str(IDS_FOS_TITLE_PREFIX);
        prefix.TrimLeft();
    }
    if (suffix.IsEmpty()) {
        suffix = Str(IDS_FOS_TITLE_SUFFIX);
        suffix.TrimRight();
    }
    const bool useName = Settings().IndRptUseName != 0;
    SpaceTitleAround(prefix, suffix, useName);
    CString title = prefix;
    if (useName) {
        CIndividual chosen;
        K5_GetRecord(m_rin, kKindIndividual, &chosen, 0, kNavExact);
        // Measures in the font selected in the DC, so the caller must select the title font first,
        // as DrawPageHeader does.
        const CDcTextWidth measure(AttribDC(pDC));
        title += chosen.FormatDisplayName(m_nameOption, 100, std::max(0, width - (int)GetStringExtent(pDC, prefix).cx),
                                          measure.Get());
    }
    return title + suffix;
}

// Moves the cursor by a third of a line, which the height passed to DrawBand takes into account
// for the upper rule.
void CFamilyOrdinanceSummaryReport::DrawThinRule(CFosLayoutCursor& c)
{
    // The line above ends at the cursor with its descenders: the rule's
    // path lies half its width (and a little more) lower, in the gap
    // before the next line, so its stroke stays under them.
    ::SelectObject(c.dc->m_hDC, m_thin.Get());
    const int y = c.y - kThinRuleDrop;
    MoveTo(c.dc, c.left, y);
    LineTo(c.dc, c.right, y);
    c.Advance(c.step / 3);
}

void CFamilyOrdinanceSummaryReport::DrawThickRule(CFosLayoutCursor& c)
{
    // The pen is 40 units wide and centred on its path: the path lies half a
    // width below the cursor, so the rule's top edge stays under the
    // descenders of the date and page line above it.
    ::SelectObject(c.dc->m_hDC, m_thick.Get());
    MoveTo(c.dc, c.left, c.y - kThickRuleWidth / 2);
    LineTo(c.dc, c.right, c.y - kThickRuleWidth / 2);
    c.Advance(-100);
}

// Must run before the rules and the text, as the fill would cover them. The height is negative,
// like the step, and the cursor does not move.
void CFamilyOrdinanceSummaryReport::DrawBand(CFosLayoutCursor& c, int height)
{
    // From rule to rule, each lying kThinRuleDrop below its cursor.
    FillRect(c.dc, RECT{c.left, c.y - kThinRuleDrop, c.right, c.y + height - kThinRuleDrop}, m_shade.Get());
}

// Its vertical moves must add up to those of PageHeaderMove, which reserved this space during the
// collection.
void CFamilyOrdinanceSummaryReport::DrawPageHeader(CFosLayoutCursor& c)
{
    CIndividual chosen;
    if (K5_GetRecord(m_rin, kKindIndividual, &chosen, 0, kNavExact) != 1)
        return;
    CDC* pDC = c.dc;
    const HDC dc = pDC->m_hDC;
    ::SelectObject(dc, m_fTitle.Get());
    const CString title = Title(pDC, c.right - c.left);
    OutputText(pDC, (c.left + c.right) / 2 - GetStringExtent(pDC, title).cx / 2, c.y - 1, title);
    c.Advance(-470);
    ::SelectObject(dc, m_fBody.Get());
    OutputText(pDC, c.left, c.y, GetTodayText());
    const CString page = Inserts(IDS_LIST_PAGE_OF, {std::to_wstring(c.pageNumber), std::to_wstring(c.pageCount)});
    OutputText(pDC, c.right - GetStringExtent(pDC, page).cx, c.y, page);
    c.Advance();
    DrawThickRule(c);
    // The name column has title 0 and so gets no heading.
    for (const CFosColumn& col : m_columns)
        if (col.title)
            OutputCell(pDC, ColumnTitle(col.title), RECT{col.left, c.y, col.right, c.y + c.step},
                                    col.alignment);
    c.Advance();
}

// Reads one record from the current file position and splits it into fields. An empty result means
// the end of the file; an empty line would still give one empty field.
std::vector<std::wstring> CFamilyOrdinanceSummaryReport::ReadLine()
{
    std::vector<std::wstring> fields;
    if (!m_content)
        return fields;
    std::wstring field;
    bool any = false;
    wchar_t ch;
    while (fread(&ch, sizeof ch, 1, m_content) == 1) {
        any = true;
        if (ch == kLineEnd)
            break;
        if (ch == kSeparator) {
            fields.push_back(field);
            field.clear();
        } else {
            field += ch;
        }
    }
    if (any)
        fields.push_back(field);
    return fields;
}

// Draws the next record by its type. Its cursor moves have to match those WriteLine made for that
// type, so that the page fills at the same record. At the end of the file it draws nothing, moves
// one line down and returns false.
bool CFamilyOrdinanceSummaryReport::DrawNextLine(CFosLayoutCursor& c)
{
    const std::vector<std::wstring> f = ReadLine();
    // A record may have fewer fields than there are columns; the absent ones read as empty text.
    auto field = [&f](size_t i) { return i < f.size() ? CString(f[i].c_str()) : CString(); };
    CDC* pDC = c.dc;
    const HDC dc = pDC->m_hDC;
    const std::wstring type = f.empty() ? std::wstring() : f[0];
    const CFosColumn& first = m_columns[0];
    if (type == L"G" || type == L"A") {
        const int lines = type == L"G" ? 1 : 2;
        // Covers the distance between the two rules: with a step of -150 and one line, -50 - 150 =
        // -200.
        DrawBand(c, c.step / 3 + lines * c.step);
        DrawThinRule(c);
        ::SelectObject(dc, m_fHead.Get());
        for (int i = 0; i < lines; ++i) {
            OutputCell(pDC, field(1 + i), RECT{first.left, c.y, c.right, c.y + c.step}, first.alignment);
            c.Advance();
        }
        DrawThinRule(c);
        ::SelectObject(dc, m_fBody.Get());
        return !f.empty();
    }
    // Children are set in by 350 and the marriage line by 700; a spouse starts at the column's
    // edge.
    const int indent = type == L"C" ? 350 : type == L"M" ? 700 : 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const CFosColumn& col = m_columns[i];
        RECT rect{col.left + (i == 0 ? indent : 0), c.y, col.right, c.y + c.step};
        if (rect.right - rect.left <= 0)
            continue;   // the birth place on a narrow page
        // Field 0 is the record type, so column i shows field i + 1.
        const CString text = field(1 + i);
        if (!text.IsEmpty())
            OutputCell(pDC, text, rect, col.alignment);
    }
    c.Advance();
    return !f.empty();
}

// Draws one collected page. Pages can be drawn in any order, because each one looks up its own
// start in the offset file.
void CFamilyOrdinanceSummaryReport::RenderPage(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pDC->m_hDC || !pInfo || !m_content || !m_offsets)
        return;
    const int page = (int)pInfo->m_nCurPage;
    CFosLayoutCursor c(pDC, PageArea(pDC), m_step);
    c.pageNumber = page;
    c.pageCount = (int)pInfo->GetMaxPage();
    // Worked out again for this DC, whose page area may differ from the one used in the
    // collection.
    m_columns = MakeFosColumns(c);
    const HDC dc = pDC->m_hDC;
    ::SetTextAlign(dc, TA_TOP | TA_LEFT);
    // The helpers select the report's own fonts and pens, so the DC's former ones are noted here
    // and put back at the end.
    const HGDIOBJ oldFont = ::GetCurrentObject(dc, OBJ_FONT);
    const HGDIOBJ oldPen = ::GetCurrentObject(dc, OBJ_PEN);
    DrawPageHeader(c);
    uint32_t offset = 0;
    // Entries are four bytes each and pages count from 1: the offset of page 3 is read at byte 8.
    fseek(m_offsets, (long)(page - 1) * 4, SEEK_SET);
    if (fread(&offset, 4, 1, m_offsets) == 1 && fseek(m_content, (long)offset, SEEK_SET) == 0) {
        ::SelectObject(dc, m_fBody.Get());
        // Stops where the collection broke the page. On the last page the records run out first,
        // and the blank moves of DrawNextLine then bring the cursor to the bottom and end the
        // loop.
        while (!c.IsFull())
            DrawNextLine(c);
    }
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldPen);
    EndRtfPageUnlessLast(pInfo, (UINT)page);
}
