// tests/ui/LabelTest.cpp
// The label control and the window-text operations: wide text (CJK
// included) kept and answered through the private messages, repaint only
// on change, the fallback for system controls, mnemonics and wrapping.
#include <gtest/gtest.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/LabelCtrl.h"
#include "ui/NumberEdit.h"
#include "text/ScriptText.h"
#include "base/Units.h"
#include "winshim/TextMessages.h"

namespace {

// A popup with one label and one plain edit.
struct LabelHost {
    CWnd frame;
    CLabelCtrl label;
    HWND edit = nullptr;
    LabelHost()
    {
        // The popup is visible because a hidden window is not painted, and the repaint and ink
        // tests need real painting.
        frame.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 240), nullptr, 0);
        HWND stat = CreateWindowExW(0, L"STATIC", L"static text", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 300, 60,
                                    frame.m_hWnd, (HMENU)100, nullptr, nullptr);
        // The label takes over an existing STATIC that already has a window text, which lets the
        // tests show that this text is neither answered nor drawn.
        label.SubclassWindow(stat);
        label.SendMessage(WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT));
        edit = CreateWindowExW(0, L"EDIT", L"plain", WS_CHILD | WS_VISIBLE, 10, 100, 200, 20, frame.m_hWnd,
                               (HMENU)101, nullptr, nullptr);
    }
    // Destroying the frame destroys its child windows too. This runs before the members go, so the
    // label object is still alive while its window is taken down.
    ~LabelHost() { frame.DestroyWindow(); }
};

// With no rectangle and no erasing this only asks whether an update region is pending; it does not
// validate anything, so it can be called repeatedly.
bool NeedsPaint(HWND h) { return GetUpdateRect(h, nullptr, FALSE) != FALSE; }

} // namespace

TEST(Label, KeepsWideTextThroughPrivateMessages)
{
    LabelHost host;
    HWND h = host.label.m_hWnd;
    const wchar_t* text = L"漢字テキスト";   // six units
    EXPECT_EQ(GetWindowTextLengthU(h), 0) << "a label starts empty, whatever its template says";
    EXPECT_EQ(SetWindowTextU(h, text), 1);
    EXPECT_EQ(GetWindowTextLengthU(h), 6);
    wchar_t buf[8];
    // The filler makes units the call did not write recognizable, such as buf[4] below.
    wmemset(buf, L'#', 8);
    // The size includes the terminator: 4 leaves room for three characters, and 1 for none, so
    // that call returns 0 and writes only the terminator.
    EXPECT_EQ(GetWindowTextU(h, buf, 4), 3);
    EXPECT_EQ(std::wstring(buf, 4), std::wstring(L"漢字テ") + L'\0');
    EXPECT_EQ(buf[4], L'#') << "nothing beyond the size";
    EXPECT_EQ(GetWindowTextU(h, buf, 1), 0);
    EXPECT_EQ(buf[0], L'\0');

    CString read;
    host.label.GetWindowText(read);
    EXPECT_EQ(read, text) << "the window-text operation reads the label's own text";
    host.label.SetWindowText(L"中文 set");
    EXPECT_EQ(host.label.m_strText, L"中文 set");

    // A null text counts as an empty one, and the call still reports success.
    EXPECT_EQ(SetWindowTextU(h, nullptr), 1);
    EXPECT_EQ(GetWindowTextLengthU(h), 0);
}

TEST(Label, RepaintsOnlyWhenTheTextChanges)
{
    LabelHost host;
    HWND h = host.label.m_hWnd;
    SetWindowTextU(h, L"one");
    // Painting at once clears the pending update region. Without this step the following checks
    // would see the repaint left over from the earlier change.
    UpdateWindow(h);
    ASSERT_FALSE(NeedsPaint(h));
    SetWindowTextU(h, L"one");
    EXPECT_FALSE(NeedsPaint(h)) << "same text: no repaint";
    SetWindowTextU(h, L"two");
    EXPECT_TRUE(NeedsPaint(h));
    UpdateWindow(h);
    AfxSetWindowText(h, L"two", TRUE);
    EXPECT_FALSE(NeedsPaint(h)) << "set-if-changed sends nothing for the same text";
    // At this length the helper does pass the text on, so the comparison inside the label is what
    // prevents the repaint.
    std::wstring longText(257, L'x');
    SetWindowTextU(h, longText.c_str());
    UpdateWindow(h);
    AfxSetWindowText(h, longText.c_str(), TRUE);
    EXPECT_FALSE(NeedsPaint(h)) << "the label itself ignores an equal long text";
}

