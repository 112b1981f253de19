// edit/CitationDlg.cpp
// The citation dialog (CitationDlg.h).
#include "edit/CitationDlg.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "edit/EditScreenDlg.h"
#include "edit/FileWrites.h"
#include "edit/SourceDialogText.h"
#include "edit/SourceEditDlg.h"
#include "edit/SourceListDlg.h"
#include "edit/SourcePictureDlg.h"
#include "edit/SourceTexts.h"
#include "lang/KyvRes.h"
#include "text/NameUtils.h"
#include "ui/AppServices.h"
#include "ui/TextEditDlg.h"

#include <commctrl.h>

namespace {

// The owner whose chain holds the citations of a part.
LONG ChainOwner(const CitationRequest& r) { return r.partLetter == 'P' ? r.secondNumber : r.recordNumber; }

CString DateText(const CDate& date)
{
    // Works on a copy, so the caller's date stays untouched. A date without a value gives empty
    // text, which StoreCurrent can compare directly with an empty date box.
    CDate copy(date);
    return copy.HasValue() ? copy.GetDisplayString() : CString();
}

// A name as the heading shows it: the slash form's given names, surname and
// suffix joined by blanks, without the slashes that mark the surname.
CString ShownName(const CString& name)
{
    // A name without slashes has nothing to split. "John /Smith/ Jr" is shown as "John Smith Jr".
    if (name.Find(L'/') < 0) return name;
    CString given, surname, suffix, shown;
    SplitNameAtSlashes(name, given, surname, suffix);
    JoinWithBlanks(given, surname, suffix, shown);
    return shown;
}

} // namespace

CitationRecord& CCitationDlg::Remembered()
{
    // One record for the whole run of the program, shared by all citation dialogs, so a citation
    // remembered in one can be reused in another. Source 0 means that nothing is remembered.
    static CitationRecord remembered;
    return remembered;
}

LONG RunCitationDialogFor(const CitationRequest& request)
{
    CCitationDlg dlg(nullptr, request);
    dlg.DoModal();
    // FinishResult has set this on the way out: the first citation of the part, or 0 if it has
    // none.
    return dlg.m_nResult;
}

BEGIN_MESSAGE_MAP(CCitationDlg, CKyvDialog)
    ON_MESSAGE(CCitationDlg::kMsgChooseFirst, OnChooseFirst)
    ON_BN_CLICKED(IDC_CIT_PREVIOUS, OnPrevious)
    ON_BN_CLICKED(IDC_CIT_NEXT, OnNext)
    ON_BN_CLICKED(IDC_CIT_NEW, OnNew)
    ON_BN_CLICKED(IDC_CIT_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_CIT_REMEMBER, OnRemember)
    ON_BN_CLICKED(IDC_CIT_REUSE, OnReuse)
    ON_BN_CLICKED(IDC_CIT_CHOOSE_SOURCE, OnChooseSource)
    ON_BN_CLICKED(IDC_CIT_EDIT_SOURCE, OnEditSource)
    ON_BN_CLICKED(IDC_CIT_ACTUAL_TEXT, OnActualText)
    ON_BN_CLICKED(IDC_CIT_PICTURES, OnPictures)
    ON_NOTIFY(TCN_SELCHANGE, IDC_CIT_TABS, OnTabChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCitationDlg::CCitationDlg(CWnd* pParent, const CitationRequest& request)
    : CKyvDialog(IDD_CITATION, pParent), m_request(request)
{
}

BOOL CCitationDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // What is cited: the part, "of", the person or the couple.
    CString name = ShownName(m_request.personName);
    if (!m_request.secondName.IsEmpty()) name += L"/" + ShownName(m_request.secondName);
    // Without an event name the heading is the names alone; a couple appears as the two names with
    // a slash between them.
    m_strOwnerCaption = m_request.eventName.IsEmpty()
                            ? name
                            : m_request.eventName + L" " + CString(LoadStringText(7279).c_str()) + L" " + name;
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_OWNER, m_strOwnerCaption);

    ApplyBoldLabels();
    LimitItemText(m_hWnd, IDC_CIT_PAGE, kCitationPageBytes);

    // The list and the tabs run in parallel: position n is m_list[n - 1] and tab index n - 1. Code
    // that changes one has to keep the other in step.
    K5_GetRinList(m_list, kKindCitation, ChainOwner(m_request), m_request.partLetter);
    for (int i = 1; i <= (int)m_list.size(); ++i) AddTab(i);
    if (m_list.empty()) {
        // No citations yet: the source choice comes first.
        StartNew();
        // The new citation takes position 1 while m_list is still empty; it enters the list when
        // StoreCurrent has added its record.
        m_nPos = 1;
        AddTab(1);
        ShowPosition();
        ShowFields();
        SetEnabledStates();
        ::PostMessageW(m_hWnd, kMsgChooseFirst, 0, 0);
        return TRUE;
    }
    // Stays 1 if the requested citation is not in the list.
    m_nPos = 1;
    for (size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i] == m_request.citationWord) m_nPos = (int)i + 1;
    Load(m_list[(size_t)m_nPos - 1]);
    ShowPosition();
    SetEnabledStates();
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_CIT_PAGE));
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first control.
    return FALSE;
}

