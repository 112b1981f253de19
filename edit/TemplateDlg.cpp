// edit/TemplateDlg.cpp
// The template editor: its two trees, their drag and drop, the add and
// remove buttons, the nodes' popup menus and the default-text edits.
#include "edit/TemplateDlg.h"

#include "base/CoreServices.h"
#include "edit/AttributeDragData.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "edit/EditServices.h"
#include "edit/EventTypeDlg.h"
#include "edit/GroupAttributes.h"
#include "edit/TemplatePalette.h"
#include "ui/Options.h"
#include "edit/TemplatesPage.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "ui/PromptDialogs.h"

namespace {

// The drag under way (one at a time on the one GUI thread).
CTemplateTreeCtrl* s_dragTree = nullptr;   // where it began
CAttribute* s_dragNode = nullptr;          // the node it carries
// When set, the drop handler has already removed the original, so the finish handler must not
// touch s_dragNode again.
bool s_droppedInSource = false;            // the drop happened in the same tree

CAttribute* Clone(CAttribute* node) { return node ? dynamic_cast<CAttribute*>(node->Clone()) : nullptr; }

} // namespace

// ---- Drag-and-drop companion -------------------------------------------------------------

CDragDropLink::~CDragDropLink() { delete m_pCached; }

// Reads the dragged data into a node once per entry, so that the frequent OnDragOver calls only
// have to test it. The cached node belongs to this link until OnDrop hands it over or OnDragLeave
// deletes it.
DWORD CDragDropLink::OnDragEnter(CWnd* pWnd, IDataObject* data, DWORD keyState, CPoint point)
{
    delete m_pCached;
    m_pCached = ReadAttributeData(data);   // only data of the "Attribute" format gives a node
    return OnDragOver(pWnd, data, keyState, point);
}

DWORD CDragDropLink::OnDragOver(CWnd*, IDataObject*, DWORD, CPoint point)
{
    if (!m_pCached || !onDragOver)
        return DROPEFFECT_NONE;
    // Above or below the client area the tree scrolls by one item.
    RECT r;
    // The point is in client coordinates, so a negative y lies above the tree and r.bottom is the
    // first row below it: in a tree 200 pixels high, y = 199 does not scroll and y = 200 does.
    m_pTree->GetClientRect(&r);
    if (point.y < 0)
        m_pTree->SendMessage(WM_VSCROLL, SB_LINEUP);
    else if (point.y >= r.bottom)
        m_pTree->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    // The callback's value counts only as zero or nonzero. BeginDrag offers just one of these two
    // effects, so both are named here to suit either kind of source.
    return onDragOver(m_pCached, point) ? DROPEFFECT_MOVE | DROPEFFECT_COPY : DROPEFFECT_NONE;
}

void CDragDropLink::OnDragLeave(CWnd*)
{
    delete m_pCached;
    m_pCached = nullptr;
    if (onClearDrop)
        onClearDrop();
}

BOOL CDragDropLink::OnDrop(CWnd*, IDataObject*, DWORD, CPoint point)
{
    // The link lets go of the node before calling out, since onDrop takes ownership and may delete
    // it; a pointer kept here would be deleted again by the next OnDragEnter or the destructor.
    CAttribute* node = m_pCached;
    m_pCached = nullptr;
    if (onClearDrop)
        onClearDrop();
    return node && onDrop ? onDrop(node, point) : (delete node, FALSE);
}

// ---- Trees -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTemplateTreeCtrl, CTreeCtrl)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

HTREEITEM CTemplateTreeCtrl::Insert(CAttribute* node, HTREEITEM parent)
{
    TVINSERTSTRUCTW ins = {};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    node->GetTreeDisplayInfo(ins.item);   // label and images; the text is copied by the control
    // The item stores the bare node pointer, which NodeOf reads back. It does not own the node, so
    // once a node is deleted the tree has to be rebuilt before its items are used.
    ins.item.lParam = (LPARAM)node;
    HTREEITEM item = InsertItem(&ins);
    for (POSITION pos = node->GetChildHeadPosition(); pos;)
        if (CAttribute* child = dynamic_cast<CAttribute*>(node->GetNextChildAt(pos)))
            Insert(child, item);
    Expand(item, TVE_EXPAND);
    return item;
}

