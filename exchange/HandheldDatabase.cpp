// exchange/HandheldDatabase.cpp
// The handheld database builder: line parser, linking, numbering, string
// packing and the file writer (format and invariants in HandheldDatabase.h).
#include "exchange/HandheldDatabase.h"

#include "base/SafeReplace.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// ---- tables -----------------------------------------------------------------------------------

// Sort weight of each byte of a name.
const uint8_t kNameWeights[256] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 43, 44, 45, 46, 47, 9, 10,
    11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    41, 48, 49, 50, 51, 52, 53, 36, 54, 55, 56, 91, 57, 37, 58, 59,
    117, 121, 123, 125, 127, 128, 129, 130, 131, 132, 60, 61, 92, 93, 94, 62,
    63, 134, 151, 153, 157, 161, 171, 174, 176, 178, 188, 190, 192, 194, 196, 200,
    217, 219, 221, 223, 228, 233, 243, 245, 247, 249, 255, 64, 65, 66, 67, 69,
    70, 133, 150, 152, 156, 160, 170, 173, 175, 177, 187, 189, 191, 193, 195, 199,
    216, 218, 220, 222, 227, 232, 242, 244, 246, 248, 254, 71, 72, 73, 74, 27,
    28, 29, 85, 172, 88, 115, 112, 113, 68, 116, 225, 89, 215, 30, 31, 32,
    33, 83, 84, 86, 87, 114, 39, 40, 82, 231, 224, 90, 214, 34, 35, 253,
    42, 75, 100, 101, 102, 103, 76, 104, 77, 105, 135, 96, 106, 38, 107, 78,
    108, 95, 124, 126, 79, 109, 110, 111, 80, 122, 118, 201, 118, 119, 120, 81,
    139, 137, 141, 145, 143, 147, 149, 155, 165, 163, 167, 169, 182, 180, 184, 186,
    159, 198, 205, 203, 207, 211, 209, 98, 213, 237, 235, 239, 241, 251, 230, 226,
    138, 136, 140, 144, 142, 146, 148, 154, 164, 162, 166, 168, 181, 179, 183, 190,
    158, 197, 204, 202, 206, 210, 208, 99, 212, 236, 234, 238, 240, 250, 229, 252,
};

// Weight of each byte as the initial of a surname (alphabet index).
const uint8_t kInitialWeights[256] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 43, 44, 45, 46, 47, 9, 10,
    11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    41, 48, 49, 50, 51, 52, 53, 36, 54, 55, 56, 91, 57, 37, 58, 59,
    117, 121, 123, 125, 127, 128, 129, 130, 131, 132, 60, 61, 92, 93, 94, 62,
    63, 133, 150, 152, 156, 160, 170, 173, 175, 177, 187, 189, 191, 193, 195, 199,
    216, 218, 220, 222, 227, 232, 243, 245, 246, 248, 255, 64, 65, 66, 67, 69,
    70, 133, 150, 152, 156, 160, 170, 173, 175, 177, 187, 189, 191, 193, 195, 199,
    216, 218, 220, 222, 227, 232, 243, 245, 246, 248, 255, 71, 72, 73, 74, 27,
    28, 29, 85, 170, 88, 115, 112, 113, 68, 116, 222, 89, 214, 30, 31, 32,
    33, 83, 84, 86, 87, 114, 39, 40, 82, 23, 222, 90, 214, 34, 35, 248,
    42, 75, 100, 101, 102, 103, 76, 104, 77, 105, 133, 96, 106, 38, 107, 78,
    108, 95, 124, 126, 79, 109, 110, 111, 80, 122, 199, 201, 118, 119, 120, 81,
    133, 133, 133, 133, 133, 133, 148, 152, 160, 160, 160, 160, 177, 177, 177, 177,
    158, 195, 199, 199, 199, 199, 199, 98, 199, 232, 232, 232, 232, 248, 229, 226,
    133, 133, 133, 133, 133, 133, 148, 152, 160, 160, 160, 160, 177, 177, 177, 177,
    158, 195, 199, 199, 199, 199, 199, 99, 199, 232, 232, 232, 232, 248, 229, 248,
};

// ANSEL 0xA0..0xCF to code page 1252; 0 = not listed (becomes 0x7F).
uint8_t AnselSpecial(uint8_t b)
{
    static const uint8_t kPairs[][2] = {
        {0xA2, 0xD8}, {0xA3, 0xD0}, {0xA4, 0xDE}, {0xA5, 0xC6}, {0xA6, 0x8C}, {0xA7, 0xA7}, {0xAA, 0xAE},
        {0xAB, 0xB1}, {0xB2, 0xF8}, {0xB3, 0xF0}, {0xB4, 0xFE}, {0xB5, 0xE6}, {0xB6, 0x9C}, {0xB9, 0xA3},
        {0xBE, 0x7F}, {0xBF, 0x7F}, {0xC0, 0xB0}, {0xC3, 0xA9}, {0xC5, 0xBF}, {0xC6, 0xA1}, {0xCF, 0xDF},
    };
    for (const auto& p : kPairs)
        if (p[0] == b) return p[1];
    // A code without a row ends here, so each input code still yields exactly one output byte.
    return 0x7F;
}

