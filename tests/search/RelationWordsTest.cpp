// tests/search/RelationWordsTest.cpp
// Relation codes: the stored text read and written back, malformed texts
// read as no relationship, and the words of one table of codes in each of
// the nine interface languages, written out by hand (both sexes where the
// language tells them apart, in-laws, the German old generation names below
// and above their thresholds, lower case and the calculator's variant).
#include "dates/DateServices.h"
#include "search/RelationCode.h"
#include "tests/support/LanguageLibraryScope.h"

#include <gtest/gtest.h>

namespace {

// The interface language while it lives: its library as resource module
// and its code as the interface language.
struct Language {
    // The library member is initialised before this body runs, so the language library is
    // requested first and the interface language code is switched second.
    explicit Language(const wchar_t* code) : library(code) { SetLanguageUI(code); }
    // The body runs before the library member is destroyed, so the code goes back first. It goes
    // back to a fixed EN, not to the code that was set before, so nesting two of these would leave
    // the outer one with the wrong language.
    ~Language() { SetLanguageUI(L"EN"); }
    LanguageLibraryScope library;
};

// One expectation. The last two fields have defaults, so {"0MN1", L"Father"} means keepCase 1 and
// variant 0, while {"0UN0", L"same person", 0, 1} sets both.
struct Row {
    const char* code;
    const wchar_t* words;
    // With 0 the English "Self" is expected as "self"; German nouns keep their capital either way.
    int keepCase = 1;
    // With 1 some codes get other words: 2MN2 is "1st cousins" instead of "1st Cousin".
    int variant = 0;
};

// Has to return void because ASSERT_TRUE leaves the function with a plain return.
void ExpectWords(const wchar_t* language, std::initializer_list<Row> rows)
{
    // Has to outlive the loop, since ToWords is checked against the language in force at the time
    // of the call.
    Language lang(language);
    // Stops here when the library is not loaded, so that one failure is reported instead of one
    // for each row.
    ASSERT_TRUE(lang.library.Loaded()) << "language library " << language;
    for (const Row& r : rows) {
        const RelationCode code = RelationCode::Parse(CString(r.code));
        // A mismatch does not end the loop. The message names both flags because the same code can
        // stand in several rows.
        EXPECT_STREQ(code.ToWords(r.keepCase, r.variant), r.words)
            << language << " " << r.code << " keep " << r.keepCase << " variant " << r.variant;
    }
}

} // namespace

// The text is the person's generations, the sex letter, the in-law letter and the reference
// person's generations: "12MN10" gives 12, M, N and 10. The in-law letter is L for a relation by
// marriage and N otherwise.
TEST(RelationCode, TextFormRoundTrips)
{
    struct Case { const wchar_t* text; int person, reference; wchar_t sex, inLaw; };
    const Case cases[] = {
        {L"0UN0", 0, 0, L'U', L'N'}, {L"1FN0", 1, 0, L'F', L'N'}, {L"1ML1", 1, 1, L'M', L'L'},
        {L"2FN1", 2, 1, L'F', L'N'}, {L"12MN10", 12, 10, L'M', L'N'}, {L"0MN1", 0, 1, L'M', L'N'},
    };
    for (const Case& c : cases) {
        const RelationCode code = RelationCode::Parse(c.text);
        EXPECT_EQ(code.PersonGenerations, c.person) << c.text;
        EXPECT_EQ(code.ReferenceGenerations, c.reference) << c.text;
        EXPECT_EQ(code.SexLetter, c.sex) << c.text;
        EXPECT_EQ(code.InLawLetter, c.inLaw) << c.text;
        EXPECT_STREQ(code.ToText(), c.text);
    }
}

