// tests/ui/FontFacesTest.cpp
// The face scores as a pure function (ties, vertical faces, relative
// coverage bits, family preference), one real enumeration, and the default
// font descriptions built from the chosen faces.
#include <gtest/gtest.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/FontFaces.h"
#include "ui/Options.h"

namespace {

FontCandidate TrueTypeFace(const wchar_t* face, BYTE family, int codePages, int ranges)
{
    FontCandidate c;
    c.face = face;
    c.fontType = TRUETYPE_FONTTYPE;
    c.pitchAndFamily = (BYTE)(family | TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE);
    c.weight = 400;
    c.hasOutline = true;
    c.panoseProportion = 3;
    c.panoseWeight = 6;
    c.codePages = codePages;
    c.unicodeRanges = ranges;
    return c;
}

FontCandidate Fallback(FontCandidate c)
{
    c.lacksBasicLatin = true;
    return c;
}

std::wstring Choose(std::vector<FontCandidate> fonts, FaceScoreKind kind, bool serif)
{
    FaceChoice choice;
    for (const FontCandidate& f : fonts)
        OfferFaceCandidate(choice, f, kind, serif);
    return choice.face;
}

} // namespace

TEST(FontFaces, ScoreBitsOfOneCandidate)
{
    FaceChoice empty;
    FontCandidate swiss = TrueTypeFace(L"Sans", FF_SWISS, 3, 10);
    // Every bit of the primary score: the two relative bits are set against
    // an empty choice (counts above 0).
    EXPECT_EQ(OfferFaceCandidate(empty, swiss, FaceScoreKind::Primary, false), 0xFFFu);
    FaceChoice empty2;
    EXPECT_EQ(OfferFaceCandidate(empty2, swiss, FaceScoreKind::Alternative, false), 0x7FFu);
    FaceChoice empty3;
    EXPECT_EQ(OfferFaceCandidate(empty3, swiss, FaceScoreKind::Alternative, true), 0x7FFu & ~0x020u)
        << "serif preferred: no family bit";

    FontCandidate vertical = swiss;
    vertical.face = L"@Sans";
    FaceChoice c4;
    EXPECT_EQ(OfferFaceCandidate(c4, vertical, FaceScoreKind::Primary, false),
              0xFFFu & ~(0x800u | 0x080u | 0x040u))
        << "no TrueType or PANOSE bits; counts 0 equal the empty choice's";
}

