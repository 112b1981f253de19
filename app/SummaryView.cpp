// app/SummaryView.cpp
// See SummaryView.h.
#include "app/SummaryView.h"

#include "app/JXApp.h"
#include "app/MainFrame.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/FontDescription.h"
#include "views/JXDoc.h"

// Draws the first individuals of the open file as a plain table and answers numbered messages
// about the current person, marriage and box. m_nSelected is the centre: OnInitialUpdate picks it,
// LoadPerson changes it, and the highlight, the box lookups and the status panes derive from it.
// OnDraw paints m_rows without reading records, so changed records show only after OnUpdate or
// LoadPerson has read the rows again. OnActivateView enters the view in the application's table;
// OnDestroy takes it out and leaves the person with the document for the next view.
IMPLEMENT_DYNAMIC(CSummaryView, CKyvView)
IMPLEMENT_DYNCREATE(CPedigreeSummaryView, CSummaryView)
IMPLEMENT_DYNCREATE(CListSummaryView, CSummaryView)

BEGIN_MESSAGE_MAP(CSummaryView, CKyvView)
    ON_WM_DESTROY()
    ON_MESSAGE(0x806E, OnGetSelectedIndividual)
    ON_MESSAGE(0x806D, OnGetSelectedMarriage)
    ON_MESSAGE(0x8070, OnGetSelectedBox)
    ON_MESSAGE(0x806A, OnSetNextPrimary)
    ON_MESSAGE(0x806F, OnReloadPedigree)
    ON_MESSAGE(0x8072, OnShowFamily)
END_MESSAGE_MAP()

namespace {

// Bounds the cost of a read, since the rows are read afresh on each load and update.
const int kRowLimit = 60;

std::wstring Text(const CString& s) { return std::wstring((const wchar_t*)s, s.GetLength()); }

} // namespace

std::vector<SummaryRow> ReadSummaryRows(int limit)
{
    std::vector<SummaryRow> rows;
    // The walk starts from 0 and ends at a number of 0 or less. A record that cannot be read is
    // skipped and does not count towards the limit.
    for (LONG n = K5_GetRIN(0L, 114, 109); n > 0 && (int)rows.size() < limit; n = K5_GetRIN(n, 114, 112)) {
        CIndividual ind;
        if (K5_GetRecord(n, 100, &ind, 0, 111, 0, 0) != 1)
            continue;
        SummaryRow row;
        row.rin = n;
        row.name = Text(ind.GetNameText(kNamePrimary));
        // Each slash becomes one blank, so "John /Smith/" keeps its length and has two blanks
        // before Smith.
        for (wchar_t& c : row.name)
            if (c == L'/')
                c = L' ';
        std::wstring date = Text(ind.GetBirth().GetDate().GetDisplayString());
        std::wstring place = Text(ind.GetBirth().GetPlace().GetText());
        // The comma goes in only between two parts: "1850" and "Oslo" give "1850, Oslo", while a
        // lone date or place stands by itself.
        row.birth = date + (date.empty() || place.empty() ? L"" : L", ") + place;
        rows.push_back(row);
    }
    return rows;
}

CSummaryView::CSummaryView(int viewType) : m_nViewType(viewType) {}

CSummaryView::~CSummaryView() = default;

namespace {

// The father (which 0) or mother (1) of an individual; 0 none.
LONG ParentOf(LONG rin, int which)
{
    // Slot 1 is the father and slot 2 the mother, hence 1 + which. The test on rin lets an empty
    // box's 0 pass through as 0.
    int32_t family[3] = {};
    if (rin <= 0 || !K5_GetRelation(rin, 103, 0, family))
        return 0;
    return family[1 + which] > 0 ? family[1 + which] : 0;
}

} // namespace

LONG CSummaryView::CurrentMarriage() const
{
    int32_t marriage = 0;
    if (m_nSelected <= 0 || !K5_GetRelation(m_nSelected, 102, 1, &marriage))
        return 0;
    return marriage > 0 ? marriage : 0;
}

LONG CSummaryView::BoxPerson(int box) const
{
    if (m_nSelected <= 0 || box < 0 || box > 30 || m_nViewType != 1)
        return 0;
    if (box == 0)
        return m_nSelected;
    // Climbs towards box 0 by recursion. Box 5 is parent 0 of box 2, and box 2 is parent 1 of box
    // 0, so box 5 is the mother's father. Box 30 goes through 14, 6 and 2, the longest climb being
    // four steps. An empty box on the way makes the boxes above it 0 too.
    return ParentOf(BoxPerson((box - 1) / 2), (box - 1) % 2);
}

