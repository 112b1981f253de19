// media/ScrapbookDlg.cpp
// The scrapbook of an individual; see ScrapbookDlg.h.
#include "media/ScrapbookDlg.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/engine/FamilyFile.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "media/MediaItemDlg.h"
#include "media/MediaItems.h"
#include "media/MediaPlayback.h"
#include "media/MediaServices.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "text/TextHelpers.h"

#include <climits>
#include <commctrl.h>
#include "winshim/PrivateMessages.h"

namespace {

// Runs the dialog that lists one person's media items and lets the user change them in memory
// before they are stored. OnInitDialog fills m_items and the list box, and from then on line i of
// the box must stay item i of m_items. A handler changes m_items first, then rewrites the affected
// lines, and SelectLine brings the text fields and buttons up to date. The preview is separate:
// RefreshPreview loads and scales the selected picture once, and OnPaint only draws the result.
// OnOK is the one place that stores the list, and OnCancel passes through it when the user answers
// yes.
constexpr int kCaptionChars = 60;
constexpr int kCaptionWidth = 480;

// Its function pointers are null until SetScrapbookWindows copies a set in, so UpdateButtons and
// the handlers that call them test each pointer first.
ScrapbookWindows g_windows;

using texthelp::Str;   // the language library's string by id

// Only bit 0 of the flag value counts; other bits that may be set do not make the file read-only
// here.
bool ReadOnlyFile() { return (GetFamilyFileReadOnlyFlag() & 1) != 0; }

} // namespace

// A double click and the Show button share OnShow, so that handler cannot rely on the button's
// disabled state and makes its own checks.
BEGIN_MESSAGE_MAP(CScrapbookDlg, CKyvDialog)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_LBN_SELCHANGE(IDC_SCRAP_LIST, OnSelChange)
    ON_LBN_DBLCLK(IDC_SCRAP_LIST, OnShow)
    ON_BN_CLICKED(IDC_SCRAP_SHOW_PREVIEW, OnPreviewCheck)
    ON_BN_CLICKED(IDC_SCRAP_ADD, OnAdd)
    ON_BN_CLICKED(IDC_SCRAP_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_SCRAP_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_SCRAP_PRIMARY, OnPrimary)
    ON_BN_CLICKED(IDC_SCRAP_SHOW, OnShow)
    ON_BN_CLICKED(IDC_SCRAP_CROP, OnCrop)
    ON_BN_CLICKED(IDC_SCRAP_SLIDE_SHOW, OnSlideShow)
    ON_BN_CLICKED(IDC_SCRAP_VIEW, OnScrapbookView)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SCRAP_MOVE, OnMove)
    ON_MESSAGE(kMsgMediaLocated, OnLocated)
    ON_MESSAGE(kMsgChooserOpens, OnChooserOpens)
    ON_MESSAGE(kMsgChooserClosed, OnChooserClosed)
    ON_MESSAGE(kMsgScrapbookFirstPreview, OnFirstPreview)
END_MESSAGE_MAP()

void SetScrapbookWindows(const ScrapbookWindows& windows) { g_windows = windows; }
const ScrapbookWindows& GetScrapbookWindows() { return g_windows; }

CScrapbookDlg::CScrapbookDlg(CIndividual* pIndividual, CWnd* pParent)
    : CKyvDialog(IDD_SCRAPBOOK, pParent), m_pIndividual(pIndividual)
{
    // Owner 0 is what the rest of the class tests: OnInitDialog then loads nothing and OnOK stores
    // nothing.
    m_nOwner = pIndividual ? (int32_t)pIndividual->GetRecordNumber() : 0;
    m_strCaption = pIndividual ? pIndividual->FormatDisplayName(GetOptions().m_nAppendVal, kCaptionChars, kCaptionWidth,
                                                                 nullptr)
                               : Str(IDS_SCRAP_NO_INDIVIDUAL);
}

// ---- Initialisation -----------------------------------------------------------

