// reports/rtf/RTFDocument.cpp
// See RTFDocument.h.
#include "reports/rtf/RTFDocument.h"

#include "lang/KyvRes.h"
#include "reports/rtf/RTFOutputFile.h"
#include "ui/Progress.h"

#include <cwchar>

namespace {

// The 16 default colours, RTF colours 1 to 16.
const COLORREF kDefaultColors[16] = {
    RGB(0, 0, 0),     RGB(0, 0, 255),   RGB(0, 255, 255), RGB(0, 255, 0),
    RGB(255, 0, 255), RGB(255, 0, 0),   RGB(255, 255, 0), RGB(255, 255, 255),
    RGB(0, 0, 128),   RGB(0, 128, 128), RGB(0, 128, 0),   RGB(128, 0, 128),
    RGB(128, 0, 0),   RGB(128, 128, 0), RGB(128, 128, 128), RGB(192, 192, 192),
};

const int kProgressSteps = 1000;   // the bar's range, whatever the object count

} // namespace

CRTFDocument::CRTFDocument()
{
    // Going through GetColorIndex fills the vector and the map together; black becomes colour 1
    // and light grey colour 16.
    for (COLORREF c : kDefaultColors)
        GetColorIndex(c);
}

CRTFDocument::~CRTFDocument()
{
    delete m_store;
}

void CRTFDocument::AddChild(CRTFObject* child)
{
    if (!child)
        return;
    if (!m_store)
        m_store = new CTempFileObjectStore(TRUE);
    m_store->Add(child);
    // The caller's pointer is dead after this call, so every field of the child must be set before
    // it is added.
    delete child;   // keeps (1)
}

void CRTFDocument::AddFont(LPCWSTR face)
{
    m_fonts.Add(face ? face : L"");
}

int CRTFDocument::GetFontIndex(LPCWSTR face) const
{
    for (INT_PTR i = 0; i < m_fonts.GetSize(); ++i) {
        // Null is compared as an empty name, matching how AddFont stores it.
        if (m_fonts.GetAt(i) == (face ? face : L""))
            return (int)i;
    }
    return -1;
}

int CRTFDocument::GetColorIndex(COLORREF color)
{
    auto it = m_colorIndex.find(color);
    // The map holds positions from 0, while RTF numbers start at 1 here. The first colour beyond
    // the defaults is stored at position 16 and returned as 17.
    if (it != m_colorIndex.end())
        return it->second + 1;
    m_colors.push_back(color);
    m_colorIndex[color] = (int)m_colors.size() - 1;
    return (int)m_colors.size();
}

CRTFObject* CRTFDocument::ReadChild(CObject* object)
{
    // An object of a foreign class comes back as null, which looks like the end of the store to a
    // reading loop; Write tells the two apart by counting.
    CRTFObject* rtf = dynamic_cast<CRTFObject*>(object);
    if (object && !rtf)
        delete object;   // not of the family: the store is not ours
    return rtf;
}

CRTFObject* CRTFDocument::GetFirstChild()
{
    return m_store ? ReadChild(m_store->GetFirst(-1)) : nullptr;
}

CRTFObject* CRTFDocument::GetNextChild()
{
    return m_store ? ReadChild(m_store->GetNext()) : nullptr;
}

void CRTFDocument::RemoveAllChildren()
{
    if (m_store)
        m_store->Clear();   // the store's file stays for the next page's objects
}

int CRTFDocument::Write(CRTFOutputFile& out, IProgress* progress)
{
    if (!out.IsOpen())
        return 0;
    std::wstring head = L"{\\rtf1\\ansi\\ansicpg1252\\uc1 \\deff0\\deflang1033 {\\fonttbl ";
    wchar_t buf[160];
    for (INT_PTR i = 0; i < m_fonts.GetSize(); ++i) {
        // One blank, then the escaped face: faces in any script survive.
        swprintf(buf, 160, L"{\\f%d\\fcharset0\\fprq2 ", (int)i);
        head += buf;
        const CString& face = m_fonts.GetAt(i);
        AppendRtfEscaped(head, face.GetString(), (size_t)face.GetLength());
        head += L";}";
    }
    // The lone semicolon is entry 0, the automatic colour, which shifts m_colors[0] to number 1.
    // Both tables are written before the first object, so fonts and colours must be registered
    // before Write: one first requested inside a child's WriteRtf would get a number the table
    // lacks.
    head += L"}\r\n{\\colortbl;";
    for (COLORREF c : m_colors) {
        swprintf(buf, 160, L"\\red%ld\\green%ld\\blue%ld;", (long)GetRValue(c), (long)GetGValue(c), (long)GetBValue(c));
        head += buf;
    }
    head += L"}\r\n";
    swprintf(buf, 160, L"\\paperw%d\\paperh%d\\psz%d", (int)m_nPaperWidth, (int)m_nPaperHeight, (int)m_nPaperSize);
    head += buf;
    head += L"\\horzdoc";
    if (m_nOrientation == 2)
        head += L"\\landscape";
    swprintf(buf, 160, L"\\margl%d\\margr%d\\margt%d\\margb%d", (int)m_nMarginLeft, (int)m_nMarginRight,
             (int)m_nMarginTop, (int)m_nMarginBottom);
    head += buf;
    head += L"\\widowctrl\\ftnbj\\ftnrestart\\aftnnar\\sbknone\\endnhere";
    out.WriteString(head);

    CProgressRunDisplay window;
    IProgress* shown = progress ? progress : &window;
    shown->Begin(IDS_RTF_WRITING_CAPTION);
    shown->SetRange(0, kProgressSteps);
    // Taken before the loop so that the objects really read can be checked against it afterwards.
    const LONG total = GetChildCount();
    LONG done = 0;
    int result = 1, shownPos = -1;
    for (CRTFObject* child = GetFirstChild(); child; child = GetNextChild()) {
        child->WriteRtf(*this, out);
        delete child;
        ++done;
        // The bar moves in steps of the whole, not per object, so a long
        // report neither overflows the range nor floods the window.
        const int pos = total > 0 ? (int)((long long)done * kProgressSteps / total) : kProgressSteps;
        // With 4000 objects the position is 0 for the first three and becomes 1 at the fourth.
        // Cancelling is asked about only when the position changes; starting from -1 makes sure
        // that happens at the first object.
        if (pos != shownPos) {
            shownPos = pos;
            shown->SetPosition(pos);
            if (shown->IsCancelled()) {
                result = 0;
                // Leaves only the loop: the closing brace is still written and the progress
                // display still ended, and the result stays 0.
                break;
            }
        }
    }
    if (done < total)
        result = 0;   // keeps (2): the store ended early
    out.WriteString(L"}");
    shown->End();
    // The results of the writes above are not looked at, so this is where a failed output turns
    // the result to 0. It has to follow the closing brace so that the last bytes are covered too.
    if (!out.Flush())
        result = 0;
    return result;
}