void CTemplateTreeCtrl::Rebuild(CAttribute* select)
{
    SendMessage(WM_SETREDRAW, FALSE);
    DeleteAllItems();
    if (m_pRoot)
        Insert(m_pRoot, TVI_ROOT);
    SendMessage(WM_SETREDRAW, TRUE);
    // Old item handles are gone after DeleteAllItems, so the selection is looked up again by node.
    // With no node given, or one that is not found, the root is selected.
    HTREEITEM item = select ? FindItem(select) : nullptr;
    SelectItem(item ? item : GetRootItem());
    Invalidate();
}

HTREEITEM CTemplateTreeCtrl::FindItem(CAttribute* node) const
{
    // Walk every item in pre-order.
    HTREEITEM stack[256];
    int top = 0;
    if (HTREEITEM root = GetRootItem())
        stack[top++] = root;
    while (top > 0) {
        HTREEITEM item = stack[--top];
        if (NodeOf(item) == node)
            return item;
        for (HTREEITEM c = GetChildItem(item); c && top < 256; c = GetNextSiblingItem(c))
            stack[top++] = c;
    }
    return nullptr;
}

// Runs a whole drag: DoDragDrop returns only when the user drops or cancels, so a drop on either
// tree of this dialog runs its onDrop inside that call. The statics must therefore be set before
// it and cleared only after onDragFinished has used them.
DWORD CTemplateTreeCtrl::BeginDrag(CAttribute* node)
{
    if (!node)
        return DROPEFFECT_NONE;
    const std::vector<BYTE> bytes = WriteAttributeBytes(*node);
    if (bytes.empty())
        return DROPEFFECT_NONE;
    COleDataSource source;
    source.CacheBytes(GetAttributeClipFormat(), bytes.data(), bytes.size());
    s_dragTree = this;
    s_dragNode = node;
    s_droppedInSource = false;
    // The condition reads as (not palette, or movable): a template node or a movable palette node
    // offers only a move, any other palette node only a copy.
    const DWORD allowed = !m_bPalette || node->IsMovable() ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    const DWORD effect = source.DoDragDrop(allowed);
    SelectDropTarget(nullptr);
    if (effect != DROPEFFECT_NONE && m_link.onDragFinished)
        m_link.onDragFinished(effect);
    s_dragTree = nullptr;
    s_dragNode = nullptr;
    return effect;
}

// ---- Dialog ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTemplateDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_TEMPLATES_NEW, OnAdd)
    ON_BN_CLICKED(IDC_TEMPLATES_DELETE, OnRemove)
    ON_COMMAND(IDS_MENU_EDIT_DEFAULT, OnEditDefaultText)
    ON_COMMAND(IDS_MENU_RENAME, OnRenameNode)
    ON_COMMAND(IDS_MENU_FIELD_HELP, OnNodeHelp)
    ON_COMMAND(IDS_MENU_NEW_EVENT_TYPE, OnNewEventType)
    ON_WM_INITMENUPOPUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTemplateDlg::CTemplateDlg(CTemplate* tmpl, int paletteId, int namedGroups, int prefix, UINT captionId,
                           CWnd* pParent)
    : CKyvDialog(IDD_TEMPLATE_EDITOR, pParent), m_palette(paletteId), m_nCaptionId(captionId), m_pTemplate(tmpl),
      m_nPaletteId(paletteId), m_nPrefix(prefix)
{
    // The custom events come from the open family file; with none open the list read fails.
    BuildTemplatePalette(m_palette, *tmpl, paletteId, namedGroups, prefix, GetOptions().m_nShowORV, 1);
    m_paletteTree.m_bPalette = true;
}

