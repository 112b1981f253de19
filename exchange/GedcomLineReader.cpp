// exchange/GedcomLineReader.cpp
// The GEDCOM line reader and its tag table (GedcomLineReader.h).
#include "exchange/GedcomLineReader.h"

#include "base/CoreServices.h"
#include "base/DiskMedium.h"
#include "exchange/GedcomCharset.h"
#include "lang/KyvRes.h"
#include "text/Unicode.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <unordered_map>

namespace {


struct TagRow {
    const wchar_t* text;
    int code;
};

// Every tag text with its code: the short tag, the long name and aliases.
const TagRow kTagRows[] = {
    {L"ABBR", 1}, {L"ABBREVIATION", 1}, {L"ADDR", 2}, {L"ADDRESS", 2}, {L"ADDRESS1", 3}, {L"ADDRESS2", 4},
    {L"ADOP", 5}, {L"ADOPTION", 5}, {L"ADR1", 3}, {L"ADR2", 4}, {L"ADULT_CHRISTENING", 31}, {L"AGE", 7},
    {L"AGENCY", 8}, {L"AGNC", 8}, {L"ALIA", 9}, {L"ALIAS", 9}, {L"ANCE", 10}, {L"ANCESTORS", 10},
    {L"ANCES_INTEREST", 11}, {L"ANCI", 11}, {L"ANNULMENT", 12}, {L"ANUL", 12}, {L"ASSO", 13},
    {L"ASSOCIATES", 13}, {L"AUTH", 14}, {L"AUTHOR", 14}, {L"BAPL", 15}, {L"BAPM", 16}, {L"BAPTISM", 16},
    {L"BAPTISM_ORV", 15}, {L"BARM", 17}, {L"BAR_MITZVAH", 17}, {L"BASM", 18}, {L"BAS_MITZVAH", 18},
    {L"BINARY_OBJECT", 21}, {L"BIRT", 19}, {L"BIRTH", 19}, {L"BLES", 20}, {L"BLESSING", 20}, {L"BLOB", 21},
    {L"BURI", 22}, {L"BURIAL", 22}, {L"CALL_NUMBER", 23}, {L"CALN", 23}, {L"CAST", 24}, {L"CASTE", 24},
    {L"CAUS", 25}, {L"CAUSE", 25}, {L"CENS", 26}, {L"CENSUS", 26}, {L"CHAN", 27}, {L"CHANGE", 27},
    {L"CHAR", 28}, {L"CHARACTER", 28}, {L"CHIL", 29}, {L"CHILD", 29}, {L"CHILDREN_COUNT", 83}, {L"CHR", 30},
    {L"CHRA", 31}, {L"CHRISTENING", 30}, {L"CITY", 32}, {L"CONC", 33}, {L"CONCATENATION", 33}, {L"CONF", 34},
    {L"CONFIRMATION", 34}, {L"CONFIRMATION_L", 35}, {L"CONL", 35}, {L"CONT", 36}, {L"CONTINUED", 36},
    {L"COPR", 37}, {L"COPYRIGHT", 37}, {L"CORP", 38}, {L"CORPORATE", 38}, {L"COUNTRY", 40}, {L"CREM", 39},
    {L"CREMATION", 39}, {L"CTRY", 40}, {L"CVN", 6}, {L"DATA", 41}, {L"DATE", 42}, {L"DEAT", 43}, {L"DEATH", 43},
    {L"DESC", 44}, {L"DESCENDANTS", 44}, {L"DESCENDANT_INT", 45}, {L"DESI", 45}, {L"DEST", 46},
    {L"DESTINATION", 46}, {L"DIV", 47}, {L"DIVF", 48}, {L"DIVORCE", 47}, {L"DIVORCE_FILED", 48}, {L"DSCR", 49},
    {L"EDUC", 50}, {L"EDUCATION", 50}, {L"EMAIL", 51}, {L"EMIG", 52}, {L"EMIGRATION", 52}, {L"ENDL", 53},
    {L"ENDOWMENT", 53}, {L"ENGA", 54}, {L"ENGAGEMENT", 54}, {L"EVEN", 55}, {L"EVENT", 55}, {L"FAM", 56},
    {L"FAMC", 57}, {L"FAMF", 58}, {L"FAMILY", 56}, {L"FAMILY_CHILD", 57}, {L"FAMILY_FILE", 58},
    {L"FAMILY_SPOUSE", 59}, {L"FAMS", 59}, {L"FATH", 191}, {L"FCOM", 60}, {L"FILE", 61},
    {L"FIRST_COMMUNION", 60}, {L"FONE", 62}, {L"FORM", 63}, {L"FORMAT", 63}, {L"GEDC", 64}, {L"GEDCOM", 64},
    {L"GIVEN_NAME", 65}, {L"GIVN", 65}, {L"GRAD", 66}, {L"GRADUATION", 66}, {L"HEAD", 67}, {L"HEADER", 67},
    {L"HUSB", 68}, {L"HUSBAND", 68}, {L"IDENT_NUMBER", 69}, {L"IDNO", 69}, {L"IMMI", 70}, {L"IMMIGRATION", 70},
    {L"INDI", 71}, {L"INDIVIDUAL", 71}, {L"LANG", 72}, {L"LANGUAGE", 72}, {L"LEGA", 73}, {L"LEGATEE", 73},
    {L"MARB", 74}, {L"MARC", 75}, {L"MARL", 76}, {L"MARR", 77}, {L"MARRIAGE", 77}, {L"MARRIAGE_BANN", 74},
    {L"MARRIAGE_COUNT", 85}, {L"MARR_CONTRACT", 75}, {L"MARR_LICENSE", 76}, {L"MARR_SETTLEMENT", 78},
    {L"MARS", 78}, {L"MEDI", 79}, {L"MEDIA", 79}, {L"MOTH", 192}, {L"NAME", 80}, {L"NAME_PREFIX", 87},
    {L"NAME_SUFFIX", 88}, {L"NATI", 81}, {L"NATIONALITY", 81}, {L"NATU", 82}, {L"NATURALIZATION", 82},
    {L"NCHI", 83}, {L"NICK", 84}, {L"NICKNAME", 84}, {L"NMR", 85}, {L"NOTE", 86}, {L"NPFX", 87}, {L"NSFX", 88},
    {L"OBJE", 89}, {L"OBJECT", 89}, {L"OCCU", 90}, {L"OCCUPATION", 90}, {L"ODM", 193}, {L"ORDI", 91},
    {L"ORDINANCE", 91}, {L"ORDINATION", 92}, {L"ORDN", 92}, {L"PAGE", 93}, {L"PEDI", 94}, {L"PEDIGREE", 94},
    {L"PHON", 95}, {L"PHONE", 95}, {L"PHY_DESCRIPTION", 49}, {L"PLAC", 96}, {L"PLACE", 96}, {L"POST", 97},
    {L"POSTAL_CODE", 97}, {L"PROB", 98}, {L"PROBATE", 98}, {L"PROP", 99}, {L"PROPERTY", 99}, {L"PUBL", 100},
    {L"PUBLICATION", 100}, {L"QUALITY_OF_DATA", 101}, {L"QUAY", 101}, {L"REC_FILE_NUMBER", 109},
    {L"REC_ID_NUMBER", 110}, {L"REFERENCE", 102}, {L"REFN", 102}, {L"RELA", 103}, {L"RELATIONSHIP", 103},
    {L"RELI", 104}, {L"RELIGION", 104}, {L"REPO", 105}, {L"REPOSITORY", 105}, {L"RESI", 106},
    {L"RESIDENCE", 106}, {L"RESN", 107}, {L"RESTRICTION", 107}, {L"RETI", 108}, {L"RETIREMENT", 108},
    {L"RFN", 109}, {L"RIN", 110}, {L"ROLE", 112}, {L"ROMN", 111}, {L"SEALING_CHILD", 114},
    {L"SEALING_SPOUSE", 115}, {L"SEX", 113}, {L"SLGC", 114}, {L"SLGS", 115}, {L"SOC_SEC_NUMBER", 118},
    {L"SOUR", 116}, {L"SOURCE", 116}, {L"SPFX", 117}, {L"SSN", 118}, {L"STAE", 119}, {L"STAT", 120},
    {L"STATE", 119}, {L"STATUS", 120}, {L"SUBM", 121}, {L"SUBMISSION", 122}, {L"SUBMITTER", 121},
    {L"SUBN", 122}, {L"SURN", 123}, {L"SURNAME", 123}, {L"SURN_PREFIX", 117}, {L"TEMP", 124}, {L"TEMPLE", 124},
    {L"TEXT", 125}, {L"TIME", 126}, {L"TITL", 127}, {L"TITLE", 127}, {L"TRAILER", 128}, {L"TRLR", 128},
    {L"TYPE", 129}, {L"URL", 130}, {L"VERS", 131}, {L"VERSION", 131}, {L"WAC", 132}, {L"WIFE", 133},
    {L"WILL", 134}, {L"_AKA", 135}, {L"_ALT_BIRTH", 136}, {L"_APPLIES_TO", 137}, {L"_BATCH", 138},
    {L"_BIRTHRITE", 136}, {L"_BOTTOM", 180}, {L"_CLIP", 177}, {L"_CONFIDENTIAL", 139}, {L"_CONF_FLAG", 150},
    {L"_DATE2", 140}, {L"_DATE_TYPE", 141}, {L"_DESC_FLAG", 143}, {L"_EMAIL", 51}, {L"_EVENT_DEFN", 144},
    {L"_FLIP", 185}, {L"_FREL", 189}, {L"_HUSB", 145}, {L"_ITALIC", 146}, {L"_LEFT", 181}, {L"_MARNM", 147},
    {L"_MASTER", 148}, {L"_MREL", 190}, {L"_NAME", 188}, {L"_OTHER", 149}, {L"_PAREN", 163},
    {L"_PED_FATHER", 164}, {L"_PED_MOTHER", 165}, {L"_PLACE_TYPE", 142}, {L"_PREP", 166}, {L"_PRIM", 167},
    {L"_PRIMARY", 167}, {L"_RIGHT", 182}, {L"_RIN", 168}, {L"_ROTATE", 186}, {L"_SCBK", 169}, {L"_SENDOF", 156},
    {L"_SENDOM", 152}, {L"_SENDOU", 160}, {L"_SENDPF", 158}, {L"_SENDPM", 154}, {L"_SENDPU", 162},
    {L"_SENF", 155}, {L"_SENM", 151}, {L"_SENPOF", 157}, {L"_SENPOM", 153}, {L"_SENPOU", 161}, {L"_SENU", 159},
    {L"_SHORT_TITLE", 170}, {L"_SOUND", 187}, {L"_SSHOW", 183}, {L"_STAT", 171}, {L"_STIME", 184},
    {L"_SUBTYPE", 172}, {L"_TOP", 179}, {L"_TYPE", 173}, {L"_UID", 174}, {L"_UNITS", 178}, {L"_URL", 130},
    {L"_VERB", 175}, {L"_WIFE", 176},
};

bool IsBlank(wchar_t c)
{
    return c == L'\t' || c == L' ' || UniIsBlank(c);
}

bool IsTagChar(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_';
}

void TrimRight(std::wstring& s)
{
    size_t n = s.size();
    while (n > 0 && (IsBlank(s[n - 1]) || s[n - 1] == L'\r' || s[n - 1] == L'\n')) --n;
    s.resize(n);
}

} // namespace

