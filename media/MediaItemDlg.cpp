// media/MediaItemDlg.cpp
// The multimedia item dialog; see MediaItemDlg.h.
#include "media/MediaItemDlg.h"

#include "afx/WinApp.h"
#include "base/CoreServices.h"
#include "base/Paths.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "media/ScrapbookDlg.h"
#include "media/ScrapbookItems.h"
#include "text/TextFileCodec.h"
#include "ui/AppServices.h"
#include "ui/FileDialogU.h"
#include "ui/MessageBox.h"
#include "text/TextHelpers.h"
#include "winshim/PrivateMessages.h"

// Runs the dialog for a multimedia item's path, type, title and description, and holds the file
// chooser that the locate-file dialog also uses. When editing, OnInitDialog copies the item's
// crop, flags, slide time, sound file and path into saved members. Browsing, leaving the path
// field and the crop window then work on the item directly, so OnCancel has to put those copies
// back. OnOK instead places the entered values in the dialog's own members and leaves the item's
// texts alone.
BEGIN_MESSAGE_MAP(CMediaItemDlg, CKyvDialog)
    ON_EN_KILLFOCUS(IDC_MITEM_PATH, OnPathKillFocus)
    ON_EN_CHANGE(IDC_MITEM_PATH, UpdateCropButton)
    ON_CBN_SELCHANGE(IDC_MITEM_TYPE, UpdateCropButton)
    ON_BN_CLICKED(IDC_MITEM_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_MITEM_CROP, OnCropAndSize)
END_MESSAGE_MAP()

namespace {

constexpr int kHelpItem = IDHD_MEDIA_ITEM;       // the dialog's help topic
constexpr int kHelpChooser = IDHD_FILE_CHOOSER;    // while a file chooser is open

// Just these bits are saved on opening and put back on Cancel; the item's other flag bits keep the
// value they have by then.
constexpr uint16_t kSavedFlagBits = kMediaFlagSlideShow | kMediaFlagScrapbook | kMediaFlagFlipMask | kMediaFlagTurnMask;

CString DlgText(HWND dlg, int id)
{
    CString text;
    // The length leaves out the closing null, so a text of 3 characters needs a buffer of 4.
    const int n = ::GetWindowTextLengthW(::GetDlgItem(dlg, id));
    if (n > 0) {
        ::GetDlgItemTextW(dlg, id, text.GetBuffer(n + 1), n + 1);
        text.ReleaseBuffer();
    }
    return text;
}

using texthelp::Str;   // the language library's string by id

// Splits a bar-separated list ("a|b|c|") into its items.
std::vector<CString> SplitBars(const CString& text)
{
    std::vector<CString> items;
    int from = 0;
    for (int bar; (bar = text.Find(L'|', from)) >= 0; from = bar + 1) items.push_back(text.Mid(from, bar - from));
    // With "a|b|c|" the search ends at from = 6, the text's length, so the closing bar adds no
    // empty item; "a|b" still gets its "b" here.
    if (from < text.GetLength()) items.push_back(text.Mid(from));
    return items;
}

} // namespace

namespace {

INT_PTR SystemChooser(const MultimediaChooserRequest& request, CString& chosen, int& filterIndex)
{
    CFileDialogU dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_ENABLESIZING,
                     request.filter, request.parent);
    // The structure holds bare pointers, so the request's texts must stay alive until DoModal
    // returns.
    dlg.m_ofn.lpstrTitle = request.caption;
    if (!request.initialFolder.IsEmpty()) dlg.m_ofn.lpstrInitialDir = request.initialFolder;
    // Filter positions count from 1; 0 means that none is remembered and leaves the dialog's own
    // default.
    if (filterIndex > 0) dlg.m_ofn.nFilterIndex = (DWORD)filterIndex;
    if (dlg.DoModal() != IDOK) return IDCANCEL;
    chosen = dlg.GetPathName();
    filterIndex = (int)dlg.m_ofn.nFilterIndex;
    return IDOK;
}

MultimediaChooserFn g_chooser = SystemChooser;

} // namespace

// Replaces the chooser for all later calls; null brings the system chooser back, so g_chooser can
// be called without a test.
void SetMultimediaChooserHook(MultimediaChooserFn fn) { g_chooser = fn ? fn : SystemChooser; }

