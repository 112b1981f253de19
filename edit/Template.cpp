// edit/Template.cpp
// Templates, their files and profile values, the built-in templates and
// the process-wide template list (Template.h).
#include "edit/Template.h"

#include <cwctype>

#include "base/CoreServices.h"
#include "base/SafeReplace.h"
#include "dates/DateServices.h"
#include "edit/EditServices.h"
#include "edit/EventAttributes.h"
#include "edit/GroupAttributes.h"
#include "edit/NameAttributes.h"
#include "edit/PersonObject.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"
#include "ui/Options.h"
#include "ui/Profile.h"
#include "winshim/PrivateMessages.h"

// Turns a template's field tree into archive bytes and back, and keeps those bytes in files or
// profile values. WriteBytes and ReadBytes are the path to the archive: SaveFile and SaveToProfile
// go through the first, LoadFile and LoadFromProfile through the second. Title and extension stay
// outside the bytes, so LoadFile takes them from the path afterwards. One shared list is refilled
// for one kind at a time; BuildTemplateList must run before NextTemplate, and GetActiveTemplate
// uses both to copy the chosen entry out.
IMPLEMENT_SERIAL(CTemplate, CAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CDefaultIndividualHeaderTemplate, CTemplate, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CDefaultIndividualTemplate, CTemplate, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CDefaultMarriageTemplate, CTemplate, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CDefineTemplateTemplate, CTemplate, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CTemplateSource, CAttribute, VERSIONABLE_SCHEMA | 2)

namespace {

using texthelp::Str;

// Windows reserves these names with an extension too, so the test takes the part before the first
// dot, without trailing blanks and in upper case. "com5.old" becomes "COM5" and is refused;
// "COM10" has five characters and passes.
bool IsDeviceName(const CString& name)
{
    CString base = name;
    const int dot = base.Find(L'.');
    if (dot >= 0)
        base = base.Left(dot);
    base.TrimRight();
    base.MakeUpper();
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (base == device)
            return true;
    return base.GetLength() == 4 && (base.Left(3) == L"COM" || base.Left(3) == L"LPT") && base[3] >= L'1' &&
           base[3] <= L'9';
}

} // namespace

// ---- Paths ----------------------------------------------------------------

int IsUsableTemplateTitle(const wchar_t* title)
{
    if (!title || !*title)
        return 0;
    CString t(title);
    if (t.Find(L"..") >= 0 || IsDeviceName(t))
        return 0;
    // Refuses control characters and the characters Windows bars from file names. Barring the
    // separators and the colon also keeps a title from naming another folder or drive.
    for (const wchar_t* p = title; *p; ++p)
        if (*p < 32 || wcschr(L"\\/:*?\"<>|", *p))
            return 0;
    // A title of blanks alone gets through the checks above but leaves no name, so it is refused
    // here.
    return t.TrimRight().IsEmpty() ? 0 : 1;
}

// Joins the parts as they stand: the folder must already end in a separator, and the title is not
// checked, so callers test it with IsUsableTemplateTitle first. "itm" and ".itm" give the same
// path, which matters because m_extension may hold either form.
CString MakeTemplatePath(const wchar_t* title, const wchar_t* extension)
{
    CString path(GetTemplateFolder().c_str());
    path += title ? title : L"";
    if (extension && *extension) {
        if (*extension != L'.')
            path += L".";
        path += extension;
    }
    return path;
}

// The folder keeps its last separator and the extension its dot, so the three parts joined give
// the path again. "C:\T\my.list.itm" splits into "C:\T\", "my.list" and ".itm". Without a
// separator slash is -1, which makes the folder empty and the whole path the file name.
void SplitTemplatePath(const wchar_t* path, CString& folder, CString& name, CString& extension)
{
    CString p(path ? path : L"");
    const int slash = std::max(p.ReverseFind(L'\\'), p.ReverseFind(L'/'));
    folder = p.Left(slash + 1);
    CString file = p.Mid(slash + 1);
    const int dot = file.ReverseFind(L'.');
    name = dot >= 0 ? file.Left(dot) : file;
    extension = dot >= 0 ? file.Mid(dot) : CString();
}

