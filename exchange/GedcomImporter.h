// exchange/GedcomImporter.h
// CGedcomImporter reads a GEDCOM file into the open family file, adding
// records: header and submitter, note records, sources, repositories,
// citations, event definitions, individuals and families with their names,
// events, ordinances, addresses and family links. It never stops on bad
// input: every problem is an entry of its message log, and the report
// (".lst" beside the family file, named after the GEDCOM file) is written
// at the end of every run, complete or not.
//
// Each level-0 record is read whole into a small tree of lines and handed
// to its handler, which takes the lines it knows and lists the rest as not
// imported. Identifiers map to record numbers in memory: every identifier
// gets its record at its first mention, definition or reference, so forward
// references need no second pass.
//
// States of one import (the function that moves on):
//   constructed   paths set                          -> Run
//   reading       records read one by one            (Run: the record loop)
//   linking       family links checked and finished  (Run, after a whole read)
//   resolving     notes referred to by identifier    (Run, always)
//   done          report written, host ended
//
// Invariants:
//  (1) an identifier names one record of one kind: a reference of another
//      kind is logged and dropped, never written into a record of the wrong
//      kind; an identifier defined twice gives the second definition a new
//      record (logged). Identifiers are kept per kind, so a record defined
//      with an identifier that another kind already uses is a record of its
//      own that the references of its kind reach; a reference whose record
//      is never defined in its kind is logged at the end, and a family that
//      is never defined gets no links (its record is removed);
//  (2) a record object is written back before anything else changes that
//      record (events, citations and links are made after it), so a
//      handler never overwrites links with a stale copy;
//  (3) a SEX line wins, an empty or "U" one included: a role in a family
//      fills only the sex of a person without a SEX line;
//  (4) family links never make a person his own child, and a child is
//      linked to one family once;
//  (5) Cancel and a missing header skip only the link pass: what was read
//      stays, with its notes, and the report is written;
//  (6) the CHAN time of an individual or family is stamped after every
//      other write to it (citations, links, notes), so the change time read
//      is the one kept; a record read without CHAN gets none (0), never the
//      time of the import;
//  (7) return mode (the temple-submission program's ".oup" file, see
//      GedcomImportReturn.cpp) creates no individual and no marriage: it
//      changes only records whose number, name, sex or spouses it has
//      checked, and only with ordinances it accepted;
//  (8) records are numbered in the order the file defines them (a first
//      look at the level-0 lines reserves them), not in the order they are
//      first named, so our own export of the import lists them in the
//      file's order and a second import numbers them the same;
//  (9) the records of one run reach the family file together or not at
//      all: the run is one transaction of the engine, and a write the file
//      refuses (a damaged file, a full disk) rolls it back, so the file is
//      as it was before the import (EndWrites). The transaction begins
//      before the first record is made (the reserved ones included), and
//      the result of every engine write is read (Wrote): one refused write
//      stops the run.
// Calls: CGedcomLineReader, CGedcomImportLog, the K5_ interface and the
// record classes of db/model.
#ifndef KYV_EXCHANGE_GEDCOMIMPORTER_H
#define KYV_EXCHANGE_GEDCOMIMPORTER_H

#include "exchange/GedcomImportLog.h"
#include "exchange/GedcomLineReader.h"
#include "exchange/GedcomXrefTable.h"
#include "db/model/RecordKinds.h"

#include <windows.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CDate;
class CDateValue;
class CIndividual;
class SourceRecord;
class CKyvEvent;
class CMediaItem;
class COrdinance;
class CPlace;

