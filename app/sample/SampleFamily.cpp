// app/sample/SampleFamily.cpp
// Writes the sample family (see SampleFamily.h).
#include "app/sample/SampleFamily.h"

#include "db/engine/FamilyFile.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/MediaItem.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"

#include <algorithm>
#include <vector>

namespace {

// Creates a family file and fills it with a fixed family of many scripts and calendars, then, on
// request, with generated couples and children. The K5 calls work on the file that is open as
// current, so BuildSampleFamilyFile creates and opens it before a helper runs and closes it
// afterwards. Record numbers tie the steps together: people come first, marriages join two of
// them, and children, citations, notes, events and pictures refer to those numbers. A number of 0
// or less means failure. SetSampleOpeningPerson opens the file by itself and therefore runs only
// after the close.
struct PersonSpec {
    const wchar_t* name;    // given names /surname/
    char sex;
    const wchar_t* birth;   // date text as typed
    const wchar_t* place;
    const wchar_t* death;   // may be null
};

// Fills a record in memory and adds it to the open file in one call. The result is the new record
// number, which the callers test for being above 0. A null death text leaves the death event
// untouched.
LONG AddPerson(const PersonSpec& p)
{
    CIndividual ind;
    ind.AddName(new CName(p.name, kNamePrimary));
    ind.GetIndividualSex().SetLetter(p.sex);
    ind.GetBirth().GetDate().SetText(p.birth);
    ind.GetBirth().GetPlace().SetText(p.place);
    if (p.death)
        ind.GetDeath().GetDate().SetText(p.death);
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

// The relation call creates the marriage and returns its number. The event is then written by
// reading the new record, setting date and place, and updating it. A null date skips that step, as
// the generated families use it, and the place is then not read either.
LONG Marry(LONG husband, LONG wife, const wchar_t* date, const wchar_t* place)
{
    LONG m = K5_SetRelation(husband, wife, kRelHusband, 0);
    if (m <= 0)
        return 0;
    CMarriage mar;
    if (K5_GetRecord(m, kKindMarriage, &mar, 1, kNavExact) == 1 && date) {
        mar.GetMarriageEvent().GetDate().SetText(date);
        mar.GetMarriageEvent().GetPlace().SetText(place);
        K5_UpdateRecord(m, kKindMarriage, &mar, 0);
    }
    return m;
}

// Makes the child a child of the marriage; with an adoption letter the
// link says so for both parents.
bool AddChild(LONG child, LONG marriage, char relationship = 'b')
{
    // The marriage must exist already, since its number goes into the call. The result is the
    // number of the link record, not of a person or family.
    LONG link = K5_SetRelation(child, 0, kRelParents, marriage);
    if (link <= 0)
        return false;
    // A 'b' leaves the link as the relation call made it. Any other letter needs the link read,
    // changed for both parents and written back.
    if (relationship != 'b') {
        CFamilyLink fl;
        if (K5_GetRecord(link, kKindFamilyLink, &fl, 0, kNavExact) != 1)
            return false;
        fl.SetFatherRelationship(relationship);
        fl.SetMotherRelationship(relationship);
        return K5_UpdateRecord(link, kKindFamilyLink, &fl, 0) == 1;
    }
    return true;
}

// ---- The deep line ----------------------------------------------------------------------

// Nine generations of forefathers above the man, each father with his
// wife, so that the youngest generation's line reaches fourteen. The
// wife of the first of them is his first cousin: her mother is a daughter
// of the third, whose couple is therefore reached twice (a pedigree
// collapse). The last forefather has no parents. The last forefather's
// number; the cousin's in `cousin`.
LONG AddForefathers(LONG man, LONG& cousin)
{
    static const wchar_t* const kFathers[] = {L"Claude", L"Antoine", L"Pierre", L"Louis", L"Étienne",
                                              L"Mathieu", L"Guillaume", L"Nicolas", L"Benoît"};
    // The first entry is never read: the wife of round 0 is the cousin, who is added with her own
    // fixed data.
    static const wchar_t* const kWives[] = {nullptr, L"Marguerite /Girard/", L"Jeanne /Roux/",
                                            L"Anne /Bonnet/", L"Claudine /Faure/", L"Benoîte /Perrin/",
                                            L"Catherine /Morel/", L"Françoise /Brun/", L"Louise /Chevalier/"};
    static const wchar_t* const kPlaces[] = {L"Lyon, Rhône, France", L"Villefranche-sur-Saône, Rhône, France",
                                             L"Givors, Rhône, France"};
    LONG child = man, marriages[9] = {};
    LONG last = 0;
    // Each round adds a father and his wife, marries them and hangs the child of the round before
    // under that marriage. The father then becomes the child of the next round, so the line climbs
    // one generation at a time.
    for (int k = 0; k < 9; ++k) {
        wchar_t name[64], birth[16], death[16];
        swprintf(name, 64, L"%ls /Lefèvre/", kFathers[k]);
        // 28 years lie between the generations: round 0 gives 1793, round 1 gives 1765 and round 8
        // gives 1569. The death follows at the age of 61.
        const int year = 1793 - 28 * k;
        swprintf(birth, 16, L"%d", year);
        swprintf(death, 16, L"%d", year + 61);
        const LONG father = AddPerson({name, 'M', birth, kPlaces[k % 3], death});
        LONG wife = 0;
        if (k == 0) {
            wife = AddPerson({L"Jeanne-Marie /Dumas/", 'F', L"1795", L"Givors, Rhône, France", L"1860"});
            cousin = wife;
        } else {
            // The same buffer serves for three dates in turn, each used up before the next is
            // printed. In round 1 it holds "1765", then "ABT 1768", then "1789" for the marriage.
            swprintf(birth, 16, L"ABT %d", year + 3);
            wife = AddPerson({kWives[k], 'F', birth, kPlaces[(k + 1) % 3], nullptr});
        }
        swprintf(birth, 16, L"%d", year + 24);
        marriages[k] = Marry(father, wife, birth, kPlaces[k % 3]);
        // One check covers the whole round. The link is tried only when all three numbers are
        // good, and a failure gives 0, which BuildFamily takes as the end of the build.
        if (father <= 0 || wife <= 0 || marriages[k] <= 0 || !AddChild(child, marriages[k]))
            return 0;
        child = father;
        last = father;
    }
    // The cousin's mother, a daughter of the third forefather, and her husband.
    const LONG aunt = AddPerson({L"Madeleine /Lefèvre/", 'F', L"1768", L"Villefranche-sur-Saône, Rhône, France",
                                 L"1831"});
    const LONG uncle = AddPerson({L"Jacques /Dumas/", 'M', L"1764", L"Givors, Rhône, France", L"1829"});
    const LONG m = Marry(uncle, aunt, L"1790", L"Givors, Rhône, France");
    // marriages[2] is the couple of the third forefather, whose son is the second. The aunt is
    // thus that son's sister, and her daughter, the cousin, is married to his son. Both links must
    // wait until here because they need the marriage from the loop and the aunt's own.
    if (aunt <= 0 || uncle <= 0 || m <= 0 || !AddChild(aunt, marriages[2]) || !AddChild(cousin, m))
        return 0;
    return last;
}

// ---- Sources, notes, events, submitter, pictures ----------------------------------------

LONG AddSource(const wchar_t* title, const wchar_t* author)
{
    SourceRecord src;
    src.m_title = title;
    src.m_author = author;
    return K5_AddRecord(kKindSource, 0, RecordRef(&src));
}

// A citation of the source by the owner's fact (the owner letter: I the
// person and his names, B birth, D death, M marriage, U/V a custom event).
bool Cite(LONG source, LONG owner, char letter, const wchar_t* page)
{
    // Owner and letter belong together: for 'M' the number is a marriage's, for 'I', 'B' and 'D' a
    // person's. A source that could not be added has no positive number and makes the citation
    // fail here, so AddSource needs no check of its own.
    CitationRecord c;
    c.m_nSource = source;
    c.m_nOwner = c.m_nOwner2 = owner;
    c.m_cOwner = letter;
    c.m_text = page;
    return source > 0 && K5_AddRecord(kKindCitation, 0, RecordRef(&c)) > 0;
}

// Adds five sources and then eleven citations of them. The calls are chained, so the first failure
// stops the rest and makes the result false. The g numbers are marriages and go only with the
// letter 'M'; the others are persons.
bool AddSourcesAndCitations(LONG jb, LONG fred, LONG nik, LONG hanako, LONG g1, LONG g2b, LONG g3)
{
    const LONG lyon = AddSource(L"Registres paroissiaux de Lyon", L"Archives municipales de Lyon");
    const LONG civil = AddSource(L"État civil de Lyon", L"Archives départementales du Rhône");
    const LONG athens = AddSource(L"Ληξιαρχείο Αθηνών", L"Γενικά Αρχεία του Κράτους");
    const LONG petersburg = AddSource(L"Метрическая книга", L"Центральный государственный архив");
    const LONG koseki = AddSource(L"戸籍謄本", L"横浜市役所");
    // The same page of the register for the man's name and his birth.
    return Cite(lyon, jb, 'I', L"vol. 12, f. 34") && Cite(lyon, jb, 'B', L"vol. 12, f. 34") &&
           Cite(civil, jb, 'D', L"1890, n° 2214") && Cite(civil, fred, 'I', L"1848, n° 877") &&
           Cite(civil, fred, 'B', L"1848, n° 877") && Cite(lyon, g1, 'M', L"vol. 19, f. 3") &&
           Cite(petersburg, g2b, 'M', L"1882, № 41") && Cite(athens, nik, 'B', L"1872, αρ. 310") &&
           Cite(koseki, hanako, 'I', L"第3頁") && Cite(koseki, hanako, 'B', L"第3頁") &&
           Cite(koseki, g3, 'M', L"第7頁");
}

bool AddNotes(LONG jb, LONG fred, LONG hanako, LONG g3)
{
    return K5_SetNoteText(jb,
                          L"Silk weaver of the <I>Croix-Rousse</I>, master of his own workshop from 1850.\r\n\r\n"
                          L"His <B>loom</B> passed to his son, who sold it in 1871.",
                          0, 0, kKindIndividual) > 0 &&
           K5_SetNoteText(fred, L"Merchant of silk in Athens and Moscow; <I>twice</I> married.", 0, 0,
                          kKindIndividual) > 0 &&
           K5_SetNoteText(hanako, L"横浜の<B>絹</B>問屋の娘。", 0, 0, kKindIndividual) > 0 &&
           K5_SetNoteText(g3, L"Married at the <I>Christ Church</I> of Yokohama.", 0, 0, kKindMarriage) > 0;
}

LONG AddEventType(const wchar_t* title, const wchar_t* shortForm, char owner)
{
    CEventType type;
    // The defaults come first, so that the values set below are not overwritten by them.
    type.SetDefaults();
    type.SetTitle(title);
    type.SetAbbreviation(title);
    type.SetShortForm(shortForm);
    type.SetOwnerLetter(owner);
    return K5_AddRecord(kKindEventType, 0, &type);
}

bool AddEvent(LONG type, LONG owner, char ownerLetter, const wchar_t* date, const wchar_t* place,
              const wchar_t* description)
{
    // The owner's number and letter must match the kind of owner the event type was made for: 'I'
    // with a person, 'M' with a marriage.
    CUserEvent ev(owner, ownerLetter, type);
    ev.GetDate().SetText(date);
    ev.GetPlace().SetText(place);
    ev.SetDescription(description);
    ev.SetFlagLetter('N');
    // A type that could not be added gives no event. A new event counts only once it is also
    // linked to its owner, so both steps must succeed.
    const LONG e = type > 0 ? K5_AddRecord(kKindEvent, 0, &ev) : 0;
    return e > 0 && K5_LinkRecord(e, kKindEvent, owner, ownerLetter, 0, 1);
}

// Two person event types of the family's own and one of marriages.
bool AddCustomEvents(LONG jb, LONG pyotr, LONG g1)
{
    const LONG apprenticeship = AddEventType(L"Apprenticeship", L"Appr", 'I');
    const LONG emigration = AddEventType(L"Emigration", L"Emig", 'I');
    const LONG contract = AddEventType(L"Marriage contract", L"Contr", 'M');
    return AddEvent(apprenticeship, jb, 'I', L"1835", L"Lyon, Rhône, France", L"silk weaver") &&
           AddEvent(emigration, pyotr, 'I', L"1905", L"Харбин, Китай", L"to Manchuria") &&
           AddEvent(contract, g1, 'M', L"10 FEB 1845", L"Lyon, Rhône, France", L"before Maître Rivière");
}

bool AddSubmitter()
{
    // The texts are found by position, and the slots not set here, 3, 4 and 7, keep the values of
    // a new SubmitterData.
    SubmitterData sub;
    // Name, four address lines, country, phone, CVN, e-mail.
    sub.texts[0] = L"Hélène Lefèvre-Kim";
    sub.texts[1] = L"4 rue des Tisserands";
    sub.texts[2] = L"69004 Lyon";
    sub.texts[5] = L"France";
    sub.texts[6] = L"+33 4 78 00 00 00";
    sub.texts[8] = L"helene@example.org";
    // This updates record 1 instead of adding one, so the submitter record must already be there
    // in the new file.
    return K5_UpdateRecord(1, kKindSubmitter, RecordRef(&sub)) == 1;
}

// A portrait of 90 by 120 pixels in a 24-bit bitmap file: a coloured
// ground that turns lighter to the top, with a darker oval face. The
// colour follows the record number.
bool WritePortrait(const std::wstring& file, LONG number)
{
    // Bitmap rows are padded to a multiple of 4 bytes: 90 pixels take 270 bytes and the row takes
    // 272. The file is then 54 bytes of headers and 120 rows, 32694 bytes in all.
    const int w = 90, h = 120, stride = (w * 3 + 3) & ~3;
    // The vector starts out zeroed, which also settles the row padding and the header fields not
    // set below.
    std::vector<BYTE> bytes(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + (size_t)stride * h);
    auto* fh = reinterpret_cast<BITMAPFILEHEADER*>(bytes.data());
    auto* ih = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data() + sizeof(BITMAPFILEHEADER));
    fh->bfType = 0x4D42;   // "BM"
    fh->bfSize = (DWORD)bytes.size();
    fh->bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    ih->biSize = sizeof(BITMAPINFOHEADER);
    ih->biWidth = w;
    ih->biHeight = h;   // rows from the bottom up
    ih->biPlanes = 1;
    ih->biBitCount = 24;
    ih->biCompression = BI_RGB;
    BYTE* pixels = bytes.data() + fh->bfOffBits;
    // The factors spread neighbouring numbers over different colours: record 1 gives 97, 123 and
    // 161. The remainders keep red within 60 to 209, green within 70 to 209 and blue within 90 to
    // 219.
    const int r = 60 + (int)(number * 37 % 150), g = 70 + (int)(number * 53 % 140), b = 90 + (int)(number * 71 % 130);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The oval is centred on x 45 and y 72. As rows count from the bottom, that puts it a
            // little above the middle.
            const int dx = x - w / 2, dy = y - h * 3 / 5;
            // Ellipse test in whole numbers, scaled by 100, with half axes of 28 and 36 pixels. At
            // dx 28 and dy 0 the sum is exactly 100, so the edge still belongs to the face.
            const bool face = dx * dx * 100 / (28 * 28) + dy * dy * 100 / (36 * 36) <= 100;
            // Grows from 0 in the bottom row to 59 in the top row. Added to a blue of 219 it would
            // pass 255 and wrap in a byte, hence the limit below.
            const int light = y * 60 / h;
            BYTE* p = pixels + (size_t)y * stride + x * 3;
            // A 24-bit bitmap stores blue first, then green, then red.
            p[0] = (BYTE)(face ? b / 2 : std::min(255, b + light));
            p[1] = (BYTE)(face ? g / 2 : std::min(255, g + light));
            p[2] = (BYTE)(face ? r / 2 : std::min(255, r + light));
        }
    HANDLE f = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write counts as a failure too, so the byte count is compared as well.
    const bool ok = ::WriteFile(f, bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size();
    ::CloseHandle(f);
    return ok;
}

// The person's primary picture: a portrait file in the folder, named by
// the record number, kept by its full path.
bool AddPicture(LONG person, const std::wstring& folder)
{
    const std::wstring file = folder + L"\\portrait " + std::to_wstring(person) + L".bmp";
    CFamilyFile* engine = K5_GetEngine();
    // The engine is tested first, so no picture file is written when there is nothing to record it
    // in.
    if (!engine || !WritePortrait(file, person))
        return false;
    CMediaItem item;
    item.m_cType = 'P';
    item.m_nFlags = kMediaFlagPrimary;
    item.m_path = file.c_str();
    item.m_title = L"Portrait";
    // Width and height repeat the size that WritePortrait draws; change them together.
    item.m_nWidth = 90;
    item.m_nHeight = 120;
    item.m_nOwner = person;
    item.m_nOwnerKind = (uint8_t)CodeOf(kKindIndividual);
    return engine->SaveMediaItems(person, &item, CodeOf(kKindIndividual)) == 1;
}

// The five generations.
bool BuildFamily(SampleFamilyInfo& info, const std::wstring& picturesFolder)
{
    // Generation 1: France.
    LONG jb = AddPerson({L"Jean-Baptiste /Lefèvre/", 'M', L"12 MAR 1821", L"Lyon, Rhône, France", L"3 NOV 1890"});
    LONG elo = AddPerson({L"Élodie Françoise /Marchand/", 'F', L"ABT 1825", L"Mâcon, Saône-et-Loire, France",
                          L"1899"});
    LONG g1 = Marry(jb, elo, L"14 FEB 1845", L"Lyon, Rhône, France");
    // Generation 2: the son marries a Greek wife, and after her death a Russian one.
    LONG fred = AddPerson({L"Frédéric Amédée /Lefèvre/", 'M', L"2 JUN 1848", L"Lyon, Rhône, France", L"1921"});
    AddChild(fred, g1);
    LONG aik = AddPerson({L"Αικατερίνη /Παπαδοπούλου/", 'F', L"17 AUG 1850", L"Αθήνα, Ελλάδα", L"9 JAN 1880"});
    LONG nat = AddPerson({L"Наталья Сергеевна /Иванова/", 'F', L"5 OCT 1858", L"Москва, Россия", L"1931"});
    LONG g2a = Marry(fred, aik, L"21 APR 1870", L"Αθήνα, Ελλάδα");
    LONG g2b = Marry(fred, nat, L"11 SEP 1882", L"Санкт-Петербург, Россия");
    // Generation 3.
    LONG nik = AddPerson({L"Νικόλαος /Lefèvre/", 'M', L"30 MAR 1872", L"Αθήνα, Ελλάδα", L"1944"});
    AddChild(nik, g2a);
    LONG pyotr = AddPerson({L"Пётр Фёдорович /Лефевр/", 'M', L"1 MAY 1884", L"Москва, Россия", nullptr});
    AddChild(pyotr, g2b);
    // Japanese era dates: Meiji 8 is 1875 and Shōwa 30 is 1955. Such texts need the era table that
    // the sample program hands to the date library.
    LONG hanako = AddPerson({L"花子 /山田/", 'F', L"明治8年4月1日", L"東京都", L"昭和30年2月3日"});
    LONG g3 = Marry(nik, hanako, L"明治31年6月1日", L"横浜市, 神奈川県");
    // Generation 4: ten children, one of them adopted.
    static const PersonSpec kTen[] = {
        {L"太郎 /Lefèvre/", 'M', L"明治32年1月15日", L"横浜市, 神奈川県", nullptr},
        {L"Hélène /Lefèvre/", 'F', L"明治33年5月3日", L"横浜市, 神奈川県", nullptr},
        {L"次郎 /Lefèvre/", 'M', L"明治35年2月20日", L"横浜市, 神奈川県", nullptr},
        {L"Σοφία /Lefèvre/", 'F', L"明治37年8月8日", L"東京都", nullptr},
        {L"三郎 /Lefèvre/", 'M', L"明治39年11月1日", L"東京都", nullptr},
        {L"Zoë /Lefèvre/", 'F', L"明治41年3月21日", L"東京都", nullptr},
        {L"Ōta /Lefèvre/", 'M', L"明治43年7月7日", L"東京都", nullptr},
        {L"Анна /Lefèvre/", 'F', L"大正元年10月10日", L"東京都", nullptr},
        {L"五郎 /Lefèvre/", 'M', L"大正3年4月4日", L"神戸市, 兵庫県", nullptr},
        {L"Chloé /Dupré/", 'F', L"大正5年12月24日", L"神戸市, 兵庫県", nullptr},
    };
    LONG ten[10] = {};
    for (int i = 0; i < 10; ++i) {
        ten[i] = AddPerson(kTen[i]);
        // The last entry, who has another surname, is linked with the letter 'a'; the other nine
        // get 'b'. All ten hang under the same marriage g3.
        if (ten[i] <= 0 || !AddChild(ten[i], g3, i == 9 ? 'a' : 'b'))
            return false;
    }
    // Two of them marry: a Chinese wife and a Korean husband.
    LONG xiu = AddPerson({L"秀英 /王/", 'F', L"1901", L"北京, 中国", nullptr});
    LONG g4a = Marry(ten[0], xiu, L"大正12年5月1日", L"上海, 中国");
    LONG minjun = AddPerson({L"민준 /김/", 'M', L"1899", L"서울, 대한민국", nullptr});
    // Marry takes the husband first, so the daughter ten[1] is the second argument here, while the
    // son ten[0] is the first in his own marriage.
    LONG g4b = Marry(minjun, ten[1], L"1924", L"서울, 대한민국");
    // Generation 5.
    LONG shun = AddPerson({L"俊 /Lefèvre/", 'M', L"昭和2年3月3日", L"上海, 中国", nullptr});
    AddChild(shun, g4a);
    LONG mei = AddPerson({L"美玲 /Lefèvre/", 'F', L"昭和5年9月9日", L"上海, 中国", nullptr});
    AddChild(mei, g4a);
    LONG jimin = AddPerson({L"지민 /김/", 'F', L"1926", L"서울, 대한민국", nullptr});
    AddChild(jimin, g4b);
    info.root = shun;
    info.ancestor = jb;
    // Nine more generations go above jb, who is the oldest of the five built here. The call also
    // fills the number of the cousin.
    info.deepest = AddForefathers(jb, info.collapse);
    if (info.deepest <= 0 || !AddSourcesAndCitations(jb, fred, nik, hanako, g1, g2b, g3) ||
        !AddNotes(jb, fred, hanako, g3) || !AddCustomEvents(jb, pyotr, g1) || !AddSubmitter())
        return false;
    // An empty folder name leaves out the four portraits and is no failure.
    if (!picturesFolder.empty())
        for (LONG n : {jb, fred, hanako, shun})
            if (!AddPicture(n, picturesFolder))
                return false;
    info.remarried = fred;
    info.tenChildrenFamily = g3;
    info.tenChildrenFather = nik;
    info.adopted = ten[9];
    // A late check of the people and marriages whose numbers were not tested when they were made.
    // The ten children and the forefathers were checked on the way.
    for (LONG n : {jb, elo, fred, aik, nat, nik, pyotr, hanako, xiu, minjun, shun, mei, jimin, g1, g2a, g2b, g3,
                   g4a, g4b})
        if (n <= 0)
            return false;
    return true;
}

// Generated families: couples with three children each; the children of
// one round are the husbands and wives of the next.
bool AddGeneratedFamilies(int totalPersons)
{
    static const wchar_t* const kGiven[] = {L"Émile", L"Σπύρος", L"Алексей", L"伟", L"서준", L"健一", L"Inès",
                                            L"Ελένη", L"Ольга", L"芳", L"하은", L"美咲"};
    static const wchar_t* const kSurnames[] = {L"Beaumont", L"Καραγιάννης", L"Смирнов", L"李", L"박", L"佐藤",
                                               L"Gärtner", L"Østergård"};
    static const wchar_t* const kMonths[] = {L"JAN", L"FEB", L"MAR", L"APR", L"MAY", L"JUN",
                                             L"JUL", L"AUG", L"SEP", L"OCT", L"NOV", L"DEC"};
    // Counting starts from the people already in the file, so totalPersons is the size of the
    // whole file and not the number to add.
    int persons = K5_GetActiveRecordCount(kKindIndividual);
    unsigned serial = 0;
    wchar_t name[96], birth[32];
    // Makes one person from the running serial, which picks names, day and month and also stands
    // in the name, so no two generated names are alike. Serial 0 gives "Émile 0 /Beaumont/", born
    // "1 JAN 1700". The day stays within 1 to 28 and so exists in every month. The text buffers
    // are shared and overwritten at each call.
    auto make = [&](char sex, int year) {
        swprintf(name, 96, L"%ls %u /%ls/", kGiven[(serial * 7 + (sex == 'F')) % 12], serial,
                 kSurnames[serial % 8]);
        swprintf(birth, 32, L"%d %ls %d", 1 + serial % 28, kMonths[serial % 12], year);
        ++serial;
        ++persons;
        return AddPerson({name, sex, birth, L"Genève, Suisse", nullptr});
    };
    // The loop has no return inside, so the batch is ended below after a failure too.
    K5_BeginBatch();
    bool ok = true;
    int year = 1700;
    // The limit is tested before a couple and before each child, but not between husband and wife,
    // so the total can end one too high. From 43 persons, a wish for 50 runs 45, 48, 50, while 49
    // also ends at 50.
    while (ok && persons < totalPersons) {
        // Each round makes two new people for its couple. The husband is made first and takes the
        // lower serial.
        LONG h = make('M', year), w = make('F', year + 2);
        LONG m = Marry(h, w, nullptr, nullptr);
        ok = h > 0 && w > 0 && m > 0;
        for (int c = 0; ok && c < 3 && persons < totalPersons; ++c) {
            LONG child = make(c % 2 ? 'F' : 'M', year + 25 + c);
            ok = child > 0 && AddChild(child, m);
        }
        // The first round uses five serials, so the second starts in 1705. The remainder keeps the
        // starting years within 1700 to 1949.
        year = 1700 + (int)(serial % 250);
    }
    K5_EndBatch();
    return ok;
}

} // namespace

