// text/KoreanParticles.cpp
// Chooses Korean particles by the last sound of a text (see
// KoreanParticles.h); keeps (1)-(3).
#include "text/KoreanParticles.h"

#include <cwchar>

namespace {

enum class Sound { Unknown, Vowel, Consonant, Rieul };

// One row of the particle table. combined is both the lookup key and the fallback text. afterRieul
// repeats afterConsonant in every row but the last: (으)로 takes its vowel form 로 after ㄹ.
struct Marker {
    const wchar_t* combined;
    const wchar_t* afterConsonant;
    const wchar_t* afterVowel;
    const wchar_t* afterRieul;   // the form after ㄹ
};

// Each combined form starts with a different character, so at most one row can match and the order
// of the rows doesn't matter.
const Marker kMarkers[] = {
    {L"\uC774(\uAC00)", L"\uC774", L"\uAC00", L"\uC774"},                    // 이(가)
    {L"\uAC00(\uC774)", L"\uC774", L"\uAC00", L"\uC774"},                    // 가(이)
    {L"\uC740(\uB294)", L"\uC740", L"\uB294", L"\uC740"},                    // 은(는)
    {L"\uB294(\uC740)", L"\uC740", L"\uB294", L"\uC740"},                    // 는(은)
    {L"\uC744(\uB97C)", L"\uC744", L"\uB97C", L"\uC744"},                    // 을(를)
    {L"\uB97C(\uC744)", L"\uC744", L"\uB97C", L"\uC744"},                    // 를(을)
    {L"\uC640(\uACFC)", L"\uACFC", L"\uC640", L"\uACFC"},                    // 와(과)
    {L"\uACFC(\uC640)", L"\uACFC", L"\uC640", L"\uACFC"},                    // 과(와)
    {L"(\uC73C)\uB85C", L"\uC73C\uB85C", L"\uB85C", L"\uB85C"},              // (으)로
};

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
wchar_t Lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? (wchar_t)(c - L'A' + L'a') : c; }

// The end of the text without what (3) passes over.
size_t SoundEnd(const wchar_t* s, size_t n)
{
    // Each pass removes one trailing item, so mixed tails peel off from the right: "Kim</b>)"
    // loses the bracket, then the tag, and ends at the m.
    while (n > 0) {
        const wchar_t c = s[n - 1];
        if (c == L' ' || c == L'\t' || c == L')' || c == L']' || c == L'}' || c == L'"' || c == L'\'' ||
            c == 0x201D || c == 0x2019 || c == 0x300D || c == 0x300F || c == 0xFF09) {
            --n;
        } else if (c == L'>') {   // an HTML tag
            size_t open = n - 1;
            // Stops with open just behind the nearest '<'. For "Kim<b>" n is 6, open goes from 5
            // to 4, and n becomes 3, which drops the '<' too.
            while (open > 0 && s[open - 1] != L'<')
                --open;
            // With no '<' before it the '>' is plain text; it stays the last character and gives
            // Sound::Unknown.
            if (open == 0)
                return n;
            n = open - 1;
        } else if (c == L';') {   // a character reference: &amp; &#39;
            size_t amp = n - 1;
            // Looks back over at most nine letters, digits or '#' for the '&'. If none is found,
            // the ';' is plain text and ends the search.
            while (amp > 0 && n - amp < 10 && s[amp - 1] != L'&' &&
                   (IsAsciiLetter(s[amp - 1]) || (s[amp - 1] >= L'0' && s[amp - 1] <= L'9') || s[amp - 1] == L'#'))
                --amp;
            if (amp == 0 || s[amp - 1] != L'&')
                return n;
            n = amp - 1;
        } else {
            return n;
        }
    }
    return 0;
}

Sound LastSound(const wchar_t* s, size_t n)
{
    n = SoundEnd(s, n);
    if (n == 0)
        return Sound::Unknown;
    const wchar_t c = s[n - 1];
    if (c >= 0xAC00 && c <= 0xD7A3) {   // a Hangul syllable: its final consonant
        // Unicode orders the syllables in runs of 28, one for each final consonant: index 0 has
        // none, 8 is ㄹ. For 울 (U+C6B8) the offset 6840 leaves 8, so Rieul; for 김 (U+AE40) 576
        // leaves 16, so Consonant.
        const int final = (c - 0xAC00) % 28;
        return final == 0 ? Sound::Vowel : final == 8 ? Sound::Rieul : Sound::Consonant;
    }
    if (c >= 0x3131 && c <= 0x314E)     // a lone consonant letter (ㄱ..ㅎ)
        return c == 0x3139 ? Sound::Rieul : Sound::Consonant;
    if (c >= L'0' && c <= L'9') {       // 영 일 이 삼 사 오 육 칠 팔 구
        // Indexed by the last digit alone: 21 sounds like 일 and gives Rieul.
        static const Sound digits[10] = {Sound::Consonant, Sound::Rieul, Sound::Vowel, Sound::Consonant, Sound::Vowel,
                                         Sound::Vowel,     Sound::Consonant, Sound::Rieul, Sound::Rieul, Sound::Vowel};
        return digits[c - L'0'];
    }
    if (IsAsciiLetter(c)) {
        const wchar_t last = Lower(c);
        // Single means no ASCII letter directly before it, so the L of "Type L" goes by its letter
        // name. An r differs between the two cases: Rieul alone, Vowel at the end of a word.
        const bool single = n < 2 || !IsAsciiLetter(s[n - 2]);
        if (single)   // a letter by its name: 엘 엠 엔 알
            return last == L'l' || last == L'r' ? Sound::Rieul
                 : last == L'm' || last == L'n' ? Sound::Consonant : Sound::Vowel;
        if (last == L'l')
            return Sound::Rieul;
        // s[n - 2] exists here, because a letter without a letter before it has already returned.
        if (last == L'm' || last == L'n' || (last == L'g' && Lower(s[n - 2]) == L'n'))
            return Sound::Consonant;
        return Sound::Vowel;
    }
    return Sound::Unknown;
}

// Needs the exact length, and compares it first, so the marker need not be zero-terminated.
// KoreanParticleMarkerLength instead matches a prefix of a terminated text.
const Marker* FindMarker(const wchar_t* text, size_t length)
{
    for (const Marker& m : kMarkers) {
        const size_t n = wcslen(m.combined);
        if (length == n && wcsncmp(text, m.combined, n) == 0)
            return &m;
    }
    return nullptr;
}

} // namespace

size_t KoreanParticleMarkerLength(const wchar_t* text)
{
    if (!text)
        return 0;
    for (const Marker& m : kMarkers) {
        const size_t n = wcslen(m.combined);
        if (wcsncmp(text, m.combined, n) == 0)
            return n;
    }
    return 0;
}

std::wstring KoreanParticleAfter(const wchar_t* word, size_t wordLength, const wchar_t* marker, size_t markerLength)
{
    const Marker* m = FindMarker(marker, markerLength);
    // An unlisted marker comes back unchanged, so the caller can insert the result without a
    // check.
    if (!m)
        return std::wstring(marker, markerLength);
    switch (LastSound(word, wordLength)) {
    case Sound::Vowel: return m->afterVowel;
    case Sound::Consonant: return m->afterConsonant;
    case Sound::Rieul: return m->afterRieul;
    default: return m->combined;
    }
}