// A combining mark and its base letter as one code page 1252 byte; 0 none.
uint8_t AnselCombined(uint8_t mark, uint8_t base)
{
    static const struct { uint8_t mark; const char* bases; const uint8_t* results; } kMarks[] = {
        {0xE1, "AEIOUaeiou", (const uint8_t*)"\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
        {0xE2, "AEIOUaeiou", (const uint8_t*)"\xC1\xC9\xCD\xD3\xDA\xE1\xE9\xED\xF3\xFA"},
        {0xE3, "AEIOUaeiou", (const uint8_t*)"\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
        {0xE4, "ANOano", (const uint8_t*)"\xC3\xD1\xD5\xE3\xF1\xF5"},
        {0xE8, "AEIOUYaeiouy", (const uint8_t*)"\xC4\xCB\xCF\xD6\xDC\x9F\xE4\xEB\xEF\xF6\xFC\xFF"},
        {0xEA, "Aa", (const uint8_t*)"\xC5\xE5"},
        {0xF0, "Cc", (const uint8_t*)"\xC7\xE7"},
    };
    for (const auto& m : kMarks) {
        if (m.mark != mark) continue;
        // The letter's position in bases is also its position in results: for mark 0xEA, 'a'
        // stands at position 1 of "Aa" and gives 0xE5. A zero base is excluded first because
        // strchr would find the string's own terminating zero.
        const char* at = base ? strchr(m.bases, (char)base) : nullptr;
        // Zero for a known mark over a letter it has no entry for makes the caller keep the bare
        // letter.
        return at ? m.results[at - m.bases] : 0;
    }
    return 0;
}

// ---- big-endian output ------------------------------------------------------------------------

void PutU16BE(std::vector<uint8_t>& out, uint32_t v)
{
    // The high byte goes first whatever the machine's own order. Bits above the low 16 are
    // dropped, so 0x12345 would be written as 0x23 0x45; callers check their ranges beforehand
    // where it matters.
    out.push_back((uint8_t)(v >> 8));
    out.push_back((uint8_t)v);
}

void PutU32BE(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16BE(out, v >> 16);
    PutU16BE(out, v & 0xFFFF);
}

// Overwrites bytes that must already exist in the buffer. Write reserves the record list and the
// AppInfo block with resize and fills them this way once the values are known.
void SetU16BE(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = (uint8_t)(v >> 8);
    out[at + 1] = (uint8_t)v;
}

void SetU32BE(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    SetU16BE(out, at, v >> 16);
    SetU16BE(out, at + 2, v & 0xFFFF);
}

// ---- the build ---------------------------------------------------------------------------------

const uint16_t kNone = 0xFFFF;
const size_t kMaxLine = 4095;
const size_t kMaxXref = 31;
// Keeps a string record within 64K: a string starts at offset 9,999 at the latest, and a note of
// this length with its zero then ends at 42,766.
const int kMaxNote = 32766;

// One node stands for one distinct text, however many slots use it. AddString and Release keep the
// count; record and offset mean something only after Link, and only where the count is above zero.
struct StringNode {
    uint32_t count = 0;       // references; 0: not written
    uint16_t record = 0;      // string record number
    uint16_t offset = 0;      // offset in it
};
using StringMap = std::map<std::string, StringNode>;   // ascending byte order
using StringRef = StringNode*;

// A shared note, linked to people and families by its identifier. It holds one reference to its
// own text through stored until Link has handed that text to the slots, and then gives it up.
struct NoteRecord {
    std::string xref;
    uint32_t count = 0;
    std::string text;
    bool hasText = false;
    const std::string* stored = nullptr;   // its text's key in the string map
};

// The order of these values is part of the file format: slot i is bit i of the individual's mask,
// and the string references follow the mask in the same order. Moving or inserting a value changes
// what a reader of the file finds.
enum Slot {
    kSurname = 0, kGiven = 1, kBirthDate = 2, kBirthPlace = 3, kDeathDate = 4, kDeathPlace = 5, kChrDate = 6,
    kChrPlace = 7, kBurialDate = 8, kBurialPlace = 9, kAlias = 10, kTitle = 11, kNoteSlot = 12, kBaplDate = 13,
    kBaplPlace = 14, kBaplTemple = 15, kEndlDate = 16, kEndlTemple = 17, kSlgcDate = 18, kSlgcTemple = 19,
    kConlDate = 20, kConlTemple = 21, kRefn = 22, kIndividualSlots = 23,
};
// The same rule holds here, and the mask of a family is written as a single byte, so there is room
// for at most eight slots.
enum FamilySlot { kMarrDate = 0, kMarrPlace = 1, kSlgsDate = 2, kSlgsTemple = 3, kFamNote = 4, kFamRefn = 5, kFamilySlots = 6 };

// Texts are not held here but pointed to in the string map, where each filled slot counts as one
// reference; null means the item is absent. Families are named by identifier text and turned into
// record numbers only in Write, since they may be read later than the person.
struct Person {
    std::string xref;
    uint16_t key = 0;
    uint16_t record = kNone;
    uint16_t sex = 0;                  // 0 unknown, 1 male, 2 female
    int years[4] = {};                 // birth, death, christening, burial
    std::string famc;
    std::vector<std::string> fams;
    std::array<const std::string*, kIndividualSlots> slots{};   // keys in the string map
    std::string noteXref;
    std::string inlineNote;
    bool hasInline = false;
    size_t sequence = 0;               // order read
    // The sort year: birth, else christening, else death, else burial.
    int SortYear() const { return years[0] ? years[0] : years[2] ? years[2] : years[1] ? years[1] : years[3]; }
};

struct Family {
    std::string xref;
    uint16_t key = 0;
    uint16_t record = kNone;
    int year = 0;
    std::array<const std::string*, kFamilySlots> slots{};
    std::string husband, wife;
    std::vector<std::string> children;
    std::string noteXref;
    std::string inlineNote;
    bool hasInline = false;
};

// Level-1 contexts: the event or ordinance open, a NOTE, or a
// continuation under a note record.
enum Event { kNoEvent, kBirt, kDeat, kChr, kBuri, kBapl, kConl, kSlgc, kEndl, kMarr, kSlgs, kNote1, kCont1 };
enum Record0 { kNoRecord, kHeader, kIndividual, kFamilyRecord, kNoteRecord };

// Tag codes.
enum Tag {
    kHead = 1, kIndi = 2, kName = 3, kSex = 4, kBirtTag = 5, kDeatTag = 6, kPlac = 7, kDate = 8, kFamc = 9, kFams = 10,
    kFam = 11, kHusb = 12, kWife = 13, kChil = 14, kMarrTag = 15, kNoteTag = 16, kConc = 17, kAlia = 18, kTitl = 19,
    kChrTag = 20, kBuriTag = 21, kBaplTag = 22, kConlTag = 23, kTemp = 24, kSlgcTag = 25, kSlgsTag = 26,
    kEndlTag = 27, kChar = 28, kRefnTag = 29, kStat = 30, kContTag = 31,
};

// Codes start at 1, so 0 is free to mean an unknown tag. The look-up is case-sensitive and relies
// on AddLine to pass the tag in capitals.
int TagCode(const std::string& t)
{
    static const std::unordered_map<std::string, int> kTags = {
        {"HEAD", kHead}, {"CHAR", kChar}, {"INDI", kIndi}, {"NAME", kName}, {"SEX", kSex}, {"BIRT", kBirtTag},
        {"DEAT", kDeatTag}, {"PLAC", kPlac}, {"DATE", kDate}, {"FAMC", kFamc}, {"FAMS", kFams}, {"FAM", kFam},
        {"HUSB", kHusb}, {"WIFE", kWife}, {"CHIL", kChil}, {"MARR", kMarrTag}, {"NOTE", kNoteTag}, {"CONC", kConc},
        {"CONT", kContTag}, {"ALIA", kAlia}, {"TITL", kTitl}, {"CHR", kChrTag}, {"BURI", kBuriTag},
        {"BAPL", kBaplTag}, {"CONL", kConlTag}, {"TEMP", kTemp}, {"SLGC", kSlgcTag}, {"SLGS", kSlgsTag},
        {"ENDL", kEndlTag}, {"REFN", kRefnTag}, {"STAT", kStat},
    };
    auto it = kTags.find(t);
    return it == kTags.end() ? 0 : it->second;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimRight(std::string s)
{
    while (!s.empty() && IsBlank(s.back())) s.pop_back();
    return s;
}

std::string TrimLeft(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return s.substr(i);
}

std::string FirstToken(const std::string& s)
{
    const std::string t = TrimLeft(s);
    size_t e = 0;
    while (e < t.size() && !IsBlank(t[e])) ++e;
    return t.substr(0, e);
}

std::string Upper(std::string s)
{
    for (char& c : s) c = (char)toupper((unsigned char)c);
    return s;
}

// The first run of decimal digits of a cross-reference; -1 when none.
long KeyOf(const std::string& xref)
{
    size_t i = 0;
    while (i < xref.size() && !isdigit((unsigned char)xref[i])) ++i;
    if (i == xref.size()) return -1;
    long v = 0;
    // The mask keeps 27 bits, so the next multiplication by ten cannot overflow a 32-bit long
    // however many digits follow. "@I12@" gives 12, and "@F3A4@" gives 3 because the run ends at
    // the letter.
    for (; i < xref.size() && isdigit((unsigned char)xref[i]); ++i) v = (v * 10 + (xref[i] - '0')) & 0x7FFFFFF;
    return v;
}

// Word-by-word capitals: "12 JAN 1900" -> "12 Jan 1900".
std::string Capitalised(std::string s)
{
    bool start = true;
    for (char& c : s) {
        const unsigned char u = (unsigned char)c;
        if (IsBlank(c)) start = true;
        else {
            // Any character that is not blank ends the start of a word, so "(ABT" becomes "(abt".
            // Bytes from 0x80 up are copied unchanged, which leaves the characters of the code
            // page whole.
            if (u < 0x80 && isalpha(u)) c = (char)(start ? toupper(u) : tolower(u));
            start = false;
        }
    }
    return s;
}

// The year of a date text: the first token that begins with a digit and
// has at least 3 characters; 0 when none.
int YearOf(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        size_t e = i;
        while (e < s.size() && !IsBlank(s[e])) ++e;
        // In "12 JAN 1900" the day is too short and the month does not begin with a digit, so 1900
        // is taken. atoi stops at the first other character: "1899/00" gives 1899.
        if (e - i >= 3 && isdigit((unsigned char)s[i])) return atoi(s.c_str() + i);
        i = e;
    }
    return 0;
}

// Alias: opening slashes dropped, a closing one becomes a blank unless a
// blank, a comma or the end follows it.
std::string AliasOf(const std::string& v)
{
    std::string out;
    bool open = false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '/') {
            out += v[i];
            continue;
        }
        // "/Smith/Jones" becomes "Smith Jones", since the second slash would otherwise join the
        // two words, while "John /Smith/" becomes "John Smith" with nothing added at the end.
        if (open && i + 1 < v.size() && v[i + 1] != ' ' && v[i + 1] != ',') out += ' ';
        open = !open;
    }
    return out;
}

