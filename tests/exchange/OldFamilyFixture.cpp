// tests/exchange/OldFamilyFixture.cpp
// Writes the four-generation family (see the header) record by record.
#include "tests/exchange/OldFamilyFixture.h"

#include "tests/dates/DateTestSupport.h"
#include "tests/exchange/BuiltInEventTypes.h"
#include "text/Ansel.h"

#include <vector>

using testsupport::OldDateParts;
using testsupport::OldDateText;
using testsupport::OldFamilyFileBuilder;
using B = OldFamilyFileBuilder;

namespace oldfix {

// Writes a small family in an older file format, field by field at fixed offsets, as known input
// for the conversion tests. MakeFamily goes through the record kinds in turn, sets the header
// values that go with them and returns early for a 3.x file; the helpers before it write the parts
// that recur. Records refer to one another by number and 0 ends a chain, so adding or moving one
// means changing the numbers that point to it and the header too.
void StartDates()
{
    static DateLibraryScope* dates = new DateLibraryScope();  // lives as long as the program
    (void)dates;
    UseBuiltInEventTypes();
}

std::string Ansel(const wchar_t* text)
{
    // The buffer starts as zeros and the result is read up to the first zero, so a text must come
    // to fewer than 1024 ANSEL bytes.
    std::vector<char> out(1024, 0);
    int count = 0;
    UnicodeToAnsel(text, out.data(), &count, (int)out.size());
    return std::string(out.data());
}

namespace {

void PutDate(std::vector<uint8_t>& rec, int offset, const std::vector<uint8_t>& date)
{
    std::copy(date.begin(), date.end(), rec.begin() + offset);
}

// An event area (38 bytes) at offset: date, four place parts, citations.
void PutEvent(B& b, std::vector<uint8_t>& rec, int offset, const std::vector<uint8_t>& date,
              std::initializer_list<const wchar_t*> places, int32_t citations = 0)
{
    PutDate(rec, offset, date);
    int i = 0;
    for (const wchar_t* p : places) {
        // An empty place is not stored but still counts, so later ones keep their position: with
        // the area at 98, Kent as second place goes to 108 and England as fourth to 116.
        if (p && *p) B::Put32(rec, offset + 6 + 4 * i, b.AddString(Ansel(p)));
        ++i;
    }
    B::Put32(rec, offset + 26, citations);
}

// An ordinance area (22 bytes): date, temple, citations.
void PutOrdinance(B& b, std::vector<uint8_t>& rec, int offset, const std::vector<uint8_t>& date,
                  const char* temple, int32_t citations = 0)
{
    PutDate(rec, offset, date);
    if (temple) B::Put32(rec, offset + 6, b.AddString(temple));
    B::Put32(rec, offset + 10, citations);
}

// Individual n with its five name parts (surname, three given, suffix).
std::vector<uint8_t>& Person(B& b, int32_t n, char sex, const std::string& surname, const std::string& given1,
                             const std::string& given2 = "", const std::string& suffix = "")
{
    auto& r = b.Record(testsupport::kOldIndividual, n);
    r[0] = (uint8_t)sex;
    const std::string parts[5] = {surname, given1, given2, "", suffix};
    for (int i = 0; i < 5; ++i)
        if (!parts[i].empty()) B::Put32(r, 5 + 4 * i, b.AddString(parts[i]));
    return r;
}

// firstChild is the number of a family link, not of an individual. husbandNext and wifeNext lead
// to each spouse's next marriage and are 0 throughout this family, as nobody marries twice.
std::vector<uint8_t>& Marriage(B& b, int32_t n, int32_t husband, int32_t wife, int32_t husbandNext, int32_t wifeNext,
                               int32_t firstChild)
{
    auto& r = b.Record(testsupport::kOldMarriage, n);
    r[0] = 'M';
    B::Put32(r, 5, husband);
    B::Put32(r, 9, wife);
    B::Put32(r, 13, firstChild);
    B::Put32(r, 77, husbandNext);
    B::Put32(r, 81, wifeNext);
    return r;
}

// A link stands on two chains at once: nextOfMarriage leads to the next child of the same
// marriage, nextOfChild to the same child's link with another marriage.
void Link(B& b, int32_t n, int32_t marriage, int32_t nextOfMarriage, int32_t nextOfChild, int32_t child)
{
    auto& r = b.Record(testsupport::kOldFamilyLink, n);
    r[0] = 'V';
    B::Put32(r, 1, marriage);
    B::Put32(r, 5, nextOfMarriage);
    B::Put32(r, 9, nextOfChild);
    B::Put32(r, 13, child);
}

// Text beyond 244 bytes is cut off here, so the caller must split a longer note and chain the
// records through next.
void Note(B& b, int32_t n, int32_t next, const std::string& ansel)
{
    auto& r = b.Record(testsupport::kOldNote, n);
    B::Put32(r, 0, next);
    B::PutText(r, 12, ansel.substr(0, 244));
}

void Citation(B& b, int32_t n, int32_t source, int32_t next, const wchar_t* text, int32_t note = 0)
{
    auto& r = b.Record(testsupport::kOldCitation, n);
    r[0] = 'N';
    B::Put32(r, 1, note);
    B::PutText(r, 5, Ansel(text));
    PutDate(r, 97, OldDateParts(1846, 5, 2));
    B::Put32(r, 111, source);
    B::Put32(r, 115, next);
}

} // namespace

OldFamilyFileBuilder MakeFamily(const char* version, const Faults& faults)
{
    B b(version);
    const bool v4 = b.IsV4();

    // ---- People ----
    // Written by hand: "Jean-Baptiste", "Lef" grave "evre" (0xE1 before e).
    auto& p1 = Person(b, 1, 'M', "Lef\xE1" "evre", "Jean-Baptiste");
    PutEvent(b, p1, 22, OldDateParts(1821, 3, 12), {L"Lyon", L"Rhône", L"", L"France"}, 3);
    PutEvent(b, p1, 98, OldDateText(b.AddString("3 NOV 1890")), {L"", L"Kent", L"", L"England"});
    B::Put32(p1, 218, 1);
    B::Put32(p1, 226, 1);   // note chain 1 -> 2
    B::Put32(p1, 234, 1);   // citations 1 -> 2
    B::Put32(p1, 258, 1000000);
    B::Put32(p1, 262, 4242);
    B::PutText(p1, 274, "REF-0001");
    B::PutText(p1, 285, "AFN-12AB");

    // The literal is split because a hex escape takes in all hex digits that follow, and the c
    // would become part of it. In ANSEL the mark, here a cedilla, comes before its letter.
    auto& p2 = Person(b, 2, 'F', Ansel(L"Marchand"), Ansel(L"Élodie"), "Fran\xF0" "coise");
    PutEvent(b, p2, 22, OldDateParts(1825, 0, 0, 3), {L"Mâcon"});
    B::Put32(p2, 218, 1);
    B::Put32(p2, 226, faults.noteLoop ? 7 : 0);

    auto& p3 = Person(b, 3, 'M', Ansel(L"Lefèvre"), "Fran\xF0" "cois");
    PutEvent(b, p3, 22, OldDateParts(1848, 6, 0, 2), {L"Dover"});  // before June 1848
    PutOrdinance(b, p3, 174, OldDateParts(1850, 4, 1, 5), "LONDO");   // qualifier 5 of a baptism
    // A month past 12 without a year names a status: the tests expect 13 to come back as status 1.
    PutOrdinance(b, p3, 196, OldDateParts(0, 13, 0), "LONDO");        // a status word
    B::Put32(p3, 218, 2);
    B::Put32(p3, 222, 1);
    B::Put32(p3, 234, faults.orphanCitation ? 6 : 0);

    auto& p4 = Person(b, 4, 'D', "Gone", "Deleted");
    B::Put32(p4, 1, 0);  // the end of the deleted chain

    auto& p5 = Person(b, 5, 'F', "Wi\xE2" "sniewska", "Ma\xB1" "gorzata");  // acute s, ANSEL l-stroke
    PutOrdinance(b, p5, 196, OldDateParts(0, 27, 0), nullptr);  // status word 16
    B::Put32(p5, 218, 2);

    // The slashes in this given name enclose an alternative, expected back as "Zoë or Zoe".
    auto& p6 = Person(b, 6, 'M', Ansel(L"Lefèvre"), Ansel(L"Søren"), Ansel(L"Zoë/ Zoe /"));
    PutEvent(b, p6, 22, OldDateParts(1870, 0, 0, 0, 0, 2), {L"København", L"", L"", L""});  // 1870-1872
    B::Put32(p6, 218, 4);
    B::Put32(p6, 222, 2);

    auto& p7 = Person(b, 7, 'F', Ansel(L"Guðmundsdóttir"), "\xA4\xE2" "ora");  // Thorn, acute o
    PutEvent(b, p7, 22, OldDateParts(1874, 9, 30, 0, 0, 0, true), {L"Reykjavík"});
    PutEvent(b, p7, 98, OldDateParts(-44, 3, 15), {L"Roma"});  // a negative year
    B::Put32(p7, 218, 4);

    auto& p8 = Person(b, 8, 'M', Ansel(L"Lefèvre"), Ansel(L"Łukasz"));
    PutEvent(b, p8, 22, OldDateParts(1900, 0, 0, 6), {L""});
    PutEvent(b, p8, 98, OldDateParts(1970, 0, 0, 4), {L""});
    B::Put32(p8, 222, 4);
    auto& p9 = Person(b, 9, 'F', Ansel(L"Lefèvre"), Ansel(L"Æsa"));
    PutEvent(b, p9, 22, OldDateParts(1898, 7, 1, 1), {L""});  // after
    if (faults.badDate) PutEvent(b, p9, 98, OldDateParts(1960, 30, 1), {L""});
    B::Put32(p9, 222, 5);
    auto& p10 = Person(b, 10, 'M', Ansel(L"Lefèvre"), Ansel(L"Ørjan"), "", "Jr.");
    // His chain of parent links starts at 7 and goes on to 6, so marriage 1 comes before marriage
    // 4; the tests expect 7 to stay his preferred link.
    B::Put32(p10, 222, 7);
    // The number of the last individual, 10, is followed by that of the deleted one, 4. Marriages,
    // links, sources and repositories below set the same pair.
    b.SetHeadDword(14, 10);
    b.SetHeadDword(26, 4);

    // ---- Marriages and links ----
    auto& m1 = Marriage(b, 1, 1, 2, 0, 0, 1);
    PutEvent(b, m1, 17, OldDateParts(1845, 2, 14), {L"Lyon", L"Rhône", L"", L"France"}, 4);
    // The tests expect the qualifier to become 0 on this sealing, while the same 5 on the baptism
    // of individual 3 comes back as 6.
    PutOrdinance(b, m1, 55, OldDateParts(1900, 1, 1, 5), "LONDO");  // qualifier 5 of a sealing
    B::Put32(m1, 89, 3);
    B::Put32(m1, 1, 1100000);
    Marriage(b, 2, 3, 5, 0, 0, 2);
    auto& m3 = b.Record(testsupport::kOldMarriage, 3);
    m3[0] = 'D';
    // The children start at link 5, which leads to 4 and then 6, so they come out as 9, 8, 10 and
    // not in number order.
    Marriage(b, 4, 6, 7, 0, 0, 5);
    b.SetHeadDword(30, 4);
    b.SetHeadDword(38, 3);

    Link(b, 1, 1, 7, 0, 3);
    Link(b, 2, 2, 0, 0, 6);
    b.Record(testsupport::kOldFamilyLink, 3)[0] = 'D';
    Link(b, 4, 4, 6, 0, 8);
    Link(b, 5, 4, 4, 0, 9);
    Link(b, 6, 4, 0, 0, 10);
    Link(b, 7, 1, 0, 6, 10);  // Ørjan was also taken in by his great-grandparents: his first family
    PutOrdinance(b, b.Record(testsupport::kOldFamilyLink, 6), 17, OldDateParts(1930, 5, 5), "LONDO");
    b.SetHeadDword(130, 7);
    b.SetHeadDword(138, 3);

    // ---- Notes: two records with a lone carriage return between them ----
    Note(b, 1, 2, Ansel(L"Né à Lyon.\r"));
    Note(b, 2, 0, Ansel(L"Soyeux de métier."));
    Note(b, 3, 0, Ansel(L"Mariage à Saint-Nizier."));
    // Notes 4 to 6 are reached through other records: citation 1 points to 4, source 1 to 6 and
    // the source's 4.x extension to 5, so in a 3.x file nothing points to 5.
    Note(b, 4, 0, "Acte original.");
    Note(b, 5, 0, "Texte du registre.");
    Note(b, 6, 0, std::string(244, 'x'));  // a full text without a zero
    if (faults.noteLoop) {
        Note(b, 7, 8, "Boucle ");
        Note(b, 8, 7, "sans fin ");
    }
    b.SetHeadDword(62, faults.noteLoop ? 8 : 6);

    // ---- Citations, sources, repositories ----
    Citation(b, 1, 1, 2, L"Acte n° 112", 4);
    // With the fault the chain runs 1, 2, 1; the tests expect both citations once and the loop
    // counted as a loss.
    Citation(b, 2, 3, faults.citationLoop ? 1 : 0, L"Kirkebog 1870, s. 17");
    Citation(b, 3, 1, 0, L"Baptême");
    Citation(b, 4, 1, 0, L"Mariage");
    Citation(b, 5, 3, 0, L"Confirmation");
    if (faults.orphanCitation) Citation(b, 6, 2, 0, L"Source perdue");  // source 2 is deleted
    b.SetHeadDword(74, faults.orphanCitation ? 6 : 5);

    auto& s1 = b.Record(testsupport::kOldSource, 1);
    // Sources and repositories hold N here when live and Y when deleted, while individuals,
    // marriages and links mark a deletion with D in the same first byte.
    s1[0] = 'N';
    B::PutText(s1, 1, Ansel(L"Archives départementales du Rhône"));
    B::PutText(s1, 123, Ansel(L"Registres paroissiaux de Lyon"));
    B::PutText(s1, 245, "Lyon, 1800-1850");
    B::PutText(s1, 367, "3 E 112");
    B::Put32(s1, 459, 6);
    B::Put32(s1, 475, 1);
    auto& s2 = b.Record(testsupport::kOldSource, 2);
    s2[0] = 'Y';
    auto& s3 = b.Record(testsupport::kOldSource, 3);
    s3[0] = 'N';
    B::PutText(s3, 123, Ansel(L"Kirkebøger for København"));
    B::Put32(s3, 475, 2);
    b.SetHeadDword(86, 3);
    b.SetHeadDword(98, 2);

    auto& r1 = b.Record(testsupport::kOldRepository, 1);
    r1[0] = 'N';
    B::PutText(r1, 1, Ansel(L"Archives départementales du Rhône"));
    B::PutText(r1, 93, "57 rue Servient");
    B::PutText(r1, 135, "69003 Lyon");
    B::PutText(r1, 261, "04 72 35 35 00");
    auto& r2 = b.Record(testsupport::kOldRepository, 2);
    r2[0] = 'N';
    B::PutText(r2, 1, Ansel(L"Rigsarkivet"));
    B::PutText(r2, 93, Ansel(L"København"));
    b.Record(testsupport::kOldRepository, 3)[0] = 'Y';
    b.SetHeadDword(102, 3);
    b.SetHeadDword(114, 3);

    // ---- Head ----
    b.SetHeadDword(268, 3);
    b.SetHeadDword(1138, 6);
    b.SetHeadText(416, Ansel(L"Marie-Thérèse"));
    b.SetHeadText(477, "Dubois");
    b.SetHeadText(538, "12 rue de la Paix");
    b.SetHeadText(599, "75002 Paris");
    b.SetHeadText(843, "01 42 00 00 00");
    b.SetHeadText(869, "mt.dubois@example.fr");

    // A 3.x file is complete here, so records that both versions need belong above this line.
    if (!v4) return b;

    // ---- 4.x: extensions, events, event types, contacts, media ----
    auto& x1 = b.Record(testsupport::kOldIndividualExt, 1);
    B::Put32(x1, 4, 1);    // events 1 -> 2
    B::Put32(x1, 12, 1);   // media 1 -> 2
    B::Put32(x1, 16, 1);   // contact 1
    B::Put32(x1, 28, b.AddString("Jeannot"));
    B::Put32(x1, 36, b.AddString("Docteur"));
    B::Put32(x1, 40, b.AddString(Ansel(L"Fièvre")));
    auto& x2 = b.Record(testsupport::kOldIndividualExt, 2);
    B::Put32(x2, 44, b.AddString(Ansel(L"Élodie /Lefèvre/")));
    B::Put32(x2, 32, b.AddString("Lodie"));
    auto& x3 = b.Record(testsupport::kOldIndividualExt, 3);
    // With this byte set the baptism's place is read from the four dwords at 52 to 64. The first
    // and last are filled, giving "Paris, , , France", and the temple written on the individual is
    // expected to be gone.
    x3[72] = 1;  // the baptism's place from the extension
    B::Put32(x3, 52, b.AddString("Paris"));
    B::Put32(x3, 64, b.AddString("France"));
    b.Record(testsupport::kOldIndividualExt, 10);

    auto& e1 = b.Record(testsupport::kOldEvent, 1);
    B::Put32(e1, 0, 2);
    B::Put32(e1, 8, 1);
    B::Put32(e1, 13, b.AddString("Soyeux"));
    B::Put32(e1, 17, 1);
    PutEvent(b, e1, 21, OldDateParts(1845, 0, 0), {L"Lyon"});
    auto& e2 = b.Record(testsupport::kOldEvent, 2);
    B::Put32(e2, 8, 1);
    B::Put32(e2, 17, 61);
    PutEvent(b, e2, 21, OldDateParts(1835, 0, 0), {L"Lyon"}, 5);
    // The second date lies right behind the 38-byte event area, 21 + 38 = 59. Together they make a
    // span, expected back as 1835 with second year 1836.
    PutDate(e2, 59, OldDateParts(1836, 0, 0));
    e2[65] = 'Y';
    auto& e3 = b.Record(testsupport::kOldEvent, 3);
    B::Put32(e3, 8, 1);
    B::Put32(e3, 17, 60);
    PutEvent(b, e3, 21, OldDateText(b.AddString("1846")), {L"Genève"});
    PutDate(e3, 59, OldDateParts(1848, 0, 0));
    auto& e4 = b.Record(testsupport::kOldEvent, 4);  // a type the map does not hold
    B::Put32(e4, 8, 1);
    B::Put32(e4, 17, 5000);
    B::Put32(e4, 13, b.AddString("Inconnu"));
    B::Put32(e3, 0, 4);
    // m1 is written again after many other records were added, so this relies on the builder
    // leaving its records in place.
    B::Put32(m1, 85, 3);
    b.SetHeadDword(1804, 4);

    auto& t1 = b.Record(testsupport::kOldEventType, 1);
    B::Put32(t1, 0, b.AddString("Occupation"));
    B::PutText(t1, 37, "OCCU");
    auto& t2 = b.Record(testsupport::kOldEventType, 2);
    B::Put32(t2, 0, b.AddString("Emigration"));
    // It shares its title with type 2, yet the tests expect it to become a new type with its own
    // abbreviation.
    auto& t60 = b.Record(testsupport::kOldEventType, 60);
    B::Put32(t60, 0, b.AddString("Emigration"));
    B::PutText(t60, 24, "Emigr.");
    auto& t61 = b.Record(testsupport::kOldEventType, 61);
    B::Put32(t61, 0, b.AddString("Konfirmation"));
    // Whole sentences are expected to be built from this phrase and the "in" below, such as "%1
    // wurde konfirmiert%3%4 in %5."
    B::Put32(t61, 4, b.AddString("wurde konfirmiert"));
    B::Put32(t61, 8, b.AddString("in"));
    B::PutText(t61, 24, "Konf.");
    // The three letters fill the space up to the tag, 34 + 3 = 37, which leaves no room for an
    // ending zero.
    B::PutText(t61, 34, "KON");
    B::PutText(t61, 37, "_KONF");
    t61[44] = 5;
    t61[45] = 1;
    b.SetHeadDword(1780, 61);

    auto& c1 = b.Record(testsupport::kOldContact, 1);
    B::Put32(c1, 0, 1);
    const char* contact[10] = {"Jean-Baptiste Lef\xE1" "evre", "3 place Bellecour", "", "Lyon", "",
                               "69002", "France", "04 78 00 00 00", "jb@example.fr", ""};
    // The index decides the field, so empty entries must stay in the list: Lyon at index 3 goes to
    // 4 + 12 = 16.
    for (int i = 0; i < 10; ++i)
        if (*contact[i]) B::Put32(c1, 4 + 4 * i, b.AddString(contact[i]));
    b.SetHeadDword(1816, 1);

    auto& md1 = b.Record(testsupport::kOldMedia, 1);
    B::Put32(md1, 4, 2);
    B::Put32(md1, 12, b.AddString("C:\\Photos\\jean-baptiste.jpg"));
    B::Put32(md1, 16, b.AddString("Portrait"));
    md1[28] = 'P';
    md1[29] = 1;
    B::Put16(md1, 30, 0x41);
    B::Put16(md1, 32, 640);
    B::Put16(md1, 34, 480);
    auto& md2 = b.Record(testsupport::kOldMedia, 2);
    B::Put32(md2, 12, b.AddString("C:\\Photos\\lyon.jpg"));
    md2[28] = 'P';
    md2[29] = 1;
    b.SetHeadDword(1792, 2);

    auto& sx1 = b.Record(testsupport::kOldSourceExt, 1);
    B::Put32(sx1, 8, 5);
    sx1[20] = 1;
    sx1[24] = 1;
    b.Record(testsupport::kOldSourceExt, 3);

    b.SetHeadText(1600, "Cercle de Lyon");
    b.SetHeadByte(1661, 1);
    // Expected back as 8, since the converter's own close counts as one more modification.
    b.SetHeadByte(1662, 7);
    return b;
}

} // namespace oldfix