// Progress, Cancel and the end of an import. The defaults show nothing.
class IGedcomImportHost {
public:
    virtual ~IGedcomImportHost() = default;
    virtual void Begin(const std::wstring& reportPath, const std::wstring& volumeName) {}
    virtual void ShowVolume(const std::wstring& name) {}
    // Records per kind (individuals, marriages, sources, repositories): read
    // and created while the records are read; at the end read alone
    // (created null).
    virtual void ShowCounts(const long read[4], const long* created) {}
    virtual void ShowPhase(UINT id, int percent) {}
    virtual void ShowErrors(int count) {}
    // 1 when the user pressed Cancel and confirmed.
    virtual int CancelRequested() { return 0; }
    virtual void End(const std::wstring& reportPath) {}
};

// What HEAD and SUBM say.
struct GedcomHeaderInfo {
    std::wstring sourceId, sourceName, sourceVersion, fileDate, gedcomVersion, gedcomForm, submitter;
    std::wstring destination;   // HEAD DEST
    int programCode = 0;   // source-program code, 0 until HEAD SOUR
};

// The source-program code of HEAD SOUR and its VERS; keep when none fits.
int GedcomSourceProgramCode(const std::wstring& id, const std::wstring& version, int current);

class CGedcomImporter {
public:
    enum Counted { kIndividuals = 0, kMarriages = 1, kSources = 2, kRepositories = 3 };

    // familyPath: the open family file (report and log beside it).
    CGedcomImporter(const std::wstring& gedcomPath, const std::wstring& familyPath, int reuse, int keepUnread);
    ~CGedcomImporter();
    CGedcomImporter(const CGedcomImporter&) = delete;
    CGedcomImporter& operator=(const CGedcomImporter&) = delete;

    void SetHost(IGedcomImportHost* host) { m_pHost = host ? host : &m_quiet; }
    // Reads a returned ordinance file instead of adding records; keeps (6).
    void SetReturnMode() { m_bReturnMode = true; }
    // 1 when the whole input was read; 0 when it cannot be opened, HEAD is
    // missing or the user cancelled (keeps (5)).
    int Run();
    // True when the engine refused a write of this run (a read-only or
    // damaged family file, a full disk): the caller reports it.
    bool WriteFailed() const { return m_bWriteFailed; }
    // Notes an engine that refused a write (every write after it fails);
    // true when a write of this run failed.
    bool EngineFailed();
    // Notes the result of one engine write (ok false: refused, the run
    // stops and rolls back, keeps (9)); returns ok.
    bool Wrote(bool ok)
    {
        if (!ok) m_bWriteFailed = true;
        return ok;
    }
    // Ends the transaction that holds the run's writes (held: it was
    // begun): committed when every write was taken, else rolled back;
    // keeps (9). True when the run's records are in the family file.
    bool EndWrites(int held);
    // Return mode: EndWrites, the refusal reported; result, or 0 when
    // nothing was recorded.
    int EndReturnWrites(int held, int result);

    CGedcomImportLog m_log;
    GedcomHeaderInfo m_header;
    long m_read[4] = {};       // definitions met
    long m_created[4] = {};    // records created (definitions and forward references)
    std::wstring m_reportPath;
    std::wstring m_gedcomPath;
    // Return mode: ordinance entries imported and rejected, and their lists.
    long m_nImported = 0;
    long m_nRejected = 0;
    std::wstring m_importedList;
    std::wstring m_rejectedList;

    // Appends a paragraph to a note text: lone LF becomes CR LF, a blank line
    // goes before it when the text is not empty; a blank piece adds nothing.
    static void AppendParagraph(std::wstring& holder, const std::wstring& text);

    // The record number an identifier got (0 none); for tests and tools.
    LONG RecordOf(RecordKind kind, const std::wstring& xref) const;

