// ui/LabelCtrl.cpp
// The label control (see LabelCtrl.h, (1) and (2)).
#include "ui/LabelCtrl.h"

#include <vector>

#include "text/LineBreak.h"
#include "text/ScriptText.h"
#include "winshim/TextMessages.h"

namespace {

// Label text is kept in m_strText, set and read through the WM_...TEXTU messages, and laid out
// afresh at each paint. LayOutLabelText strips the ampersands, turns blanks into line breaks,
// splits lines that are still too wide and returns ranges into the changed string. OnPaint and
// LabelTextHeight both use it, so the height computed for a wrapping label matches what is drawn
// at the same width and font. Both work on a copy, since layout rewrites the text. The font must
// be selected into the DC beforehand, as all widths are measured there.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

bool Fits(HDC dc, const wchar_t* text, int n, int width)
{
    SIZE s{};
    // An empty run fits any width; a failed measurement counts as not fitting.
    return n <= 0 || (GetTextExtentScript(dc, text, n, &s) && s.cx <= width);
}

// Breaks each line still wider than width between two characters where
// MayBreakUnspaced allows it, as late as the line fits; the mnemonic index
// moves with the inserted breaks. A line with no such place stays whole.
void BreakUnspacedLines(HDC dc, std::wstring& text, int width, int* mnemonic)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        size_t cut = 0;
        if (!Fits(dc, text.c_str() + start, (int)(end - start), width)) {
            // Starting one past the line start keeps at least one character on each line, so every
            // inserted break makes progress and 0 can mean "no cut".
            for (size_t k = start + 1; k < end; ++k) {
                if (!Fits(dc, text.c_str() + start, (int)(k - start), width)) break;
                if (MayBreakUnspaced(text[k - 1], text[k])) cut = k;
            }
        }
        if (cut == 0) {
            start = end + 1;
            continue;
        }
        text.insert(cut, 1, L'\n');
        // The character at the cut moves too, hence >=: with a cut at 3, a mnemonic at 3 becomes
        // 4.
        if (mnemonic && *mnemonic >= (int)cut) ++*mnemonic;
        start = cut + 1;
    }
}

} // namespace

// Works in place by overwriting blanks with breakChar, so the length and the mnemonic index stay
// valid.
void WrapTextAtWidth(HDC dc, int width, int extent, wchar_t* text, int n, wchar_t breakChar)
{
    if (!text || n <= 0)
        return;
    int a = extent / n;
    if (a < 1)
        a = 1;
    // First guess of the characters per line from the average width: an extent of 600 over 100
    // characters gives 6, and width 200 gives 200 / 6 + 1 = 34.
    int k = width / a + 1;
    if (k < 1)
        k = 1;
    int s = 0;
    while (s < n) {
        int e = s + k < n ? s + k : n;
        if (e < n && Fits(dc, text + s, e - s, width + a))
            ++e;
        int brk = -1;
        for (int i = s; i < e; ++i)
            if (text[i] == breakChar) {
                brk = i;
                break;
            }
        // A break already in the run ends the line there, and the search restarts behind it.
        if (brk >= 0) {
            s = brk + 1;
            continue;
        }
        if (s > 0 && Fits(dc, text + s, n - s, width))
            return;
        int found = -1;
        bool blankAtStart = false;
        // Goes backwards to find the last blank whose preceding text fits. It starts at e, one
        // past the run, because a blank there can become the break as well.
        for (int i = (e < n ? e : n - 1); i >= s; --i) {
            if (!IsBlank(text[i]))
                continue;
            if (i > s && Fits(dc, text + s, i - s, width)) {
                found = i;
                break;
            }
            if (i == s)
                blankAtStart = true;
        }
        if (found >= 0) {
            text[found] = breakChar;
            s = found + 1;
            continue;
        }
        if (blankAtStart) {
            // The line runs on to the next break or blank.
            int j = e + 1;
            while (j < n && text[j] != breakChar && !IsBlank(text[j]))
                ++j;
            if (j < n)
                text[j] = breakChar;
            s = j + 1;
            continue;
        }
        s = e + 1;
    }
}