void CSummaryView::LoadPerson(LONG rin)
{
    // The flag works once: it is reset even when there is no document, so later loads keep the
    // history.
    if (m_bClearHistory) {
        if (CJXDoc* doc = dynamic_cast<CJXDoc*>(GetDocument()))
            doc->m_history.clear();
        m_bClearHistory = 0;
    }
    // 0 and -1 keep the current person; one that is gone is replaced by
    // the next live individual, else the previous one.
    if (rin > 0)
        m_nSelected = rin;
    // A person still there is answered with the same number; another answer starts the search for
    // a replacement. When there is neither a next nor a previous one, m_nSelected becomes 0.
    if (m_nSelected > 0 && K5_GetRIN(m_nSelected, 114, 111) != m_nSelected) {
        const LONG next = K5_GetRIN(m_nSelected, 114, 109);
        m_nSelected = next > 0 ? next : std::max<LONG>(0, K5_GetRIN(m_nSelected, 114, 110));
    }
    m_nSelectedBox = 0;
    m_rows = ReadSummaryRows(kRowLimit);
    ShowStatusNumbers();
    if (m_hWnd)
        Invalidate(TRUE);
}

LRESULT CSummaryView::OnGetSelectedIndividual(WPARAM wParam, LPARAM)
{
    // BoxPerson gives 0 for the list kind, so that kind takes the marked person directly.
    const LONG rin = m_nViewType == 2 ? m_nSelected : BoxPerson(m_nSelectedBox);
    if (wParam != 1)
        return rin;
    // The view owns the record it hands out. The caller's pointer holds until the next request
    // with wParam 1, even one that fails, or until the view goes; the caller must not delete it.
    m_pSelectedObject.reset();
    if (rin <= 0)
        return 0;
    auto person = std::make_unique<CIndividual>();
    if (K5_GetRecord(rin, 100, person.get(), 0, 111, 0, 0) != 1)
        return 0;
    m_pSelectedObject = std::move(person);
    return (LRESULT)m_pSelectedObject.get();
}

LRESULT CSummaryView::OnReloadPedigree(WPARAM wParam, LPARAM lParam)
{
    // With 4 the person comes from an earlier 0x806A message, with 1 from lParam, and with 0 the
    // current one is loaded again. Other values do nothing.
    if (wParam == 4)
        LoadPerson(m_nNextPrimary);
    else if (wParam == 1)
        LoadPerson((LONG)lParam);
    else if (wParam == 0)
        LoadPerson(-1);
    return 0;
}

void CSummaryView::OnInitialUpdate()
{
    CJXApp* app = GetJXApp();
    m_rows = app && app->m_bFileOpen ? ReadSummaryRows(kRowLimit) : std::vector<SummaryRow>();
    // A view that replaces another on the document starts on its person.
    CJXDoc* doc = dynamic_cast<CJXDoc*>(GetDocument());
    // The remembered person wins, then the two header numbers in turn. The check for a person who
    // is gone comes after them, so a stale number falls through to the first row.
    m_nSelected = doc && doc->m_nRememberedIndividual > 0 ? doc->m_nRememberedIndividual : K5_GetHeaderDword730();
    if (m_nSelected <= 0)
        m_nSelected = K5_GetHeaderDword1626();
    if (m_nSelected > 0 && K5_GetRIN(m_nSelected, 114, 111) != m_nSelected)
        m_nSelected = 0;
    if (m_nSelected <= 0 && !m_rows.empty())
        m_nSelected = m_rows.front().rin;
    // The request is cleared before it is carried out, so it serves one view only.
    if (app && app->m_bMaximizeNextView) {
        app->m_bMaximizeNextView = false;
        if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(GetParent()))
            frame->ActivateFrame(SW_SHOWMAXIMIZED);
    }
    CView::OnInitialUpdate();
    ShowStatusNumbers();
}

void CSummaryView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CKyvView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    CJXApp* app = GetJXApp();
    if (app && bActivate && pActivateView == this) {
        app->m_pViews[m_nViewType] = this;
        app->m_nViewType = m_nViewType;
        ShowStatusNumbers();
    }
}

