// tests/ui/FontFacesTest.cpp
// The face scores as a pure function (ties, vertical faces, relative
// coverage bits, family preference), the languages of a face's localized
// names and the CJK sets' choice by them, one real enumeration, and the
// default font descriptions built from the chosen faces.
#include <gtest/gtest.h>

#include <array>

#include "tests/ui/UiTestSupport.h"
#include "ui/FontFaces.h"
#include "ui/Options.h"

namespace {

// The size, weight, outline and PANOSE values are fixed, so candidates differ only in name, family
// and coverage. With FF_SWISS and counts above 0 they earn every bit of the primary score, 0xFFF,
// which the first test relies on. Changing one of them shifts the expected scores.
FontCandidate TrueTypeFace(const wchar_t* face, BYTE family, int codePages, int ranges)
{
    FontCandidate c;
    c.face = face;
    c.fontType = TRUETYPE_FONTTYPE;
    // In GDI's pitch byte a set TMPF_FIXED_PITCH bit means variable pitch, despite the name, so
    // this describes a proportional face.
    c.pitchAndFamily = (BYTE)(family | TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE);
    c.weight = 400;
    c.hasOutline = true;
    c.panoseProportion = 3;
    c.panoseWeight = 6;
    c.codePages = codePages;
    c.unicodeRanges = ranges;
    return c;
}

// Takes its own copy, so the caller's candidate keeps its flag. The table gives it a face with far
// more coverage (15 pages, 90 ranges) than its rival, so only the missing Latin letters can make
// it lose.
FontCandidate Fallback(FontCandidate c)
{
    c.lacksBasicLatin = true;
    return c;
}

// Offers the fonts in the given order to one running choice. The order matters: a tie stays with
// the earlier face, and the coverage bits compare each font with the best one so far.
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
    // Each score needs a fresh choice. An offer can change the choice it is made to, and the two
    // relative bits of the next score would then be measured against the previous winner.
    FaceChoice empty2;
    EXPECT_EQ(OfferFaceCandidate(empty2, swiss, FaceScoreKind::Alternative, false), 0x7FFu);
    FaceChoice empty3;
    EXPECT_EQ(OfferFaceCandidate(empty3, swiss, FaceScoreKind::Alternative, true), 0x7FFu & ~0x020u)
        << "serif preferred: no family bit";

    // Only the leading @ of the name differs from the swiss candidate, so the three missing bits
    // come from the name alone: 0xFFF without 0x800, 0x080 and 0x040 leaves 0x73F. The relative
    // bits stay set because equal counts are enough for them.
    FontCandidate vertical = swiss;
    vertical.face = L"@Sans";
    FaceChoice c4;
    EXPECT_EQ(OfferFaceCandidate(c4, vertical, FaceScoreKind::Primary, false),
              0xFFFu & ~(0x800u | 0x080u | 0x040u))
        << "no TrueType or PANOSE bits; counts 0 equal the empty choice's";
}

