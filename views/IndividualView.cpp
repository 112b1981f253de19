// views/IndividualView.cpp
// See IndividualView.h. The header control and the view's rows, drawing,
// sorting and type-ahead are here; the commands in IndividualViewCommands.cpp.
#include "views/IndividualView.h"

#include <algorithm>
#include <memory>

#include "base/ScopedHandles.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/TemplatePalette.h"
#include "edit/TemplatesPage.h"
#include "lang/KyvRes.h"
#include "lang/ids/listview.h"
#include "text/ScriptText.h"
#include "ui/AppServices.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "ui/Profile.h"
#include "views/FamilyData.h"
#include "views/FamilyViewHost.h"
#include "views/JXDoc.h"
#include "views/ListColumns.h"
#include "views/ViewShell.h"
#include "winshim/TextMessages.h"

namespace {

// Shared by the constructor, which reads the sort position and key from this section, and
// OnDestroy, which writes them back.
const wchar_t kSection[] = L"IndividualView";
const int kTabStripHeight = 30;   // pixels of the parent frame kept for the view tabs
const int kFitSampleRows = 400;   // rows whose cells the fitted columns measure at most

} // namespace

// ---- CIndividualHeaderCtrl ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CIndividualHeaderCtrl, CHeaderCtrl)
    ON_WM_RBUTTONDOWN()
    ON_NOTIFY_REFLECT(HDN_GETDISPINFOW, OnGetDispInfo)
    ON_NOTIFY_REFLECT(HDN_DIVIDERDBLCLICKW, OnDividerDblClick)
END_MESSAGE_MAP()

CAttribute* CIndividualHeaderCtrl::ColumnFieldOf(CAttribute& root, int column) { return ColumnField(root, column); }

// A stored template that fails to load, or loads with no columns, is replaced by the default one,
// so a damaged or empty profile entry still gives a usable list. SyncRow comes last because
// drawing and sorting read the fields of m_row, not those of m_template.
void CIndividualHeaderCtrl::LoadTemplate()
{
    m_template.Reset();
    if (!m_template.LoadFromProfile(GetColumnTemplateSection(), L"Template") ||
        ColumnCount(m_template) == 0) {
        CDefaultIndividualHeaderTemplate fresh;
        m_template.Copy(fresh);
    }
    SyncRow();
}

BOOL CIndividualHeaderCtrl::SaveTemplate()
{
    return m_template.SaveToProfile(GetColumnTemplateSection(), L"Template");
}

// The order is fetched again at position 0 or when the column count changed; other positions use
// the cached array. Callers therefore walk upwards from 0, which costs one query to the control
// per walk. With three columns and column 2 dragged to the front, m_order is {2, 0, 1}, so
// position 0 gives 2 and position 1 gives 0. The result is -1 outside the columns or while there
// is no header window.
int CIndividualHeaderCtrl::ColumnAtPosition(int position)
{
    const int count = m_hWnd ? GetItemCount() : 0;
    if (position == 0 || (int)m_order.size() != count) {
        m_order.assign((size_t)std::max(count, 0), 0);
        // If the control cannot report its order, columns are taken in index order.
        if (count > 0 && !GetOrderArray(m_order.data(), count))
            for (int i = 0; i < count; ++i)
                m_order[i] = i;
    }
    return position >= 0 && position < (int)m_order.size() ? m_order[position] : -1;
}

// Builds a second tree from clones of the fields, taken in display order, then swaps it in under
// m_template. Afterwards the template's column indexes follow the display positions, while the
// list control keeps its old indexes until BuildColumns runs.
void CIndividualHeaderCtrl::PutTemplateInColumnOrder()
{
    const int count = ColumnCount(m_template);
    CTemplate ordered;
    std::vector<CAttribute*> placed;
    for (int position = 0; position < count; ++position) {
        const int column = m_hWnd ? ColumnAtPosition(position) : position;
        CAttribute* field = GetTemplateField(column);
        if (!field)
            continue;
        // The clone's children are dropped because a child that is a column of its own gets its
        // turn in this loop and would otherwise stand in the template twice.
        CAttribute* copy = static_cast<CAttribute*>(field->Clone());
        copy->ClearChildren(TRUE);
        if (m_pView && m_pView->m_hWnd)
            copy->m_nColumnWidth = m_pView->GetListCtrl().GetColumnWidth(column);
        CAttribute* parent = &ordered;
        // The search runs backwards, so the copy goes under the nearest field before it that
        // accepts it. If A and then B are placed and both can contain the copy, B gets it; if
        // neither can, it goes directly under the root.
        for (auto it = placed.rbegin(); it != placed.rend(); ++it)
            if ((*it)->CanContain(copy)) {
                parent = *it;
                break;
            }
        parent->AddChild(copy);
        placed.push_back(copy);
    }
    // The old fields are replaced here, so the row object must be built again from the new ones.
    m_template.CopyChildrenFrom(ordered);
    SyncRow();
}

