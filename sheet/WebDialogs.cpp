// sheet/WebDialogs.cpp
// See WebDialogs.h. Keeps its invariants (1)-(4).
#include "sheet/WebDialogs.h"

#include "afx/afx.h"
#include "base/CoreServices.h"
#include "base/Paths.h"
#include "collect/CollectProtocol.h"
#include "collect/HtmlEscape.h"
#include "collect/web/WebPages.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/RecordKinds.h"
#include "edit/EditServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/web.h"
#include "media/MediaImage.h"
#include "media/PictureOpenDlg.h"
#include "reports/framework/ReportDialogs.h"
#include "reports/framework/ReportSettingsSnapshot.h"
#include "reports/framework/ReportTabRules.h"
#include "reports/framework/WebSettings.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/Profile.h"
#include "ui/ProfileSettings.h"
#include "ui/ProgramFolder.h"
#include "ui/RecordNumberDlg.h"
#include "ui/SelectionDialogs.h"
#include "ui/WindowPaths.h"

#include <cwctype>

namespace {

// Collects the choices for a set of web pages about the people in the open file, has the pages
// made and offers to open the main one. Control is nested: the command opens the first dialog,
// whose OK handler writes its choices to the profile and opens the options dialog on top of
// itself, and that dialog's OK handler gathers everything into a WebSite and runs the generator.
// Choices pass down partly as members and partly as profile keys, so the keys must be written
// before the next dialog is constructed. The output folder and the settings used come back up the
// same chain.
const wchar_t kWeb[] = L"Web";

void WriteInt(const wchar_t* key, int value) { Profile().WriteInt(kWeb, key, value); }
void WriteText(const wchar_t* key, const std::wstring& value) { Profile().WriteString(kWeb, key, value.c_str()); }

void Enable(HWND dlg, int id, bool on) { ::EnableWindow(::GetDlgItem(dlg, id), on ? TRUE : FALSE); }
void Show(HWND dlg, int id, bool on) { ::ShowWindow(::GetDlgItem(dlg, id), on ? SW_SHOW : SW_HIDE); }
bool Checked(HWND dlg, int id) { return ::IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// An edit field with inner margins of one pixel and, unless 0, a length limit.
void PrepareField(HWND dlg, int id, int limit)
{
    // The limit holds for what the user types; text set by the program is not cut by it. That is
    // why the dialogs also check lengths in their data exchange.
    if (limit)
        ::SendDlgItemMessageW(dlg, id, EM_LIMITTEXT, (WPARAM)limit, 0);
    ::SendDlgItemMessageW(dlg, id, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
}

// A radio group's value: the index of its checked button (-1 none).
void DDX_RadioIds(CDataExchange* pDX, const int* ids, int count, int& value)
{
    // The buttons are found through a table of ids, so a group need not have consecutive ids: the
    // type group uses 1291, 1292 and 1300.
    HWND dlg = pDX->m_pDlgWnd->m_hWnd;
    if (pDX->m_bSaveAndValidate) {
        // With no button checked the old value stays; if several were checked, the last in the
        // table would win.
        for (int i = 0; i < count; ++i)
            if (Checked(dlg, ids[i]))
                value = i;
        return;
    }
    // Every button of the group is set or cleared here, because CheckDlgButton changes just the
    // one it is given. A value outside the table, such as -1, leaves the whole group unchecked.
    for (int i = 0; i < count; ++i)
        ::CheckDlgButton(dlg, ids[i], i == value ? BST_CHECKED : BST_UNCHECKED);
}

// In these four tables the position of an id is the value that gets stored, so changing the order
// would change the meaning of saved settings. For photos, position 2 (button 1297) is the choice
// that opens up the video and audio boxes.
const int kTypeIds[] = {1291, 1292, 1300};
const int kNoteIds[] = {1298, 1299};
const int kGedIds[] = {1293, 1294};
const int kPhotoIds[] = {1295, 1296, 1297};

// The person of rin (exact), or the first from rin on.
bool LoadPerson(LONG rin, CIndividual& p, bool exact)
{
    // A number of 0 or less fails without a database call. With exact false the record found may
    // have a higher number than asked for, so a caller that needs the real one must take it from
    // p.
    return rin > 0 && (exact ? K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact)
                             : K5_GetRecord(rin, kKindIndividual, &p, 0, kNavThisOrNext)) == 1;
}

int MarkedCount()
{
    // No selection and a negative count both come out as 0, so callers can compare with 0 alone.
    const CSearchFilter* filter = GetDocumentSelection();
    return filter ? std::max(0, filter->GetCount(CSearchFilter::kResultSet)) : 0;
}

// Keeps (3) for a title: letters, digits and the characters a folder name
// may hold, at most 9 of them.
CString FolderFromTitle(const CString& title)
{
    // Spaces, dots, slashes and colons are not in this set, so a derived name can neither contain
    // a path separator nor be "..".
    static const wchar_t kKept[] = L"$%'-_@~`!{}()#&+,;=[]";
    CString out;
    // Dropped characters do not use up the limit of 9. "Smith & Jones Family" loses its spaces and
    // becomes "Smith&Jon"; a title of nothing but dots gives an empty name, which in turn disables
    // OK.
    for (int i = 0; i < title.GetLength() && out.GetLength() < 9; ++i) {
        const wchar_t c = title[i];
        if (iswalnum(c) || wcschr(kKept, c))
            out += c;
    }
    return out;
}

std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        c = (wchar_t)towlower(c);
    return s;
}

} // namespace