CTemplateDlg::~CTemplateDlg() = default;

BOOL CTemplateDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    if (m_nCaptionId)
        SetWindowText(LoadStringText(m_nCaptionId).c_str());
    m_paletteTree.SubclassDlgItem(IDC_TEMPLATE_PALETTE, this);
    m_fieldTree.SubclassDlgItem(IDC_TEMPLATE_FIELDS, this);
    m_paletteTree.m_pRoot = &m_palette;
    m_fieldTree.m_pRoot = m_pTemplate;
    if (m_images.Create(IDB_TEMPLATE_IMAGES, 16, 0, RGB(0xC0, 0xC0, 0xC0))) {
        m_paletteTree.SetImageList(m_images.GetSafeHandle(), TVSIL_NORMAL);
        m_fieldTree.SetImageList(m_images.GetSafeHandle(), TVSIL_NORMAL);
    }
    WirePaletteTree();
    WireTemplateTree();
    if (!ReadOnly()) {   // (1)
        m_paletteTree.m_link.Register(&m_paletteTree);
        m_fieldTree.m_link.Register(&m_fieldTree);
    }
    m_paletteTree.Rebuild();
    m_fieldTree.Rebuild();
    UpdateButtons();
    return TRUE;
}

void CTemplateDlg::OnDestroy()
{
    // OLE ties a drop target to its window, so both are revoked while the tree windows still
    // exist; a parent gets WM_DESTROY before its children.
    m_paletteTree.m_link.Revoke();
    m_fieldTree.m_link.Revoke();
    CKyvDialog::OnDestroy();
}

void CTemplateDlg::WireTemplateTree()
{
    CTemplateTreeCtrl& tree = m_fieldTree;
    CAttribute& root = *m_pTemplate;
    tree.m_link.onDragOver = [&tree, &root](CAttribute* node, CPoint pt) -> DWORD {
        CAttribute* target = tree.NodeAt(pt);
        const bool ok = TemplateAccepts(root, target, node);
        // The highlight marks the target itself even when the node would land beside it as a
        // sibling.
        tree.SelectDropTarget(ok ? tree.FindItem(target) : nullptr);
        return ok;
    };
    tree.m_link.onClearDrop = [&tree] { tree.SelectDropTarget(nullptr); };
    tree.m_link.onDrop = [this, &tree, &root](CAttribute* node, CPoint pt) -> BOOL {
        CAttribute* target = tree.NodeAt(pt);
        if (s_dragTree == &tree) {
            // Refused because removing the dragged original would also delete the target, leaving
            // DropInTemplate with a dangling pointer.
            if (IsInSubtree(s_dragNode, target)) {   // onto itself or its own subtree
                delete node;
                return FALSE;
            }
            // The original goes before the copy comes in, so DropInTemplate finds the target's
            // index in the list as it then stands. When the first of three siblings is moved
            // behind the third, the target's index is 1 by then, not 2.
            RemoveDraggedNode(root, s_dragNode, false);
            s_droppedInSource = true;
        }
        CAttribute* placed = DropInTemplate(root, target, node);
        tree.Rebuild(placed);
        UpdateButtons();
        return placed != nullptr;
    };
    tree.m_link.onDragFinished = [this, &tree, &root](DWORD effect) {
        if (effect == DROPEFFECT_MOVE && !s_droppedInSource) {
            RemoveDraggedNode(root, s_dragNode, false);
            tree.Rebuild();
        }
        UpdateButtons();
    };
}

