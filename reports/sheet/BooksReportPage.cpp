// reports/sheet/BooksReportPage.cpp
// The books tab (ReportPages.h): the Ahnentafel book or the modified
// register book, the notes and citations they print, generations and
// what a person met again becomes. The notes check boxes keep their
// dependants enabled; end-of-chapter notes need a new page per generation.
#include "reports/sheet/ReportPages.h"

#include "lang/KyvRes.h"
#include "reports/framework/ReportSettings.h"
#include "reports/sheet/ReportsPropSheet.h"
#include "ui/Options.h"

#include <algorithm>

// Runs the tab on which a book report is set up. The constructor loads the members from the report
// settings, DoDataExchange moves them to and from the controls, and SaveSettings writes them back.
// Between exchanges the members can lag behind the screen, so BookType and RecordNumbersLeftOut
// ask the controls while the window exists. The click handlers work on the controls at once, and
// those for photos, end-of-chapter notes and new pages also update their members.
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
    m_nType = ReadReportInt(s, L"Type");
    // With m_nAppendVal off, the stored choice is passed over and 1 stands; OnInitDialog disables
    // the check box to match.
    m_nSuppressRIN = o.m_nAppendVal ? ReadReportInt(s, L"SuppressRIN") : 1;
    m_nORV = o.m_nShowORV ? ReadReportInt(s, L"ORV") : 0;
    m_nEmbedNotes = ReadReportInt(s, L"EmbedNotes");
    m_nSourceNotes = ReadReportInt(s, L"SourceNotes");
    m_nOtherNotes = ReadReportInt(s, L"OtherNotes");
    m_nMarkedOnly = ReadReportInt(s, L"MarkedOnly");
    m_nTitleOnly = ReadReportInt(s, L"TitleOnly");
    m_nActText = ReadReportInt(s, L"ActText");
    m_nComments = ReadReportInt(s, L"Comments");
    m_nEndChap = ReadReportInt(s, L"EndChap");
    m_nConfident = ReadReportInt(s, L"Confident");
    m_nParInd = ReadReportInt(s, L"ParInd");
    m_nRelInd = ReadReportInt(s, L"RelInd");
    m_nOtherEvents = ReadReportInt(s, L"OtherEvents");
    m_nIndex = ReadReportInt(s, L"Index");
    m_nPhotos = ReadReportInt(s, L"PhotoOpt");
    // Keeps the rule that end-of-chapter notes need new pages even against the stored settings:
    // EndChap 1 with NewPg 0 loads as 1 and 1.
    m_nNewPg = m_nEndChap ? 1 : ReadReportInt(s, L"NewPg");
    m_nGens = ReadReportInt(s, L"Gens");
    m_nRepeat = ReadReportInt(s, L"Repeat");
    LoadLayout(s);
}

BOOL CBooksReportPage::OnInitDialog()
{
    const COptions& o = GetOptions();
    EnableId(IDC_BK_SUPPRESS_RIN, o.m_nAppendVal != 0);
    ShowId(IDC_BK_ORV, o.m_nShowORV != 0);
    CReportTabPage::OnInitDialog();
    // These handlers read the check boxes to enable their dependants, so they run after the base
    // class has set up the page. OnSourceNotes calls OnTitleOnly itself.
    OnOtherNotes();
    OnSourceNotes();
    ShowStartName();
    return TRUE;
}

void CBooksReportPage::DoDataExchange(CDataExchange* pDX)
{
    CReportTabPage::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        // Any answer other than 1 counts as type 0, and a negative answer for the repeat choice
        // becomes 0, so neither member takes a "no button" value.
        m_nType = GetRadio(IDC_BK_TYPE0, 2) == 1 ? 1 : 0;
        m_nRepeat = std::max(0, GetRadio(IDC_BK_REPEAT0, 3));
    } else {
        SetRadio(IDC_BK_TYPE0, 2, m_nType);
        SetRadio(IDC_BK_REPEAT0, 3, m_nRepeat);
    }
    DDX_Check(pDX, IDC_BK_SUPPRESS_RIN, m_nSuppressRIN);
    // The ORV box is hidden while the option is off, and m_nORV then keeps its value.
    if (GetOptions().m_nShowORV)
        DDX_Check(pDX, IDC_BK_ORV, m_nORV);
    const struct { int id; int* value; } checks[] = {
        {IDC_BK_EMBED_NOTES, &m_nEmbedNotes}, {IDC_BK_SOURCE_NOTES, &m_nSourceNotes},
        {IDC_BK_OTHER_NOTES, &m_nOtherNotes}, {IDC_BK_MARKED_ONLY, &m_nMarkedOnly},
        {IDC_BK_TITLE_ONLY, &m_nTitleOnly},   {IDC_BK_ACT_TEXT, &m_nActText},
        {IDC_BK_COMMENTS, &m_nComments},      {IDC_BK_END_CHAPTER, &m_nEndChap},
        {IDC_BK_CONFIDENT, &m_nConfident},    {IDC_BK_PAR_IND, &m_nParInd},
        {IDC_BK_REL_IND, &m_nRelInd},         {IDC_BK_OTHER_EVENTS, &m_nOtherEvents},
        {IDC_BK_INDEX, &m_nIndex},            {IDC_BK_PHOTOS, &m_nPhotos},
        {IDC_BK_NEW_PAGE, &m_nNewPg},
    };
    for (const auto& c : checks)
        DDX_Check(pDX, c.id, *c.value);
    // The range follows the type exchanged just before.
    DDX_Text(pDX, IDC_BK_GENS, m_nGens);
    // MFC ties a range check to the control exchanged last, so this must directly follow the
    // DDX_Text of the same field. A failed check throws and ends the exchange.
    DDV_MinMaxInt(pDX, m_nGens, 1, MaxGenerations(m_nType));
}