// ---- The web-page dialog -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWebPageDialog, CKyvDialog)
    ON_BN_CLICKED(1264, OnChooseStartPerson)
    ON_BN_CLICKED(1291, OnAncestorsType)
    ON_BN_CLICKED(1292, OnDescendantsType)
    ON_BN_CLICKED(1300, OnCustomListType)
    ON_BN_CLICKED(1310, OnNotesCheck)
    ON_BN_CLICKED(1309, OnSourcesCheck)
    ON_BN_CLICKED(1295, OnPhotosRadio)
    ON_BN_CLICKED(1296, OnPhotosRadio)
    ON_BN_CLICKED(1297, OnPhotosRadio)
END_MESSAGE_MAP()

CWebPageDialog::CWebPageDialog(CWnd* parent) : CKyvDialog(IDD_WEB_PAGE, parent)
{
    // The stored choices become the starting state. Address, Email, Orv, Live and DoName are
    // written by OnOK but not loaded here, so they do not carry over from the profile at this
    // point.
    m_nType = GetWebType();
    m_nSource = GetWebSource();
    m_nActText = GetWebActText();
    m_nComments = GetWebComments();
    m_nGenrl = GetWebGenrl();
    m_nMarkedNotes = GetWebMarkedNotes();
    m_nNotePresent = GetWebNotePresent();
    m_nSuppressRIN = GetWebSuppressRIN();
    m_nGedcom = GetWebGedcom();
    m_nGedType = GetWebGedType();
    m_nRelInd = GetWebRelInd();
    m_nParInd = GetWebParInd();
    m_nOtherEv = GetWebOtherEv();
    m_nPlaces = GetWebPlaces();
    m_nMaxGens = GetWebMaxGens();
    m_nPhotos = GetWebPhotos();
    m_nVideo = GetWebVideo();
    m_nAudio = GetWebAudio();
    m_nDups = GetWebDups();
}

void CWebPageDialog::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    // The type goes first because later steps depend on it: when saving, the type just read
    // decides whether and how the generation count is checked.
    DDX_RadioIds(pDX, kTypeIds, 3, m_nType);
    DDX_Check(pDX, 1309, m_nSource);
    DDX_Check(pDX, 1311, m_nActText);
    DDX_Check(pDX, 1441, m_nComments);
    DDX_Check(pDX, 1310, m_nGenrl);
    DDX_Check(pDX, 1442, m_nMarkedNotes);
    DDX_RadioIds(pDX, kNoteIds, 2, m_nNotePresent);
    DDX_Check(pDX, 1912, m_nSuppressRIN);
    DDX_Check(pDX, 1314, m_nGedcom);
    DDX_RadioIds(pDX, kGedIds, 2, m_nGedType);
    DDX_Check(pDX, 1315, m_nAddress);
    DDX_Check(pDX, 1316, m_nEmail);
    DDX_Check(pDX, 648, m_nRelInd);
    DDX_Check(pDX, 649, m_nParInd);
    DDX_Check(pDX, 1443, m_nOtherEv);
    // The box is hidden when this option is off, so its member is then left untouched.
    if (GetOptions().m_nShowORV)
        DDX_Check(pDX, 1317, m_nOrv);
    DDX_Check(pDX, 1396, m_nLive);
    DDX_Check(pDX, 1513, m_nDoName);
    DDX_Check(pDX, 1397, m_nPlaces);
    // A custom list has no generation count. Skipping the disabled field keeps leftover text in it
    // from blocking OK.
    if (m_nType != kWebCustomList) {
        DDX_Text(pDX, 1113, m_nMaxGens);
        // The upper limit follows the type: 40 generations are refused for ancestors, where 32 is
        // the most, but accepted for descendants.
        DDV_MinMaxInt(pDX, m_nMaxGens, 1, m_nType == kWebAncestors ? 32 : 999);
    }
    DDX_RadioIds(pDX, kPhotoIds, 3, m_nPhotos);
    // m_nPhotos was exchanged on the line before, so when saving this tests the new choice. With
    // another choice the video and audio members keep their former values.
    if (m_nPhotos == 2) {
        DDX_Check(pDX, 1312, m_nVideo);
        DDX_Check(pDX, 1319, m_nAudio);
    }
    if (m_nType == kWebAncestors)
        DDX_Check(pDX, 1313, m_nDups);
}

BOOL CWebPageDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    // Three characters are enough for the largest count the validation accepts, 999.
    PrepareField(m_hWnd, 1113, 3);
    // The boxes not in use show their stored values but are not exchanged.
    ::CheckDlgButton(m_hWnd, 1312, m_nVideo ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, 1319, m_nAudio ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, 1313, m_nDups ? BST_CHECKED : BST_UNCHECKED);
    ::SetDlgItemInt(m_hWnd, 1113, (UINT)m_nMaxGens, FALSE);
    UpdateData(FALSE);
    Enable(m_hWnd, 1113, m_nType != kWebCustomList);
    Enable(m_hWnd, 1886, m_nType != kWebCustomList);
    Enable(m_hWnd, 1313, m_nType == kWebAncestors);
    Show(m_hWnd, 1317, GetOptions().m_nShowORV != 0);
    // Hiding record numbers makes a difference to a name only where this option appends them; the
    // options dialog replaces the option by 0 when the box is checked.
    Enable(m_hWnd, 1912, GetOptions().m_nAppendVal != 0);

    m_nStartRin = GetSelectedIndividual();
    CIndividual p;
    // The selected person may no longer have a record, so the next one is accepted. If 12 is
    // selected but the next existing person is 15, the start person becomes 15, which is why the
    // number is read back from the record.
    if (LoadPerson(m_nStartRin, p, false)) {
        m_nStartRin = p.GetRecordNumber();
        m_startName = (LPCWSTR)p.GetNameAndNumber(GetOptions().m_nAppendVal, GetOptions().m_nCapSurname);
    } else {
        // 0 stands for no start person. The dialog stays usable after the message, and
        // OnChooseStartPerson can still supply one.
        m_nStartRin = 0;
        ShowMessageBox(m_hWnd, LoadStringText(IDS_WEBDLG_NO_START).c_str(), LoadStringText(IDS_WEBDLG_NO_START_CAPTION).c_str(),
                       MB_ICONEXCLAMATION);
    }
    UpdateStartPerson(m_nType == kWebCustomList ? 1 : 0);
    Enable(m_hWnd, 1312, m_nPhotos == 2);
    Enable(m_hWnd, 1319, m_nPhotos == 2);
    // Filling a check box from code sends no click notification, so the handlers are called
    // directly to bring the dependent boxes into step.
    OnNotesCheck();
    OnSourcesCheck();
    return TRUE;
}

