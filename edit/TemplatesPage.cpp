// edit/TemplatesPage.cpp
// The templates page of the Preferences (see the header).
#include "edit/TemplatesPage.h"

#include "base/CoreServices.h"
#include "edit/Template.h"
#include "edit/TemplateDlg.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "ui/PromptDialogs.h"
#include "winshim/PrivateMessages.h"

namespace {
// Holds a callable function at any time: it starts as RunTemplateDlg, and SetTemplateEditor turns
// null into RunTemplateDlg, so RunTemplateEditor can call through it without a check.
TemplateEditorFn s_editor = RunTemplateDlg;
// Outlives the page object, so a page opened later starts with the kind chosen last;
// SetShownTemplateKind keeps it at 0 or 1.
int s_shownKind = 0;
int PaletteOfKind(int kind) { return kind == 1 ? 3830 : 5873; }
} // namespace

UINT CheckNewTemplateName(const wchar_t* title, const wchar_t* extension)
{
    // The form of the title is tested first, so a title that cannot be a bare file name never
    // reaches the file lookup.
    if (!IsUsableTemplateTitle(title))
        return IDS_TEMPLATE_BAD_NAME;
    if (TemplateFileExists(title, extension))
        return IDS_TEMPLATE_EXISTS;
    return 0;
}

TemplateEditorFn SetTemplateEditor(TemplateEditorFn fn)
{
    TemplateEditorFn previous = s_editor;
    s_editor = fn ? fn : RunTemplateDlg;
    return previous;
}

INT_PTR RunTemplateEditor(CWnd* parent, CTemplate& tmpl, int paletteId)
{
    return s_editor(parent, tmpl, paletteId);
}

int GetShownTemplateKind() { return s_shownKind; }
// Every value but 1 counts as individuals, so the kind stays usable as a two-way choice.
void SetShownTemplateKind(int kind) { s_shownKind = kind == 1 ? 1 : 0; }

// ---- List ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTemplateListCtrl, CListCtrl)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CTemplateListCtrl::~CTemplateListCtrl() { DeleteAllTemplates(); }

// The row asks its template for text and image whenever it is drawn.
int CTemplateListCtrl::AddTemplate(CTemplate* tmpl)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = GetItemCount();
    item.pszText = LPSTR_TEXTCALLBACKW;
    item.iImage = I_IMAGECALLBACK;
    // The row's lParam is the ownership link: GetTemplate reads it back, and DeleteRow frees what
    // it points to.
    item.lParam = (LPARAM)tmpl;
    return InsertItem(&item);
}

CTemplate* CTemplateListCtrl::GetTemplate(int row) const
{
    // GetSelectedRow gives -1 when nothing is selected; that becomes null here, so the commands
    // need only test the template.
    return row < 0 ? nullptr : reinterpret_cast<CTemplate*>(GetItemData(row));
}

void CTemplateListCtrl::SelectOnly(int row)
{
    // Item -1 addresses all rows, so every old selection is cleared before the one row is selected
    // and focused.
    SetItemState(-1, 0, LVIS_SELECTED);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(row, FALSE);
}

void CTemplateListCtrl::DeleteRow(int row)
{
    // The pointer is read while the row still exists, and the row goes before its template, so no
    // text or image callback can reach a freed template.
    CTemplate* t = GetTemplate(row);
    SendMessage(LVM_DELETEITEM, row);
    delete t;
}

void CTemplateListCtrl::DeleteAllTemplates()
{
    // Both OnDestroy and the list's destructor come here; once the window is gone there are no
    // rows left to read templates from.
    if (!m_hWnd)
        return;
    // Rows are removed from the end because deleting a row moves the later ones down by one index.
    for (int i = GetItemCount() - 1; i >= 0; --i)
        DeleteRow(i);
}

// ---- Page ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTemplatesPage, CPropertyPageU)
    ON_BN_CLICKED(IDC_TEMPLATES_NEW, OnNew)
    ON_BN_CLICKED(IDC_TEMPLATES_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_TEMPLATES_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_TEMPLATES_RENAME, OnRename)
    ON_BN_CLICKED(IDC_TEMPLATES_MAKE_ACTIVE, OnMakeActive)
    ON_BN_CLICKED(IDC_TEMPLATES_USE_DEFAULT, OnUseDefault)
    ON_COMMAND_RANGE(IDC_TEMPLATES_MARRIAGES, IDC_TEMPLATES_INDIVIDUALS, OnKind)
    ON_MESSAGE(kMsgRenameTemplate, OnRenameMessage)
    ON_COMMAND(IDS_MENU_RENAME, OnMenuRename)
    ON_COMMAND(IDS_MENU_FIELD_HELP, OnMenuHelp)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTemplatesPage::CTemplatesPage() : CPropertyPageU(IDD_PREFS_TEMPLATES) {}

