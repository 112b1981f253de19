// exchange/ExportDestinations.cpp
// The destination positions of the export dialog (see ExportDestinations.h).
#include "exchange/ExportDestinations.h"

#include "exchange/GedcomCharset.h"
#include "lang/ids/temple.h"

namespace {

// Rows are indexed by position and must stay in step with kRules. The two kDestTemple rows differ
// only in character set: position 5 writes ANSEL, position 6 UTF-8.
const ExportPosition kPositions[kExportPositions] = {
    {kDestGeneral, 1, 0},  {kDestNoUid, 1, 2},  {kDestVersion3, 1, 2},  {kDestNoDefinitions, 0, 2},
    {kDestArchive, 1, 0},  {kDestTemple, 1, 2}, {kDestTemple, 1, 0},    {kDestHandheld, 1, 2},
    {kDestOther, 1, -1},
};

// Per position and box (ExportBox order): K kept, A as it is, C checked,
// U unchecked; E enabled, D disabled, O enabled only with ordinances shown.
struct Rule {
    const char* checks;
    const char* enables;
};
// Each string needs one letter per box. In row 4, "CCCCUCCU" with "EDEEDEDE" checks and locks the
// submitter box, while the living box starts unchecked but can be changed.
const Rule kRules[kExportPositions] = {
    {"AKAAKKKK", "EEEEEEOE"}, {"AKAAKKKK", "EEEEEEOE"}, {"KKKKUKKK", "EEEEDEOE"},
    {"AKAAUKKK", "EEEEDEOE"}, {"CCCCUCCU", "EDEEDEDE"}, {"UCUUUUCC", "EDEEDEDE"},
    {"UCUUUUCC", "EDEEDEDE"}, {"KUUKUUKK", "EDDEDDOE"}, {"AKAAKKKK", "EEEEEEOE"},
};

} // namespace

const ExportPosition& GetExportPosition(int position)
{
    return kPositions[position >= 0 && position < kExportPositions ? position : 0];
}

void ApplyExportPosition(int position, const bool members[kBoxCount], bool showOrdinances, ExportBoxes& boxes)
{
    // A position outside 0 to 8 falls back to row 0, as in GetExportPosition.
    const Rule& r = kRules[position >= 0 && position < kExportPositions ? position : 0];
    for (int b = 0; b < kBoxCount; ++b) {
        switch (r.checks[b]) {
        case 'K': boxes.checked[b] = members[b]; break;
        case 'C': boxes.checked[b] = true; break;
        case 'U': boxes.checked[b] = false; break;
        default: break;
        }
        boxes.enabled[b] = r.enables[b] == 'E' || (r.enables[b] == 'O' && showOrdinances);
    }
    // Must follow the loop: rows 4 to 6 check the ordinances box, and K may restore it as checked.
    if (!showOrdinances) {
        boxes.checked[kBoxOrdinances] = false;
        boxes.enabled[kBoxOrdinances] = false;
    }
}

UINT CharacterSetQuestion(int position, int charset)
{
    // Position 8 has -1 in the table, which would otherwise reach the default and ask about ANSEL.
    const int used = position == kPositionOther ? charset : GetExportPosition(position).charset;
    switch (used) {
    case kGedcomUtf8: case kGedcomUnicode: return 0;
    case kGedcomAnsi: return IDS_EXPORT_CHARSET_ANSI;
    default: return IDS_EXPORT_CHARSET_ANSEL;
    }
}

bool IsSubmitterComplete(const std::wstring texts[9])
{
    const std::wstring& second = texts[2];
    // With no third address line, "York, UK" as the second passes, but "York" and "A," fail.
    return !texts[0].empty() && !texts[1].empty() &&
           (!texts[3].empty() || (second.size() > 2 && second.find_first_of(L" ,") != std::wstring::npos));
}