    struct Node {
        GedcomLine line;
        std::vector<Node> kids;
    };

private:
    struct Famc {
        LONG marriage = 0;
        char father = 'b', mother = 'b', status = 'V';
        bool primary = false;
        bool own = false;         // a FAMC line of the person (else a CHIL or ADOP)
    };
    // A sealing to parents read from SLGC (under INDI or under a family's
    // CHIL), with its citations kept until its family link exists.
    struct Sealing {
        LONG family = 0;          // 0: the first parents' family
        std::shared_ptr<COrdinance> ordinance;
        std::vector<Node> citations;
    };
    // One identifier's record of one kind. A million people make a million
    // entries, so an entry holds fixed fields only (40 bytes): its
    // identifier's text stays in m_xrefs, its family lists are chains
    // through m_famc and m_fams, and what few entries have is in m_rare.
    struct Entry {
        LONG record = 0;
        uint32_t xref = 0;        // its identifier's place in m_xrefs (XrefOf)
        uint32_t famc = 0;        // individual: its last parent family in m_famc + 1, 0 none
        uint32_t fams = 0;        // individual: its last FAMS family in m_fams + 1, 0 none
        uint32_t rare = 0;        // its Rare in m_rare + 1, 0 none
        int32_t locusVolume = -1; // definition or first reference (Locus)
        int32_t locusLine = 0;
        int32_t locusRecord = -1;
        char locusKind = 0;
        uint8_t kindCode = 0;     // RecordKind: individual, marriage, note, source, repository
        bool defined = false;
        bool reserved = false;    // its definition was seen ahead (ReserveRecords)
        bool named = false;       // a reference reached it
        char role = 0;            // individual: 'M' HUSB, 'F' WIFE
        char sex = 0;             // individual: the SEX letter read, 0 none
        RecordKind Kind() const { return (RecordKind)kindCode; }
        ImportLocus Locus() const
        {
            ImportLocus at;
            at.volume = locusVolume;
            at.line = locusLine;
            at.kind = locusKind;
            at.record = locusRecord;
            return at;
        }
        void SetLocus(const ImportLocus& at)
        {
            locusVolume = at.volume;
            locusLine = (int32_t)at.line;
            locusKind = at.kind;
            locusRecord = (int32_t)at.record;
        }
    };
    static_assert(sizeof(Entry) == 40, "an entry stays small: a million of them are held");
    // What few entries have: a note record's text; an individual's
    // sealings to parents, stored in their family links by the link pass.
    struct Rare {
        std::wstring note;
        std::vector<Sealing> sealings;
    };
    // An entry's Rare, made at its first use; stays where it is.
    Rare& More(Entry& e);
    // An entry's Rare, an empty one when it has none.
    const Rare& Less(const Entry& e) const;
    // A link of a chain of family lists: the family, and the link before
    // it of the same entry + 1 (0: the first).
    struct FamcLink {
        Famc famc;
        uint32_t before;
    };
    struct FamsLink {
        LONG marriage;
        uint32_t before;
    };
    // Appends a parent family or a FAMS family to an entry's list.
    void AddFamc(Entry& e, const Famc& f);
    void AddFams(Entry& e, LONG marriage);
    // An entry's parent families and FAMS families in the order added.
    void FamcOf(const Entry& e, std::vector<Famc>& out) const;
    void FamsOf(const Entry& e, std::vector<LONG>& out) const;
    struct DeferredNote {
        char letter;              // 'I', 'M', '3' source, '2' repository, '1' citation
        LONG record;
        std::wstring note;
        ImportLocus locus;
    };
    // What a record collects while it is read, done after it is written (keeps (2)).
    struct Pending;

