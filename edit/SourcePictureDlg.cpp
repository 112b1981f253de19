// edit/SourcePictureDlg.cpp
// The picture dialog of sources and citations (SourcePictureDlg.h).
#include "edit/SourcePictureDlg.h"

#include "base/CoreServices.h"
#include "edit/SourceDialogText.h"
#include "lang/KyvRes.h"
#include "media/MediaItemDlg.h"
#include "media/MediaItems.h"
#include "media/MediaPlayback.h"
#include "media/PictureWnd.h"
#include "media/ScrapbookItems.h"
#include "ui/AppServices.h"

namespace {

// Copies the stored fields of an item (no links, no next pointer).
void CopyItemFields(const CMediaItem& from, CMediaItem& to)
{
    to.m_nOwnerKind = from.m_nOwnerKind;
    to.m_path = from.m_path;
    to.m_title = from.m_title;
    to.m_note = from.m_note;
    to.m_soundFile = from.m_soundFile;
    to.m_cType = from.m_cType;
    to.m_nFlags = from.m_nFlags;
    to.m_nWidth = from.m_nWidth;
    to.m_nHeight = from.m_nHeight;
    // The next pointer is left out, so the copy does not share the rest of the caller's list. A
    // stored field added to the item must be added here too, or changing an item would lose its
    // value.
    for (int i = 0; i < 4; ++i) to.m_crop[i] = from.m_crop[i];
    to.m_nSlideTime = from.m_nSlideTime;
}

} // namespace

// SetButtons and OnView both ask this function, so the view button is enabled only for an item
// that OnView can act on. No item, an empty path or any other type letter gives kNone.
PictureButtonAction ActionForItem(const CMediaItem* item)
{
    if (!item || item->m_path.IsEmpty()) return PictureButtonAction::kNone;
    switch (item->m_cType) {
    case 'P': return PictureButtonAction::kShowPicture;
    case 'S':
    case 'V': return PictureButtonAction::kPlay;   // (2): the player checks the file's kind
    default: return PictureButtonAction::kNone;
    }
}

BEGIN_MESSAGE_MAP(CSourcePictureDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_SRCPIC_VIEW, OnView)
    ON_BN_CLICKED(IDC_SRCPIC_CHANGE, OnChange)
    ON_BN_CLICKED(IDC_SRCPIC_REMOVE, OnRemove)
    ON_MESSAGE(WM_DRAWITEM, OnDrawFrame)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSourcePictureDlg::CSourcePictureDlg(CWnd* pParent) : CKyvDialog(IDD_SOURCE_PICTURE, pParent) {}

BOOL CSourcePictureDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // Must come before the two calls below, which read m_pItem. It also makes Result() return the
    // caller's own pointer while nothing is changed.
    m_pItem = m_pOriginal;
    ::SetDlgItemTextW(m_hWnd, IDC_SRCPIC_CAPTION, m_strCaption);
    SetButtons();
    LoadPreview();
    return TRUE;
}

void CSourcePictureDlg::SetButtons()
{
    const bool readOnly = FamilyFileReadOnly();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SRCPIC_VIEW),
                   ActionForItem(m_pItem) != PictureButtonAction::kNone && !readOnly);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SRCPIC_REMOVE), m_pItem && !readOnly);
    ::SetDlgItemTextW(m_hWnd, IDC_SRCPIC_CHANGE, LoadStringText(m_pItem ? IDS_SRCPIC_CHANGE : IDS_SRCPIC_ADD).c_str());
}

void CSourcePictureDlg::LoadPreview()
{
    // The old image and its place go first, so an item that is removed, is no picture or fails to
    // load leaves an empty frame rather than the previous preview.
    m_image.Free();
    m_fit = RECT{};
    HWND frame = ::GetDlgItem(m_hWnd, IDC_SRCPIC_FRAME);
    if (m_pItem && m_pItem->m_cType == 'P' && frame) {
        if (m_image.LoadPreview(ResolveMediaPath(*m_pItem), nullptr)) {
            SetTransformsFromItem(m_image, *m_pItem);
            // Two pixels on each side are left for the sunken edge that OnDrawFrame draws: a 100
            // by 80 frame leaves 96 by 76 for the picture.
            RECT r;
            ::GetClientRect(frame, &r);
            ::InflateRect(&r, -2, -2);
            if (m_image.ApplyTransformsFitted(r, 0)) m_fit = r;
            else m_image.Free();
        }
    }
    if (frame) ::InvalidateRect(frame, nullptr, TRUE);
}

