// reports/rtf/RTFDocument.h
// CRTFDocument: the objects of an RTF report in the order they were added,
// kept in a temp file, and the writer of the whole RTF file: header, font
// and colour tables, page words, every object, closing brace.
//
// Invariants:
//  (1) an added object is written to the temp store at once and destroyed;
//      only the object being written exists in memory while Write runs;
//  (2) Write returns 1 only when every stored object was read back and
//      written and the output took every byte; a record that cannot be read
//      (unknown class, damaged store), a cancel or a failed output give 0,
//      and the owner then removes the file;
//  (3) colour n of the RTF colour table is entry n - 1 of m_colors (entry 0
//      of the RTF table is the automatic colour); the 16 default colours
//      come first.
//
// Calls: the temp-file object store of the record model, the progress
// interface (a progress window of the user interface when none is given).
#ifndef KYV_REPORTS_RTF_RTFDOCUMENT_H
#define KYV_REPORTS_RTF_RTFDOCUMENT_H

#include "base/Progress.h"
#include "db/model/TempFileObjectStore.h"
#include "reports/rtf/RTFObject.h"
#include "text/StringTokenizer.h"

#include <unordered_map>
#include <vector>

class CRTFDocument : public CRTFObject {
public:
    CRTFDocument();
    ~CRTFDocument() override;

    // Writes the object to the store and destroys it (1); null adds nothing.
    void AddChild(CRTFObject* child) override;
    // Appends the face (no search for an existing entry).
    void AddFont(LPCWSTR face);
    // Position of the first equal face (case-sensitive), -1 when none.
    int GetFontIndex(LPCWSTR face) const;
    // The RTF colour number of the colour, appending it when new (3).
    int GetColorIndex(COLORREF color);
    int AddColor(COLORREF color) { return GetColorIndex(color); }

    // The stored objects in order from the start; each is the caller's.
    // Null at the end or after a read error.
    CRTFObject* GetFirstChild();
    CRTFObject* GetNextChild();
    // Objects stored since the store was last started.
    LONG GetChildCount() const { return m_store ? m_store->GetCount() : 0; }
    // Empties the store; objects added afterwards go to the same temp file,
    // so a page list filled and emptied per page makes no file per page.
    void RemoveAllChildren();
    // The store's temp file ("" before the first add).
    CString GetStorePath() const { return m_store ? m_store->GetFileName() : CString(); }

    // Writes the whole document (keeps (2)); 1 when complete, else 0. With
    // no progress given a progress window (caption string 7330) is shown.
    virtual int Write(CRTFOutputFile& out, IProgress* progress = nullptr);

    // Next shape numbers: each shape writes them and adds 1 to both.
    int TakeShapeOrder() { return m_nShapeOrder++; }
    int TakeShapeId() { return m_nShapeId++; }

    CStringArrayIter m_fonts;          // face n is "\f" n
    std::vector<COLORREF> m_colors;    // (3)
    LONG m_nPaperWidth = 12240;        // twips
    LONG m_nPaperHeight = 15840;       // twips
    LONG m_nMarginLeft = 720, m_nMarginTop = 720, m_nMarginRight = 720, m_nMarginBottom = 720;   // twips
    LONG m_nShapeOrder = 0;            // next "\shpz"
    LONG m_nShapeId = 1026;            // next "\shplid"
    LONG m_nOrientation = 1;           // 2 = landscape
    LONG m_nPaperSize = 1;             // "\psz", the printer's paper-size code (1 Letter until set)

private:
    CRTFObject* ReadChild(CObject* object);

    CTempFileObjectStore* m_store = nullptr;     // made on the first add
    std::unordered_map<COLORREF, int> m_colorIndex;   // colour -> position in m_colors
};

#endif
