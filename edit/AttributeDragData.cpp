// edit/AttributeDragData.cpp
// Archiving one field node for drags and the clipboard.
#include "edit/AttributeDragData.h"

#include "afx/AfxArchive.h"
#include "afx/AfxFile.h"
#include "afx/OleDataSource.h"
#include "edit/Template.h"

// Windows gives the same number for the same name throughout a session, so two running copies of
// the program understand each other's data. The static registers it once per process.
CLIPFORMAT GetAttributeClipFormat()
{
    static const CLIPFORMAT format = (CLIPFORMAT)::RegisterClipboardFormatW(L"Attribute");
    return format;
}

std::vector<BYTE> WriteAttributeBytes(const CAttribute& node)
{
    std::vector<BYTE> out;
    CMemFile memory(1024);
    try {
        CArchive ar(&memory, CArchive::store, 4096);
        ar.WriteObject(&node);
        // Close flushes the archive's buffer into the memory file; before that, the length taken
        // below could be too small.
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return out;
    }
    out.resize((size_t)memory.GetLength());
    // Writing left the position at the end, so reading must start over from the beginning.
    memory.SeekToBegin();
    if (!out.empty())
        memory.Read(out.data(), (UINT)out.size());
    return out;
}

CAttribute* ReadAttributeBytes(const BYTE* data, size_t size)
{
    if (!data || size == 0)
        return nullptr;
    // ReadObject looks the class up by the name in the data, so the field classes must be
    // registered first.
    RegisterEditClasses();
    std::vector<BYTE> copy(data, data + size);   // (1): the archive reads this copy only
    CMemFile memory(copy.data(), (UINT)copy.size(), 0);
    CObject* object = nullptr;
    try {
        CArchive ar(&memory, CArchive::load, 4096);
        object = ar.ReadObject(nullptr);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
    // A null object also ends up here; casting and deleting null do nothing.
    CAttribute* node = dynamic_cast<CAttribute*>(object);
    if (!node)
        delete object;   // (2)
    return node;
}

CAttribute* ReadAttributeData(IDataObject* data)
{
    std::vector<BYTE> bytes;
    if (!ReadDataBytes(data, GetAttributeClipFormat(), bytes))
        return nullptr;
    return ReadAttributeBytes(bytes.data(), bytes.size());
}
