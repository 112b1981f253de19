// tests/maint/CapitaliseTest.cpp
// Capitalisation: the word rules as a table, and the command's walk over a
// family written in capitals (names and places recased in place, temple
// codes in capitals, a shared place changed once, a text whose UTF-8 length
// would change left alone, pool A's tree still sound afterwards), and its
// gates (read-only file, edit password).
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "maint/Capitalise.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/maint/CheckTestKit.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"

#include <gtest/gtest.h>

// Tests the recasing at two levels: a table drives CapitaliseWords and ClassifyWord with word sets
// filled by hand, and the other two tests run CapitaliseCommand against a family file in a scratch
// folder. The command works on whatever engine K5_SetEngine installed, so those tests install a
// local CFamilyFile, open the file through it and put the previous engine back before they end. A
// MessageBoxCapture answers the dialogs with yes and keeps their texts. Results are read back
// through K5_ while the file is open; the file as a whole is judged after it is closed.
TEST(Capitalise, WordsByTheirClass)
{
    WordSet names, places;
    // Mixes CRLF with a bare LF and holds an empty line and an entry in capitals. Finding la below
    // shows that LA was split off at the bare LF and stored in lower case.
    FillWordSet(names, L"van\r\nde\r\n\r\nof\nLA");
    FillWordSet(places, L"la\r\nof\r\nusa");
    EXPECT_EQ(names.count(L"la"), 1u) << "lower-cased";
    // A prefix needs at least one letter after it: MAC gives Mac and ALL' gives All', but MACE
    // already gives MacE. In places, la is lowered inside DE LA PAZ and kept as La at the start of
    // LA PAZ, while of is lowered even at the start of OF MULL.
    const struct {
        const wchar_t* in;
        int mode;
        const wchar_t* out;
    } rows[] = {
        {L"JOHN /SMITH/", 0, L"John /Smith/"},
        {L"MARY ANN SMITH-JONES", 0, L"Mary Ann Smith-Jones"},
        {L"MCDONALD", 0, L"McDonald"},
        {L"MACDONALD", 0, L"MacDonald"},
        {L"FITZGERALD", 0, L"FitzGerald"},
        {L"O'BRIEN", 0, L"O'Brien"},
        {L"MACE", 0, L"MacE"},
        {L"MAC", 0, L"Mac"},
        {L"MC", 0, L"Mc"},
        {L"DELL'ACQUA", 0, L"dell'Acqua"},
        {L"D'ARCY", 0, L"d'Arcy"},
        {L"ALL'", 0, L"All'"},
        {L"HENRY VIII", 0, L"Henry VIII"},
        {L"henry viii", 0, L"henry VIII"},
        {L"Henry", 0, L"Henry"},
        {L"McDonald van Dyke", 0, L"McDonald van Dyke"},
        {L"LUDWIG VAN BEETHOVEN", 0, L"Ludwig van Beethoven"},
        {L"ΑΛΈΞΑΝΔΡΟΣ /ΠΑΠΑΔΌΠΟΥΛΟΣ/", 0, L"Αλέξανδρος /Παπαδόπουλος/"},
        {L"МАРИЯ /ИВАНОВА/", 0, L"Мария /Иванова/"},
        {L"DE LA PAZ", 1, L"De la Paz"},
        {L"LA PAZ", 1, L"La Paz"},
        {L"OF MULL", 1, L"of Mull"},
        {L"BOSTON, USA", 1, L"Boston, USA"},
        {L"ISLE OF MAN", 1, L"Isle of Man"},
    };
    for (const auto& r : rows) EXPECT_EQ(CapitaliseWords(r.in, r.mode, r.mode ? places : names), r.out) << r.in;
    int prefix = 0;
    // Result 2 goes with a prefix that takes a capital on both sides of the split: fitz is 4
    // letters, so the second capital falls on the fifth, as in FitzGerald. Result 3 below is the
    // elided kind that stays small, sull' being 5 characters with its apostrophe, as in
    // dell'Acqua.
    EXPECT_EQ(ClassifyWord(L"fitzroy", 0, false, names, &prefix), 2);
    EXPECT_EQ(prefix, 4);
    EXPECT_EQ(ClassifyWord(L"sull'arno", 1, false, places, &prefix), 3);
    EXPECT_EQ(prefix, 5);
    EXPECT_EQ(ClassifyWord(L"usa", 1, false, places, &prefix), 1);
    EXPECT_EQ(ClassifyWord(L"la", 1, true, places, &prefix), 0) << "the first word of a place";
    EXPECT_EQ(ClassifyWord(L"", 0, false, names, &prefix), 0);
}

