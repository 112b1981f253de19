// tests/tools/GedcomCheck.cpp
// The structural checker of exported GEDCOM files (GedcomCheck.h).
#include "tests/tools/GedcomCheck.h"

#include <windows.h>

#include <cstdio>
#include <set>

namespace {

// Checks the bytes of an exported GEDCOM file and returns what is wrong as a list of texts. The
// volumes lose their byte-order mark and are joined into one body, which is cut at CR LF while
// still encoded; each piece is then decoded into code points. A second pass over the decoded lines
// follows levels and records and gathers identifiers, pointers and family links in sets. These are
// compared only after the last line, since a pointer may stand before the record it names. Apart
// from an empty first volume, a problem found does not end the checks.
const std::string kUtf8Mark("\xEF\xBB\xBF", 3), kUtf16Mark("\xFF\xFE", 2);

// Decodes UTF-8 into code points; false at a bad sequence.
bool DecodeUtf8(const std::string& s, std::u32string& out)
{
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = (unsigned char)s[i];
        // n is the number of bytes that follow the lead byte, or -1 for a byte that cannot start a
        // character. For E2 82 AC, E2 >> 4 is 14, so n is 2; the mask 0x3F >> 2 keeps the low four
        // bits, 2, and the next two bytes add six bits each: 0x20AC.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + n >= s.size() + (n ? 0 : 1)) return false;
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size() || ((unsigned char)s[i + k] >> 6) != 2) return false;
            cp = cp << 6 | ((unsigned char)s[i + k] & 0x3F);
        }
        out.push_back(cp);
        i += (size_t)n + 1;
    }
    return true;
}

bool DecodeUtf16(const std::string& s, std::u32string& out)
{
    if (s.size() % 2) return false;
    for (size_t i = 0; i < s.size(); i += 2) {
        char32_t u = (unsigned char)s[i] | (unsigned char)s[i + 1] << 8;
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < s.size()) {
            const char32_t l = (unsigned char)s[i + 2] | (unsigned char)s[i + 3] << 8;
            if (l >= 0xDC00 && l <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
                // step of i passes the second unit, so a pair counts as one character of the line.
                u = 0x10000 + ((u - 0xD800) << 10) + (l - 0xDC00);
                i += 2;
            }
        }
        out.push_back(u);
    }
    return true;
}

// Bytes as characters (ANSEL and ANSI: each byte is a character of the file).
void DecodeBytes(const std::string& s, std::u32string& out)
{
    for (unsigned char c : s) out.push_back(c);
}

// Gives one char for each code point, so positions and lengths stay those of the decoded line. The
// levels and tags looked for are ASCII, so the '?' for other characters does not disturb them.
std::string Narrow(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s) out.push_back(c < 0x80 ? (char)c : '?');
    return out;
}

} // namespace

std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return bytes;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    fclose(f);
    return bytes;
}