void CWebPageDialog::UpdateStartPerson(int listMode)
{
    // The same three controls serve both modes: 1369 is the caption, 1306 shows the person's name
    // or the marked count, and 1264 is the button that chooses a person or marks people.
    if (listMode) {
        std::wstring caption = LoadStringText(IDS_WEBDLG_MARKED_CAPTION);
        const CSearchFilter* filter = GetDocumentSelection();
        if (filter && !filter->m_name.IsEmpty())
            caption += L" - " + std::wstring((LPCWSTR)filter->m_name);
        ::SetDlgItemTextW(m_hWnd, 1369, caption.c_str());
        wchar_t count[64];
        // The resource text is used as a format string and must take exactly one int. The result
        // has to fit into 64 characters including the terminator.
        swprintf(count, 64, LoadStringText(IDS_WEBDLG_MARKED_COUNT).c_str(), MarkedCount());
        ::SetDlgItemTextW(m_hWnd, 1306, count);
        ::SetDlgItemTextW(m_hWnd, 1264, LoadStringText(IDS_WEBDLG_MARK).c_str());
        return;
    }
    ::SetDlgItemTextW(m_hWnd, 1369, LoadStringText(IDS_WEBDLG_START_CAPTION).c_str());
    ::SetDlgItemTextW(m_hWnd, 1306, m_startName.c_str());
    ::SetDlgItemTextW(m_hWnd, 1264, LoadStringText(IDS_WEBDLG_CHOOSE).c_str());
}

void CWebPageDialog::OnChooseStartPerson()
{
    CIndividual p;
    // What the button does depends on the type: a single start person for ancestors and
    // descendants, marking people for a custom list.
    if (m_nType != kWebCustomList) {
        CRecordNumberDlg dlg(this);
        // Without a start person the number dialog opens at 1, and its name text stays empty
        // because loading person 0 fails.
        dlg.m_nNumber = m_nStartRin > 0 ? m_nStartRin : 1;
        dlg.m_bMarriagesAllowed = 0;
        if (LoadPerson(m_nStartRin, p, true))
            dlg.m_strText2 = p.GetSurname() + L", " + p.GetFirstGivenName();
        // The number must belong to an existing person; here no neighbour is accepted. On cancel
        // or an unknown number the earlier start person stays.
        if (dlg.DoModal() != IDOK || !LoadPerson(dlg.m_nNumber, p, true))
            return;
        m_nStartRin = dlg.m_nNumber;
        m_startName = (LPCWSTR)p.GetNameAndNumber(GetOptions().m_nAppendVal, GetOptions().m_nCapSurname);
        UpdateStartPerson(0);
        return;
    }
    CIndividualListDlg list(this);
    // The list runs from the lowest to the highest person number in use, found by searching
    // upwards from 1 and downwards from 2147483647, the largest value a 32-bit LONG can hold.
    list.m_nFirstRIN = K5_GetRIN(1L, kRinIndividual, kNavThisOrNext);
    list.m_nLastRIN = K5_GetRIN(2147483647L, kRinIndividual, kNavThisOrPrevious);
    list.m_nStartRIN = m_nStartRin;
    list.m_strText2 = m_startName.c_str();
    list.m_nOptions[0] = 1;
    list.m_nOptions[1] = 1;
    list.m_bMarkingMode = 1;
    list.m_nShowPanel = 1;
    // No person is taken from the list, so m_nStartRin stays as it was. The caption and count are
    // read afresh from the document's selection.
    if (list.DoModal() == IDOK)
        UpdateStartPerson(1);
}

void CWebPageDialog::OnTypeChange(int type)
{
    // The member changes at once and does not wait for OK, because OnChooseStartPerson looks at it
    // to decide which dialog to open.
    m_nType = type;
    Enable(m_hWnd, 1313, type == kWebAncestors);
    Enable(m_hWnd, 1113, type != kWebCustomList);
    Enable(m_hWnd, 1886, type != kWebCustomList);
    UpdateStartPerson(type == kWebCustomList ? 1 : 0);
}

void CWebPageDialog::OnNotesCheck()
{
    // The button itself is asked, not m_nGenrl, since the member does not follow a click until the
    // next UpdateData(TRUE).
    const bool on = Checked(m_hWnd, 1310);
    for (int id : {1442, 1298, 1299})
        Enable(m_hWnd, id, on);
}

void CWebPageDialog::OnSourcesCheck()
{
    const bool on = Checked(m_hWnd, 1309);
    for (int id : {1311, 1441})
        Enable(m_hWnd, id, on);
}

void CWebPageDialog::OnPhotosRadio()
{
    // Starts from the current value, so the choice is kept if no button of the group is checked.
    // Video and audio can be set only with choice 2.
    int photos = m_nPhotos;
    for (int i = 0; i < 3; ++i)
        if (Checked(m_hWnd, kPhotoIds[i]))
            photos = i;
    m_nPhotos = photos;
    Enable(m_hWnd, 1312, photos == 2);
    Enable(m_hWnd, 1319, photos == 2);
}