// The command ids double as string ids: the same number loads the item's text and comes back as
// the choice. TPM_RETURNCMD makes the menu return the id instead of sending WM_COMMAND, and a
// dismissed menu returns 0.
UINT CIndividualHeaderCtrl::TrackColumnMenu(POINT at)
{
    HMENU menu = ::CreatePopupMenu();
    const std::vector<UINT> commands = MissingColumnCommands(m_template, GetOptions().m_nShowORV != 0);
    for (UINT id : commands)
        ::AppendMenuW(menu, MF_STRING, id, LoadStringText(id).c_str());
    if (!commands.empty())
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, IDS_LIST_CUSTOMIZE_COLUMNS, LoadStringText(IDS_LIST_CUSTOMIZE_COLUMNS).c_str());
    // The menu wants screen coordinates, while the mouse message gave header client coordinates.
    ClientToScreen(&at);
    const UINT chosen = (UINT)::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, at.x, at.y, 0,
                                               m_hWnd, nullptr);
    ::DestroyMenu(menu);
    return chosen;
}

// The change reaches the list by way of the profile: the template is saved, the posted message
// runs OnRebuildColumns, and BuildColumns loads it again.
void CIndividualHeaderCtrl::AddColumn(UINT command)
{
    if (m_pView && m_pView->m_hWnd)
        PutTemplateInColumnOrder();   // the widths and order the user gave are kept
    // When no field was added, nothing is saved and no rebuild is asked for.
    if (!AddColumnField(m_template, command))
        return;
    // This must come before the rebuild message is handled, because BuildColumns reloads the
    // template from the profile and an unsaved column would be lost.
    SaveTemplate();
    SyncRow();
    if (m_pView && m_pView->m_hWnd)
        m_pView->PostMessage(kMsgRebuildColumns);
}

// The editor works on a clone, so its edits reach m_template only after IDOK. As in AddColumn, the
// save has to precede the rebuild, which is posted so that the columns are not deleted while this
// call is still running.
INT_PTR CIndividualHeaderCtrl::CustomizeColumns()
{
    if (m_pView && m_pView->m_hWnd)
        PutTemplateInColumnOrder();
    std::unique_ptr<CTemplate> copy(static_cast<CTemplate*>(m_template.Clone()));
    copy->SetTitle(m_template.GetTitle());
    CWnd* parent = m_pView ? static_cast<CWnd*>(m_pView) : this;
    const INT_PTR answer = RunTemplateEditor(parent, *copy, kPaletteIndividuals);
    if (answer != IDOK)
        return answer;
    m_template.Copy(*copy);
    SaveTemplate();
    SyncRow();
    if (m_pView && m_pView->m_hWnd)
        m_pView->PostMessage(kMsgRebuildColumns);
    return answer;
}

void CIndividualHeaderCtrl::OnRButtonDown(UINT, CPoint point)
{
    const UINT chosen = TrackColumnMenu(point);
    if (chosen == IDS_LIST_CUSTOMIZE_COLUMNS)
        CustomizeColumns();
    else if (chosen)
        AddColumn(chosen);
    if (m_pView)
        m_pView->Invalidate();
}

// The header asks for its texts and images here as it needs them. The text goes into the buffer
// the control supplies; lstrcpynW cuts a long caption to cchTextMax characters, terminator
// included.
void CIndividualHeaderCtrl::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMHDDISPINFOW*>(pNMHDR);
    CAttribute* field = GetColumnAttribute(info->iItem);
    if (field && (info->mask & HDI_TEXT) && info->pszText && info->cchTextMax > 0)
        lstrcpynW(info->pszText, field->GetCaption(), info->cchTextMax);
    // The sort state serves as the image index: if column 3 is the sorted one and its state is 2,
    // it shows image 2 while the other columns get 0. The comparison uses the header's mirror of
    // the sort column, which Refresh keeps up to date.
    if (info->mask & HDI_IMAGE)
        info->iImage = field && info->iItem == m_nSortColumn ? field->m_nSortState : 0;
    *pResult = 0;
}

// The default width is written to the stored field, to the row object's field and to the list
// control, so the three agree without a SyncRow.
void CIndividualHeaderCtrl::OnDividerDblClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const int column = reinterpret_cast<NMHEADERW*>(pNMHDR)->iItem;
    CAttribute* field = GetTemplateField(column);
    if (field && m_pView) {
        const int width = field->GetDefaultColumnWidth();
        field->m_nColumnWidth = width;
        if (CAttribute* shown = GetColumnAttribute(column))
            shown->m_nColumnWidth = width;
        m_pView->GetListCtrl().SetColumnWidth(column, width);
    }
    *pResult = 0;
}

