// exchange/GedcomLineReader.h
// Turns a GEDCOM file, and the continuation volumes that follow it, into
// logical lines: level, cross-reference identifier, tag (with its code from
// the tag table), value with its CONC and CONT lines joined, and where the
// line came from. Problems go to the import's message log; the reader never
// stops on bad input, it skips what it cannot use.
//
// Each volume is read whole and its character set chosen once from its bytes
// (GedcomCharset.h). A physical line is split at CR, LF, CR LF or LF CR and
// decoded whole before it is taken apart, so every rule below works on
// characters, never on bytes of a code page.
//
// Invariants:
//  (1) a physical line keeps up to kMaxLineChars characters; a longer one is
//      cut between whole characters (never inside a surrogate pair) and
//      reported (3925);
//  (2) a joined value never passes kMaxValueChars characters: a piece that
//      would is dropped and reported (3924, the first time also 3922);
//  (3) continuation pieces are joined verbatim: one delimiter blank after
//      the CONC or CONT tag is skipped, every other blank stays, and the
//      line continued keeps its trailing blanks; only the joined value loses
//      its trailing white space. The blank that some writers drop at a split
//      (source-program quirk) is put back only where neither side has one;
//  (4) a line more than one level deeper than the last accepted line is
//      dropped (3930); levels of 100 and more are not levels (3927);
//  (5) a value is a pointer only when it is "@...@" with no other '@'; "@@"
//      in any other value reads as one '@';
//  (6) a first volume that ends without TRLR goes on in the next volume only
//      when that file exists; when it does not, a warning says the file ended
//      without a trailer;
//  (7) NUL characters are removed from a line (reported), so a value is
//      never cut where it is stored as a C string; so are the other control
//      characters but the tab (reported), which no GEDCOM line holds;
//  (8) the lines under a dropped line are dropped with it (reported once
//      with their count), so they never join the record or structure
//      before it.
// Calls: GedcomCharset (decoding), GedcomImportLog.
#ifndef KYV_EXCHANGE_GEDCOMLINEREADER_H
#define KYV_EXCHANGE_GEDCOMLINEREADER_H

#include "exchange/GedcomCharset.h"
#include "exchange/GedcomImportLog.h"

#include <memory>
#include <string>

// Tag codes the handlers dispatch on (the tag table maps every alias).
enum GedcomTag : int {
    kTagUnknown = 0, kTagAbbr = 1, kTagAddr = 2, kTagAdr1 = 3, kTagAdr2 = 4, kTagAdop = 5, kTagCvn = 6, kTagAge = 7,
    kTagAlia = 9, kTagAnci = 11, kTagAuth = 14, kTagBapl = 15, kTagBirt = 19, kTagBuri = 22, kTagCaln = 23,
    kTagCaus = 25, kTagChan = 27, kTagChar = 28, kTagChil = 29, kTagChr = 30, kTagCity = 32, kTagConc = 33,
    kTagCont = 36, kTagCopr = 37, kTagCtry = 40, kTagData = 41, kTagDate = 42, kTagDeat = 43, kTagDesi = 45, kTagDiv = 47,
    kTagDscr = 49, kTagEmail = 51, kTagEndl = 53, kTagEven = 55, kTagFam = 56, kTagFamc = 57, kTagFams = 59,
    kTagFile = 61, kTagFone = 62, kTagForm = 63, kTagGedc = 64, kTagGivn = 65, kTagHead = 67, kTagHusb = 68,
    kTagIdno = 69, kTagIndi = 71, kTagMarr = 77, kTagMedi = 79, kTagName = 80, kTagNchi = 83, kTagNick = 84, kTagNote = 86,
    kTagNpfx = 87, kTagNsfx = 88, kTagObje = 89, kTagPage = 93, kTagPedi = 94, kTagPhon = 95, kTagPlac = 96,
    kTagPost = 97, kTagPubl = 100, kTagQuay = 101, kTagRefn = 102, kTagRepo = 105, kTagResn = 107,
    kTagRfn = 109, kTagRin = 110, kTagRomn = 111, kTagSex = 113, kTagSlgc = 114, kTagSlgs = 115, kTagSour = 116,
    kTagStae = 119, kTagStat = 120, kTagSubm = 121, kTagSubn = 122, kTagSurn = 123, kTagTemp = 124,
    kTagText = 125, kTagTime = 126, kTagTitl = 127, kTagTrlr = 128, kTagType = 129, kTagUrl = 130,
    kTagVers = 131, kTagWife = 133, kTagAka = 135, kTagAltBirth = 136, kTagAppliesTo = 137,
    kTagConfidential = 139, kTagDate2 = 140, kTagDateType = 141, kTagPlaceType = 142, kTagDescFlag = 143, kTagEventDefn = 144,
    kTagHusbRel = 145, kTagItalic = 146, kTagMarnm = 147, kTagMaster = 148, kTagOther = 149,
    kTagConfFlag = 150, kTagSenm = 151, kTagParen = 163, kTagPrim = 167, kTagCitRin = 168, kTagScbk = 169,
    kTagShortTitle = 170, kTagTypeCustom = 173, kTagUid = 174, kTagWifeRel = 176, kTagSshow = 183,
    kTagName2 = 188, kTagFrel = 189, kTagMrel = 190, kTagClip = 177, kTagUnits = 178, kTagTop = 179,
    kTagBottom = 180, kTagLeft = 181, kTagRight = 182, kTagStime = 184, kTagFlip = 185, kTagRotate = 186,
    kTagSound = 187, kTagStatCustom = 171,
};

