// ui/SettingsDialogs.h
// The two dialogs in which the user opens, deletes, saves and replaces named
// settings files (filter criteria, list layouts, saved selections) by the
// names they were saved under: the open dialog (template 346) lists the
// files of one kind; the save dialog (template 350) asks for a name, offers
// OK for a new name and Replace for an existing one.
// Invariants:
//  (1) an entry of the open list always names a file that was listed; its
//      path is kept with the entry for as long as the dialog lives;
//  (2) an entry leaves the list only when its file is gone from the disk;
//  (3) the save dialog's OK never creates a second file under a listed
//      name, and Replace only rewrites a file that was listed under that
//      name (names compared ignoring case);
//  (4) every name the save field accepts (up to kMaxSettingsName
//      characters) is listed again by the open dialog (SettingsFiles.h (1)).
// Calls: ui/SettingsFiles (header, listing, naming), the dialog base, the
// column list box, the rich-edit field, the program's message box.
#ifndef KYV_UI_SETTINGSDIALOGS_H
#define KYV_UI_SETTINGSDIALOGS_H

#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"
#include "base/SettingsFiles.h"

#include <memory>
#include <utility>
#include <vector>

// The files of one kind that reports each listed file to a callback of its
// owner dialog.
template <class Owner>
class CSettingsFileSpecListedTo : public CSettingsFileSpec {
public:
    using Callback = int (Owner::*)(const CString& name, const CString& path);
    template <class Kind>
    CSettingsFileSpecListedTo(Kind kind, Owner* owner, Callback callback)
        : CSettingsFileSpec(kind), m_pOwner(owner), m_callback(callback) {}
    int OnListEntry(const CString& name, const CString& path) override
    { return (m_pOwner->*m_callback)(name, path); }

private:
    Owner* m_pOwner;
    Callback m_callback;
};

// Lists the files of one kind to open or delete.
class COpenSettingsDlg : public CKyvDialog {
public:
    // A kind kept in the program's folder, by its extension; owner (may be
    // null) is the object the dialog serves: with an owner, OK and the list
    // stay usable when the list is empty.
    COpenSettingsDlg(UINT templateId, CObject* owner, const wchar_t* extension, CWnd* pParent);
    // A kind kept beside the open family file, by its letter.
    COpenSettingsDlg(UINT templateId, CObject* owner, wchar_t letter, CWnd* pParent);

    void SetCaption(const wchar_t* text) { m_strCaption = text; }
    void SetPrompt(const wchar_t* text) { m_strPrompt = text; }
    // After IDOK: the chosen file's path and the name it was saved under.
    const CString& GetPath() const { return m_kind.m_strPath; }
    const CString& GetName() const { return m_strName; }

    // Listing callback: adds the display name with a copy of the path as
    // the entry's data; 1 (counted).
    int AddEntry(const CString& name, const CString& path);

    CSettingsFileSpecListedTo<COpenSettingsDlg> m_kind;
    CObject* m_pOwner;              // not owned; may be null
    CString m_strCaption;           // empty keeps the template's
    CString m_strPrompt;            // control 975; empty keeps the template's
    CString m_strName;              // chosen name (text before a tab)
    CColumnListBox m_list;          // control 1355

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDelete();
    // The path kept with an entry (1); null for a bad index.
    const CString* EntryPath(int index) const;

    std::vector<std::unique_ptr<CString>> m_paths;   // entry data, freed with the dialog

    DECLARE_MESSAGE_MAP()
};

// The open dialog every caller uses: template 346.
class COpenSettingsFileDlg : public COpenSettingsDlg {
public:
    COpenSettingsFileDlg(CObject* owner, const wchar_t* extension, CWnd* pParent);
    COpenSettingsFileDlg(CObject* owner, wchar_t letter, CWnd* pParent);
};

// Asks for a name to save settings under (template 350).
class CSaveSettingsDlg : public CKyvDialog {
public:
    CSaveSettingsDlg(const wchar_t* extension, CWnd* pParent);
    CSaveSettingsDlg(wchar_t letter, CWnd* pParent);

    void SetName(const wchar_t* text) { m_strName = text; }
    void SetCaption(const wchar_t* text) { m_strCaption = text; }
    void SetPrompt(const wchar_t* text) { m_strPrompt = text; }
    const CString& GetPath() const { return m_kind.m_strPath; }

    // Lists the existing files; with quiet set, at least one file listed
    // and a new current name, creates the file at once without the dialog.
    // Returns 1 when the file is ready (path in m_kind), else the
    // dialog's result (IDCANCEL also after a failed quiet creation, which
    // shows message 5015).
    INT_PTR SaveOrAsk(BOOL quiet);
    // Listing callback: keeps the (name, path) pair; 1 (counted).
    int AddNamePath(const CString& name, const CString& path);
    // Not empty and unlike every listed name, ignoring case.
    BOOL IsNewName(const CString& name) const;

    CSettingsFileSpecListedTo<CSaveSettingsDlg> m_kind;
    CString m_strName;              // in: the current name; after IDOK: the name saved under
    CString m_strCaption;
    CString m_strPrompt;            // control 975
    CRichEditField m_field;         // control 845
    std::vector<std::pair<CString, CString>> m_listed;   // (name, path) of each listed file

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnReplace();
    void OnNameChange();
    // OK for a new name, Replace for an empty or existing one.
    void UpdateButtons();
    CString FieldText();

    DECLARE_MESSAGE_MAP()
};

#endif
