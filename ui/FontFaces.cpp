// ui/FontFaces.cpp
// Scoring and choice of font faces (see FontFaces.h); keeps (1) to (4).
#include "ui/FontFaces.h"

#include <algorithm>
#include <vector>

#include "afx/ByteOrder.h"

namespace {

// Picks a font face for a character set by enumerating the installed fonts, measuring each one and
// letting them compete on a bit score. EnumerateFaceCandidates runs CollectFont for each font,
// which fills a FontCandidate with metrics, coverage counts and name languages. ChooseFaceFrom
// then offers the candidates one by one to OfferFaceCandidate, which keeps the leader in a
// FaceChoice. Two of the bits compare a candidate with the current leader, so a score has meaning
// only within one run, and the order of the candidates can affect the result.
int CountBits(DWORD v)
{
    int n = 0;
    // Each round clears the lowest set bit, so the loop runs once per set bit: 1100 becomes 1000,
    // then 0, giving 2.
    for (; v; v &= v - 1)
        ++n;
    return n;
}

bool IsVertical(const std::wstring& face) { return !face.empty() && face[0] == L'@'; }

// One relative criterion (1): sets `bit` in the candidate's score and the
// stored best score as the counts compare.
void RelativeBit(unsigned& score, unsigned& best, int candidate, int bestCount, unsigned bit)
{
    // With 12 code pages against the leader's 9, the candidate gains the bit and the leader loses
    // it; with 5 against 9, only the leader has it.
    if (candidate == bestCount) {
        score |= bit;
        best |= bit;
    } else if (candidate > bestCount) {
        score |= bit;
        best &= ~bit;
    } else {
        best |= bit;
    }
}

// Holds the value of each criterion for one kind of score, so the same tests serve both kinds. A
// value of 0 switches a criterion off.
struct ScoreBits {
    unsigned trueType, variable, vector, notDevice, proportion, weight, notFancy, codePages, notModern,
        ranges, preferred, swissOrRoman;
};

// The values are matched to the fields by position, so a change in the order of ScoreBits must be
// made in both tables. Each bit outweighs all lower ones together: 0x080 beats 0x07F.
const ScoreBits kPrimaryBits = {0x800, 0x400, 0x200, 0x100, 0x080, 0x040, 0x020, 0x010, 0x008, 0x004, 0x002, 0x001};
// The alternative score has no proportion bit (0).
const ScoreBits kAlternativeBits = {0x400, 0x200, 0x100, 0x080, 0, 0x040, 0x008, 0x004, 0x002, 0x001, 0x020, 0x010};

} // namespace

unsigned OfferFaceCandidate(FaceChoice& choice, const FontCandidate& c, FaceScoreKind kind, bool preferSerif)
{
    // Leaving before the relative bits are compared keeps a rejected face from altering the
    // leader's stored score.
    if (c.lacksBasicLatin)
        return 0;   // keeps (3)
    const ScoreBits& b = kind == FaceScoreKind::Primary ? kPrimaryBits : kAlternativeBits;
    const int family = c.pitchAndFamily & 0xF0;
    const bool outline = c.hasOutline && !IsVertical(c.face);
    const int codePages = outline ? c.codePages : 0;
    const int ranges = outline ? c.unicodeRanges : 0;
    unsigned score = 0;
    if (c.fontType == TRUETYPE_FONTTYPE && !IsVertical(c.face)) score |= b.trueType;
    if (c.pitchAndFamily & TMPF_FIXED_PITCH) score |= b.variable;   // the flag's set state means variable pitch
    if (c.pitchAndFamily & TMPF_VECTOR) score |= b.vector;
    if (!(c.pitchAndFamily & TMPF_DEVICE)) score |= b.notDevice;
    if (outline && c.panoseProportion >= 2 && c.panoseProportion <= 4) score |= b.proportion;
    if (outline && c.weight == 400 && c.panoseWeight >= 5 && c.panoseWeight <= 9) score |= b.weight;
    if (family != FF_DECORATIVE && family != FF_SCRIPT) score |= b.notFancy;
    if (family != FF_MODERN) score |= b.notModern;
    if (family == (preferSerif ? FF_ROMAN : FF_SWISS)) score |= b.preferred;
    if (family == FF_SWISS || family == FF_ROMAN) score |= b.swissOrRoman;
    // Both calls may change choice.score, so they must come before the comparison below. The
    // change stays even when the candidate loses.
    RelativeBit(score, choice.score, codePages, choice.codePages, b.codePages);
    RelativeBit(score, choice.score, ranges, choice.unicodeRanges, b.ranges);
    // The first face scored always wins over an empty choice: it gets both relative bits, and no
    // family is modern and decorative or script at once, so at least one further bit is set.
    if (score > choice.score) {
        choice.face = c.face;
        choice.score = score;
        choice.codePages = codePages;
        choice.unicodeRanges = ranges;
    }
    return score;
}