    // ---- reading ----
    int ReadRecord(Node& root);
    void Dispatch(const Node& rec);
    ImportLocus At(const Node& n) const;
    // Sets an event's place from a PLAC line, cut to what the file holds and
    // the cut reported with the line.
    void SetPlaceFromLine(CPlace& place, const Node& line, std::wstring text);
    // A line's text cut to what a field of the family file holds (limit
    // characters, or limit bytes of UTF-8 when bytes is set; see FitText),
    // the cut reported with the line; the text itself when it fits.
    std::wstring FitToField(const Node& line, const std::wstring& text, size_t limit, bool bytes);
    // A name text ("given /surname/ suffix") cut to what a name record
    // holds with its two slashes kept: the surname gives way first, then
    // the given names, then the suffix; the cut reported with the line.
    std::wstring FitNameText(const Node& line, const std::wstring& name);
public:
    // The longest start of text within limit characters (bytes of UTF-8
    // when bytes is set), cut between whole characters, without trailing
    // blanks, a tag cut in two left out and every markup tag the cut left
    // open (<b> <i> <u> <s> <sub> <sup>) closed within the limit. A text
    // that fits comes back unchanged.
    static std::wstring FitText(const std::wstring& text, size_t limit, bool bytes);
private:
    // Lists a line and its sub-lines as not imported (context: a string id).
    void Unread(const Node& n, UINT context, std::wstring* notes = nullptr);
    // The line with its sub-lines as written ("2 FAMC @F1@", "3 ADOP WIFE").
    static std::vector<std::wstring> LinesOf(const Node& n);
    // Names the lines n when they give the child (identifier) different
    // relationships to father and mother.
    void OneRelationship(const Node& n, const std::wstring& child, char father, char mother);
    // The person's parent families in the order of the person's own FAMC
    // lines, the primary ones first (link pass); famc: the person's list,
    // links: how many families the person is a child of.
    void OrderParentFamilies(const std::vector<Famc>& famc, LONG rin, size_t links);
    std::wstring NoteOf(const Node& n, char letter, LONG record);

    // ---- identifiers ----
    // The record of an identifier; define: the record itself. -1 when none.
    // entry, when given, gets the identifier's entry of the kind (null when
    // it has none, or for a record of no identifier). firstOnly: an
    // identifier that has its entry of the kind already is left as it is
    // (0, entry null).
    LONG Lookup(RecordKind kind, const std::wstring& xref, const ImportLocus& at, bool define,
                Entry** entry = nullptr, bool firstOnly = false);
    Entry* Find(RecordKind kind, const std::wstring& xref);
    const Entry* Find(RecordKind kind, const std::wstring& xref) const;
    // Whether xref is defined as a record of a kind other than kind.
    bool DefinedAsOther(RecordKind kind, const std::wstring& xref) const;
    bool DefinedAsOther(RecordKind kind, const std::array<int32_t, 5>& slots) const;
    // Logs the references whose records were never defined; removes the
    // families never defined (before LinkPass, which then links none).
    void CheckUndefined();
    // After a Cancel: removes the records reserved ahead that were neither
    // read nor named, so a stopped import leaves no empty records behind.
    void DropUnreadReserved();
    LONG FindEventType(char owner, const std::wstring& text, const std::wstring& tag);
    // The tag that marks a custom event's notes in its owner's note: the
    // event type's name in capitals, blanks as '_' ("!OCCUPATION:", like
    // "!BIRTH:" of a birth), so a printed note names its event; fallback
    // when the type cannot be read.
    std::wstring EventNoteTag(LONG type, const std::wstring& fallback);
    void LoadEventTypes();

    // ---- handlers (GedcomImportRecords.cpp) ----
    void ReadHeader(const Node& rec);
    void ReadSubmitter(const Node& rec);
    void ReadNoteRecord(const Node& rec);
    void ReadSource(const Node& rec);
    void ReadRepository(const Node& rec);
    // The slots of a repository's address block: the ADDR value, its
    // ADR1 .. CTRY, EMAIL and URL lines, and up to kMaxPhones phones.
    struct RepositoryAddress {
        enum { kAddr, kAdr1, kAdr2, kCity, kStae, kPost, kCtry, kEmail, kUrl, kSlots };
        static const size_t kMaxPhones = 3;
        std::wstring slots[kSlots];
        bool given[kSlots] = {};
        std::vector<std::wstring> phones;
        const Node* at = nullptr;        // the first ADDR line, the locus of the address lines
        const Node* phoneAt = nullptr;   // the line of the first phone
    };
    // One ADDR or PHON line of a repository into its slots: a line outside
    // the list, an empty value and a slot given twice are logged.
    void ReadRepositoryAddress(const Node& k, RepositoryAddress& address);
    void ReadEventDefinition(const Node& rec, const std::wstring& key, const std::wstring& tag);
    LONG StoreCitation(const Node& n, char ownerLetter, LONG owner);
    // CALN: the call number, each MEDI below it a paragraph of media; a
    // second call number of the source (called set) is listed.
    void ReadCallNumber(const Node& n, SourceRecord& src, bool& called, std::wstring& media, std::wstring& notes);
    LONG ReadChangeTime(const Node& n);
    // A multimedia link (OBJE); the caller owns the item.
    CMediaItem* ReadMediaLink(const Node& n);

