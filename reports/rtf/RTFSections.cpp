// reports/rtf/RTFSections.cpp
// See RTFSections.h.
#include "reports/rtf/RTFSections.h"

#include "reports/rtf/RTFOutputFile.h"

IMPLEMENT_SERIAL(CRTFIndexEntry, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFHeader, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFFooter, CRTFObject, 1)

#define RTF_LIST_ONLY_PERSISTENCE(cls)                                        \
    void cls::WriteToFile(CFlatFile& file)                                    \
    {                                                                         \
        CRTFObject::WriteToFile(file);                                        \
        WriteList(file);                                                      \
    }                                                                         \
    void cls::ReadFromFile(CFlatFile& file)                                   \
    {                                                                         \
        CRTFObject::ReadFromFile(file);                                       \
        ReadList(file);                                                       \
    }

RTF_LIST_ONLY_PERSISTENCE(CRTFIndexEntry)
RTF_LIST_ONLY_PERSISTENCE(CRTFHeader)
RTF_LIST_ONLY_PERSISTENCE(CRTFFooter)

void CRTFIndexEntry::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    out.WriteString(L"{\\v {\\xe {\\v ");
    WriteChildren(doc, out, true);
    out.WriteString(L"}}}");
}

CRTFHeader::CRTFHeader(CRTFObject* first, CRTFObject* second)
{
    AddChild(first);
    AddChild(second);
}

void CRTFHeader::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    out.WriteString(L"\r\n{\\header\\pard");
    WriteChildren(doc, out, false);
    out.WriteString(L"}\\pard");
}

CRTFFooter::CRTFFooter(CRTFObject* first, CRTFObject* second)
{
    AddChild(first);
    AddChild(second);
}

void CRTFFooter::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    out.WriteString(L"\r\n{\\footer \\pard ");
    WriteChildren(doc, out, false);
    out.WriteString(L"}");
}