// A malformed text must give the default code as a whole, with no part of what was read before the
// fault left in it.
TEST(RelationCode, MalformedTextsAreNoRelationship)
{
    Language lang(L"EN");
    // The cases are a null pointer, missing letters, negative counts, counts that are too large, a
    // control character in place of the sex letter and a leading space. The hex escape ends before
    // N, which is no hex digit.
    const wchar_t* const texts[] = {
        nullptr, L"", L"12", L"-1MN0", L"1MN-2", L"1M", L"40000MN1", L"1MN99999", L"1\x0001N1", L" 1MN1",
    };
    for (const wchar_t* t : texts) {
        const RelationCode code = RelationCode::Parse(t);
        EXPECT_TRUE(code == RelationCode()) << (t ? t : L"null");
        EXPECT_STREQ(code.ToWords(0, 0), L"Not related") << "string 5427 unchanged, never lower-cased";
    }
    // The N in the sex place tells "no relationship" from 0UN0, the person himself, which also has
    // two zero counts.
    EXPECT_STREQ(RelationCode().ToText(), L"0NN0");
    // A missing count reads as 0, as a number at the start of a text does.
    EXPECT_STREQ(RelationCode::Parse(L"MN1").ToText(), L"0MN1");
    // The missing count is written out as 0, so such a text does not come back unchanged. Both
    // letters are still needed: "1M" above is malformed.
    EXPECT_STREQ(RelationCode::Parse(L"2FL").ToText(), L"2FL0");
}

// Cousins take their degree from the smaller count less one and "removed" from the difference:
// 5FN3 is 3 - 1 = 2nd cousin, 5 - 3 = 2 times removed, and 3MN2 and 2MN3 read alike. For ancestors
// and descendants the ordinal is the count less two, so 0MN4 is the 2nd great-grandfather, and a
// count of 3 has no ordinal.
TEST(RelationWords, English)
{
    // With L, parents, children and siblings get their in-law word; farther relatives are named
    // through the spouse, whose sex the code holds, so 2FL1 is the wife of a nephew and 2ML1 the
    // husband of a niece. An aunt by marriage, 1FL2, is simply "Aunt". An unknown sex takes the
    // male word (0UN1), and small letters are not read as F or L, so 1fl1 gives "Brother".
    ExpectWords(L"EN", {
        {"0UN0", L"Self"}, {"0UN0", L"same person", 0, 1}, {"0UN0", L"self", 0, 0},
        {"0MN1", L"Father"}, {"0FN1", L"Mother"}, {"0UN1", L"Father"},
        {"1FN0", L"Daughter"}, {"1MN0", L"Son"}, {"0FN2", L"Grandmother"}, {"0MN2", L"Grandfather"},
        {"0MN3", L"Great-grandfather"}, {"0MN4", L"2nd Great-grandfather"}, {"0FN5", L"3rd Great-grandmother"},
        {"4MN0", L"2nd Great-grandson"}, {"3FN0", L"Great-granddaughter"},
        {"1MN1", L"Brother"}, {"1FN1", L"Sister"}, {"2FN1", L"Niece"}, {"2MN1", L"Nephew"},
        {"3FN1", L"Grandniece"}, {"4MN1", L"Great-grandnephew"}, {"6MN1", L"3rd Great-grandnephew"},
        {"1FN2", L"Aunt"}, {"1MN2", L"Uncle"}, {"1FN3", L"Great-aunt"}, {"1MN4", L"Great-granduncle"},
        {"1FN5", L"2nd Great-grandaunt"},
        {"2MN2", L"1st Cousin"}, {"2FN2", L"1st Cousin"}, {"3MN2", L"1st Cousin 1 time removed"},
        {"2MN3", L"1st Cousin 1 time removed"}, {"5FN3", L"2nd Cousin 2 times removed"}, {"4MN4", L"3rd Cousin"},
        {"2MN4", L"1st Cousin 2 times removed"}, {"2MN2", L"1st cousins", 0, 1},
        {"0FL0", L"Wife"}, {"0ML0", L"Husband"}, {"0ML1", L"Father-in-law"}, {"0FL1", L"Mother-in-law"},
        {"1FL0", L"Daughter-in-law"}, {"1FL1", L"Sister-in-law"}, {"1ML1", L"Brother-in-law"},
        {"1fl1", L"Brother"}, {"1FL1", L"sister-in-law", 0, 0},
        {"2FL1", L"Wife of Nephew"}, {"2ML1", L"Husband of Niece"}, {"2FL1", L"wife of nephew", 0, 0},
        {"2FL2", L"Wife of 1st Cousin"}, {"1FL2", L"Aunt"}, {"3ML0", L"Husband of Great-granddaughter"},
    });
}

