// exchange/GedcomCharset.h
// The four character sets a GEDCOM file is written in: each line is built
// as UTF-16 text and encoded whole. The value of the "1 CHAR" line and the
// byte-order mark that starts each volume go with the set.
//   code  CHAR       bytes                                        mark
//   0     UTF-8      UTF-8                                        EF BB BF
//   1     UNICODE    UTF-16 little-endian                         FF FE
//   2     ANSEL      ANSEL, marks before their base letter;       none
//                    a character without a code as "&#NNNNN;"
//   3     ANSI       the machine's ANSI code page (GetACP);       none
//                    a character outside it as its default
// Invariants:
//  (1) a line is encoded whole, never cut: the output grows to hold it;
//  (2) the conversions are the text layer's own (one home each).
//
// Reading goes the other way and knows more sets (GedcomInputSet): the one a
// file is read in is chosen once per volume from its bytes (ChooseGedcomInput):
//  (3) a byte-order mark (EF BB BF, FF FE, FE FF) wins over the CHAR line;
//  (4) a file without a mark whose first two bytes hold one zero is UTF-16
//      (a GEDCOM file starts with the digit 0), the zero's side giving the
//      byte order;
//  (5) a CHAR the bytes contradict gives way to what they show: UNICODE on
//      8-bit text, ASCII with bytes above 0x7F and UTF-8 that is not valid
//      are read as UTF-8 when the bytes are valid UTF-8, else in the ANSI
//      code page; ANSEL whose bytes above 0x7F are valid UTF-8 is read as
//      UTF-8; the choice says so (contradicted) for a warning; a file that
//      declares UTF-8 stays UTF-8, and the line reader reads each line that
//      is not valid UTF-8 in the ANSI code page instead;
//  (6) decoding never drops the rest of a value: each byte sequence that
//      cannot be decoded becomes one U+FFFD;
//  (7) ANSI is the machine's ANSI code page both ways (what "ANSI" means
//      on the system that wrote the file); LATIN1 and CP1252 name
//      Windows-1252 whatever the machine.
#ifndef KYV_EXCHANGE_GEDCOMCHARSET_H
#define KYV_EXCHANGE_GEDCOMCHARSET_H

#include <cstdint>
#include <functional>
#include <string>

// The code page of CHAR ANSI, read and written; keeps (7).
unsigned GedcomAnsiCodePage();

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

// The sets a GEDCOM file is read in.
enum GedcomInputSet : int {
    kGedInUtf8 = 0,
    kGedInAnsi = 1,       // ANSI: the machine's code page, keeps (7)
    kGedInAnsel = 2,
    kGedInIbmPc = 3,      // code page 437
    kGedInUtf16Le = 4,
    kGedInUtf16Be = 5,
    kGedInCp1252 = 6,     // LATIN1 and CP1252
    kGedInMacRoman = 7,   // MACINTOSH
};

struct GedcomInputChoice {
    int set = kGedInUtf8;   // GedcomInputSet
    size_t start = 0;       // bytes of the byte-order mark
    int unitBytes = 1;      // 2 for UTF-16
    std::wstring declared;  // the CHAR value as written, empty when none
    int contradicted = 0;   // 1 when the bytes overruled CHAR, keeps (5)
    int unknown = 0;        // 1 when CHAR names no set this reader knows
};

// The set of a volume from its bytes; keeps (3) to (5).
GedcomInputChoice ChooseGedcomInput(const std::string& bytes);

// What the whole of an 8-bit volume shows, read a piece at a time: whether
// a byte above 0x7F follows the mark, and whether all of it is UTF-8.
class CGedcomUtf8Scan {
public:
    // The next bytes; last: the volume ends with them.
    void Add(const char* bytes, size_t n, bool last);
    bool High() const { return m_high; }
    bool Valid() const { return m_valid; }

private:
    std::string m_carry;   // the start of a sequence the last piece cut
    bool m_high = false;
    bool m_valid = true;
};

// The same as ChooseGedcomInput of the whole volume, from its first
// kGedcomChoiceHead bytes (all of them when fewer) and, asked for only when
// the choice depends on it, a scan of the whole volume from the given start.
const size_t kGedcomChoiceHead = 1u << 18;
GedcomInputChoice ChooseGedcomInput(const std::string& head,
                                    const std::function<void(size_t start, CGedcomUtf8Scan& scan)>& scanWhole);
// The set a CHAR value names (case-insensitive), or -1 when unknown.
int GedcomInputSetOfName(const std::wstring& name);
// Appends the text of n bytes in the set to out; keeps (6).
void DecodeGedcomBytes(const char* bytes, size_t n, int set, std::wstring& out);
// The text in upper case, as GEDCOM names, tags and keywords are compared.
std::wstring GedcomUpper(std::wstring text);
// Strict UTF-8: appends the text, one U+FFFD per bad sequence; the number
// of bad sequences.
size_t DecodeUtf8Strict(const char* bytes, size_t n, std::wstring& out);

#endif
