// reports/rtf/RTFSections.cpp
// See RTFSections.h.
#include "reports/rtf/RTFSections.h"

#include "reports/rtf/RTFOutputFile.h"

// Wraps the children of index entries, page headers and footers in their RTF groups; the closing
// text must hold as many braces as the opening one, three for an index entry, or the groups after
// it go out of step.
IMPLEMENT_SERIAL(CRTFIndexEntry, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFHeader, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFFooter, CRTFObject, 1)

void CRTFIndexEntry::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    WriteEnclosed(doc, out, L"{\\v {\\xe {\\v ", true, L"}}}");
}

void CRTFHeader::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    WriteEnclosed(doc, out, L"\r\n{\\header\\pard", false, L"}\\pard");
}

void CRTFFooter::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    WriteEnclosed(doc, out, L"\r\n{\\footer \\pard ", false, L"}");
}