    // ---- handlers (GedcomImportPeople.cpp) ----
    void ReadIndividual(const Node& rec);
    void ReadName(const Node& n, CIndividual& ind, std::wstring& notes, Pending& pending, LONG rin);
    void ReadFamily(const Node& rec);
    // An event's lines (DATE, PLAC, NOTE, SOUR, ...): its notes go to the
    // owner's notes as a paragraph tagged noteTag; citations wait in pending
    // (eventIndex: the user event they belong to, -1 the owner's own).
    void ReadEventDetails(const Node& n, CKyvEvent& ev, const std::wstring& noteTag, std::wstring& notes,
                          Pending& pending, int eventIndex, char citationLetter, LONG citationOwner,
                          std::wstring* cause = nullptr);
    // A death, burial or marriage read without a date or place is kept as
    // known to have happened (reported unless its line said Y); a birth or
    // christening that kept nothing (kept: no note, source or cause) is
    // listed as not imported.
    void KeepHappened(const Node& n, CKyvEvent& ev, bool kept);
    const Node* m_pTakenType = nullptr;   // the TYPE line a custom event took
    // A DATE line's value into a date: cut at kMaxDateChars (warned), kept as
    // text when not understood (warned).
    void ReadDate(const Node& k, CDate& date);
    static void KeepStatusAsWritten(CDateValue& value);
    static const size_t kMaxDateChars = 50;
    // UTF-8 bytes of a name record's text and of a pool text (a custom
    // event's description).
    static const size_t kNameTextBytes = 256;
    static const size_t kPoolTextBytes = 256;
    // A TEMP value as a temple code: cut and upper-cased when the temple
    // table knows it, else as written (warned).
    std::wstring TempleCode(const Node& k);
    void ReadOrdinance(const Node& n, COrdinance& ord, const std::wstring& noteTag, std::wstring& notes,
                       Pending& pending, char citationLetter, LONG owner);
    // A sealing to parents (SLGC) for the family given (0: from its FAMC
    // line, else the first parents); kept in the child's entry.
    void ReadSealingToParents(const Node& n, Entry& child, LONG family, std::wstring& notes);
    void ReadAddress(const Node& n, CIndividual& ind, std::wstring& notes);
    // An EVEN whose first line is TYPE Address, as source-program code 512
    // writes an individual's address; read by ReadAddressEvent.
    bool IsAddressEvent(const Node& n) const;
    void ReadAddressEvent(const Node& n, CIndividual& ind, std::wstring& notes);
    // A custom event of an individual ('I') or a family ('M').
    void ReadUserEvent(const Node& n, char owner, LONG ownerRecord, std::wstring& notes, Pending& pending);
    void Finish(Pending& pending, char ownerLetter, LONG owner);

    // ---- return mode (GedcomImportReturn.cpp) ----
    struct ReturnedOrdinance;
    void ReadReturnRecord(const Node& rec);
    void ReadReturnIndividual(const Node& n);
    void ReadReturnMarriage(const Node& n);
    void ReadReturnOrdinance(const Node& n, COrdinance& ordinance, ReturnedOrdinance& out);
    // One line of the imported or rejected list; person: RIN, name value.
    void LogReturnOrdinance(bool imported, LONG rin, const std::wstring& name, UINT kindId, const COrdinance& o);
    void LogReturnSealing(bool imported, LONG mrin, const COrdinance& o);
    LONG m_nLastLogged[2] = {-1, -1};   // imported, rejected: the person of the last line

