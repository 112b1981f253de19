// db/model/IndividualDisplayName.cpp
// Display names of individuals: the primary name fitted into a number of
// characters and, on a device context, a pixel width. When it does not fit,
// given names and suffix words are shortened to abbreviations or initials or
// left out, in a fixed order, while the surname is kept whole as long as
// possible; a number may follow to tell people of the same name apart.
// Invariants:
//  (1) the joined text never exceeds the character limit;
//  (2) a part is shown only in the state the fitting gave it: 0 left out,
//      1 initial, 2 abbreviation, 3 whole (possibly cut) text.
// Calls: the prepared text parts of the place fitting, text measuring, the
// character library's upper-casing, the program's name display settings.
#include "db/model/Individual.h"

#include "db/model/ModelSettings.h"
#include "db/model/TextCheck.h"
#include "text/Unicode.h"
#include "text/NameUtils.h"

#include <vector>

namespace {

// Codes of the prepared name parts: up to 200 before the surname (with a
// blank after them), above 200 after it (with a blank before them).
enum { kCodeGiven1 = 101, kCodeGiven2 = 102, kCodeGiven3 = 103, kCodeTitle = 104,
       kCodeSuffix1 = 201 };

CString SurnameForDisplay(const CIndividual& person)
{
    CString surname = person.GetSurname();
    if (ModelSettings().m_nCapSurname) UniCStringUpper(surname);
    return surname;
}

// Cuts text to count characters, then (with a measure) removes characters from its
// end while it is wider than maxWidth and longer than one character.
void ShortenToFit(CString& text, int count, const ITextWidth* measure, int maxWidth)
{
    if (count < 0) count = 0;
    if (text.GetLength() > count) text.Truncate(count);
    if (!measure) return;
    while (text.GetLength() > 1 && MeasureTextWidth(measure, text) > maxWidth) text.Truncate(text.GetLength() - 1);
}

// The shortening of prepared name parts. chars/pixels: the running totals;
// charLimit: the totals must stay below it; pixelLimit: within it (with a measure only).
void FitNameParts(std::vector<CTextPart>& parts, int chars, int pixels, int charLimit, int pixelLimit, const ITextWidth* measure)
{
    auto fits = [&](int extraChars, int extraPixels) {
        return chars + extraChars < charLimit && (!measure || pixels + extraPixels <= pixelLimit);
    };
    if (ModelSettings().m_nTrim) {
        for (CTextPart& p : parts) {
            if (!fits(2, p.initialWidth)) return;   // later parts stay left out
            p.state = 1;
            chars += 2;
            pixels += p.initialWidth;
        }
        for (CTextPart& p : parts) {
            if (p.abbrLength > 2) {
                if (!fits(p.abbrLength - 2, p.abbrWidth - p.initialWidth)) continue;
                p.state = 2;
                chars += p.abbrLength - 2;
                pixels += p.abbrWidth - p.initialWidth;
            }
            if (p.length > p.abbrLength) {
                int shownLength = p.state == 2 ? p.abbrLength : 2;
                int shownWidth = p.state == 2 ? p.abbrWidth : p.initialWidth;
                if (fits(p.length - shownLength, p.width - shownWidth)) {
                    p.state = 3;
                    chars += p.length - shownLength;
                    pixels += p.width - shownWidth;
                }
            }
        }
        return;
    }
    for (CTextPart& p : parts) {
        if (!fits(2, p.initialWidth)) return;
        p.state = 1;
        const int chars1 = chars + 2;
        const int pixels1 = pixels + p.initialWidth;
        if (p.length <= 2) {
            p.state = 3;
            chars = chars1;
            pixels = pixels1;
            continue;
        }
        if (chars1 + p.length - 2 >= charLimit) {
            p.Truncate(charLimit - chars1 - 2, measure, pixelLimit - pixels1 - p.initialWidth);
            p.state = 3;
            return;
        }
        if (measure && pixels1 + p.width - p.initialWidth > pixelLimit) {
            p.Truncate(charLimit - chars1 + 2, measure, pixelLimit - pixels1 + p.initialWidth);
            p.state = 3;
            return;
        }
        p.state = 3;
        chars = chars1 + p.length - 2;
        pixels = pixels1 + p.width - p.initialWidth;
    }
}

// What a part contributes: before the surname the initial is followed by a
// blank, after it preceded by one.
CString ShownNamePart(const CTextPart& p)
{
    if (p.state != 1) return p.Shown();
    CString initial = p.Shown();
    return p.code <= 200 ? initial + L' ' : L' ' + initial;
}

void PreparePart(std::vector<CTextPart>& parts, const CString& text, int code, const ITextWidth* measure)
{
    if (text.IsEmpty()) return;
    parts.emplace_back();
    parts.back().Init(text, code, measure);
}

} // namespace

CString CIndividual::GetNumberText(int numberOption) const
{
    CString n;
    switch (numberOption) {
    case 1: n.Format(L"-%ld", long(GetRecordNumber())); break;
    case 2: { CString ref = GetIdNumber(); if (!ref.IsEmpty()) n.Format(L"-%s", ref.GetString()); break; }
    case 3: { CString cvn = GetCvn(); if (!cvn.IsEmpty()) n.Format(L"-%s", cvn.GetString()); break; }
    default: break;
    }
    return n;
}