// Arrives by post from OnInitDialog, so the source list opens from the message loop and not in the
// middle of the dialog's initialization.
LRESULT CCitationDlg::OnChooseFirst(WPARAM, LPARAM)
{
    // Hidden while the source is chosen (opening has shown it by now).
    ::ShowWindow(m_hWnd, SW_HIDE);
    if (!ChooseSource(true)) {
        // EndDialog only marks the dialog to close, so the result can still be set after it.
        EndDialog(IDCANCEL);
        FinishResult();
        return 0;
    }
    ::ShowWindow(m_hWnd, SW_SHOW);
    ApplyBoldLabels();
    SetEnabledStates();
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_CIT_PAGE));
    return 0;
}

void CCitationDlg::ApplyBoldLabels()
{
    // The two labels in the dialog font made bold and two units larger.
    if (!m_bold.m_hObject) {
        HFONT font = (HFONT)::SendMessageW(m_hWnd, WM_GETFONT, 0, 0);
        LOGFONTW lf = {};
        if (!font || !::GetObjectW(font, sizeof(lf), &lf)) return;
        lf.lfWeight = FW_BOLD;
        // A negative height counts the characters, a positive one the whole cell, so the step goes
        // away from zero in both cases: -11 becomes -13, and 13 becomes 15.
        lf.lfHeight += lf.lfHeight < 0 ? -2 : 2;
        m_bold.CreateFontIndirect(&lf);
    }
    for (int id : {IDC_CIT_SOURCE_LABEL, IDC_CIT_CITATION_LABEL})
        ::SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, (WPARAM)(HFONT)m_bold.m_hObject, TRUE);
}

void CCitationDlg::AddTab(int position)
{
    CString label;
    label.Format(L"%s %d", LoadStringText(IDS_CIT_TAB).c_str(), position);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    // The structure wants a non-const pointer, but on insertion the tab control copies the text,
    // so label may go out of scope afterwards.
    item.pszText = const_cast<LPWSTR>((LPCWSTR)label);
    ::SendDlgItemMessageW(m_hWnd, IDC_CIT_TABS, TCM_INSERTITEMW, (WPARAM)(position - 1), (LPARAM)&item);
}

void CCitationDlg::ShowPosition()
{
    // A new citation is not in m_list yet and is counted separately: with three stored, the new
    // one shows as position 4 and count 4.
    const int count = (int)m_list.size() + (m_mode == Mode::kNew ? 1 : 0);
    CString text;
    text.Format(IDS_CIT_POSITION, m_nPos, count);
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_POSITION, text);
    ::SendDlgItemMessageW(m_hWnd, IDC_CIT_TABS, TCM_SETCURSEL, (WPARAM)(m_nPos - 1), 0);
}

