// exchange/GedcomLines.h
// The three line writers every GEDCOM line passes through, over a sink that
// encodes and stores whole lines:
//   Line      a whole line as given;
//   TagValue  a tag prefix ("1 NAME"), a blank and a value; nothing for an
//             empty value;
//   LongText  a prefix that ends in a blank ("1 NOTE ") and a text split over
//             continuation lines of at most 100 (5.5) or 86 (4.0) characters
//             (counted as the file holds them);
//             nothing for an empty text;
//   WholeValue a TagValue when the line holds it, else a LongText: a value
//             the family file holds whole (a name, a description) that no
//             line holds goes on over CONC lines instead of being cut.
// Line form: level, blank, optional "@ID@ ", tag, and a blank and the value
// when there is one; the sink adds CR LF.
//
// Invariants:
//  (1) no line handed to the sink is longer than kMaxGedcomLine characters
//      as the file holds them (code points; in ANSEL the bytes): a value that reaches further is cut between whole
//      characters and the cut is counted (CutCount), never lost unseen;
//      texts that may go on over CONC lines go through LongText instead;
//  (2) a CR or LF inside a Line or TagValue value becomes "~", so a value
//      never breaks the line structure;
//  (3) LongText breaks only between whole characters: never inside a
//      surrogate pair and never between a letter and its combining marks
//      (ANSEL writes a mark before its base, so a split would move it);
//  (4) after the first failed sink write nothing more is written;
//  (5) no control character but the tab reaches the sink: one in a value is
//      left out and counted (ControlCount), so a reader never meets a
//      character that GEDCOM does not allow in a line.
#ifndef KYV_EXCHANGE_GEDCOMLINES_H
#define KYV_EXCHANGE_GEDCOMLINES_H

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

const int kMaxGedcomLine = 255;   // characters a line holds, CR LF not counted

// Receives each finished line (UTF-16, without CR LF); 1 stored, 0 failed.
class IGedcomLineSink {
public:
    virtual ~IGedcomLineSink() = default;
    virtual int PutLine(const std::wstring& line) = 0;
};

// printf into a wide string.
std::wstring GedFormat(const wchar_t* format, ...);
// The same into out (its room kept).
void GedFormatInto(std::wstring& out, const wchar_t* format, va_list args);
// The start of a line: the level, a blank and the tag ("1 NAME"), and a
// blank after it when blank is set; as GedFormat(L"%d %ls", ...) writes it.
std::wstring GedcomLevelTag(int level, const wchar_t* tag, bool blank = false);

class CGedcomLines {
public:
    // charset (GedcomCharset.h) decides how wide a character is in the file:
    // one, or in ANSEL the bytes it is written as ("&#NNNNN;" is eight).
    CGedcomLines(IGedcomLineSink& sink, int version55, int charset = 0)
        : m_sink(sink), m_b55(version55 != 0), m_nCharset(charset) {}

    // Each returns 1, or 0 once a write failed (keeps (4)).
    int Line(const std::wstring& text);
    // A Line formatted as GedFormat formats it.
    int LineV(const wchar_t* format, va_list args);
    int TagValue(const std::wstring& prefix, const std::wstring& value);
    // The same with the prefix made of a level and a tag.
    int TagValue(int level, const wchar_t* tag, const std::wstring& value);
    int LongText(const std::wstring& prefix, int level, const std::wstring& text);
    int WholeValue(const std::wstring& prefix, int level, const std::wstring& value);

    int Failed() const { return m_bFailed ? 1 : 0; }
    int CutCount() const { return m_nCuts; }
    int ControlCount() const { return m_nControls; }

private:
    // Cuts line to what a line holds (keeps (1)) and hands it to the sink.
    int Put(std::wstring& line);
    // The width of unit i of s in the file's characters (a pair's second unit 0).
    uint8_t UnitWidth(const std::wstring& s, size_t i) const;
    // The same for each unit of s, into widths.
    void Widths(const std::wstring& s, std::vector<uint8_t>& widths) const;
    size_t Width(const std::wstring& s) const;
    // One line of a long text, then the prefix of the next.
    int LongTextLine(const std::wstring& line);

    IGedcomLineSink& m_sink;
    bool m_b55;
    int m_nCharset;
    bool m_bFailed = false;
    int m_nCuts = 0;          // lines cut at kMaxGedcomLine
    int m_nControls = 0;      // control characters left out, keeps (5)
    std::wstring m_line;      // the line being put together (kept for its room)
    std::vector<uint8_t> m_widths;   // LongText: the width of each unit of the text (kept for its room)
    std::vector<size_t> m_at;        // LongText: line widths before each unit of a line (kept for its room)
};

#endif
