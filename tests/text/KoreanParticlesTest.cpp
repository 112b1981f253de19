// tests/text/KoreanParticlesTest.cpp
// Korean particles chosen by the last sound of the word before them: a
// Hangul syllable with and without a final consonant, a final ㄹ, Latin
// names and letters, digits, markup and closing marks passed over, and the
// combined form where the sound is not known.
#include <gtest/gtest.h>

#include <string>

#include "text/KoreanParticles.h"

namespace {

std::wstring After(const std::wstring& word, const std::wstring& marker)
{
    EXPECT_EQ(KoreanParticleMarkerLength(marker.c_str()), marker.size()) << "not a marker";
    return KoreanParticleAfter(word.c_str(), word.size(), marker.c_str(), marker.size());
}

} // namespace

TEST(KoreanParticles, EachMarkerByTheLastSound)
{
    // The five markers, in order: 이(가) 은(는) 을(를) 와(과) (으)로.
    const std::wstring markers[5] = {L"\uC774(\uAC00)", L"\uC740(\uB294)", L"\uC744(\uB97C)", L"\uC640(\uACFC)",
                                     L"(\uC73C)\uB85C"};
    const std::wstring vowel[5] = {L"\uAC00", L"\uB294", L"\uB97C", L"\uC640", L"\uB85C"};            // 가 는 를 와 로
    const std::wstring consonant[5] = {L"\uC774", L"\uC740", L"\uC744", L"\uACFC", L"\uC73C\uB85C"};  // 이 은 을 과 으로
    const std::wstring rieul[5] = {L"\uC774", L"\uC740", L"\uC744", L"\uACFC", L"\uB85C"};            // 이 은 을 과 로
    const struct {
        const wchar_t* word;
        const std::wstring* forms;
        const char* why;
    } cases[] = {
        {L"\uAE40\uBBFC\uC218", vowel, "김민수: ends in a vowel"},
        {L"\uBC15\uBBFC\uC900", consonant, "박민준: final ㄴ"},
        {L"\uC774\uD558\uB298", rieul, "이하늘: final ㄹ"},
        {L"\uC11C\uC6B8", rieul, "서울: final ㄹ"},
        {L"Anna", vowel, "a Latin name ending in a vowel"},
        {L"Smith", vowel, "a final consonant Korean spells with a vowel after it (스미스)"},
        {L"John", consonant, "final n (존)"},
        {L"Kim", consonant, "final m (김)"},
        {L"Young", consonant, "final ng (영)"},
        {L"Paul", rieul, "final l (폴)"},
        {L"J", vowel, "a letter by its name: 제이"},
        {L"R", rieul, "R: 알"},
        {L"M", consonant, "M: 엠"},
        {L"1901", rieul, "1: 일"},
        {L"1903", consonant, "3: 삼"},
        {L"<B>\uBC15\uBBFC\uC900</B>", consonant, "markup after the name is passed over"},
        {L"\uAE40\uBBFC\uC218 (\uBBFC\uC218)  ", vowel, "a closing bracket and blanks are passed over"},
        {L"O&#39;Neil", rieul, "a character reference inside the name stays"},
        {L"\uAE40\uBBFC\uC218&quot;", vowel, "a reference at the end is passed over"},
    };
    for (const auto& c : cases)
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(After(c.word, markers[m]), c.forms[m]) << c.why << ", marker " << m;
    // A sound that is not known keeps the combined form, which reads after any word.
    for (const wchar_t* word : {L"\u5C71\u7530", L"", L"\u2606", L"Zo\u00EB"})
        for (const std::wstring& marker : markers)
            EXPECT_EQ(After(word, marker), marker);
}

TEST(KoreanParticles, OnlyTheMarkersAreMarkers)
{
    EXPECT_EQ(KoreanParticleMarkerLength(L"\uC740(\uB294) \uC0AC\uB9DD"), 4u);
    EXPECT_EQ(KoreanParticleMarkerLength(L"\uC740 \uC0AC\uB9DD"), 0u) << "a plain particle";
    EXPECT_EQ(KoreanParticleMarkerLength(L"(\uC73C"), 0u) << "cut short";
    EXPECT_EQ(KoreanParticleMarkerLength(L""), 0u);
    EXPECT_EQ(KoreanParticleMarkerLength(nullptr), 0u);
}
