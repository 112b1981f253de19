// edit/SourceEditDlg.cpp
// The source editor (SourceEditDlg.h).
#include "edit/SourceEditDlg.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "edit/FileWrites.h"
#include "edit/RepositoryDlgs.h"
#include "edit/SourceDialogText.h"
#include "edit/SourceListCache.h"
#include "edit/SourcePictureDlg.h"
#include "edit/EditScreenDlg.h"
#include "edit/SourceTexts.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/RichEditFaces.h"
#include "ui/RichEditField.h"

#include <richedit.h>

namespace {

// The fields with their byte limits (1).
struct FixedField {
    int id;
    int bytes;
    // A pointer to member, so that one loop can reach the field in m_src as well as in a temporary
    // record.
    CString SourceRecord::*text;
};
// OnInitDialog, ReadFields and OnOK all loop over this table. A new fixed field needs a row here
// and its own line in the message map.
const FixedField kFixedFields[] = {
    {IDC_SRCEDIT_TITLE, kSourceTitleBytes, &SourceRecord::m_title},
    {IDC_SRCEDIT_AUTHOR, kSourceAuthorBytes, &SourceRecord::m_author},
    {IDC_SRCEDIT_PUBLICATION, kSourcePublicationBytes, &SourceRecord::m_publication},
    {IDC_SRCEDIT_CALL_NUMBER, kSourceCallNumberBytes, &SourceRecord::m_callNumber},
};

} // namespace

BEGIN_MESSAGE_MAP(CSourceEditDlg, CKyvDialog)
    ON_EN_CHANGE(IDC_SRCEDIT_TITLE, OnFieldChange)
    ON_EN_CHANGE(IDC_SRCEDIT_AUTHOR, OnFieldChange)
    ON_EN_CHANGE(IDC_SRCEDIT_PUBLICATION, OnFieldChange)
    ON_EN_CHANGE(IDC_SRCEDIT_CALL_NUMBER, OnFieldChange)
    ON_EN_CHANGE(IDC_SRCEDIT_TEXT, OnFieldChange)
    ON_EN_CHANGE(IDC_SRCEDIT_NOTES, OnFieldChange)
    ON_BN_CLICKED(IDC_SRCEDIT_ITALIC, OnFieldChange)
    ON_BN_CLICKED(IDC_SRCEDIT_PARENTHESES, OnFieldChange)
    ON_BN_CLICKED(IDC_SRCEDIT_CHOOSE_REPOSITORY, OnChooseRepository)
    ON_BN_CLICKED(IDC_SRCEDIT_PICTURES, OnPictures)
END_MESSAGE_MAP()

CSourceEditDlg::CSourceEditDlg(CWnd* pParent, LONG number)
    : CKyvDialog(IDD_SOURCE_EDIT, pParent), m_nRecord(number)
{
    // The rich edit window class must be registered before the dialog is created, or creating the
    // preview control fails.
    LoadRichEditLibrary();   // the preview
}

BOOL CSourceEditDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // Setting the text of a single-line edit control sends EN_CHANGE. Without this flag each such
    // field would rebuild the preview while the others are still unfilled.
    m_bFilling = true;
    if (m_nRecord > 0 && K5_GetRecord(m_nRecord, kKindSource, RecordRef(&m_src)) == 1 && m_src.m_nRepository > 0) {
        RepositoryRecord rep;
        if (K5_GetRecord(m_src.m_nRepository, kKindRepository, RecordRef(&rep)) != 1) {
            ShowMessageId(IDS_SRC_REPOSITORY_UNREADABLE, MB_ICONINFORMATION);
            // The unreadable link is dropped from m_src, so OK stores the source without a
            // repository unless the user chooses another.
            m_src.m_nRepository = 0;
        }
    }
    for (const FixedField& f : kFixedFields) {
        ::SetDlgItemTextW(m_hWnd, f.id, m_src.*f.text);
        LimitItemText(m_hWnd, f.id, f.bytes);
    }
    ::SetDlgItemTextW(m_hWnd, IDC_SRCEDIT_TEXT, m_src.m_text);
    ::SetDlgItemTextW(m_hWnd, IDC_SRCEDIT_NOTES, m_src.m_notes);
    ::CheckDlgButton(m_hWnd, IDC_SRCEDIT_ITALIC, m_src.m_bItalic ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_SRCEDIT_PARENTHESES, m_src.m_bParentheses ? BST_CHECKED : BST_UNCHECKED);
    ::SendDlgItemMessageW(m_hWnd, IDC_SRCEDIT_PREVIEW, EM_SETBKGNDCOLOR, 0, (LPARAM)::GetSysColor(COLOR_BTNFACE));
    if (FamilyFileReadOnly()) ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    // From here on changes count. The preview is built once below, when all fields are filled and
    // the repository is settled.
    m_bFilling = false;
    ShowRepository();
    MarkPictures();
    UpdatePreview();
    return TRUE;
}

// Takes over only what the controls hold. The record number, the repository and the pictures are
// not read, so a caller that needs them must get them from m_src.
void CSourceEditDlg::ReadFields(SourceRecord& src)
{
    for (const FixedField& f : kFixedFields) src.*f.text = GetItemText(m_hWnd, f.id);
    src.SetText(GetItemTextCrLf(m_hWnd, IDC_SRCEDIT_TEXT));
    src.SetNotes(GetItemTextCrLf(m_hWnd, IDC_SRCEDIT_NOTES));
    src.m_bItalic = ::IsDlgButtonChecked(m_hWnd, IDC_SRCEDIT_ITALIC) == BST_CHECKED ? 1 : 0;
    src.m_bParentheses = ::IsDlgButtonChecked(m_hWnd, IDC_SRCEDIT_PARENTHESES) == BST_CHECKED ? 1 : 0;
    src.m_other.Empty();
}

