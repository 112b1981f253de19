// edit/Template.h
// Templates: field trees without record data that say which fields an edit
// screen shows, or which columns the individual list shows. Templates of
// individuals (".itm") and marriages (".mtm") are files in the template
// folder named after their titles; the individual list keeps its columns in
// a binary profile value; four built-in templates are made in code.
//
// Template file and profile value: exactly the archive the root's
// Serialize writes (UIObject.h): the root's children count and children,
// then its ten attribute fields. No header, no class record of the root,
// no title or extension (the file name gives them). An empty template is
// 38 bytes.
//
// Invariants:
//  (1) a title becomes a file name only when it is a plain file name: no
//      folder separators, ":", "..", wild cards, control characters or
//      device names;
//  (2) a template file is never left half-written: the new content is
//      written beside it and replaces it only when complete; a rename saves
//      under the new name before the old file goes;
//  (3) a read that fails leaves the template empty; a profile value whose
//      archive failed is not stored.
// Calls: the class library's archive and files, the binary profile hooks,
// base/SafeReplace.
#ifndef KYV_EDIT_TEMPLATE_H
#define KYV_EDIT_TEMPLATE_H

#include "edit/UIObject.h"

class CTemplate : public CAttribute {
    DECLARE_SERIAL(CTemplate)
public:
    CTemplate() = default;
    CTemplate(const wchar_t* title, const wchar_t* extension);
    CTemplate(const CTemplate& other);
    CKyvObject* Clone() const override { return new CTemplate(*this); }

    int ShowPopupMenu(CWnd* window, int x, int y, int mode) override;
    BOOL CanContain(CUIObject* node) override;
    void SetTitle(const wchar_t* text) override { m_title = text ? text : L""; }
    CString GetTitle() const override { return m_title; }
    CString GetLabel() const override { return GetTitle(); }
    BOOL IsTemplate() const override { return TRUE; }
    BOOL CanBeDroppedInTemplate() const override { return FALSE; }
    int Rename(const wchar_t* text) override;
    // ---- operations templates add ----
    virtual BOOL IsDefineEntry() const { return FALSE; }
    // Sends 0x8098 (this template) to the window; 0 without a window.
    virtual int Choose(CWnd* window);

    CTemplate& Copy(const CTemplate& other);
    CString GetExtension() const { return m_extension; }
    void SetExtension(const wchar_t* text) { m_extension = text ? text : L""; }
    void SetPathFromFile(const wchar_t* path);
    // Empties the template: no children, empty title and extension.
    void Reset();

    int Load(const wchar_t* title, const wchar_t* extension);
    int LoadFile(const wchar_t* path);
    int SaveFile(const wchar_t* title, const wchar_t* extension);
    int DeleteTemplateFile(const wchar_t* title, const wchar_t* extension);
    int SaveToProfile(const wchar_t* section, const wchar_t* valueName);
    int LoadFromProfile(const wchar_t* section, const wchar_t* valueName);

    // The archive bytes of the template (what a file holds); false when the
    // archive failed.
    bool WriteBytes(std::vector<BYTE>& out);
    // Reads archive bytes into an empty template; false (and empty) on failure.
    bool ReadBytes(const BYTE* data, size_t size);

protected:
    CString m_title;
    CString m_extension;   // "itm", "mtm" or ".itm" as a file name gives it
};

class CDefaultIndividualHeaderTemplate : public CTemplate {
    DECLARE_SERIAL(CDefaultIndividualHeaderTemplate)
public:
    CDefaultIndividualHeaderTemplate();
    CKyvObject* Clone() const override { return new CDefaultIndividualHeaderTemplate(*this); }
};

class CDefaultIndividualTemplate : public CTemplate {
    DECLARE_SERIAL(CDefaultIndividualTemplate)
public:
    CDefaultIndividualTemplate();
    CKyvObject* Clone() const override { return new CDefaultIndividualTemplate(*this); }
    CString GetTitle() const override;
    CString GetLabel() const override;
};

class CDefaultMarriageTemplate : public CTemplate {
    DECLARE_SERIAL(CDefaultMarriageTemplate)
public:
    CDefaultMarriageTemplate();
    CKyvObject* Clone() const override { return new CDefaultMarriageTemplate(*this); }
    CString GetTitle() const override;
    CString GetLabel() const override;
};

class CDefineTemplateTemplate : public CTemplate {
    DECLARE_SERIAL(CDefineTemplateTemplate)
public:
    CDefineTemplateTemplate() = default;
    CKyvObject* Clone() const override { return new CDefineTemplateTemplate(*this); }
    CString GetTitle() const override;
    BOOL IsDefineEntry() const override { return TRUE; }
    int Choose(CWnd* window) override;
};

// The palette root of the template editor: its type key is the palette id
// (5873 individuals, 3830 marriages), its caption the string of that id.
class CTemplateSource : public CAttribute {
    DECLARE_SERIAL(CTemplateSource)
public:
    CTemplateSource() = default;
    explicit CTemplateSource(int paletteId) : CAttribute(0, paletteId) {}
    CKyvObject* Clone() const override { return new CTemplateSource(*this); }
    CString GetCaption() const override;
};

// ---- Paths ----
// 1 for a title usable as a file name (1).
int IsUsableTemplateTitle(const wchar_t* title);
// The template folder, the title and the extension (a dot put before it).
CString MakeTemplatePath(const wchar_t* title, const wchar_t* extension);
void SplitTemplatePath(const wchar_t* path, CString& folder, CString& name, CString& extension);
int TemplateFileExists(const wchar_t* title, const wchar_t* extension);
// 1 when a file of that name can be made in the temporary folder.
int CanCreateFileName(const wchar_t* name);
// The column template's profile section: "Column-" and the language code.
CString GetColumnTemplateSection();

// ---- The process-wide template list ----
const wchar_t* GetTemplateExtension(int kind);
// Rebuilds the list of the kind (unless -1): the built-in default, then
// every template file of the kind in the program folder. The first template.
CTemplate* BuildTemplateList(int kind);
CTemplate* NextTemplate();
void AddToTemplateList(CTemplate* tmpl);
CString GetActiveTemplateName(int kind);
// Copies the active template of the kind (by title, else the default).
void GetActiveTemplate(int kind, CTemplate& out);
void SetActiveTemplate(const wchar_t* title, int kind);

// References every class of the field tree, so that reading a template by
// class name finds each one however the program was linked.
void RegisterEditClasses();

#endif