// ---- CIndividualView: life -------------------------------------------------------------

IMPLEMENT_DYNCREATE(CIndividualView, CVirtualListView)

CIndividualView::CIndividualView()
{
    // No column exists yet, so neither value can be checked here; Refresh does that. BuildColumns
    // overwrites the position with -2, so once the columns are built it is the key that finds the
    // sorted field again.
    m_nSortColumn = Profile().GetInt(kSection, L"SortColumn", 0);
    m_nSortKey = (DWORD)Profile().GetInt(kSection, L"SortField", 0);
    m_header.m_pView = this;
}

CIndividualView::~CIndividualView() = default;

CJXDoc* CIndividualView::GetFamilyDoc() const { return dynamic_cast<CJXDoc*>(GetDocument()); }

LONG CIndividualView::RememberedIndividual()
{
    LONG rin = K5_GetHeaderDword730();
    if (rin <= 0)
        rin = K5_GetHeaderDword1626();
    return rin > 0 ? FindLiveIndividual(rin) : 0;
}

// A current individual already held by the document is kept, so a list opened beside or after
// another view starts at the same person. The file's remembered one is used only when the document
// has none.
int CIndividualView::OnCreate(LPCREATESTRUCTW lpcs)
{
    if (CVirtualListView::OnCreate(lpcs) == -1)
        return -1;
    CJXDoc* doc = GetFamilyDoc();
    if (doc && doc->m_nRememberedIndividual <= 0)
        doc->m_nRememberedIndividual = RememberedIndividual();
    if (CWnd* frame = GetParentFrame()) {
        // The strip is created in the frame, not in this view, since it lies above the view's
        // area. If creation fails the pointer is cleared and the view runs without tabs.
        m_pTabs.reset(new CViewTabStripWnd(2));
        if (!m_pTabs->CreateIn(frame, kTabStripHeight))
            m_pTabs.reset();
    }
    ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_AUTOARRANGE);
    GetListCtrl().SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
    MakeFont();
    return 0;
}

// The values set before parsing (13 pixels, normal weight, upright) are the starting defaults for
// the font description.
void CIndividualView::MakeFont()
{
    CString face;
    int pixels = 13, weight = FW_NORMAL;
    BYTE italic = 0;
    HDC screen = ::GetDC(nullptr);
    ParseFontDescription(GetOptions().m_fonts[kFontPedSized], face, &pixels, &weight, &italic, screen);
    ::ReleaseDC(nullptr, screen);
    delete m_pFont;
    m_pFont = new CFont;
    // A negative height asks for that character height rather than the cell height, so 13 pixels
    // is passed as -13.
    m_pFont->CreateFont(-pixels, 0, 0, 0, weight, italic, 0, 0, GetDialogCharset(), 0, 0, CLEARTYPE_QUALITY, 0, face);
    SetFont(m_pFont, TRUE);
}

// The header is subclassed and the columns are built before the base class call, because MFC's
// initial update leads to OnUpdate and so to Refresh, which needs columns to resolve the sort
// field and header items to fit.
void CIndividualView::OnInitialUpdate()
{
    if (HWND header = (HWND)SendMessage(LVM_GETHEADER)) {
        m_imageList.Create(AfxGetResourceHandle(), IDB_LIST_SORT_ARROWS, 16, 0, RGB(192, 192, 192));
        ::SendMessageW(header, HDM_SETIMAGELIST, 0, (LPARAM)m_imageList.m_hImageList);
        m_header.SubclassWindow(header);
        m_header.ModifyStyle(0, HDS_BUTTONS | HDS_HOTTRACK | HDS_FULLDRAG);
        BuildColumns();
        SetTimer(kTypeAheadTimer, 1000);
    }
    if (FamilyViewHost().TakeMaximizeRequest())
        if (CFrameWnd* frame = GetParentFrame())
            frame->ActivateFrame(SW_SHOWMAXIMIZED);
    CVirtualListView::OnInitialUpdate();
}

// Index 0 is deleted until none is left, since the remaining columns move down after each
// deletion. The template is then read from the profile, so unsaved changes to m_template do not
// survive this call.
void CIndividualView::BuildColumns()
{
    CListCtrl& list = GetListCtrl();
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);
    m_header.LoadTemplate();
    int counter = 0;
    m_header.m_row.InsertColumns(&list, counter);
    // -2 names no column, which forces Refresh to resolve the sort column from the key; the old
    // index could now belong to a different field.
    m_nSortColumn = -2;   // resolved again by the next refresh
    m_bFitColumns = true;
}