// Compares two texts by their bytes' weights; the shorter prefix first.
int CompareWeighted(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int d = (int)kNameWeights[(uint8_t)a[i]] - (int)kNameWeights[(uint8_t)b[i]];
        if (d) return d;
    }
    // Length decides only when the common part weighs the same, so "Ann" comes before "Anna".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Present texts sort before absent ones.
int ComparePart(const std::string* a, const std::string* b)
{
    // An absent text goes behind every present one, so people without a surname end up after all
    // those who have one. Two absent texts are equal and leave the decision to the next criterion.
    if (a && b) return CompareWeighted(*a, *b);
    return a ? -1 : b ? 1 : 0;
}

// The alphabet class of a surname's initial: 0..25 for A..Z, 26 other, -1
// no letter.
int InitialClass(uint8_t c)
{
    if (c >= 'a' && c <= 'z') c = (uint8_t)(c - 'a' + 'A');
    const uint8_t w = kInitialWeights[c], wa = kInitialWeights['A'];
    if (c < 'A' || w < wa) return -1;
    if (c <= 'Z') return c - 'A';
    // A byte beyond the plain letters is filed under the letter that has the same initial weight;
    // one that matches no letter gets the last class, 26.
    for (int k = 0; k < 26; ++k)
        if (kInitialWeights['A' + k] == w) return k;
    return 26;
}

// Collects the whole database in memory and writes it in one go at the end. AddLine turns lines
// into people, families and notes, guided by two contexts: m_ctx0 is the open record and m_ctx1
// the open event or note below it. Finish closes what is still open, Link gives every record and
// string its number, and Write relies on those numbers. Texts live once in m_strings and are
// shared by pointer.
class CBuild {
public:
    // The creator must stay four characters long: Write puts it into the header without padding,
    // and the fields behind it have fixed places.
    CBuild(int type, int mode, int noteLimit, int refn)
        : m_creator(type == 2 ? "KYVg" : "DeZI"), m_mode(mode), m_notes(noteLimit > 0),
          m_noteLimit(std::min(noteLimit, kMaxNote)), m_refn(refn != 0)
    {
    }
    int AddLine(const std::string& line);
    int Finish(const std::string& baseName, const std::string& folder, const std::string& title, time_t exportTime);

private:
    const std::string* AddString(const std::string& text);
    void Release(const std::string* key);
    void SetSlot(const std::string*& slot, const std::string& text);
    void EndLevel(int level);
    void EndRecord();
    void EndLevel1Note();
    void AppendPending(const std::string& v, bool newLine);
    void NoteLine(int level, const std::string& xref, const std::string& value);
    void EventValue(int tag, int level, const std::string& value);
    int Link();
    int Write(const std::string& path, const std::string& baseName, const std::string& title, time_t exportTime);