BOOL CScrapbookDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    // The stops match the two tabs of FormatScrapbookLine: the type word starts at 6 and the title
    // at 50, both in dialog units.
    const int tabs[2] = {6, 50};
    Send(IDC_SCRAP_LIST, LB_SETTABSTOPS, 2, (LPARAM)tabs);
    ::CheckDlgButton(m_hWnd, IDC_SCRAP_SHOW_PREVIEW, GetMultimediaPreviewState() ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_SCRAP_CAPTION, m_strCaption);
    // Reversed range: the up arrow gives a negative change, which moves up.
    Send(IDC_SCRAP_MOVE, UDM_SETRANGE32, 100, 0);
    // The position rests in the middle of the range. OnMove refuses each change, so it stays at 50
    // and neither arrow ever runs into an end.
    Send(IDC_SCRAP_MOVE, UDM_SETPOS32, 0, 50);
    if (m_nOwner != 0) {
        CFamilyFile* engine = K5_GetEngine();
        const int32_t link = GetMediaItemLink(m_nOwner, m_nOwnerKind);
        // Attach frees a list handed in earlier, so SetItemList only has a lasting effect when
        // there is no owner. An owner without a link gets an empty list.
        m_items.Attach(link > 0 ? engine->GetMediaItems(link, INT_MAX) : nullptr);
    }
    // LB_ADDSTRING appends only while the list box has no LBS_SORT style; a sorted box would break
    // the match between lines and items.
    for (int line = 0; line < m_items.Count(); ++line)
        Send(IDC_SCRAP_LIST, LB_ADDSTRING, 0, (LPARAM)(const wchar_t*)m_items.LineText(line));
    if (m_items.Count() > 0) {
        // The first preview is posted rather than loaded here, so initialisation finishes without
        // waiting for a picture to be read. Until the message arrives m_nPreviewLine stays -1.
        SelectLine(0);
        ::PostMessageW(m_hWnd, kMsgScrapbookFirstPreview, 0, 0);
    } else {
        UpdateButtons();
    }
    return TRUE;
}

LRESULT CScrapbookDlg::OnFirstPreview(WPARAM, LPARAM)
{
    RefreshPreview();
    InvalidatePreview();
    return 0;
}

// ---- Lines and buttons ---------------------------------------------------------

LRESULT CScrapbookDlg::Send(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
}

// Without a selection this is LB_ERR, which is -1; CScrapbookItems::Item answers null for it, so
// callers need only test the item.
int CScrapbookDlg::SelectedLine() const { return (int)::SendDlgItemMessageW(m_hWnd, IDC_SCRAP_LIST, LB_GETCURSEL, 0, 0); }

// A list box has no message to change a line's text, so the line is removed and put back at the
// same index. Removing the selected line loses the selection, so callers follow with SelectLine.
void CScrapbookDlg::SetLine(int line)
{
    Send(IDC_SCRAP_LIST, LB_DELETESTRING, (WPARAM)line);
    Send(IDC_SCRAP_LIST, LB_INSERTSTRING, (WPARAM)line, (LPARAM)(const wchar_t*)m_items.LineText(line));
}

void CScrapbookDlg::ShowSelected()
{
    const CMediaItem* item = m_items.Item(SelectedLine());
    SetDlgItemText(IDC_SCRAP_PATH, item ? GetMediaPathPart(item->m_path) : CString());
    SetDlgItemText(IDC_SCRAP_DESCRIPTION, item ? item->m_note : CString());
}

// LB_SETCURSEL sends no LBN_SELCHANGE, so OnSelChange does not run and the fields and buttons are
// updated here. The preview is left to the caller, because a moved or re-marked item needs no
// reload. Line -1 clears the selection.
void CScrapbookDlg::SelectLine(int line)
{
    Send(IDC_SCRAP_LIST, LB_SETCURSEL, (WPARAM)line);
    ShowSelected();
    UpdateButtons();
}