void CWebPageDialog::OnOK()
{
    // UpdateData has already told the user about a bad value and put the focus on its field, so
    // the dialog just stays open.
    if (!UpdateData(TRUE))
        return;
    // Keeps (1): the keys are written before any check.
    WriteInt(L"Type", m_nType);
    // Because the values are stored before the checks and the next dialog, they are kept even if
    // the user goes back or cancels there.
    WriteInt(L"Source", m_nSource);
    WriteInt(L"ActText", m_nActText);
    WriteInt(L"Comments", m_nComments);
    WriteInt(L"Genrl", m_nGenrl);
    WriteInt(L"MarkedNotes", m_nMarkedNotes);
    WriteInt(L"NotePresent", m_nNotePresent);
    WriteInt(L"SuppressRIN", m_nSuppressRIN);
    WriteInt(L"Gedcom", m_nGedcom);
    WriteInt(L"GedType", m_nGedType);
    WriteInt(L"Address", m_nAddress);
    WriteInt(L"Email", m_nEmail);
    WriteInt(L"RelInd", m_nRelInd);
    WriteInt(L"ParInd", m_nParInd);
    WriteInt(L"OtherEv", m_nOtherEv);
    // While the box is hidden, 0 is stored whatever the member holds.
    WriteInt(L"Orv", GetOptions().m_nShowORV ? m_nOrv : 0);
    WriteInt(L"Live", m_nLive);
    WriteInt(L"DoName", m_nDoName);
    WriteInt(L"Places", m_nPlaces);
    WriteInt(L"MaxGens", m_nMaxGens);
    WriteInt(L"Photos", m_nPhotos);
    // With another photo choice the two boxes were not exchanged, so the keys keep their earlier
    // values. The same goes for Dups and the types other than ancestors.
    if (m_nPhotos == 2) {
        WriteInt(L"Video", m_nVideo);
        WriteInt(L"Audio", m_nAudio);
    }
    if (m_nType == kWebAncestors)
        WriteInt(L"Dups", m_nDups);

    if (m_nAddress && (GetFileSubmitterText(0).empty() || GetFileSubmitterText(1).empty() || GetFileSubmitterText(6).empty() ||
                       (GetFileSubmitterText(2).empty() && GetFileSubmitterText(3).empty())) &&
        ShowMessageBox(m_hWnd, LoadStringText(IDS_WEBDLG_ADDRESS_ASK).c_str(), LoadStringText(IDS_WEBDLG_ADDRESS_CAPTION).c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES)
        RunPreferencesPage(3, 0);
    if (m_nEmail && GetFileSubmitterText(8).empty() &&
        ShowMessageBox(m_hWnd, LoadStringText(IDS_WEBDLG_EMAIL_ASK).c_str(), LoadStringText(IDS_WEBDLG_EMAIL_CAPTION).c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES)
        RunPreferencesPage(3, 0);
    // Without marked people a custom list would have nobody on it, so the dialog stays open for
    // the user to mark some.
    if (m_nType == kWebCustomList && MarkedCount() <= 0) {
        ShowMessageBox(m_hWnd, LoadStringText(IDS_WEBDLG_NO_LIST).c_str(), LoadStringText(IDS_WEBDLG_NO_LIST_CAPTION).c_str(),
                       MB_ICONEXCLAMATION);
        return;
    }
    // The constructor picks the introduction text by the stored type, so the Type key must have
    // been written by now. m_nType is passed on just after it.
    CWebPageOptionsDialog options(this);
    options.m_nType = m_nType;
    options.m_nStartRin = m_nStartRin;
    options.m_nHideNumbers = m_nSuppressRIN;
    const INT_PTR result = options.DoModal();
    // Going back leaves this dialog open with its choices. Of the other results, IDOK means that
    // the site has been made, and anything else closes this dialog as cancelled too.
    if (result == kWebDialogBack)
        return;
    if (result == IDOK) {
        // The options object is local, so what the command needs must be copied out before this
        // method returns.
        m_outputFolder = options.m_outputFolder;
        m_runSettings = options.m_runSettings;
        EndDialog(IDOK);
    } else {
        EndDialog(IDCANCEL);
    }
}

// ---- The options dialog ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWebPageOptionsDialog, CKyvDialog)
    ON_EN_CHANGE(1113, OnTitleChange)
    ON_EN_CHANGE(1320, OnFolderChange)
    ON_BN_CLICKED(1339, OnTitles)
    ON_BN_CLICKED(1318, OnBackground)
    ON_BN_CLICKED(1335, OnClearBackground)
    ON_BN_CLICKED(1341, OnHeaderFooter)
    ON_BN_CLICKED(1342, OnFileOptions)
    ON_BN_CLICKED(1264, OnBack)
END_MESSAGE_MAP()

CWebPageOptionsDialog::CWebPageOptionsDialog(CWnd* parent) : CKyvDialog(IDD_WEB_OPTIONS, parent)
{
    m_background = GetWebBackground();
    // m_nType is not yet set while the constructor runs, since the caller assigns it afterwards;
    // the stored type is used instead.
    const int stored = GetWebType();
    m_strIntro = (stored == kWebAncestors ? GetWebAncIntro() : stored == kWebDescendants ? GetWebDescIntro()
                                                                                         : GetWebCustIntro())
                     .c_str();
}

void CWebPageOptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1113, m_strTitle);
    DDV_MaxChars(pDX, m_strTitle, 80);
    DDX_Text(pDX, 1320, m_strFolderName);
    DDV_MaxChars(pDX, m_strFolderName, 256);
    // These two boxes have text methods of their own in place of DDX_Text. The heading is read
    // from its box just for a custom list; for the other types m_strHeading is composed from the
    // title parts, and reading the hidden box would overwrite it.
    if (pDX->m_bSaveAndValidate) {
        m_intro.GetText(m_strIntro);
        if (m_nType == kWebCustomList)
            m_customHeading.GetText(m_strHeading);
    } else {
        m_intro.SetText(m_strIntro);
        if (m_nType == kWebCustomList)
            m_customHeading.SetText(m_strHeading);
    }
}

