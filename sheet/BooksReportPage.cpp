// sheet/BooksReportPage.cpp
// The books tab (ReportPages.h): the Ahnentafel book or the modified
// register book, the notes and citations they print, generations and
// what a person met again becomes. The notes check boxes keep their
// dependants enabled; end-of-chapter notes need a new page per generation.
#include "sheet/ReportPages.h"

#include "lang/KyvRes.h"
#include "reports/framework/ReportSettings.h"
#include "sheet/ReportsPropSheet.h"
#include "ui/Options.h"

#include <algorithm>

// Holds the settings of the two book reports and keeps dependent check boxes in step. The
// constructor reads stored values into members, DoDataExchange moves them to and from the
// controls, and SaveSettings writes them back; the tables from IntFields serve all three. Click
// handlers look at the live controls, while BookType and RecordNumbersLeftOut fall back to the
// members as long as the page has no window.
BEGIN_MESSAGE_MAP(CBooksReportPage, CReportTabPage)
    ON_BN_CLICKED(IDC_BK_SOURCE_NOTES, OnSourceNotes)
    ON_BN_CLICKED(IDC_BK_TITLE_ONLY, OnTitleOnly)
    ON_BN_CLICKED(IDC_BK_OTHER_NOTES, OnOtherNotes)
    ON_BN_CLICKED(IDC_BK_PHOTOS, OnPhotos)
    ON_BN_CLICKED(IDC_BK_END_CHAPTER, OnEndChapter)
    ON_BN_CLICKED(IDC_BK_NEW_PAGE, OnNewPage)
    ON_BN_CLICKED(IDC_BK_START_BUTTON, OnChooseStart)
END_MESSAGE_MAP()

namespace {
const wchar_t kBkSection[] = L"BkRpt";
}

CBooksReportPage::CBooksReportPage() : CReportTabPage(IDD_RPT_BOOKS, 5, IDI_RPT_BOOKS)
{
    const wchar_t* s = kBkSection;
    const COptions& o = GetOptions();
    ReadReportInts(s, IntFields(0));
    ReadReportInts(s, IntFields(1));
    LeaveOutRecordNumbers(m_nSuppressRIN);
    // With ordinances hidden the box is neither shown nor exchanged, so the user could not clear a
    // stored choice; SaveSettings then stores this 0.
    if (!o.m_nShowORV)
        m_nORV = 0;
    // Stored values may hold EndChap 1 with NewPg 0; this restores the rule that the click
    // handlers keep later.
    if (m_nEndChap)
        m_nNewPg = 1;
    LoadLayout(s);
}

// Part 1 gives the last three keys, any other number the main group; SaveSettings writes the
// layout between the two. Entries without a control id (Gens, ORV) are exchanged by hand in
// DoDataExchange. A trailing number is the size of a radio group starting at that id. The entries
// point at members, so a list must not outlive the page.
std::vector<ReportIntField> CBooksReportPage::IntFields(int part)
{
    if (part == 1)
        return {{L"Gens", &m_nGens}, {L"NewPg", &m_nNewPg, IDC_BK_NEW_PAGE}, {L"Repeat", &m_nRepeat, IDC_BK_REPEAT0, 3}};
    return {
        {L"Type", &m_nType, IDC_BK_TYPE0, 2},
        {L"SuppressRIN", &m_nSuppressRIN, IDC_BK_SUPPRESS_RIN},
        {L"EmbedNotes", &m_nEmbedNotes, IDC_BK_EMBED_NOTES},
        {L"EndChap", &m_nEndChap, IDC_BK_END_CHAPTER},
        {L"SourceNotes", &m_nSourceNotes, IDC_BK_SOURCE_NOTES},
        {L"OtherNotes", &m_nOtherNotes, IDC_BK_OTHER_NOTES},
        {L"MarkedOnly", &m_nMarkedOnly, IDC_BK_MARKED_ONLY},
        {L"TitleOnly", &m_nTitleOnly, IDC_BK_TITLE_ONLY},
        {L"ActText", &m_nActText, IDC_BK_ACT_TEXT},
        {L"Comments", &m_nComments, IDC_BK_COMMENTS},
        {L"Confident", &m_nConfident, IDC_BK_CONFIDENT},
        {L"ParInd", &m_nParInd, IDC_BK_PAR_IND},
        {L"RelInd", &m_nRelInd, IDC_BK_REL_IND},
        {L"OtherEvents", &m_nOtherEvents, IDC_BK_OTHER_EVENTS},
        {L"Index", &m_nIndex, IDC_BK_INDEX},
        {L"PhotoOpt", &m_nPhotos, IDC_BK_PHOTOS},
        {L"ORV", &m_nORV},   // its box only when ORV data are shown: exchanged apart
    };
}