// Works in three steps: find the columns whose template width is -1, measure the cells of a sample
// of rows, then set each such column's width from its caption and widest cell. It returns early
// without a font, columns or rows, and when no column is left to fit.
void CIndividualView::FitColumnsToText()
{
    CListCtrl& list = GetListCtrl();
    const int columns = m_header.GetItemCount(), rows = list.GetItemCount();
    if (!m_pFont || columns <= 0 || rows <= 0)
        return;
    std::vector<int> widest(columns, 0);
    std::vector<bool> fit(columns, false);
    bool any = false;
    for (int c = 0; c < columns; ++c) {
        const CAttribute* field = m_header.GetTemplateField(c);
        fit[c] = field && field->m_nColumnWidth == -1;
        any = any || fit[c];
    }
    if (!any)
        return;
    HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ oldFont = ::SelectObject(dc, m_pFont->m_hObject);
    // The rows measured: every row of a short list; in a longer one the
    // individuals that follow the current one by record number, which lie
    // together in the file (rows spread over the list would each be read
    // from a different place of it).
    std::vector<int> measured;
    if (rows <= kFitSampleRows) {
        for (int row = 0; row < rows; ++row)
            measured.push_back(row);
    } else {
        const std::vector<int32_t>& byNumber = K5_GetRinOrder();
        const CJXDoc* doc = GetFamilyDoc();
        const int current = doc ? K5_GetRinOrderPosition(doc->m_nRememberedIndividual) : -1;
        // The window slides back near the end so that it still holds 400 entries. With 1000
        // individuals and the current one at position 900, last is 600 and entries 600 to 999 are
        // measured. An unknown current individual (-1) starts the window at 0.
        const int last = std::max((int)byNumber.size() - kFitSampleRows, 0);
        const int first = std::min(std::max(current, 0), last);
        for (int i = first; i < first + kFitSampleRows && i < (int)byNumber.size(); ++i) {
            // The sample is chosen by record number but cells are read by row, so each number is
            // translated through the sort order; numbers without a row in the list are skipped.
            const int row = GetOrderField()->GetRowOfRecord(byNumber[(size_t)i]);
            if (row >= 0 && row < rows)
                measured.push_back(row);
        }
    }
    for (const int row : measured) {
        // These objects are owned here and freed after each row, so measuring does not go through
        // GetItemObject as drawing does. A record that cannot be loaded gives null and is passed
        // over.
        std::unique_ptr<CObject> object(CreateItemObject(row));
        auto* holder = dynamic_cast<CIndividualHolder*>(object.get());
        if (!holder)
            continue;
        // The first column loads the row's fields (as DrawItem does).
        for (int position = 0; position < columns; ++position) {
            const int column = m_header.ColumnAtPosition(position);
            LVITEMW cell = {};
            cell.iItem = row;
            cell.iSubItem = column;
            holder->GetCellText(&m_header.m_row, &cell, nullptr, FALSE, position == 0);
            if (column >= 0 && column < columns && fit[column] && cell.pszText && *cell.pszText)
                widest[column] = std::max(widest[column], (int)GetTextExtentScriptSize(dc, cell.pszText,
                                                                                        lstrlenW(cell.pszText)).cx);
        }
    }
    ::SelectObject(dc, oldFont);
    RECT client = {};
    GetClientRect(&client);
    // Two fifths of the client width, but at least 150 pixels: 1000 pixels give a limit of 400,
    // and 300 pixels would give 120 and so use 150.
    const int most = std::max(150, (int)(client.right - client.left) * 2 / 5);
    const HFONT headerFont = (HFONT)m_header.SendMessage(WM_GETFONT);
    // Captions are drawn in the header's own font, so they are measured in it; the list font
    // stands in when the header reports none.
    const HGDIOBJ oldHeaderFont = ::SelectObject(dc, headerFont ? headerFont : (HFONT)m_pFont->m_hObject);
    // Each width set with the list drawing lays out and paints the list
    // and its header again; the list is drawn once, after the last.
    const CDrawingHold hold(*this);
    for (int c = 0; c < columns; ++c) {
        if (!fit[c])
            continue;
        CAttribute* field = m_header.GetColumnAttribute(c);
        const CString caption = field ? field->GetCaption() : CString();
        // The caption with the header's margins (6 pixels each side) and,
        // when sortable, its 16-pixel arrow with margins of its own.
        const int captionWidth = (int)GetTextExtentScriptString(dc, caption).cx + 12 +
                                 (field && field->m_nSortState ? 28 : 0);
        // The cell's text with its 5-pixel insets and the grid line.
        const int width = std::min(most, std::max({captionWidth, widest[c] + 12, 30}));
        // With a limit of 400, a sortable caption of 60 pixels needs 60 + 12 + 28 = 100 and a
        // widest cell of 180 needs 192, so the column gets 192; a cell of 500 would be cut to 400.
        // The template keeps its -1 until PutTemplateInColumnOrder copies the shown width, and
        // from then on the column counts as sized.
        list.SetColumnWidth(c, width);
    }
    ::SelectObject(dc, oldHeaderFont);
    ::ReleaseDC(m_hWnd, dc);
}

