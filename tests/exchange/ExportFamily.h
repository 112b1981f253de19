// tests/exchange/ExportFamily.h
// The family file of the export tests, four generations with names in
// Greek, Cyrillic, Japanese (one with the supplementary-plane character
// U+20BB7) and accented Latin: events, ordinances (one submitted, one
// baptism outside a temple), an adopted child, custom events with and
// without a GEDCOM tag (one confidential), notes with private "~"
// paragraphs, sources with a repository whose first address line is
// empty, citations, pictures with clip, slide show and turns, an address.
// Unique identifiers and the engine's clock are fixed, so every export of
// it is the same file.
#ifndef KYV_TESTS_EXCHANGE_EXPORTFAMILY_H
#define KYV_TESTS_EXCHANGE_EXPORTFAMILY_H

#include "db/model/FamilyLink.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "exchange/ExchangeServices.h"
#include "tests/exchange/BuiltInEventTypes.h"
#include "media/MediaItems.h"
#include "search/SearchServices.h"
#include "tests/search/SearchTestFamily.h"
#include "tests/support/LanguageLibraryScope.h"

#include <map>

// Fills a family file in its constructor, so a test has every record as soon as the object exists.
// Fixed answers go into three program-wide hooks first; then Build stores people and marriages,
// reads some of them back to add details, and goes on to notes, sources, event types, events and
// pictures. Records that others refer to by number are stored first. The numbers tests need stay
// in the maps and fields at the end. The destructor clears the hooks, so of two such objects alive
// together the first to go clears them for both.
class ExportFamily : public SearchTestFamily {
public:
    ExportFamily()
    {
        // The lambdas capture nothing, so a hook never points into this object. They are set
        // before Build so that the fixed answers already hold while the records are made.
        SetShowOrdinancesHook([] { return 1; });
        SetProgramVersionHook([] { return std::wstring(L"5.0.0.1"); });
        SetExchangeClockHook([] { return (time_t)kClock; });
        UseBuiltInEventTypes();
        Build();
    }
    ~ExportFamily()
    {
        SetShowOrdinancesHook(nullptr);
        SetProgramVersionHook(nullptr);
        SetExchangeClockHook(nullptr);
    }