    std::string m_creator;
    int m_mode;
    bool m_notes;
    size_t m_noteLimit;
    bool m_refn;
    bool m_ansel = false;
    long m_lines = 0;
    int m_ctx0 = kNoRecord;
    int m_ctx1 = kNoEvent;
    // Serves both the inline note of a person or family and the text of a note record.
    // m_hasPending tells an empty text that was read from no text at all.
    std::string m_pending;             // note text being read
    bool m_hasPending = false;
    std::vector<std::unique_ptr<Person>> m_people;
    std::vector<std::unique_ptr<Family>> m_families;
    std::vector<std::unique_ptr<NoteRecord>> m_noteRecords;   // newest first when linking
    Person* m_person = nullptr;
    Family* m_family = nullptr;
    std::unique_ptr<NoteRecord> m_note;
    size_t m_nStringRecords = 0;       // S
    StringMap m_strings;
    uint32_t m_distinct = 0;           // D
};

// The returned pointer is the map's own key. Map nodes do not move when others are inserted, so
// slots can keep it for the whole build. m_distinct counts texts in use, so it rises only when a
// count leaves zero.
const std::string* CBuild::AddString(const std::string& text)
{
    auto it = m_strings.emplace(text, StringNode()).first;
    if (it->second.count++ == 0) ++m_distinct;
    return &it->first;
}

// Gives back one reference; null is accepted because a slot may have been empty. A text nobody
// uses stays in the map with count 0, and both Link and Write pass over it.
void CBuild::Release(const std::string* key)
{
    if (!key) return;
    auto it = m_strings.find(*key);
    if (it != m_strings.end() && it->second.count > 0 && --it->second.count == 0) --m_distinct;
}

// A slot takes a new text; the text it held is no longer referred to.
void CBuild::SetSlot(const std::string*& slot, const std::string& text)
{
    // Setting the same text again takes its count from 1 to 2 and back to 1, so m_distinct is not
    // disturbed.
    const std::string* added = AddString(text);
    Release(slot);
    slot = added;
}

// Moves the gathered text to the person or family when its level 1 note ends. Several notes of one
// record become one text with a line break between them, cut at the limit as a whole. For a note
// record it returns at once and leaves m_pending for EndRecord.
void CBuild::EndLevel1Note()
{
    if (m_ctx1 != kNote1) return;
    std::string* note = m_person ? &m_person->inlineNote : m_family ? &m_family->inlineNote : nullptr;
    bool* has = m_person ? &m_person->hasInline : m_family ? &m_family->hasInline : nullptr;
    if (note && m_hasPending) {
        if (!*has) {
            *note = m_pending.substr(0, m_noteLimit);
            *has = true;
        } else if (note->size() < m_noteLimit) {
            *note = (*note + "\n" + m_pending).substr(0, m_noteLimit);
        }
    }
    m_pending.clear();
    m_hasPending = false;
}

// Inline notes enter the string map only here, when no further note can be joined to them, so no
// half-built text is ever counted. A note record for which no text was gathered is dropped. The
// resets at the end keep a following line from being added to a closed record.
void CBuild::EndRecord()
{
    if (m_ctx0 == kIndividual && m_person) {
        if (m_person->hasInline) SetSlot(m_person->slots[kNoteSlot], m_person->inlineNote);
    } else if (m_ctx0 == kFamilyRecord && m_family) {
        if (m_family->hasInline) SetSlot(m_family->slots[kFamNote], m_family->inlineNote);
    } else if (m_ctx0 == kNoteRecord && m_note) {
        if (m_hasPending) {
            m_note->text = m_pending.substr(0, m_noteLimit);
            m_note->stored = AddString(m_note->text);
            m_noteRecords.push_back(std::move(m_note));
        }
        m_note.reset();
    }
    m_pending.clear();
    m_hasPending = false;
    m_person = nullptr;
    m_family = nullptr;
    m_ctx0 = kNoRecord;
}

void CBuild::EndLevel(int level)
{
    switch (level) {
    case 0: EndRecord(); break;
    case 1:
        EndLevel1Note();
        m_ctx1 = kNoEvent;
        break;
    default: break;   // levels 2 and 3 keep no context of their own
    }
}

void CBuild::AppendPending(const std::string& v, bool newLine)
{
    // The first piece is taken without a line break even when it comes from a CONT line, so a text
    // does not begin with an empty line.
    if (!m_hasPending) m_pending = v;
    else m_pending += (newLine ? "\n" : "") + v;
    m_hasPending = true;
}

void CBuild::NoteLine(int level, const std::string& xref, const std::string& value)
{
    if (level == 0) {
        // A note record without an identifier could not be referred to, so it is not opened and
        // its continuation lines find no context.
        if (xref.empty()) return;
        m_note.reset(new NoteRecord);
        m_note->xref = xref;
        m_ctx0 = kNoteRecord;
        return;
    }
    if (level != 1 || (m_ctx0 != kIndividual && m_ctx0 != kFamilyRecord)) return;
    const std::string first = FirstToken(value);
    // A value beginning with '@' is a reference to a note record. Only the first one is kept,
    // capitalised and cut like the identifiers in AddLine, so that Link can compare the two texts
    // exactly.
    if (!first.empty() && first[0] == '@') {
        std::string& ref = m_person ? m_person->noteXref : m_family->noteXref;
        if (ref.empty()) ref = Upper(first.substr(0, kMaxXref));
        return;
    }
    m_ctx1 = kNote1;
    m_pending.clear();
    m_hasPending = !value.empty();
    if (m_hasPending) m_pending = value;
}