BOOL CWebPageOptionsDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    PlaceAtParentBottom(this);
    PrepareField(m_hWnd, 1113, 80);
    PrepareField(m_hWnd, 1320, 256);
    // Both boxes must be subclassed before the UpdateData(FALSE) further down, which puts their
    // text in through these objects.
    m_intro.SubclassDlgItem(1327, this);
    m_intro.InitControl(1);
    ::SendDlgItemMessageW(m_hWnd, 1327, EM_LIMITTEXT, 4096, 0);
    m_customHeading.SubclassDlgItem(1323, this);
    m_customHeading.InitControl(1);
    ::SendDlgItemMessageW(m_hWnd, 1323, EM_LIMITTEXT, 255, 0);

    CIndividual p;
    if (LoadPerson(m_nStartRin, p, false)) {
        // With living persons kept private and their names left out, a
        // living start person is not named in the site's heading either.
        const bool hidden = GetWebLive() && !GetWebDoName() && !IsPresumedDeceased(p);
        // Passing 0 in place of the option leaves the record number out of the name when numbers
        // are to be hidden.
        m_startName = hidden ? LoadStringText(IDS_ENTRY_PRIVATE)
                             : (LPCWSTR)p.GetNameAndNumber(m_nHideNumbers ? 0 : GetOptions().m_nAppendVal,
                                                           GetOptions().m_nCapSurname);
    }
    if (m_background.empty()) {
        ::SetDlgItemTextW(m_hWnd, 1333, LoadStringText(IDS_WEBDLG_NO_BACKGROUND).c_str());
        Enable(m_hWnd, 1335, false);
    } else {
        SetDlgItemPathText(this, 1333, m_background.c_str());
    }
    // A heading is edited in one of two ways: a custom list has a text box (1323), the other types
    // have a label (1328) and a button (1339) for the title parts. The pair not in use is hidden.
    if (m_nType == kWebCustomList) {
        Show(m_hWnd, 1339, false);
        Show(m_hWnd, 1328, false);
        m_strHeading = GetWebCustPrefix().c_str();
    } else {
        Show(m_hWnd, 1323, false);
        const bool anc = m_nType == kWebAncestors;
        // With the name switched off an empty one is passed, so the title is made of prefix and
        // suffix alone.
        m_strHeading = ComposeTitle(anc ? GetWebAncPrefix() : GetWebDescPrefix(), GetWebUseName() ? m_startName : L"",
                                    anc ? GetWebAncSuffix() : GetWebDescSuffix())
                           .c_str();
        UpdateHeadingLabel();
    }
    m_backLink = GetWebBackLink();
    m_backLinkText = GetWebBackLinkText();
    m_header = GetWebHeader();
    m_footer = GetWebFooter();
    // Filling the fields raises change notifications. Without this flag OnFolderChange would take
    // the program's own text for a typed name, and the folder would no longer follow the title.
    m_settingFolder = true;
    UpdateData(FALSE);
    m_settingFolder = false;
    // The change handlers returned early under the flag, so the path and the state of OK have to
    // be worked out here.
    MakeDefaultFolder(m_strFolderName);
    return TRUE;
}

void CWebPageOptionsDialog::MakeDefaultFolder(const CString& name)
{
    // Without a name there is no path, and ShowFolder then disables OK.
    if (name.IsEmpty()) {
        m_outputFolder.clear();
    } else {
        // The base is the first of these that is not empty: the web folder setting, a special
        // folder, the data folder, the folder of the family file.
        std::wstring base = GetWebFolder();
        if (base.empty())
            base = (LPCWSTR)GetSpecialFolderPath(5);
        if (base.empty())
            base = GetDataFolder();
        if (base.empty()) {
            base = GetFamilyFilePath();
            const size_t slash = base.find_last_of(L"\\/");
            base = slash == std::wstring::npos ? std::wstring() : base.substr(0, slash);
        }
        if (!base.empty() && base.back() != L'\\')
            base += L'\\';
        // The base has its closing backslash by now, and "web" goes in between whichever source it
        // came from: base "C:\Docs" and name "Smith" give "C:\Docs\web\Smith".
        m_outputFolder = base + L"web\\" + (LPCWSTR)name;
    }
    ShowFolder();
}

void CWebPageOptionsDialog::ShowFolder()
{
    SetDlgItemPathText(this, 1325, m_outputFolder.c_str());
    Enable(m_hWnd, IDOK, !m_outputFolder.empty());
}

void CWebPageOptionsDialog::OnTitleChange()
{
    if (m_settingFolder)
        return;
    wchar_t title[128] = {};
    ::GetDlgItemTextW(m_hWnd, 1113, title, 128);
    m_strTitle = title;
    // Once the user has typed a folder name, the title no longer changes it.
    if (m_folderTyped)
        return;
    m_strFolderName = FolderFromTitle(m_strTitle);
    // Setting the folder field would otherwise run OnFolderChange, which would mark the name as
    // typed after the first letter of the title.
    m_settingFolder = true;
    ::SetDlgItemTextW(m_hWnd, 1320, m_strFolderName);
    m_settingFolder = false;
    MakeDefaultFolder(m_strFolderName);
}

void CWebPageOptionsDialog::OnFolderChange()
{
    if (m_settingFolder)
        return;
    m_folderTyped = true;   // later title changes leave the typed name alone
    wchar_t name[300] = {};
    ::GetDlgItemTextW(m_hWnd, 1320, name, 300);
    m_strFolderName = name;
    // The path follows each change without a check of the name; OnOK does that before the folder
    // is used.
    MakeDefaultFolder(m_strFolderName);
}