std::vector<std::string> CheckGedcomVolumes(const std::vector<std::string>& volumes)
{
    std::vector<std::string> problems;
    auto fail = [&](const std::string& what) {
        // Past 20 problems the checks run on, but nothing more is kept.
        if (problems.size() < 20) problems.push_back(what);
    };
    if (volumes.empty() || volumes[0].empty()) {
        fail("no bytes");
        return problems;
    }
    // The set from the marks of the first volume; each volume must agree.
    const std::string& first = volumes[0];
    const bool utf8 = first.compare(0, 3, kUtf8Mark) == 0, utf16 = first.compare(0, 2, kUtf16Mark) == 0;
    std::string body;
    for (size_t v = 0; v < volumes.size(); ++v) {
        const std::string& bytes = volumes[v];
        const std::string mark = utf8 ? kUtf8Mark : utf16 ? kUtf16Mark : std::string();
        if (bytes.compare(0, mark.size(), mark) != 0) fail("volume " + std::to_string(v) + " lacks the mark");
        // A mark left in place would become part of the first line of its volume. As the volumes
        // are joined, the line numbers in the messages run on from one to the next.
        body += bytes.substr(mark.size());
    }
    // Split into lines at CR LF (in the encoding's own units).
    std::vector<std::string> raw;
    // The length is given because the literal holds null bytes; without it the string would end
    // after the CR.
    const std::string crlf = utf16 ? std::string("\r\0\n\0", 4) : std::string("\r\n");
    size_t at = 0;
    while (at < body.size()) {
        // In UTF-16 a match at an odd offset lies across characters: the units 0D41 0A00 4E00 are
        // the bytes 41 0D 00 0A 00 4E, with the pattern at offset 1 but no line end. The search
        // then goes on from the next byte.
        size_t end = body.find(crlf, at);
        while (utf16 && end != std::string::npos && end % 2) end = body.find(crlf, end + 1);
        if (end == std::string::npos) {
            fail("the last line does not end in CR LF");
            raw.push_back(body.substr(at));
            break;
        }
        raw.push_back(body.substr(at, end - at));
        at = end + crlf.size();
    }
    std::vector<std::u32string> lines;
    std::string charset;
    for (size_t i = 0; i < raw.size(); ++i) {
        std::u32string line;
        if (utf8 ? !DecodeUtf8(raw[i], line) : utf16 ? !DecodeUtf16(raw[i], line) : false)
            fail("line " + std::to_string(i + 1) + ": bad byte sequence");
        if (!utf8 && !utf16) DecodeBytes(raw[i], line);
        // The limit is on decoded characters, not bytes: 200 two-byte UTF-8 characters pass.
        if (line.size() > 255) fail("line " + std::to_string(i + 1) + ": " + std::to_string(line.size()) + " characters");
        const std::string narrow = Narrow(line);
        if (narrow.rfind("1 CHAR ", 0) == 0) charset = narrow.substr(7);
        lines.push_back(line);
    }
    if (charset.empty()) fail("no CHAR line");
    else if ((charset == "UTF-8") != utf8 || (charset == "UNICODE") != utf16) fail("CHAR " + charset + " does not match the mark");
    if (charset == "ANSEL")
        for (unsigned char c : body)
            if (c >= 0x80 && c <= 0xA0) fail("a byte outside ANSEL");
    // Line form, levels, identifiers and pointers.
    std::set<std::string> defined, used;
    // Family links as each side states them: (family, individual, S or C).
    std::set<std::string> fromPeople, fromFamilies;
    std::string record, recordTag;   // the level-0 record's identifier and tag
    int previous = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string s = Narrow(lines[i]);
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        size_t p = 0;
        while (p < s.size() && isdigit((unsigned char)s[p])) ++p;
        if (p == 0 || p >= s.size() || s[p] != ' ') {
            fail(where + "no level");
            continue;
        }
        const int level = std::stoi(s.substr(0, p));
        // A level may fall by any amount. As previous is set even after a failure, a jump from 1
        // to 3 is reported once and a following 4 passes.
        if (level > previous + 1 || (i == 0 && level != 0)) fail(where + "level rises by more than one");
        previous = level;
        std::string rest = s.substr(p + 1);
        if (!rest.empty() && rest[0] == '@') {
            const size_t close = rest.find('@', 1);
            if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ' ') {
                fail(where + "bad identifier");
                continue;
            }
            if (level != 0) fail(where + "identifier below level 0");
            // The identifier is kept with both its @ signs, the form pointer values have, so the
            // two sets can be compared directly.
            if (!defined.insert(rest.substr(0, close + 1)).second) fail(where + "identifier defined twice");
            if (level == 0) record = rest.substr(0, close + 1);
            rest = rest.substr(close + 2);
        } else if (level == 0) {
            // Without this, a level-0 line with no identifier would leave that of the record
            // before it in force.
            record.clear();
        }
        const size_t blank = rest.find(' ');
        const std::string tag = rest.substr(0, blank), value = blank == std::string::npos ? "" : rest.substr(blank + 1);
        if (tag.empty()) fail(where + "no tag");
        if (level == 0) recordTag = tag;
        if (level == 1 && recordTag == "INDI" && (tag == "FAMS" || tag == "FAMC"))
            fromPeople.insert(value + " " + record + " " + tag.substr(3));
        // Both sides build the same text for the same link: FAMS @F1@ in @I1@ and HUSB @I1@ in
        // @F1@ each give "@F1@ @I1@ S". A link stated by one side alone is then a plain set
        // difference.
        if (level == 1 && recordTag == "FAM" && (tag == "HUSB" || tag == "WIFE" || tag == "CHIL"))
            fromFamilies.insert(record + " " + value + " " + (tag == "CHIL" ? "C" : "S"));
        // A value counts as a pointer only when it is @...@ as a whole and has no blank, so "@I1@"
        // does but "@ home @" is taken as text.
        if (value.size() > 2 && value.front() == '@' && value.back() == '@' && value.find(' ') == std::string::npos)
            used.insert(value);
    }
    for (const std::string& u : used)
        if (!defined.count(u)) fail("pointer " + u + " names no record");
    for (const std::string& l : fromPeople)
        if (!fromFamilies.count(l)) fail("family link " + l + " is not stated by the family");
    for (const std::string& l : fromFamilies)
        if (!fromPeople.count(l)) fail("family link " + l + " is not stated by the individual");
    if (lines.empty() || Narrow(lines.back()) != "0 TRLR") fail("0 TRLR is not the last line");
    return problems;
}

std::vector<std::string> CheckGedcomFiles(const std::vector<std::wstring>& paths)
{
    std::vector<std::string> volumes;
    for (const std::wstring& p : paths) volumes.push_back(ReadFileBytes(p));
    return CheckGedcomVolumes(volumes);
}
