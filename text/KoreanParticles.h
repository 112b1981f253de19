// text/KoreanParticles.h
// Korean particles after an inserted text. A Korean template writes a
// particle in its combined form right after an insert ("%1은(는)
// 입양되었습니다", "%9와(과)"); the form that fits the inserted text's last
// sound is chosen when the template is filled: 이/가, 은/는, 을/를, 와/과 by
// whether the last syllable ends in a consonant, (으)로 also by whether
// that consonant is ㄹ.
// Invariants:
//  (1) a text whose last sound is not known (a kanji name, a symbol, an
//      empty insert) keeps the combined form, which reads right after any
//      word;
//  (2) a Latin name is read as Korean software reads it: a single letter
//      by its letter name (L 엘, M 엠, N 엔, R 알 end in a consonant), a
//      word by its last letters (l as ㄹ; m, n and ng as a consonant; any
//      other letter as a vowel); digits by their Korean reading;
//  (3) trailing blanks, closing brackets and quotes, HTML tags and
//      character references are passed over to find the last sound.
// Calls: nothing.
#ifndef KYV_TEXT_KOREANPARTICLES_H
#define KYV_TEXT_KOREANPARTICLES_H

#include <cstddef>
#include <string>

// The length of the particle marker at the start of `text` (0 for none).
size_t KoreanParticleMarkerLength(const wchar_t* text);

// The particle of the marker (`marker`, `markerLength` units) after the
// text `word` of `wordLength` units: one of its two forms, or the marker
// itself (1).
std::wstring KoreanParticleAfter(const wchar_t* word, size_t wordLength, const wchar_t* marker, size_t markerLength);

#endif
