// db/engine/TextKeys.h
// Texts as the storage engine stores and orders them: UTF-8 fields of the
// family file to and from UTF-16, the sort name of the alphabetical index,
// and the two collation comparisons of its trees (exact for the string
// pools, loose for the sorted trees). Calls: dates/Utf8.h, dates/Collate.h,
// dates/Unicode.h.
#ifndef KYV_DB_ENGINE_TEXTKEYS_H
#define KYV_DB_ENGINE_TEXTKEYS_H

#include <cstdint>
#include <string>

// The UTF-16 form of a zero-terminated UTF-8 field of at most limit bytes.
std::wstring Utf8FieldToText(const uint8_t* field, int limit);
// The UTF-8 form of a text in at most capacity - 1 bytes (cut at a whole
// character), without the terminating zero.
std::string TextToUtf8(const wchar_t* text, int capacity);

// The three parts of a name in slash form: given names before the first
// '/', the surname between the first and the last '/', the suffix after the
// last; each trimmed of blanks. One slash: empty surname; none: all given.
void SplitSlashName(const std::wstring& name, std::wstring& given, std::wstring& surname,
                    std::wstring& suffix);
// Surname, ", ", given names, then a blank (only after given names longer
// than one character) and the suffix when there is one; at most 255 units.
std::wstring FormatIndexSortName(const std::wstring& name);

// 0 equal, 1 the key collates after the other text, 2 before.
int CompareStringsExact(const wchar_t* key, const wchar_t* other);
int CompareStringsLoose(const wchar_t* key, const wchar_t* other);
// The same for texts of known lengths (no zero inside).
int CompareStringsExactN(const wchar_t* key, int keyLength, const wchar_t* other, int otherLength);
int CompareStringsLooseN(const wchar_t* key, int keyLength, const wchar_t* other, int otherLength);

// Primary keys: the primary collation weights of a whole text, which the
// comparisons above weigh first. When every character of both texts has
// primary weights, two texts whose primary keys differ compare as the keys
// do (bytes, then length), so a walk compares keys made once instead of
// weighing both texts at every step; equal keys, or a text with a
// character without primary weight, take the full comparison.
constexpr int kMaxPrimaryKey = 1024;  // bytes of the longest key kept
// Writes the key of text[0..length) to out (kMaxPrimaryKey bytes); its
// length, or -1 when a character has no primary weight, is zero or the key
// would not fit: such a text is always compared in full.
int PrimaryKeyOf(const wchar_t* text, int length, uint8_t* out);
// A text with its primary key (keyLength -1: none).
struct KeyedText {
    const wchar_t* text;
    int length;
    const uint8_t* key;
    int keyLength;
};
// CompareStringsExactN and CompareStringsLooseN, with the keys first.
int CompareKeyedExact(const KeyedText& key, const KeyedText& other);
int CompareKeyedLoose(const KeyedText& key, const KeyedText& other);

#endif