void CTemplateDlg::WirePaletteTree()
{
    CTemplateTreeCtrl& tree = m_paletteTree;
    CAttribute& root = m_palette;
    tree.m_link.onDragOver = [&tree, &root](CAttribute* node, CPoint) -> DWORD {
        // A node dragged out of the palette cannot be dropped back on it. For other nodes the
        // palette picks the place itself by key order, so the pointer does not matter.
        return s_dragTree != &tree && PaletteReceiver(root, node) != nullptr;   // wherever the pointer is
    };
    tree.m_link.onClearDrop = [&tree] { tree.SelectDropTarget(nullptr); };
    tree.m_link.onDrop = [this, &tree, &root](CAttribute* node, CPoint) -> BOOL {
        CAttribute* placed = DropOnPalette(root, node);
        tree.Rebuild(placed);
        UpdateButtons();
        return placed != nullptr;
    };
    tree.m_link.onDragFinished = [this, &tree, &root](DWORD effect) {
        // A node that clears its children is emptied even after a copy, since its fields have been
        // handed on; any other node is removed only after a move.
        if (s_dragNode && (s_dragNode->DeletesChildren() || effect == DROPEFFECT_MOVE)) {
            RemoveDraggedNode(root, s_dragNode, true);
            tree.Rebuild();
        }
        UpdateButtons();
    };
}

void CTemplateDlg::UpdateButtons()
{
    if (!m_hWnd)
        return;
    CAttribute* source = m_paletteTree.SelectedNode();
    CAttribute* target = m_fieldTree.SelectedNode();
    const bool add = !ReadOnly() && !s_dragTree && source && target && TemplateAccepts(*m_pTemplate, target, source);
    const bool remove = !ReadOnly() && target && !target->IsTemplate();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TEMPLATES_NEW), add);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TEMPLATES_DELETE), remove);
}

void CTemplateDlg::OnAdd()
{
    CAttribute* source = m_paletteTree.SelectedNode();
    CAttribute* target = m_fieldTree.SelectedNode();
    if (ReadOnly() || !source || !target)
        return;
    // A copy is handed over because DropInTemplate takes ownership and deletes what it refuses;
    // the palette's own node must survive a refusal.
    CAttribute* placed = DropInTemplate(*m_pTemplate, target, Clone(source));
    if (!placed)
        return;
    m_fieldTree.Rebuild(placed);
    // Same rule as after a drag: a group that clears its children stays as an empty shell, a
    // movable node leaves the palette, and any other node stays for further use.
    if (source->DeletesChildren() || source->IsMovable()) {
        RemoveDraggedNode(m_palette, source, true);
        m_paletteTree.Rebuild();
    }
    UpdateButtons();
}

void CTemplateDlg::OnRemove()
{
    CAttribute* node = m_fieldTree.SelectedNode();
    if (ReadOnly() || !node || node->IsTemplate())
        return;
    // The copy is placed in the palette first and the original deleted only once that worked, so a
    // refusal leaves the template unchanged.
    CAttribute* placed = DropOnPalette(m_palette, Clone(node));
    if (!placed)
        return;
    m_paletteTree.Rebuild(placed);
    RemoveDraggedNode(*m_pTemplate, node, false);
    m_fieldTree.Rebuild();
    UpdateButtons();
}

BOOL CTemplateDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* hdr = (const NMHDR*)lParam;
    CTemplateTreeCtrl* tree = hdr->idFrom == IDC_TEMPLATE_PALETTE ? &m_paletteTree
                              : hdr->idFrom == IDC_TEMPLATE_FIELDS ? &m_fieldTree : nullptr;
    if (tree) {
        if (hdr->code == TVN_BEGINDRAGW) {
            const NMTREEVIEWW* nm = (const NMTREEVIEWW*)lParam;
            tree->BeginDrag(tree->NodeOf(nm->itemNew.hItem));
            return TRUE;
        }
        if (hdr->code == TVN_SELCHANGEDW)
            UpdateButtons();
        if (hdr->code == NM_RCLICK) {
            // The right-button release selects the item under the pointer
            // and shows its node's menu.
            const DWORD at = ::GetMessagePos();
            // GetMessagePos packs signed screen coordinates. The casts to short keep positions
            // left of or above the primary monitor negative: a low word of 0xFFF6 becomes -10
            // instead of 65526.
            CPoint screen((short)LOWORD(at), (short)HIWORD(at)), client = screen;
            tree->ScreenToClient(&client);
            // A click on empty space keeps the selection, so the menu shown is that of the node
            // selected before.
            if (HTREEITEM item = tree->HitTest(client))
                tree->SelectItem(item);
            ShowNodeMenu(*tree, screen);
            *pResult = 1;
            // A nonzero result keeps the tree control from its default right-click handling.
            return TRUE;
        }
        if (OnLabelEdit(hdr, pResult))
            return TRUE;
    }
    return CKyvDialog::OnNotify(wParam, lParam, pResult);
}