// Works out every state afresh from the list, the selection, the read-only flag and the installed
// windows, so it has to run after a change to any of them.
void CScrapbookDlg::UpdateButtons()
{
    const bool readOnly = ReadOnlyFile();
    const bool any = m_items.Count() > 0;
    const int line = SelectedLine();
    const CMediaItem* item = m_items.Item(line);
    auto enable = [this](int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on); };
    if (m_items.m_bModified) SetDlgItemText(IDCANCEL, Str(IDS_SCRAP_CLOSE));
    // An emptied list can still be stored: after the last item is deleted nothing is left to show,
    // but the modified flag keeps OK enabled.
    enable(IDOK, !readOnly && (any || m_items.m_bModified));
    const bool picture = item && item->m_cType == 'P';
    const bool primary = m_items.IsPrimaryLine(line);
    SetDlgItemText(IDC_SCRAP_PRIMARY, Str(primary ? IDS_SCRAP_CLEAR_PRIMARY : IDS_SCRAP_SET_PRIMARY));
    // A line that is already primary can be cleared; otherwise only pictures and sounds qualify,
    // so the button is off for a video.
    enable(IDC_SCRAP_PRIMARY, item && !readOnly && (primary || item->m_cType == 'P' || item->m_cType == 'S'));
    SetDlgItemText(IDC_SCRAP_SHOW, Str(picture || !item ? IDS_SCRAP_SHOW : IDS_SCRAP_PLAY));
    // Sound and video need no installed window, so only a picture depends on showPicture.
    enable(IDC_SCRAP_SHOW, item && (!picture || g_windows.showPicture));
    enable(IDC_SCRAP_CROP, picture && g_windows.cropAndSize);
    enable(IDC_SCRAP_EDIT, item != nullptr);
    enable(IDC_SCRAP_DELETE, item && !readOnly);
    enable(IDC_SCRAP_ADD, !readOnly);
    enable(IDC_SCRAP_SHOW_PREVIEW, any);
    // These two depend on the whole list and not on the selected line: one flagged item anywhere
    // is enough.
    enable(IDC_SCRAP_VIEW, m_items.AnyHasFlag(kMediaFlagScrapbook) && g_windows.scrapbookView);
    enable(IDC_SCRAP_SLIDE_SHOW, m_items.AnyHasFlag(kMediaFlagSlideShow) && g_windows.slideShow);
}

// ---- Preview ----------------------------------------------------------------------

RECT CScrapbookDlg::PreviewRect() const
{
    // The frame's screen rectangle is mapped to client coordinates because the picture is drawn on
    // the dialog itself, and the inset keeps it off the frame's border.
    RECT r{};
    HWND frame = ::GetDlgItem(m_hWnd, IDC_SCRAP_PREVIEW);
    ::GetWindowRect(frame, &r);
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
    ::InflateRect(&r, -2, -2);
    return r;
}

void CScrapbookDlg::InvalidatePreview()
{
    const RECT r = PreviewRect();
    ::InvalidateRect(m_hWnd, &r, TRUE);
}

void CScrapbookDlg::RefreshPreview()
{
    // The old picture goes first and the line is set to -1, so each early return below leaves an
    // empty preview that claims no line. OnSelChange then tries again the next time that line is
    // selected.
    m_preview.Free();
    m_nPreviewLine = -1;
    const int line = SelectedLine();
    const CMediaItem* item = m_items.Item(line);
    if (!item || item->m_cType != 'P' || ::IsDlgButtonChecked(m_hWnd, IDC_SCRAP_SHOW_PREVIEW) != BST_CHECKED) return;
    CWaitCursor wait;
    const CString discId = GetMediaVolumeId(item->m_path);
    if (!m_preview.Load(ResolveMediaPath(*item), discId, item->m_nRecord, nullptr, 1)) return;
    // The item's mirrors and turns are applied before the fit, since a quarter turn swaps width
    // and height and so changes the proportions to fit.
    SetTransformsFromItem(m_preview, *item);
    m_preview.ApplyTransforms();
    RECT r = PreviewRect();
    m_preview.FitRectToImage(r, 0);
    // The plain size operation: the preview is small and drawn often.
    const int32_t scaleType = m_preview.m_nScaleType;
    m_preview.m_nScaleType = 0;
    // A very long, thin picture can shrink to 0 on its short side, so each side is kept at 1 or
    // more.
    m_preview.Resize(std::max<LONG>(1, r.right - r.left), std::max<LONG>(1, r.bottom - r.top));
    m_preview.m_nScaleType = scaleType;
    m_nPreviewLine = line;   // keeps (4)
}