// DATE, STAT, PLAC and TEMP of the open event.
void CBuild::EventValue(int tag, int level, const std::string& value)
{
    if (level != 2 || m_ctx1 == kNoEvent || m_ctx1 == kNote1 || m_ctx1 == kCont1) return;
    struct Target { int date, place, temple, year; };   // slots, -1 none; year index, -1 none
    static const std::map<int, Target> kIndividualTargets = {
        {kBirt, {kBirthDate, kBirthPlace, -1, 0}}, {kDeat, {kDeathDate, kDeathPlace, -1, 1}},
        {kChr, {kChrDate, kChrPlace, -1, 2}},      {kBuri, {kBurialDate, kBurialPlace, -1, 3}},
        {kBapl, {kBaplDate, kBaplPlace, kBaplTemple, -1}}, {kEndl, {kEndlDate, -1, kEndlTemple, -1}},
        {kSlgc, {kSlgcDate, -1, kSlgcTemple, -1}},  {kConl, {kConlDate, -1, kConlTemple, -1}},
    };
    static const std::map<int, Target> kFamilyTargets = {
        {kMarr, {kMarrDate, kMarrPlace, -1, 0}}, {kSlgs, {kSlgsDate, -1, kSlgsTemple, -1}},
    };
    // The two tables share the code below. The place, temple and year entries may be -1 and are
    // tested before use; every row has a date slot, so that one is not.
    const std::map<int, Target>& table = m_person ? kIndividualTargets : kFamilyTargets;
    auto it = table.find(m_ctx1);
    if (it == table.end() || (!m_person && !m_family)) return;
    const Target t = it->second;
    auto slot = [&](int index) -> const std::string*& {
        return m_person ? m_person->slots[(size_t)index] : m_family->slots[(size_t)index];
    };
    switch (tag) {
    case kPlac:
        if (t.place >= 0 && !value.empty()) SetSlot(slot(t.place), value);
        break;
    case kTemp:
        if (t.temple >= 0 && !value.empty()) SetSlot(slot(t.temple), value);
        break;
    default: {   // DATE, STAT
        if (value.empty()) break;
        // DATE and STAT share the date slot, and the later line wins. A date gets its month in
        // mixed case, while a status is kept as written.
        SetSlot(slot(t.date), tag == kStat ? value : Capitalised(value));
        if (t.year >= 0) {
            if (m_person) m_person->years[t.year] = YearOf(value);
            else m_family->year = YearOf(value);
        }
        break;
    }
    }
}