namespace {

// Gives a person one text of each sort the command must tell apart: a primary name and a birth
// place to recase, a name of type 2 that must keep its capitals, and a temple code. Returns the
// record number, by which the test reads the person back.
LONG AddCapitals(const wchar_t* name, const wchar_t* place, const wchar_t* temple)
{
    CIndividual ind;
    ind.AddName(new CName(name, kNamePrimary));
    ind.AddName(new CName(L"RAW PHONETIC", 2));
    ind.GetIndividualSex().SetLetter('M');
    ind.GetBirth().GetPlace().SetText(place);
    ind.GetEndowment().GetTempleRef().SetCode(temple);
    ind.GetEndowment().SetHasTemple(1);
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

// Loads the record anew from the current engine on each call, so the text is what the command
// stored and not the object AddCapitals filled.
std::wstring Name(LONG n, int type)
{
    CIndividual ind;
    K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact);
    return (const wchar_t*)ind.GetNameText(type);
}

} // namespace

TEST(Capitalise, TheCommandRecasesNamesAndPlacesInPlace)
{
    uitest::UseEnglishLibrary();
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    CFamilyFile engine;
    CFamilyFile* previous = K5_SetEngine(&engine);
    const std::wstring path = dir.File(L"capitals.kyv");
    ASSERT_EQ(K5_CreateFile(path.c_str()), 1);
    ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
    const LONG a = AddCapitals(L"JOHN /MCDONALD/", L"ISLE OF MAN", L"slake");
    const LONG b = AddCapitals(L"ΑΝΝΑ /ΠΑΠΑΔΟΠΟΥΛΟΥ/", L"ISLE OF MAN", L"LOGAN");
    // Upper-casing the dotless i gives one byte for two: that temple code stays.
    const LONG c = AddCapitals(L"ÖZLEM /YILMAZ/", L"SEVILLA", L"\u0131ZM");
    {
        uitest::MessageBoxCapture boxes(IDYES);
        EXPECT_EQ(CapitaliseCommand(), 1);
        ASSERT_EQ(boxes.Boxes().size(), 3u);
        EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_CR_CAP_QUESTION));
        // The six are the three primary names, SEVILLA, the shared ISLE OF MAN counted once, and
        // the temple code slake. LOGAN is in capitals already.
        EXPECT_NE(boxes.Boxes()[1].text.find(L"were examined; 6 were changed"), std::wstring::npos)
            << boxes.Boxes()[1].text;
        EXPECT_EQ(boxes.Boxes()[2].text.find(L"1 texts were left"), 0u) << boxes.Boxes()[2].text;
    }
    EXPECT_EQ(Name(a, 1), L"John /McDonald/");
    EXPECT_EQ(Name(a, 2), L"RAW PHONETIC") << "phonetic variants are left alone";
    EXPECT_EQ(Name(b, 1), L"Αννα /Παπαδοπουλου/");
    EXPECT_EQ(Name(c, 1), L"Özlem /Yilmaz/");
    CIndividual ind;
    K5_GetRecord(a, kKindIndividual, &ind, 0, kNavExact);
    EXPECT_EQ(ind.GetBirth().GetPlace().GetText(), L"Isle of Man");
    EXPECT_EQ(ind.GetEndowment().GetTemple()->GetCode(), L"SLAKE");
    K5_GetRecord(c, kKindIndividual, &ind, 0, kNavExact);
    EXPECT_EQ(ind.GetEndowment().GetTemple()->GetCode(), L"\u0131ZM") << "its UTF-8 length would change";
    K5_CloseFile(nullptr);
    // The local engine is about to go out of scope, so the previous one must be back first, or
    // later K5_ calls would reach a destroyed object.
    K5_SetEngine(previous);
    // The texts moved in pool A's order; its tree was rebuilt.
    EXPECT_TRUE(crkit::RunCheck(path, 0).capture.FindingIds().empty()) << crkit::RunCheck(path, 0).capture.Dump();
}

TEST(Capitalise, TheCommandNeedsAWritableFileAndTheEditPassword)
{
    uitest::UseEnglishLibrary();
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const crkit::Family f = crkit::BuildFamily(dir);
    CFamilyFile engine;
    CFamilyFile* previous = K5_SetEngine(&engine);
    {
        uitest::MessageBoxCapture boxes(IDYES);
        ASSERT_EQ(engine.OpenForCheck(f.path, 1), 1);
        // The refusal comes before the question: the one box shown is the read-only message,
        // although the capture would have answered yes.
        EXPECT_EQ(CapitaliseCommand(), 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_CR_CAP_READ_ONLY));
        engine.Close();
    }
    {
        uitest::MessageBoxCapture boxes(IDYES);
        ASSERT_EQ(K5_OpenFile(f.path.c_str(), kFileCurrent), 1);
        // A hook returning 0 stands for a refused password. It is global state and is reset right
        // after the command, or it would go on refusing in later tests.
        SetEditPasswordCheckHook([] { return 0; });
        EXPECT_EQ(CapitaliseCommand(), 0);
        SetEditPasswordCheckHook(nullptr);
        EXPECT_TRUE(boxes.Boxes().empty()) << "the password check shows its own messages";
        K5_CloseFile(nullptr);
    }
    K5_SetEngine(previous);
    EXPECT_TRUE(testpaths::ReadFileBytes(f.path) == f.bytes);
}
