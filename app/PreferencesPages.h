// app/PreferencesPages.h
// The pages of the Preferences sheet (app/OptionsPropSheet.h). Each page
// copies the values it edits in its constructor, shows them, and hands
// them back through its members when it is accepted; the sheet saves them
// all when it closes (only when a page was accepted). A few values take
// effect at once: the root person, the edit password, the submitter
// defaults, the list colours, the date picture and the Trim / FPos styles
// (undone by the formats page on Cancel).
// Invariants:
//  (1) m_nAccepted is 2 from the constructor and 1 after a successful
//      exchange on OK; only then do the page's members differ from what
//      the settings hold;
//  (2) a page never shown keeps its constructor's values, so saving it
//      changes nothing;
//  (3) the family-file and submitter pages exist only while a family file
//      is open; with a file that cannot be written they, and the formats
//      page, disable every control.
// Calls: the options record and settings getters (ui/), the family file's
// settings (views/FamilyFileSettings.h), the K5_ interface, the record
// number and relationship-marking dialogs.
#ifndef KYV_APP_PREFERENCESPAGES_H
#define KYV_APP_PREFERENCESPAGES_H

#include <functional>
#include <string>

#include "afx/Dialog.h"
#include "dates/Date.h"
#include "app/PreferencesRules.h"
#include "ui/ProfileSettings.h"
#include "ui/PropertySheetU.h"

class CJXApp;

// Asks for a new edit password (the password dialog in its set mode): true
// with the typed text after OK, false on Cancel. Tests put another prompt
// in its place (null puts the dialog back).
using NewPasswordFn = bool (*)(CWnd* parent, CString& typed);
NewPasswordFn SetNewPasswordPrompt(NewPasswordFn fn);   // returns the previous one
bool AskNewPassword(CWnd* parent, CString& typed);

// Base of every page: the application and the accepted flag (1).
class CPreferencesPage : public CPropertyPageU {
public:
    CPreferencesPage(UINT nIDTemplate, CJXApp* app) : CPropertyPageU(nIDTemplate), m_pApp(app) {}
    CJXApp* m_pApp;
    int m_nAccepted = 2;   // (1)

    BOOL OnApply() override;
    void OnReset() override;

protected:
    // The sheet's active page becomes the last Preferences page (the
    // sheet no longer knows it once it is being destroyed).
    void NoteActivePage();
    // Disables every child control (3).
    void DisableAllControls();
    // True while the open family file cannot be written.
    static bool FileIsReadOnly();
};

// Radio group of count buttons from firstId: the index of the checked one.
void DDX_RadioGroup(CDataExchange* pDX, int firstId, int count, int& value);
void DDX_RadioIds(CDataExchange* pDX, const int* ids, int count, int& value);

class CGeneralPage : public CPreferencesPage {
public:
    explicit CGeneralPage(CJXApp* app);
    int m_nShowORV, m_nShowOrvRpt, m_nEditMarr, m_nEditNote, m_nNoteTool, m_nShading;
    int m_nVerifyNew, m_nAllowCvnEdit, m_nCheckDups;
    int m_nHideShade, m_nUseDescList, m_nReturnAsTab, m_nBackup;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnShowOrv();
    void OnPassword();
    void OnColors();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()
};

class CFamilyFilePage : public CPreferencesPage {
public:
    explicit CFamilyFilePage(CJXApp* app);
    int m_nChangeLog = 0;
    int m_nStartupChoice = 0;   // 0 the last person viewed, 1 the person in 1021
    long m_nStartupPerson = 0;
    int m_nHasRoot = 0;
    int m_nRootChanged = 0;     // the sheet's own report of a display change
    std::wstring m_strLogPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnViewLog();
    void OnDeleteLog();
    void OnFind();
    void OnRootSet();
    void OnRinFocus();
    void UpdateLogButtons();
    void ShowRoot();
    DECLARE_MESSAGE_MAP()
};

class CNamesPage : public CPreferencesPage {
public:
    explicit CNamesPage(CJXApp* app);
    int m_nAppendVal, m_nMarkType, m_nCapSurname, m_nUseFathersSurname, m_nMarkSurname, m_nCheckSurname;
    int m_bMarkingChanged = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnMarkSurname();
    void OnMarkType(UINT) { m_bMarkingChanged = 1; }
    DECLARE_MESSAGE_MAP()
};

class CSubmitterPage : public CPreferencesPage {
public:
    explicit CSubmitterPage(CJXApp* app);
    CString m_fields[kSubmitterFieldCount];
    int32_t m_nSubmitterValue = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDefaults();
    DECLARE_MESSAGE_MAP()
};

class CInfoBoxPage : public CPreferencesPage {
public:
    explicit CInfoBoxPage(CJXApp* app);
    int m_nDelayTenths, m_nFloaterOpt, m_nSelectOpt;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnFloater(UINT);
    DECLARE_MESSAGE_MAP()
};

class CFontsPage : public CPreferencesPage {
public:
    explicit CFontsPage(CJXApp* app);
    CString m_fonts[4];   // "PedSized", "Dialogs", "NotesEdit", "NotesRpt"
    int m_bQuiet = 0;     // no kMsgRecreateList to the view when accepted

    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChoose(UINT id);
    void OnDefaults();
    DECLARE_MESSAGE_MAP()
};

class CMultimediaPage : public CPreferencesPage {
public:
    explicit CMultimediaPage(CJXApp* app);
    int m_nSlideTime;     // tenths of a second, 0..590
    int m_nSlideSize, m_nSlideRatio, m_nPPrevPH, m_nScaleType, m_nFamvwPhoto;
    COLORREF m_slideColor, m_scrapColor;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSlideSize(UINT);
    void OnColor();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()
};

class CDisplayFormatsPage : public CPreferencesPage {
public:
    explicit CDisplayFormatsPage(CJXApp* app);
    int m_nDateEntry;

    BOOL OnSetActive() override;
    void OnReset() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnTrim(UINT id);
    void OnPlaceStyle();
    void OnPictureChanged(UINT);
    void ShowDateChoice();
    void RefreshSamples();
    int m_nSavedTrim = 0, m_nSavedFPos = 0;
    CString m_strSavedPicture;
    CDate m_sampleDate;
    CString m_strSamplePlace;
    DECLARE_MESSAGE_MAP()
};

class CFoldersPage : public CPreferencesPage {
public:
    explicit CFoldersPage(CJXApp* app);
    enum { kFolderCount = 5 };
    CString m_folders[kFolderCount];   // "Data", "Export", "Backup", "Report", "Web"

    BOOL OnApply() override;
    void OnReset() override;
    // Validates field i (0..4): true when its text may be kept.
    bool ValidateField(int i);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnBrowse(UINT id);
    void OnFieldKillFocus(UINT id);
    bool m_bValidate = true;
    DECLARE_MESSAGE_MAP()
};

// Key of folder i (0..4) of section "Folders".
const wchar_t* FolderKey(int i);

// Text made to fit a control: fit gets a device context with the
// control's font and the control's client width.
CString FitToControl(HWND control, const std::function<CString(HDC dc, int width)>& fit);

// Fills a plain combo box of the page from a bar-separated string.
void FillComboFromString(CWnd* page, int controlId, UINT stringId);
// The shell's folder browser for a field of the page (title by string id).
void BrowseForFolderField(CWnd* page, int fieldId, UINT titleId);

#endif
