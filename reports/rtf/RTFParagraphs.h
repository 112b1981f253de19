// reports/rtf/RTFParagraphs.h
// Paragraph and table elements of an RTF report: CRTFCustBullet (a
// paragraph with its own left and first-line indent), CRTFBullet (a
// bulleted paragraph: symbol, tab, children), CRTFRow and CRTFCell (a table
// row of cells with widths and borders). Lengths are twips.
// Calls: the container base of RTFObject.h.
#ifndef KYV_REPORTS_RTF_RTFPARAGRAPHS_H
#define KYV_REPORTS_RTF_RTFPARAGRAPHS_H

#include "reports/rtf/RTFObject.h"

class CRTFCustBullet : public CRTFContainer {
    DECLARE_SERIAL(CRTFCustBullet)
public:
    CRTFCustBullet() = default;
    CRTFCustBullet(int leftIndent, int firstIndent) : m_nLeftIndent(leftIndent), m_nFirstIndent(firstIndent) {}

    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    // "\liN\fiN ", the children, "\par ".
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;

    LONG m_nLeftIndent = 0;    // twips
    LONG m_nFirstIndent = 0;   // twips, negative for a hanging indent
};

class CRTFBullet : public CRTFContainer {
    DECLARE_SERIAL(CRTFBullet)
public:
    CRTFBullet() = default;
    ~CRTFBullet() override;

    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    // "\li<level x indent>\fi-<indent> ", the symbol, "\tab ", the children, "\par ".
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;

    LONG m_nLevel = 0;
    LONG m_nIndent = 0;                // twips
    CRTFObject* m_pSymbol = nullptr;   // owned; may be null
};

class CRTFCell : public CRTFContainer {
    DECLARE_SERIAL(CRTFCell)
public:
    CRTFCell() = default;

    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    // "\pard \intbl ", the children with their in-table flag set, "\cell ".
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;
    // The cell's border words ("\clbrdrl\brdrs\brdrwN " ...), widths above 0 only.
    std::wstring BorderWords() const;

    LONG m_nWidth = 0;   // twips
    LONG m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;   // border widths, twips, 0 = none
};

class CRTFRow : public CRTFContainer {
    DECLARE_SERIAL(CRTFRow)
public:
    CRTFRow() = default;
    explicit CRTFRow(CRTFCell* first) { AddChild(first); }

    // "\trowd", per cell its borders and "\cellxN" (running width), the
    // cells, "\pard \intbl \row \pard ".
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;
};

#endif