TEST(FontFaces, ChoiceTable)
{
    const struct {
        std::vector<FontCandidate> fonts;
        FaceScoreKind kind;
        bool serif;
        const wchar_t* winner;
        const char* why;
    } cases[] = {
        {{TrueTypeFace(L"First", FF_SWISS, 2, 5), TrueTypeFace(L"Second", FF_SWISS, 2, 5)},
         FaceScoreKind::Primary, false, L"First", "a tie keeps the one enumerated first"},
        {{TrueTypeFace(L"@Mincho", FF_ROMAN, 9, 40), TrueTypeFace(L"Mincho", FF_ROMAN, 9, 40)},
         FaceScoreKind::Primary, false, L"Mincho", "the horizontal form wins over the vertical one"},
        {{TrueTypeFace(L"Narrow", FF_SWISS, 1, 5), TrueTypeFace(L"Wide", FF_SWISS, 6, 5)},
         FaceScoreKind::Primary, false, L"Wide", "more code pages win"},
        {{TrueTypeFace(L"Wide", FF_SWISS, 6, 5), TrueTypeFace(L"Narrow", FF_SWISS, 1, 5)},
         FaceScoreKind::Primary, false, L"Wide", "fewer code pages lose"},
        {{TrueTypeFace(L"Serif", FF_ROMAN, 6, 30), TrueTypeFace(L"Sans", FF_SWISS, 5, 30)},
         FaceScoreKind::Primary, false, L"Serif", "primary: coverage above the family"},
        {{TrueTypeFace(L"Serif", FF_ROMAN, 6, 30), TrueTypeFace(L"Sans", FF_SWISS, 5, 30)},
         FaceScoreKind::Alternative, false, L"Sans", "alternative: the family above the coverage"},
        {{TrueTypeFace(L"Sans", FF_SWISS, 6, 30), TrueTypeFace(L"Serif", FF_ROMAN, 5, 30)},
         FaceScoreKind::Alternative, true, L"Serif", "serif preferred"},
        {{TrueTypeFace(L"Script", FF_SCRIPT, 9, 60), TrueTypeFace(L"Plain", FF_SWISS, 1, 1)},
         FaceScoreKind::Primary, false, L"Plain", "script faces lose to plain ones"},
        {{Fallback(TrueTypeFace(L"Fallback", FF_SWISS, 15, 90)), TrueTypeFace(L"Latin", FF_SWISS, 2, 5)},
         FaceScoreKind::Primary, false, L"Latin", "a face without Latin letters is passed over"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Choose(c.fonts, c.kind, c.serif), c.winner) << c.why;
}

TEST(FontFaces, CoverageCountsFromTheSignature)
{
    FONTSIGNATURE sig = {};
    sig.fsCsb[0] = 0x00000001u | 0x00000004u | 0x00020000u | 0x80000000u;   // 1252, 1251, 932, a symbol bit
    sig.fsUsb[0] = 0x00000001u | 0x00000200u | 0x00000100u | 0x08000000u;   // bits 8 and 27 are masked out
    int pages = 0, ranges = 0;
    GetFontCoverage(sig, pages, ranges);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(ranges, 2);
    FONTSIGNATURE none = {};
    GetFontCoverage(none, pages, ranges);
    EXPECT_EQ(ranges, 0);
}

TEST(FontFaces, RealEnumerationFindsAFace)
{
    std::wstring face = ChooseFace(ANSI_CHARSET, FaceScoreKind::Primary, false);
    EXPECT_FALSE(face.empty());
    EXPECT_NE(face[0], L'@');
    EXPECT_EQ(GetCharsetForUILanguage(L"JA"), SHIFTJIS_CHARSET);
    EXPECT_EQ(GetCharsetForUILanguage(L"ZH"), CHINESEBIG5_CHARSET);
    EXPECT_EQ(GetCharsetForUILanguage(L"XX"), DEFAULT_CHARSET);
}

TEST(FontFaces, DefaultDescriptionsOfEveryFontKey)
{
    COptions o;
    o.m_strPrimaryFace = L"Prim";
    o.m_strAltFaceSans = L"Sans";
    o.m_strAltFaceSerif = L"Serif";
    o.SetDefaultFonts();
    const wchar_t* const expected[kOptionsFontCount] = {
        L"Prim;Normal;11pt", L"Prim;SemiBold;8pt", L"Prim;Normal;9pt", L"Prim;Normal;9pt",
        L"Prim;Bold;8pt", L"Sans;Bold;20pt", L"Prim;Bold;9pt", L"Prim;Bold;9pt", L"Prim;Normal;8pt",
        L"Prim;Bold;16pt", L"Prim;Bold;12pt", L"Prim;Bold;11pt", L"Prim;Normal;9pt",
        L"Prim;Bold;14pt", L"Prim;Normal;11pt", L"Prim;Bold;10pt", L"Prim;Normal;9pt",
        L"Prim;Bold;14pt", L"Prim;Normal;11pt", L"Prim;Bold;10pt", L"Prim;Normal;9pt",
        L"Prim;Bold;14pt", L"Prim;Bold;10pt", L"Prim;Normal;9pt",
        L"Prim;Bold;14pt", L"Prim;Bold;10pt", L"Prim;Normal;9pt",
        L"Prim;Bold;14pt", L"Prim;Normal;10pt", L"Prim;Normal;10pt", L"Prim;Normal;10pt"};
    for (int i = 0; i < kOptionsFontCount; ++i)
        EXPECT_EQ(o.m_fonts[i], expected[i]) << GetOptionsFontKey(i);
    CString cal, fos;
    EXPECT_TRUE(o.DefaultFontDescription(L"CalTitle", cal));
    EXPECT_EQ(cal, L"Serif;Bold;48pt");
    EXPECT_TRUE(o.DefaultFontDescription(L"FosBody", fos));
    EXPECT_EQ(fos, L"Prim;Normal;7pt");
    EXPECT_FALSE(o.DefaultFontDescription(L"NoSuchKey", fos));
    for (const wchar_t* face : {L"Arial Unicode MS", L"Andale WT J"}) {
        o.m_strPrimaryFace = face;
        o.SetDefaultFonts();
        EXPECT_EQ(o.m_fonts[kFontDialogs], CString(face) + L";SemiBold;9pt");
    }
}
