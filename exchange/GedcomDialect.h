// exchange/GedcomDialect.h
// CGedcomDialect: the GEDCOM text this program writes, record by record, in
// version 5.5 or 4.0: header, submitter, individuals, families, event
// definitions, sources, repositories, notes, citations, multimedia and the
// trailer, with identifiers, custom tags and long texts. Which records are
// written at all is the writer's choice (GedcomExporter.h): the dialect asks
// it through IGedcomRecordChoice and leaves out references to records that
// are not written (FAMS, FAMC, HUSB, WIFE, CHIL).
//
// Identifiers carry the family file's record numbers: @I<RIN>@, @F<MRIN>@,
// @S<source>@, @REPO<repository>@, @ET<event type>@, @SUB1@.
//
// Record order of a file (the writer keeps it): HEAD (and SUBM), INDI in
// RIN order, FAM in MRIN order, event definitions (destinations 0-2), SOUR
// and REPO records of what was cited (5.5 only), TRLR.
//
// Invariants:
//  (1) every line goes through CGedcomLines (line length, no cut unseen);
//  (2) the used-record sets grow only while individuals and families are
//      written, so the definitions, sources and repositories that follow are
//      exactly those the written records name;
//  (3) in the NAME block of destination 2 the suffix's "1 TITL" follows the
//      level-2 name lines, so none of them becomes a child of TITL;
//  (4) version 4.0 writes a person's custom-event citations from that
//      person's own events (and those of his marriages), never from another
//      record found under a stored number.
// Calls: the K5_ interface and the record classes (db/), dates, the
// preferences of search/SearchServices.h, the submitter settings of ui/.
#ifndef KYV_EXCHANGE_GEDCOMDIALECT_H
#define KYV_EXCHANGE_GEDCOMDIALECT_H

#include "base/BitArray.h"
#include "exchange/GedcomLines.h"
#include "exchange/GedcomOptions.h"
#include "db/model/RecordKinds.h"

#include <windows.h>

#include <string>
#include <vector>

class CIndividual;
class CMarriage;
class CKyvEvent;
class COrdinance;
class CMediaItem;
class CDate;

// Whether a record is written in this file.
class IGedcomRecordChoice {
public:
    virtual ~IGedcomRecordChoice() = default;
    virtual bool IsIndividualWritten(LONG rin) = 0;
    virtual bool IsFamilyWritten(LONG mrin) = 0;
    // Destination 5: whether ordinances of relatives written only for
    // context get "2 STAT DONTDOIT", and who is in the submission proper.
    virtual bool WritesDontDoIt() { return false; }
    virtual bool IsInResult(LONG rin) { return true; }
};

// The submitter's settings: name, four address lines, country, phone,
// archive record number, e-mail (section Submitter, in that order).
struct GedcomSubmitter {
    std::wstring texts[9];
};

// The sealing-to-parents status of an individual for one parent family,
// judged on that family's own link (an individual with several parent
// families has one sealing per link). 0 may be submitted, 1 done, 2 not to
// be done, -1 not loaded; code receives the reason.
int SealingToParentsStatus(const CIndividual& individual, LONG marriage, int& code);

// The status word DECEASED of the date library's status table: a death
// known to have happened, without a date ("1 DEAT Y").
const int kGedcomStatusDeceased = 7;
// The status word DONE: a marriage known to have happened ("1 MARR Y").
// A burial known to have happened carries DECEASED ("1 BURI Y").
const int kGedcomStatusHappened = 8;

// The date formatter's English text in the GEDCOM form: keywords and months
// in upper case, years without leading zeros ("794"), a dual year with its
// last two digits ("1716/17"), no "TO" without a date after it.
std::wstring GedcomDateForm(const std::wstring& text);

// A GEDCOM date text as a list of its words, for comparing what a file
// says with what the export writes: upper case, single blanks, numbers
// without leading zeros, month names and qualifier words in their GEDCOM
// abbreviations (JANUARY is JAN, ABOUT is ABT), B.C. as BC.
std::wstring GedcomDateWords(const std::wstring& text);

// A source's medium (MEDI under its call number) has no field of its own:
// it is a paragraph of the source's notes, in the words of the language's
// "Medium: %1". The paragraph of one medium:
std::wstring GedcomMediumParagraph(const std::wstring& medium);
// The media of the notes' medium paragraphs, in their order; those
// paragraphs are taken out of notes (left as it was when there are none).
std::vector<std::wstring> TakeGedcomMediumParagraphs(std::wstring& notes);

