// exchange/OldTexts.h
// Texts of the older family files turned into the texts of the current
// one: ANSEL fields decoded within their length, texts cut to a UTF-8 byte
// limit, names and places joined, notes given whole line ends.
#ifndef KYV_EXCHANGE_OLDTEXTS_H
#define KYV_EXCHANGE_OLDTEXTS_H

#include <cstdint>
#include <string>

#include "text/Utf8.h"   // FitUtf8

// Decodes an ANSEL field of `size` bytes: up to its first zero, or the
// whole field when it has none.
std::wstring DecodeAnselField(const uint8_t* field, int size);
// The ANSEL field of `size` bytes at `offset` of an old record.
inline std::wstring OldRecordField(const uint8_t* rec, int offset, int size) { return DecodeAnselField(rec + offset, size); }
// One part of an old name: its slash-separated alternatives, trimmed,
// empty ones dropped, joined with " or ".
std::wstring JoinAlternatives(const std::wstring& part);
// The name text in slash form from the five old parts (surname, three
// given names, suffix), each passed through JoinAlternatives: "given
// names /surname/ suffix", "//" standing for a missing surname.
std::wstring BuildOldName(const std::wstring& surname, const std::wstring& given1, const std::wstring& given2,
                          const std::wstring& given3, const std::wstring& suffix);
// The four place parts joined with ", ": the first always, each further
// part while it or a later one is not empty.
std::wstring JoinPlaceParts(const std::wstring parts[4]);
// Every carriage return not followed by a line feed gets one after it.
std::wstring MendLoneCarriageReturns(const std::wstring& text);

#endif