    // A person with a fixed identifier (its RIN in the first and last byte).
    LONG Add(const wchar_t* name, char sex, int born, int died, const wchar_t* place)
    {
        // Starts from an empty record; a year of 0 leaves that event out, place included, so the
        // place may be null when both years are 0.
        CIndividual ind;
        ind.AddName(new CName(name, kNamePrimary));
        ind.GetIndividualSex().SetLetter(sex);
        ind.m_uniqueId[0] = (uint8_t)(people.size() + 1);
        // The number of people stored so far shifts the bytes, and the cast keeps the low eight
        // bits. For the second person the size is 1: byte 0 is 2, byte 1 is 0x12, and byte 15 is
        // 0xFF + 1, which wraps to 0. Names must differ, since a repeated name does not make the
        // map grow and the next person would get the same bytes again.
        for (int i = 1; i < 16; ++i) ind.m_uniqueId[i] = (uint8_t)(0x11 * i + people.size());
        if (born) {
            ind.GetBirth().GetDate() = CDate(born, 3, 14);
            ind.GetBirth().GetPlace().SetText(place);
        }
        if (died) {
            ind.GetDeath().GetDate() = CDate(died, 11, 2);
            ind.GetDeath().GetPlace().SetText(place);
            // The burial gets its date as text, such as "ABT 1910", where birth and death get a
            // full day; it has no place.
            ind.GetBurial().GetDate().SetText((L"ABT " + std::to_wstring(died)).c_str());
        }
        const LONG n = K5_AddRecord(kKindIndividual, 0, &ind);
        EXPECT_GT(n, 0);
        // Entered only after the identifier is made, because the map's size is part of it.
        people[name] = n;
        return n;
    }
    // A marriage with a fixed identifier, married in the year at the place.
    LONG Marry(LONG husband, LONG wife, int year, const wchar_t* place, std::initializer_list<LONG> children)
    {
        const LONG m = Couple(husband, wife, children);
        CMarriage mar;
        // Couple has already stored the family, so the record is read back and changed; an update
        // from an empty record would not carry what Couple put there.
        EXPECT_EQ(K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact), 1);
        // The bytes fall by 7 from a start that depends on the family's number: for number 1 they
        // run from 0xF1 down to 0x88. A year of 0 or a null place leaves that part of the marriage
        // unset.
        for (int i = 0; i < 16; ++i) mar.m_uniqueId[i] = (uint8_t)(0xF0 - 7 * i + m);
        if (year) mar.GetMarriageEvent().GetDate() = CDate(year, 6, 1);
        if (place) mar.GetMarriageEvent().GetPlace().SetText(place);
        EXPECT_EQ(K5_UpdateRecord(m, kKindMarriage, &mar, 0), 1);
        return m;
    }
    // Reads a stored person, lets the caller's function alter it and writes it back, so details
    // from Add stay unless the function replaces them. The return type must be void because
    // ASSERT_EQ returns from the function; a failure ends this change, while Build goes on.
    template <typename F>
    void Change(LONG rin, F change)
    {
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact), 1);
        K5_LoadIndividual(rin, &ind, 9);
        change(ind);
        ASSERT_EQ(K5_UpdateRecord(rin, kKindIndividual, &ind, 0), 1);
    }
    // The letter says which kind of record the owner number belongs to: 'G' goes with a marriage
    // number and 'U' with an event number, so number and letter must be passed as a pair.
    LONG Cite(LONG source, LONG owner, char code, const wchar_t* page)
    {
        CitationRecord cit;
        cit.m_nSource = source;
        cit.m_nOwner = owner;
        cit.m_cOwner = code;
        cit.m_text = page;
        return K5_AddRecord(kKindCitation, 0, &cit);
    }
    // The event is added before it is linked, as the link needs its record number. The owner's
    // letter must fit the number: 'I' for an individual, 'M' for a marriage. A null date, place or
    // text leaves that part unset.
    LONG UserEvent(LONG owner, char letter, LONG type, const wchar_t* date, const wchar_t* place, const wchar_t* text,
                   char flag = 'N')
    {
        CUserEvent ev(owner, letter, type);
        if (date) ev.GetDate().SetText(date);
        if (place) ev.GetPlace().SetText(place);
        if (text) ev.SetDescription(text);
        ev.SetFlagLetter(flag);
        const LONG e = K5_AddRecord(kKindEvent, 0, &ev);
        EXPECT_EQ(K5_LinkRecord(e, kKindEvent, owner, letter, 0, 0), 1);
        return e;
    }

    // Returns nothing so that it can use ASSERT_EQ, which a constructor cannot. A failed one ends
    // the build there, and the four number fields set at the end stay 0.
    void Build()
    {
        // Generation 1: a Greek and a Russian couple.
        const LONG georgios = Add(L"Γεώργιος /Παπαδόπουλος/", 'M', 1841, 1910, L"Σπάρτη, Λακωνία, Ελλάδα");
        const LONG eleni = Add(L"Ελένη /Παπαδοπούλου/", 'F', 1845, 1921, L"Καλαμάτα, Μεσσηνία, Ελλάδα");
        const LONG ivan = Add(L"Иван Петрович /Соколов/", 'M', 1838, 1899, L"Тверь, Россия");
        const LONG maria = Add(L"Мария /Соколова/", 'F', 1842, 1907, L"Москва, Россия");
        // Generation 2 and their marriage.
        const LONG nikolaos = Add(L"Νικόλαος /Παπαδόπουλος/", 'M', 1870, 1944, L"Πειραιάς, Αττική, Ελλάδα");
        const LONG anna = Add(L"Анна /Соколова/", 'F', 1874, 1951, L"Санкт-Петербург, Россия");
        // Children must be stored before their parents marry, because the family takes their
        // numbers; that is why the second generation comes first.
        const LONG g1 = Marry(georgios, eleni, 1866, L"Σπάρτη, Λακωνία, Ελλάδα", {nikolaos});
        const LONG r1 = Marry(ivan, maria, 1868, L"Тверь, Россия", {anna});
        // Generation 3: a son, an adopted daughter with no given names before
        // the surname (a family link keeps one relationship letter).
        const LONG alexis = Add(L"Alexis Jean /Papadopoulos/ Jr", 'M', 1901, 1980, L"Marseille, Bouches-du-Rhône, France");
        const LONG zoe = Add(L"/Papadopoulos/ Zoë", 'F', 1905, 1990, L"Lyon, Rhône, France");
        const LONG hanako = Add(L"花子 /𠮷田/", 'F', 1910, 1995, L"京都府京都市");
        const LONG family2 = Marry(nikolaos, anna, 1899, L"Athènes, Grèce", {alexis, zoe});
        // Generation 4.
        const LONG takeshi = Add(L"健 /Papadopoulos/", 'M', 1935, 2001, L"Kyôto, Japon");
        // No years and no place: she has neither birth, death nor burial, and becomes the living
        // person of the family.
        const LONG chloe = Add(L"Chloé /Lefèvre-Dürer/", 'F', 0, 0, nullptr);
        const LONG family3 = Marry(alexis, hanako, 1932, L"神戸市", {takeshi});
        Marry(takeshi, chloe, 0, nullptr, {});
        // The last marriage, without date, place or children, is not kept here: the file holds
        // five families and this list four.
        marriages = {g1, r1, family2, family3};

        // Typed names, ordinances, address, the adopted link.
        Change(hanako, [](CIndividual& i) {
            i.SetRomanizedNameText(L"Hanako /Yoshida/");
            i.SetPhoneticNameText(L"はなこ /よしだ/");
            i.SetNicknameText(L"Hana");
            i.SetMarriedNameText(L"Hanako /Papadopoulos/");
            i.SetCvnText(L"KWZ9-Q1P");
            i.SetReferenceText(L"JP-1910-07");
            i.GetBaptism().GetDate() = CDate(1990, 4, 7);
            // The same code is in lower case here and in upper case at the endowment, so an export
            // meets both spellings.
            i.GetBaptism().GetTempleRef().SetCode(L"tokyo");
            i.GetBaptism().SetHasTemple(1);
            i.GetEndowment().GetDate() = CDate(1991, 5, 9);
            // Context and qualifier are set on the date's value, so they come after the date is
            // assigned.
            i.GetEndowment().GetDate().Value().SetContext(7);
            i.GetEndowment().GetDate().Value().SetQualifier(QUAL_SUBMITTED);
            i.GetEndowment().GetTempleRef().SetCode(L"TOKYO");
            i.GetEndowment().SetHasTemple(1);
            i.SetAddressName(L"吉田家");
            i.SetAddressLine1(L"1-2-3 Shimogyō-ku, a street name long enough to need more than one line of a GEDCOM file");
            i.SetAddressCity(L"京都市");
            i.SetAddressCountry(L"日本");
            i.SetPhone(L"+81 75 123 4567");
            i.SetEmail(L"hanako@example.jp");
        });
        Change(georgios, [](CIndividual& i) {
            i.SetTitleText(L"Καπετάν");
            i.SetAlsoKnownAsText(L"Γιώργης");
            i.SetDescriptionText(L"Tall, with a grey beard");
            i.SetCauseOfDeathText(L"Pneumonia");
            i.GetBaptism().GetPlace().SetText(L"Άγιος Νικόλαος, Σπάρτη");
            // With the temple flag off and no code given, the place text alone tells where this
            // baptism was.
            i.GetBaptism().SetHasTemple(0);
        });
        Change(ivan, [](CIndividual& i) {
            // Takes back the 1899 death and the "ABT 1899" burial that Add wrote. The cause set
            // afterwards leaves a person with a cause of death but no date or place for it.
            i.GetDeath().Clear();
            i.GetBurial().Clear();
            i.SetCauseOfDeathText(L"Чахотка");
        });
        {
            std::vector<int32_t> parents;
            K5_GetRelationList(parents, kRelParents, 3, zoe, 0);
            CFamilyLink l;
            // The entry at index 3 is used as the number of the link between Zoë and her parents,
            // for the read and for the update. The link exists because she was passed as a child
            // of the second family.
            ASSERT_EQ(K5_GetRecord(parents[3], kKindFamilyLink, &l, 0, kNavExact), 1);
            l.SetFatherRelationship('a');
            l.GetSealing().GetDate() = CDate(1992, 1, 20);
            l.GetSealing().GetTempleRef().SetCode(L"PARIS");
            l.GetSealing().SetHasTemple(1);
            ASSERT_EQ(K5_UpdateRecord(parents[3], kKindFamilyLink, &l, 0), 1);
        }
        {
            CMarriage mar;
            // Read again rather than built anew, so the identifier, date and place from Marry are
            // still in the record when it is updated.
            ASSERT_EQ(K5_GetRecord(family3, kKindMarriage, &mar, 0, kNavExact), 1);
            mar.GetSealingToSpouse().GetDate() = CDate(1993, 2, 2);
            mar.GetSealingToSpouse().GetTempleRef().SetCode(L"TOKYO");
            mar.GetSealingToSpouse().SetHasTemple(1);
            mar.m_cStatus = 'D';
            ASSERT_EQ(K5_UpdateRecord(family3, kKindMarriage, &mar, 0), 1);
        }

        // Notes with private paragraphs.
        K5_SetNoteText(georgios, L"Γεννήθηκε στη Σπάρτη.\r\n\r\n~Private: owed money to the baker.\r\n\r\n"
                                 L"Sailed to Marseille in 1899.\r\n~This line stays: the tilde is not at a paragraph's start.",
                       0, 0, kKindIndividual);
        // The whole note is one private paragraph, so nothing remains of it once private text is
        // left out.
        K5_SetNoteText(family2, L"~Only for the family.", 0, 0, kKindMarriage);
        K5_SetNoteText(hanako, L"Née à Kyôto. Her family name 𠮷田 is written with the \"tsuchi-yoshi\" character, "
                               L"which needs two UTF-16 units.",
                       0, 0, kKindIndividual);

        // Sources, a repository, citations.
        RepositoryRecord rep;
        rep.m_name = L"Государственный архив Тверской области";
        rep.m_address[1] = L"ул. Советская, 5";
        rep.m_address[2] = L"Тверь";
        rep.m_phone = L"+7 4822 00-00-00";
        // Stored before the second source, which refers to it by number; the first source has a
        // call number but no repository.
        const LONG repository = K5_AddRecord(kKindRepository, 0, &rep);
        SourceRecord parish;
        parish.m_title = L"Μητρώο Γεννήσεων της Σπάρτης";
        parish.m_author = L"Δήμος Σπαρτιατών";
        parish.m_nKind = 'A';
        parish.m_publication = L"Σπάρτη, 1850-1920";
        parish.m_callNumber = L"ΜΓ-77";
        parish.m_bItalic = 1;
        parish.SetNotes(L"Microfilm copy.");
        const LONG src1 = K5_AddRecord(kKindSource, 0, &parish);
        SourceRecord census;
        census.m_title = L"Метрическая книга";
        census.m_nRepository = repository;
        census.m_bParentheses = 1;
        census.SetText(L"Родился 14 марта 1838 года.");
        CMediaItem* scan = new CMediaItem;
        scan->m_path = L"C:\\Scans\\metrika.tif";
        scan->m_title = L"Страница 12";
        scan->m_cType = 'P';
        census.SetMediaItems(scan, 1);
        const LONG src2 = K5_AddRecord(kKindSource, 0, &census);
        SourceRecord unused;
        unused.m_title = L"A source nobody cites";
        K5_AddRecord(kKindSource, 0, &unused);
        Cite(src1, georgios, 'B', L"f. 12");
        Cite(src1, nikolaos, 'I', L"f. 88");
        Cite(src2, ivan, 'B', L"с. 4");
        Cite(src2, family2, 'G', L"p. 3");
        {
            // Filled by hand because Cite sets only the page, while this citation also has a date,
            // a quoted text and comments.
            CitationRecord cit;
            cit.m_nSource = src2;
            cit.m_nOwner = anna;
            cit.m_cOwner = 'B';
            cit.m_text = L"с. 9";
            cit.m_date = CDate(1874, 3, 20);
            cit.SetActualText(L"Анна, дочь Ивана.");
            cit.SetComments(L"Copied in 1990.");
            K5_AddRecord(kKindCitation, 0, &cit);
        }

        // Custom events: with a tag, without one, a confidential one.
        CEventType occupation;
        occupation.SetTitle(L"Occupation");
        occupation.SetGedcomTag(L"OCCU");
        occupation.SetAbbreviation(L"Occ");
        occupation.SetSentence(0, L"[HeShe] worked as [Desc].");
        occupation.SetOwnerLetter('I');
        // Event types are stored before the events that name them by number. Their owner letters
        // match those passed to UserEvent below.
        const LONG occu = K5_AddRecord(kKindEventType, 0, &occupation);
        CEventType emigration;
        emigration.SetTitle(L"Émigration");
        emigration.SetOwnerLetter('I');
        const LONG emig = K5_AddRecord(kKindEventType, 0, &emigration);
        CEventType engagement;
        engagement.SetTitle(L"Engagement");
        engagement.SetOwnerLetter('M');
        const LONG enga = K5_AddRecord(kKindEventType, 0, &engagement);
        const LONG sailor = UserEvent(georgios, 'I', occu, L"1860", L"Πειραιάς", L"Ναυτικός");
        Cite(src1, sailor, 'U', L"f. 30");
        UserEvent(alexis, 'I', emig, L"1925", L"Marseille", nullptr);
        // The reverse of the event before it: a description without date or place, and the one
        // event flagged 'Y'.
        UserEvent(alexis, 'I', occu, nullptr, nullptr, L"Secret agent", 'Y');
        UserEvent(family3, 'M', enga, L"1931", L"大阪", nullptr);

        // Pictures of a person.
        CMediaItem* portrait = new CMediaItem;
        portrait->m_path = L"C:\\Photos\\花子.jpg";
        portrait->m_title = L"花子, 1930";
        portrait->m_note = L"Studio portrait";
        portrait->m_cType = 'P';
        // Adds up to 0x4F: the three lowest bits, the value 1 shifted to bit 3, and the value 2
        // shifted by 5, which sets bit 6 and leaves bit 5 clear.
        portrait->m_nFlags = 0x01 | 0x02 | 0x04 | (1 << 3) | (2 << 5);
        portrait->m_crop[0] = 10;
        portrait->m_crop[3] = 25;
        portrait->m_nSlideTime = 35;
        CMediaItem* voice = new CMediaItem;
        voice->m_path = L"C:\\Sounds\\voice.wav";
        voice->m_cType = 'S';
        // Chained before the call below, so one call hands over both items in this order.
        portrait->m_pNext = voice;
        EXPECT_EQ(SetMediaItems(hanako, portrait, kKindIndividual), 1);
        // Freed only after the items have been stored; the sound hangs on the portrait and needs
        // no call of its own.
        FreeMediaItemList(portrait);

        living = chloe;
        // The local constants of the same names hide the fields, so these three need "this->"; no
        // local is called living.
        this->hanako = hanako;
        this->zoe = zoe;
        this->georgios = georgios;
    }

    // Members are set up before the constructor's body runs, so the language library is in place
    // when Build starts.
    LanguageLibraryScope strings;
    // Keyed by the full name as given to Add, surname slashes included.
    std::map<std::wstring, LONG> people;
    std::vector<LONG> marriages;
    LONG living = 0, hanako = 0, zoe = 0, georgios = 0;
};

#endif