// Sender and hint are ignored: any document update rebuilds the whole list state.
void CIndividualView::OnUpdate(CView*, LPARAM, CObject*) { Refresh(); }

void CIndividualView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CVirtualListView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (bActivate && pActivateView == this) {
        FamilyViewHost().ViewActivated(this, 2);
        if (IViewShell* shell = GetViewShell())
            shell->SyncViewDocument(this);
        ShowStatusPanes();
    }
}

// The order matters. Column widths and the selected row are read from the live controls, so the
// template is saved and the current individual stored before the base class handler runs. The
// type-ahead label is a child of the header and goes before the header is released.
void CIndividualView::OnDestroy()
{
    KillTimer(kTypeAheadTimer);
    EndTypeAhead();
    Profile().WriteInt(kSection, L"SortColumn", m_nSortColumn);
    Profile().WriteInt(kSection, L"SortField", (int)m_nSortKey);
    if (m_header.m_hWnd) {
        m_header.PutTemplateInColumnOrder();
        m_header.SaveTemplate();
        m_header.UnsubclassWindow();
    }
    // Without a selection this stores 0, and the next list's OnCreate then falls back to the
    // file's remembered individual.
    if (CJXDoc* doc = GetFamilyDoc())
        doc->m_nRememberedIndividual = SelectedRin();
    if (m_pTabs && m_pTabs->m_hWnd)
        m_pTabs->DestroyWindow();
    m_pTabs.reset();
    CVirtualListView::OnDestroy();
    FamilyViewHost().ViewGone(this, 2);
    ResetCache();
}

// The stored "Windows" key is removed whether or not this view is active; the exchange itself is
// made only by the frame's active view.
LRESULT CIndividualView::OnRecreate(WPARAM, LPARAM)
{
    if (CWinApp* app = AfxGetApp()) {
        scoped::Key profile(app->GetAppRegistryKey());
        if (profile.Get())
            ::RegDeleteTreeW(profile.Get(), L"Windows");
    }
    CFrameWnd* frame = GetParentFrame();
    if (!frame || frame->GetActiveView() != this)
        return 0;
    // This view is destroyed by the exchange: nothing of it is touched after.
    ReplaceFrameView(frame, RUNTIME_CLASS(CIndividualView));
    return 0;
}

// The view leaves the top of its frame to the view tabs.
LRESULT CIndividualView::OnWindowPosChanging(WPARAM, LPARAM lParam)
{
    // A top of 0 marks a position that has not yet been moved below the tabs. A request for y 0,
    // height 600 becomes y 30, height 570, and the strip takes the 30 pixels above at the same
    // width. A request already at y 30 passes unchanged, so the shift is not applied twice.
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!(pos->flags & SWP_NOMOVE) && !(pos->flags & SWP_NOSIZE) && pos->y == 0 && GetParentFrame()) {
        pos->y += kTabStripHeight;
        pos->cy = std::max(0, pos->cy - kTabStripHeight);
        if (m_pTabs && m_pTabs->m_hWnd)
            m_pTabs->MoveWindow(pos->x, 0, pos->cx, kTabStripHeight);
    }
    return Default();
}

// The colours are read from the options at every paint, so a changed setting shows at the next
// one. They must be set before Default, which has the control draw its rows through DrawItem.
void CIndividualView::OnPaint()
{
    const COptions& o = GetOptions();
    m_crSelectedBack = o.m_colors[kColorSelectedNameBackground];
    m_crBack = o.m_colors[kColorNameBackground];
    m_crSelectedText = o.m_colors[kColorSelectedNameText];
    m_crText = o.m_colors[kColorNameText];
    Default();
}

BOOL CIndividualView::OnEraseBkgnd(CDC* pDC)
{
    RECT r = {};
    GetClientRect(&r);
    HBRUSH brush = ::CreateSolidBrush(GetOptions().m_colors[kColorNameBackground]);
    ::FillRect(pDC->m_hDC, &r, brush);
    ::DeleteObject(brush);
    // Tells Windows the background is done, so no other brush is painted over it.
    return TRUE;
}

// ---- Rows ------------------------------------------------------------------------------

