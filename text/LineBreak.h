// text/LineBreak.h
// Where a line may break between two characters with no blank between
// them: the rule of the scripts written without blanks between words
// (ideographs, kana, Hangul, the CJK symbols and the full-width forms).
// Labels, message boxes, book paragraphs and chart name lines all wrap by it.
// Invariants:
//  (1) a break needs a letter of such a script on one side of it, and no
//      blank on either side (a blank is a break of its own);
//  (2) a line never begins with a closing mark, a small kana, the prolonged
//      sound mark or an iteration mark, and never ends with an opening mark;
//  (3) a break never splits a surrogate pair.
// Calls: nothing.
#ifndef KYV_TEXT_LINEBREAK_H
#define KYV_TEXT_LINEBREAK_H

// A letter of a script written without blanks between words.
bool IsUnspacedLetter(wchar_t c);

// Characters a line never begins with: closing marks, small kana, the
// prolonged sound and iteration marks, and the Latin closing punctuation.
bool IsNoLineStart(wchar_t c);

// Characters a line never ends with: opening marks.
bool IsNoLineEnd(wchar_t c);

// Whether a line may break between `before` and `after` without a blank.
bool MayBreakUnspaced(wchar_t before, wchar_t after);

#endif