void CCitationDlg::StartNew()
{
    m_cit.Clear();
    m_cit.m_cOwner = m_request.partLetter;
    m_cit.m_nOwner = m_request.recordNumber;
    // The same choice as in ChainOwner, so the citation carries the owner number by which the list
    // is read.
    m_cit.m_nOwner2 = m_request.partLetter == 'P' ? m_request.secondNumber : m_request.recordNumber;
    m_loaded.Clear();
    m_mode = Mode::kNew;
    m_bModified = false;
}

void CCitationDlg::Load(LONG number)
{
    // Starts from the empty state, so nothing of the previous citation survives; the mode turns to
    // kShowing only after a successful read.
    StartNew();
    if (K5_GetRecord(number, kKindCitation, RecordRef(&m_cit)) == 1) {
        m_mode = Mode::kShowing;
        // This snapshot is what StoreCurrent compares with to find out whether anything changed.
        // Pictures are not part of it, which is why OnPictures has to set m_bModified.
        m_loaded.m_text = m_cit.m_text;
        m_loaded.m_reference = m_cit.m_reference;
        m_loaded.SetComments(m_cit.m_comments);
        m_loaded.SetActualText(m_cit.m_actualText);
        m_loaded.m_date = m_cit.m_date;
        m_loaded.m_nSource = m_cit.m_nSource;
        m_loaded.m_nState = m_cit.m_nState;
    }
    ShowFields();
}

void CCitationDlg::ShowFields()
{
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_PAGE, m_cit.m_text);
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_DATE, DateText(m_cit.m_date));
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_COMMENTS, m_cit.m_comments);
    MarkCaption(GetDlgItem(IDC_CIT_ACTUAL_TEXT), !m_cit.m_actualText.IsEmpty());
    MarkCaption(GetDlgItem(IDC_CIT_PICTURES), m_cit.GetMediaItems() != nullptr);
    ShowSource();
}

void CCitationDlg::ShowSource()
{
    // Both records start empty, so a citation without a source, or a source without a repository,
    // blanks the fields left from the one shown before.
    SourceRecord src;
    RepositoryRecord rep;
    if (m_cit.m_nSource > 0 && K5_GetRecord(m_cit.m_nSource, kKindSource, RecordRef(&src)) == 1 && src.m_nRepository > 0)
        K5_GetRecord(src.m_nRepository, kKindRepository, RecordRef(&rep));
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_TITLE, src.m_title);
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_AUTHOR, src.m_author);
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_PUBLICATION, src.m_publication);
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_REPOSITORY, rep.m_name);
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_CALL_NUMBER, src.m_callNumber);
}

void CCitationDlg::SetEnabledStates()
{
    const bool readOnly = FamilyFileReadOnly();
    const bool source = m_cit.m_nSource > 0;
    // Counts stored citations only: with three stored, a new one at position 4 can go back but not
    // forward.
    const int count = (int)m_list.size();
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_CHOOSE_SOURCE,
                      LoadStringText(source ? IDS_CIT_CHANGE_SOURCE : IDS_CIT_CHOOSE_SOURCE).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_CIT_EDIT_SOURCE, LoadStringText(source ? IDS_CIT_EDIT_SOURCE : IDS_CIT_NEW_SOURCE).c_str());
    for (int id : {IDC_CIT_PAGE, IDC_CIT_DATE, IDC_CIT_COMMENTS, IDC_CIT_ACTUAL_TEXT, IDC_CIT_PICTURES})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), source);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CIT_EDIT_SOURCE), source || !readOnly);
    for (int id : {(int)IDOK, IDC_CIT_NEW, IDC_CIT_DELETE})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), source && !readOnly);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CIT_PREVIOUS), source && m_nPos > 1);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CIT_NEXT), source && m_nPos < count);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CIT_REUSE), Remembered().m_nSource != 0 && !readOnly);
}

