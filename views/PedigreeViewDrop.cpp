// views/PedigreeViewDrop.cpp
// CJXView: individuals dropped on the chart. The individual list drags a
// person as one archived CIndividual in the "Individual" format; dropped on
// an empty parent box, a copy of that person becomes a new record and the
// father or mother of the person in the box's child box.
// Invariants:
//  (1) nothing is written before the edit-password check passed and the
//      family file was found writable;
//  (2) a copy never shares a record, note chain, citation, picture or
//      family of the person it was made from;
//  (3) a copy whose link fails is deleted again: a drop adds a record only
//      together with its link.
// Calls: the K5_ interface, the clipboard-format readers of the record
// model, the edit-password hook, the program's message box.
#include "views/PedigreeView.h"

#include <cstring>

#include "afx/AfxExcept.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "edit/EditScreenDlg.h"
#include "lang/ids/commands.h"
#include "lang/ids/pedigree.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"

namespace {

// The individual a drag carries, or null when it offers none that reads.
std::unique_ptr<CIndividual> ReadDraggedIndividual(IDataObject* data)
{
    if (!data)
        return nullptr;
    RegisterIndividualClipboardFormats();
    FORMATETC format = {(CLIPFORMAT)GetIndividualClipboardFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (FAILED(data->GetData(&format, &medium)))
        return nullptr;
    std::unique_ptr<CIndividual> read;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        try {
            read.reset(ReadCIndividual(medium.hGlobal));
        } catch (CException* e) {   // a damaged or foreign block
            e->Delete();
        }
    }
    ::ReleaseStgMedium(&medium);
    return read;
}

// Keeps (2): the person's own data stays, every link to other records goes.
void DetachFromRecords(CIndividual& person)
{
    person.SetRecordNumber(0);
    person.SetNoteLink(0);
    person.SetReferenceWord(0);
    person.SetRelationCode(L"");
    person.m_nFirstMedia = 0;
    person.m_nUserEventChain = 0;
    person.m_nContactRecord = 0;
    person.m_nParentFamilyCount = 0;
    person.m_nFirstMarriage = 0;
    person.m_nFirstFamilyLink = 0;
    person.m_nParentsMarriage = 0;
    person.m_nChosenParents = 0;
    person.m_nMarriageCount = 0;
    person.m_nParentsCount = 0;
    person.m_nHasCitations = 0;
    std::memset(person.m_uniqueId, 0, sizeof person.m_uniqueId);
}

} // namespace

// ---- The drop target ----------------------------------------------------------------------

DWORD CPedigreeDropTarget::OnDragEnter(CWnd* pWnd, IDataObject* data, DWORD keyState, CPoint point)
{
    std::unique_ptr<CIndividual> dragged = ReadDraggedIndividual(data);
    m_cDraggedSex = dragged ? dragged->GetSexLetter() : 0;
    if (dragged && m_cDraggedSex == 0)
        m_cDraggedSex = 'U';
    return OnDragOver(pWnd, data, keyState, point);
}

DWORD CPedigreeDropTarget::OnDragOver(CWnd*, IDataObject*, DWORD, CPoint point)
{
    if (!m_cDraggedSex)
        return DROPEFFECT_NONE;
    return m_pView->DropBoxAt(point, m_cDraggedSex) >= 0 ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

void CPedigreeDropTarget::OnDragLeave(CWnd*) { m_cDraggedSex = 0; }

BOOL CPedigreeDropTarget::OnDrop(CWnd*, IDataObject* data, DWORD, CPoint point)
{
    m_cDraggedSex = 0;
    std::unique_ptr<CIndividual> dropped = ReadDraggedIndividual(data);
    if (!dropped)
        return FALSE;
    const int box = m_pView->DropBoxAt(point, dropped->GetSexLetter());
    return box >= 0 && m_pView->DropIndividual(box, *dropped);
}

// ---- The view's side -------------------------------------------------------------------------

int CJXView::DropBoxAt(CPoint point, char sex) const
{
    const int box = BoxAtClient(point);
    if (box <= 0 || m_data.Occupied(box) || !m_data.Occupied(PedChild(box)))
        return -1;
    const bool father = box % 2 == 1;
    if (sex == (father ? 'F' : 'M'))
        return -1;
    const PedigreeSlot& child = m_data.m_boxes[PedChild(box)];
    // A parent whose record could not be read still fills the place.
    return (father ? child.father : child.mother) == 0 ? box : -1;
}

bool CJXView::DropIndividual(int box, CIndividual& dropped)
{
    if (box <= 0 || box >= kPedBoxCount || m_data.Occupied(box) || !m_data.Occupied(PedChild(box)))
        return false;
    // Keeps (1).
    if (!CheckEditPassword())
        return false;
    if (K5_GetReadOnlyState() & 1) {
        ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const bool father = box % 2 == 1;
    const PedigreeSlot& child = m_data.m_boxes[PedChild(box)];
    DetachFromRecords(dropped);
    const LONG rin = K5_AddRecord(kKindIndividual, 1, &dropped);
    LONG family = 0;
    if (rin > 0) {
        // Into the child's preferred parents' family when there is one, else
        // a new family of parent and child.
        family = child.parentsFamily
                     ? K5_SetRelation(rin, 0, father ? kRelHusband : kRelWife, child.parentsFamily)
                     : K5_SetRelation(child.rin, rin, father ? kRelFather : kRelMother, 0);
        if (family <= 0)
            K5_DeleteRecord(rin, kKindIndividual);   // keeps (3)
    }
    if (rin <= 0 || family <= 0) {
        ShowMessageId(IDS_PED_DROP_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (HWND main = GetMainWindowHandle())
        ::PostMessageW(main, kMsgFlushFamilyFile, 0, 0);
    if (RootRin())
        ShowPending(RootRin(), 2);
    return true;
}