void CScrapbookDlg::PaintPreview(HDC dc)
{
    // m_bPainting is 0 between OnChooserOpens and OnChooserClosed; the picture stays loaded
    // meanwhile and needs no reload afterwards.
    if (m_items.Count() == 0 || !m_preview.IsLoaded() || !m_bPainting) return;
    CWaitCursor wait;
    RECT r = PreviewRect();
    // Only the corner of the fitted rectangle is used, as RefreshPreview has already brought the
    // picture to its size.
    m_preview.FitRectToImage(r, 0);
    m_preview.PaintAt(dc, r.left, r.top);
}

void CScrapbookDlg::OnPaint()
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint have to run even when PaintPreview draws nothing; without them the
    // region stays invalid and WM_PAINT keeps coming.
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    PaintPreview(dc);
    ::EndPaint(m_hWnd, &ps);
}

void CScrapbookDlg::OnPreviewCheck()
{
    // The choice is only remembered here. OnDestroy writes it, and skips that when the value is
    // still -1 because the box was never clicked.
    m_nPreviewSetting = ::IsDlgButtonChecked(m_hWnd, IDC_SCRAP_SHOW_PREVIEW) == BST_CHECKED ? 1 : 0;
    if (m_nPreviewSetting) {
        RefreshPreview();
    } else {
        m_preview.Free();
        m_nPreviewLine = -1;
    }
    InvalidatePreview();
}

LRESULT CScrapbookDlg::OnChooserOpens(WPARAM, LPARAM)
{
    m_bPainting = 0;
    InvalidatePreview();
    return 0;
}

LRESULT CScrapbookDlg::OnChooserClosed(WPARAM, LPARAM)
{
    m_bPainting = 1;
    InvalidatePreview();
    return 0;
}

void CScrapbookDlg::OnSelChange()
{
    ShowSelected();
    UpdateButtons();
    // Selecting the line already previewed skips the reload. Lines without a loaded picture leave
    // m_nPreviewLine at -1, so they always pass through RefreshPreview, which clears the old
    // picture.
    if (SelectedLine() != m_nPreviewLine) {
        RefreshPreview();
        InvalidatePreview();
    }
}

// ---- Adding, editing, deleting -------------------------------------------------------

// Takes the item dialog's entries into the item.
void CScrapbookDlg::TakeEntered(CMediaItem& item, const CMediaItemDlg& dlg, bool adding)
{
    item.m_title = dlg.m_strTitle;
    item.m_note = dlg.m_strDescription;
    // On an edit adding is false, so the item keeps the slide show and scrapbook flags it had.
    ApplyMediaType(item, dlg.m_nType, adding);
    SetItemPathText(item, dlg.m_strPath);
}

void CScrapbookDlg::OnAdd()
{
    CMediaItemDlg dlg(this);
    dlg.m_strCaption = m_strCaption;
    dlg.m_nOwner = m_nOwner;
    if (dlg.DoModal() != IDOK) {
        delete dlg.m_pItem;   // made by its crop-and-size dialog
        InvalidatePreview();
        return;
    }
    // An item made by the crop-and-size dialog is used as it is, so the work done on it is kept;
    // from Append on it belongs to m_items.
    CMediaItem* item = dlg.m_pItem ? dlg.m_pItem : new CMediaItem;
    TakeEntered(*item, dlg, true);
    // The size is read from the file, so the path from TakeEntered must already be in the item.
    if (item->m_cType == 'P') ReadItemPictureSize(*item);
    const int line = m_items.Append(item);
    // The text is formed after Append, because Append may make a first picture primary and the
    // line then needs its '*'.
    Send(IDC_SCRAP_LIST, LB_ADDSTRING, 0, (LPARAM)(const wchar_t*)m_items.LineText(line));
    SelectLine(line);
    RefreshPreview();
    InvalidatePreview();
}