int CBuild::AddLine(const std::string& raw)
{
    ++m_lines;
    std::string line = TrimRight(raw);
    const std::string levelToken = FirstToken(line);
    if (levelToken.empty()) return 0;
    if (!isdigit((unsigned char)levelToken[0])) return kPdbBadLine;
    const int level = atoi(levelToken.c_str());
    // Closes the deepest level first, so an inline note reaches its person before EndRecord stores
    // it. This happens before the tag is looked at, so an unknown "1 XYZ" also ends an open birth,
    // and a "2 DATE" below it is not taken for the birth date. A "2" line closes nothing at level
    // 1 and stays within the event.
    for (int l = 3; l >= level && l >= 0; --l) EndLevel(l);

    std::string rest = TrimLeft(line).substr(levelToken.size());
    std::string token = Upper(FirstToken(rest));
    rest = TrimLeft(rest).substr(FirstToken(rest).size());
    std::string xref;
    long key = -1;
    if (level == 0 && !token.empty() && token[0] == '@') {
        // The token is already in capitals, and identifiers are cut to the same length here and in
        // references, so the two sides still match when a long one is shortened.
        xref = token.substr(0, kMaxXref);
        key = KeyOf(xref);
        token = Upper(FirstToken(rest));
        rest = TrimLeft(rest).substr(FirstToken(rest).size());
    }
    const int tag = TagCode(token);
    if (!tag) return 0;
    std::string value = TrimLeft(rest);
    // Only the value is converted, and only from the header's CHAR line on; identifiers and tags
    // are taken as they came.
    if (m_ansel) value = PdbAnselToHandheld(value);

    const bool inPerson = m_ctx0 == kIndividual && m_person;
    const bool inFamily = m_ctx0 == kFamilyRecord && m_family;
    auto reference = [&]() {
        const std::string first = FirstToken(value);
        return !first.empty() && first[0] == '@' ? Upper(first.substr(0, kMaxXref)) : std::string();
    };
    switch (tag) {
    case kHead:
        if (level == 0) m_ctx0 = kHeader;
        break;
    case kChar:
        if (level == 1 && m_ctx0 == kHeader) m_ansel = Upper(FirstToken(value)) == "ANSEL";
        break;
    case kIndi:
        if (level != 0) break;
        if (key < 0) return kPdbNoKey;
        m_people.emplace_back(new Person);
        m_person = m_people.back().get();
        m_person->xref = xref;
        // Only the low 16 bits fit the file's field: identifier number 70000 is stored as 4464.
        // Links between records do not depend on it, as they are resolved by the full identifier
        // text.
        m_person->key = (uint16_t)key;
        m_person->sequence = m_people.size();
        m_ctx0 = kIndividual;
        break;
    case kFam:
        if (level != 0) break;
        if (key < 0) return kPdbNoKey;
        m_families.emplace_back(new Family);
        m_family = m_families.back().get();
        m_family->xref = xref;
        m_family->key = (uint16_t)key;
        m_ctx0 = kFamilyRecord;
        break;
    case kName: {
        // The first NAME that yields a surname or a given name is used, and later ones are
        // ignored.
        if (!inPerson || m_person->slots[kSurname] || m_person->slots[kGiven]) break;
        std::string given, surname;
        const size_t a = value.find('/');
        if (a == std::string::npos) {
            given = value;
        } else if (a == 0) {
            // The surname comes first here: "/Smith/ John" gives the surname "Smith" and the given
            // name "John". Without a closing slash, all that follows the first one is the surname.
            const size_t b = value.find('/', 1);
            surname = value.substr(1, b == std::string::npos ? std::string::npos : b - 1);
            if (b != std::string::npos) {
                given = TrimLeft(value.substr(b + 1));
                given = given.substr(0, given.find('/'));
            }
        } else {
            // The usual form: in "John /Smith/" the slashes are at 5 and 11, so the given name is
            // "John " before trimming and the surname has 11 - 5 - 1 = 5 characters.
            given = value.substr(0, a);
            const size_t b = value.find('/', a + 1);
            surname = TrimLeft(value.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
        }
        given = TrimRight(given);
        surname = TrimRight(surname);
        if (!surname.empty()) SetSlot(m_person->slots[kSurname], surname);
        if (!given.empty()) SetSlot(m_person->slots[kGiven], given);
        break;
    }
    case kSex:
        if (!inPerson) break;
        if (!value.empty() && value[0] == 'F') m_person->sex = 2;
        else if (!value.empty() && value[0] == 'M') m_person->sex = 1;
        break;
    case kBirtTag: case kDeatTag: case kChrTag: case kBuriTag: case kBaplTag: case kConlTag: case kSlgcTag:
    case kEndlTag: {
        static const std::map<int, int> kEvents = {{kBirtTag, kBirt}, {kDeatTag, kDeat}, {kChrTag, kChr},
                                                   {kBuriTag, kBuri}, {kBaplTag, kBapl}, {kConlTag, kConl},
                                                   {kSlgcTag, kSlgc}, {kEndlTag, kEndl}};
        // Only notes which event is open; EventValue uses it for the level 2 lines that follow,
        // until the next line of level 1 or 0 closes it.
        if (level == 1 && inPerson) m_ctx1 = kEvents.at(tag);
        break;
    }
    case kMarrTag:
    case kSlgsTag:
        if (level == 1 && inFamily) m_ctx1 = tag == kMarrTag ? kMarr : kSlgs;
        break;
    case kStat:
    case kPlac:
    case kDate:
    case kTemp:
        EventValue(tag, level, value);
        break;
    case kFamc:
        if (inPerson && !reference().empty()) m_person->famc = reference();
        break;
    case kFams:
        if (inPerson && !reference().empty()) m_person->fams.push_back(reference());
        break;
    case kHusb:
        if (inFamily && !reference().empty()) m_family->husband = reference();
        break;
    case kWife:
        if (inFamily && !reference().empty()) m_family->wife = reference();
        break;
    case kChil:
        if (inFamily && !reference().empty()) m_family->children.push_back(reference());
        break;
    case kNoteTag:
        if (m_notes) NoteLine(level, xref, value);
        break;
    case kConc:
    case kContTag: {
        if (!m_notes || level < 1 || level > 3) break;
        // Text is continued in three places: directly under a note record, under an inline note,
        // and for CONC also one level below a continuation line of a note record. Elsewhere, such
        // as below a place, the line is ignored.
        const bool underNote = (level == 1 && m_ctx0 == kNoteRecord) || (level == 2 && m_ctx1 == kNote1) ||
                               (level == 2 && m_ctx1 == kCont1 && m_ctx0 == kNoteRecord && tag == kConc);
        if (!underNote) break;
        if (level == 1) m_ctx1 = kCont1;
        AppendPending(value, tag == kContTag);
        break;
    }
    case kAlia:
        if (inPerson && !m_person->slots[kAlias]) SetSlot(m_person->slots[kAlias], AliasOf(value));
        break;
    case kTitl:
        if (inPerson && !m_person->slots[kTitle]) SetSlot(m_person->slots[kTitle], value);
        break;
    case kRefnTag:
        if (m_refn && level == 1 && (inPerson || inFamily))
            SetSlot(inPerson ? m_person->slots[kRefn] : m_family->slots[kFamRefn], value);
        break;
    default: break;
    }
    return 0;
}

// Note records linked, individuals numbered and sorted, strings packed,
// references resolved. 0, or kPdbTooLarge; keeps (2) and (3).
int CBuild::Link()
{
    if (m_notes) {
        std::unordered_map<std::string, NoteRecord*> notes;
        // The newest record of an identifier wins, as in a list searched from its front.
        for (auto& n : m_noteRecords) notes[n->xref] = n.get();
        auto link = [&](const std::string& xref, const std::string*& slot) {
            if (xref.empty()) return;
            auto it = notes.find(xref);
            if (it == notes.end()) return;
            ++it->second->count;
            // The record's text takes the slot in place of an inline note.
            const std::string* text = AddString(it->second->text);
            Release(slot);
            slot = text;
        };
        for (auto& p : m_people) link(p->noteXref, p->slots[kNoteSlot]);
        for (auto& f : m_families) link(f->noteXref, f->slots[kFamNote]);
        // After this, a note text that no person or family uses has count 0 and does not reach the
        // file. It has to wait until all links are made.
        for (auto& n : m_noteRecords) Release(n->stored);   // the record's own hold on its text
    }

    // Numbering: sorted, ties read later first; keeps (3).
    std::sort(m_people.begin(), m_people.end(), [](const std::unique_ptr<Person>& a, const std::unique_ptr<Person>& b) {
        int c = ComparePart(a->slots[kSurname], b->slots[kSurname]);
        if (!c) c = ComparePart(a->slots[kGiven], b->slots[kGiven]);
        // Years count only for people with equal names. Somebody without any year has 0 here and
        // comes before those with one.
        if (!c) c = a->SortYear() - b->SortYear();
        return c ? c < 0 : a->sequence > b->sequence;
    });
    const size_t I = m_people.size(), F = m_families.size();
    // Must be tested before the casts below, which would otherwise wrap and give two records the
    // same number. People come first and families follow, so with 3 people and 2 families the
    // records are 0 to 2 and 3 to 4, and strings start at 5.
    if (I + F > 0xFFFF) return kPdbTooLarge;
    for (size_t i = 0; i < I; ++i) m_people[i]->record = (uint16_t)i;
    for (size_t i = 0; i < F; ++i) m_families[i]->record = (uint16_t)(I + i);

    // Strings: records of at most 150 strings, closed at 10,000 bytes.
    size_t records = 0, inRecord = 0, bytes = 0;
    for (auto& s : m_strings) {
        if (s.second.count == 0) continue;
        if (inRecord == 0) ++records;
        s.second.record = (uint16_t)(I + F + records - 1);
        s.second.offset = (uint16_t)bytes;
        bytes += s.first.size() + 1;
        // A record is closed after the string that reaches a limit, so a string is never split
        // between two records. 99-character texts take 100 bytes each and fill a record after 100
        // strings; 9-character ones stop at 150 strings with 1,500 bytes.
        if (++inRecord >= 150 || bytes >= 10000) inRecord = bytes = 0;
    }
    // With at most 0xFFFF records the highest number is 0xFFFE, which keeps kNone free to mean
    // that there is no such record.
    if (I + F + records > 0xFFFF) return kPdbTooLarge;
    m_nStringRecords = records;

    // Write stores both of these counts in a single byte.
    for (auto& p : m_people)
        if (p->fams.size() > 255) return kPdbTooLarge;
    for (auto& f : m_families)
        if (f->children.size() > 255) return kPdbTooLarge;
    return 0;
}

// Cuts an 8-bit text to at most `limit` bytes without splitting a
// double-byte character of the ANSI code page.
std::string CutWhole(const std::string& text, size_t limit)
{
    size_t end = 0;
    while (end < text.size()) {
        // A lead byte takes its partner with it: with a limit of 5, one plain character followed
        // by three double-byte ones is cut after 5 bytes, but two plain ones followed by two
        // double-byte ones after 4. A lead byte at the very end counts as one.
        const size_t step = IsDBCSLeadByteEx(CP_ACP, (BYTE)text[end]) && end + 1 < text.size() ? 2 : 1;
        if (end + step > limit) break;
        end += step;
    }
    return text.substr(0, end);
}

int CBuild::Write(const std::string& path, const std::string& baseName, const std::string& title, time_t exportTime)
{
    const size_t I = m_people.size(), F = m_families.size(), S = m_nStringRecords, n = I + F + S;
    std::unordered_map<std::string, uint16_t> people, families;
    // emplace keeps the first entry, so when two records share an identifier, references go to the
    // one with the lower record number.
    for (auto& p : m_people) people.emplace(p->xref, p->record);
    for (auto& f : m_families) families.emplace(f->xref, f->record);
    auto find = [](const std::unordered_map<std::string, uint16_t>& map, const std::string& xref) {
        auto it = map.find(xref);
        // A reference to an unknown or empty identifier becomes kNone in the file and does not
        // fail the build.
        return xref.empty() || it == map.end() ? kNone : it->second;
    };

    // Times on the local standard time, daylight saving not applied.
    TIME_ZONE_INFORMATION zone = {};
    GetTimeZoneInformation(&zone);
    // Bias is in minutes and is what must be added to local time to get UTC, so it is subtracted:
    // a zone one hour ahead has -60 and gains 3,600 seconds. The sum is made in 64 bits and
    // narrowed last.
    const uint32_t time = (uint32_t)((int64_t)exportTime + (m_mode == 1 ? 2082844800LL : 0) - (int64_t)zone.Bias * 60);

    std::vector<uint8_t> out;
    const std::string name = PdbDatabaseName(baseName, m_creator.c_str());
    out.insert(out.end(), name.begin(), name.end());
    out.resize(32, 0);
    PutU16BE(out, 0x0008);
    PutU16BE(out, 4);
    PutU32BE(out, time);
    PutU32BE(out, time);
    PutU32BE(out, 0);
    PutU32BE(out, 0);
    // Where the AppInfo block will start: 78 bytes of header, 8 for each record and 2 zero bytes.
    // With 3 records that is 104, and the first record starts 512 bytes later, at 616. Any change
    // to the header fields must keep this sum true.
    PutU32BE(out, (uint32_t)(80 + 8 * n));
    PutU32BE(out, 0);
    out.insert(out.end(), {'G', 'd', 'a', 't'});
    out.insert(out.end(), m_creator.begin(), m_creator.end());
    PutU32BE(out, 0);
    PutU32BE(out, 0);
    PutU16BE(out, (uint32_t)n);
    out.resize(out.size() + 8 * n + 2, 0);   // record list, filled below, and the two zero bytes

    // AppInfo: the alphabet index is made while walking the individuals in order.
    const size_t appInfo = out.size();
    out.resize(appInfo + 512, 0);
    SetU32BE(out, appInfo, time);
    uint16_t index[27];
    std::fill(index, index + 27, kNone);
    int highest = -1;
    for (auto& p : m_people) {
        if (!p->slots[kSurname] || p->slots[kSurname]->empty()) continue;
        const int k = InitialClass((uint8_t)(*p->slots[kSurname])[0]);
        // Skips surnames without a letter class and classes already entered, so each entry names
        // the first record at or after its letter. If the first surname is in B at record 0 and
        // the next class is D at record 5, entries A and B get 0, and C and D get 5.
        if (k <= highest) continue;
        for (int j = highest + 1; j <= k; ++j) index[j] = p->record;
        highest = k;
    }
    // Letters behind the last class met point to the last individual. With no individuals at all
    // the cast yields 0xFFFF, the same as kNone.
    for (int j = highest + 1; j < 27; ++j) index[j] = (uint16_t)(I - 1);
    for (int j = 0; j < 27; ++j) SetU16BE(out, appInfo + 4 + 2 * j, index[j]);
    SetU16BE(out, appInfo + 58, (uint32_t)I);
    SetU16BE(out, appInfo + 60, (uint32_t)F);
    SetU16BE(out, appInfo + 62, (uint32_t)S);
    SetU32BE(out, appInfo + 64, m_distinct);
    // The title starts at byte 68 of the 512-byte block, so 443 bytes leave one zero to end it.
    const std::string shownTitle = CutWhole(title, 443);
    std::copy(shownTitle.begin(), shownTitle.end(), out.begin() + (ptrdiff_t)(appInfo + 68));

    // The first entry of the record list, just behind the record count. Each beginRecord stores
    // the current end of the buffer in the next entry, so it must be called before any byte of the
    // record, and in the order of the numbers given by Link.
    size_t entry = 78;
    auto beginRecord = [&]() {
        SetU32BE(out, entry, (uint32_t)out.size());
        entry += 8;
    };
    // Writes 4 bytes for each filled slot and nothing for an empty one. A reader can only assign
    // them with the mask, so both must walk the same slots in the same order.
    auto putStrings = [&](const std::string* const* slots, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (!slots[i]) continue;
            const StringNode& node = m_strings.find(*slots[i])->second;
            PutU16BE(out, node.record);
            PutU16BE(out, node.offset);
        }
    };
    auto maskOf = [](const std::string* const* slots, size_t count) {
        uint32_t mask = 0;
        for (size_t i = 0; i < count; ++i)
            if (slots[i]) mask |= 1u << i;
        return mask;
    };
    for (auto& p : m_people) {
        beginRecord();
        PutU32BE(out, maskOf(p->slots.data(), kIndividualSlots));
        PutU16BE(out, p->key);
        // A missing birth year is replaced by the christening year, and on the next line a missing
        // death year by the burial year; 0 is left when both are unknown.
        PutU16BE(out, (uint16_t)(p->years[0] ? p->years[0] : p->years[2]));
        PutU16BE(out, (uint16_t)(p->years[1] ? p->years[1] : p->years[3]));
        PutU16BE(out, find(families, p->famc));
        out.push_back((uint8_t)p->fams.size());
        // The file's codes differ from those in Person: female, 2 there, is written as 1, and
        // male, 1 there, as 2.
        out.push_back((uint8_t)(p->sex == 2 ? 1 : p->sex == 1 ? 2 : 0));
        for (const std::string& f : p->fams) PutU16BE(out, find(families, f));
        putStrings(p->slots.data(), kIndividualSlots);
    }
    for (auto& f : m_families) {
        beginRecord();
        PutU16BE(out, f->key);
        PutU16BE(out, find(people, f->husband));
        PutU16BE(out, find(people, f->wife));
        PutU16BE(out, (uint16_t)f->year);
        out.push_back((uint8_t)maskOf(f->slots.data(), kFamilySlots));
        out.push_back((uint8_t)f->children.size());
        for (const std::string& c : f->children) PutU16BE(out, find(people, c));
        putStrings(f->slots.data(), kFamilySlots);
    }
    long record = -1;
    size_t recordStart = 0;
    for (auto& s : m_strings) {
        if (s.second.count == 0) continue;
        // The map is walked in the same order as in Link, so a change of record number marks the
        // start of the next string record.
        if (s.second.record != record) {
            record = s.second.record;
            beginRecord();
            recordStart = out.size();
        }
        if (out.size() - recordStart != s.second.offset) return kPdbBadLine;   // packing and writing disagree
        out.insert(out.end(), s.first.begin(), s.first.end());
        out.push_back(0);
    }

    // Whole file to a temp file beside it, then into place: keeps (1).
    const int wide = MultiByteToWideChar(CP_ACP, 0, path.c_str(), (int)path.size(), nullptr, 0);
    std::wstring widePath((size_t)(wide > 0 ? wide : 0), L'\0');
    if (wide > 0) MultiByteToWideChar(CP_ACP, 0, path.c_str(), (int)path.size(), &widePath[0], wide);
    CReplacementFile file;
    if (widePath.empty() || file.Create(widePath) != 0) return kPdbWriteFailed;
    if (!file.Sink().Write(out.data(), out.size())) return kPdbWriteFailed;   // the destructor drops the temp file
    return file.Commit() == 0 ? kPdbDone : kPdbWriteFailed;
}

