// reports/rtf/RTFText.h
// The text elements of an RTF report: CRTFText (a run of text, flowing or
// at a page position) and CRTFTabSet (the tab stops of the paragraphs that
// follow). Lengths are twips, font sizes half-points.
//
// A run's text is written with these escapes: a leading blank opens a
// group "{ "; CR before LF is kept, any other CR and every LF end a
// paragraph ("\par" CR LF); TAB is "\tab "; "{" and "}" get a backslash;
// characters from U+0080 become "\'hh" (U+00A0 to U+00FF) or "\uN\'3f"
// (N signed 16-bit), never raw 8-bit bytes; ESC
// (U+001B) is not written and toggles the doubling of backslashes, so raw
// RTF can ride between two ESC characters. Only the program's own texts
// carry ESC: the report primitives strip it from every text they are given.
//
// Calls: the output file; the document's counters are not used here.
#ifndef KYV_REPORTS_RTF_RTFTEXT_H
#define KYV_REPORTS_RTF_RTFTEXT_H

#include "reports/rtf/RTFObject.h"

class CRTFText : public CRTFObject {
    DECLARE_SERIAL(CRTFText)
public:
    CRTFText() = default;
    CRTFText(LPCWSTR text, int font, int size, int bold, int italic, int underline, int alignment,
             int superscript);
    CRTFText(const CRTFText& other);
    void CopyFrom(const CRTFText& other);

    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;

    void SetText(LPCWSTR text) { m_text = text; }
    const CString& GetText() const { return m_text; }
    // The run's RTF text, as WriteRtf writes it.
    std::wstring Compose() const;

    LONG m_nFont = 0;        // face number of the document's font table
    LONG m_nSize = 20;       // half-points
    LONG m_bBold = 0;
    LONG m_bItalic = 0;
    LONG m_bUnderline = 0;
    LONG m_nAlignment = 0;   // 1 left, 2 centre, 3 right, other none
    LONG m_bSuperscript = 0;
    CString m_text;
    LONG m_x = -1;           // twips from the page's left edge, -1 = flowing
    LONG m_y = -1;           // twips from the page's top edge, -1 = flowing
};

// The string holds the stops.
class CRTFTabSet : public CRTFStringObject {
    DECLARE_SERIAL(CRTFTabSet)
public:
    CRTFTabSet() = default;
    // Stops separated by blanks, each a position in twips optionally
    // followed by "|" and l, c or r: "360|l 2880|c 5040|r".
    explicit CRTFTabSet(LPCWSTR stops) : CRTFStringObject(stops) {}

    // "\pard" outside a table, then "\tqX " and "\txN" per stop.
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;
};

// The text with every ESC (U+001B) removed: texts from the family file or
// the user never reach the RTF writer as raw RTF.
CString StripRtfEscape(LPCWSTR text);

#endif
