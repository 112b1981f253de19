// edit/EventTypeDlg.cpp
// See EventTypeDlg.h.
#include "edit/EventTypeDlg.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"

namespace {

// Runs the dialog in which one event type is edited. Texts and flags live twice, in the members
// and in the controls: FillFrom loads the members before the dialog opens, WriteFields puts them
// on screen, and ReadFields must bring them back before they are checked or copied out. The
// starting texts are kept aside so that OK can judge the edited entry against them. A timer
// refreshes the sample from the focused sentence field until the dialog closes.
const UINT kFlagBoxes[4] = {IDC_ET_DATE_FLAG, IDC_ET_DESCRIPTION_FLAG, IDC_ET_PLACE_FLAG, IDC_ET_CONFIDENTIAL_FLAG};
// Sentence i belongs to group i / 4, so sentence 7 is in group 1 and sentence 9 in group 2.
const int kSentencesPerGroup = 4;

CString ItemText(const CWnd& dlg, int id)
{
    CString text;
    dlg.GetDlgItemText(id, text);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CEventTypeDlg, CKyvDialog)
    ON_WM_TIMER()
    ON_NOTIFY(TCN_SELCHANGE, IDC_ET_TABS, OnTabChange)
    ON_COMMAND_RANGE(IDC_ET_SHOW_TAB_FIRST, IDC_ET_SHOW_TAB_LAST, OnShowTab)
    ON_BN_CLICKED(IDC_ET_RESTORE, OnRestore)
END_MESSAGE_MAP()

CEventTypeDlg::CEventTypeDlg(char owner, CWnd* pParent)
    : CKyvDialog(IDD_EVENT_TYPE, pParent), m_cOwner(owner == 'M' ? 'M' : 'I')
{
}

// Fills members only; OnInitDialog carries them to the controls, so this has to be called before
// the dialog is shown.
void CEventTypeDlg::FillFrom(const CEventType& type)
{
    m_title = type.GetTitle();
    m_abbreviation = AbbreviationOrTitle(type);
    m_shortForm = type.GetShortForm();
    m_tag = type.GetGedcomTag();
    for (int i = 0; i < 4; ++i)
        m_flags[i] = type.GetFlag(i);
    for (int i = 0; i < kEventTypeSentences; ++i)
        m_sentences[i] = type.GetSentence(i);
    m_bBuiltIn = type.GetHasTag() ? 1 : 0;
    m_bChangedBuiltIn = type.GetExtraWord() ? 1 : 0;
}

// Copies what the members hold, not what is on screen. OnOK reads the controls into them before it
// closes the dialog.
void CEventTypeDlg::CopyTo(CEventType& type) const
{
    type.SetShortForm(m_shortForm);
    for (int i = 0; i < 4; ++i)
        type.SetFlag(i, m_flags[i]);
    for (int i = 0; i < kEventTypeSentences; ++i)
        type.SetSentence(i, m_sentences[i]);
}

EventTypeEntry CEventTypeDlg::Entry() const
{
    EventTypeEntry e;
    e.title = m_title;
    e.abbreviation = m_abbreviation;
    e.shortForm = m_shortForm;
    for (int i = 0; i < kEventTypeSentences; ++i)
        e.sentences[i] = m_sentences[i];
    return e;
}

BOOL CEventTypeDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // The tab control must be attached before the calls below can add tabs to it.
    m_tabs.SubclassDlgItem(IDC_ET_TABS, this);
    if (m_cOwner == 'M') {
        m_tabs.InsertItem(0, LoadStringText(IDS_EVENT_MARRIAGE).c_str());
    } else {
        const UINT names[3] = {IDS_ET_TAB_MALE, IDS_ET_TAB_FEMALE, IDS_ET_TAB_UNKNOWN};
        for (int i = 0; i < 3; ++i)
            m_tabs.InsertItem(i, LoadStringText(names[i]).c_str());
    }
    m_tabs.SetCurSel(0);
    // The sentence fields and their labels lie above the tab control.
    ::SetWindowPos(m_tabs.m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (UINT id = IDC_ET_SHOW_TAB_FIRST; id <= IDC_ET_SHOW_TAB_LAST; ++id)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);

