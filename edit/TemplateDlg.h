// edit/TemplateDlg.h
// CTemplateDlg, the template editor: a palette tree of the fields the
// template lacks beside a tree of the template. Fields move between them by
// drag and drop (format "Attribute", through CDragDropLink) or by the add
// and remove buttons; the rules are those of edit/TemplatePalette.h. The
// trees show the node trees and are rebuilt from them after each change.
// Invariants:
//  (1) a read-only template registers no drop target and disables add and
//      remove, so it can be viewed but not changed;
//  (2) a drop takes ownership of the dropped node; the source tree loses
//      its node only after a drop elsewhere reported "move";
//  (3) the template tree's labels are the fields' own: an in-place label
//      edit and command 5874 change a field's default text, never its
//      label.
// Calls: edit/TemplatePalette.h, edit/AttributeDragData.h, afx OLE drag
// and drop.
#ifndef KYV_EDIT_TEMPLATEDLG_H
#define KYV_EDIT_TEMPLATEDLG_H

#include <functional>

#include "afx/ImageList.h"
#include "afx/OleDataSource.h"
#include "afx/OleDropTarget.h"
#include "afx/TreeCtrl.h"
#include "edit/TemplatePalette.h"
#include "ui/KyvDialog.h"

class CTemplateTreeCtrl;

// The drag-and-drop companion of one tree: its drop target with the cached
// dropped object and the callbacks the tree fills in.
class CDragDropLink : public COleDropTarget {
public:
    explicit CDragDropLink(CTemplateTreeCtrl* tree) : m_pTree(tree) {}
    ~CDragDropLink() override;

    std::function<BOOL(CAttribute* node, CPoint pt)> onDrop;        // takes ownership
    std::function<void(DWORD effect)> onDragFinished;
    std::function<DWORD(CAttribute* node, CPoint pt)> onDragOver;
    std::function<void()> onClearDrop;

    DWORD OnDragEnter(CWnd* pWnd, IDataObject* data, DWORD keyState, CPoint point) override;
    DWORD OnDragOver(CWnd* pWnd, IDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    BOOL OnDrop(CWnd* pWnd, IDataObject* data, DWORD effect, CPoint point) override;

private:
    CTemplateTreeCtrl* m_pTree;
    CAttribute* m_pCached = nullptr;   // read once per drag from the data
};

class CTemplateTreeCtrl : public CTreeCtrl {
public:
    CTemplateTreeCtrl() : m_link(this) {}
    CAttribute* m_pRoot = nullptr;   // the shown node tree (not owned)
    bool m_bPalette = false;
    CDragDropLink m_link;

    // Shows the node tree, expanded, selecting the node when given.
    void Rebuild(CAttribute* select = nullptr);
    CAttribute* NodeOf(HTREEITEM item) const { return reinterpret_cast<CAttribute*>(GetItemData(item)); }
    CAttribute* SelectedNode() const { return NodeOf(GetSelectedItem()); }
    CAttribute* NodeAt(CPoint pt) const { return NodeOf(HitTest(pt)); }
    HTREEITEM FindItem(CAttribute* node) const;
    // Starts a drag of the node (writes it as "Attribute" data); the effect.
    DWORD BeginDrag(CAttribute* node);

protected:
    // The dialog's right-click help does not appear over the tree: its
    // right-button release shows the node's own menu instead.
    void OnContextMenu(CWnd*, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM Insert(CAttribute* node, HTREEITEM parent);
};

class CTemplateDlg : public CKyvDialog {
public:
    CTemplateDlg(CTemplate* tmpl, int paletteId, int namedGroups, int prefix, UINT captionId, CWnd* pParent);
    ~CTemplateDlg() override;

    CTemplateSource m_palette;
    CTemplateTreeCtrl m_paletteTree;   // 1026
    CTemplateTreeCtrl m_fieldTree;     // 1635
    UINT m_nCaptionId;
    CTemplate* m_pTemplate;            // owned by the caller
    int m_nPaletteId;
    int m_nPrefix;                     // custom-event fields always show the event's name
    CImageList m_images;               // bitmap 167, both trees

    bool ReadOnly() const { return m_pTemplate->IsReadOnly() != FALSE; }
    // The add (502) and remove (964) commands, also for tests.
    void OnAdd();
    void OnRemove();
    void UpdateButtons();
    // The popup menu of the tree's selected node at a screen point.
    void ShowNodeMenu(CTemplateTreeCtrl& tree, CPoint screen);
    // The menu commands, on the node of the tree whose menu was shown last.
    void OnEditDefaultText();   // 5874
    void OnRenameNode();        // 5875
    void OnNodeHelp();          // 5876
    void OnNewEventType();      // 5878, on the palette's custom-event group

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnDestroy();
    void WireTemplateTree();
    void WirePaletteTree();
    void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu);
    // Label edits of the template tree (3); true when the message was one.
    bool OnLabelEdit(const NMHDR* hdr, LRESULT* pResult);
    CTemplateTreeCtrl* m_pMenuTree = nullptr;
    DECLARE_MESSAGE_MAP()
};

// Runs the editor for the templates page (installed with SetTemplateEditor).
INT_PTR RunTemplateDlg(CWnd* parent, CTemplate& tmpl, int paletteId);

#endif
