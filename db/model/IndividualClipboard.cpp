// db/model/IndividualClipboard.cpp
// The clipboard formats "Individual" (one archived CIndividual) and
// "ListOfIndividuals" (one archived CObListEx of CIndividual objects), with
// which individuals are dragged between list views.
// Invariants:
//  (1) reading creates new objects only; a block that is damaged, cut short
//      or holds another class raises CArchiveException and leaves nothing
//      behind;
//  (2) a list read back owns its individuals.
// Calls: the class library's archive over memory, the system clipboard.
#include "db/model/Individual.h"

#include "db/model/ObArrayEx.h"

#include <cstring>
#include <memory>

namespace {

UINT g_individualFormat = 0;
UINT g_individualListFormat = 0;

// Archives one object into a new movable global memory block.
HGLOBAL ArchiveToGlobal(const CObject* object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(object);
        ar.Close();
    }
    const ULONGLONG size = file.GetLength();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(size));
    if (!block) AfxThrowMemoryException();
    void* dest = GlobalLock(block);
    file.SeekToBegin();
    file.Read(dest, UINT(size));
    GlobalUnlock(block);
    return block;
}

// Reads one archived object of the class (or a class derived from it).
CObject* ReadFromGlobal(HGLOBAL data, CRuntimeClass* expected)
{
    if (!data) AfxThrowArchiveException(CArchiveException::genericException);
    const SIZE_T size = GlobalSize(data);
    const void* bytes = GlobalLock(data);
    if (!bytes) AfxThrowArchiveException(CArchiveException::genericException);
    // Work on a copy, so the block is unlocked on every path.
    std::unique_ptr<BYTE[]> copy(new BYTE[size ? size : 1]);
    memcpy(copy.get(), bytes, size);
    GlobalUnlock(data);

    CMemFile file(copy.get(), UINT(size));
    CArchive ar(&file, CArchive::load);
    return ar.ReadObject(expected);
}

} // namespace

void RegisterIndividualClipboardFormats()
{
    if (!g_individualFormat) g_individualFormat = RegisterClipboardFormatW(L"Individual") & 0xFFFF;
    if (!g_individualListFormat)
        g_individualListFormat = RegisterClipboardFormatW(L"ListOfIndividuals") & 0xFFFF;
}

UINT GetIndividualClipboardFormat()
{
    return g_individualFormat;
}

UINT GetIndividualListClipboardFormat()
{
    return g_individualListFormat;
}

HGLOBAL MakeIndividualClipboardData(const CIndividual& individual)
{
    return ArchiveToGlobal(&individual);
}

HGLOBAL MakeIndividualListClipboardData(const CObListEx& individuals)
{
    return ArchiveToGlobal(&individuals);
}

CIndividual* ReadCIndividual(HGLOBAL data)
{
    return static_cast<CIndividual*>(ReadFromGlobal(data, RUNTIME_CLASS(CIndividual)));
}

CObListEx* ReadIndividualList(HGLOBAL data)
{
    std::unique_ptr<CObListEx> list(static_cast<CObListEx*>(ReadFromGlobal(data, RUNTIME_CLASS(CObListEx))));
    list->SetOwner(1);   // keeps (2); also frees the elements if the check below fails
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CObject* element = list->GetNext(pos);
        if (!element || !element->IsKindOf(RUNTIME_CLASS(CIndividual)))
            AfxThrowArchiveException(CArchiveException::badClass);   // keeps (1)
    }
    return list.release();
}