    // OnRestore finds the built-in definition by tag and title, so the title of a changed built-in
    // type has to stay as it is.
    const bool titleLocked = m_bBuiltIn || m_bChangedBuiltIn;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ET_TITLE), !titleLocked);
    if (!titleLocked)
        ::SendDlgItemMessageW(m_hWnd, IDC_ET_TITLE, EM_LIMITTEXT, kEventTypeTitleLimit, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_ET_ABBREVIATION, EM_LIMITTEXT, kEventTypeAbbreviationLimit, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_ET_SHORT_FORM, EM_LIMITTEXT, kEventTypeShortFormLimit, 0);
    // The limit restrains typing, not text set by the program, so a longer starting text still
    // goes in whole when WriteFields runs.
    for (int i = 0; i < kEventTypeSentences; ++i)
        ::SendDlgItemMessageW(m_hWnd, IDC_ET_SENTENCE_FIRST + i, EM_LIMITTEXT, kEventTypeSentenceLimit, 0);
    WriteFields();
    // Must be taken before the user can edit, since OnOK passes it to the check as the texts the
    // fields began with.
    m_start = Entry();   // (3)

    // For a read-only family file OK and restore are switched off, while Cancel still works.
    const bool readOnly = (GetFamilyFileReadOnlyFlag() & 1) != 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !readOnly);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ET_RESTORE), m_bChangedBuiltIn && !m_bBuiltIn && !readOnly);
    ShowGroup(m_cOwner == 'M' ? 2 : 0);

    // The first timed sample comes after one second. If no timer can be had, the sample is written
    // once here instead.
    m_nTimer = SetTimer(kSampleTimer, 1000);
    if (!m_nTimer)
        UpdateSample();
    return TRUE;
}

void CEventTypeDlg::WriteFields()
{
    SetDlgItemText(IDC_ET_TITLE, m_title);
    SetDlgItemText(IDC_ET_ABBREVIATION, m_abbreviation);
    SetDlgItemText(IDC_ET_SHORT_FORM, m_shortForm);
    SetDlgItemText(IDC_ET_TAG, m_tag);
    // Box i stands for flag i, so kFlagBoxes must keep the order of m_flags: date, description,
    // place, confidential.
    for (int i = 0; i < 4; ++i)
        ::CheckDlgButton(m_hWnd, kFlagBoxes[i], m_flags[i] ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < kEventTypeSentences; ++i)
        SetDlgItemText(IDC_ET_SENTENCE_FIRST + i, m_sentences[i]);
}

// The tag is left out because it is for display only.
void CEventTypeDlg::ReadFields()
{
    m_title = ItemText(*this, IDC_ET_TITLE);
    m_abbreviation = ItemText(*this, IDC_ET_ABBREVIATION);
    m_shortForm = ItemText(*this, IDC_ET_SHORT_FORM);
    for (int i = 0; i < 4; ++i)
        m_flags[i] = ::IsDlgButtonChecked(m_hWnd, kFlagBoxes[i]) == BST_CHECKED ? 1 : 0;
    for (int i = 0; i < kEventTypeSentences; ++i)
        m_sentences[i] = ItemText(*this, IDC_ET_SENTENCE_FIRST + i);
}

// Keeps (1).
void CEventTypeDlg::ShowGroup(int group)
{
    // A group outside 0 to 2 becomes 0, which also covers the -1 that the tab control returns when
    // no tab is selected.
    m_nGroup = group < 0 || group > 2 ? 0 : group;
    for (int i = 0; i < kEventTypeSentences; ++i) {
        HWND field = ::GetDlgItem(m_hWnd, IDC_ET_SENTENCE_FIRST + i);
        // Group 1, for example, shows sentences 4 to 7 and hides and disables the others.
        const bool shown = i / kSentencesPerGroup == m_nGroup;
        ::EnableWindow(field, shown);
        ::ShowWindow(field, shown ? SW_SHOW : SW_HIDE);
    }
}

void CEventTypeDlg::OnTabChange(NMHDR*, LRESULT* result)
{
    const int tab = m_tabs.GetCurSel();
    // For owner 'M' the single tab has index 0 but stands for group 2, so its index can't be used
    // as the group.
    ShowGroup(m_cOwner == 'M' ? 2 : tab);
    if (result)
        *result = 0;
}

void CEventTypeDlg::OnShowTab(UINT id)
{
    const int tab = int(id - IDC_ET_SHOW_TAB_FIRST);
    // Owner 'M' has just one tab, so commands for the second and third are ignored.
    if (tab >= m_tabs.GetItemCount())
        return;
    // Selecting a tab from code sends no change notification, so ShowGroup has to be called here
    // as well.
    m_tabs.SetCurSel(tab);
    ShowGroup(m_cOwner == 'M' ? 2 : tab);
}