// True means that the caller may leave this citation, also when there was nothing to store. On
// false the callers stop, so that the typed text is not replaced.
bool CCitationDlg::StoreCurrent()
{
    // The page text is first fitted into a separate record, so a refusal leaves m_cit as it was.
    CitationRecord typed;
    if (!FitItemText(m_hWnd, IDC_CIT_PAGE, kCitationPageBytes, typed.m_text)) return false;   // (1)
    CString dateText = GetItemText(m_hWnd, IDC_CIT_DATE);
    const CString comments = GetItemTextCrLf(m_hWnd, IDC_CIT_COMMENTS);
    if (m_cit.m_nSource <= 0) return true;   // nothing chosen, nothing to store
    // An unchanged citation returns before the password and write checks, so browsing works
    // without either and writes nothing.
    if (m_mode == Mode::kShowing && !m_bModified && typed.m_text == m_loaded.m_text &&
        dateText == DateText(m_loaded.m_date) && comments == m_loaded.m_comments &&
        m_cit.m_actualText == m_loaded.m_actualText && m_cit.m_nSource == m_loaded.m_nSource &&
        m_cit.m_nState == m_loaded.m_nState)
        return true;
    if (!CheckEditPassword() || !FamilyFileTakesWrites()) return false;   // (1)
    m_cit.m_text = typed.m_text;
    m_cit.SetComments(comments);
    // Cleared first, so that emptying the date box removes the stored date.
    m_cit.m_date.Clear();
    if (!dateText.IsEmpty()) m_cit.m_date.CheckEnteredText(dateText, true, false, true);
    if (m_mode == Mode::kNew) {
        const LONG n = K5_AddRecord(kKindCitation, 0, RecordRef(&m_cit));
        if (n <= 0) {
            ShowMessageId(IDS_CIT_ADD_FAILED, MB_ICONINFORMATION);
            return false;
        }
        // The new record goes to the end, where its tab already stands. Load then reads it back
        // and switches to kShowing, so the next store updates it instead of adding it again.
        m_list.push_back(n);
        m_nPos = (int)m_list.size();
        Load(n);
    } else {
        const bool written = WriteDone(K5_UpdateRecord(m_list[(size_t)m_nPos - 1], kKindCitation, RecordRef(&m_cit)));
        Load(m_list[(size_t)m_nPos - 1]);
        return written;
    }
    return true;
}

void CCitationDlg::MoveTo(int position)
{
    const int count = (int)m_list.size();
    if (count == 0) return;
    if (position < 1) position = 1;
    if (position > count) position = count;
    // A new citation does not return here, even at its own position: it has to pass through
    // StoreCurrent to be added.
    if (position == m_nPos && m_mode == Mode::kShowing) return;
    if (!StoreCurrent()) {   // (1): stay where the edits are
        // After a click the tab control has already moved its selection; this puts it back on the
        // citation that is still shown.
        ShowPosition();
        return;
    }
    // Set after storing, because StoreCurrent moves m_nPos to a citation it adds. Going back from
    // new citation 4 to 3, the list grows to four at its end, and 3 still means the same record.
    m_nPos = position;
    Load(m_list[(size_t)m_nPos - 1]);
    ShowPosition();
    SetEnabledStates();
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_CIT_PAGE));
}

void CCitationDlg::OnPrevious() { MoveTo(m_nPos - 1); }
void CCitationDlg::OnNext() { MoveTo(m_nPos + 1); }

void CCitationDlg::OnTabChange(NMHDR*, LRESULT* pResult)
{
    const int tab = (int)::SendDlgItemMessageW(m_hWnd, IDC_CIT_TABS, TCM_GETCURSEL, 0, 0);
    // The tab of a citation not yet stored lies past the end of the list and is ignored: with
    // three stored, that is the fourth tab.
    if (tab + 1 <= (int)m_list.size()) MoveTo(tab + 1);
    if (pResult) *pResult = 0;
}

void CCitationDlg::OnNew()
{
    if (!CheckEditPassword() || !StoreCurrent()) return;
    // Taken after StoreCurrent, which may have added a citation and moved the position.
    const int before = m_nPos;
    StartNew();
    m_nPos = (int)m_list.size() + 1;
    ShowFields();
    ShowPosition();
    if (ChooseSource(true)) {
        // The tab is added only once a source is chosen, so a cancelled choice leaves no tab to
        // remove. The earlier ShowPosition could not select it yet; the next one does.
        AddTab(m_nPos);
        ShowPosition();
    } else if (!m_list.empty()) {
        // Cancelled: StartNew has emptied m_cit, so the citation shown before is read again from
        // the file.
        m_nPos = before;
        Load(m_list[(size_t)m_nPos - 1]);
        ShowPosition();
    }
    SetEnabledStates();
}

