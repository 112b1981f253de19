// db/model/Place.cpp
// Places and the fitting of place texts; see Place.h.
// Invariants:
//  (1) a prepared part's length, abbreviation length and widths always
//      describe its current text and abbreviation;
//  (2) the fitting only ever shows parts in level order, so the separators
//      of left-out levels stay in place;
//  (3) a level shown cut inside its text ends in kCutMark, counted in the
//      characters and pixels it was given, so a cut never reads as a
//      shorter place of its own ("Villefr…", never "Villefra"); levels
//      left out, initials and abbreviations keep their own forms.
// Calls: the name helpers for initials, text measuring, the program's place
// display settings.
#include "db/model/Place.h"

#include "db/model/KyvEvent.h"
#include "db/model/ModelSettings.h"
#include "db/model/TextCheck.h"
#include "text/Unicode.h"
#include "text/NameUtils.h"

#include <algorithm>

IMPLEMENT_SERIAL(CPlace, CKyvObject, 1)

namespace {

const int kMaxPartText = 255;
const int kMaxPartAbbreviation = 63;
const int kMaxPlaceChars = 81;

bool IsWhite(wchar_t ch) { return ch != 0 && UniIsSpace(ch); }

bool IsGivenNamePart(int code) { return code > 100 && code <= 200; }

} // namespace

// ---- CPlace ----------------------------------------------------------------

CPlace& CPlace::CopyFrom(const CPlace& other)
{
    CKyvObject::CopyFrom(other);
    SetText(other.m_text);
    return *this;
}

void CPlace::Serialize(CArchive& ar)
{
    CKyvObject::Serialize(ar);
    if (ar.IsStoring()) ar << m_text;
    else ar >> m_text;
}

int CPlace::SetText(const wchar_t* text, int check, CString* error)
{
    m_text = text;
    if (!check) return 1;
    UINT msg = CheckTypedText(m_text, TypedTextKind::Place);
    if (msg && error) error->LoadString(msg);
    return msg ? 0 : 1;
}

void SplitCommaParts(const wchar_t* text, CString parts[4])
{
    const wchar_t* p = text ? text : L"";
    for (int i = 0; i < 4; ++i) {
        while (IsWhite(*p)) ++p;
        const wchar_t* end = p;
        if (i < 3) while (*end && *end != L',') ++end;
        else end = p + wcslen(p);
        const wchar_t* stop = end;
        while (stop > p && IsWhite(stop[-1])) --stop;
        parts[i] = CString(p, int(stop - p));
        p = *end ? end + 1 : end;
    }
}

// ---- CTextPart -------------------------------------------------------------

void CTextPart::Init(const wchar_t* partText, int partCode, const ITextWidth* measure)
{
    state = 0;
    width = abbrWidth = initialWidth = 0;
    code = partCode;
    text = CString(partText).Left(kMaxPartText);
    AbbreviateToInitials(text, abbreviation);
    abbreviation = abbreviation.Left(kMaxPartAbbreviation);
    bool leadingBlank = false;
    if (code > 100) {
        if (code <= 200) {
            text += L' ';
            abbreviation += L' ';
        } else {
            text = L' ' + text;
            abbreviation = L' ' + abbreviation;
            leadingBlank = true;
        }
    }
    length = text.GetLength();
    abbrLength = abbreviation.GetLength();
    if (!measure) return;
    width = MeasureTextWidth(measure, text);
    abbrWidth = MeasureTextWidth(measure, abbreviation);
    const CString& source = abbrWidth != 0 ? abbreviation : text;
    int at = leadingBlank ? 1 : 0;
    if (at < source.GetLength()) initialWidth = MeasureTextWidth(measure, source.GetString() + at, 1);
    if (code > 100) initialWidth += MeasureTextWidth(measure, L" ", 1);
}

void CTextPart::Truncate(int count, const ITextWidth* measure, int maxWidth)
{
    auto cutTo = [this](int n) {
        text.Truncate(n);
        if (IsGivenNamePart(code) && n > 0) text.SetAt(n - 1, L' ');
        length = text.GetLength();
    };
    if (count < 0) count = 0;
    if (count < length) cutTo(count);
    if (measure) {
        if (maxWidth < 0) maxWidth = 0;
        width = MeasureTextWidth(measure, text);
        while (length > 0 && width > maxWidth) {
            cutTo(length - 1);
            width = MeasureTextWidth(measure, text);
        }
    }
}

wchar_t CTextPart::Initial() const
{
    const CString& source = abbrWidth != 0 ? abbreviation : text;
    int at = code > 200 ? 1 : 0;   // the character after a leading blank
    return at < source.GetLength() ? source[at] : L'\0';
}