void CWebPageOptionsDialog::OnTitles()
{
    if (m_nType == kWebCustomList)
        return;
    const bool anc = m_nType == kWebAncestors;
    CReportTitleDialog dlg(this);
    dlg.m_strReportName = LoadStringText(anc ? IDS_WEB_ANCESTORS_WORD : IDS_WEB_DESCENDANTS_WORD).c_str();
    dlg.m_strName = m_startName.c_str();
    dlg.m_nUseName = GetWebUseName();
    dlg.m_strPrefix = (anc ? GetWebAncPrefix() : GetWebDescPrefix()).c_str();
    dlg.m_strSuffix = (anc ? GetWebAncSuffix() : GetWebDescSuffix()).c_str();
    if (dlg.DoModal() != IDOK)
        return;
    // The title parts are stored as soon as their dialog is confirmed, so they stay even if this
    // dialog is cancelled later.
    WriteInt(L"UseName", dlg.m_nUseName);
    WriteText(anc ? L"AncPrefix" : L"DescPrefix", (LPCWSTR)dlg.m_strPrefix);
    WriteText(anc ? L"AncSuffix" : L"DescSuffix", (LPCWSTR)dlg.m_strSuffix);
    // The sample text the title dialog builds becomes the heading, so the site carries what its
    // settings there produce.
    m_strHeading = dlg.BuildSample();
    UpdateHeadingLabel();
}

void CWebPageOptionsDialog::UpdateHeadingLabel()
{
    if (m_nType != kWebCustomList)
        ::SetDlgItemTextW(m_hWnd, 1328, m_strHeading);
}

void CWebPageOptionsDialog::OnBackground()
{
    const std::wstring filter = LoadStringText(IDS_WEBDLG_PICTURE_FILTER);
    // OFN_NOCHANGEDIR keeps browsing from changing the program's current directory.
    CPictureOpenDlg dlg(nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY, filter.c_str(), this);
    std::wstring folder = m_background;
    const size_t slash = folder.find_last_of(L"\\/");
    // Browsing starts beside the present picture, so "C:\Pics\sky.jpg" opens "C:\Pics\". With no
    // picture, or a path without a separator, it starts in the program's own background folder.
    folder = m_background.empty() || slash == std::wstring::npos ? GetProgramFolder() + L"\\web\\backgrnd"
                                                                  : folder.substr(0, slash);
    folder += L"\\";
    const std::wstring title = LoadStringText(IDS_WEBDLG_PICK_BACKGROUND), okText = LoadStringText(IDS_WEBDLG_OPEN_BUTTON);
    // The dialog structure holds bare pointers into these strings, so they must be named locals
    // that live until DoModal returns.
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    dlg.m_ofn.lpstrTitle = title.c_str();
    dlg.m_pszOkText = okText.c_str();
    if (dlg.DoModal() != IDOK)
        return;
    m_background = (LPCWSTR)dlg.GetPathName();
    SetDlgItemPathText(this, 1333, m_background.c_str());
    Enable(m_hWnd, 1335, true);
    // The length test comes first because the subtraction would wrap around for a path of fewer
    // than 4 characters. Upper case such as "SKY.BMP" counts too. The message is a notice; the
    // picture stays chosen.
    if (m_background.size() >= 4 && Lower(m_background.substr(m_background.size() - 4)) == L".bmp")
        ShowMessageBox(m_hWnd, LoadStringText(IDS_WEBDLG_BMP_NOTICE).c_str(), LoadStringText(IDS_WEBDLG_PICK_BACKGROUND).c_str(),
                       MB_ICONINFORMATION);
}

void CWebPageOptionsDialog::OnClearBackground()
{
    ::SetDlgItemTextW(m_hWnd, 1333, LoadStringText(IDS_WEBDLG_NO_BACKGROUND).c_str());
    Enable(m_hWnd, 1335, false);
    // The stored key is not changed yet; OnOK writes it, empty or not.
    m_background.clear();
}

void CWebPageOptionsDialog::OnHeaderFooter()
{
    CWebHeaderFooterDialog dlg(this);
    dlg.m_strBackLink = m_backLink.c_str();
    dlg.m_strBackLinkText = m_backLinkText.c_str();
    dlg.m_strHeader = m_header.c_str();
    dlg.m_strFooter = m_footer.c_str();
    if (dlg.DoModal() != IDOK)
        return;
    // The dialog has stored the texts itself, but the site is built from these members, which were
    // filled when this dialog opened, so they need the new values as well.
    m_backLink = (LPCWSTR)dlg.m_strBackLink;
    m_backLinkText = (LPCWSTR)dlg.m_strBackLinkText;
    m_header = (LPCWSTR)dlg.m_strHeader;
    m_footer = (LPCWSTR)dlg.m_strFooter;
}

void CWebPageOptionsDialog::OnFileOptions()
{
    // Nothing is copied back here: the dialog writes its own keys, and OnOK takes its settings
    // snapshot after that.
    CWebFileOptionsDialog dlg(this);
    dlg.DoModal();
}

int CWebPageOptionsDialog::FindWebImage(int which)
{
    // The two tables run in parallel: 4 means the file next.jpg and the slot kIconNext. Entry 0 is
    // a placeholder in both, since 0 stands for the background picture.
    static const wchar_t* const kFiles[] = {L"", L"home.jpg", L"end.jpg", L"start.jpg", L"next.jpg", L"prev.jpg",
                                            L"email.jpg"};
    static const int kIcons[] = {0, kIconHome, kIconLast, kIconFirst, kIconNext, kIconPrevious, kIconEmail};
    if (which < 0 || which > 6)
        return 0;
    // This is a reference to the member itself, so the outcome goes straight into it. For the
    // background the candidate is a separate copy of the same path.
    std::wstring& stored = which == 0 ? m_background : m_icons[kIcons[which]];
    const std::wstring candidate = which == 0 ? m_background : GetProgramFolder() + L"\\web\\icons\\" + kFiles[which];
    if (!candidate.empty() && GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES &&
        CMediaImage::IsImageFile(candidate.c_str())) {
        stored = candidate;
        return 1;
    }
    // A failed search empties the member as well, so no path to a missing or unusable picture
    // stays behind.
    stored.clear();
    return 0;
}