CAttribute* CIndividualView::GetOrderField()
{
    static CIdAttribute byNumber;   // record-number order when no column can sort
    // Row count, row to record, record to row and text lookup all go through the one field
    // returned here, which keeps them in the same order. It is a field of m_row, so a changed sort
    // state takes effect only after SyncRow.
    CAttribute* field = m_header.GetColumnAttribute(m_nSortColumn);
    return field && field->m_nSortState ? field : &byNumber;
}

int CIndividualView::GetRowCount() { return GetOrderField()->GetRowCount(); }

// The limit is the count the control was last given, not the field's current one, so a row the
// control does not have yields 0.
LONG CIndividualView::GetRecordOfRow(int row)
{
    if (row < 0 || row >= GetListCtrl().GetItemCount())
        return 0;
    const LONG rin = GetOrderField()->GetRecordOfRow(row);
    return rin > 0 ? rin : 0;
}

// Checks the sort column first, because the count and the current person's row both depend on the
// order field. Then it sets the count, empties the cache, fits new columns and selects the current
// row, in that sequence.
void CIndividualView::Refresh()
{
    if (!m_hWnd)
        return;
    CJXDoc* doc = GetFamilyDoc();
    const LONG current = doc ? doc->m_nRememberedIndividual : 0;
    // Keeps (1): the remembered field, wherever it stands now; a stored
    // position without a field key counts while it names a sortable field.
    CAttribute* field = m_header.GetColumnAttribute(m_nSortColumn);
    // The column is looked up again when it has no field, when its field cannot sort, or when a
    // different field now stands there than the key names. A key of 0 skips the last test.
    if (!field || !field->m_nSortState || (m_nSortKey && field->GetKey() != m_nSortKey)) {
        m_nSortColumn = ResolveSortColumn(m_header.m_row, m_nSortKey);
        field = m_header.GetColumnAttribute(m_nSortColumn);
    }
    m_nSortKey = field ? field->GetKey() : 0;
    // Must be set before the header repaints, since OnGetDispInfo places the arrow by it.
    m_header.m_nSortColumn = m_nSortColumn;
    CAttribute* order = GetOrderField();
    const int count = m_header.m_hWnd ? order->GetRowCount() : 0;
    {
        // The new row count (its scroll bar), fitted columns and bringing
        // the current row into view would each paint the list: it is
        // painted once, after them.
        const CDrawingHold hold(*this);
        // The flag stops the control from repainting by itself; the Invalidate calls at the end do
        // that once.
        SendMessage(LVM_SETITEMCOUNT, (WPARAM)count, LVSICF_NOINVALIDATEALL);
        ResetCache();   // keeps (4)
        if (count > 0 && m_bFitColumns) {
            // Cleared only when there are rows to measure. An empty list keeps the request, and
            // its columns are fitted at the first refresh that brings rows.
            m_bFitColumns = false;
            FitColumnsToText();
        }
        if (count > 0) {
            // With no current individual, or one that has no row in this order, the first row is
            // selected.
            int row = current > 0 ? order->GetRowOfRecord(current) : 0;
            SelectItem(row < 0 ? 0 : row, TRUE);
        }
    }
    Invalidate(TRUE);
    if (m_header.m_hWnd)
        m_header.Invalidate(TRUE);
}

// The number travels through the document: Refresh reads it back from there to choose the row.
void CIndividualView::MakeCurrent(LONG rin)
{
    if (CJXDoc* doc = GetFamilyDoc())
        doc->m_nRememberedIndividual = rin;
    Refresh();
}

// The caller receives a new object and must free it, as FitColumnsToText does. Null means there is
// no header window, no record for the row, or a record that failed to load; DrawItem then leaves
// the row unpainted.
CObject* CIndividualView::CreateItemObject(int row)
{
    if (!m_header.m_hWnd)
        return nullptr;
    const LONG rin = GetRecordOfRow(row);
    if (rin <= 0)
        return nullptr;
    CIndividual* person = new CIndividual;
    if (!person->Load(rin)) {
        delete person;
        return nullptr;
    }
    return new CIndividualHolder(person);
}

CIndividual* CIndividualView::SelectedIndividual()
{
    return dynamic_cast<CIndividual*>(GetItemRecord(GetFirstSelectedIndex()));
}

LONG CIndividualView::SelectedRin()
{
    CIndividual* person = SelectedIndividual();
    return person ? person->GetRecordNumber() : 0;
}