// Reads the control itself, so text not yet taken into the members is sampled too. When the focus
// is not on a sentence field, the sample is emptied.
void CEventTypeDlg::UpdateSample()
{
    HWND focus = ::GetFocus();
    const int id = focus && ::GetParent(focus) == m_hWnd ? ::GetDlgCtrlID(focus) : 0;
    CString sample;
    if (id >= IDC_ET_SENTENCE_FIRST && id <= IDC_ET_SENTENCE_LAST)
        sample = BuildSentenceSample(ItemText(*this, id));
    SetDlgItemText(IDC_ET_SAMPLE, sample);
}

void CEventTypeDlg::OnTimer(UINT_PTR id)
{
    if (id == kSampleTimer)
        UpdateSample();
}

// Reads the controls first, so the lookup uses the title on screen. If no built-in type is found,
// the controls stay untouched. Otherwise everything except title and tag is replaced and written
// back.
void CEventTypeDlg::OnRestore()
{
    ReadFields();
    const CEventType* builtIn = FindBuiltInEventType(m_tag, m_title, m_cOwner);
    if (!builtIn)
        return;
    m_abbreviation = AbbreviationOrTitle(*builtIn);
    m_shortForm = builtIn->GetShortForm();
    for (int i = 0; i < kEventTypeSentences; ++i)
        m_sentences[i] = builtIn->GetSentence(i);
    for (int i = 0; i < 4; ++i)
        m_flags[i] = builtIn->GetFlag(i);
    WriteFields();
    // The restored texts are the language's own: not refused for length (3).
    m_start.abbreviation = m_abbreviation;
    m_start.shortForm = m_shortForm;
    for (int i = 0; i < kEventTypeSentences; ++i)
        m_start.sentences[i] = m_sentences[i];
    // The built-in marks are not changed, so the title stays locked after a restore.
    m_bRestored = 1;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ET_RESTORE), FALSE);
}

// Each early return leaves the dialog open with its timer running. The timer is stopped and the
// base class closes the dialog only after the password check and the entry check both pass.
void CEventTypeDlg::OnOK()
{
    if (!CheckEditPassword())
        return;   // the sample timer keeps running
    ReadFields();
    // The same condition that OnInitDialog uses to lock the title field.
    const bool titleEditable = !m_bBuiltIn && !m_bChangedBuiltIn;
    const EventTypeRefusal refusal = CheckEventTypeEntry(Entry(), m_start, m_pNames, titleEditable);
    if (refusal.messageId) {
        CString text;
        // The length message takes a number and the others take a text, so each needs its own kind
        // of argument.
        if (refusal.messageId == IDS_ET_TOO_LONG)
            text.FormatMessage(LoadStringText(refusal.messageId).c_str(), refusal.limit);
        else
            text.FormatMessage(LoadStringText(refusal.messageId).c_str(), (const wchar_t*)refusal.argument);
        ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
        // The title is the fallback for a refusal that names none of the fields tested below.
        UINT field = IDC_ET_TITLE;
        if (refusal.field == kEntryAbbreviation)
            field = IDC_ET_ABBREVIATION;
        else if (refusal.field == kEntryShortForm)
            field = IDC_ET_SHORT_FORM;
        else if (refusal.field >= kEntrySentence) {
            // A refusal at kEntrySentence + 9 means sentence 9, and 9 / 4 selects the third tab
            // and group 2. The group must be shown before the focus moves, because a hidden,
            // disabled field can't take it.
            const int sentence = refusal.field - kEntrySentence;
            if (m_cOwner != 'M')
                m_tabs.SetCurSel(sentence / kSentencesPerGroup);
            ShowGroup(sentence / kSentencesPerGroup);
            field = IDC_ET_SENTENCE_FIRST + sentence;
        }
        if (CWnd* control = GetDlgItem(field))
            GotoDlgCtrl(control);
        return;
    }
    StopTimer();
    CKyvDialog::OnOK();
}

void CEventTypeDlg::OnCancel()
{
    StopTimer();
    CKyvDialog::OnCancel();
}

// Zeroing the handle makes a second call do nothing, and it is already 0 when no timer could be
// started.
void CEventTypeDlg::StopTimer()
{
    if (m_nTimer)
        KillTimer(kSampleTimer);
    m_nTimer = 0;
}