void CCitationDlg::OnReuse()
{
    if (Remembered().m_nSource == 0 || !CheckEditPassword() || !StoreCurrent()) return;
    // The current citation has been stored by now, so m_cit can be emptied and filled from the
    // remembered one. The copy reaches the file with the next StoreCurrent.
    StartNew();
    TakeRemembered();
    m_cit.m_nSource = Remembered().m_nSource;
    m_nPos = (int)m_list.size() + 1;
    ShowFields();
    AddTab(m_nPos);
    ShowPosition();
    SetEnabledStates();
}

void CCitationDlg::TakeRemembered()
{
    // Leaves out the owner, which stays the part this dialog was opened for, and the source, which
    // both callers set themselves.
    const CitationRecord& r = Remembered();
    m_cit.m_text = r.m_text;
    m_cit.SetActualText(r.m_actualText);
    m_cit.SetComments(r.m_comments);
    m_cit.m_reference = r.m_reference;
    m_cit.m_date = r.m_date;
}

void CCitationDlg::OnRemember()
{
    CitationRecord& r = Remembered();
    r.Clear();
    // Page, date and comments are read from the boxes, because typed text reaches m_cit only in
    // StoreCurrent. Actual text and source are changed in m_cit directly and are taken from there.
    r.m_text = GetItemText(m_hWnd, IDC_CIT_PAGE);
    CString dateText = GetItemText(m_hWnd, IDC_CIT_DATE);
    if (!dateText.IsEmpty()) r.m_date.CheckEnteredText(dateText, true, false, true);
    r.m_reference = m_cit.m_reference;
    r.SetComments(GetItemTextCrLf(m_hWnd, IDC_CIT_COMMENTS));
    r.SetActualText(m_cit.m_actualText);
    r.m_nState = m_cit.m_nState;
    r.m_nSource = m_cit.m_nSource;
    r.m_cOwner = m_cit.m_cOwner;
    r.m_nOwner = m_cit.m_nOwner;
    r.m_nOwner2 = m_cit.m_nOwner2;
    // The reuse button depends on the remembered source, which may just have been set.
    SetEnabledStates();
}