BOOL CTemplatesPage::OnInitDialog()
{
    CPropertyPageU::OnInitDialog();
    // The list must be attached to its control before the image list is set and before Fill adds
    // rows.
    m_list.SubclassDlgItem(IDC_TEMPLATES_LIST, this);
    // The list draws with the handle of m_images, which is why the image list is a member and not
    // a local. Grey (C0C0C0) is the transparent colour of the 16-pixel images.
    if (m_images.Create(IDB_TEMPLATE_IMAGES, 16, 0, RGB(0xC0, 0xC0, 0xC0)))
        m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)m_images.GetSafeHandle());
    m_nKind = GetShownTemplateKind();
    ::CheckRadioButton(m_hWnd, IDC_TEMPLATES_MARRIAGES, IDC_TEMPLATES_INDIVIDUALS,
                       m_nKind == 1 ? IDC_TEMPLATES_MARRIAGES : IDC_TEMPLATES_INDIVIDUALS);
    Fill();
    return TRUE;
}

// The rows' templates go with the list window.
void CTemplatesPage::OnDestroy()
{
    // WM_DESTROY reaches the page before its child windows are destroyed, so the rows can still be
    // walked. After this the list's destructor finds nothing to free.
    m_list.DeleteAllTemplates();
    CPropertyPageU::OnDestroy();
}

BOOL CTemplatesPage::OnSetActive()
{
    ShowActive();
    return CPropertyPageU::OnSetActive();
}

BOOL CTemplatesPage::OnApply()
{
    m_nAccepted = 1;
    return TRUE;
}

void CTemplatesPage::OnKind(UINT id)
{
    m_nKind = id == IDC_TEMPLATES_MARRIAGES ? 1 : 0;
    SetShownTemplateKind(m_nKind);
    Fill();
}

// The list of the kind: copies of the process-wide list, owned by the rows.
void CTemplatesPage::Fill()
{
    m_list.DeleteAllTemplates();
    // BuildTemplateList gives the first template and NextTemplate the following ones, with no
    // iterator in the caller's hands; the loop body must therefore not start another walk of the
    // list.
    for (CTemplate* t = BuildTemplateList(m_nKind); t; t = NextTemplate()) {
        CTemplate* copy = static_cast<CTemplate*>(t->Clone());
        // The title is set by hand after cloning, here and in OnEdit, so the copy is sure to carry
        // the name that the file operations use.
        copy->SetTitle(t->GetTitle());
        m_list.AddTemplate(copy);
    }
    if (m_list.GetItemCount() > 0)
        m_list.SelectOnly(0);
    ShowActive();
}

void CTemplatesPage::ShowActive() { SetDlgItemText(IDC_TEMPLATES_ACTIVE, GetActiveTemplateName(m_nKind)); }

// The title goes in as the dialog's first text and comes out trimmed. After a refusal the refused
// text is offered again for correction, so on Cancel the title may hold a refused name and the
// caller must drop it.
bool CTemplatesPage::AskName(UINT captionId, CString& title)
{
    const CString extension = GetTemplateExtension(m_nKind);
    for (;;) {
        CValueInputDlg dlg(captionId, IDS_TEMPLATE_NAME_PROMPT, title, this);
        if (dlg.DoModal() != IDOK)
            return false;
        title = dlg.m_strValue;
        title.Trim();
        if (UINT refused = CheckNewTemplateName(title, extension))
            ShowMessageId(refused, MB_OK | MB_ICONEXCLAMATION);
        else
            return true;
    }
}

