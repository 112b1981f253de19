// sheet/WebDialogs.h
// The dialogs of the web site export: the web-page dialog (template 437:
// page type, start person or marked list, contents, pictures, download and
// privacy), whose OK saves the choices to section Web and opens the options
// dialog (341: title, folder, heading, introduction, background), whose OK
// checks the folder and the pictures and runs the generation. Behind the
// options dialog's buttons: the titles dialog, the header and footer dialog
// (362) and the file options dialog (368).
// Invariants:
//  (1) the web-page dialog writes its Web keys on OK before any check, so
//      Back and Cancel in the options dialog keep them;
//  (2) every opening starts with the submitter address, e-mail and privacy
//      boxes on and the names-of-living and ordinance boxes off;
//  (3) the output folder is the base folder, "web" and one typed folder
//      component (IsValidWebFolderComponent); anything else is refused
//      with a message before a file is touched;
//  (4) the current directory is never changed.
// Calls: collect/web/WebPages.h (the run, in the progress dialog),
// reports/framework/WebSettings.h, the profile, the record number dialog, the
// individual list, the picture open dialog.
#ifndef KYV_SHEET_WEBDIALOGS_H
#define KYV_SHEET_WEBDIALOGS_H

#include "collect/web/WebSite.h"
#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"

#include <string>

// The result of the options dialog's Back button.
enum { kWebDialogBack = 6 };

class CWebPageDialog : public CKyvDialog {
public:
    explicit CWebPageDialog(CWnd* parent = nullptr);

    int m_nType, m_nSource, m_nActText, m_nComments, m_nGenrl, m_nMarkedNotes, m_nNotePresent, m_nSuppressRIN;
    int m_nGedcom, m_nGedType, m_nAddress = 1, m_nEmail = 1, m_nRelInd, m_nParInd, m_nOtherEv, m_nOrv = 0;
    int m_nLive = 1, m_nDoName = 0, m_nPlaces, m_nMaxGens, m_nPhotos, m_nVideo, m_nAudio, m_nDups;
    LONG m_nStartRin = 0;
    std::wstring m_startName;
    // After OK: the folder the run wrote and the settings it took.
    std::wstring m_outputFolder;
    WebSettingsSnapshot m_runSettings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateStartPerson(int listMode);
    void OnChooseStartPerson();
    void OnAncestorsType() { OnTypeChange(0); }
    void OnDescendantsType() { OnTypeChange(1); }
    void OnCustomListType() { OnTypeChange(2); }
    void OnTypeChange(int type);
    void OnNotesCheck();
    void OnSourcesCheck();
    void OnPhotosRadio();
    DECLARE_MESSAGE_MAP()
};

class CWebPageOptionsDialog : public CKyvDialog {
public:
    explicit CWebPageOptionsDialog(CWnd* parent = nullptr);

    int m_nType = 0;
    CString m_strTitle, m_strFolderName;
    std::wstring m_outputFolder;
    CString m_strIntro, m_strHeading;
    int m_nHideNumbers = 1;
    LONG m_nStartRin = 0;
    std::wstring m_background;
    std::wstring m_icons[kWebIconCount];
    std::wstring m_startName;
    std::wstring m_backLink, m_backLinkText, m_header, m_footer;
    // After a run: the settings it took.
    WebSettingsSnapshot m_runSettings;

    // The picture of `which` (0 background; 1 home, 2 last, 3 first, 4 next,
    // 5 previous, 6 e-mail, from the folder "web\icons" beside the program)
    // stored when it is a picture file that can be read; 1 then, else 0
    // and the stored path emptied.
    int FindWebImage(int which);
    // The output folder of a folder name (empty for an empty name); OK follows it.
    void MakeDefaultFolder(const CString& name);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTitleChange();
    void OnFolderChange();
    void OnTitles();
    void UpdateHeadingLabel();
    void OnBackground();
    void OnClearBackground();
    void OnHeaderFooter();
    void OnFileOptions();
    void OnBack() { EndDialog(kWebDialogBack); }
    void ShowFolder();
    DECLARE_MESSAGE_MAP()

private:
    CRichEditField m_intro, m_customHeading;
    bool m_settingFolder = false;
    bool m_folderTyped = false;
};

class CWebHeaderFooterDialog : public CKyvDialog {
public:
    explicit CWebHeaderFooterDialog(CWnd* parent = nullptr);
    CString m_strBackLink, m_strBackLinkText, m_strHeader, m_strFooter;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CWebFileOptionsDialog : public CKyvDialog {
public:
    explicit CWebFileOptionsDialog(CWnd* parent = nullptr);
    CString m_strPrefix;
    int m_nOptIndex = 1, m_nOptFolder = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPrefixChange();
    DECLARE_MESSAGE_MAP()
};

// The web-page command: the dialogs, and after a run that wrote the site
// the message naming the folder and the main page, with the offer to open
// it (open: the shell's opener, its result above 32 on success).
void RunWebPageExport(CWnd* parent, INT_PTR (*open)(const std::wstring& target));

#endif