// The maker's postal address in the header, three lines.
extern const wchar_t* const kGedcomMakerAddress[3];

class CGedcomDialect {
public:
    CGedcomDialect(const GedcomOptions& options, CGedcomLines& lines, IGedcomRecordChoice& choice);

    // All return 1, or 0 once a line write failed.
    int WriteHeader(const std::wstring& fileName, const GedcomSubmitter* submitter);
    int WriteIndividual(CIndividual& individual);
    int WriteFamily(CMarriage& marriage);
    int WriteEventDefinition(LONG eventType);
    int WriteSource(LONG source);
    int WriteRepository(LONG repository);
    int WriteTrailer() { return m_lines.Line(L"0 TRLR"); }

    // ---- pieces, public for the temple-submission variant and tests ----
    // "1 NAME" block and "1 SEX" of a person; reduced leaves out NICK, _AKA, _MARNM.
    int WriteNameBlock(const CIndividual& individual, bool reduced);
    // The record's note at a level (private paragraphs only with the
    // confidential option), then its citations with the code letter.
    int WriteNoteAndCitations(LONG noteOwner, RecordKind noteKind, LONG noteChain, LONG citationOwner, char code, int level);
    int WriteCitations(LONG owner, char code, int level);
    int WriteMedia(const CMediaItem& item, int level);

    // The pedigree value of a family link's letters; empty when unsettled.
    static std::wstring PedigreeValue(char father, char mother, char status);
    // A date in the GEDCOM form (English pattern for Gregorian and Julian);
    // a date kept as its text goes out as that text. valueOnly: the form of
    // the value the date library read, whatever the text said.
    static std::wstring GedcomDate(const CDate& date, bool valueOnly = false);
    // The same into out (its room kept).
    static void GedcomDateInto(const CDate& date, bool valueOnly, std::wstring& out);
    // Whether a date says only that its event happened (the status word
    // DECEASED or DONE alone): written as "1 DEAT Y" without a DATE line.
    static bool IsHappenedOnly(const CDate& date);

    // The ordinance preference in force for this export (option and ShowORV).
    bool WritesOrdinances() const { return m_bOrdinances; }

    CBitArray m_usedEventTypes;    // event types whose definition follows
    CBitArray m_usedSources;       // sources cited by written records
    CBitArray m_usedRepositories;  // repositories of the written sources

private:
    int Format(const wchar_t* format, ...);
    int Tag(int level, const wchar_t* tag, const std::wstring& value);
    int LongText(int level, const wchar_t* tag, const std::wstring& text);
    // A value the family file holds whole: on one line, or over CONC lines.
    int WholeValue(int level, const wchar_t* tag, const std::wstring& value);
    int WriteEvent(const CKyvEvent& event, const wchar_t* tag, LONG owner, char code);
    // dontDoIt: 0 none, 1 "2 STAT DONTDOIT" after the TEMP line, 2 at the
    // block's end; a blank ordinance then still gets a bare tag line.
    int WriteOrdinance(const COrdinance& ordinance, const wchar_t* tag, LONG citationOwner, char code,
                       LONG famcMarriage, int dontDoIt = 0);
    // The DONTDOIT placement of a family's sealing to spouse.
    int SpouseSealingDontDoIt(const CMarriage& marriage);
    int WriteFamilyLinks(const CIndividual& individual, bool withSealings);
    int WriteUserEvents(LONG owner, char ownerLetter);
    int WriteAddress(const CIndividual& individual);
    // "1 CHAN" with the change time (seconds, 0 none: nothing written).
    int WriteChange(uint32_t stamp);
    int WriteMediaChain(LONG firstItem);
    int WriteCitationNotes40(const CIndividual& individual);
    std::wstring NoteText(LONG owner, RecordKind kind, LONG chain) const;
    // Whether citations are stored under the owner and code (sources option on).
    bool HasCitations(LONG owner, char code) const;
    // Whether the source record can be read; asked of the family file once
    // per source and run.
    bool SourceExists(LONG source);

    const GedcomOptions& m_options;
    CGedcomLines& m_lines;
    IGedcomRecordChoice& m_choice;
    bool m_b55;
    bool m_bOrdinances;
    std::vector<uint8_t> m_sourceExists;   // by source: 0 not asked yet, 1 readable, 2 not
    uint32_t m_nChangeStamp = 0;           // WriteChange: the stamp of m_changeDate
    std::wstring m_changeDate;
    std::wstring m_dateText;               // a DATE or STAT value being written (kept for its room)
};

#endif