TEST(FontFaces, ChoiceTable)
{
    // The Serif and Sans pair stands here twice with the same fonts, 6 against 5 code pages at 30
    // ranges each. Primary picks Serif for its coverage and Alternative picks Sans for its family,
    // so the two rows pin down the different bit order of the two kinds.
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

// A 'name' table with one record per (platform, language id, name id).
std::vector<BYTE> NameTable(std::vector<std::array<unsigned, 3>> records)
{
    // The six-byte header: format 0, the record count and the string offset, each a big-endian
    // 16-bit value. Only the low byte of the count is filled in, so the helper can describe at
    // most 255 records.
    std::vector<BYTE> t = {0, 0, 0, (BYTE)records.size(), 0, 0};
    for (const auto& r : records) {
        // A record is platform, encoding, language, name id, string length and string offset, 12
        // bytes in all. Length and offset stay 0 because the tests look only at the ids. Three
        // records therefore make a table of 6 + 3 * 12 = 42 bytes.
        const unsigned fields[6] = {r[0], 1, r[1], r[2], 0, 0};
        for (unsigned f : fields) {
            t.push_back((BYTE)(f >> 8));
            t.push_back((BYTE)f);
        }
    }
    return t;
}

TEST(FontFaces, LanguagesOfTheLocalizedNames)
{
    // Name ids 1, 4 and 16 count as face names here, while id 2, the style, does not. Languages
    // are collected as flags: both Chinese ids lead to the same flag, and English adds none.
    const struct {
        std::vector<BYTE> table;
        BYTE named;
        const char* why;
    } cases[] = {
        {NameTable({{3, 0x0409, 1}, {3, 0x0411, 1}, {3, 0x0411, 4}}), kFaceNamedJapanese, "English and Japanese"},
        {NameTable({{3, 0x0804, 1}, {3, 0x0404, 16}, {3, 0x0412, 2}}), kFaceNamedChinese,
         "both Chinese ids; a Korean style name is no face name"},
        {NameTable({{1, 0x0011, 1}, {3, 0x0412, 4}}), kFaceNamedKorean, "the Macintosh platform is not read"},
        {NameTable({{3, 0x0409, 1}}), 0, "English only"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadCjkNameLanguages(c.table.data(), c.table.size()), c.named) << c.why;
    // One record makes 6 + 12 = 18 bytes. The first call passes all 18 and still finds the
    // Japanese name although the header claims 200 records; the second passes 17, so the only
    // record is incomplete and gives nothing.
    std::vector<BYTE> cut = NameTable({{3, 0x0411, 1}});
    cut[3] = 200;   // more records than the table holds: those past its end are not read
    EXPECT_EQ(ReadCjkNameLanguages(cut.data(), cut.size()), kFaceNamedJapanese);
    EXPECT_EQ(ReadCjkNameLanguages(cut.data(), 17), 0) << "a record cut by the end";
    EXPECT_EQ(ReadCjkNameLanguages(nullptr, 0), 0);
}

TEST(FontFaces, AChineseSetPassesOverFacesNamedForAnotherLanguage)
{
    // The Japanese face beats the Chinese one on family, code pages (9 to 6) and ranges (40 to
    // 30). A win for the Chinese face can therefore come only from the language of its names, not
    // from its score.
    FontCandidate japanese = TrueTypeFace(L"Gothic JP", FF_SWISS, 9, 40);
    japanese.cjkNames = kFaceNamedJapanese;
    FontCandidate chinese = TrueTypeFace(L"Hei ZH", FF_DONTCARE, 6, 30);
    chinese.cjkNames = kFaceNamedChinese;
    FontCandidate latin = TrueTypeFace(L"Sans", FF_SWISS, 3, 10);
    const struct {
        std::vector<FontCandidate> fonts;
        BYTE charset;
        const wchar_t* winner;
        const char* why;
    } cases[] = {
        {{japanese, chinese}, CHINESEBIG5_CHARSET, L"Hei ZH", "the Japanese face claims Big5 and scores higher"},
        {{japanese, chinese}, GB2312_CHARSET, L"Hei ZH", "simplified Chinese too"},
        {{japanese, chinese}, SHIFTJIS_CHARSET, L"Gothic JP", "its own language"},
        {{chinese, latin}, HANGUL_CHARSET, L"Sans", "a face without CJK names stays"},
        {{japanese}, CHINESEBIG5_CHARSET, L"Gothic JP", "no other face: the choice as before"},
        {{japanese, chinese}, ANSI_CHARSET, L"Gothic JP", "not a CJK set: the scores alone"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseFaceFrom(c.fonts, FaceScoreKind::Alternative, false, c.charset), c.winner) << c.why;

    // The faces installed here: the Chinese user-interface language's face
    // is not one named for Japanese or Korean only.
    const std::vector<FontCandidate> installed = EnumerateFaceCandidates(CHINESEBIG5_CHARSET);
    const std::wstring face = ChooseFaceFrom(installed, FaceScoreKind::Alternative, false, CHINESEBIG5_CHARSET);
    // Several candidates may carry the chosen name, and each of them is checked. The result
    // depends on the fonts of the machine, so the check tests a property of the face and not a
    // fixed name.
    for (const FontCandidate& c : installed)
        if (c.face == face)
            EXPECT_TRUE(c.cjkNames == 0 || (c.cjkNames & kFaceNamedChinese)) << testing::PrintToString(face);
}

TEST(FontFaces, CoverageCountsFromTheSignature)
{
    FONTSIGNATURE sig = {};
    // Four bits are set but three pages are expected: the top bit marks a symbol set and is not
    // counted.
    sig.fsCsb[0] = 0x00000001u | 0x00000004u | 0x00020000u | 0x80000000u;   // 1252, 1251, 932, a symbol bit
    // Four bits are set here as well; without bits 8 and 27 only bits 0 and 9 remain, hence 2
    // ranges.
    sig.fsUsb[0] = 0x00000001u | 0x00000200u | 0x00000100u | 0x08000000u;   // bits 8 and 27 are masked out
    int pages = 0, ranges = 0;
    GetFontCoverage(sig, pages, ranges);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(ranges, 2);
    // The same variables are passed again, still holding 3 and 2, so the 0 shows that the function
    // overwrites its outputs and does not add to them.
    FONTSIGNATURE none = {};
    GetFontCoverage(none, pages, ranges);
    EXPECT_EQ(ranges, 0);
}

TEST(FontFaces, RealEnumerationFindsAFace)
{
    std::wstring face = ChooseFace(ANSI_CHARSET, FaceScoreKind::Primary, false);
    EXPECT_FALSE(face.empty());
    // Safe to evaluate even after a failed check above, since index 0 of an empty std::wstring is
    // the terminator.
    EXPECT_NE(face[0], L'@');
    EXPECT_EQ(GetCharsetForUILanguage(L"JA"), SHIFTJIS_CHARSET);
    EXPECT_EQ(GetCharsetForUILanguage(L"ZH"), CHINESEBIG5_CHARSET);
    EXPECT_EQ(GetCharsetForUILanguage(L"XX"), DEFAULT_CHARSET);
}

TEST(FontFaces, DefaultDescriptionsOfEveryFontKey)
{
    COptions o;
    // Three distinct made-up names show in each description which face it was built from, with no
    // font enumeration involved. They must be set before SetDefaultFonts, which reads them.
    o.m_strPrimaryFace = L"Prim";
    o.m_strAltFaceSans = L"Sans";
    o.m_strAltFaceSerif = L"Serif";
    o.SetDefaultFonts();
    // The position is the font index, so the order must follow the options' font keys. A new key
    // needs its entry at the matching place; a missing last entry would compile and leave a null
    // pointer.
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
    // These keys are asked for by name, and CalTitle is the one description here that uses the
    // serif face. An unknown key is reported by the return value.
    CString cal, fos;
    EXPECT_TRUE(o.DefaultFontDescription(L"CalTitle", cal));
    EXPECT_EQ(cal, L"Serif;Bold;48pt");
    EXPECT_TRUE(o.DefaultFontDescription(L"FosBody", fos));
    EXPECT_EQ(fos, L"Prim;Normal;7pt");
    EXPECT_FALSE(o.DefaultFontDescription(L"NoSuchKey", fos));
    // With either of these primary faces the dialog font is 9pt. The table above has no SemiBold
    // entry of that size, so the size has to depend on the face name.
    for (const wchar_t* face : {L"Arial Unicode MS", L"Andale WT J"}) {
        o.m_strPrimaryFace = face;
        o.SetDefaultFonts();
        EXPECT_EQ(o.m_fonts[kFontDialogs], CString(face) + L";SemiBold;9pt");
    }
}