void CWebPageOptionsDialog::OnOK()
{
    // The password is asked for first; if it is refused, the fields are not read and nothing is
    // stored.
    if (!CheckEditPassword() || !UpdateData(TRUE))
        return;
    const wchar_t* introKey = m_nType == kWebAncestors ? L"AncIntro" : m_nType == kWebDescendants ? L"DescIntro"
                                                                                                    : L"CustIntro";
    // Introduction and custom heading are stored before the checks below, so the typed text is
    // kept when one of them sends the user back.
    WriteText(introKey, (LPCWSTR)m_strIntro);
    if (m_nType == kWebCustomList)
        WriteText(L"CustPrefix", (LPCWSTR)m_strHeading);
    if (m_outputFolder.empty()) {
        ShowMessageBox(m_hWnd, LoadStringText(IDS_WEBDLG_NO_FOLDER).c_str(), LoadStringText(IDS_WEBDLG_NO_FOLDER_CAPTION).c_str(),
                       MB_ICONEXCLAMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, 1320));
        return;
    }
    // Keeps (3): one folder component under the base folder.
    if (!IsValidWebFolderComponent((LPCWSTR)m_strFolderName)) {
        CString text;
        text.Format(LoadStringText(IDS_WEBDLG_BAD_FOLDER).c_str(), (LPCWSTR)m_strFolderName);
        ShowMessageBox(m_hWnd, text, LoadStringText(IDS_WEBDLG_NO_FOLDER_CAPTION).c_str(), MB_ICONEXCLAMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, 1320));
        return;
    }
    // Keeps (4): the full path is used as it is, the current directory stays.
    m_outputFolder = Lower(m_outputFolder);
    const DWORD attributes = GetFileAttributesW(m_outputFolder.c_str());
    // A path that does not exist yet passes without a question. An existing folder needs the
    // user's consent, while an existing file of that name cannot be used and sends the user back
    // to the folder field.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        CString text;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            text.Format(LoadStringText(IDS_WEBDLG_FOLDER_EXISTS).c_str(), m_outputFolder.c_str());
            if (ShowMessageBox(m_hWnd, text, LoadStringText(IDS_WEBDLG_FOLDER_EXISTS_CAPTION).c_str(),
                               MB_YESNO | MB_ICONQUESTION) != IDYES) {
                ::SetFocus(::GetDlgItem(m_hWnd, 1320));
                return;
            }
        } else {
            text.Format(LoadStringText(IDS_WEBDLG_FILE_EXISTS).c_str(), m_outputFolder.c_str());
            ShowMessageBox(m_hWnd, text, LoadStringText(IDS_WEBDLG_FILE_EXISTS_CAPTION).c_str(), MB_ICONEXCLAMATION);
            ::SetFocus(::GetDlgItem(m_hWnd, 1320));
            return;
        }
    }
    // An empty heading is allowed once confirmed. Otherwise the focus goes to where it can be
    // changed: the text box of a custom list or the button for the title parts.
    if (m_strHeading.IsEmpty() && ShowMessageBox(m_hWnd, LoadStringText(IDS_WEBDLG_NO_HEADING).c_str(),
                                                 LoadStringText(IDS_WEBDLG_NO_HEADING_CAPTION).c_str(),
                                                 MB_YESNO | MB_ICONQUESTION) != IDYES) {
        ::SetFocus(::GetDlgItem(m_hWnd, m_nType == kWebCustomList ? 1323 : 1339));
        return;
    }
    // FindWebImage has emptied the path by the time the message appears; OnClearBackground brings
    // the label and button into line. The user can then pick another picture or press OK again to
    // go on without one.
    if (!m_background.empty() && !FindWebImage(0)) {
        ShowMessageBox(m_hWnd, LoadStringText(IDS_WEBDLG_BAD_BACKGROUND).c_str(), LoadStringText(IDS_WEBDLG_BAD_BACKGROUND_CAPTION).c_str(),
                       MB_ICONEXCLAMATION);
        OnClearBackground();
        return;
    }
    // Stored after the check, so a picture that failed it does not get into the profile.
    WriteText(L"Background", m_background);
    bool found = true;
    // The search stops at the first icon that fails. If number 3 is missing, 1 and 2 are set, 3 is
    // emptied, and 4, 5 and the e-mail icon are not looked for. The user may still go on.
    for (int which = 1; which <= 5 && found; ++which)
        found = FindWebImage(which) != 0;
    // The e-mail icon is looked for only if the site is to show an e-mail address.
    if (found && GetWebEmail())
        found = FindWebImage(6) != 0;
    if (!found && ShowMessageBox(m_hWnd, LoadStringText(IDS_WEBDLG_NO_ICONS).c_str(), LoadStringText(IDS_WEBDLG_NO_ICONS_CAPTION).c_str(),
                                 MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    WebSite site;
    site.pageType = m_nType;
    site.startRin = m_nStartRin;
    site.hideNumbers = m_nHideNumbers;
    site.folder = m_outputFolder;
    site.title = (LPCWSTR)m_strTitle;
    site.heading = (LPCWSTR)m_strHeading;
    site.intro = (LPCWSTR)m_strIntro;
    site.background = m_background;
    for (int i = 0; i < kWebIconCount; ++i)
        site.icons[i] = m_icons[i];
    site.backLink = m_backLink;
    site.backLinkText = m_backLinkText;
    site.header = m_header;
    site.footer = m_footer;
    // Both snapshots are taken after the last keys have been written, so this run includes what
    // was just confirmed.
    site.reportSettings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    site.webSettings = WebSettingsSnapshot::Read();
    // The caller gets the very settings the pages were made with, which it needs to work out the
    // name of the main page.
    m_runSettings = site.webSettings;
    bool ok;
    {
        // The inner block restores the normal cursor before the dialog closes or goes back to the
        // user.
        CWaitCursor wait;
        ok = GenerateWebSite(site);
    }
    // Success closes both dialogs as confirmed. If the run failed after some pages were counted,
    // IDCANCEL closes both as cancelled, and the command shows no closing message.
    if (ok)
        EndDialog(IDOK);
    else if (site.pageCount > 0)
        EndDialog(IDCANCEL);
    // Nobody qualified or the folder could not be prepared (told): the
    // dialog stays open.
}

// ---- Header and footer ------------------------------------------------------------------------

CWebHeaderFooterDialog::CWebHeaderFooterDialog(CWnd* parent) : CKyvDialog(IDD_WEB_HEADER_FOOTER, parent) {}

void CWebHeaderFooterDialog::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1113, m_strBackLink);
    DDX_Text(pDX, 1129, m_strBackLinkText);
    DDX_Text(pDX, 1320, m_strHeader);
    DDX_Text(pDX, 1323, m_strFooter);
}

