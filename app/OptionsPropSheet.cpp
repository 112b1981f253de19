// app/OptionsPropSheet.cpp
// The Preferences sheet: its pages in order and the saving when it closes.
#include "app/OptionsPropSheet.h"

#include "app/JXApp.h"
#include "base/Paths.h"
#include "dates/DateServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "ui/Options.h"
#include "ui/Profile.h"
#include "views/FamilyFileSettings.h"

// Collects the values of the preference pages and distributes them to the options record, separate
// profile keys and the open file's settings. The page objects are members and outlive their
// windows, which lets OnDestroy test AnyPageAccepted and call SaveAll after the base has handled
// the destruction. OnNotify and OnDestroy both track the active page for the next run.
// RunPreferencesSheet owns the sheet for one modal run and reads the root-change flag before it
// goes out of scope.
IMPLEMENT_DYNAMIC(COptionsPropSheet, CPropertySheetU)

BEGIN_MESSAGE_MAP(COptionsPropSheet, CPropertySheetU)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

COptionsPropSheet::COptionsPropSheet(CJXApp* app, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheetU(IDS_PREFERENCES_CAPTION, pParentWnd, iSelectPage, 298), m_pApp(app), m_general(app),
      m_familyFile(app), m_names(app), m_submitter(app), m_infoBox(app), m_fonts(app), m_multimedia(app),
      m_formats(app), m_folders(app), m_templates()
{
    // An index counts only the added pages, so it shifts with this flag: index 4 is the info box
    // with a file open, but multimedia without one.
    const bool file = app->m_bFileOpen && app->m_pFileSettings;
    AddPage(&m_general);
    if (file)
        AddPage(&m_familyFile);
    AddPage(&m_names);
    if (file)
        AddPage(&m_submitter);
    AddPage(&m_infoBox);
    AddPage(&m_fonts);
    AddPage(&m_multimedia);
    AddPage(&m_formats);
    AddPage(&m_folders);
    AddPage(&m_templates);
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

bool COptionsPropSheet::AnyPageAccepted() const
{
    const CPreferencesPage* pages[] = {&m_general, &m_familyFile, &m_names, &m_submitter, &m_infoBox,
                                       &m_fonts,   &m_multimedia, &m_formats, &m_folders};
    for (const CPreferencesPage* p : pages)
        if (p->m_nAccepted == 1)
            return true;
    return m_templates.m_nAccepted == 1;
}

BOOL COptionsPropSheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const BOOL handled = CPropertySheetU::OnNotify(wParam, lParam, pResult);
    if (((const NMHDR*)lParam)->code == TCN_SELCHANGE && GetActiveIndex() >= 0)
        m_pApp->m_options.m_nLastPrefsPage = GetActiveIndex();   // (2)
    return handled;
}

void COptionsPropSheet::OnDestroy()
{
    // Read before the base handles the destruction, while the sheet can still tell its active
    // page; a negative index leaves the stored one alone.
    if (GetActiveIndex() >= 0)
        m_pApp->m_options.m_nLastPrefsPage = GetActiveIndex();   // (2)
    CPropertySheetU::OnDestroy();
    if (AnyPageAccepted())
        SaveAll();
}

void COptionsPropSheet::SaveAll()
{
    COptions& o = m_pApp->m_options;
    IProfileStore& profile = Profile();
    // Null unless a file is open, so each block that touches the file's settings tests it first.
    CFamilyFileSettings* file = m_pApp->m_bFileOpen ? m_pApp->m_pFileSettings : nullptr;
    if (file) {
        // The person number counts only with choice 1; any other choice stores 0, whatever number
        // the page still holds.
        file->m_nStartupPerson = m_familyFile.m_nStartupChoice == 1 ? m_familyFile.m_nStartupPerson : 0;
        file->m_bChangeLog = m_familyFile.m_nChangeLog;
    }
    o.m_nShowORV = m_general.m_nShowORV ? 1 : 0;
    // Values outside 0 to 3 fall back to 0, so 4 and -1 are both stored as 0.
    o.m_nAppendVal = m_names.m_nAppendVal >= 0 && m_names.m_nAppendVal <= 3 ? m_names.m_nAppendVal : 0;
    o.m_nVerifyNew = m_general.m_nVerifyNew;
    o.m_nCapSurname = m_names.m_nCapSurname;
    o.m_nUseFathersSurname = m_names.m_nUseFathersSurname;
    o.m_nShowOrvRpt = m_general.m_nShowOrvRpt ? 1 : 0;
    o.m_nNoteTool = m_general.m_nNoteTool ? 1 : 0;
    o.m_nEditNote = m_general.m_nEditNote ? 1 : 0;
    o.m_nEditMarr = m_general.m_nEditMarr;
    o.m_nShading = m_general.m_nShading;

    profile.WriteInt(L"Reports", L"Hide Shade", m_general.m_nHideShade);
    profile.WriteInt(L"Options", L"UseDescList", m_general.m_nUseDescList);
    profile.WriteInt(L"Date", L"Entry", m_formats.m_nDateEntry);
    // The global is set along with the profile key, so the running program and the stored setting
    // agree.
    g_nDateOrder = m_formats.m_nDateEntry;
    // Undecided while the General page was never shown: nothing is stored.
    const bool returnAsTabShown = m_general.m_nReturnAsTab == 0 || m_general.m_nReturnAsTab == 1;
    if (returnAsTabShown)
        profile.WriteInt(L"Start Up", L"ReturnAsTab", m_general.m_nReturnAsTab);

    o.m_nAllowCvnEdit = m_general.m_nAllowCvnEdit;
    o.m_nCheckDups = m_general.m_nCheckDups ? 1 : 0;
    if (returnAsTabShown)
        m_pApp->m_nReturnAsTab = m_general.m_nReturnAsTab;
    profile.WriteInt(L"Options", L"Backup", m_general.m_nBackup);

    o.m_nInfoTimeOut = InfoDelayToMilliseconds(m_infoBox.m_nDelayTenths);
    o.m_nFloaterOpt = m_infoBox.m_nFloaterOpt;
    o.m_nSelectOpt = m_infoBox.m_nSelectOpt == 1 || m_infoBox.m_nSelectOpt == 2 ? m_infoBox.m_nSelectOpt : 0;

    if (file) {
        for (int i = 0; i < kSubmitterFieldCount; ++i)
            file->m_submitter[i] = (const wchar_t*)m_submitter.m_fields[i];
        file->m_nSubmitterValue = m_submitter.m_nSubmitterValue;
    }
    // Must keep the same order as kFontKeys in the fonts page, because m_fonts is matched by
    // position alone.
    static const int fontKeys[4] = {kFontPedSized, kFontDialogs, kFontNotesEdit, kFontNotesRpt};
    for (int i = 0; i < 4; ++i)
        o.m_fonts[fontKeys[i]] = m_fonts.m_fonts[i];

    profile.WriteInt(L"Multimedia", L"SlideTime", m_multimedia.m_nSlideTime);
    profile.WriteInt(L"Multimedia", L"SlideSize", m_multimedia.m_nSlideSize);
    profile.WriteInt(L"Multimedia", L"SlideRatio", m_multimedia.m_nSlideRatio);
    WriteSlideColor(m_multimedia.m_slideColor);
    WriteScrapColor(m_multimedia.m_scrapColor);
    profile.WriteInt(L"Multimedia", L"PPrevPH", m_multimedia.m_nPPrevPH);
    profile.WriteInt(L"Multimedia", L"ScaleType", m_multimedia.m_nScaleType);
    o.m_nFamvwPhoto = m_multimedia.m_nFamvwPhoto;

    for (int i = 0; i < CFoldersPage::kFolderCount; ++i) {
        // Works on a copy, so the added backslash does not alter the page's own text.
        CString folder = m_folders.m_folders[i];
        AppendBackslash(folder);
        profile.WriteString(L"Folders", FolderKey(i), folder);
    }

    o.m_nMarkSurname = m_names.m_nMarkSurname;
    o.m_nMarkType = m_names.m_nMarkType >= 0 && m_names.m_nMarkType <= 3 ? m_names.m_nMarkType : 0;
    // A changed marking forces the surname check on, overriding the page's value; this has to
    // precede the copy into the record.
    if (m_names.m_bMarkingChanged)
        m_names.m_nCheckSurname = 1;
    o.m_nCheckSurname = m_names.m_nCheckSurname;

    // Saved once, after the last field above is set; the file's settings follow separately.
    o.Save();
    if (file)
        file->SaveEdited();
}

INT_PTR RunPreferencesSheet(CJXApp& app, int page, int quiet, int* rootChanged)
{
    COptionsPropSheet sheet(&app, app.m_pMainWnd, page < 0 ? app.m_options.m_nLastPrefsPage : page);
    // Has to be set before DoModal, since the fonts page reads it in OnApply.
    sheet.m_fonts.m_bQuiet = quiet;
    app.m_options.m_nLastPrefsPage = (int)sheet.m_psh.nStartPage;
    const INT_PTR result = sheet.DoModal();
    // Filled in whatever the result, so a caller must look at both values.
    if (rootChanged)
        *rootChanged = sheet.m_familyFile.m_nRootChanged;
    return result;
}
