// exchange/GedcomCharset.h
// The four character sets a GEDCOM file is written in: each line is built
// as UTF-16 text and encoded whole. The value of the "1 CHAR" line and the
// byte-order mark that starts each volume go with the set.
//   code  CHAR       bytes                                        mark
//   0     UTF-8      UTF-8                                        EF BB BF
//   1     UNICODE    UTF-16 little-endian                         FF FE
//   2     ANSEL      ANSEL, marks before their base letter;       none
//                    a character without a code as "&#NNNNN;"
//   3     ANSI       the machine's ANSI code page; a character    none
//                    outside it as the code page's default
// Invariants:
//  (1) a line is encoded whole, never cut: the output grows to hold it;
//  (2) the conversions are the text layer's own (one home each).
#ifndef KYV_EXCHANGE_GEDCOMCHARSET_H
#define KYV_EXCHANGE_GEDCOMCHARSET_H

#include <cstdint>
#include <string>

enum GedcomCharset : int {
    kGedcomUtf8 = 0,
    kGedcomUnicode = 1,
    kGedcomAnsel = 2,
    kGedcomAnsi = 3,
};

// The "1 CHAR" value of a set ("UTF-8" for an unknown code).
const wchar_t* GedcomCharsetName(int charset);
// The byte-order mark of a set (empty for ANSEL and ANSI).
std::string GedcomByteOrderMark(int charset);
// Appends the bytes of the text in the set to out; keeps (1).
void EncodeGedcomText(const std::wstring& text, int charset, std::string& out);

#endif