BOOL CWebHeaderFooterDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    // A limit of 0 sets just the margins, so these texts get no length limit here.
    for (int id : {1113, 1129, 1320, 1323})
        PrepareField(m_hWnd, id, 0);
    return TRUE;
}

void CWebHeaderFooterDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The link and its text belong together: both filled or both empty is accepted, one alone is
    // refused before anything is stored.
    if (m_strBackLink.IsEmpty() != m_strBackLinkText.IsEmpty()) {
        ShowMessageBox(m_hWnd, LoadStringText(IDS_WEBDLG_BACK_LINK_PAIR).c_str(), LoadStringText(IDS_WEB_PROGRESS).c_str(),
                       MB_ICONEXCLAMATION);
        return;
    }
    WriteText(L"BackLink", (LPCWSTR)m_strBackLink);
    WriteText(L"BackLinkText", (LPCWSTR)m_strBackLinkText);
    WriteText(L"Header", (LPCWSTR)m_strHeader);
    WriteText(L"Footer", (LPCWSTR)m_strFooter);
    EndDialog(IDOK);
}

// ---- File options ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWebFileOptionsDialog, CKyvDialog)
    ON_EN_CHANGE(1113, OnPrefixChange)
END_MESSAGE_MAP()

CWebFileOptionsDialog::CWebFileOptionsDialog(CWnd* parent) : CKyvDialog(IDD_WEB_FILE_OPTIONS, parent)
{
    m_strPrefix = GetWebFilePrefix().c_str();
    m_nOptIndex = GetWebOptIndex();
    m_nOptFolder = GetWebOptFolder();
}

void CWebFileOptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1113, m_strPrefix);
    // The field already stops typing at three characters; this check also covers text that got in
    // another way.
    DDV_MaxChars(pDX, m_strPrefix, 3);
    DDX_Check(pDX, 1309, m_nOptIndex);
    DDX_Check(pDX, 1310, m_nOptFolder);
}

BOOL CWebFileOptionsDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    PrepareField(m_hWnd, 1113, 3);
    return TRUE;
}

void CWebFileOptionsDialog::OnPrefixChange()
{
    // An empty prefix is kept out by disabling OK while the field has no text.
    Enable(m_hWnd, IDOK, ::GetWindowTextLengthW(::GetDlgItem(m_hWnd, 1113)) > 0);
}

void CWebFileOptionsDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    WriteText(L"FilePrefix", (LPCWSTR)m_strPrefix);
    WriteInt(L"OptIndex", m_nOptIndex);
    WriteInt(L"OptFolder", m_nOptFolder);
    EndDialog(IDOK);
}

// ---- The command ----------------------------------------------------------------------------------

void RunWebPageExport(CWnd* parent, INT_PTR (*open)(const std::wstring& target))
{
    CWebPageDialog dlg(parent);
    // The first dialog fills m_outputFolder just before it ends with IDOK, so an empty folder
    // means there is nothing to report.
    if (dlg.DoModal() != IDOK || dlg.m_outputFolder.empty())
        return;
    // The name comes from the settings of this run and not from a new look at the profile, so it
    // fits the pages just made.
    const std::wstring mainPage = WebContentsPageName(dlg.m_runSettings);
    CString page, done;
    // FormatMessage takes numbered placeholders such as %1, not the %s of Format, so the resource
    // texts must be written that way. The sentence about the main page is built first and then put
    // into the closing message.
    page.FormatMessage(LoadStringText(IDS_WEBDLG_MAIN_PAGE).c_str(), mainPage.c_str());
    done.FormatMessage(LoadStringText(IDS_WEBDLG_DONE).c_str(), dlg.m_outputFolder.c_str(), (LPCWSTR)page);
    HWND owner = parent ? parent->m_hWnd : nullptr;
    ShowMessageBox(owner, done, LoadStringText(IDS_WEB_PROGRESS).c_str(), MB_ICONINFORMATION);
    // Without an open function the question is not asked. The page is opened only after a Yes, and
    // a result of 32 or less counts as failure, as with ShellExecute.
    if (open && ShowMessageBox(owner, LoadStringText(IDS_WEBDLG_OPEN_ASK).c_str(), LoadStringText(IDS_WEB_PROGRESS).c_str(),
                               MB_YESNO | MB_ICONQUESTION) == IDYES &&
        open(dlg.m_outputFolder + L"\\" + mainPage) <= 32)
        ShowMessageBox(owner, LoadStringText(IDS_WEBDLG_OPEN_FAILED).c_str(), LoadStringText(IDS_WEB_PROGRESS).c_str(), MB_ICONEXCLAMATION);
}
