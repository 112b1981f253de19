// reports/rtf/RTFColumns.h
// Column tables of list reports printed to RTF: a column layout is an
// array of columns sorted by key (CRTFColumnLayout of CRTFReportColumn);
// the values of a line are column entries (CRTFReportObject and its
// subclasses) that find their column in the layout the line uses, so the
// line can be written as one text with tabs between the values.
// Positions are twips; a column's number is its position in the layout.
// Invariants:
//  (1) a layout stays sorted by key and holds a key at most once (the
//      report inserts only keys IndexOfKey does not find);
//  (2) an entry finds its column in the layout of its own line.
// Calls: the persistent array of the record model, RTFText.h's tab sets.
#ifndef KYV_REPORTS_RTF_RTFCOLUMNS_H
#define KYV_REPORTS_RTF_RTFCOLUMNS_H

#include "db/model/PersistentObject.h"

class CRTFReportColumn : public CPersistentObject {
public:
    CRTFReportColumn(int key, int left, int right, wchar_t alignment)
        : m_nKey(key), m_left(left), m_right(right), m_alignment(alignment) {}

    // Key minus the other's key; -1 without another.
    int Compare(const CPersistentObject* other) const override;
    int MatchesKey(LONG key) const override { return key == m_nKey; }

    LONG m_nKey;
    LONG m_left, m_right;   // twips
    wchar_t m_alignment;    // 'l', 'c' or 'r'
};

class CRTFColumnLayout : public CPersistentArray {
public:
    CRTFReportColumn* GetColumn(int i) const { return dynamic_cast<CRTFReportColumn*>(GetAt(i)); }
    // Position of the first column with the record's key; -1 when none.
    int IndexOfColumnKey(const CRTFReportColumn* column) const;
    // Position of the first column that encloses the record's left and right; -1 when none.
    int IndexOfEnclosingColumn(const CRTFReportColumn* column) const;
    // The smaller of the proposed origin and the first column's edge (left
    // for a left-aligned column, else right); 0 for an empty layout.
    int GetTabOrigin(int origin) const;
    // The tab stops of the layout, relative to GetTabOrigin:
    // "N|r" at a right column's right edge, "N|c" at a centred column's
    // centre, "N" at a left column's left edge, each followed by a blank.
    CString BuildTabSpec(int origin) const;
};

class CRTFReportObject : public CPersistentObject {
    DECLARE_SERIAL(CRTFReportObject)
public:
    CRTFReportObject() = default;

    // The entry's text (empty until an entry sets it).
    CString GetText() const { return m_text; }
    // Inserts the entry into the array, sorted; 0. Nothing in the base.
    virtual int AddToSorted(int, int, CPersistentArray& array, int) { return 0; }
    // The entry's column in the line's layout, -1 when none.
    virtual int FindColumn(const CRTFColumnLayout* layout, int origin) const { return -1; }

    CString m_text;
};

class CRTFReportColumnEntry : public CRTFReportObject {
    DECLARE_SERIAL(CRTFReportColumnEntry)
public:
    CRTFReportColumnEntry() = default;
    CRTFReportColumnEntry(int key, LPCWSTR text) : m_nKey(key) { m_text = text; }

    int Compare(const CPersistentObject* other) const override;
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    int AddToSorted(int, int, CPersistentArray& array, int) override;
    int FindColumn(const CRTFColumnLayout* layout, int origin) const override;

    LONG m_nKey = 0;
};

class CRTFReportColumnHeaderEntry : public CRTFReportColumnEntry {
    DECLARE_SERIAL(CRTFReportColumnHeaderEntry)
public:
    CRTFReportColumnHeaderEntry() = default;
    CRTFReportColumnHeaderEntry(int key, LPCWSTR text) : CRTFReportColumnEntry(key, text) {}

    int AddToSorted(int, int, CPersistentArray&, int) override { return 0; }
    // The key is the column's position itself.
    int FindColumn(const CRTFColumnLayout*, int) const override { return m_nKey; }
    virtual void SetText(LPCWSTR text) { m_text = text; }
};

class CRTFReportColumnPosEntry : public CRTFReportObject {
    DECLARE_SERIAL(CRTFReportColumnPosEntry)
public:
    CRTFReportColumnPosEntry() = default;

    int Compare(const CPersistentObject* other) const override;
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    int AddToSorted(int, int, CPersistentArray& array, int) override;
    int FindColumn(const CRTFColumnLayout* layout, int origin) const override;

    LONG m_left = 0, m_right = 0;   // twips
};

#endif
