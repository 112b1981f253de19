// reports/rtf/RTFParagraphs.cpp
// See RTFParagraphs.h.
#include "reports/rtf/RTFParagraphs.h"

#include "reports/rtf/RTFOutputFile.h"

#include <cwchar>

// Writes indented, bulleted and table paragraphs as RTF and stores their own fields ahead of the
// child list. CRTFObject is named as the runtime base because CRTFContainer, the C++ base, has no
// runtime class of its own. A row goes over its cells twice, first for borders and right edges,
// then for contents, so a cell's own WriteRtf gives neither width nor border. Storing gives away
// the children, and a bullet's symbol with them.
IMPLEMENT_SERIAL(CRTFCustBullet, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFBullet, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFCell, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFRow, CRTFObject, 1)

void CRTFCustBullet::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    file.WriteLong(m_nLeftIndent);
    file.WriteLong(m_nFirstIndent);
    WriteList(file);
}

void CRTFCustBullet::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    file.ReadLong(m_nLeftIndent);
    file.ReadLong(m_nFirstIndent);
    ReadList(file);
}

void CRTFCustBullet::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    wchar_t buf[64];
    swprintf(buf, 64, L"\\li%d\\fi%d ", (int)m_nLeftIndent, (int)m_nFirstIndent);
    WriteEnclosed(doc, out, buf, false, L"\\par ");
}

CRTFBullet::~CRTFBullet()
{
    delete m_pSymbol;
}

void CRTFBullet::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    file.WriteLong(m_nLevel);
    file.WriteLong(m_nIndent);
    WriteChildObject(file, m_pSymbol);
    delete m_pSymbol;   // handed over with the record
    // The destructor deletes the symbol too, so the pointer must not outlive the object.
    m_pSymbol = nullptr;
    WriteList(file);
}

void CRTFBullet::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    file.ReadLong(m_nLevel);
    file.ReadLong(m_nIndent);
    ReadChildAs(file, m_pSymbol);
    ReadList(file);
}

void CRTFBullet::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    wchar_t buf[64];
    // Level 2 with an indent of 360 gives \li720\fi-360: the symbol starts at 360 and the text,
    // after the tab, at 720.
    swprintf(buf, 64, L"\\li%d\\fi-%d ", (int)(m_nLevel * m_nIndent), (int)m_nIndent);
    out.WriteString(buf);
    if (m_pSymbol)
        m_pSymbol->WriteRtf(doc, out);
    out.WriteString(L"\\tab ");
    WriteChildren(doc, out, false);
    out.WriteString(L"\\par ");
}

void CRTFCell::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    // ReadFromFile lists the same five fields in the same order; a change to one needs the other.
    for (LONG v : {m_nWidth, m_nLeft, m_nTop, m_nRight, m_nBottom})
        file.WriteLong(v);
    WriteList(file);
}

void CRTFCell::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    for (LONG* v : {&m_nWidth, &m_nLeft, &m_nTop, &m_nRight, &m_nBottom})
        file.ReadLong(*v);
    ReadList(file);
}

std::wstring CRTFCell::BorderWords() const
{
    // The words and the widths below run in parallel: left, top, right, bottom.
    static const wchar_t* const words[] = {L"\\clbrdrl\\brdrs\\brdrw%d ", L"\\clbrdrt\\brdrs\\brdrw%d ",
                                           L"\\clbrdrr\\brdrs\\brdrw%d ", L"\\clbrdrb\\brdrs\\brdrw%d "};
    const LONG widths[] = {m_nLeft, m_nTop, m_nRight, m_nBottom};
    std::wstring s;
    wchar_t buf[64];
    for (int i = 0; i < 4; ++i) {
        if (widths[i] > 0) {
            swprintf(buf, 64, words[i], (int)widths[i]);
            s += buf;
        }
    }
    return s;
}

void CRTFCell::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    WriteEnclosed(doc, out, L"\\pard \\intbl ", true, L"\\cell ");
}

void CRTFRow::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    out.WriteString(L"\\trowd");
    long long right = 0;
    wchar_t buf[32];
    for (int i = 0; i < GetChildCount(); ++i) {
        if (const CRTFCell* cell = dynamic_cast<const CRTFCell*>(GetChild(i))) {
            // \cellx takes the cell's right edge, not its width: widths 1000, 2000 and 1500 give
            // 1000, 3000 and 4500.
            right += cell->m_nWidth;
            swprintf(buf, 32, L"\\cellx%lld", right);
            // Borders come before \cellx, which closes the definition of its cell.
            out.WriteString(cell->BorderWords() + buf);
        }
    }
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CRTFObject* cell = GetChild(i))
            cell->WriteRtf(doc, out);
    }
    out.WriteString(L"\\pard \\intbl \\row \\pard ");
}
