// db/model/UniqueId.h
// Text form of the 16-byte unique id of individuals and marriages, as it
// travels through GEDCOM files: 32 upper-case hexadecimal digits (the bytes
// in storage order), optionally followed by 4 digits of two check bytes:
//   check 1 = sum of the 16 bytes, modulo 256;
//   check 2 = sum of the 16 running sums, modulo 256
//             (= sum over i = 1..16 of (17 - i) * byte i, modulo 256).
// An all-zero id means "no id yet" and has no text form.
#ifndef KYV_DB_MODEL_UNIQUEID_H
#define KYV_DB_MODEL_UNIQUEID_H

#include "afx/afx.h"

#include <cstdint>

const int kUniqueIdSize = 16;

// Writes the id's digits (36 with the check, else 32) into text. Returns 1,
// or 0 with an empty text when all bytes are zero.
int FormatUniqueId(const uint8_t id[kUniqueIdSize], CString& text, int withCheck);

// Reads a 32- or 36-digit text (capital hexadecimal digits only; the check
// digits must match). Returns 1, or 0 with all 16 bytes set to zero.
int ParseUniqueId(const wchar_t* text, uint8_t id[kUniqueIdSize]);

#endif