namespace {

// A tag of up to eight characters A-Z, 0-9 and '_' as one number, a
// character a byte; 0 for any other text.
uint64_t PackedTag(const wchar_t* text, size_t length)
{
    if (length == 0 || length > 8) return 0;
    uint64_t key = 0;
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (!((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_')) return 0;
        key = key << 8 | (uint64_t)c;
    }
    return key;
}

// The table's short tags by their packed form: open addressing over 1024
// cells (under a quarter taken), so the tags of nearly every line are
// found without a string's hash or comparison.
class CPackedTagTable {
public:
    CPackedTagTable()
    {
        for (const TagRow& r : kTagRows) {
            const uint64_t key = PackedTag(r.text, wcslen(r.text));
            if (!key) continue;
            size_t i = Slot(key);
            while (m_keys[i] && m_keys[i] != key) i = (i + 1) & (kCells - 1);
            m_keys[i] = key;
            m_codes[i] = r.code;
        }
    }
    // The code of a packed tag, 0 when the table has no such tag.
    int Find(uint64_t key) const
    {
        for (size_t i = Slot(key);; i = (i + 1) & (kCells - 1)) {
            if (m_keys[i] == key) return m_codes[i];
            if (!m_keys[i]) return 0;
        }
    }

private:
    static const size_t kCells = 1024;
    static size_t Slot(uint64_t key) { return (size_t)((key * 0x9E3779B97F4A7C15ull) >> 54); }
    uint64_t m_keys[kCells] = {};
    int m_codes[kCells] = {};
};

} // namespace

int FindGedcomTag(const std::wstring& text)
{
    // Every row of the table is in capitals, digits and '_': a tag of that
    // form and up to eight characters is in the packed table or nowhere.
    static const CPackedTagTable packed;
    if (const uint64_t key = PackedTag(text.data(), text.size())) return packed.Find(key);
    static const std::unordered_map<std::wstring, int> table = [] {
        std::unordered_map<std::wstring, int> m;
        for (const TagRow& r : kTagRows) m.emplace(r.text, r.code);
        return m;
    }();
    // A tag is nearly always written in capitals: then it is looked up as
    // it stands, without a capitalised copy.
    bool capitals = true;
    for (wchar_t c : text)
        if ((c >= L'a' && c <= L'z') || c >= 0x80) {
            capitals = false;
            break;
        }
    auto it = capitals ? table.find(text) : table.find(GedcomUpper(text));
    return it == table.end() ? 0 : it->second;
}

bool IsGedcomEventTag(int code)
{
    static const int kCodes[] = {5,  12, 16, 17, 18, 20, 24, 26, 31, 34, 35, 39, 47, 48, 50, 52, 54, 55, 60, 66,
                                 70, 74, 75, 76, 77, 78, 81, 82, 83, 85, 90, 91, 92, 98, 99, 104, 106, 108, 118,
                                 132, 134, 138};
    for (int c : kCodes)
        if (c == code) return true;
    return false;
}

std::wstring GedcomVolumeName(const std::wstring& basePath, int index)
{
    if (index <= 0) return basePath + L".GED";
    wchar_t ext[16];
    swprintf(ext, 16, L".G%02d", index - 1);
    return basePath + ext;
}

// ---- volumes ------------------------------------------------------------------------

void CGedcomLineReader::HandleCloser::operator()(void* h) const
{
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle((HANDLE)h);
}

bool CGedcomLineReader::OpenVolumeFile(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::unique_ptr<void, HandleCloser> file(h);
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(h, &size) || size.QuadPart >= 0x7FFFFFFF) return false;
    m_file = std::move(file);
    m_size = (size_t)size.QuadPart;
    m_window.clear();
    m_windowAt = 0;
    return true;
}

bool CGedcomLineReader::Refill(size_t keepFrom)
{
    if (keepFrom > m_windowAt) {
        m_window.erase(0, std::min(keepFrom - m_windowAt, m_window.size()));
        m_windowAt = keepFrom;
    }
    const size_t have = m_window.size();
    const size_t want = std::min(kPieceBytes, m_size - std::min(m_size, m_windowAt + have));
    if (want == 0 || !m_file) return false;
    // The bytes that follow the window's, wherever the last read ended.
    LARGE_INTEGER at = {};
    at.QuadPart = (LONGLONG)(m_windowAt + have);
    if (!SetFilePointerEx((HANDLE)m_file.get(), at, nullptr, FILE_BEGIN)) return false;
    m_window.resize(have + want);
    DWORD got = 0;
    const bool ok = ReadFile((HANDLE)m_file.get(), &m_window[have], (DWORD)want, &got, nullptr) && got > 0;
    m_window.resize(have + (ok ? got : 0));
    return ok;
}

int CGedcomLineReader::LoadVolume(const std::wstring& path, bool first)
{
    if (!OpenVolumeFile(path)) return 0;
    // The set is chosen from the volume's head and, where it depends on it,
    // one read of the whole volume a piece at a time.
    bool ok = true;
    while (ok && m_window.size() < std::min(m_size, kGedcomChoiceHead)) ok = Refill(0);
    if (!ok) return 0;
    const std::string head = m_window.substr(0, std::min(m_window.size(), kGedcomChoiceHead));
    const GedcomInputChoice choice = ChooseGedcomInput(head, [&](size_t start, CGedcomUtf8Scan& scan) {
        size_t at = start;
        while (ok && at < m_size) {
            if (at >= m_windowAt + m_window.size()) ok = Refill(at);
            if (!ok) break;
            const size_t from = at - m_windowAt;
            at = m_windowAt + m_window.size();
            scan.Add(m_window.data() + from, m_window.size() - from, at >= m_size);
            if (!scan.Valid()) break;
        }
        if (start >= m_size) scan.Add("", 0, true);
    });
    if (!ok) return 0;
    // Reading starts again at the first byte.
    m_window.clear();
    m_windowAt = 0;
    BeginVolume(choice, path);
    (void)first;
    return 1;
}

void CGedcomLineReader::BeginVolume(const GedcomInputChoice& choice, const std::wstring& path)
{
    m_choice = choice;
    m_pos = m_choice.start;
    m_nLine = 0;
    m_log.SetVolumeName(m_nVolume, path);
    ImportLocus at;
    at.volume = m_nVolume;
    at.line = 1;
    if (m_choice.unknown) Report(at, IDS_GEDIMP_UNKNOWN_CHAR, {m_choice.declared});
    if (m_choice.contradicted) {
        m_log.Warning(&at, IDS_GEDIMP_CHAR_CONTRADICTED,
                      {m_choice.declared, m_choice.set == kGedInUtf8 ? L"UTF-8" : L"ANSI"});
    }
}

void CGedcomLineReader::ReleaseVolume()
{
    m_file.reset();
    std::string().swap(m_window);
    m_windowAt = 0;
}

// Asks for the disk of a volume (OK and Cancel) until it opens; Cancel asks
// whether to end the input; a volume that does not open is named and asked
// for again. 1 loaded, -1 the user ended the input.
int CGedcomLineReader::AskForVolume(const std::wstring& path)
{
    const std::wstring caption = LoadStringText(IDS_GEDIMP_CAPTION);
    for (;;) {
        const std::wstring ask = FormatImportMessage(IDS_GEDIMP_INSERT_VOLUME, {std::to_wstring(m_nVolume + 1), path});
        if (ShowAppMessage(nullptr, ask.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
            const std::wstring stop = LoadStringText(IDS_GEDIMP_END_AT_VOLUME);
            if (ShowAppMessage(nullptr, stop.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) return -1;
            continue;
        }
        if (LoadVolume(path, false)) return 1;
        const std::wstring failed = FormatImportMessage(IDS_CANNOT_OPEN_FILE, {path});
        ShowAppMessage(nullptr, failed.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
}

int CGedcomLineReader::Open(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/"), dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) {
        m_base = path.substr(0, dot);
        m_ext = path.substr(dot);
    } else {
        m_base = path;
    }
    m_nVolume = 0;
    return LoadVolume(path, true);
}

int CGedcomLineReader::OpenFirstVolumeOf(const CGedcomLineReader& other)
{
    if (other.m_nVolume != 0 || !other.m_file) return 0;
    m_base = other.m_base;
    m_ext = other.m_ext;
    m_nVolume = 0;
    const std::wstring path = other.m_base + other.m_ext;
    if (!OpenVolumeFile(path)) return 0;
    BeginVolume(other.m_choice, path);
    return 1;
}

int CGedcomLineReader::Percent() const
{
    return m_size == 0 ? 100 : (int)((double)m_pos * 100.0 / (double)m_size);
}

// ---- physical lines -----------------------------------------------------------------

namespace {

// Replaces each surrogate that is not half of a pair by U+FFFD; whether
// there was one.
bool ReplaceLoneSurrogates(std::wstring& text)
{
    bool any = false;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        if (c < 0xD800 || c > 0xDFFF) continue;
        if (c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        text[i] = 0xFFFD;
        any = true;
    }
    return any;
}

} // namespace

int CGedcomLineReader::NextRawLine(std::wstring& text, bool level0Only)
{
    const size_t unit = (size_t)m_choice.unitBytes;
    const bool le = m_choice.set != kGedInUtf16Be;
    auto unitAt = [&](size_t p) -> unsigned {
        const uint8_t* b = (const uint8_t*)m_window.data() + (p - m_windowAt);
        if (unit == 1) return b[0];
        return le ? b[0] | b[1] << 8 : b[0] << 8 | b[1];
    };
    size_t n = m_size - (m_size - m_choice.start) % unit;
    if (m_pos >= n) return 0;
    const size_t start = m_pos;
    size_t end = start;
    // The line's end is looked for in the window, which is read on until
    // it holds the end and the unit after it (or the volume's end).
    for (;;) {
        const size_t have = m_windowAt + m_window.size();
        const size_t limit = std::min(n, have >= start ? have - (have - start) % unit : start);
        const uint8_t* const raw = (const uint8_t*)m_window.data();
        const size_t off = m_windowAt;
        if (unit == 1) {
            // A plain scan for the line's end, as for every unit size below.
            while (end < limit && raw[end - off] != '\r' && raw[end - off] != '\n') ++end;
        } else {
            // The end is a unit whose high byte is 0 and whose low byte is CR or LF.
            const size_t low = le ? 0 : 1;
            while (end < limit && !(raw[end - off + 1 - low] == 0 &&
                                    (raw[end - off + low] == '\r' || raw[end - off + low] == '\n')))
                end += unit;
        }
        if (end >= n || (end < limit && (end + 2 * unit <= have || have >= m_size))) break;
        if (!Refill(start)) {
            // The volume ended early (a failed read): it ends here.
            m_size = m_windowAt + m_window.size();
            n = std::max(start, m_size - (m_size - m_choice.start) % unit);
            if (end > n) end = n;
            if (end >= n) break;
        }
    }
    m_pos = end;
    if (m_pos < n) {
        const unsigned first = unitAt(m_pos);
        m_pos += unit;
        if (m_pos < n) {
            const unsigned second = unitAt(m_pos);
            if ((second == '\r' || second == '\n') && second != first) m_pos += unit;
        }
    }
    ++m_nLine;
    if (level0Only) {
        size_t p = start;
        while (p < end && (unitAt(p) == ' ' || unitAt(p) == '\t')) p += unit;
        if (p >= end || unitAt(p) != '0' || (p + unit < end && unitAt(p + unit) >= '0' && unitAt(p + unit) <= '9')) {
            text.clear();
            return 2;
        }
    }
    // Keeps (1): a line is cut before decoding when its bytes alone pass the
    // limit by far, and after decoding between whole characters.
    size_t bytes = end - start;
    bool cut = false;
    const size_t byteLimit = (kMaxLineChars + 1) * 4;
    if (bytes > byteLimit) bytes = byteLimit, cut = true;
    text.clear();
    if (m_choice.set == kGedInUtf8) {
        // A line that is not UTF-8 in a UTF-8 file is what a program wrote
        // in its system's code page: read so, its letters survive.
        if (DecodeUtf8Strict(m_window.data() + (start - m_windowAt), bytes, text) != 0) {
            text.clear();
            DecodeGedcomBytes(m_window.data() + (start - m_windowAt), bytes, kGedInAnsi, text);
            ImportLocus at;
            at.volume = m_nVolume;
            at.line = m_nLine;
            m_log.Warning(&at, IDS_GEDIMP_BAD_UTF8, {std::to_wstring(GedcomAnsiCodePage())});
        }
    } else {
        DecodeGedcomBytes(m_window.data() + (start - m_windowAt), bytes, m_choice.set, text);
    }
    // Half of a UTF-16 character has no meaning of its own: it is read as
    // U+FFFD, the form the export writes it in, and the line is named.
    if (unit == 2 && ReplaceLoneSurrogates(text)) {
        ImportLocus at;
        at.volume = m_nVolume;
        at.line = m_nLine;
        m_log.Warning(&at, IDS_GEDIMP_LONE_SURROGATE);
    }
    // Keeps (7): a NUL would end the value wherever it is stored as a C
    // string; another control character (the tab aside) has no place in a
    // line either, and the export would leave it out. The line is searched
    // once; a control character is rare.
    auto control = [](wchar_t c) { return c < 0x20 && c != L'\t'; };
    if (std::find_if(text.begin(), text.end(), control) != text.end()) {
        ImportLocus at;
        at.volume = m_nVolume;
        at.line = m_nLine;
        if (text.find(L'\0') != std::wstring::npos) {
            text.erase(std::remove(text.begin(), text.end(), L'\0'), text.end());
            m_log.Warning(&at, IDS_GEDIMP_NUL);
        }
        const auto kept = std::remove_if(text.begin(), text.end(), control);
        if (kept != text.end()) {
            text.erase(kept, text.end());
            m_log.Warning(&at, IDS_GEDIMP_CONTROLS);
        }
    }
    if (text.size() > kMaxLineChars) {
        size_t keep = kMaxLineChars;
        if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
        text.resize(keep);
        cut = true;
    }
    if (cut) {
        ImportLocus at;
        at.volume = m_nVolume;
        at.line = m_nLine;
        Report(at, IDS_GEDIMP_LINE_TOO_LONG, {std::to_wstring(kMaxLineChars)});
    }
    return 1;
}

void CGedcomLineReader::Report(const ImportLocus& at, UINT id, const ImportArgs& args)
{
    m_log.Error(&at, id, args);
}

int CGedcomLineReader::Tokenize(const std::wstring& text, GedcomLine& line)
{
    // Every field starts again; the texts keep their room.
    line.locus = ImportLocus();
    line.level = 0;
    line.xref.clear();
    line.tag.clear();
    line.code = 0;
    line.pointer = false;
    line.value.clear();
    m_nDroppedLevel = -1;
    line.locus.volume = m_nVolume;
    line.locus.line = m_nLine;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && IsBlank(text[i])) ++i;
    if (i == n) return -1;   // an empty line: skipped without a word
    // Level: digits, below 100; keeps (4).
    int level = 0;
    size_t digits = 0;
    while (i < n && text[i] >= L'0' && text[i] <= L'9' && digits < 4) level = level * 10 + (text[i++] - L'0'), ++digits;
    if (digits == 0 || level > kMaxLevel || (i < n && text[i] >= L'0' && text[i] <= L'9')) {
        Report(line.locus, IDS_GEDIMP_BAD_LEVEL, {text.substr(0, 40)});
        return 0;
    }
    line.level = level;
    m_nDroppedLevel = level;   // a drop from here on takes the lines under it along, keeps (8)
    if (i >= n || !IsBlank(text[i])) {
        Report(line.locus, IDS_GEDIMP_NO_BLANK, {text.substr(0, 40)});
        return 0;
    }
    while (i < n && IsBlank(text[i])) ++i;
    if (i < n && text[i] == L'@') {
        const size_t close = text.find(L'@', i + 1);
        if (close == std::wstring::npos || close - i - 1 > (size_t)kMaxXrefChars || close == i + 1) {
            Report(line.locus, IDS_GEDIMP_BAD_XREF, {text.substr(i, 40)});
            return 0;
        }
        line.xref.assign(text, i + 1, close - i - 1);
        i = close + 1;
        if (i >= n || !IsBlank(text[i])) {
            Report(line.locus, IDS_GEDIMP_NO_BLANK, {text.substr(0, 40)});
            return 0;
        }
        while (i < n && IsBlank(text[i])) ++i;
    }
    const size_t tagStart = i;
    while (i < n && IsTagChar(text[i])) ++i;
    if (i == tagStart || i - tagStart > (size_t)kMaxTagChars || (i < n && !IsBlank(text[i]))) {
        Report(line.locus, IDS_GEDIMP_BAD_TAG, {text.substr(tagStart, 40)});
        return 0;
    }
    line.tag.assign(text, tagStart, i - tagStart);
    line.code = FindGedcomTag(line.tag);
    if (i < n) {
        // Keeps (3): one delimiter blank for the texts whose blanks matter.
        const bool oneBlank = line.code == kTagConc || line.code == kTagCont || line.code == kTagNote ||
                              line.code == kTagText;
        if (oneBlank) ++i;
        else while (i < n && IsBlank(text[i])) ++i;
    }
    // The value is text[v, n), read where it stands.
    const size_t v = i < n ? i : n;
    const size_t size = n - v;
    // Keeps (5).
    if (size > 2 && text[v] == L'@' && text[n - 1] == L'@' && text.find(L'@', v + 1) == n - 1 && text[v + 1] != L'#') {
        line.pointer = true;
        line.value.assign(text, v + 1, size - 2);
        TrimRight(line.value);
        return 1;
    }
    const size_t at = text.find(L'@', v);
    if (at == std::wstring::npos) {
        line.value.assign(text, v, size);   // no "@@" to halve
    } else {
        line.value.reserve(size);
        for (size_t k = v; k < n; ++k) {
            line.value.push_back(text[k]);
            if (text[k] == L'@' && k + 1 < n && text[k + 1] == L'@') ++k;
        }
    }
    if (line.code != kTagConc && line.code != kTagCont) {
        // Trailing blanks matter only where a continuation may follow; they go
        // when the value is joined (ReadLine), keeps (3).
    }
    return 1;
}

int CGedcomLineReader::ReadPhysical(GedcomLine& line)
{
    std::wstring& text = m_rawText;
    if (m_bEnded) return 0;
    for (;;) {
        if (!NextRawLine(text)) {
            EndSkip();
            m_bEnded = true;
            if (m_bTrailer) return 0;
            // Keeps (6).
            const std::wstring next = GedcomVolumeName(m_base, m_nVolume + 1);
            ImportLocus at;
            at.volume = m_nVolume;
            at.line = m_nLine;
            // On a removable disk the next volume is asked for: the user
            // puts in the disk that holds it, or ends the input.
            const bool removable = DiskMedium().DriveType(next) == DRIVE_REMOVABLE;
            if (!removable && GetFileAttributesW(next.c_str()) == INVALID_FILE_ATTRIBUTES) {
                m_log.Warning(&at, IDS_GEDIMP_NO_TRAILER);
                return 0;
            }
            ++m_nVolume;
            const int loaded = removable ? AskForVolume(next) : LoadVolume(next, false);
            if (loaded < 0) {
                --m_nVolume;
                m_log.Warning(&at, IDS_GEDIMP_NO_TRAILER);
                return 0;
            }
            if (!loaded) {
                Report(at, IDS_GEDIMP_NO_VOLUME, {next});
                return 0;
            }
            m_bEnded = false;
            continue;
        }
        const int r = Tokenize(text, line);
        if (r < 0) continue;
        if (r == 0) {
            // Keeps (8): the lines under a dropped line go with it.
            if (m_nDroppedLevel >= 0 && (m_nSkipBelow < 0 || m_nDroppedLevel < m_nSkipBelow)) {
                EndSkip();
                m_nSkipBelow = m_nDroppedLevel;
                m_skipAt = line.locus;
            }
            continue;
        }
        if (m_nSkipBelow >= 0) {
            if (line.level > m_nSkipBelow) {
                ++m_nSkipped;
                continue;
            }
            EndSkip();
        }
        if (line.level > m_nLastLevel + 1) {
            Report(line.locus, IDS_GEDIMP_LEVEL_JUMP, {std::to_wstring(line.level), std::to_wstring(m_nLastLevel)});
            continue;
        }
        m_nLastLevel = line.level;
        if (line.level == 0 && line.code == kTagTrlr) m_bTrailer = true;
        return 1;
    }
}

void CGedcomLineReader::EndSkip()
{
    if (m_nSkipBelow >= 0 && m_nSkipped > 0) Report(m_skipAt, IDS_GEDIMP_SUBLINES_SKIPPED, {std::to_wstring(m_nSkipped)});
    m_nSkipBelow = -1;
    m_nSkipped = 0;
}

int CGedcomLineReader::NextRecordLine(GedcomLine& line)
{
    std::wstring& text = m_rawText;
    for (;;) {
        const int r = NextRawLine(text, true);
        if (r == 0) return 0;
        if (r == 2 || Tokenize(text, line) <= 0 || line.level != 0) continue;
        return 1;
    }
}

// ---- logical lines -------------------------------------------------------------------

void CGedcomLineReader::PushBack(const GedcomLine& line)
{
    m_pushed = line;
    m_bHavePushed = true;
}

void CGedcomLineReader::PushBack(GedcomLine&& line)
{
    m_pushed = std::move(line);
    m_bHavePushed = true;
}

int CGedcomLineReader::Next(GedcomLine& line)
{
    if (m_bHavePushed) {
        line = std::move(m_pushed);
        m_bHavePushed = false;
        return 1;
    }
    bool orphans = false;
    ImportLocus orphanAt;
    for (;;) {
        if (m_bHaveAhead) {
            line = std::move(m_ahead);
            m_bHaveAhead = false;
        } else if (!ReadPhysical(line)) {
            if (orphans) Report(orphanAt, IDS_GEDIMP_ORPHAN_CONT);
            return 0;
        }
        if (line.code == kTagConc || line.code == kTagCont) {
            orphans = true;
            orphanAt = line.locus;
            continue;
        }
        break;
    }
    if (orphans) Report(orphanAt, IDS_GEDIMP_ORPHAN_CONT);
    if (m_bTrailer && line.level == 0 && line.code == kTagTrlr) return 1;
    // Join the continuations; keeps (2) and (3).
    if (line.pointer) {
        // A pointer continued is text again.
    }
    bool dropped = false, wrongLevel = false;
    while (ReadPhysical(m_ahead)) {
        const bool cont = m_ahead.code == kTagCont, conc = m_ahead.code == kTagConc;
        if (!cont && !conc) {
            m_bHaveAhead = true;
            break;
        }
        if (m_ahead.level != line.level + 1 || wrongLevel) {
            if (!wrongLevel)
                Report(m_ahead.locus, IDS_GEDIMP_CONT_LEVEL, {std::to_wstring(m_ahead.level), m_ahead.tag});
            wrongLevel = true;
            continue;
        }
        if (line.pointer) {
            line.value = L"@" + line.value + L"@";
            line.pointer = false;
        }
        std::wstring piece = m_ahead.pointer ? L"@" + m_ahead.value + L"@" : m_ahead.value;
        if (cont) {
            piece.insert(0, L"\r\n");
        } else if (m_bConcBlank && !piece.empty() && !line.value.empty() && !IsBlank(piece.front()) &&
                   !IsBlank(line.value.back())) {
            piece.insert(0, L" ");
        }
        if (line.value.size() + piece.size() > kMaxValueChars) {
            if (!dropped) Report(m_ahead.locus, IDS_GEDIMP_TEXT_CUT);
            Report(m_ahead.locus, IDS_GEDIMP_PIECE_DROPPED, {piece});
            dropped = true;
            continue;
        }
        line.value += piece;
    }
    if (!line.pointer) TrimRight(line.value);
    return 1;
}
