// db/engine/NoteSections.cpp
// Paragraph scanning of note texts: filtering marked paragraphs, listing
// tags and replacing a tagged section. Terms and invariants: NoteSections.h.
#include "db/engine/NoteSections.h"

#include "text/Unicode.h"

namespace {

constexpr wchar_t kFullWidthColon = 0xFF1A;

bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

// One paragraph: its text [start, contentEnd) and the empty line (with any
// further line breaks) that ends it, [contentEnd, end).
struct Paragraph {
    // Offsets into the scanned string, not copies, so they hold only while that string is
    // unchanged.
    size_t start;
    size_t contentEnd;
    size_t end;
};

// Splits the note after its leading line breaks (returned in *lead).
std::vector<Paragraph> SplitParagraphs(const std::wstring& note, size_t* lead)
{
    std::vector<Paragraph> out;
    size_t pos = 0;
    while (pos < note.size() && IsBreak(note[pos])) ++pos;
    *lead = pos;
    // Here pos is at a character that is not a line break, so a paragraph holds at least one
    // character and callers may read note[p.start] unchecked.
    while (pos < note.size()) {
        // Without a closing empty line the paragraph runs to the end of the note, a single
        // trailing CR LF included.
        Paragraph p{pos, note.size(), note.size()};
        size_t cut = note.find(L"\r\n\r", pos);
        if (cut != std::wstring::npos) {
            p.contentEnd = cut;
            // Steps over the CR LF CR found; the loop below takes the LF and further breaks.
            // "A\r\n\r\nB" gives {0, 1, 5}, and the next paragraph starts at B.
            p.end = cut + 3;
            while (p.end < note.size() && IsBreak(note[p.end])) ++p.end;
        }
        out.push_back(p);
        pos = p.end;
    }
    return out;
}

// Length of the tag at the start of a paragraph (colon included), 0 = none.
size_t TagLength(const std::wstring& note, size_t start, size_t contentEnd)
{
    if (start >= contentEnd) return 0;
    wchar_t first = note[start];
    if (UniIsSpace(first) || first == L':' || first == kFullWidthColon) return 0;
    for (size_t i = start; i < contentEnd; ++i) {
        wchar_t c = note[i];
        if (c == L':' || c == kFullWidthColon) {
            // The test uses the note's size, not contentEnd, because a colon ending the paragraph
            // is followed by the CR of its empty line and still makes a tag. A colon as the note's
            // last character does not.
            if (i + 1 >= note.size()) return 0;
            wchar_t after = note[i + 1];
            // "BIRTH: x" gives 6, while "10:30" gives 0 because a digit follows the colon.
            return (UniIsBlank(after) || IsBreak(after)) ? i + 1 - start : 0;
        }
        if (UniIsSpace(c) || IsBreak(c)) return 0;
    }
    return 0;
}

} // namespace

std::wstring FilterNoteText(const std::wstring& note, bool keepMarkedOnly, bool keepTilde,
                            bool stripMarker)
{
    if (!keepMarkedOnly && keepTilde && !stripMarker) return note;
    size_t lead = 0;
    std::vector<Paragraph> paras = SplitParagraphs(note, &lead);
    std::wstring out;
    out.reserve(note.size());
    if (!keepMarkedOnly) out.append(note, 0, lead);
    for (const Paragraph& p : paras) {
        wchar_t first = note[p.start];
        // With keepMarkedOnly, keepTilde has no effect: '~' paragraphs are dropped either way.
        bool keep = keepMarkedOnly ? first == L'!' : (first != L'~' || keepTilde);
        if (!keep) continue;
        size_t from = p.start;
        // Only one marker goes: "!!A" becomes "!A".
        if (stripMarker && (first == L'!' || first == L'~')) ++from;
        out.append(note, from, p.end - from);
    }
    return out;
}

std::vector<std::wstring> ListNoteTags(const std::wstring& note)
{
    size_t lead = 0;
    std::vector<std::wstring> tags;
    for (const Paragraph& p : SplitParagraphs(note, &lead)) {
        if (size_t len = TagLength(note, p.start, p.contentEnd)) tags.push_back(note.substr(p.start, len));
    }
    return tags;
}

std::wstring BuildNoteSection(const std::wstring& tag, const std::wstring& text)
{
    // ReplaceNoteSection relies on this empty result to remove a section without inserting a bare
    // tag.
    if (text.empty()) return std::wstring();
    std::wstring prefix = tag + L" ";
    size_t lead = 0;
    std::vector<Paragraph> paras = SplitParagraphs(text, &lead);
    std::wstring out = prefix;
    out.append(text, 0, lead);
    for (size_t i = 0; i < paras.size(); ++i) {
        // The previous paragraph was copied with its empty line, so the prefix lands at a
        // paragraph start: "A:" with "x\r\n\r\ny" gives "A: x\r\n\r\nA: y".
        if (i > 0) out += prefix;
        out.append(text, paras[i].start, paras[i].end - paras[i].start);
    }
    return out;
}

std::wstring ReplaceNoteSection(const std::wstring& note, const std::wstring& tag,
                                const std::wstring& text)
{
    std::wstring section = BuildNoteSection(tag, text);
    if (note.empty()) return section;

    size_t lead = 0;
    std::vector<Paragraph> paras = SplitParagraphs(note, &lead);
    std::wstring remaining(note, 0, lead);
    size_t firstRemoved = std::wstring::npos;
    for (const Paragraph& p : paras) {
        // The paragraph's own tag decides: a given tag that begins with it matches.
        size_t len = TagLength(note, p.start, p.contentEnd);
        // The comparison is case-sensitive and includes the colon: the given tag "BIRTH: x"
        // matches a paragraph tagged "BIRTH:", but "BIRTH" does not.
        if (len > 0 && tag.compare(0, len, note, p.start, len) == 0) {
            // An offset into remaining, not note; it stays valid because later paragraphs are only
            // appended behind it.
            if (firstRemoved == std::wstring::npos) firstRemoved = remaining.size();
            continue;
        }
        remaining.append(note, p.start, p.end - p.start);
    }

    if (firstRemoved == std::wstring::npos) {
        // When nothing matched, remaining equals the note, so an empty text returns it unchanged.
        return section.empty() ? remaining : remaining + L"\r\n\r\n" + section;
    }
    std::wstring out(remaining, 0, firstRemoved);
    out += section;
    if (firstRemoved < remaining.size()) {
        // The removed paragraph took its empty line along, so one is put back before the text that
        // follows; without it the section and the next paragraph would merge.
        if (!section.empty()) out += L"\r\n\r\n";
        out.append(remaining, firstRemoved, std::wstring::npos);
    }
    return out;
}
