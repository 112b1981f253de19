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

IMPLEMENT_DYNAMIC(CSummaryView, CKyvView)
IMPLEMENT_DYNCREATE(CFamilySummaryView, CSummaryView)
IMPLEMENT_DYNCREATE(CPedigreeSummaryView, CSummaryView)
IMPLEMENT_DYNCREATE(CListSummaryView, CSummaryView)

BEGIN_MESSAGE_MAP(CSummaryView, CKyvView)
    ON_WM_DESTROY()
    ON_MESSAGE(0x806E, OnGetSelectedIndividual)
END_MESSAGE_MAP()

namespace {

const int kRowLimit = 60;

std::wstring Text(const CString& s) { return std::wstring((const wchar_t*)s, s.GetLength()); }

} // namespace

std::vector<SummaryRow> ReadSummaryRows(int limit)
{
    std::vector<SummaryRow> rows;
    for (LONG n = K5_GetRIN(0L, 114, 109); n > 0 && (int)rows.size() < limit; n = K5_GetRIN(n, 114, 112)) {
        CIndividual ind;
        if (K5_GetRecord(n, 100, &ind, 0, 111, 0, 0) != 1)
            continue;
        SummaryRow row;
        row.rin = n;
        row.name = Text(ind.GetNameText(kNamePrimary));
        for (wchar_t& c : row.name)
            if (c == L'/')
                c = L' ';
        std::wstring date = Text(ind.GetBirth().GetDate().GetDisplayString());
        std::wstring place = Text(ind.GetBirth().GetPlace().GetText());
        row.birth = date + (date.empty() || place.empty() ? L"" : L", ") + place;
        rows.push_back(row);
    }
    return rows;
}

void CSummaryView::OnInitialUpdate()
{
    CJXApp* app = GetJXApp();
    m_rows = app && app->m_bFileOpen ? ReadSummaryRows(kRowLimit) : std::vector<SummaryRow>();
    m_nSelected = K5_GetHeaderDword730();
    if (m_nSelected <= 0)
        m_nSelected = K5_GetHeaderDword1626();
    if (m_nSelected <= 0 && !m_rows.empty())
        m_nSelected = m_rows.front().rin;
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
    if (app && app->m_pViews[m_nViewType] == this)
        app->m_pViews[m_nViewType] = nullptr;
    CView::OnDestroy();
}

void CSummaryView::ShowStatusNumbers()
{
    HWND main = GetMainWindowHandle();
    if (!main || m_nSelected <= 0)
        return;
    std::vector<int32_t> marriages;
    K5_GetRelationList(marriages, 101, 1, m_nSelected, 0);   // triples: marriage, husband, wife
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
    CSelectGuard keep(pDC->m_hDC, font.m_hObject);
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    ::SetTextColor(pDC->m_hDC, ::GetSysColor(COLOR_WINDOWTEXT));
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
        if (y > client.bottom)
            break;
        if (row.rin == m_nSelected) {
            pDC->FillSolidRect(CRect(8, y, client.right - 8, y + line), ::GetSysColor(COLOR_HIGHLIGHT));
            ::SetTextColor(pDC->m_hDC, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        CString rin;
        rin.Format(L"%ld", (long)row.rin);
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