// Requests that report just a focus or selection change, without ODA_DRAWENTIRE, are ignored.
// Cells are walked in display order, each starting where the last one ended. Cells out of sight
// still have their text fetched, because the first position loads the fields for the whole row.
void CIndividualView::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (!dis || !(dis->itemAction & ODA_DRAWENTIRE) || !m_pFont)
        return;
    auto* holder = dynamic_cast<CIndividualHolder*>(GetItemObject((int)dis->itemID));
    if (!holder)
        return;
    HDC dc = dis->hDC;
    const bool selected = (GetListCtrl().GetItemState((int)dis->itemID, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    RECT client = {};
    GetClientRect(&client);
    HGDIOBJ oldFont = ::SelectObject(dc, m_pFont->m_hObject);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const int columns = m_header.GetItemCount();
    int right = dis->rcItem.left - 1;   // the edge before the first cell
    bool filled = false;
    for (int position = 0; position < columns; ++position) {
        const int column = m_header.ColumnAtPosition(position);
        LVITEMW cell = {};
        cell.iItem = (int)dis->itemID;
        cell.iSubItem = column;
        int alignment = 0;
        holder->GetCellText(&m_header.m_row, &cell, &alignment, selected, position == 0);
        // With the row starting at 0 and widths of 100 and 80, the cells span 0 to 99 and 100 to
        // 179.
        RECT r = {right + 1, dis->rcItem.top, right + 1 + GetListCtrl().GetColumnWidth(column) - 1,
                  dis->rcItem.bottom};
        right = r.right;
        // A cell is visible if its left edge or its right edge lies in the client area, or if it
        // is wider than the area and covers it on both sides.
        const bool inBand = (r.left >= 0 && r.left <= client.right) || (r.right >= 0 && r.right <= client.right) ||
                            (r.left < 0 && r.right > client.right);
        if (!inBand)
            continue;
        // The background of the whole row is filled once, at the first visible cell; filling it
        // again later would erase texts already drawn.
        if (!filled) {
            RECT row = dis->rcItem;
            HBRUSH brush = ::CreateSolidBrush(selected ? m_crSelectedBack : m_crBack);
            ::FillRect(dc, &row, brush);
            ::DeleteObject(brush);
            ::SetTextColor(dc, selected ? m_crSelectedText : m_crText);
            filled = true;
        }
        if (cell.pszText && *cell.pszText) {
            // The program's one text path reaches the glyphs of other
            // scripts (Hangul, CJK) through the face's linked fonts, as the
            // family view's boxes do; the cell is inset by 5 pixels each side.
            RECT inset = {r.left + 5, r.top, r.right - 5, r.bottom};
            DrawTextInRectScript(dc, cell.pszText, inset,
                                 (alignment == 2 ? kScriptRight : 0) | kScriptVCenter | kScriptEllipsis);
        }
    }
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
}

// ---- Sorting and type-ahead -----------------------------------------------------------------

void CIndividualView::SortByColumn(int column)
{
    // The typed text was meant for the old sort column, and its label sits over that column's
    // header item.
    EndTypeAhead();
    CAttribute* field = m_header.GetTemplateField(column);
    if (!field || field->m_nSortState == 0)
        return;
    // Storing the selected person first lets Refresh find the same person at the new row, so the
    // selection follows the individual and not the position.
    if (CJXDoc* doc = GetFamilyDoc())
        if (const LONG rin = SelectedRin())
            doc->m_nRememberedIndividual = rin;
    // A click on the column the rows are sorted by turns its direction; the
    // first click on another column sorts by it from the start (A to Z,
    // lowest number first), as a user expects of a header.
    if (column == m_nSortColumn)
        field->m_nSortState = field->m_nSortState == 1 ? 2 : 1;
    else
        field->m_nSortState = 1;
    // The state was changed in the template, which is what gets saved. The row object must take it
    // over before Refresh, because GetOrderField reads the direction from there.
    m_header.SyncRow();
    m_nSortColumn = column;
    m_nSortKey = field->GetKey();
    Refresh();
}

// GetItemRect answers in header client coordinates, and the label is a child of the header, so no
// conversion is needed. Without a header the rectangle is empty.
RECT CIndividualView::TypeAheadLabelRect()
{
    RECT item = {};
    if (m_header.m_hWnd)
        m_header.GetItemRect(m_nSortColumn, &item);
    return item;
}

void CIndividualView::TypeAheadChar(wchar_t ch)
{
    m_strTypeAhead += ch;
    ShowTypeAhead();
}

// Removing the last character leaves an empty text, which ShowTypeAhead treats as the end of the
// type-ahead.
void CIndividualView::TypeAheadBackspace()
{
    if (!m_strTypeAhead.IsEmpty())
        m_strTypeAhead.Delete(m_strTypeAhead.GetLength() - 1);
    ShowTypeAhead();
}

void CIndividualView::ShowTypeAhead()
{
    if (m_strTypeAhead.IsEmpty()) {
        EndTypeAhead();
        return;
    }
    // Text that matches nothing leaves the selection where it is; the label still shows what was
    // typed, so it can be corrected with Backspace.
    const int row = GetOrderField()->FindRowOfText(m_strTypeAhead);
    if (row > -1 && row < GetListCtrl().GetItemCount())
        SelectItem(row, TRUE);
    m_nTypeAheadTicks = 0;
    const RECT r = TypeAheadLabelRect();
    // The label is made at the first typed character and reused until EndTypeAhead. If its window
    // cannot be created the object remains without a handle, which the next test catches, and the
    // search works without a label.
    if (!m_pTypeAheadLabel && m_header.m_hWnd) {
        m_pTypeAheadLabel.reset(new CLabelCtrl);
        if (m_pTypeAheadLabel->CreateEx(WS_EX_TOPMOST, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, r,
                                        &m_header, kTypeAheadLabelId))
            m_pTypeAheadLabel->SetFont(m_pFont, FALSE);
    }
    if (m_pTypeAheadLabel && m_pTypeAheadLabel->m_hWnd) {
        // The sorted column's item may have moved or changed its width.
        m_pTypeAheadLabel->MoveWindow(&r, TRUE);
        m_pTypeAheadLabel->SendMessage(WM_SETTEXTU, 0, (LPARAM)(const wchar_t*)m_strTypeAhead);
        m_pTypeAheadLabel->UpdateWindow();
    }
}

// May be called when no type-ahead is running; it then changes nothing. The window is destroyed
// before its object is released.
void CIndividualView::EndTypeAhead()
{
    m_strTypeAhead.Empty();
    if (m_pTypeAheadLabel) {
        if (m_pTypeAheadLabel->m_hWnd)
            m_pTypeAheadLabel->DestroyWindow();
        m_pTypeAheadLabel.reset();
    }
}

void CIndividualView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTypeAheadTimer) {
        Default();
        return;
    }
    // The timer runs all the time, and each typed character sets the count back to 0. At tick 10
    // the test 10 > 10 still fails; tick 11 ends it, so the text lasts between 10 and 11 seconds
    // after the last key.
    if (++m_nTypeAheadTicks > kTypeAheadTicks && (m_pTypeAheadLabel || !m_strTypeAhead.IsEmpty()))
        EndTypeAhead();
}