void GetFontCoverage(const FONTSIGNATURE& sig, int& codePages, int& unicodeRanges)
{
    // Code pages 1252, 1250, 1251, 1253-1258 (bits 0-8) and 874, 932, 936,
    // 949, 950, 1361 (bits 16-21) of the code-page field.
    codePages = CountBits(sig.fsCsb[0] & 0x003F01FFu);
    unicodeRanges = 0;
    if (sig.fsUsb[0] || sig.fsUsb[1] || sig.fsUsb[2])
        unicodeRanges = CountBits(sig.fsUsb[0] & 0xF7FFAEFFu) + CountBits(sig.fsUsb[1] & 0xEBFF001Eu) +
                        CountBits(sig.fsUsb[2] & 0x000FFFDBu);
}

BYTE ReadCjkNameLanguages(const BYTE* table, size_t size)
{
    if (!table || size < 6)
        return 0;
    const size_t count = be::GetU16BE(table + 2);
    BYTE named = 0;
    // A record is read only if it ends inside the table: 30 bytes hold two records, even when the
    // count says five.
    for (size_t i = 0; i < count && 6 + 12 * (i + 1) <= size; ++i) {
        const BYTE* r = table + 6 + 12 * i;
        const unsigned platform = be::GetU16BE(r), language = be::GetU16BE(r + 4), id = be::GetU16BE(r + 6);
        if (platform != 3 || (id != 1 && id != 4 && id != 16))
            continue;
        // The low ten bits drop the regional part, so 0x0804 and 0x0404 both give 0x04, Chinese.
        switch (language & 0x3FF) {   // the primary language
        case 0x11: named |= kFaceNamedJapanese; break;
        case 0x04: named |= kFaceNamedChinese; break;
        case 0x12: named |= kFaceNamedKorean; break;
        default: break;
        }
    }
    return named;
}

BYTE CjkNameLanguageOfCharset(BYTE charset)
{
    switch (charset) {
    case SHIFTJIS_CHARSET: return kFaceNamedJapanese;
    case GB2312_CHARSET:
    case CHINESEBIG5_CHARSET: return kFaceNamedChinese;
    case HANGUL_CHARSET: return kFaceNamedKorean;
    default: return 0;
    }
}

