// edit/TemplatesPage.h
// CTemplatesPage, the last page of the Preferences: the templates of one
// kind (individuals or marriages) listed, created, edited, renamed,
// deleted and made active. Every change is written when it is made; the
// page's OK only counts for the sheet's saving.
// Invariants:
//  (1) a new or changed name is refused with 8943 when a template file of
//      that name and kind exists and with 9122 when it is not a bare file
//      name; a refused name changes nothing, and nothing is created to test
//      a name;
//  (2) a read-only (built-in) template is never saved, renamed or deleted;
//  (3) deleting or renaming the active template moves the active name with
//      it (deleting makes the default template active).
// Calls: the template list and files (edit/Template.h), the input dialog
// and the template editor (through RunTemplateEditor).
#ifndef KYV_EDIT_TEMPLATESPAGE_H
#define KYV_EDIT_TEMPLATESPAGE_H

#include "afx/ImageList.h"
#include "afx/ListCtrl.h"
#include "ui/PropertySheetU.h"

class CTemplate;

// 0 when the title can name a new template file of the extension, else the
// message id of (1): 8943 (exists) or 9122 (not a file name).
UINT CheckNewTemplateName(const wchar_t* title, const wchar_t* extension);

// The template editor on a template (palette 5873 individuals, 3830
// marriages); IDOK when the template was changed and accepted. Tests put
// another editor in its place (null puts the editor back).
using TemplateEditorFn = INT_PTR (*)(CWnd* parent, CTemplate& tmpl, int paletteId);
TemplateEditorFn SetTemplateEditor(TemplateEditorFn fn);   // returns the previous one
INT_PTR RunTemplateEditor(CWnd* parent, CTemplate& tmpl, int paletteId);

// The kind the page shows; kept between openings of the Preferences.
int GetShownTemplateKind();
void SetShownTemplateKind(int kind);

class CTemplateListCtrl : public CListCtrl {
public:
    ~CTemplateListCtrl() override;
    // Adds a row owning the template; its index.
    int AddTemplate(CTemplate* tmpl);
    CTemplate* GetTemplate(int row) const;
    int GetSelectedRow() const { return GetNextItem(-1, LVNI_SELECTED); }
    void SelectOnly(int row);
    void DeleteRow(int row);
    void DeleteAllTemplates();

protected:
    // The page's right-click help does not appear over the list: its
    // right-button release shows the template's menu instead.
    void OnContextMenu(CWnd*, CPoint) {}
    DECLARE_MESSAGE_MAP()
};

class CTemplatesPage : public CPropertyPageU {
public:
    CTemplatesPage();
    int m_nAccepted = 2;   // 1 after OK
    int m_nKind = 0;       // 0 individuals, 1 marriages
    CImageList m_images;   // bitmap 167
    CTemplateListCtrl m_list;

    BOOL OnApply() override;
    BOOL OnSetActive() override;

    // The commands, also for tests.
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnRename();
    void OnMakeActive();
    void OnUseDefault();
    // Renames the template of the row (the checks of (1)); true when done.
    bool RenameRow(int row, const CString& title);

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnKind(UINT id);
    LRESULT OnRenameMessage(WPARAM, LPARAM);
    void OnMenuRename();
    void OnMenuHelp();
    void OnDestroy();
    void Fill();
    void ShowActive();
    // Asks for a name until a usable one or Cancel (1); false on Cancel.
    bool AskName(UINT captionId, CString& title);
    DECLARE_MESSAGE_MAP()
};

#endif