void CScrapbookDlg::OnEdit()
{
    const int line = SelectedLine();
    CMediaItem* item = m_items.Item(line);
    if (!item) return;
    CMediaItemDlg dlg(this);
    // The item is only lent to the dialog and stays owned by m_items, so unlike in OnAdd nothing
    // is deleted on Cancel.
    dlg.m_pItem = item;
    dlg.m_bEditing = 1;
    dlg.m_strCaption = m_strCaption;
    dlg.m_nOwner = m_nOwner;
    if (dlg.DoModal() == IDOK) {
        TakeEntered(*item, dlg, false);
        if (item->m_cType == 'P') ReadItemPictureSize(*item);
        m_items.Touch();
        SetLine(line);
        SelectLine(line);
        // The line number is unchanged after an edit, so OnSelChange would see nothing new; the
        // reload has to be asked for.
        RefreshPreview();
    }
    InvalidatePreview();
}

void CScrapbookDlg::OnDelete()
{
    const int line = SelectedLine();
    if (!m_items.Item(line) || ShowMessageId(IDS_SCRAP_DELETE_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_items.Delete(line);
    Send(IDC_SCRAP_LIST, LB_DELETESTRING, (WPARAM)line);
    // The marker of a primary line after the deleted one moved with it.
    if (m_items.Count() > 0) SelectLine(std::min(line, m_items.Count() - 1));
    else SelectLine(-1);
    RefreshPreview();
    InvalidatePreview();
}

void CScrapbookDlg::OnPrimary()
{
    const int line = SelectedLine();
    const int before[2] = {m_items.m_nPrimaryPicture, m_items.m_nPrimarySound};
    m_items.TogglePrimary(line);
    for (int other : before)
        if (other >= 0 && other != line) SetLine(other);
    SetLine(line);
    SelectLine(line);
}

void CScrapbookDlg::OnMove(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 1;   // the control keeps no position of its own
    const int line = SelectedLine();
    // Only the sign of iDelta matters. At either end, or without a selection, Move returns the
    // same line and nothing is redrawn.
    const int moved = m_items.Move(line, reinterpret_cast<const NMUPDOWN*>(pNMHDR)->iDelta);
    if (moved == line) return;
    // Both lines swapped their items, so both texts are rewritten before the selection is set
    // again.
    SetLine(line);
    SetLine(moved);
    // The preview follows its item (keeps (4)).
    m_nPreviewLine = m_nPreviewLine == line ? moved : m_nPreviewLine == moved ? line : -1;
    SelectLine(moved);
}

// ---- Show, play and the other windows -------------------------------------------------

void CScrapbookDlg::OnShow()
{
    CMediaItem* item = m_items.Item(SelectedLine());
    if (!item) return;
    CWaitCursor wait;
    if (item->m_cType == 'P') {
        // The window returned is kept and offered again next time, so it can be reused for the
        // next picture.
        if (g_windows.showPicture) m_hPictureWnd = g_windows.showPicture(this, *item, m_hPictureWnd);
        return;
    }
    // Only sound and video files reach a player; a path that names a
    // program, script or link is refused with a word to the user.
    const CString path = ResolveMediaPath(*item);
    if (!PlaySoundOrVideoFile(path)) {
        CString text;
        text.FormatMessage(IDS_SCRAP_NOT_PLAYED, (const wchar_t*)path);
        ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CScrapbookDlg::OnCrop()
{
    CMediaItem* item = m_items.Item(SelectedLine());
    if (item && g_windows.cropAndSize && g_windows.cropAndSize(this, *item, m_strCaption, m_nOwner) == IDOK) {
        // The crop dialog works on the item in place, so the list learns of the change only
        // through Touch; without it OnOK would skip storing.
        m_items.Touch();
        RefreshPreview();
        UpdateButtons();
    }
    InvalidatePreview();
}

void CScrapbookDlg::OnSlideShow()
{
    if (g_windows.slideShow) g_windows.slideShow(this, m_items.m_items, m_items.m_nPrimarySound);
}

void CScrapbookDlg::OnScrapbookView()
{
    // The view receives the head of the chain and not the array, so it relies on Relink having
    // kept both in the same order.
    if (g_windows.scrapbookView) g_windows.scrapbookView(this, m_items.m_pList, m_strCaption, m_nOwner);
    InvalidatePreview();
}

// After the locate dialog: one item's new path, or every path read again.
LRESULT CScrapbookDlg::OnLocated(WPARAM wParam, LPARAM lParam)
{
    // The text behind lParam is assigned to the item's path during the call, so the pointer need
    // only be valid until the handler returns.
    if (wParam == 0 && lParam) {
        if (CMediaItem* item = m_items.Item(SelectedLine())) item->m_path = reinterpret_cast<const wchar_t*>(lParam);
        OnSelChange();
    } else if (wParam == 1) {
        CFamilyFile* engine = K5_GetEngine();
        for (CMediaItem* item : m_items.m_items) {
            std::wstring text;
            // An item without a record number has no stored text to read, so it keeps its path, as
            // does one whose read fails.
            if (engine && item->m_nRecord > 0 && engine->GetMultimediaText(item->m_nRecord, text)) item->m_path = text.c_str();
        }
        ShowSelected();
    }
    return 0;
}

// ---- OK, Cancel, closing ------------------------------------------------------------

void CScrapbookDlg::OnOK()
{
    if (!CheckEditPassword()) return;   // keeps (1)
    if (ReadOnlyFile()) {
        ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_items.m_bModified && m_nOwner != 0) {   // keeps (2)
        if (!SetMediaItems(m_nOwner, m_items.m_pList, m_nOwnerKind)) {
            // Refused (a damaged file, a full disk): the screen stays open
            // with the user's items, so nothing is dropped unseen.
            ShowMessageId(IDS_SCRAPBOOK_NOT_SAVED, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // Posted, so the main window handles it after this handler has returned and not in the
        // middle of closing.
        if (HWND main = GetMainWindowHandle()) ::PostMessageW(main, kMsgFlushFamilyFile, 0, 0);
    }
    EndDialog(IDOK);
}

void CScrapbookDlg::OnCancel()
{
    if (m_items.m_bModified) {
        const int answer = ShowMessageId(IDS_SAVE_TEXT_CHANGES, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer != IDYES && answer != IDNO) return;   // Cancel, or no box shown: nothing dropped
        if (answer == IDYES) {
            // OnOK may refuse, for the password, a read-only file or a failed store. It then ends
            // nothing and the dialog stays open with the items.
            OnOK();
            return;
        }
    }
    EndDialog(IDCANCEL);
}

void CScrapbookDlg::OnDestroy()
{
    StopMediaPlayback();   // keeps (3)
    // The user may have closed the picture window already, so the handle is checked before it is
    // destroyed.
    if (m_hPictureWnd && ::IsWindow(m_hPictureWnd) && ::IsWindowVisible(m_hPictureWnd)) ::DestroyWindow(m_hPictureWnd);
    m_hPictureWnd = nullptr;
    if (m_nPreviewSetting >= 0) WriteMultimediaInt(L"PrevState1", m_nPreviewSetting);
    m_preview.Free();
    CKyvDialog::OnDestroy();
}

INT_PTR RunScrapbook(CWnd* parent, int32_t rin)
{
    CIndividual person;
    // A number of 0 or less, or a person that cannot be loaded, gives IDCANCEL without a dialog.
    // The person must outlive the dialog, which keeps a pointer to it.
    if (rin <= 0 || !person.Load(rin)) return IDCANCEL;
    CScrapbookDlg dlg(&person, parent);
    return dlg.DoModal();
}