CString CIndividual::FormatDisplayName(int numberOption, int charLimit, int pixelLimit, const ITextWidth* measure) const
{
    CString surname = SurnameForDisplay(*this);
    const CString number = GetNumberText(numberOption);
    const int numberWidth = number.IsEmpty() ? 0 : MeasureTextWidth(measure, number);
    int available = charLimit - number.GetLength();
    if (available < 0) available = 0;
    const int pixelRoom = pixelLimit - numberWidth;

    if (surname.GetLength() >= available) {
        ShortenToFit(surname, available, measure, pixelRoom);
        return surname + number;
    }
    int width = 0;
    if (measure) {
        width = MeasureTextWidth(measure, surname + L' ');
        if (width > pixelRoom) {
            ShortenToFit(surname, surname.GetLength(), measure, pixelRoom);
            return surname + number;
        }
    }

    CString p[9];
    SplitPrimaryName(p);
    std::vector<CTextPart> parts;
    PreparePart(parts, GetTitle(), kCodeTitle, measure);
    if (IsFamilyNameFirst(p[3], p[4])) {   // all given names, surname
        // The given names follow the family name; they are fitted in the
        // same order as before it.
        int code = kCodeSuffix1;
        for (int k : {0, 1, 2, 6, 7, 8}) PreparePart(parts, p[k], code++, measure);
    } else {
        PreparePart(parts, p[0], kCodeGiven1, measure);
        PreparePart(parts, p[1], kCodeGiven2, measure);
        PreparePart(parts, p[2], kCodeGiven3, measure);
        PreparePart(parts, p[6], kCodeSuffix1, measure);
        PreparePart(parts, p[7], kCodeSuffix1 + 1, measure);
        PreparePart(parts, p[8], kCodeSuffix1 + 2, measure);
    }
    FitNameParts(parts, surname.GetLength(), width, available, pixelRoom, measure);

    CString out;
    size_t i = 0;
    for (; i < parts.size() && parts[i].code <= 200; ++i) out += ShownNamePart(parts[i]);
    out += surname;
    for (; i < parts.size(); ++i) out += ShownNamePart(parts[i]);
    out += number;
    return out.Left(charLimit);   // keeps (1)
}

CString CIndividual::FormatNameSurnameFirst(int charLimit, int pixelLimit, const ITextWidth* measure) const
{
    if (charLimit < 1) return CString();
    if (charLimit > 90) charLimit = 90;
    CString surname = SurnameForDisplay(*this);
    if (charLimit < surname.GetLength()) {
        ShortenToFit(surname, charLimit, measure, pixelLimit);
        return surname;
    }
    if (measure && MeasureTextWidth(measure, surname) > pixelLimit) {
        ShortenToFit(surname, surname.GetLength(), measure, pixelLimit);
        return surname;
    }
    surname += L',';
    const int width = MeasureTextWidth(measure, surname + L' ');
    if (surname.GetLength() > charLimit || (measure && width >= pixelLimit)) {
        surname.Truncate(surname.GetLength() - 1);
        return surname;
    }

    CString p[9];
    SplitPrimaryName(p);
    std::vector<CTextPart> parts;
    int code = kCodeSuffix1;
    for (int k : {0, 1, 2, 6, 7, 8}) {
        if (p[k].IsEmpty()) continue;
        PreparePart(parts, p[k], code++, measure);
    }
    FitNameParts(parts, surname.GetLength(), width, charLimit, pixelLimit, measure);

    CString out = surname;
    for (const CTextPart& part : parts) out += ShownNamePart(part);
    return out.Left(charLimit);
}

CString CIndividual::FormatSortName() const
{
    CString out = GetSurname() + L", " + GetFirstGivenName() + L" ";
    CString second = GetSecondGivenName();
    out += second.Left(2);
    return out;
}

// Given names and suffix for the simple name texts: without given names the
// suffix stands in their place, once.
void CIndividual::GivenAndSuffix(CString& given, CString& suffix) const
{
    CString surname;
    SplitNameAtSlashes(GetNameText(kNamePrimary), given, surname, suffix);
    if (given.IsEmpty()) {
        given = suffix;
        suffix.Empty();
    }
}

CString CIndividual::FormatSurnameGiven() const
{
    CString given, suffix;
    GivenAndSuffix(given, suffix);
    CString out = GetSurname() + L",";
    if (!given.IsEmpty()) out += L" " + given;
    if (!suffix.IsEmpty()) out += L" " + suffix;
    return out;
}

CString CIndividual::GetNameAndNumber(int numberOption, int capitals) const
{
    CString surname = GetSurname();
    if (capitals) UniCStringUpper(surname);
    CString given, suffix;
    GivenAndSuffix(given, suffix);
    const CString title = GetTitle();
    const bool familyFirst = IsFamilyNameFirst(given, surname);
    const CString* const parts[4] = {&title, familyFirst ? &surname : &given, familyFirst ? &given : &surname, &suffix};
    CString out;
    for (const CString* part : parts) {
        if (part->IsEmpty()) continue;
        if (!out.IsEmpty()) out += L' ';
        out += *part;
    }
    return out + GetNumberText(numberOption);
}