void CSummaryView::OnDestroy()
{
    CJXApp* app = GetJXApp();
    // Another view of the same type may have entered itself meanwhile; its entry must stay.
    if (app && app->m_pViews[m_nViewType] == this)
        app->m_pViews[m_nViewType] = nullptr;
    if (CJXDoc* doc = dynamic_cast<CJXDoc*>(GetDocument()))
        doc->m_nRememberedIndividual = m_nSelected;
    CView::OnDestroy();
}

void CSummaryView::ShowStatusNumbers()
{
    HWND main = GetMainWindowHandle();
    if (!main || m_nSelected <= 0)
        return;
    std::vector<int32_t> marriages;
    K5_GetRelationList(marriages, 101, 1, m_nSelected, 0);   // triples: marriage, husband, wife
    // Six numbers mean two marriages, and the first triple supplies the marriage shown. Without
    // one, pane 2 gets -1 and the child count stays 0.
    const LONG marriage = marriages.size() >= 3 ? marriages[0] : 0;
    std::vector<int32_t> children;
    if (marriage > 0)
        K5_GetRelationList(children, 108, 0, marriage, 0);
    ::SendMessageW(main, kMsgSetStatusText, 1, m_nSelected);
    ::SendMessageW(main, kMsgSetStatusText, 2, marriage > 0 ? marriage : -1);
    ::SendMessageW(main, kMsgSetStatusText, 3, (LPARAM)(marriages.size() / 3));
    ::SendMessageW(main, kMsgSetStatusText, 4, (LPARAM)children.size());
}

void CSummaryView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    CJXApp* app = GetJXApp();
    CFont font;
    CString face;
    int pixels = 15, weight = 400;
    ParseFontDescription(GetOptions().m_fonts[kFontPedSized], face, &pixels, &weight, nullptr, pDC->m_hDC);
    font.CreateFont(-pixels, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, face);
    // Declared after font and therefore destroyed before it, so the guard ends while the font
    // still exists.
    CSelectGuard keep(pDC->m_hDC, font.m_hObject);
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    ::SetTextColor(pDC->m_hDC, ::GetSysColor(COLOR_WINDOWTEXT));
    // At 15 pixels a line is 22 high: the three head lines start at 12, 34 and 56, and the rows at
    // 89.
    const int line = pixels + pixels / 2;
    int y = 12;
    // The system's text output: it reaches the glyphs of other scripts
    // through the face's linked fonts with their own advances.
    auto draw = [&](const CString& text, int x, int width, UINT align = DT_LEFT) {
        CRect r(x, y, x + width, y + line);
        ::DrawTextW(pDC->m_hDC, text, text.GetLength(), &r,
                    align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    };
    if (!app || !app->m_bFileOpen) {
        CString none;
        none.LoadString(IDS_NO_FAMILY_FILE);
        draw(none, 16, client.Width() - 32);
        return;
    }
    CString head, counts, later;
    head.Format(IDS_LEAST_VIEW_HEAD, app->m_strFilePath.c_str());
    counts.Format(IDS_LEAST_VIEW_COUNTS, K5_GetActiveRecordCount(100), K5_GetActiveRecordCount(102));
    later.LoadString(IDS_LEAST_VIEW_LATER);
    draw(head, 16, client.Width() - 32);
    y += line;
    draw(counts, 16, client.Width() - 32);
    y += line;
    draw(later, 16, client.Width() - 32);
    y += line + line / 2;
    const int nameX = 70, birthX = nameX + 300;
    for (const SummaryRow& row : m_rows) {
        // Rows below the window's lower edge are not drawn; there is no scrolling here.
        if (y > client.bottom)
            break;
        if (row.rin == m_nSelected) {
            pDC->FillSolidRect(CRect(8, y, client.right - 8, y + line), ::GetSysColor(COLOR_HIGHLIGHT));
            ::SetTextColor(pDC->m_hDC, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        CString rin;
        rin.Format(L"%ld", (long)row.rin);
        // Right-aligned in 16 to 60, which leaves 10 pixels before the names at 70.
        draw(rin, 16, nameX - 26, DT_RIGHT);
        draw(row.name.c_str(), nameX, birthX - nameX - 10);
        draw(row.birth.c_str(), birthX, client.right - birthX - 16);
        ::SetTextColor(pDC->m_hDC, ::GetSysColor(COLOR_WINDOWTEXT));
        y += line;
    }
}

void CSummaryView::OnUpdate(CView*, LPARAM, CObject*)
{
    CJXApp* app = GetJXApp();
    m_rows = app && app->m_bFileOpen ? ReadSummaryRows(kRowLimit) : std::vector<SummaryRow>();
    Invalidate(TRUE);
}