// The rows stand on both sides of each threshold. Ancestors and descendants have an old name from
// 4 to 19 generations and the plain form at 20; uncles and aunts lie one generation later, from 5
// to 20, with the plain form at 21. The number in brackets is the count less two, or less three
// for uncles and aunts: 0FN19 and 1MN20 both give 17.
TEST(RelationWords, German)
{
    ExpectWords(L"DE", {
        {"0UN0", L"Bezugsperson"}, {"0UN0", L"dieselbe Person", 0, 1},
        {"0MN1", L"Vater", 0, 0}, {"0FN1", L"Mutter"}, {"1FN0", L"Tochter"}, {"1MN0", L"Sohn"},
        {"0FN2", L"Großmutter"}, {"0MN3", L"Urgroßvater"},
        {"1MN1", L"Bruder"}, {"1FN1", L"Schwester"}, {"2FN1", L"Nichte"}, {"2MN1", L"Neffe"}, {"3FN1", L"Großnichte"},
        {"1FN2", L"Tante"}, {"1MN2", L"Onkel"}, {"1FN3", L"Großtante"},
        {"2MN2", L"1. Cousin"}, {"2FN2", L"1. Cousine"}, {"3MN2", L"1. Cousin 1 Generation versetzt"},
        {"5FN3", L"2. Cousine 2 Generationen versetzt"}, {"4MN4", L"3. Cousin"}, {"2MN2", L"1. Cousins", 0, 1},
        {"0FL0", L"Ehefrau"}, {"0ML1", L"Schwiegervater"}, {"0FL1", L"Schwiegermutter"},
        {"1FL0", L"Schwiegertochter"}, {"1ML0", L"Schwiegersohn"}, {"1FL1", L"Schwägerin"}, {"1ML1", L"Schwager"},
        {"1ML1", L"Schwager", 0, 0}, {"2FL1", L"Ehefrau von Neffe"},
        // Old generation names below the thresholds, the plain form at and above them.
        {"0MN4", L"Altvater (Urgroßvater in 2. Generation)"},
        {"0FN19", L"Erzmutter (Urgroßmutter in 17. Generation)"},
        {"0MN20", L"Urgroßvater in 18. Generation"},
        {"4MN0", L"Altsohn (Urenkel in 2. Generation)"},
        {"19FN0", L"Erztochter (Urenkelin in 17. Generation)"},
        {"20MN0", L"Urenkel in 18. Generation"},
        {"1MN4", L"Urgroßonkel"}, {"1FN5", L"Alttante (Urgroßtante in 2. Generation)"},
        {"1ML5", L"Altonkel (Urgroßonkel in 2. Generation)"},
        {"1MN20", L"Erzonkel (Urgroßonkel in 17. Generation)"}, {"1FN21", L"Urgroßtante in 18. Generation"},
    });
}

// With keepCase 0 the first letter is small, accented or not: "père", "épouse d'un neveu".
TEST(RelationWords, French)
{
    ExpectWords(L"FR", {
        {"0UN0", L"Personne de référence"}, {"0UN0", L"la même personne", 0, 1},
        {"0MN1", L"Père"}, {"0MN1", L"père", 0, 0}, {"1FN0", L"Fille"}, {"0FN2", L"Grand-mère"},
        {"0MN4", L"2e Arrière-grand-père"}, {"1MN1", L"Frère"}, {"1FN1", L"Sœur"}, {"2FN1", L"Nièce"},
        {"2MN1", L"Neveu"}, {"3FN1", L"Petite-nièce"}, {"1FN2", L"Tante"}, {"1MN2", L"Oncle"},
        {"1FN3", L"Grand-tante"}, {"2MN2", L"1e Cousin"}, {"2FN2", L"1e Cousine"},
        {"3MN2", L"1e Cousin 1 génération d'écart"}, {"5FN3", L"2e Cousine 2 générations d'écart"},
        {"4MN4", L"3e Cousin"}, {"0FL0", L"Épouse"}, {"0ML1", L"Père par alliance"},
        {"1FL1", L"Sœur par alliance"}, {"1ML1", L"Frère par alliance"}, {"2FL1", L"épouse d'un neveu", 0, 0},
    });
}