void CTemplatesPage::OnNew()
{
    CString title = LoadStringText(IDS_TEMPLATE_NEW_CAPTION).c_str();
    if (!AskName(IDS_TEMPLATE_NEW_CAPTION, title))
        return;
    const CString extension = GetTemplateExtension(m_nKind);
    // The new template belongs to this method until AddTemplate hands it to a row, so each early
    // return has to delete it.
    CTemplate* tmpl = new CTemplate(title, extension);
    if (RunTemplateEditor(this, *tmpl, PaletteOfKind(m_nKind)) != IDOK) {
        delete tmpl;
        return;
    }
    // A file of that name may have appeared while the editor was open.
    if (TemplateFileExists(title, extension)) {
        ShowMessageId(IDS_TEMPLATE_EXISTS, MB_OK | MB_ICONEXCLAMATION);
        delete tmpl;
        return;
    }
    tmpl->SaveFile(title, extension);
    m_list.SelectOnly(m_list.AddTemplate(tmpl));
}

// The editor works on a clone, so Cancel leaves the row's template as it was. A read-only template
// can still be opened, but whatever was done to its clone is thrown away.
void CTemplatesPage::OnEdit()
{
    const int row = m_list.GetSelectedRow();
    CTemplate* tmpl = m_list.GetTemplate(row);
    if (!tmpl)
        return;
    CTemplate* clone = static_cast<CTemplate*>(tmpl->Clone());
    clone->SetTitle(tmpl->GetTitle());
    if (RunTemplateEditor(this, *clone, PaletteOfKind(m_nKind)) == IDOK && !tmpl->IsReadOnly()) {   // (2)
        // The contents are copied into the existing object instead of swapping pointers, because
        // the row's lParam must stay valid.
        tmpl->Copy(*clone);
        tmpl->SaveFile(tmpl->GetTitle(), tmpl->GetExtension());
        m_list.RedrawItems(row, row);
    }
    delete clone;
}

