// reports/rtf/RTFText.cpp
// See RTFText.h.
#include "reports/rtf/RTFText.h"

#include "reports/rtf/RTFOutputFile.h"
#include "text/Unicode.h"

#include <cwchar>

// Turns runs of text and lists of tab stops into RTF markup, and saves and loads the runs through
// a flat file. Compose builds a run's whole markup as one string, from the page position through
// the character formatting to the escaped text, and WriteRtf only hands that string to the output
// file. A tab set parses its stop string at the moment of writing. StripRtfEscape removes the ESC
// character that Compose takes as its switch for raw backslashes.
IMPLEMENT_SERIAL(CRTFText, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFTabSet, CRTFObject, 1)

namespace {

const wchar_t kEsc = 0x1B;

void AppendAlignment(std::wstring& s, LONG alignment)
{
    static const wchar_t* const words[] = {L"\\ql ", L"\\qc ", L"\\qr "};
    // Alignments count from 1, so 3 picks words[2], "\qr "; any other value adds nothing.
    if (alignment >= 1 && alignment <= 3)
        s += words[alignment - 1];
}

} // namespace

CRTFText::CRTFText(LPCWSTR text, int font, int size, int bold, int italic, int underline, int alignment,
                   int superscript)
    : m_nFont(font), m_nSize(size), m_bBold(bold), m_bItalic(italic), m_bUnderline(underline),
      m_nAlignment(alignment), m_bSuperscript(superscript), m_text(text ? text : L"")
{
}

CRTFText::CRTFText(const CRTFText& other) : CRTFObject()
{
    CopyFrom(other);
}

// The copy constructor builds a default base, so the base's m_bInTable has to be carried over here
// as well. A new field needs its own line here, or copies lose it.
void CRTFText::CopyFrom(const CRTFText& other)
{
    m_bInTable = other.m_bInTable;
    m_nFont = other.m_nFont;
    m_nSize = other.m_nSize;
    m_bBold = other.m_bBold;
    m_bItalic = other.m_bItalic;
    m_bUnderline = other.m_bUnderline;
    m_nAlignment = other.m_nAlignment;
    m_bSuperscript = other.m_bSuperscript;
    m_text = other.m_text;
    m_x = other.m_x;
    m_y = other.m_y;
}

void CRTFText::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    // The values carry no names in the file; ReadFromFile must take them in exactly this order.
    for (LONG v : {m_nFont, m_nSize, m_bBold, m_bItalic, m_bUnderline, m_nAlignment, m_bSuperscript})
        file.WriteLong(v);
    file.WriteString(m_text);
    file.WriteLong(m_x);
    file.WriteLong(m_y);
}

void CRTFText::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    for (LONG* v : {&m_nFont, &m_nSize, &m_bBold, &m_bItalic, &m_bUnderline, &m_nAlignment, &m_bSuperscript})
        file.ReadLong(*v);
    file.ReadString(m_text);
    file.ReadLong(m_x);
    file.ReadLong(m_y);
}

std::wstring CRTFText::Compose() const
{
    const bool positioned = m_x >= 0 && m_y >= 0;
    std::wstring s;
    wchar_t buf[128];
    if (positioned) {
        s += L"\\pard ";
        AppendAlignment(s, m_nAlignment);
        swprintf(buf, 128, L"\\widctlpar\\pvpg\\phpg\\posx%d\\posy%d\\faauto\\itap0", (int)m_x, (int)m_y);
        s += buf;
    }
    s += L"{";
    // A positioned run already has its alignment after "\pard", so only a flowing run, with both
    // coordinates at -1, gets it inside the group.
    if (m_x == -1 && m_y == -1)
        AppendAlignment(s, m_nAlignment);
    if (m_bUnderline)
        s += L"\\ul";
    if (m_bBold)
        s += L"\\b";
    if (m_bItalic)
        s += L"\\i";
    if (m_bSuperscript)
        s += L"\\super";
    swprintf(buf, 128, L"\\f%d\\fs%d", (int)m_nFont, (int)m_nSize);
    s += buf;
    const wchar_t* t = m_text.GetString();
    const int n = m_text.GetLength();
    // The blank ends the control word; without it a text "12" after "\fs20" would read as size
    // 2012.
    if (n > 0 && !UniIsBlank(t[0]))
        s += L' ';
    bool escaping = true, group = false;
    for (int i = 0; i < n; ++i) {
        const wchar_t ch = t[i];
        if (i == 0 && ch == L' ') {
            s += L"{ ";
            group = true;
        } else if (ch == L'\r') {
            // RTF readers skip a bare CR, and the LF after it writes the "\par", so a CR LF pair
            // ends one paragraph, not two.
            if (i + 1 < n && t[i + 1] == L'\n')
                s += ch;
            else
                s += L"\\par\r\n";
        } else if (ch == L'\n') {
            s += L"\\par\r\n";
        } else if (ch == L'\t') {
            s += L"\\tab ";
        } else if (ch == L'{' || ch == L'}') {
            // Braces are escaped whatever the ESC switch says, so raw RTF between two ESC
            // characters can bring control words but no groups.
            s += L'\\';
            s += ch;
        } else if (ch == kEsc) {
            escaping = !escaping;
        } else if (ch == L'\\') {
            s += escaping ? L"\\\\" : L"\\";
        } else {
            AppendRtfChar(s, ch);
        }
    }
    if (group)
        s += L"}";
    if (positioned)
        s += L"\r\n\\par ";
    s += L"}";
    return s;
}

void CRTFText::WriteRtf(CRTFDocument&, CRTFOutputFile& out)
{
    out.WriteString(Compose());
}

void CRTFTabSet::WriteRtf(CRTFDocument&, CRTFOutputFile& out)
{
    std::wstring s;
    if (!m_bInTable)
        s += L"\\pard";
    const std::wstring stops = m_text.GetString();
    size_t i = 0;
    while (i < stops.size()) {
        while (i < stops.size() && stops[i] == L' ')
            ++i;
        size_t end = stops.find(L' ', i);
        if (end == std::wstring::npos)
            end = stops.size();
        if (end > i) {
            const std::wstring token = stops.substr(i, end - i);
            const size_t bar = token.find(L'|');
            // The alignment goes before its position: "2880|c" becomes "\tqc \tx2880", and a plain
            // "360" just "\tx360".
            if (bar != std::wstring::npos && bar + 1 < token.size()) {
                s += L"\\tq";
                s += (wchar_t)towlower(token[bar + 1]);
                s += L' ';
            }
            s += L"\\tx";
            s += token.substr(0, bar);
        }
        i = end;
    }
    out.WriteString(s);
}

CString StripRtfEscape(LPCWSTR text)
{
    std::wstring s = text ? text : L"";
    size_t w = 0;
    for (wchar_t ch : s) {
        // w never passes the character being read, so the text can be compacted in place.
        if (ch != kEsc)
            s[w++] = ch;
    }
    s.resize(w);
    return CString(s);
}