// The ordinal keeps its masculine form before a feminine noun, "1.º Prima", while the in-law
// adjective agrees with it: "Padre político", "Hermana política".
TEST(RelationWords, Spanish)
{
    ExpectWords(L"ES", {
        {"0UN0", L"Persona de referencia"}, {"0UN0", L"la misma persona", 0, 1},
        {"0MN1", L"Padre"}, {"1FN0", L"Hija"}, {"0FN2", L"Abuela"}, {"0MN4", L"2.º Bisabuelo"},
        {"1MN1", L"Hermano"}, {"1FN1", L"Hermana"}, {"2FN1", L"Sobrina"}, {"2MN1", L"Sobrino"},
        {"3FN1", L"Sobrina nieta"}, {"1FN2", L"Tía"}, {"1MN2", L"Tío"}, {"1FN3", L"Tía abuela"},
        {"2MN2", L"1.º Primo"}, {"2FN2", L"1.º Prima"}, {"3MN2", L"1.º Primo 1 generación de diferencia"},
        {"5FN3", L"2.º Prima 2 generaciones de diferencia"}, {"4MN4", L"3.º Primo"}, {"0FL0", L"Esposa"},
        {"0ML1", L"Padre político"}, {"1FL1", L"Hermana política"}, {"1FL1", L"hermana política", 0, 0},
        {"2FL1", L"esposa de un sobrino", 0, 0},
    });
}

// The word for generation follows the number: "1 geração" for 3MN2, "2 gerações" for 5FN3.
TEST(RelationWords, Portuguese)
{
    ExpectWords(L"PT", {
        {"0UN0", L"Pessoa de referência"}, {"0UN0", L"a mesma pessoa", 0, 1},
        {"0MN1", L"Pai"}, {"1FN0", L"Filha"}, {"0FN2", L"Avó"}, {"0MN4", L"2.º Bisavô"},
        {"1MN1", L"Irmão"}, {"1FN1", L"Irmã"}, {"2FN1", L"Sobrinha"}, {"3FN1", L"Sobrinha-neta"},
        {"1FN2", L"Tia"}, {"1MN2", L"Tio"}, {"1FN3", L"Tia-avó"}, {"2MN2", L"1.º Primo"}, {"2FN2", L"1.º Prima"},
        {"3MN2", L"1.º Primo 1 geração de diferença"}, {"5FN3", L"2.º Prima 2 gerações de diferença"},
        {"4MN4", L"3.º Primo"}, {"0FL0", L"Esposa"}, {"0ML0", L"Marido"}, {"0ML1", L"Pai por afinidade"},
        {"1FL1", L"Irmã por afinidade"}, {"2FL1", L"esposa de um sobrinho", 0, 0},
    });
}

// The code does not say which parent a relation runs through, so where Swedish tells the sides
// apart both words are given, as in "Farmor/mormor". The ordinal ending changes with the number:
// 1:a and 2:a, but 3:e.
TEST(RelationWords, Swedish)
{
    ExpectWords(L"SV", {
        {"0UN0", L"Utgångsperson"}, {"0UN0", L"samma person", 0, 1},
        {"0MN1", L"Far"}, {"0FN1", L"Mor"}, {"1FN0", L"Dotter"}, {"1MN0", L"Son"}, {"0FN2", L"Farmor/mormor"},
        {"0MN4", L"2:a Gammelfarfar/gammelmorfar"}, {"1MN1", L"Bror"}, {"1FN1", L"Syster"},
        {"2FN1", L"Brorsdotter/systerdotter"}, {"3FN1", L"Syskonbarnbarn"}, {"1FN2", L"Faster/moster"},
        {"1FN3", L"Gammelfaster/gammelmoster"}, {"2MN2", L"1:a Kusin"}, {"3MN2", L"1:a Kusin 1 generations skillnad"},
        {"5FN3", L"2:a Kusin 2 generationers skillnad"}, {"4MN4", L"3:e Kusin"}, {"0FL0", L"Maka"},
        {"0ML1", L"Far genom äktenskap"}, {"1FL1", L"Syster genom äktenskap"},
        {"2FL1", L"hustru till brorson/systerson", 0, 0},
    });
}