CString CTextPart::Shown() const
{
    switch (state) {
    case 1: { wchar_t ch = Initial(); return ch ? CString(ch) : CString(); }
    case 2: return abbreviation;
    case 3: return text;
    default: return CString();
    }
}

CString JoinTextParts(const std::vector<CTextPart>& parts, const wchar_t* separator)
{
    CString out;
    int level = 1;
    for (const CTextPart& part : parts) {
        if (part.state == 0) continue;
        for (int i = level; i < part.code; ++i) out += separator;   // keeps (2)
        level = part.code;
        out += part.Shown();
    }
    return out;
}

// ---- Place fitting ---------------------------------------------------------

namespace {

// Positions (in the list of prepared parts) of the parts other than the main
// one, in the order the display mode adds them.
std::vector<int> OtherPartOrder(int mode, int n)
{
    std::vector<int> order;
    switch (mode) {
    case 1: if (n > 1) order.push_back(n - 1); for (int i = 1; i <= n - 2; ++i) order.push_back(i); break;
    case 2: for (int i = n - 1; i >= 1; --i) order.push_back(i); break;
    case 3: for (int i = n - 2; i >= 0; --i) order.push_back(i); break;
    case 4: if (n > 1) order.push_back(0); for (int i = n - 2; i >= 1; --i) order.push_back(i); break;
    case 5: for (int i = 0; i <= n - 2; ++i) order.push_back(i); break;
    default: for (int i = 1; i < n; ++i) order.push_back(i); break;
    }
    return order;
}

// The level cut so that its text and kCutMark after it take at most count
// characters and, with a measure, maxWidth (keeps (3)); a level that fits
// stays whole. The cut drops trailing blanks and never ends inside a
// surrogate pair. False, with the level untouched, when no character of it
// would be kept.
bool CutLevelWithMark(CTextPart& p, int count, const ITextWidth* measure, int maxWidth)
{
    count = std::max(count, 0);
    maxWidth = std::max(maxWidth, 0);
    if (p.length <= count && (!measure || p.width <= maxWidth))
        return true;
    auto marked = [&p](int keep) { return p.text.Left(keep) + kCutMark; };
    int keep = std::max(0, std::min(p.length, count - kCutMarkLength));
    if (measure) {
        // The longest start that fits with the mark (0 always does).
        int low = 0;
        while (low < keep) {
            const int mid = (low + keep + 1) / 2;
            const CString candidate = marked(mid);
            if (MeasureTextWidth(measure, candidate, candidate.GetLength()) <= maxWidth)
                low = mid;
            else
                keep = mid - 1;
        }
    }
    while (keep > 0 && (IsWhite(p.text[keep - 1]) || IS_HIGH_SURROGATE(p.text[keep - 1])))
        --keep;
    if (keep == 0)
        return false;
    const CString cut = marked(keep);
    p.text = cut;
    p.length = cut.GetLength();
    p.width = MeasureTextWidth(measure, cut, p.length);
    return true;
}

// Running totals of a fitting: characters and pixels spent, the highest
// level whose separators are counted.
struct FitBudget {
    int chars = 0;
    int pixels = 0;
    int level = 1;
    int charLimit = 0;
    int pixelLimit = 0;
    const ITextWidth* measure = nullptr;
    int sepLength = 0;
    int sepWidth = 0;

    // Counts the separators up to the part's level; false when that reaches
    // a limit.
    bool PayGap(int partLevel)
    {
        if (partLevel <= level) return true;
        chars += (partLevel - level) * sepLength;
        pixels += (partLevel - level) * (sepWidth + 1);
        level = partLevel;
        return !(chars >= charLimit || (measure && pixels >= pixelLimit));
    }
    // True when extra characters and pixels stay within the limits (the
    // characters strictly below).
    bool Fits(int extraChars, int extraPixels) const
    {
        return chars + extraChars < charLimit && (!measure || pixels + extraPixels <= pixelLimit);
    }
};

// The room the shortening left is not left empty: the first level, in the
// style's order, that still shows as an initial or an abbreviation shows its
// text cut to the room and marked instead, when that shows at least one
// letter more than the initial or abbreviation it replaces ("Gladsax,
// Kristianstads…, Sweden" or "Gladsax, Kri…, Sweden" rather than
// "Gladsax, KL, Sweden" in a box with room to spare).
void FillWithCutLevel(std::vector<CTextPart>& parts, const std::vector<int>& order, FitBudget& b)
{
    for (int i : order) {
        CTextPart& p = parts[size_t(i)];
        if (p.state != 1 && p.state != 2) continue;
        const int shownLength = p.state == 2 ? p.abbrLength : 1;
        const int shownWidth = p.state == 2 ? p.abbrWidth : p.initialWidth;
        CTextPart cut = p;
        if (CutLevelWithMark(cut, shownLength + (b.charLimit - 1 - b.chars), b.measure,
                             shownWidth + (b.pixelLimit - b.pixels)) &&
            cut.length >= shownLength + 1 + kCutMarkLength) {
            b.chars += cut.length - shownLength;
            b.pixels += cut.width - shownWidth;
            p = cut;
            p.state = 3;
        }
        return;
    }
}

} // namespace

