// tests/tools/GedcomCheck.h
// The tests' own structural checker of a GEDCOM file as bytes, written apart
// from the exporter (its own UTF-8 and UTF-16 decoding): every line ends in
// CR LF and holds at most 255 characters, a line is "level [@ID@ ]TAG
// [value]", levels start at 0 and rise by at most one, every pointer value
// names a record defined at level 0, the "1 CHAR" value matches the bytes
// (UTF-8 and UNICODE with their byte-order marks and valid sequences, ANSEL
// and ANSI without a mark, ANSEL without bytes 0x80-0xA0) and "0 TRLR" is
// the last line. A file split over volumes is checked as one: each volume
// must start with the mark.
#ifndef KYV_TESTS_TOOLS_GEDCOMCHECK_H
#define KYV_TESTS_TOOLS_GEDCOMCHECK_H

#include <string>
#include <vector>

// The problems found (empty for a sound file); at most the first 20.
std::vector<std::string> CheckGedcomVolumes(const std::vector<std::string>& volumes);
std::vector<std::string> CheckGedcomFiles(const std::vector<std::wstring>& paths);
// The bytes of a file (empty when it cannot be read).
std::string ReadFileBytes(const std::wstring& path);

#endif