TEST(Label, SystemControlsFallBackToWindowText)
{
    LabelHost host;
    // The edit holds "plain", so 0 here means that the message was not understood. An empty label
    // gives 0 as well, which is why a separate question tells the two apart.
    EXPECT_EQ(GetWindowTextLengthU(host.edit), 0) << "a system edit does not answer";
    EXPECT_FALSE(AfxWindowAnswersTextU(host.edit));
    EXPECT_TRUE(AfxWindowAnswersTextU(host.label.m_hWnd));
    CWnd* edit = CWnd::FromHandle(host.edit);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, L"plain");
    // Cyrillic: a system control keeps it on the wide and on the 8-bit path
    // (the Cyrillic and the Japanese code pages both have it).
    edit->SetWindowText(L"Ёжика");
    wchar_t raw[16];
    GetWindowTextW(host.edit, raw, 16);
    EXPECT_STREQ(raw, L"Ёжика");
    EXPECT_EQ(edit->GetWindowTextLength(), 5);
    // Room for three units gives two letters and the terminator.
    wchar_t small[3];
    EXPECT_EQ(edit->GetWindowText(small, 3), 2);
    EXPECT_STREQ(small, L"Ёж");
    AfxSetWindowText(host.edit, L"", TRUE);
    GetWindowTextW(host.edit, raw, 16);
    EXPECT_STREQ(raw, L"") << "an empty text empties a plain control";
}

TEST(Label, PaintsItsOwnText)
{
    LabelHost host;
    HWND h = host.label.m_hWnd;
    // Invalidating with erase and updating at once repaints the whole label before counting, so
    // ink from an earlier text cannot remain.
    auto ink = [h] {
        InvalidateRect(h, nullptr, TRUE);
        UpdateWindow(h);
        return uitest::CountInkPixels(h, GetSysColor(COLOR_BTNFACE));
    };
    EXPECT_EQ(ink(), 0) << "empty label: the static's own window text is not drawn";
    SetWindowTextU(h, L"Family history 家族の歴史");
    EXPECT_GT(ink(), 20);
    EnableWindow(h, FALSE);
    EXPECT_GT(ink(), 20) << "disabled text is drawn too";
}

TEST(Label, Mnemonics)
{
    struct Case { const wchar_t* in; const wchar_t* shown; int mnemonic; const char* why; };
    // The mnemonic is an index into the stripped text: in "A&B Cat" the C is at 4, while in the
    // input it stands at 6. -1 means there is none.
    const Case cases[] = {
        {L"A&&B &Cat", L"A&B Cat", 4, "doubled ampersand shows once, single one underlines C"},
        {L"Text&", L"Text", -1, "a trailing ampersand shows nothing"},
        {L"&&", L"&", -1, "a doubled ampersand alone"},
        {L"&Open", L"Open", 0, "first letter"},
        {L"a & b", L"a  b", -1, "ampersand before a blank: no mnemonic"},
    };
    for (const Case& c : cases) {
        // StripMnemonic edits its argument in place, so it works on a copy.
        std::wstring t(c.in);
        EXPECT_EQ(StripMnemonic(t), c.mnemonic) << c.why;
        EXPECT_EQ(t, c.shown) << c.why;
    }
}