// ---- Popup menus and default texts -------------------------------------------------------

// The template tree: the node's menu for fields (help, default text; a
// group name also rename), help alone for the template itself. The
// palette: the node's own menu where it has one (the custom-event group:
// help, new event type), else help alone.
void CTemplateDlg::ShowNodeMenu(CTemplateTreeCtrl& tree, CPoint screen)
{
    // Remembered for OnNodeHelp, which has to know which tree the help is for.
    m_pMenuTree = &tree;
    CAttribute* node = tree.SelectedNode();
    if (!node)
        return;
    if (&tree == &m_fieldTree) {
        node->ShowPopupMenu(this, screen.x, screen.y, 1);
    } else if (node->HasOwnMenu()) {
        node->ShowPopupMenu(this, screen.x, screen.y, 0);
    } else {
        CMenu menu;
        if (menu.CreatePopupMenu()) {
            menu.AppendMenu(MF_STRING, IDS_MENU_FIELD_HELP, LoadStringText(IDS_MENU_FIELD_HELP).c_str());
            menu.TrackPopupMenu(TPM_LEFTBUTTON, screen.x, screen.y, this);
        }
    }
}

// A new event type is written to the family file: not offered while the
// file can only be read.
void CTemplateDlg::OnInitMenuPopup(CMenu* menu, UINT, BOOL sysMenu)
{
    // Only the lowest bit of the flag is tested. In a menu without this command EnableMenuItem
    // changes nothing, so the menu need not be identified first.
    if (menu && !sysMenu && (GetFamilyFileReadOnlyFlag() & 1))
        menu->EnableMenuItem(IDS_MENU_NEW_EVENT_TYPE, MF_BYCOMMAND | MF_GRAYED);
}

// Defines a new event type from the palette's custom-event group: the type
// is added to the family file and its fields go under the group at their
// sorted place, ready to be dragged into the template.
void CTemplateDlg::OnNewEventType()
{
    CUserEventGroupAttribute* group = dynamic_cast<CUserEventGroupAttribute*>(m_paletteTree.SelectedNode());
    if (!group || (GetFamilyFileReadOnlyFlag() & 1))
        return;
    const char owner = m_nPaletteId == kPaletteMarriages ? 'M' : 'I';
    // Titles and abbreviations are unique among the file's types and those
    // the group defined.
    EventTypeNameSets names;
    for (const auto& listed : LoadEventTypesOf(owner))
        names.Add(*listed);
    for (const CString& title : group->m_titles)
        names.titles.insert(EventTypeNameKey(title));
    for (const CString& abbreviation : group->m_abbreviations)
        names.abbreviations.insert(EventTypeNameKey(abbreviation));
    CEventTypeDlg dlg(owner, this);
    dlg.m_pNames = &names;
    if (dlg.DoModal() != IDOK)
        return;
    CEventType type;
    type.SetTitle(dlg.m_title);
    type.SetAbbreviation(dlg.m_abbreviation);
    type.SetOwnerLetter(owner);
    dlg.CopyTo(type);
    // The record is added first because its number goes into the key of the new fields. Zero or
    // less means it was not added, and the palette then stays unchanged.
    const LONG number = K5_AddRecord(kKindEventType, 1, &type);
    if (number <= 0)
        return;
    type.SetRecordNumber(number);
    CAttribute* date = group->AddEventTypeFields(number + kKeyUserEventBase, &type, m_nPrefix);
    if (!date)
        return;
    // FALSE detaches the node without deleting it, because InsertSorted puts the same node back at
    // once.
    group->RemoveChild(date, FALSE);
    InsertSorted(group, date);
    m_paletteTree.Rebuild(date);
}