LRESULT CSourcePictureDlg::OnDrawFrame(WPARAM id, LPARAM lParam)
{
    const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // FALSE reports the message as not handled when it concerns another control.
    if (id != IDC_SRCPIC_FRAME || !d) return FALSE;
    ::FillRect(d->hDC, &d->rcItem, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(d->hDC, const_cast<RECT*>(&d->rcItem), EDGE_SUNKEN, BF_RECT);
    if (m_image.IsLoaded()) m_image.PaintAt(d->hDC, m_fit.left, m_fit.top);
    return TRUE;
}

void CSourcePictureDlg::OnView()
{
    // The cases that use m_pItem are reached only when it is not null, because ActionForItem
    // answers kNone for null.
    switch (ActionForItem(m_pItem)) {
    case PictureButtonAction::kShowPicture: {
        // Titled with the item's title, else "untitled" and the type word.
        CString title = m_pItem->m_title;
        if (title.IsEmpty())
            title = CString(LoadStringText(IDS_UNTITLED_FAMILY_FILE).c_str()) + L" " +
                    CString(LoadStringText(IDS_MEDIA_PICTURE).c_str());
        ShowPictureInWindow(this, *m_pItem, title, m_hPictureWnd);
        break;
    }
    case PictureButtonAction::kPlay:
        // The player itself plays only files of a sound or video kind (2).
        PlaySoundOrVideoFile(ResolveMediaPath(*m_pItem));
        break;
    case PictureButtonAction::kNone:
        break;
    }
}

void CSourcePictureDlg::OnChange()
{
    if (!CheckEditPassword()) return;
    const bool adding = m_pItem == nullptr;
    auto changed = std::make_unique<CMediaItem>();
    if (!adding) CopyItemFields(*m_pItem, *changed);   // (1): the shown item stays as it is
    CMediaItemDlg dlg(this);
    dlg.m_strCaption = m_strCaption;
    dlg.m_pItem = adding ? nullptr : changed.get();
    dlg.m_bEditing = adding ? 0 : 1;
    if (dlg.DoModal() != IDOK) {
        // When adding, an item made inside the dialog belongs to nobody after Cancel and must be
        // deleted here. When editing, dlg.m_pItem is the copy, which `changed` already owns and
        // frees.
        if (adding) delete dlg.m_pItem;   // made by its crop-and-size dialog
        return;
    }
    // Takes over the item the dialog made; if it made none, the blank one is filled in below. The
    // test of `adding` matters, since an edited copy is already owned by `changed`.
    if (adding && dlg.m_pItem) changed.reset(dlg.m_pItem);
    changed->m_title = dlg.m_strTitle;
    changed->m_note = dlg.m_strDescription;
    ApplyMediaType(*changed, dlg.m_nType, adding);
    SetItemPathText(*changed, dlg.m_strPath);
    // Needs both the type and the path, so it follows the two calls that store them.
    if (changed->m_cType == 'P') ReadItemPictureSize(*changed);
    // This frees the item of an earlier change, which m_pItem may still point at, so m_pItem is
    // set anew at once. Its fields were copied at the top.
    m_newItem = std::move(changed);
    m_pItem = m_newItem.get();
    SetButtons();
    LoadPreview();
}

void CSourcePictureDlg::OnRemove()
{
    if (!m_pItem || !CheckEditPassword()) return;
    // Frees only an item made in this dialog; the original still belongs to the caller, who
    // deletes it after OK.
    m_newItem.reset();
    m_pItem = nullptr;
    SetButtons();
    LoadPreview();
}

void CSourcePictureDlg::OnDestroy()
{
    StopMediaPlayback();
    // The picture window may have been closed already, so the handle is tested before use.
    if (m_hPictureWnd && ::IsWindow(m_hPictureWnd)) ::DestroyWindow(m_hPictureWnd);
    m_hPictureWnd = nullptr;
    CKyvDialog::OnDestroy();
}

bool RunSourcePictureDialog(CWnd* parent, const CString& caption, CMediaItemOwner& owner)
{
    CMediaItem* first = owner.GetMediaItems();
    CSourcePictureDlg dlg(parent);
    dlg.m_strCaption = caption;
    dlg.m_pOriginal = first;
    // Comparing pointers is enough, since a change always makes a new item. Adding an item to an
    // empty list and removing it again gives null on both sides, so nothing is reported as
    // changed.
    if (dlg.DoModal() != IDOK || dlg.Result() == first) return false;
    CMediaItem* rest = first ? first->m_pNext : nullptr;
    if (first) {
        // Cut off from the list first, so that only the first item is deleted and the later ones
        // live on in `rest`. For a list A, B, C a change to N gives N, B, C and a removal gives B,
        // C.
        first->m_pNext = nullptr;
        DeleteMediaItemList(first);
    }
    CMediaItem* kept = dlg.ReleaseNewItem();
    if (kept) kept->m_pNext = rest;
    owner.SetMediaItems(kept ? kept : rest, 0);
    return true;
}