int ChooseMultimediaFile(CWnd* parent, const wchar_t* caption, const wchar_t* filter, CString& path, int* filterIndex)
{
    RestoreCurrentDirectory keep;   // keeps (2)
    MultimediaChooserRequest request;
    request.caption = caption ? caption : L"";
    request.filter = filter ? filter : L"";
    CWinApp* app = AfxGetApp();
    request.initialFolder = app ? app->GetProfileString(L"Multimedia", L"ItemPath", L"") : CString();
    request.parent = parent;
    int index = filterIndex ? *filterIndex : 0;
    CString chosen;
    // An accepted but empty choice counts as cancelled. Leaving here keeps the caller's path and
    // filter index and the remembered folder unchanged.
    if (g_chooser(request, chosen, index) != IDOK || chosen.IsEmpty()) return 0;
    path = StoredMediaPath(chosen);
    CString chosenFolder;
    // The folder is cut from the full chosen path, because the stored form may lack the family
    // file's folder and could not serve as a starting folder.
    SplitPathString(chosen, &chosenFolder, nullptr);
    if (app) app->WriteProfileString(L"Multimedia", L"ItemPath", chosenFolder);
    if (filterIndex) *filterIndex = index;
    return 1;
}

CMediaItemDlg::CMediaItemDlg(CWnd* pParent) : CKyvDialog(IDD_MEDIA_ITEM, pParent) { m_nIDHelp = kHelpItem; }

BOOL CMediaItemDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    HWND types = ::GetDlgItem(m_hWnd, IDC_MITEM_TYPE);
    // The row number is used as the kType value throughout the dialog, so the words in this string
    // must keep the order of those constants.
    for (const CString& word : SplitBars(Str(IDS_MITEM_TYPES)))
        ::SendMessageW(types, CB_ADDSTRING, 0, (LPARAM)(const wchar_t*)word);
    ::SendDlgItemMessageW(m_hWnd, IDC_MITEM_PATH, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
    int type = kTypePicture;
    if (m_bEditing && m_pItem) {
        SetWindowText(Str(IDS_MITEM_EDIT_CAPTION));
        // Any letter other than 'S' or 'V' is shown as a picture.
        type = m_pItem->m_cType == 'S' ? kTypeSound : m_pItem->m_cType == 'V' ? kTypeVideo : kTypePicture;
        SetDlgItemText(IDC_MITEM_PATH, GetMediaPathPart(m_pItem->m_path));
        SetDlgItemText(IDC_MITEM_TITLE, m_pItem->m_title);
        SetDlgItemText(IDC_MITEM_DESCRIPTION, m_pItem->m_note);
        std::copy(m_pItem->m_crop, m_pItem->m_crop + 4, m_savedCrop);
        m_nSavedFlags = m_pItem->m_nFlags & kSavedFlagBits;
        m_nSavedSlideTime = m_pItem->m_nSlideTime;
        m_savedSoundFile = m_pItem->m_soundFile;
        m_savedPath = m_pItem->m_path;
    }
    ::SendMessageW(types, CB_SETCURSEL, (WPARAM)type, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_MITEM_PATH, EM_LIMITTEXT, MAX_PATH, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_MITEM_TITLE, EM_LIMITTEXT, 160, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_MITEM_DESCRIPTION, EM_LIMITTEXT, 255, 0);
    SetDlgItemText(IDC_MITEM_CAPTION, m_strCaption);
    UpdateCropButton();
    if (GetFamilyFileReadOnlyFlag() & 1) ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);   // keeps (3)
    return TRUE;
}

void CMediaItemDlg::UpdateCropButton()
{
    const int type = (int)::SendDlgItemMessageW(m_hWnd, IDC_MITEM_TYPE, CB_GETCURSEL, 0, 0);
    const bool picture = type == kTypePicture || type == kTypeOther;
    const bool hasPath = !DlgText(m_hWnd, IDC_MITEM_PATH).IsEmpty() ||
                         (m_pItem && !GetMediaPathPart(m_pItem->m_path).IsEmpty());
    // The crop window is reached through a hook; while none is set the button stays disabled.
    const bool built = GetScrapbookWindows().cropAndSize != nullptr;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_MITEM_CROP), picture && hasPath && built);
}