// The code of a tag text (case-insensitive), 0 when not in the table.
int FindGedcomTag(const std::wstring& text);
// Whether a tag text is one of the table's event tags of individuals or
// families (those that become custom events).
bool IsGedcomEventTag(int code);

// The name of volume index (0 the first: base + ".GED", then ".G00", ...).
std::wstring GedcomVolumeName(const std::wstring& basePath, int index);

// One logical line.
struct GedcomLine {
    ImportLocus locus;
    int level = 0;
    std::wstring xref;        // without '@', empty when none
    std::wstring tag;         // as written
    int code = 0;             // tag code, 0 unknown
    bool pointer = false;     // the value was "@ID@"; value holds ID
    std::wstring value;
};

class CGedcomLineReader {
public:
    static const size_t kMaxLineChars = 32767;
    static const size_t kMaxValueChars = 1u << 20;
    static const int kMaxLevel = 99;
    static const int kMaxXrefChars = 20;
    static const int kMaxTagChars = 30;
    // A volume is read this many bytes at a time.
    static const size_t kPieceBytes = 1u << 22;

    explicit CGedcomLineReader(CGedcomImportLog& log) : m_log(log) {}

    // Opens the first volume; 0 when it cannot be read.
    int Open(const std::wstring& path);
    // Opens the first volume other holds, with the set other chose for it
    // (a second reader of one file looks at its bytes once); 0 when other
    // holds no first volume or it cannot be opened again.
    int OpenFirstVolumeOf(const CGedcomLineReader& other);
    // Lets go of the current volume once nothing more is read.
    void ReleaseVolume();
    // The next logical line; 0 at the end of the input.
    int Next(GedcomLine& line);
    // The next line is the one given (a handler peeked at it).
    void PushBack(const GedcomLine& line);
    void PushBack(GedcomLine&& line);
    // The next level-0 line of the first volume, skipping every other line
    // without decoding it (the importer's look at which records come in what
    // order); 0 at the end. Not to be mixed with Next on one reader.
    int NextRecordLine(GedcomLine& line);

    // A source-program code with a bit of 0xFFC0: its writer drops the blank
    // at which it splits a CONC line; keeps (3).
    void SetConcBlank(bool on) { m_bConcBlank = on; }

    const GedcomInputChoice& Charset() const { return m_choice; }
    int Volume() const { return m_nVolume; }
    // The current volume's name; the first volume's as the caller gave it.
    std::wstring VolumeName() const { return m_nVolume == 0 ? m_base + m_ext : GedcomVolumeName(m_base, m_nVolume); }
    // Bytes read of the current volume in percent.
    int Percent() const;
    bool TrailerSeen() const { return m_bTrailer; }

private:
    // Opens a volume and chooses its set from its bytes; 0 when absent.
    int LoadVolume(const std::wstring& path, bool first);
    // Opens the volume's file for reading from its first byte; false when
    // it cannot be opened or is too large.
    bool OpenVolumeFile(const std::wstring& path);
    // Starts reading a volume just opened, in the set chosen for it.
    void BeginVolume(const GedcomInputChoice& choice, const std::wstring& path);
    // Reads the next piece of the volume into the window, first dropping
    // the bytes before keepFrom; false when nothing more could be read.
    bool Refill(size_t keepFrom);
    int AskForVolume(const std::wstring& path);
    // The next physical line as text; 0 at the end of the volume. With
    // level0Only a line that does not start with the digit 0 is passed over
    // undecoded and returned empty (2).
    int NextRawLine(std::wstring& text, bool level0Only = false);
    // Splits one physical line; 0 when it was reported and dropped.
    int Tokenize(const std::wstring& text, GedcomLine& line);
    // The next accepted physical line across volumes; 0 at the end.
    int ReadPhysical(GedcomLine& line);
    void Report(const ImportLocus& at, UINT id, const ImportArgs& args = ImportArgs());
    // Reports the lines dropped under a dropped line; keeps (8).
    void EndSkip();

    CGedcomImportLog& m_log;
    std::wstring m_base;            // path without extension
    std::wstring m_ext;             // extension of the first volume
    // The current volume is read a piece at a time: m_window holds its
    // bytes from m_windowAt on, at least the line being read.
    struct HandleCloser {
        void operator()(void* h) const;
    };
    std::unique_ptr<void, HandleCloser> m_file;
    size_t m_size = 0;              // bytes of the current volume
    std::string m_window;
    size_t m_windowAt = 0;
    size_t m_pos = 0;               // next byte, from the volume's start
    GedcomInputChoice m_choice;
    int m_nVolume = 0;
    long m_nLine = 0;               // physical lines of the current volume
    int m_nLastLevel = 0;           // level of the last accepted line
    bool m_bTrailer = false;
    bool m_bEnded = false;          // the input has ended; nothing more is read
    bool m_bConcBlank = false;
    bool m_bOverflowReported = false;
    bool m_bHaveAhead = false;      // m_ahead holds the next physical line
    GedcomLine m_ahead;
    std::wstring m_rawText;         // the physical line being read (kept for its room)
    int m_nDroppedLevel = -1;       // level of the line Tokenize dropped, -1 unknown
    int m_nSkipBelow = -1;          // lines deeper than this are dropped, -1 none
    long m_nSkipped = 0;            // lines dropped under it
    ImportLocus m_skipAt;           // the dropped line
    bool m_bHavePushed = false;
    GedcomLine m_pushed;
};

#endif