TEST(Label, WrapsAtBlanksAndKeepsLongWords)
{
    // A memory DC is enough to measure text, so no window is needed. The font must be selected
    // before the first measurement, as all widths depend on it.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    // The text is taken by value because WrapTextAtWidth writes the line feeds into the buffer
    // itself; the copy is the result.
    auto wrap = [&](std::wstring text, int width) {
        CSize e = GetTextExtentScriptSize(dc, text.c_str(), (int)text.size());
        WrapTextAtWidth(dc, width, e.cx, &text[0], (int)text.size(), L'\n');
        return text;
    };
    // Splits at line feeds and returns the width of the widest line. Empty lines are skipped in
    // the measurement.
    auto widest = [&](const std::wstring& text) {
        int w = 0;
        size_t s = 0;
        for (;;) {
            size_t e = text.find(L'\n', s);
            std::wstring line = text.substr(s, e == std::wstring::npos ? std::wstring::npos : e - s);
            if (!line.empty())
                w = std::max<int>(w, GetTextExtentScriptSize(dc, line.c_str(), (int)line.size()).cx);
            if (e == std::wstring::npos)
                return w;
            s = e + 1;
        }
    };
    std::wstring text = L"the quick brown fox jumps over the lazy dog again and again";
    // The limit is measured from the first 15 characters, "the quick brown", so it fits whatever
    // font the system provides.
    int width = GetTextExtentScriptSize(dc, L"the quick brown", 15).cx;
    std::wstring wrapped = wrap(text, width);
    EXPECT_NE(wrapped.find(L'\n'), std::wstring::npos);
    EXPECT_EQ(wrapped.size(), text.size()) << "wrapping replaces, never inserts";
    EXPECT_LE(widest(wrapped), width);

    std::wstring kept = wrap(L"first line\nsecond line that is long enough to wrap somewhere", width);
    EXPECT_EQ(kept.substr(0, 11), L"first line\n") << "an existing line feed is kept";

    std::wstring word = L"Supercalifragilisticexpialidocious";
    EXPECT_EQ(wrap(word, 20), word) << "a single long word is not broken";
    // The old font goes back before the DC is deleted, since a DC should not be destroyed with a
    // foreign object selected.
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST(NumberEdit, StepsScalingAndUnits)
{
    uitest::UseEnglishLibrary();
    units::NumberLocale us;
    // The override is a pointer to the local object, so it has to be cleared before the test ends.
    // It also fixes the decimal point that the texts below expect.
    units::SetLocaleOverride(&us);
    LabelHost host;
    CNumberEdit field;
    field.SubclassWindow(host.edit);
    field.SetDecimals(2);
    EXPECT_DOUBLE_EQ(field.m_dStep, 0.01);
    // With a step of 0.01, 0.015 drops to 0.005, which is less than a step and becomes exactly 0.
    field.m_dValue = 0.015;
    field.Decrement();
    EXPECT_EQ(field.m_dValue, 0.0) << "a rest smaller than one step becomes 0";
    // The scaled value is an integer in units of the last decimal: with two decimals 1234 stands
    // for 12.34.
    field.SetValueScaled(1234);
    EXPECT_DOUBLE_EQ(field.m_dValue, 12.34);
    EXPECT_EQ(field.GetValueScaled(), 1234);
    field.m_dMax = 12.34;
    field.Increment();
    EXPECT_DOUBLE_EQ(field.m_dValue, 12.34) << "not above the maximum";
    // The number of decimals is capped at 3.
    field.SetDecimals(7);
    EXPECT_EQ(field.m_nDecimals, 3);

    field.SetDecimals(1);
    field.SetUnit(3);
    field.m_dMin = 0;
    field.m_dMax = 40;
    // Setting the text alone does not change the value; losing the focus makes the field parse,
    // convert, clamp and reformat it. Hence 2 * 25.4 = 50.8 becomes 40, shown with one decimal.
    field.SetWindowText(L"2 in");
    field.SendMessage(WM_KILLFOCUS);
    EXPECT_DOUBLE_EQ(field.m_dValue, 40) << "2 inches are 50.8 mm, clamped to the maximum";
    CString shown;
    field.GetWindowText(shown);
    EXPECT_EQ(shown, L"40.0 mm");
    // Releases the edit while both the field and the window exist; the field is destroyed before
    // the host.
    field.UnsubclassWindow();
    units::SetLocaleOverride(nullptr);
}