int CBooksReportPage::BookType() const
{
    // 1 is the register book and 0 the Ahnentafel. The buttons count before the member, so a type
    // just clicked is seen before any exchange.
    return m_hWnd ? (GetRadio(IDC_BK_TYPE0, 2) == 1 ? 1 : 0) : m_nType;
}

bool CBooksReportPage::FieldsInRange()
{
    // The limit follows the type now chosen on the screen, which may differ from m_nType.
    return FieldInRange(IDC_BK_GENS, 1, MaxGenerations(BookType()));
}

bool CBooksReportPage::RecordNumbersLeftOut() const
{
    return m_hWnd ? IsChecked(IDC_BK_SUPPRESS_RIN) : m_nSuppressRIN != 0;
}

const wchar_t* CBooksReportPage::TitleSection() const
{
    // Both books share the settings section "BkRpt", but each type has a title section of its own.
    return BookType() ? L"MRRpt" : L"AhnRpt";
}

void CBooksReportPage::OnSourceNotes()
{
    const bool on = IsChecked(IDC_BK_SOURCE_NOTES);
    EnableId(IDC_BK_TITLE_ONLY, on);
    EnableId(IDC_BK_END_CHAPTER, on);
    // The text and comment boxes depend on the source notes box too, so they are worked out again
    // here.
    OnTitleOnly();
}

void CBooksReportPage::OnTitleOnly()
{
    // Both conditions count: with source notes on and title only also on, the text and comment
    // boxes are disabled.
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
    // The member is set at once because the sheet's pictures button has to follow the click, not
    // the next exchange.
    m_nPhotos = IsChecked(IDC_BK_PHOTOS) ? 1 : 0;
    if (m_pSheet)
        m_pSheet->EnableSheetButton(IDC_RPT_PICTURES, m_nPhotos);
}

// End-of-chapter notes begin each chapter on a page of its own.
void CBooksReportPage::OnEndChapter()
{
    // Only ticking has an effect; unticking leaves the new page choice alone. CheckDlgButton sends
    // no click message, so OnNewPage does not run in answer.
    if (!IsChecked(IDC_BK_END_CHAPTER))
        return;
    m_nNewPg = 1;
    ::CheckDlgButton(m_hWnd, IDC_BK_NEW_PAGE, BST_CHECKED);
}

void CBooksReportPage::OnNewPage()
{
    // The other half of the rule: giving up new pages gives up end-of-chapter notes, while ticking
    // the box changes nothing else.
    if (IsChecked(IDC_BK_NEW_PAGE))
        return;
    m_nEndChap = 0;
    ::CheckDlgButton(m_hWnd, IDC_BK_END_CHAPTER, BST_UNCHECKED);
}

void CBooksReportPage::OnChooseStart()
{
    ChooseStartPerson(215);
}

void CBooksReportPage::ShowStartName()
{
    // Can be called before the window or the sheet exists; OnInitDialog calls it again once the
    // page is up.
    if (m_hWnd && m_pSheet)
        ::SetDlgItemTextW(m_hWnd, IDC_BK_START_NAME, m_pSheet->m_strStartName);
}

void CBooksReportPage::SaveSettings()
{
    // Writes the members, not the controls, so what is on the screen must have been exchanged
    // first.
    const wchar_t* s = kBkSection;
    const struct { const wchar_t* key; int value; } before[] = {
        {L"Type", m_nType},           {L"SuppressRIN", m_nSuppressRIN}, {L"EmbedNotes", m_nEmbedNotes},
        {L"EndChap", m_nEndChap},     {L"SourceNotes", m_nSourceNotes}, {L"OtherNotes", m_nOtherNotes},
        {L"MarkedOnly", m_nMarkedOnly}, {L"TitleOnly", m_nTitleOnly},   {L"ActText", m_nActText},
        {L"Comments", m_nComments},   {L"Confident", m_nConfident},     {L"ParInd", m_nParInd},
        {L"RelInd", m_nRelInd},       {L"OtherEvents", m_nOtherEvents}, {L"Index", m_nIndex},
        {L"PhotoOpt", m_nPhotos},     {L"ORV", m_nORV},
    };
    for (const auto& v : before)
        WriteReportInt(s, v.key, v.value);
    SaveLayout(s, true);
    WriteReportInt(s, L"Gens", m_nGens);
    WriteReportInt(s, L"NewPg", m_nNewPg);
    WriteReportInt(s, L"Repeat", m_nRepeat);
}

void CBooksReportPage::FillDispatchValues(ReportTabValues& v)
{
    v.booksType = m_nType;
}