int TemplateFileExists(const wchar_t* title, const wchar_t* extension)
{
    if (!IsUsableTemplateTitle(title))
        return 0;
    HANDLE h = CreateFileW(MakeTemplatePath(title, extension), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(h);
    return 1;
}

int CanCreateFileName(const wchar_t* name)
{
    if (!IsUsableTemplateTitle(name))
        return 0;
    wchar_t folder[MAX_PATH] = {};
    if (!GetTempPathW(MAX_PATH, folder))
        return 0;
    std::wstring path = std::wstring(folder) + name;
    // CREATE_NEW fails when the name is already taken in the temporary folder, so the delete below
    // can only remove the file made here.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(h);
    DeleteFileW(path.c_str());
    return 1;
}

// The upper-case language code gives each interface language its own section: "de" gives
// "Column-DE", and an empty code falls back to "Column-EN".
CString GetColumnTemplateSection()
{
    std::wstring code = GetLanguageUI();
    for (wchar_t& c : code)
        c = (wchar_t)towupper(c);
    CString section;
    section.Format(L"Column-%s", code.empty() ? L"EN" : code.c_str());
    return section;
}

// ---- CTemplate ------------------------------------------------------------

CTemplate::CTemplate(const wchar_t* title, const wchar_t* extension)
    : m_title(title ? title : L""), m_extension(extension ? extension : L"")
{
}

// The implicit copy constructors of the derived templates come through here as well. Their Clone
// therefore copies the fields of the original and does not run the default constructor that builds
// the built-in tree.
CTemplate::CTemplate(const CTemplate& other) : CAttribute() { Copy(other); }

CTemplate& CTemplate::Copy(const CTemplate& other)
{
    CopyFrom(other);
    m_title = other.m_title;
    m_extension = other.m_extension;
    return *this;
}

int CTemplate::ShowPopupMenu(CWnd* window, int x, int y, int mode)
{
    if (mode == 1)
        return CUIObject::ShowPopupMenu(window, x, y, mode);
    CMenu menu;
    if (!window || !menu.CreatePopupMenu())
        return 0;
    menu.AppendMenu(MF_STRING, IDS_MENU_FIELD_HELP, Str(IDS_MENU_FIELD_HELP));
    menu.AppendMenu(MF_STRING | (IsReadOnly() ? MF_GRAYED : 0), IDS_MENU_RENAME, Str(IDS_MENU_RENAME));
    // The string ids serve as command ids. Without TPM_RETURNCMD the choice reaches the window as
    // WM_COMMAND, and the result tells only whether the menu could be shown.
    return menu.TrackPopupMenu(TPM_LEFTBUTTON, x, y, window);
}

BOOL CTemplate::CanContain(CUIObject* node)
{
    // A null node or one that is no CAttribute gives a null pointer here and is refused.
    CAttribute* a = dynamic_cast<CAttribute*>(node);
    return a && a->FitsInTemplate();
}

int CTemplate::Choose(CWnd* window)
{
    if (!window || !window->m_hWnd)
        return 0;
    // SendMessage returns only after the window has handled the message, so the pointer to this
    // template need not outlive the call.
    window->SendMessage(kMsgApplyTemplate, (WPARAM)this, 0);
    return 1;
}

void CTemplate::SetPathFromFile(const wchar_t* path)
{
    CString folder, name, extension;
    SplitTemplatePath(path, folder, name, extension);
    m_title = name;
    m_extension = extension;
}

void CTemplate::Reset()
{
    ClearChildren(TRUE);
    m_title.Empty();
    m_extension.Empty();
}

bool CTemplate::WriteBytes(std::vector<BYTE>& out)
{
    out.clear();
    CMemFile memory(1024);
    try {
        CArchive ar(&memory, CArchive::store, 4096);
        Serialize(ar);
        // Close flushes the archive's buffer into the memory file; the length taken below would
        // otherwise miss the last bytes. Failures while flushing also surface here, inside the try
        // block.
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    const UINT size = (UINT)memory.GetLength();
    out.resize(size);
    memory.SeekToBegin();
    if (size)
        memory.Read(out.data(), size);
    return true;
}

// Expects the same layout that WriteBytes makes, read by calling Serialize directly and not
// through ReadObject, since the root has no class record. The title and extension are left as they
// were.
bool CTemplate::ReadBytes(const BYTE* data, size_t size)
{
    RegisterEditClasses();
    // The memory file works on the caller's buffer without copying it, so data must stay valid
    // during the read. The cast only meets the parameter type; the archive is opened for loading.
    CMemFile memory(const_cast<BYTE*>(data), (UINT)size, 0);
    try {
        CArchive ar(&memory, CArchive::load, 4096);
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        ClearChildren(TRUE);   // (3)
        return false;
    }
    return true;
}

int CTemplate::Load(const wchar_t* title, const wchar_t* extension)
{
    // A null or empty argument means the template's own title or extension; SaveFile and
    // DeleteTemplateFile follow the same rule.
    const CString t = title && *title ? CString(title) : m_title;
    const CString x = extension && *extension ? CString(extension) : m_extension;
    if (!IsUsableTemplateTitle(t))
        return 0;
    return LoadFile(MakeTemplatePath(t, x));
}

int CTemplate::LoadFile(const wchar_t* path)
{
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    std::vector<BYTE> bytes;
    LARGE_INTEGER size = {};
    // Files of 64 MB (67,108,864 bytes) or more are refused before memory is taken for them. The
    // limit also keeps the size within the DWORD that ReadFile takes.
    bool read = GetFileSizeEx(h, &size) && size.QuadPart < 64 * 1024 * 1024;
    if (read) {
        bytes.resize((size_t)size.QuadPart);
        DWORD got = 0;
        // A short read counts as a failure, so a partly read file never reaches the archive. An
        // empty file skips ReadFile and is left for ReadBytes to judge.
        read = bytes.empty() || (ReadFile(h, bytes.data(), (DWORD)bytes.size(), &got, nullptr) && got == bytes.size());
    }
    CloseHandle(h);
    if (!read || !ReadBytes(bytes.data(), bytes.size()))
        return 0;
    // Set only after a successful read, because the archive carries no title. The extension now
    // has its dot, as in ".itm".
    SetPathFromFile(path);
    return 1;
}

int CTemplate::SaveFile(const wchar_t* title, const wchar_t* extension)
{
    const CString t = title && *title ? CString(title) : m_title;
    const CString x = extension && *extension ? CString(extension) : m_extension;
    if (!IsUsableTemplateTitle(t)) {   // (1)
        // The exception is never thrown; it is made only to get the system's wording for a bad
        // path.
        CFileException error(CFileException::badPath, -1, t);
        wchar_t text[512] = {};
        error.GetErrorMessage(text, 512);
        ShowMessage(text, MB_ICONEXCLAMATION);
        return 0;
    }
    SetTitle(t);
    std::vector<BYTE> bytes;
    if (!WriteBytes(bytes))
        return 0;
    const CString path = MakeTemplatePath(t, x);
    CReplacementFile file;   // (2)
    DWORD error = file.Create(std::wstring(path));
    // A failed write whose sink reports no error code gets ERROR_WRITE_FAULT. A zero would read as
    // success and let Commit replace the old file with incomplete content.
    if (!error && !bytes.empty() && !file.Sink().Write(bytes.data(), bytes.size()))
        error = file.Sink().LastError() ? file.Sink().LastError() : ERROR_WRITE_FAULT;
    if (!error)
        error = file.Commit();
    if (error) {
        CFileException e(CFileException::OsErrorToException((LONG)error), (LONG)error, path);
        wchar_t text[512] = {};
        e.GetErrorMessage(text, 512);
        ShowMessage(text, MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

int CTemplate::DeleteTemplateFile(const wchar_t* title, const wchar_t* extension)
{
    const CString t = title && *title ? CString(title) : m_title;
    const CString x = extension && *extension ? CString(extension) : m_extension;
    if (!IsUsableTemplateTitle(t))
        return 0;
    return DeleteFileW(MakeTemplatePath(t, x)) ? 1 : 0;
}

// Gives 0 for an unusable title or a failed save. It gives 1 after a completed rename, and also
// after the message that the name is taken, in which case nothing is changed.
int CTemplate::Rename(const wchar_t* text)
{
    const CString newTitle(text ? text : L"");
    if (!IsUsableTemplateTitle(newTitle))
        return 0;
    if (TemplateFileExists(newTitle, m_extension)) {
        ShowMessageId(IDS_TEMPLATE_EXISTS, MB_OK);
        return 1;
    }
    // Both facts about the old name are taken before SaveFile, which sets m_title to the new one.
    // A template that had no file yet is simply saved, with nothing to delete.
    const CString oldTitle = m_title;
    const bool hadFile = TemplateFileExists(oldTitle, m_extension) != 0;
    // Saved under the new name first; only then does the old file go (2).
    if (!SaveFile(newTitle, m_extension))
        return 0;
    if (hadFile)
        DeleteTemplateFile(oldTitle, m_extension);
    return 1;
}

int CTemplate::SaveToProfile(const wchar_t* section, const wchar_t* valueName)
{
    std::vector<BYTE> bytes;
    if (!WriteBytes(bytes))
        return 0;   // (3)
    return WriteEditProfileBinary(section, valueName, bytes.data(), (UINT)bytes.size()) ? 1 : 0;
}

int CTemplate::LoadFromProfile(const wchar_t* section, const wchar_t* valueName)
{
    // Clears the title and extension too, so a missing profile value leaves a wholly empty
    // template and no remains of earlier fields.
    Reset();
    std::vector<BYTE> bytes;
    if (!ReadEditProfileBinary(section, valueName, bytes))
        return 0;
    return ReadBytes(bytes.data(), bytes.size()) ? 1 : 0;
}

// ---- Built-in templates ---------------------------------------------------

CDefaultIndividualHeaderTemplate::CDefaultIndividualHeaderTemplate()
{
    // The title is stored in m_title here, whereas the two read-only defaults look theirs up in
    // GetTitle.
    m_title = Str(IDS_TEMPLATE_COLUMNS);
    CIdAttribute* id = new CIdAttribute;
    AddChild(id);
    AddChild(new CFullnameAttribute);
    AddChild(new CGenderAttribute);
    AddDateAttribute(kKeyBirth, 1);
}

CDefaultIndividualTemplate::CDefaultIndividualTemplate()
{
    // Read-only templates get a greyed Rename entry in ShowPopupMenu.
    m_bReadOnly = 1;
    CAttribute* personal = static_cast<CAttribute*>(AddChild(new CPersonalGroupAttribute));
    personal->AddChild(new CFullnameAttribute);
    personal->AddChild(new CGenderAttribute);
    CAttribute* events = static_cast<CAttribute*>(AddChild(new CEventGroupAttribute));
    for (int key : {kKeyBirth, kKeyChristening, kKeyDeath, kKeyBurial})
        events->AddDateAttribute(key, 0);
    // The option is read while the tree is built, so a change shows only in templates constructed
    // later, such as by the next BuildTemplateList for a kind.
    if (GetOptions().m_nShowORV) {
        CAttribute* ordinances = static_cast<CAttribute*>(AddChild(new COrdinanceGroupAttribute));
        ordinances->AddOrdinanceDateTempleAndPlace(kKeyBaptism, 0);
        ordinances->AddOrdinanceDateAndTemple(kKeyEndowment, 0);
        ordinances->AddOrdinanceDateAndTemple(kKeySealingParents, 0);
    }
    CAttribute* other = static_cast<CAttribute*>(AddChild(new COtherGroupAttribute));
    for (int type : {4, 5, 6, 7})
        other->AddChild(new CValidatedNameAttribute(0, type));
    other->AddChild(new CNameAttribute(0, 9, 120));
    other->AddChild(new CNameAttribute(0, 8, 120));
    other->AddChild(new CNameAttribute(0, 10, 12));
    other->AddChild(new CNameAttribute(0, 11, 10));
}

// Looked up at each call while m_title stays empty. GetActiveTemplateName falls back to the same
// string, so the default is found by title when no choice has been stored.
CString CDefaultIndividualTemplate::GetTitle() const { return Str(IDS_TEMPLATE_DEFAULT_IND); }
CString CDefaultIndividualTemplate::GetLabel() const { return GetTitle() + L" " + Str(IDS_TEMPLATE_DEFAULT_MARK); }

CDefaultMarriageTemplate::CDefaultMarriageTemplate()
{
    m_bReadOnly = 1;
    CAttribute* events = static_cast<CAttribute*>(AddChild(new CEventGroupAttribute));
    events->AddDateAttribute(kKeyMarriage, 0);
    if (GetOptions().m_nShowORV) {
        CAttribute* ordinances = static_cast<CAttribute*>(AddChild(new COrdinanceGroupAttribute));
        ordinances->AddOrdinanceDateAndTemple(kKeySealingSpouse, 0);
    }
}

CString CDefaultMarriageTemplate::GetTitle() const { return Str(IDS_TEMPLATE_DEFAULT_MAR); }
CString CDefaultMarriageTemplate::GetLabel() const { return GetTitle() + Str(IDS_TEMPLATE_DEFAULT_MARK); }

CString CDefineTemplateTemplate::GetTitle() const { return Str(IDS_TEMPLATE_DEFINE); }

int CDefineTemplateTemplate::Choose(CWnd* window)
{
    RunPreferencesPage(9, 1);
    if (!window || !window->m_hWnd)
        return 0;
    // Posted, not sent: the window handles the reload after this method has returned, so a list
    // rebuilt in answer does not replace this entry while it is still running.
    window->PostMessage(kMsgReloadTemplates, 0, 0);
    return 1;
}

CString CTemplateSource::GetCaption() const { return Str((UINT)m_nTypeKey); }

// ---- The template list ----------------------------------------------------

namespace {

// defaultTemplate points at an entry of list and is no second copy. The two are renewed together
// in BuildTemplateList.
struct TemplateList {
    CObListEx list;
    CTemplate* defaultTemplate = nullptr;
};

// There is a single list for both kinds, made at first use. Building the marriage templates
// therefore discards the individual ones.
TemplateList& Templates()
{
    static TemplateList t;
    return t;
}

} // namespace

const wchar_t* GetTemplateExtension(int kind)
{
    return kind == 0 ? L"itm" : kind == 1 ? L"mtm" : L"";
}

// With -1 the list is kept and the walk only starts again at the first entry. With 0 or 1 the old
// entries go, so template pointers obtained earlier must not be used afterwards. The walk position
// belongs to the shared list: a nested walk would disturb an outer one.
CTemplate* BuildTemplateList(int kind)
{
    TemplateList& t = Templates();
    if (kind != -1) {
        t.list.DeleteAll();
        t.defaultTemplate = kind == 0 ? static_cast<CTemplate*>(new CDefaultIndividualTemplate)
                                      : static_cast<CTemplate*>(new CDefaultMarriageTemplate);
        t.list.AddTail(t.defaultTemplate);
        CString pattern = CString(GetTemplateFolder().c_str()) + L"*." + GetTemplateExtension(kind);
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW(pattern, &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                // In a do-while loop continue goes to the condition, so the search still moves on
                // to the next entry.
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    continue;
                // The local template is used for one file only. The list gets a heap copy after a
                // successful load, and a file that cannot be read is left out without a message.
                CTemplate loaded;
                if (loaded.LoadFile(CString(GetTemplateFolder().c_str()) + found.cFileName))
                    t.list.AddTail(loaded.Clone());
            } while (FindNextFileW(h, &found));
            FindClose(h);
        }
    }
    return static_cast<CTemplate*>(t.list.First());
}

CTemplate* NextTemplate() { return static_cast<CTemplate*>(Templates().list.Next()); }

// The entry joins those that the next rebuild clears through DeleteAll, so pass a template made
// with new and do not delete it elsewhere.
void AddToTemplateList(CTemplate* tmpl)
{
    if (tmpl)
        Templates().list.AddTail(tmpl);
}

// The value is named after the extension: "Activeitm" for kind 0 and "Activemtm" for kind 1.
// SetActiveTemplate writes under the same names.
CString GetActiveTemplateName(int kind)
{
    CString key = CString(L"Active") + GetTemplateExtension(kind);
    const CString def = Str(kind == 0 ? IDS_TEMPLATE_DEFAULT_IND : IDS_TEMPLATE_DEFAULT_MAR);
    return CString(Profile().GetString(L"Templates", key, def).c_str());
}

// Rebuilds the shared list first, so files added or removed since the last build count. The first
// exact title match wins; as the built-in default heads the list, it comes before a file with the
// same title. A stored title that no longer matches leaves the default chosen.
void GetActiveTemplate(int kind, CTemplate& out)
{
    BuildTemplateList(kind);
    const CString name = GetActiveTemplateName(kind);
    CTemplate* chosen = Templates().defaultTemplate;
    for (CTemplate* t = BuildTemplateList(-1); t; t = NextTemplate())
        if (t->GetTitle() == name) {
            chosen = t;
            break;
        }
    if (chosen) {
        out.Copy(*chosen);
        // Copy takes m_title, which is empty in the built-in defaults. Their looked-up title has
        // to be set separately or the result would have none.
        out.SetTitle(chosen->GetTitle());
    }
}

// A null or empty title stores the title of the built-in default, which makes that template active
// again.
void SetActiveTemplate(const wchar_t* title, int kind)
{
    CString t = title && *title ? CString(title)
                                : Str(kind == 0 ? IDS_TEMPLATE_DEFAULT_IND : IDS_TEMPLATE_DEFAULT_MAR);
    Profile().WriteString(L"Templates", CString(L"Active") + GetTemplateExtension(kind), t);
}

// ReadBytes calls this before loading, since the archive creates the children by class name. A new
// class that can occur in a saved tree belongs in this table as well.
void RegisterEditClasses()
{
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CUIObject), RUNTIME_CLASS(CUIObjectHolder), RUNTIME_CLASS(CIndividualHolder),
        RUNTIME_CLASS(CAttribute), RUNTIME_CLASS(CGenderAttribute), RUNTIME_CLASS(CIdAttribute),
        RUNTIME_CLASS(CNameAttribute), RUNTIME_CLASS(CValidatedNameAttribute), RUNTIME_CLASS(CDelimitedNameAttribute),
        RUNTIME_CLASS(CFullnameAttribute), RUNTIME_CLASS(CEventAttribute), RUNTIME_CLASS(CDateAttribute),
        RUNTIME_CLASS(COrdinanceDateAttribute), RUNTIME_CLASS(CPlaceAttribute), RUNTIME_CLASS(COrdinancePlaceAttribute),
        RUNTIME_CLASS(CTempleAttribute), RUNTIME_CLASS(CUserEventAttribute), RUNTIME_CLASS(CUEDateAttribute),
        RUNTIME_CLASS(CUEPlaceAttribute), RUNTIME_CLASS(CUEDescriptionAttribute), RUNTIME_CLASS(CUEConfidentialAttribute),
        RUNTIME_CLASS(CUETempleAttribute), RUNTIME_CLASS(CGroupAttribute), RUNTIME_CLASS(CEventGroupAttribute),
        RUNTIME_CLASS(CGroupNameAttribute), RUNTIME_CLASS(COrdinanceGroupAttribute), RUNTIME_CLASS(COtherGroupAttribute),
        RUNTIME_CLASS(CPersonalGroupAttribute), RUNTIME_CLASS(CUserEventGroupAttribute), RUNTIME_CLASS(CTemplate),
        RUNTIME_CLASS(CTemplateSource), RUNTIME_CLASS(CDefaultIndividualHeaderTemplate),
        RUNTIME_CLASS(CDefaultIndividualTemplate), RUNTIME_CLASS(CDefaultMarriageTemplate),
        RUNTIME_CLASS(CDefineTemplateTemplate), RUNTIME_CLASS(CUIPersonObject), RUNTIME_CLASS(CUIIndividual),
        RUNTIME_CLASS(CUIMarriage),
    };
    (void)classes;
}