CString FormatPlaceFitted(const CPlace& place, int charLimit, const wchar_t* separator,
                          const ITextWidth* measure, int pixelLimit)
{
    if (!separator) separator = L"";
    charLimit = std::min(charLimit, kMaxPlaceChars);
    CString levels[4];
    SplitCommaParts(place.GetText(), levels);
    int lastLevel = 0;
    for (int i = 0; i < 4; ++i)
        if (!levels[i].IsEmpty()) lastLevel = i + 1;
    if (lastLevel == 0) return CString();
    if (pixelLimit > 10) pixelLimit -= 2;

    std::vector<CTextPart> parts;
    for (int i = 0; i < 4; ++i) {
        if (levels[i].IsEmpty()) continue;
        parts.emplace_back();
        parts.back().Init(levels[i], i + 1, measure);
    }
    const int n = int(parts.size());
    int mode = ModelSettings().m_nFPos;
    if (mode < 0 || mode > 5) mode = 0;

    FitBudget b;
    b.charLimit = charLimit;
    b.pixelLimit = pixelLimit;
    b.measure = measure;
    b.sepLength = int(wcslen(separator));
    b.sepWidth = MeasureTextWidth(measure, separator, b.sepLength);
    CTextPart& main = parts[mode <= 2 ? 0 : n - 1];
    b.level = mode <= 2 ? main.code : lastLevel;
    b.chars = (b.level - 1) * b.sepLength;
    b.pixels = measure ? (b.level - 1) * (b.sepWidth + 1) : 0;

    if (main.length + b.chars >= charLimit || (measure && main.width + b.pixels > pixelLimit) || n == 1) {
        main.state = CutLevelWithMark(main, charLimit - b.chars - 1, measure, pixelLimit - b.pixels) ? 3 : 0;
        return JoinTextParts(parts, separator);
    }
    main.state = 3;
    b.chars += main.length;
    b.pixels += main.width;
    const std::vector<int> order = OtherPartOrder(mode, n);

    // With place abbreviation (the default) the levels other than the main
    // one may show as initials or abbreviations; without it they are shown
    // whole as long as they fit and only the first that does not is cut.
    if (ModelSettings().m_nPlaceAbbreviation) {
        bool fitted = true;
        for (int i : order) {
            CTextPart& p = parts[size_t(i)];
            if (!b.PayGap(p.code)) break;
            if (!b.Fits(1, p.initialWidth)) { fitted = false; break; }
            p.state = 1;
            b.chars += 1;
            b.pixels += p.initialWidth;
        }
        if (fitted) {
            for (int i : order) {
                CTextPart& p = parts[size_t(i)];
                if (p.state != 1) continue;
                if (p.abbrLength > 1) {
                    if (!b.Fits(p.abbrLength - 1, p.abbrWidth - p.initialWidth)) continue;
                    p.state = 2;
                    b.chars += p.abbrLength - 1;
                    b.pixels += p.abbrWidth - p.initialWidth;
                }
                if (p.length > p.abbrLength) {
                    int shownLength = p.state == 2 ? p.abbrLength : 1;
                    int shownWidth = p.state == 2 ? p.abbrWidth : p.initialWidth;
                    if (b.Fits(p.length - shownLength, p.width - shownWidth)) {
                        p.state = 3;
                        b.chars += p.length - shownLength;
                        b.pixels += p.width - shownWidth;
                    }
                }
            }
            FillWithCutLevel(parts, order, b);
        }
    } else {
        for (int i : order) {
            CTextPart& p = parts[size_t(i)];
            if (!b.PayGap(p.code)) break;
            if (!b.Fits(1, p.initialWidth)) break;
            p.state = 3;
            if (b.chars + p.length <= charLimit && (!measure || b.pixels + p.width <= pixelLimit)) {
                b.chars += p.length;
                b.pixels += p.width;
                continue;
            }
            if (!CutLevelWithMark(p, charLimit - b.chars, measure, pixelLimit - b.pixels))
                p.state = 0;
            break;
        }
    }
    return JoinTextParts(parts, separator);
}

CString FormatPlaceFitted(const CKyvEvent* event, int charLimit, const wchar_t* separator,
                          const ITextWidth* measure, int pixelLimit)
{
    if (!event) return CString();
    return FormatPlaceFitted(event->GetPlace(), charLimit, separator, measure, pixelLimit);
}