// Default is not called, so the list control's own search by typed letters does not compete with
// this one. Control characters such as those of Enter and Escape are dropped here, having been
// handled in OnKeyDown.
void CIndividualView::OnChar(UINT nChar, UINT, UINT)
{
    // Printable characters feed the type-ahead; Backspace is a key (OnKeyDown).
    if (nChar >= 0x20 && nChar != 0x7F)
        TypeAheadChar((wchar_t)nChar);
}

void CIndividualView::OnKeyDown(UINT nChar, UINT, UINT)
{
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    // A plain movement key selects its row here: the list control's own
    // handling clears the selection by walking every row, a second in a
    // list of a million. Shift (extending the selection) and Ctrl (moving
    // the focus alone) keep the control's handling.
    if (!ctrl && ::GetKeyState(VK_SHIFT) >= 0) {
        // A negative row means the key is not a movement key, and the switch below decides about
        // it.
        const int row = RowForMoveKey(nChar);
        if (row >= 0) {
            SelectItem(row, TRUE);
            return;
        }
    }
    switch (nChar) {
    case VK_BACK: TypeAheadBackspace(); return;
    case VK_RETURN: EditSelected(); return;
    case VK_ESCAPE: EndTypeAhead(); return;
    case VK_DELETE: DeleteSelected(); return;
    // Ctrl+End selects the last row, and an empty list selects nothing. Without Ctrl, a Home or
    // End that gets this far, such as Shift+End, breaks out to Default so the control can extend
    // the selection.
    case VK_END:
        if (ctrl) {
            if (const int count = GetListCtrl().GetItemCount())
                SelectItem(count - 1, TRUE);
            return;
        }
        break;
    case VK_HOME:
        if (ctrl) {
            GoToRemembered();
            return;
        }
        break;
    default: break;
    }
    Default();
}

void CIndividualView::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    // iSubItem is the column index, not the display position, so it fits GetTemplateField even
    // after columns were dragged.
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}

// Runs the posted half of AddColumn and CustomizeColumns. UpdateAllViews with no sender includes
// this view, so its Refresh comes through OnUpdate and then resolves the sort column and fits the
// new columns; without a document it is called directly.
LRESULT CIndividualView::OnRebuildColumns(WPARAM, LPARAM)
{
    BuildColumns();
    if (CDocument* doc = GetDocument())
        doc->UpdateAllViews(nullptr);
    else
        Refresh();
    return 0;
}