void CTemplateDlg::OnEditDefaultText()
{
    CAttribute* node = m_fieldTree.SelectedNode();
    if (ReadOnly() || !node || node->IsTemplate())
        return;
    CValueInputDlg dlg(IDS_DEFAULT_TEXT_CAPTION, IDS_DEFAULT_TEXT_PROMPT, node->m_defaultText, this);
    if (dlg.DoModal() == IDOK) {
        node->m_defaultText = dlg.m_strValue;   // keeps (3)
        // The node tree keeps its shape, so a repaint is enough and the items need no rebuild.
        m_fieldTree.Invalidate();
    }
}

void CTemplateDlg::OnRenameNode()
{
    CAttribute* node = m_fieldTree.SelectedNode();
    if (ReadOnly() || !node || node->IsTemplate())
        return;
    CValueInputDlg dlg(IDS_TEMPLATE_RENAME_CAPTION, IDS_TEMPLATE_NAME_PROMPT, node->GetTitle(), this);
    if (dlg.DoModal() == IDOK && node->Rename(dlg.m_strValue))
        m_fieldTree.Rebuild(node);
}

void CTemplateDlg::OnNodeHelp() { ShowControlContextHelp(m_pMenuTree ? m_pMenuTree : &m_fieldTree); }

bool CTemplateDlg::OnLabelEdit(const NMHDR* hdr, LRESULT* pResult)
{
    if (hdr->code != TVN_BEGINLABELEDITW && hdr->code != TVN_ENDLABELEDITW)
        return false;
    const TVITEMW& item = ((const NMTVDISPINFOW*)hdr)->item;
    // Palette labels cannot be edited: notifications from that tree yield a null node here, so the
    // begin message is cancelled.
    CAttribute* node = hdr->idFrom == IDC_TEMPLATE_FIELDS ? m_fieldTree.NodeOf(item.hItem) : nullptr;
    const bool editable = node && !node->IsTemplate() && !ReadOnly();
    if (hdr->code == TVN_BEGINLABELEDITW) {
        *pResult = !editable;   // TRUE cancels the edit
        // The edit box opens with the item's label; that is replaced by the default text, which is
        // what the user edits.
        if (editable)
            ::SetWindowTextW(m_fieldTree.GetEditControl(), node->m_defaultText);
        return true;
    }
    // The control passes a null pszText when the user cancels the edit; an empty string is a real
    // answer and clears the default text.
    if (editable && item.pszText)
        node->m_defaultText = item.pszText;   // keeps (3)
    *pResult = FALSE;
    // With FALSE as the result the control does not take the typed text as the item's label.
    return true;
}

void CTemplateDlg::OnOK()
{
    // Zero means complete; otherwise the value is the id of the message to show, and the dialog
    // stays open.
    if (UINT refused = CheckTemplateComplete(*m_pTemplate, m_nPaletteId)) {
        ShowMessageId(refused, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Numbering waits until the template has passed the check, and runs before the base class
    // closes the dialog.
    m_pTemplate->NumberUserEventFields();
    CKyvDialog::OnOK();
}

// The dialog edits the caller's template directly, not a copy, so changes made before a cancel
// remain in it. The zero caption id keeps the title from the dialog resource.
INT_PTR RunTemplateDlg(CWnd* parent, CTemplate& tmpl, int paletteId)
{
    CTemplateDlg dlg(&tmpl, paletteId, 1, 0, 0, parent);
    return dlg.DoModal();
}