// Building the sample is not a change of the user's: the file keeps no
// modified closes, so its first close offers no backup.
bool SetSampleOpeningPerson(const std::wstring& path, LONG person)
{
    // Opens the file as current itself, so it must be closed when this is called. A later call
    // replaces the person set by an earlier one.
    if (K5_OpenFile(path.c_str(), kFileCurrent) <= 0)
        return false;
    K5_SetHeaderDword730(person);
    // The count is set back before the header is saved, so that the zero is what reaches the file.
    K5_SetModificationCount(0);
    K5_SaveHeader();
    K5_CloseFile(nullptr);
    return true;
}

// Replaces whatever file is at the path. If creating or opening fails, it returns at once and
// leaves info untouched; after that point info is filled even when the build fails.
bool BuildSampleFamilyFile(const std::wstring& path, int totalPersons, SampleFamilyInfo* info)
{
    ::DeleteFileW(path.c_str());
    if (!K5_CreateFile(path.c_str()) || K5_OpenFile(path.c_str(), kFileCurrent) <= 0)
        return false;
    SampleFamilyInfo local;
    std::wstring pictures = path;
    const size_t dot = pictures.find_last_of(L'.'), slash = pictures.find_last_of(L"\\/");
    // The dot counts only when it comes after the last slash. "C:\Data\sample.abc" gives
    // "C:\Data\sample pictures", while in "C:\fam.v2\sample" the dot belongs to the folder and
    // stays.
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
        pictures.erase(dot);
    pictures += L" pictures";
    // A folder left from an earlier run is used again and its portraits are overwritten. If the
    // folder cannot be made, the name is cleared and BuildFamily goes on without pictures.
    if (!::CreateDirectoryW(pictures.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        pictures.clear();
    bool ok = BuildFamily(local, pictures);
    // The fixed family has 43 people, so a wish for 43 or fewer adds nobody.
    if (ok && totalPersons > K5_GetActiveRecordCount(kKindIndividual))
        ok = AddGeneratedFamilies(totalPersons);
    // The counts come from the open file and must be taken before it is closed.
    local.persons = K5_GetActiveRecordCount(kKindIndividual);
    local.marriages = K5_GetActiveRecordCount(kKindMarriage);
    K5_CloseFile(nullptr);
    // Runs only after a good build and after the close above, as it opens the same file again.
    ok = ok && SetSampleOpeningPerson(path, local.root);   // the youngest generation
    if (info)
        *info = local;
    return ok;
}
