// tests/ui/RichEditFacesTest.cpp
// Font fallback in rich-edit fields: the plan of face runs from glyph
// coverage, and real fields in the dialog face whose every character ends
// up in a face that has it, with the selection and other formats kept.
#include <gtest/gtest.h>

#include <richedit.h>

#include "tests/ui/ControlsHost.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/RichEditFaces.h"
#include "ui/RichEditField.h"

#include <string>
#include <vector>

namespace {

// Coverage rows from strings of '1' and '0', one per face.
std::vector<std::vector<bool>> Rows(std::initializer_list<const char*> rows)
{
    std::vector<std::vector<bool>> out;
    for (const char* r : rows) {
        out.emplace_back();
        for (const char* p = r; *p; ++p) out.back().push_back(*p == '1');
    }
    return out;
}

std::string Plan(const std::vector<FaceRun>& runs)
{
    std::string s;
    for (const FaceRun& r : runs)
        s += std::to_string(r.start) + "+" + std::to_string(r.length) + ":" + std::to_string(r.face) + " ";
    return s;
}

// The face of one character of the field.
std::wstring FaceAt(HWND edit, int at, DWORD* effects = nullptr)
{
    SendMessageW(edit, EM_SETSEL, (WPARAM)at, (LPARAM)(at + 1));
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof cf;
    SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    if (effects) *effects = cf.dwEffects;
    return cf.szFaceName;
}

// Whether the face has its own glyph for the character.
bool FaceHas(const std::wstring& face, wchar_t c)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW lf = {};
    lf.lfHeight = -16;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    WORD glyph = 0xFFFF;
    GetGlyphIndicesW(dc, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return glyph != 0xFFFF;
}

} // namespace

TEST(RichEditFaces, PlanTakesTheFirstFaceThatHasEachCharacter)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::vector<bool>> has;
        const char* plan;
        const char* why;
    };
    const Case cases[] = {
        {L"Anna", Rows({"1111", "1111"}), "0+4:0 ", "all in the own face"},
        {L"A山田b", Rows({"1001", "0111", "1111"}), "0+1:0 1+2:1 3+1:0 ", "the first fallback that has them"},
        {L"Ἀθ и", Rows({"0010", "1100", "1111"}), "0+2:1 2+1:0 3+1:2 ", "each run its own face"},
        {L"A\r山", Rows({"100", "001"}), "0+2:0 2+1:1 ", "a paragraph mark joins the run before"},
        {L"\u2603", Rows({"0", "0"}), "0+1:0 ", "a character no face has keeps the own face"},
        {L"", Rows({"", ""}), "", "no text, no runs"},
    };
    for (const Case& c : cases) EXPECT_EQ(Plan(PlanFaceRuns(c.text, c.has)), c.plan) << c.why;
}

TEST(RichEditFaces, EveryCharacterOfAFieldIsInAFaceThatHasIt)
{
    uitest::ControlsHost host;
    CRichEditField field;
    ASSERT_TRUE(field.Create(WS_VISIBLE | WS_BORDER | ES_MULTILINE, CRect(10, 10, 420, 80), &host, 100));
    LOGFONTW lf = {};
    lf.lfHeight = -13;
    lstrcpyW(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    field.SendMessage(WM_SETFONT, (WPARAM)font, TRUE);
    if (LinkedFaces(L"Tahoma").empty()) GTEST_SKIP() << "no font links for Tahoma on this system";

    // Also under the Cyrillic and Japanese code pages of the 95/98/Me family
    // (test_ui_1251, test_ui_932), where Ł, ř and έ are not in the code page.
    const std::wstring text = L"山田 太郎 Ἀθηνᾶ Παπαδοπούλου 김민준 Иван Dvořák Łukasz Ελένη";
    field.SetText(text.c_str());
    // Bold on the Greek name stays when the faces are bound again.
    CHARFORMAT2W bold = {};
    bold.cbSize = sizeof bold;
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    const int greek = (int)text.find(L'Ἀ');
    field.SetSel(greek, greek + 5);
    field.SetSelectionCharFormat(bold);
    field.SetSel(2, 4);
    BindRichEditFaces(field.m_hWnd);
    long start = 0, end = 0;
    field.GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4) << "the selection is kept";

    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L' ') continue;
        DWORD effects = 0;
        const std::wstring face = FaceAt(field.m_hWnd, (int)i, &effects);
        EXPECT_TRUE(FaceHas(face, text[i])) << "character " << i << " (U+" << std::hex << (int)text[i]
                                            << ") in a face without it";
        if ((int)i >= greek && (int)i < greek + 5) {
            EXPECT_TRUE(effects & CFE_BOLD) << "bold kept at " << i;
        }
    }
    EXPECT_EQ(FaceAt(field.m_hWnd, (int)text.find(L'D')), L"Tahoma") << "Latin keeps the field's face";

    // A text the face covers gets the field's face back everywhere.
    field.SetText(L"Anna Berg");
    for (int i = 0; i < 9; ++i) EXPECT_EQ(FaceAt(field.m_hWnd, i), L"Tahoma") << i;
    field.DestroyWindow();
    DeleteObject(font);
}
