// ui/FontDescription.cpp
// Reading and writing font descriptions (see the header; keeps (1), (2)).
#include "ui/FontDescription.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "ui/Options.h"

namespace {

// Turns the settings text of a font into face, size, weight and italic values, and back. The
// weight table serves both directions: an entry's index times 100 is its weight, so the order of
// the names must not change. ParseFontDescription cuts the text up with GetField; when the second
// field is absent, it goes on with the text of GetDefaultFontDescription, which
// FormatFontDescription builds in the same layout.
const wchar_t* const kWeightNames[] = {
    L"Default", L"Thin", L"ExtraLight", L"Light", L"Normal",
    L"Medium", L"SemiBold", L"Bold", L"ExtraBold", L"Heavy",
};
const int kWeightCount = (int)(sizeof kWeightNames / sizeof kWeightNames[0]);
const int kDefaultPoints = 10;


// Field i (0-based) of a semicolon-separated text; false when absent.
bool GetField(const CString& text, int index, CString& field)
{
    // For "Arial;Bold Italic;12pt" and index 1, start moves past the semicolon at 5 to 6 and the
    // field ends before the one at 17. An empty field still counts as present.
    int start = 0;
    for (int i = 0; i < index; ++i) {
        int semi = text.Find(L';', start);
        if (semi < 0)
            return false;
        start = semi + 1;
    }
    int end = text.Find(L';', start);
    field = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
    return true;
}

} // namespace

CString GetDefaultFontFace()
{
    const CString& face = GetOptions().m_strPrimaryFace;
    return face.IsEmpty() ? CString(L"Arial") : face;
}

const wchar_t* GetFontWeightName(int weight)
{
    int index = weight / 100;
    if (index < 0)
        index = 0;
    if (index >= kWeightCount)
        index = kWeightCount - 1;
    return kWeightNames[index];
}

CString GetDefaultFontDescription()
{
    CString desc;
    FormatFontDescription(desc, GetDefaultFontFace(), kDefaultPoints * 10, 400, FALSE);
    return desc;
}

void ParseFontDescription(const wchar_t* desc, CString& face, int* size, int* weight,
                          BYTE* italic, HDC dc)
{
    CString text(desc);
    CString styleField;
    if (!GetField(text, 1, styleField)) {
        text = GetDefaultFontDescription();
        CString message;
        message.Format(IDS_FONT_DESCRIPTION_INVALID, text);
        if (HasAppMessageFunction())   // keeps (1): once per reading
            ShowMessage(message, MB_OK);
        GetField(text, 1, styleField);
    }
    GetField(text, 0, face);

    if (size) {
        CString sizeField;
        int points = kDefaultPoints;
        if (GetField(text, 2, sizeField)) {
            // "12pt" is cut at the p to give 12, which a dc of 96 pixels per inch turns into 12 *
            // 96 / 72 = 16. With nothing before the p, the size stays at 10 points.
            int p = sizeField.Find(L'p');
            CString digits = p < 0 ? sizeField : sizeField.Left(p);
            digits.Trim();
            if (!digits.IsEmpty())
                points = _wtoi(digits);
        }
        if (dc)
            points = points * GetDeviceCaps(dc, LOGPIXELSY) / 72;
        *size = points;
    }

    int pos = 0;
    CString word = styleField.Tokenize(L" ", pos);
    if (weight) {
        *weight = 400;
        for (int i = 0; i < kWeightCount; ++i)
            if (word == kWeightNames[i]) {
                *weight = i * 100;
                break;
            }
    }
    if (italic) {
        // A negative pos means that the style field held no word at all, so there is no second one
        // to look for.
        CString second = pos >= 0 ? styleField.Tokenize(L" ", pos) : CString();
        *italic = second == L"Italic" ? 255 : 0;
    }
}

void FormatFontDescription(CString& out, const wchar_t* face, int tenths, int weight, BOOL italic)
{
    CString style;
    style.Format(L"%s;%s", face ? face : L"", GetFontWeightName(weight));
    if (italic)
        style += L" Italic";
    out.Format(L"%s;%dpt", style, tenths / 10);
}

void FontDescriptionToDisplayText(const wchar_t* desc, CString& out)
{
    out = desc;
    out.Replace(L';', L' ');
}