// Cousins have one word for both sexes, and a spouse follows the relative: 2FL1 is 甥の妻. The
// brackets of the in-law forms are full-width characters, which the exact comparison tells from
// ASCII ones.
TEST(RelationWords, Japanese)
{
    ExpectWords(L"JA", {
        {"0UN0", L"本人"}, {"0UN0", L"同一人物", 0, 1}, {"0MN1", L"父"}, {"0FN1", L"母"}, {"1FN0", L"娘"},
        {"1MN0", L"息子"}, {"0FN2", L"祖母"}, {"0MN4", L"第2 曾祖父"}, {"1MN1", L"兄弟"}, {"1FN1", L"姉妹"},
        {"2FN1", L"姪"}, {"2MN1", L"甥"}, {"3FN1", L"姪孫"}, {"1FN2", L"おば"}, {"1MN2", L"おじ"}, {"1FN3", L"大おば"},
        {"2MN2", L"第1 いとこ"}, {"3MN2", L"第1 いとこ 1 世代違い"}, {"5FN3", L"第2 いとこ 2 世代違い"},
        {"4MN4", L"第3 いとこ"}, {"2MN2", L"第1 いとこ同士", 0, 1}, {"0FL0", L"妻"}, {"0ML0", L"夫"},
        {"0ML1", L"父（義理）"}, {"1FL1", L"姉妹（義理）"}, {"2FL1", L"甥の妻"}, {"2ML1", L"姪の夫"},
    });
}

// Unlike in Japanese, cousins differ by sex: 堂表兄弟 for 2MN2, 堂表姐妹 for 2FN2.
TEST(RelationWords, Chinese)
{
    ExpectWords(L"ZH", {
        {"0UN0", L"本人"}, {"0UN0", L"同一人", 0, 1}, {"0MN1", L"父親"}, {"0FN1", L"母親"}, {"1FN0", L"女兒"},
        {"0FN2", L"祖母"}, {"0MN4", L"第2 曾祖父"}, {"1MN1", L"兄弟"}, {"1FN1", L"姐妹"}, {"2FN1", L"姪女/外甥女"},
        {"3FN1", L"姪孫女"}, {"1FN2", L"姑母/姨母"}, {"1FN3", L"姑婆/姨婆"}, {"2MN2", L"第1 堂表兄弟"},
        {"2FN2", L"第1 堂表姐妹"}, {"3MN2", L"第1 堂表兄弟 1 代之差"}, {"5FN3", L"第2 堂表姐妹 2 代之差"},
        {"4MN4", L"第3 堂表兄弟"}, {"0FL0", L"妻子"}, {"0ML1", L"父親（姻親）"}, {"1FL1", L"姐妹（姻親）"},
        {"2FL1", L"姪子/外甥的妻子"},
    });
}

// The in-law forms use ASCII brackets after a space, not the full-width ones of the Japanese and
// Chinese rows.
TEST(RelationWords, Korean)
{
    ExpectWords(L"KO", {
        {"0UN0", L"본인"}, {"0UN0", L"동일 인물", 0, 1}, {"0MN1", L"아버지"}, {"0FN1", L"어머니"}, {"1FN0", L"딸"},
        {"1MN0", L"아들"}, {"0FN2", L"할머니"}, {"0MN4", L"제2 증조할아버지"}, {"1MN1", L"형제"}, {"1FN1", L"자매"},
        {"2FN1", L"조카딸"}, {"3FN1", L"종손녀"}, {"1FN2", L"고모/이모"}, {"1FN3", L"대고모"}, {"2MN2", L"제1 사촌"},
        {"3MN2", L"제1 사촌 1 세대 차이"}, {"5FN3", L"제2 사촌 2 세대 차이"}, {"4MN4", L"제3 사촌"},
        {"0FL0", L"아내"}, {"0ML1", L"아버지 (인척)"}, {"1FL1", L"자매 (인척)"}, {"2FL1", L"조카의 아내"},
    });
}