int StripMnemonic(std::wstring& text)
{
    int mnemonic = -1;
    // Scanning from the end makes the last single ampersand the mnemonic; the step back below,
    // with the loop's own, skips both halves of a pair.
    for (int i = (int)text.size() - 1; i >= 0; --i) {
        if (text[(size_t)i] != L'&')
            continue;
        if (i > 0 && text[(size_t)i - 1] == L'&') {
            --i;   // a doubled ampersand
            continue;
        }
        text.erase((size_t)i, 1);
        // After the erase, index i holds the marked character; a blank, a control character or the
        // end of the text gives no mnemonic.
        if ((size_t)i < text.size() && text[(size_t)i] > 32)
            mnemonic = i;
        break;
    }
    // Reduces pairs to one ampersand and drops leftover single ones. "A&&B &C" enters as "A&&B C"
    // with mnemonic 5 and leaves as "A&B C" with 4.
    for (size_t j = 0; j < text.size(); ++j) {
        if (text[j] != L'&')
            continue;
        text.erase(j, 1);   // the character after it is kept
        if (mnemonic > (int)j)
            --mnemonic;
    }
    return mnemonic;
}

bool LayOutLabelText(HDC dc, std::wstring& text, int width, bool wrap, std::vector<LabelLine>* lines,
                     int* lineHeight, int* mnemonic)
{
    lines->clear();
    *lineHeight = 0;
    *mnemonic = StripMnemonic(text);
    SIZE extent{};
    // On false, lines is empty and the height 0, so callers have nothing to draw.
    if (text.empty() || !GetTextExtentScript(dc, text.c_str(), (int)text.size(), &extent))
        return false;
    if (wrap && extent.cx > width) {
        WrapTextAtWidth(dc, width, extent.cx, &text[0], (int)text.size(), L'\n');
        BreakUnspacedLines(dc, text, width, mnemonic);
    }
    for (size_t start = 0;;) {
        size_t end = text.find(L'\n', start);
        // Lines are offsets into text, which must not change while they are in use. A break at the
        // very end adds an empty last line that counts towards the height.
        lines->push_back({start, (end == std::wstring::npos ? text.size() : end) - start});
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    *lineHeight = extent.cy;
    return true;
}

int LabelTextHeight(HDC dc, const wchar_t* text, int width)
{
    std::wstring copy(text ? text : L"");
    std::vector<LabelLine> lines;
    int lineHeight = 0, mnemonic = -1;
    if (!LayOutLabelText(dc, copy, width, true, &lines, &lineHeight, &mnemonic))
        return 0;
    return lineHeight * (int)lines.size();
}

BEGIN_MESSAGE_MAP(CLabelCtrl, CStatic)
    ON_WM_PAINT()
    ON_WM_ENABLE()
    ON_MESSAGE(WM_SETTEXTU, OnSetTextU)
    ON_MESSAGE(WM_GETTEXTU, OnGetTextU)
    ON_MESSAGE(WM_GETTEXTLENGTHU, OnGetTextLengthU)
END_MESSAGE_MAP()

CLabelCtrl::CLabelCtrl()
    : m_crBackground(::GetSysColor(COLOR_BTNFACE)), m_crText(::GetSysColor(COLOR_WINDOWTEXT))
{
}

// Keeps (1).
LRESULT CLabelCtrl::OnSetTextU(WPARAM, LPARAM lParam)
{
    const wchar_t* text = (const wchar_t*)lParam;
    if (!text)
        text = L"";
    // Setting the same text again causes no repaint.
    if (m_strText != text) {
        m_strText = text;
        Invalidate(TRUE);
    }
    return 1;
}

// Keeps (2).
LRESULT CLabelCtrl::OnGetTextU(WPARAM wParam, LPARAM lParam)
{
    wchar_t* buffer = (wchar_t*)lParam;
    int size = (int)wParam;
    if (!buffer || size <= 0)
        return 0;
    // One place is kept for the terminator: size 4 and "Label" give "Lab" and a result of 3.
    int n = m_strText.GetLength() < size - 1 ? m_strText.GetLength() : size - 1;
    wmemcpy(buffer, (const wchar_t*)m_strText, (size_t)n);
    buffer[n] = 0;
    return n;
}

LRESULT CLabelCtrl::OnGetTextLengthU(WPARAM, LPARAM) { return m_strText.GetLength(); }

void CLabelCtrl::OnEnable(BOOL)
{
    // The repaint is needed because OnPaint picks its colours by the enabled state.
    Invalidate(TRUE);
    Default();
}

void CLabelCtrl::OnPaint()
{
    std::wstring text((const wchar_t*)m_strText, (size_t)m_strText.GetLength());
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bSysBackground ? ::GetSysColor(COLOR_BTNFACE) : m_crBackground);
    int saved = dc.SaveDC();
    dc.IntersectClipRect(&client);
    HFONT font = (HFONT)SendMessage(WM_GETFONT);
    if (font)
        ::SelectObject(dc, font);
    dc.SetBkMode(TRANSPARENT);

    DWORD style = GetStyle();
    bool wrap = (style & 0x4) == 0 && (style & 0x8) == 0;
    UINT align = TA_LEFT;
    int x = client.left;
    if (style & SS_CENTER) {
        align = TA_CENTER;
        x = (client.left + client.right) / 2;
    } else if (style & SS_RIGHT) {
        align = TA_RIGHT;
        x = client.right;
    }
    dc.SetTextAlign(align | TA_TOP);

    int mnemonic = -1, lineHeight = 0;
    std::vector<LabelLine> lines;
    if (LayOutLabelText(dc, text, client.Width(), wrap, &lines, &lineHeight, &mnemonic)) {
        int top = client.top;
        // The block of lines is centred: client height 40 with two lines of 16 starts at 20 - 16 =
        // 4.
        if (style & SS_CENTERIMAGE)
            top = (client.top + client.bottom) / 2 - lineHeight * (int)lines.size() / 2;
        bool enabled = IsWindowEnabled() != FALSE;
        if (!m_bSysBackground && enabled)
            dc.SetTextColor(m_crText);
        for (const auto& line : lines) {
            const wchar_t* p = text.c_str() + line.start;
            int n = (int)line.length;
            if (n > 0) {
                if (!enabled) {
                    // The white copy, one pixel right and down, must be drawn before the grey text
                    // so that the grey lies on top.
                    if (m_crBackground == RGB(192, 192, 192)) {
                        dc.SetTextColor(RGB(255, 255, 255));
                        TextOutScript(dc, x + 1, top + 1, &client, p, n, true);
                    }
                    dc.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
                }
                TextOutScript(dc, x, top, &client, p, n, true);
                // Index within this line: mnemonic 12 in a line starting at 10 gives 2; a value
                // outside the line draws no underline here.
                int m = mnemonic - (int)line.start;
                if (mnemonic >= 0 && m >= 0 && m < n) {
                    int lineWidth = GetTextExtentScriptSize(dc, p, n).cx;
                    // x is the alignment point, so the left edge is worked out from the line's
                    // width.
                    int left = align == TA_CENTER ? x - lineWidth / 2 : align == TA_RIGHT ? x - lineWidth : x;
                    int before = m > 0 ? GetTextExtentScriptSize(dc, p, m).cx : 0;
                    int charWidth = GetTextExtentScriptSize(dc, p + m, 1).cx;
                    int y = top + lineHeight - lineHeight / 9;
                    CPen pen(PS_SOLID, 1, dc.GetTextColor());
                    CSelectGuard guard(dc, pen);
                    dc.MoveTo(left + before, y);
                    // LineTo leaves out its end pixel, so the underline is charWidth + 1 pixels
                    // long.
                    dc.LineTo(left + before + charWidth + 1, y);
                }
            }
            top += lineHeight;
        }
    }
    dc.RestoreDC(saved);
}
