// ui/OptionsFonts.cpp
// The options record's font faces and the default font descriptions of
// every key of section "Font": "%s;%s;%dpt" with a face chosen at start-up
// (ui/FontFaces.h), a weight name and a point size fixed per key.
#include "ui/Options.h"

#include <cwchar>

#include "ui/FontDescription.h"
#include "ui/FontFaces.h"
#include "ui/KyvDialog.h"

namespace {

enum FaceKind { kPrimary, kSans, kSerif };
const int kNormal = 4, kSemiBold = 6, kBold = 7;

struct DefaultFont {
    const wchar_t* key;
    int weight;     // weight index 0..9 (weight / 100)
    int points;
    FaceKind face;
};

// Every font key of section "Font" with its default; "Dialogs" grows to 9
// points for two faces (DialogPoints).
const DefaultFont kDefaults[] = {
    {L"PedSized", kNormal, 11, kPrimary},   {L"Dialogs", kSemiBold, 8, kPrimary},
    {L"NotesEdit", kNormal, 9, kPrimary},   {L"NotesRpt", kNormal, 9, kPrimary},
    {L"PedHdrs", kBold, 8, kPrimary},       {L"PedTitle", kBold, 20, kSans},
    {L"PedPrim", kBold, 9, kPrimary},       {L"PedName", kBold, 9, kPrimary},
    {L"PedData", kNormal, 8, kPrimary},     {L"FgrTitle", kBold, 16, kPrimary},
    {L"FgrParent", kBold, 12, kPrimary},    {L"FgrChild", kBold, 11, kPrimary},
    {L"FgrData", kNormal, 9, kPrimary},
    {L"AncMain", kBold, 14, kPrimary},      {L"DescMain", kBold, 14, kPrimary},
    {L"AncStdMain", kBold, 14, kPrimary},   {L"DescStdMain", kBold, 14, kPrimary},
    {L"AncGen", kNormal, 11, kPrimary},     {L"DescGen", kNormal, 11, kPrimary},
    {L"AncPrim", kBold, 10, kPrimary},      {L"DescPrim", kBold, 10, kPrimary},
    {L"AncStdPrim", kBold, 10, kPrimary},   {L"DescStdPrim", kBold, 10, kPrimary},
    {L"AncOther", kNormal, 9, kPrimary},    {L"DescOther", kNormal, 9, kPrimary},
    {L"AncStdOther", kNormal, 9, kPrimary}, {L"DescStdOther", kNormal, 9, kPrimary},
    {L"ScrapTitle", kBold, 14, kPrimary},   {L"ScrapCaption", kNormal, 10, kPrimary},
    {L"ScrapFN", kNormal, 10, kPrimary},    {L"ScrapDesc", kNormal, 10, kPrimary},
    {L"ListTitle", kBold, 14, kPrimary},    {L"ListHead", kBold, 10, kPrimary},
    {L"ListBody", kNormal, 10, kPrimary},   {L"ListIndex", kNormal, 10, kPrimary},
    {L"FosTitle", kBold, 13, kPrimary},     {L"FosHead", kNormal, 7, kPrimary},
    {L"FosBody", kNormal, 7, kPrimary},     {L"FosIndex", kNormal, 7, kPrimary},
    {L"CalTitle", kBold, 48, kSerif},       {L"CalDays", kBold, 15, kSerif},
    {L"CalDate", kBold, 12, kSerif},        {L"CalText", kNormal, 8, kPrimary},
};

CString Describe(const CString& face, int weightIndex, int points)
{
    CString out;
    out.Format(L"%s;%s;%dpt", (LPCWSTR)face, GetFontWeightName(weightIndex * 100), points);
    return out;
}

} // namespace

void COptions::InitFontFaces()
{
    const BYTE codePageSet = GetCharsetForCodePage();
    // The alternative faces follow the user-interface language (the wide
    // family of the system; the 8-bit family would use the code page).
    const BYTE languageSet = GetCharsetForUILanguage(ReadLanguageUISetting());
    // One enumeration serves every face of the same character set.
    const std::vector<FontCandidate> pageFonts = EnumerateFaceCandidates(codePageSet);
    const std::vector<FontCandidate> languageFonts =
        languageSet == codePageSet ? pageFonts : EnumerateFaceCandidates(languageSet);
    m_strPrimaryFace = ChooseFaceFrom(pageFonts, FaceScoreKind::Primary, false, codePageSet).c_str();
    m_strAltFaceSans = ChooseFaceFrom(languageFonts, FaceScoreKind::Alternative, false, languageSet).c_str();
    m_strAltFaceSerif = ChooseFaceFrom(languageFonts, FaceScoreKind::Alternative, true, languageSet).c_str();
    m_nCharSet = codePageSet;
}

CString COptions::FormatFontDescription(int weightIndex, int points) const
{
    return Describe(m_strPrimaryFace, weightIndex, points);
}

CString COptions::FormatAltFontDescription(int weightIndex, int points, bool serif) const
{
    return Describe(GetAlternativeFace(serif), weightIndex, points);
}

bool COptions::DefaultFontDescription(const wchar_t* key, CString& out) const
{
    for (const DefaultFont& d : kDefaults) {
        if (wcscmp(d.key, key) != 0)
            continue;
        int points = d.points;
        if (wcscmp(key, L"Dialogs") == 0 &&
            (m_strPrimaryFace == L"Arial Unicode MS" || m_strPrimaryFace == L"Andale WT J"))
            points = 9;
        out = d.face == kPrimary ? FormatFontDescription(d.weight, points)
                                 : FormatAltFontDescription(d.weight, points, d.face == kSerif);
        return true;
    }
    return false;
}

void COptions::SetDefaultFonts()
{
    for (int i = 0; i < kOptionsFontCount; ++i)
        DefaultFontDescription(GetOptionsFontKey(i), m_fonts[i]);
}
