// reports/rtf/RTFSections.h
// Containers of an RTF report that are not paragraphs: CRTFIndexEntry (a
// hidden index entry of the books), CRTFHeader and CRTFFooter (the page
// header and footer, which the reader repeats on every page). Each is
// stored as the container base stores it: the in-table flag and the list.
// Calls: the container base of RTFObject.h.
#ifndef KYV_REPORTS_RTF_RTFSECTIONS_H
#define KYV_REPORTS_RTF_RTFSECTIONS_H

#include "reports/rtf/RTFObject.h"

class CRTFIndexEntry : public CRTFContainer {
    DECLARE_SERIAL(CRTFIndexEntry)
public:
    CRTFIndexEntry() = default;
    explicit CRTFIndexEntry(CRTFObject* first) { AddChild(first); }

    // "{\v {\xe {\v ", the children with their in-table flag set, "}}}".
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;
};

class CRTFHeader : public CRTFContainer {
    DECLARE_SERIAL(CRTFHeader)
public:
    CRTFHeader() = default;
    CRTFHeader(CRTFObject* first, CRTFObject* second) : CRTFContainer(first, second) {}

    // CR LF "{\header\pard", the children, "}\pard".
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;
};

class CRTFFooter : public CRTFContainer {
    DECLARE_SERIAL(CRTFFooter)
public:
    CRTFFooter() = default;
    CRTFFooter(CRTFObject* first, CRTFObject* second) : CRTFContainer(first, second) {}

    // CR LF "{\footer \pard ", the children, "}".
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;
};

#endif