// A path changed by hand or by Browse no longer fits the item's crop,
// mirrors and turns.
void CMediaItemDlg::OnPathKillFocus()
{
    // The item's path is the yardstick and is not updated here, so calling this again does no
    // harm. An unchanged path keeps the crop and turns.
    if (!m_pItem || DlgText(m_hWnd, IDC_MITEM_PATH) == GetMediaPathPart(m_pItem->m_path)) return;
    std::fill(m_pItem->m_crop, m_pItem->m_crop + 4, uint16_t(0));
    // The slide show and scrapbook bits do not depend on the file and stay set.
    m_pItem->m_nFlags &= ~(kMediaFlagFlipMask | kMediaFlagTurnMask);
}

void CMediaItemDlg::OnBrowse()
{
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetParent(m_hWnd);
    // The parent gets this message and kMsgChooserClosed as a pair, also when the chooser is
    // cancelled, so no return may be added between them.
    if (parent) ::SendMessageW(parent, kMsgChooserOpens, 0, 0);
    m_nIDHelp = kHelpChooser;
    const int type = (int)::SendDlgItemMessageW(m_hWnd, IDC_MITEM_TYPE, CB_GETCURSEL, 0, 0);
    const UINT filter = type == kTypePicture ? IDS_MITEM_PICTURE_FILTER
                      : type == kTypeSound   ? IDS_MITEM_SOUND_FILTER
                                             : IDS_MITEM_VIDEO_FILTER;
    const UINT title = type == kTypePicture ? IDS_MITEM_CHOOSE_PICTURE
                     : type == kTypeSound   ? IDS_MITEM_CHOOSE_SOUND
                                            : IDS_MITEM_CHOOSE_VIDEO;
    CString path;
    const CString caption = Str(title);
    if (ChooseMultimediaFile(this, caption, Str(filter), path)) {
        SetDlgItemText(IDC_MITEM_PATH, path);
        // Setting the text from code moves no focus, so the check for a changed path is called by
        // hand.
        OnPathKillFocus();
    }
    m_nIDHelp = kHelpItem;
    if (parent) ::SendMessageW(parent, kMsgChooserClosed, 0, 0);
}

void CMediaItemDlg::OnCropAndSize()
{
    auto crop = GetScrapbookWindows().cropAndSize;
    if (!crop) return;
    if (!m_pItem) m_pItem = new CMediaItem;   // the caller takes it over, also on Cancel
    // Must come before the path is assigned: it compares the field with the item's old path, and
    // afterwards the two would agree and the old file's crop would remain on the new one.
    OnPathKillFocus();
    m_pItem->m_path = DlgText(m_hWnd, IDC_MITEM_PATH);
    crop(this, *m_pItem, m_strCaption, m_nOwner);
}

void CMediaItemDlg::OnOK()
{
    // Tested again because OnInitDialog merely disables the button.
    if (GetFamilyFileReadOnlyFlag() & 1) return;   // keeps (3)
    const CString path = DlgText(m_hWnd, IDC_MITEM_PATH);
    if (path.IsEmpty()) {
        ShowMessageId(IDS_MITEM_NO_PATH, MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_MITEM_PATH));
        return;
    }
    // Enter can close the dialog while the path field still has the focus, so the field may not
    // have reported its change yet.
    OnPathKillFocus();
    m_strPath = path;
    m_nType = (int)::SendDlgItemMessageW(m_hWnd, IDC_MITEM_TYPE, CB_GETCURSEL, 0, 0);
    m_strTypeWord = DlgText(m_hWnd, IDC_MITEM_TYPE);
    m_strTitle = DlgText(m_hWnd, IDC_MITEM_TITLE);
    m_strDescription = NormalizeLineBreaks((const wchar_t*)DlgText(m_hWnd, IDC_MITEM_DESCRIPTION)).c_str();
    CKyvDialog::OnOK();
}

void CMediaItemDlg::OnCancel()
{
    // A new item has no saved values, so one made by OnCropAndSize keeps its changes.
    if (m_bEditing && m_pItem) {   // keeps (1)
        std::copy(m_savedCrop, m_savedCrop + 4, m_pItem->m_crop);
        // Merges two sets of bits: with a mask of 0x0F, say, current flags 0x35 and saved flags
        // 0x02 give 0x30 | 0x02 = 0x32.
        m_pItem->m_nFlags = (uint16_t)((m_pItem->m_nFlags & ~kSavedFlagBits) | m_nSavedFlags);
        m_pItem->m_nSlideTime = m_nSavedSlideTime;
        m_pItem->m_soundFile = m_savedSoundFile;
        m_pItem->m_path = m_savedPath;
    }
    CKyvDialog::OnCancel();
}