    // ---- the end ----
    // Keeps (8).
    void ReserveRecords();
    void LinkPass();
    // Warns of every person who is his or her own ancestor (the family
    // links read form a loop); nothing is changed.
    void CheckAncestryLoops();
    void ResolveNotes();
    void Progress(UINT phase, int percent);

    CGedcomLineReader m_reader;
    IGedcomImportHost m_quiet;
    IGedcomImportHost* m_pHost = &m_quiet;
    std::wstring m_familyPath;
    int m_bReuse = 1;
    int m_bKeepUnread = 0;
    bool m_bReturnMode = false;
    bool m_bWriteFailed = false;   // an engine write was refused (WriteFailed)
    char m_cKind = 0;          // the record being read
    LONG m_nRecord = -1;
    long m_nRecords = 0;       // level-0 records read
    int m_nShownPercent = -1;
    UINT m_nPhase = 0;
    // The identifiers' records in first-mention order, and for each
    // identifier its entry of each kind (individual, marriage, source,
    // repository, note): the entry's place + 1, 0 none. One look-up of the
    // identifier answers for every kind.
    std::deque<Entry> m_entries;
    std::deque<Rare> m_rare;
    std::vector<FamcLink> m_famc;
    std::vector<FamsLink> m_fams;
    std::wstring XrefOf(const Entry& e) const { return m_xrefs.Key(e.xref); }
    CGedcomXrefTable m_xrefs;
    std::set<LONG> m_undefinedFamilies;                      // families named but never defined
    std::map<std::wstring, std::pair<LONG, bool>> m_types[2];   // 'I', 'M': key -> type, existed before
    std::unordered_map<LONG, std::wstring> m_noteTags;            // event type -> EventNoteTag
    // (child, marriage) linked: appended while the records are read, sorted
    // once they are (SortChildLinks), then found by binary search.
    std::vector<std::pair<LONG, LONG>> m_children;
    void SortChildLinks();
    size_t m_sortedChildren = 0;   // the sorted start of m_children
    // The links of a child in the sorted m_children: [first, last).
    std::pair<size_t, size_t> ChildLinksOf(LONG child) const;
    // Husband and wife linked, by marriage record number (0 none).
    std::vector<std::pair<LONG, LONG>> m_spouses;
    std::vector<DeferredNote> m_deferred;
    bool m_bSubmitterRead = false;                           // a SUBM record was read
    std::map<std::wstring, int> m_citationRins;              // a citation's _RIN -> citations read with it
    std::vector<std::pair<LONG, LONG>> m_changeTimes;        // individual, CHAN time: stamped at the end
    std::vector<std::pair<LONG, LONG>> m_familyChangeTimes;  // family, CHAN time: stamped at the end
    // ReadRecord: the open lines of a record, each with the count of its
    // lines below it read so far; and the line being read. Both are kept
    // for their room, as the last record's lines are for theirs.
    std::vector<std::pair<Node*, size_t>> m_nodeStack;
    GedcomLine m_recordLine;
};

// The temple-submission return file: 0 when it may be read into the
// family file, else the message id (3741 not such a file, 3275 on one floppy
// drive with the family file; its argument is the drive).
UINT CheckTempleReturnFile(const std::wstring& returnPath, const std::wstring& familyPath);
// Reads it in return mode with the change log off; the report's path out.
// 1 when the whole file was read.
int ImportTempleReturnFile(const std::wstring& returnPath, const std::wstring& familyPath, IGedcomImportHost* host,
                           std::wstring* reportPath);

#endif