void CSourceEditDlg::ShowRepository()
{
    // Stays blank when the source names no repository, which clears the control.
    RepositoryRecord rep;
    if (m_src.m_nRepository > 0) K5_GetRecord(m_src.m_nRepository, kKindRepository, RecordRef(&rep));
    ::SetDlgItemTextW(m_hWnd, IDC_SRCEDIT_REPOSITORY, rep.m_name);
}

void CSourceEditDlg::UpdatePreview()
{
    // A temporary record, so that typing does not change m_src before OK.
    SourceRecord shown;
    ReadFields(shown);
    shown.m_nRepository = m_src.m_nRepository;
    // While these stay -1 there is no title range, and the italic step below is skipped.
    int start = -1, end = -1;
    const CString text = FormatText(shown, true, &start, &end);
    HWND preview = ::GetDlgItem(m_hWnd, IDC_SRCEDIT_PREVIEW);
    ::SetWindowTextW(preview, text);
    // No effect is set yet, so with the italic mask the first EM_SETCHARFORMAT turns italics off
    // in the whole text. The second turns them on for the title only: start 0 and end 10 make the
    // first ten characters italic.
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_ITALIC;
    ::SendMessageW(preview, EM_SETSEL, 0, -1);
    ::SendMessageW(preview, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    if (start >= 0 && end > start) {
        cf.dwEffects = CFE_ITALIC;
        ::SendMessageW(preview, EM_SETSEL, (WPARAM)start, (LPARAM)end);
        ::SendMessageW(preview, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    }
    ::SendMessageW(preview, EM_SETSEL, 0, 0);
    BindRichEditFaces(preview);
}

void CSourceEditDlg::MarkPictures()
{
    MarkCaption(GetDlgItem(IDC_SRCEDIT_PICTURES), m_src.GetMediaItems() != nullptr);
}

void CSourceEditDlg::OnFieldChange()
{
    if (!m_bFilling) UpdatePreview();
}

// The choice goes into m_src at once but reaches the family file only when OnOK stores the record.
void CSourceEditDlg::OnChooseRepository()
{
    CRepositoryListDlg dlg(this, m_src.m_nRepository);
    if (dlg.DoModal() != IDOK) return;
    m_src.m_nRepository = dlg.m_nChosen;   // 0: the no-repository item clears it
    ShowRepository();
    UpdatePreview();
}

void CSourceEditDlg::OnPictures()
{
    if (RunSourcePictureDialog(this, GetItemText(m_hWnd, IDC_SRCEDIT_TITLE), m_src)) MarkPictures();
}

void CSourceEditDlg::OnOK()
{
    // The checks below work on this copy, so a return from any of them leaves m_src as it was.
    SourceRecord src;
    ReadFields(src);
    if (src.m_title.IsEmpty()) {
        ShowMessageId(IDS_SRC_TITLE_NEEDED, MB_ICONINFORMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_SRCEDIT_TITLE));
        return;
    }
    // Stops at the first field that had to be cut, so the user sees the shortened text before it
    // is stored. The next OK finds that field fitting and goes on.
    for (const FixedField& f : kFixedFields)   // (1)
        if (!FitItemText(m_hWnd, f.id, f.bytes, src.*f.text)) return;
    // Asked only once the texts are in order, and before a record is added.
    if (!CheckEditPassword() || !FamilyFileTakesWrites()) return;
    // A new source is first added empty to get its number; the update below then stores it just
    // like an existing one.
    if (m_nRecord <= 0) {
        m_nRecord = K5_AddRecord(kKindSource, 0, RecordRef(nullptr));
        if (m_nRecord <= 0) {
            // Back to 0, so that the next OK tries to add the source again.
            m_nRecord = 0;
            ShowMessageId(IDS_SRC_ADD_FAILED, MB_ICONINFORMATION);
            return;
        }
    }
    // The loaded record keeps its author type letter and takes the fields;
    // its pictures are handed over as they are.
    for (const FixedField& f : kFixedFields) m_src.*f.text = src.*f.text;
    m_src.SetText(src.m_text);
    m_src.SetNotes(src.m_notes);
    m_src.m_bItalic = src.m_bItalic;
    m_src.m_bParentheses = src.m_bParentheses;
    m_src.m_other.Empty();
    m_src.m_bFirstFlag = 1;
    m_src.m_nRecord = m_nRecord;
    // A failed write keeps the dialog open. m_nRecord keeps the number of a source just added, so
    // the next OK updates that record instead of adding a second one.
    if (!WriteDone(K5_UpdateRecord(m_nRecord, kKindSource, RecordRef(&m_src)))) {
        K5_GetRecord(m_nRecord, kKindSource, RecordRef(&m_src));   // what the file holds
        return;
    }
    // A cache that is not filled is left alone, since Fill will read the new title from the family
    // file anyway.
    if (CSourceListCache* cache = GetDocumentSourceCache(); cache && cache->IsFilled()) cache->Update(m_src);   // (2)
    CKyvDialog::OnOK();
}
