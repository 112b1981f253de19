// app/OptionsPropSheet.h
// COptionsPropSheet, the Preferences: one sheet of ten pages (eight while
// no family file is open) that edits the options record, the font
// descriptions, the open family file's settings, several keys of their own
// sections and the active edit-screen templates. Everything the pages hold
// is saved when the sheet's window is destroyed, and only when at least one
// page was accepted with OK.
// Invariants:
//  (1) pages are added in the fixed order general, family file, names,
//      submitter, info box, fonts, multimedia, formats, folders, templates;
//      the two family-file pages only while a file is open;
//  (2) the index of the active page is kept in the options record on every
//      close, accepted or not;
//  (3) with no page accepted nothing is written by the sheet itself.
// Calls: the pages (app/PreferencesPages.h, edit/TemplatesPage.h), the
// options record and settings store, the family file's settings.
#ifndef KYV_APP_OPTIONSPROPSHEET_H
#define KYV_APP_OPTIONSPROPSHEET_H

#include "app/PreferencesPages.h"
#include "edit/TemplatesPage.h"

class COptionsPropSheet : public CPropertySheetU {
    DECLARE_DYNAMIC(COptionsPropSheet)
public:
    COptionsPropSheet(CJXApp* app, CWnd* pParentWnd, UINT iSelectPage);

    CJXApp* m_pApp;
    CGeneralPage m_general;
    CFamilyFilePage m_familyFile;
    CNamesPage m_names;
    CSubmitterPage m_submitter;
    CInfoBoxPage m_infoBox;
    CFontsPage m_fonts;
    CMultimediaPage m_multimedia;
    CDisplayFormatsPage m_formats;
    CFoldersPage m_folders;
    CTemplatesPage m_templates;

    // True when any page was accepted.
    bool AnyPageAccepted() const;
    // Writes every page's values (3).
    void SaveAll();

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// Runs the Preferences modally on a page (-1: the page last shown) with
// the fonts page's quiet flag; rootChanged (optional) tells whether the
// family-file page changed the root person. Returns the sheet's result.
INT_PTR RunPreferencesSheet(CJXApp& app, int page = -1, int quiet = 0, int* rootChanged = nullptr);

#endif