namespace {

// The kFaceNamed* bits of the face selected into dc (4).
BYTE ReadSelectedCjkNames(HDC dc)
{
    // GetFontData expects the tag's first letter in the lowest byte.
    const DWORD kNameTag = 'n' | 'a' << 8 | 'm' << 16 | (DWORD)'e' << 24;
    const DWORD size = ::GetFontData(dc, kNameTag, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0)
        return 0;
    std::vector<BYTE> table(size);
    const DWORD got = ::GetFontData(dc, kNameTag, 0, table.data(), size);
    return got == GDI_ERROR ? 0 : ReadCjkNameLanguages(table.data(), std::min<size_t>(got, size));
}

struct EnumState {
    HDC dc;
    std::vector<FontCandidate> candidates;
};

// PANOSE numbers of the bold form of a face, read through a font made with
// its full name (2).
void ReadOutline(HDC dc, const wchar_t* fullName, FontCandidate& c)
{
    LOGFONTW lf = {};
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, fullName, LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    if (!font)
        return;
    HGDIOBJ old = SelectObject(dc, font);
    UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    // The metrics are followed by name strings, so the buffer takes the size reported and not that
    // of the structure.
    if (size >= sizeof(OUTLINETEXTMETRICW)) {
        std::vector<BYTE> buf(size);
        auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buf.data());
        if (GetOutlineTextMetricsW(dc, size, otm)) {
            c.hasOutline = true;
            c.panoseProportion = otm->otmPanoseNumber.bProportion;
            c.panoseWeight = otm->otmPanoseNumber.bWeight;
        }
    }
    // A character without a glyph is marked 0xFFFF. If the call fails, the face is not counted as
    // lacking Latin.
    WORD glyphs[6] = {};
    if (GetGlyphIndicesW(dc, L"AZaz09", 6, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == 6)
        for (WORD g : glyphs)
            c.lacksBasicLatin = c.lacksBasicLatin || g == 0xFFFF;
    // This reads whatever font is selected, so it must come before the old font is put back.
    c.cjkNames = ReadSelectedCjkNames(dc);
    // A font must be out of the dc before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
}

int CALLBACK CollectFont(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM param)
{
    auto* st = reinterpret_cast<EnumState*>(param);
    const auto* elf = reinterpret_cast<const ENUMLOGFONTEXW*>(lf);
    const auto* ntm = reinterpret_cast<const NEWTEXTMETRICEXW*>(tm);
    FontCandidate c;
    c.face = lf->lfFaceName;
    c.fontType = type;
    c.pitchAndFamily = tm->tmPitchAndFamily;
    c.weight = tm->tmWeight;
    if ((type & TRUETYPE_FONTTYPE) && !IsVertical(c.face)) {
        GetFontCoverage(ntm->ntmFontSig, c.codePages, c.unicodeRanges);
        ReadOutline(st->dc, elf->elfFullName[0] ? elf->elfFullName : lf->lfFaceName, c);
        // Coverage was taken from the signature before the outline was tried; without an outline
        // it is set back to 0.
        if (!c.hasOutline)
            c.codePages = c.unicodeRanges = 0;
    }
    st->candidates.push_back(c);
    return 1;
}

} // namespace

std::vector<FontCandidate> EnumerateFaceCandidates(BYTE charset)
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return {};
    EnumState st{dc, {}};
    LOGFONTW lf = {};
    lf.lfCharSet = charset;
    EnumFontFamiliesExW(dc, &lf, CollectFont, reinterpret_cast<LPARAM>(&st), 0);
    ReleaseDC(nullptr, dc);
    return st.candidates;
}

// Keeps (4): first without the faces named for another CJK language only,
// then, when that leaves no face, with every face.
std::wstring ChooseFaceFrom(const std::vector<FontCandidate>& candidates, FaceScoreKind kind, bool preferSerif,
                            BYTE charset)
{
    const BYTE own = CjkNameLanguageOfCharset(charset);
    FaceChoice choice;
    // For SHIFTJIS_CHARSET own is 1: a face with cjkNames 2 (Chinese only) is held back, while 0
    // (no such names) and 3 (Japanese and Chinese) are offered. A character set outside these
    // languages goes straight to the single pass over all faces.
    if (own) {
        for (const FontCandidate& c : candidates)
            if (!c.cjkNames || (c.cjkNames & own))
                OfferFaceCandidate(choice, c, kind, preferSerif);
        if (!choice.face.empty())
            return choice.face;
        choice = FaceChoice();
    }
    for (const FontCandidate& c : candidates)
        OfferFaceCandidate(choice, c, kind, preferSerif);
    return choice.face;
}

std::wstring ChooseFace(BYTE charset, FaceScoreKind kind, bool preferSerif)
{
    return ChooseFaceFrom(EnumerateFaceCandidates(charset), kind, preferSerif, charset);
}

BYTE GetCharsetForUILanguage(const std::wstring& code)
{
    static const struct { const wchar_t* code; BYTE charset; } table[] = {
        {L"EN", ANSI_CHARSET}, {L"DE", ANSI_CHARSET}, {L"SV", ANSI_CHARSET}, {L"ES", ANSI_CHARSET},
        {L"FR", ANSI_CHARSET}, {L"PT", ANSI_CHARSET}, {L"JA", SHIFTJIS_CHARSET}, {L"ZH", CHINESEBIG5_CHARSET},
        {L"KO", HANGUL_CHARSET},
    };
    // The comparison is exact, so a lower-case code falls through to DEFAULT_CHARSET.
    for (const auto& e : table)
        if (code == e.code)
            return e.charset;
    return DEFAULT_CHARSET;
}