int CBuild::Finish(const std::string& baseName, const std::string& folder, const std::string& title, time_t exportTime)
{
    // The last record has no following line to close it, so all levels are closed here, deepest
    // first as in AddLine. Link can still refuse the data, and in that case no file has been
    // created.
    for (int level = 3; level >= 0; --level) EndLevel(level);
    const int linked = Link();
    if (linked) return linked;
    return Write(folder + baseName + ".pdb", baseName, title, exportTime);
}

// PdbBegin, PdbAddLine, PdbFinish and PdbCancel all work on this one object, so two builds cannot
// be under way at the same time.
std::unique_ptr<CBuild> g_build;   // the one build; null when none is begun

} // namespace

std::string PdbAnselToHandheld(const std::string& ansel)
{
    std::string out;
    out.reserve(ansel.size());
    for (size_t i = 0; i < ansel.size(); ++i) {
        const uint8_t b = (uint8_t)ansel[i];
        if (b < 0xA0 || (b >= 0xD0 && b <= 0xDF)) {
            out += (char)b;
        } else if (b <= 0xCF) {
            out += (char)AnselSpecial(b);
        } else if (i + 1 < ansel.size()) {
            // A combining mark before its base letter.
            const uint8_t base = (uint8_t)ansel[++i];
            // Mark and letter become one byte, so the text never grows. A pair without a combined
            // form keeps just the letter, and a mark at the very end of the text is dropped.
            const uint8_t both = AnselCombined(b, base);
            out += (char)(both ? both : base);
        }
    }
    return out;
}

