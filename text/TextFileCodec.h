// text/TextFileCodec.h
// The text files of the text viewer as bytes: which encoding a file has,
// its text as UTF-16, and the bytes a text is saved as; line breaks as the
// saved files and the printed pages need them. No windows here.
// Encodings (the viewer remembers the one a file was read in and saves in it):
//   0 UTF-16LE, the file starts with FF FE;
//   1 UTF-8, the file starts with EF BB BF;
//   2 ANSI in the system code page, no mark.
// Invariants:
//  (1) a file shorter than three bytes is ANSI, whatever its bytes;
//  (2) the mark is written only for encodings 0 and 1 and is never part of
//      the text;
//  (3) text ends at its first zero unit, as the field would show it.
// Calls: dates/Utf8 (the one UTF-8 converter), the system code page.
#ifndef KYV_TEXT_TEXTFILECODEC_H
#define KYV_TEXT_TEXTFILECODEC_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum TextFileEncoding : int {
    kTextUtf16 = 0,   // FF FE, then UTF-16LE
    kTextUtf8 = 1,    // EF BB BF, then UTF-8
    kTextAnsi = 2,    // system code page, no mark
};

// The encoding of a file from its first bytes (n = bytes read, at most 3
// looked at) and the length of its mark (0, 2 or 3); keeps (1).
TextFileEncoding DetectTextEncoding(const uint8_t* bytes, size_t n, size_t* markLength);
// The text of the bytes after the mark; keeps (3).
std::wstring DecodeTextFile(const uint8_t* bytes, size_t n, TextFileEncoding encoding);
// The bytes of the text in the encoding: the mark (2), then the text.
// *markLength receives the mark's length.
std::vector<uint8_t> EncodeTextFile(const std::wstring& text, TextFileEncoding encoding, size_t* markLength);
// Appends the n units of the text as UTF-16LE bytes, without a mark.
void AppendUtf16Le(std::vector<uint8_t>& out, const wchar_t* text, size_t n);

// Number of CR units not followed by LF (each needs an LF after it).
size_t CountNormalizedLineBreaks(const std::wstring& text);
// The text with an LF after every CR that had none.
std::wstring NormalizeLineBreaks(const std::wstring& text);

// The lines of a text for printing: split at CR, CR LF or a lone LF; the
// last line counts when the text does not end with a line break (an empty
// text has no lines).
std::vector<std::wstring> SplitTextLines(const std::wstring& text);

#endif