void CTemplatesPage::OnDelete()
{
    const int row = m_list.GetSelectedRow();
    CTemplate* tmpl = m_list.GetTemplate(row);
    if (!tmpl || tmpl->IsReadOnly())
        return;
    if (ShowMessageId(IDS_TEMPLATE_DELETE_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The active name is moved away while the template still exists to be compared, and before its
    // file is deleted, so it does not point to a file that has gone.
    if (tmpl->GetTitle() == GetActiveTemplateName(m_nKind)) {   // (3)
        SetActiveTemplate(L"", m_nKind);
        ShowActive();
    }
    tmpl->DeleteTemplateFile(tmpl->GetTitle(), tmpl->GetExtension());
    // This frees tmpl, so it has to come after the last use of its title and extension.
    m_list.DeleteRow(row);
}

bool CTemplatesPage::RenameRow(int row, const CString& title)
{
    CTemplate* tmpl = m_list.GetTemplate(row);
    if (!tmpl || tmpl->IsReadOnly())
        return false;
    // AskName has made this check for OnRename, but the end of a label edit comes here directly,
    // so it is made again for both paths.
    if (UINT refused = CheckNewTemplateName(title, tmpl->GetExtension())) {   // (1)
        ShowMessageId(refused, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Both facts depend on the old title and must be taken before the file is renamed and SetTitle
    // runs.
    const bool active = tmpl->GetTitle() == GetActiveTemplateName(m_nKind);
    const bool hasFile = TemplateFileExists(tmpl->GetTitle(), tmpl->GetExtension()) != 0;
    // A template without a file has nothing to rename and is saved under the new name instead.
    // When either call returns 0, the title, the active name and the row stay unchanged.
    if (!(hasFile ? tmpl->Rename(title) : tmpl->SaveFile(title, tmpl->GetExtension())))
        return false;
    tmpl->SetTitle(title);
    if (active) {   // (3)
        SetActiveTemplate(title, m_nKind);
        ShowActive();
    }
    m_list.RedrawItems(row, row);
    m_list.SelectOnly(row);
    return true;
}

void CTemplatesPage::OnRename()
{
    const int row = m_list.GetSelectedRow();
    CTemplate* tmpl = m_list.GetTemplate(row);
    // Tested before the prompt, so nobody is asked for a name that RenameRow would then refuse to
    // use.
    if (!tmpl || tmpl->IsReadOnly())
        return;
    CString title = tmpl->GetTitle();
    if (AskName(IDS_TEMPLATE_RENAME_CAPTION, title))
        RenameRow(row, title);
}

LRESULT CTemplatesPage::OnRenameMessage(WPARAM, LPARAM)
{
    OnRename();
    return 0;
}

// The menu's rename runs once the menu has gone.
void CTemplatesPage::OnMenuRename() { PostMessage(kMsgRenameTemplate); }

void CTemplatesPage::OnMenuHelp() { ShowControlContextHelp(&m_list); }

void CTemplatesPage::OnMakeActive()
{
    if (CTemplate* tmpl = m_list.GetTemplate(m_list.GetSelectedRow())) {
        SetActiveTemplate(tmpl->GetTitle(), m_nKind);
        ShowActive();
    }
}

void CTemplatesPage::OnUseDefault()
{
    SetActiveTemplate(L"", m_nKind);
    ShowActive();
}

// Handles the list's notifications and reports them as done with TRUE. LVN_ITEMCHANGED and
// everything that is not the list's go on to the base class, which the property sheet's own
// notifications need.
BOOL CTemplatesPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* hdr = (const NMHDR*)lParam;
    if (hdr->idFrom == IDC_TEMPLATES_LIST) {
        if (hdr->code == NM_DBLCLK) {
            OnEdit();
            return TRUE;
        }
        if (hdr->code == LVN_BEGINLABELEDITW) {
            CTemplate* tmpl = m_list.GetTemplate(((const NMLVDISPINFOW*)lParam)->item.iItem);
            *pResult = !tmpl || tmpl->IsReadOnly();   // a built-in template keeps its name
            return TRUE;
        }
        if (hdr->code == LVN_ENDLABELEDITW) {
            const NMLVDISPINFOW* info = (const NMLVDISPINFOW*)lParam;
            // The text is null when the label edit was cancelled; then nothing is renamed.
            if (info->item.pszText) {
                CString title = info->item.pszText;
                title.Trim();
                RenameRow(info->item.iItem, title);
            }
            *pResult = FALSE;   // the row shows the template's own label
            return TRUE;
        }
        if (hdr->code == LVN_GETDISPINFOW) {
            LVITEMW& item = ((NMLVDISPINFOW*)lParam)->item;
            if (CTemplate* tmpl = m_list.GetTemplate(item.iItem)) {
                // GetListDisplayInfo replaces the text pointer, so it works on a copy of the item.
                // The text is then copied into the control's own buffer, cut to cchTextMax, and
                // only the parts asked for are filled in.
                LVITEMW shown = item;
                // The selection state is fetched here because the template chooses its image by
                // it.
                shown.state = m_list.GetItemState(item.iItem, LVIS_SELECTED);
                tmpl->GetListDisplayInfo(shown);
                if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0)
                    lstrcpynW(item.pszText, shown.pszText, item.cchTextMax);
                if (item.mask & LVIF_IMAGE)
                    item.iImage = shown.iImage;
            }
            return TRUE;
        }
        if (hdr->code == LVN_ITEMCHANGED) {
            // The selected row shows the other image.
            const NMLISTVIEW* nm = (const NMLISTVIEW*)lParam;
            // The XOR leaves the bits that changed. Going from focused and selected (3) to focused
            // only (1) gives 2, the selected bit, and redraws the row; losing only the focus (3 to
            // 2) gives 1 and does not.
            if ((nm->uChanged & LVIF_STATE) && ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED))
                m_list.RedrawItems(nm->iItem, nm->iItem);
        }
        if (hdr->code == NM_RCLICK) {
            // The selected template's menu (help, rename); help alone
            // without a selection.
            const DWORD at = ::GetMessagePos();
            // The position is packed as two signed 16-bit halves. The casts to short keep the sign
            // for a monitor left of or above the primary one: 0xFFF6 becomes -10, not 65526.
            const POINT pt = {(short)LOWORD(at), (short)HIWORD(at)};
            if (CTemplate* tmpl = m_list.GetTemplate(m_list.GetSelectedRow())) {
                tmpl->ShowPopupMenu(this, pt.x, pt.y, 0);
            } else {
                CMenu menu;
                if (menu.CreatePopupMenu()) {
                    menu.AppendMenu(MF_STRING, IDS_MENU_FIELD_HELP, LoadStringText(IDS_MENU_FIELD_HELP).c_str());
                    // Without TPM_RETURNCMD the choice arrives as a WM_COMMAND at this page, where
                    // the message map sends it to OnMenuHelp.
                    menu.TrackPopupMenu(TPM_LEFTBUTTON, pt.x, pt.y, this);
                }
            }
            *pResult = 1;
            return TRUE;
        }
    }
    return CPropertyPageU::OnNotify(wParam, lParam, pResult);
}