BOOL CBooksReportPage::OnInitDialog()
{
    const COptions& o = GetOptions();
    EnableRecordNumbersBox(IDC_BK_SUPPRESS_RIN);
    ShowId(IDC_BK_ORV, o.m_nShowORV != 0);
    CReportTabPage::OnInitDialog();
    // The base call has set the check boxes by now, so their dependants can be enabled to match.
    // OnSourceNotes also runs OnTitleOnly.
    OnOtherNotes();
    OnSourceNotes();
    ShowStartName();
    return TRUE;
}

void CBooksReportPage::DoDataExchange(CDataExchange* pDX)
{
    CReportTabPage::DoDataExchange(pDX);
    ExchangeControls(pDX, IntFields(0));
    ExchangeControls(pDX, IntFields(1));
    if (GetOptions().m_nShowORV)
        DDX_Check(pDX, IDC_BK_ORV, m_nORV);
    // The range follows the type exchanged just before.
    DDX_Text(pDX, IDC_BK_GENS, m_nGens);
    // A range check belongs directly after the exchange of its own field, because a failure
    // returns the focus to the control exchanged last.
    DDV_MinMaxInt(pDX, m_nGens, 1, MaxGenerations(m_nType));
}

int CBooksReportPage::BookType() const
{
    // The member changes only at an exchange, so an open page asks the radio buttons; an answer
    // other than 1 counts as type 0.
    return m_hWnd ? (GetRadio(IDC_BK_TYPE0, 2) == 1 ? 1 : 0) : m_nType;
}

bool CBooksReportPage::FieldsInRange()
{
    // Uses the type chosen on screen now, which may differ from the one last exchanged.
    return FieldInRange(IDC_BK_GENS, 1, MaxGenerations(BookType()));
}

bool CBooksReportPage::RecordNumbersLeftOut() const
{
    return m_hWnd ? IsChecked(IDC_BK_SUPPRESS_RIN) : m_nSuppressRIN != 0;
}

const wchar_t* CBooksReportPage::TitleSection() const
{
    // Only the title section differs by type; the settings of both books share one section.
    return BookType() ? L"MRRpt" : L"AhnRpt";
}

void CBooksReportPage::OnSourceNotes()
{
    const bool on = IsChecked(IDC_BK_SOURCE_NOTES);
    EnableId(IDC_BK_TITLE_ONLY, on);
    EnableId(IDC_BK_END_CHAPTER, on);
    // The boxes under title-only depend on source notes as well, so they are worked out again.
    OnTitleOnly();
}

void CBooksReportPage::OnTitleOnly()
{
    // Source notes ticked together with title-only still leaves both boxes below disabled.
    const bool on = IsChecked(IDC_BK_SOURCE_NOTES) && !IsChecked(IDC_BK_TITLE_ONLY);
    EnableId(IDC_BK_ACT_TEXT, on);
    EnableId(IDC_BK_COMMENTS, on);
}

void CBooksReportPage::OnOtherNotes()
{
    const bool on = IsChecked(IDC_BK_OTHER_NOTES);
    EnableId(IDC_BK_MARKED_ONLY, on);
    EnableId(IDC_BK_EMBED_NOTES, on);
}

void CBooksReportPage::OnPhotos()
{
    m_nPhotos = IsChecked(IDC_BK_PHOTOS) ? 1 : 0;
    if (m_pSheet)
        m_pSheet->EnableSheetButton(IDC_RPT_PICTURES, m_nPhotos);
}

// End-of-chapter notes begin each chapter on a page of its own.
void CBooksReportPage::OnEndChapter()
{
    if (!IsChecked(IDC_BK_END_CHAPTER))
        return;
    // Member and box are both set here, since CheckDlgButton sends no click and OnNewPage does not
    // run.
    m_nNewPg = 1;
    ::CheckDlgButton(m_hWnd, IDC_BK_NEW_PAGE, BST_CHECKED);
}

void CBooksReportPage::OnNewPage()
{
    if (IsChecked(IDC_BK_NEW_PAGE))
        return;
    // The reverse of OnEndChapter: giving up new pages also gives up end-of-chapter notes.
    m_nEndChap = 0;
    ::CheckDlgButton(m_hWnd, IDC_BK_END_CHAPTER, BST_UNCHECKED);
}

void CBooksReportPage::OnChooseStart()
{
    ChooseStartPerson(215);
}

void CBooksReportPage::ShowStartName()
{
    if (m_hWnd && m_pSheet)
        ::SetDlgItemTextW(m_hWnd, IDC_BK_START_NAME, m_pSheet->m_strStartName);
}

void CBooksReportPage::SaveSettings()
{
    const wchar_t* s = kBkSection;
    WriteReportInts(s, IntFields(0));
    SaveLayout(s, true);
    WriteReportInts(s, IntFields(1));
}

void CBooksReportPage::FillDispatchValues(ReportTabValues& v)
{
    // Takes the member, so the type is the one from the last exchange, not the live radio button.
    v.booksType = m_nType;
}