std::string PdbDatabaseName(const std::string& baseName, const char* creator)
{
    const std::string tail = std::string("-") + creator;
    // The name field has 32 bytes and needs a closing zero, so 31 are usable. A four-character
    // creator makes a tail of 5, which leaves 26 bytes for the base name; the tail is always kept
    // whole.
    return CutWhole(baseName, 31 - tail.size()) + tail;
}

int PdbBegin(int type, int mode, int noteLimit, int refn, int)
{
    // Wrong arguments are refused before g_build is touched, so a build already under way survives
    // them. Accepted ones replace it, and its data is lost.
    if (mode < 1 || mode > 3 || (type != 1 && type != 2)) return kPdbBadArguments;
    try {
        g_build.reset(new CBuild(type, mode, noteLimit, refn));
    } catch (const std::bad_alloc&) {
        g_build.reset();
        return kPdbNoMemory;
    }
    return kPdbDone;
}

int PdbAddLine(const std::string& line)
{
    if (!g_build) return kPdbNotBegun;
    int result = kPdbDone;
    try {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // Length is checked after the line end has been removed, so 4,095 bytes of content are
        // still accepted.
        result = text.size() > kMaxLine ? kPdbBadLine : g_build->AddLine(text);
    } catch (const std::bad_alloc&) {
        result = kPdbNoMemory;
    }
    // Any error ends the build, and further lines get kPdbNotBegun until PdbBegin is called again.
    if (result != kPdbDone) g_build.reset();
    return result;
}

void PdbCancel() { g_build.reset(); }

int PdbFinish(const std::string& baseName, const std::string& folder, const std::string& title, time_t exportTime)
{
    if (!g_build) return kPdbNotBegun;
    int result = kPdbDone;
    try {
        result = g_build->Finish(baseName, folder, title, exportTime);
    } catch (const std::bad_alloc&) {
        result = kPdbNoMemory;
    }
    // The build is given up whether or not the file was written, so a failed finish cannot be
    // repeated without reading all lines again.
    g_build.reset();
    return result;
}