void CCitationDlg::OnDelete()
{
    if (!CheckEditPassword()) return;
    // A citation not yet stored has no record, so dropping it needs no write access.
    if (m_mode == Mode::kShowing && !FamilyFileTakesWrites()) return;
    if (ShowMessageId(IDS_CIT_DELETE_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (m_mode == Mode::kShowing) {
        // The list entry goes only after the record is deleted; otherwise list and file would
        // disagree.
        if (!WriteDone(K5_DeleteRecord(m_list[(size_t)m_nPos - 1], kKindCitation))) return;
        m_list.erase(m_list.begin() + (m_nPos - 1));
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_CIT_TABS, TCM_DELETEITEM, (WPARAM)(m_nPos - 1), 0);
    // Nothing is left to show, so the dialog closes.
    if (m_list.empty()) {
        StartNew();
        FinishResult();
        EndDialog(IDCANCEL);
        return;
    }
    // The next citation takes the place; without one, the previous.
    if (m_nPos > (int)m_list.size()) m_nPos = (int)m_list.size();
    // Tabs are labelled by position: label them again.
    ::SendDlgItemMessageW(m_hWnd, IDC_CIT_TABS, TCM_DELETEALLITEMS, 0, 0);
    for (int i = 1; i <= (int)m_list.size(); ++i) AddTab(i);
    // Deleting 2 of 3 stays at position 2, now the former third; deleting 3 of 3 shows 2.
    Load(m_list[(size_t)m_nPos - 1]);
    ShowPosition();
    SetEnabledStates();
}

bool CCitationDlg::ChooseSource(bool forNew)
{
    // A new citation has no source to replace, so forNew skips the question.
    if (!forNew && m_cit.m_nSource > 0 && ShowMessageId(IDS_CIT_REPLACE_SOURCE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // OnChooseFirst hides this dialog before it calls here, and a list owned by a hidden window
    // would have no visible owner; the parent takes its place.
    CWnd* parent = ::IsWindowVisible(m_hWnd) ? static_cast<CWnd*>(this) : GetParent();
    CSourceListDlg list(parent);
    list.m_bSelect = true;
    list.m_strCaption = LoadStringText(IDS_CIT_CHOOSE_CAPTION).c_str();
    if (!m_strOwnerCaption.IsEmpty())
        list.m_strSubtitle = L" " + CString(LoadStringText(IDS_CIT_FOR).c_str()) + L" " + m_strOwnerCaption;
    list.m_bRememberedAvailable = Remembered().m_nSource != 0;
    if (list.DoModal() != IDOK) return false;
    if (list.m_bUseRemembered) {   // the remembered citation whole, its source too
        TakeRemembered();
        list.m_nChosen = Remembered().m_nSource;
    }
    // OK without a chosen source counts as a cancel, and m_cit keeps its source.
    if (list.m_nChosen <= 0) return false;
    m_cit.m_nSource = list.m_nChosen;
    ShowFields();
    SetEnabledStates();
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_CIT_PAGE));
    return true;
}

void CCitationDlg::OnChooseSource()
{
    if (ChooseSource(false)) m_bModified = true;
}

void CCitationDlg::OnEditSource()
{
    if (m_cit.m_nSource > 0) {
        CSourceEditDlg dlg(this, m_cit.m_nSource);
        // The citation refers to the source by number, so editing the source does not change the
        // citation; only the source fields are drawn again.
        if (dlg.DoModal() == IDOK) ShowSource();
        return;
    }
    if (!CheckEditPassword()) return;
    CSourceEditDlg dlg(this, 0);
    // The citation takes the new source only if the dialog was confirmed and reports a record
    // number.
    if (dlg.DoModal() != IDOK || dlg.m_nRecord <= 0) return;
    m_cit.m_nSource = dlg.m_nRecord;
    m_cit.m_nState = 3;
    m_bModified = true;
    ShowSource();
    SetEnabledStates();
}

void CCitationDlg::OnActualText()
{
    CTextEditDlg dlg(this);
    dlg.m_strText = m_cit.m_actualText;
    dlg.m_strCaption = m_strOwnerCaption;
    if (dlg.DoModal() != IDOK) return;
    // Changes m_cit only; the file gets the text with the next StoreCurrent.
    m_cit.SetActualText(dlg.m_strText);
    m_bModified = true;
    MarkCaption(GetDlgItem(IDC_CIT_ACTUAL_TEXT), !m_cit.m_actualText.IsEmpty());
}

void CCitationDlg::OnPictures()
{
    if (!RunSourcePictureDialog(this, m_strOwnerCaption, m_cit)) return;
    m_bModified = true;
    MarkCaption(GetDlgItem(IDC_CIT_PICTURES), m_cit.GetMediaItems() != nullptr);
}

void CCitationDlg::OnOK()
{
    if (!StoreCurrent()) return;   // (1)
    // Runs after storing, so a citation just added is already counted.
    FinishResult();
    CKyvDialog::OnOK();
}

void CCitationDlg::OnCancel()
{
    // Moving between citations may have stored some already, so Cancel reports the chain's state
    // too.
    FinishResult();
    CKyvDialog::OnCancel();
}

void CCitationDlg::FinishResult()
{
    // Read from the file again rather than from m_list, so the result is what the chain holds at
    // closing.
    std::vector<int32_t> now;
    K5_GetRinList(now, kKindCitation, ChainOwner(m_request), m_request.partLetter);
    m_nResult = now.empty() ? 0 : now.front();
}

void CCitationDlg::OnDestroy()
{
    // WM_SETFONT does not hand over the font, and m_bold is deleted with the dialog object. The
    // labels go back to the system font first, so they never refer to a deleted one.
    for (int id : {IDC_CIT_SOURCE_LABEL, IDC_CIT_CITATION_LABEL})
        ::SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, 0, FALSE);
    CKyvDialog::OnDestroy();
}
