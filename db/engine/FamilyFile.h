// db/engine/FamilyFile.h
// The record layer of the family file, CFamilyFile: the block store seen in
// record kinds. It finds live record numbers with navigation codes, opens,
// creates and closes the family file as a whole, keeps the in-memory
// alphabetical and record-number orders of the individuals, turns stored
// dates into date values and back, and loads, adds and updates records of
// every kind through the record codecs (RecordCodec.h). One object serves the whole
// program (K5.h); the converter of older files may make a second one.
//
// States
//   Closed   no file; both orders stale and empty.
//            -> Open by Open (Create makes a file and leaves it closed).
//   Open     the store is open; the orders are built on first use and go
//            stale on the changes listed at MarkOrdersStale. A file whose
//            header was found damaged is open for reading only (Open gives
//            2 and shows IDS_FILE_DAMAGED), unless OpenForRepair opened it;
//            one whose wrong words the blocks settled is writable (Open
//            gives 1 and shows IDS_FILE_SETTLED).
//            -> Closed by Close (also at destruction).
// Invariants:
//  (1) a stale order is never handed out: every accessor rebuilds first;
//  (2) every walk of the index tree or of a free list is bounded by the
//      highest number of its type, which the open has checked against the
//      type's blocks, so a damaged file cannot make it loop or run long;
//  (3) messages go only through EngineMessage / EngineMessageText
//      (EngineServices.h), strings of the language library shown through
//      the program's one message function.
// Calls: the block store (FamilyFileStore.h), the date codec (DateCodec.h),
// the record codecs (RecordCodec.h).
#ifndef KYV_DB_ENGINE_FAMILYFILE_H
#define KYV_DB_ENGINE_FAMILYFILE_H

#include "db/engine/DateCodec.h"
#include "db/engine/FamilyFileStore.h"
#include "db/engine/RecordRef.h"
#include "db/model/RecordKinds.h"
#include "base/Progress.h"

#include <functional>
#include <string>
#include <unordered_map>

#include <vector>

class CDataBaseObject;
class CIndividual;
class CMediaItem;

// Record kinds, navigation and file kinds: db/model/RecordKinds.h.

// One alphabetical-index node as it lies in the file (16 bytes, LE words).
struct IndexNodeImage {
    int32_t after;   // word 0: node of the names after, 0 none
    int32_t before;  // word 4: node of the names before, 0 none
    int32_t parent;  // word 8: parent node, 0 at the root, -1 free
    int32_t name;    // word 12: position of the primary-name record, 0 none
};

// The individual numbers of an index tree held in memory, in order: nodes
// with a name position above 0 only. The copy is used up (links marked -2
// as they are walked). Stops at a number outside 1..nodes.size()-1, after
// as many names as there are nodes, or after a bounded number of steps.
// progress (when given) is told the count after every 100 names.
std::vector<int32_t> WalkIndexTree(std::vector<IndexNodeImage>& nodes, int32_t root,
                                   const std::function<void(int)>& progress = nullptr);

// Individual numbers (index nodes) from which the rebuilds of the two
// in-memory orders show a progress window.
constexpr int32_t kAlphaProgressFrom = 100001;
constexpr int32_t kRinProgressFrom = 100001;

class CFileException;

// Probes a family file without opening it as the engine's: 104 a current
// family file, 103 one of version 4, with its highest individual and
// marriage numbers, last write time as date text and " %H:%M:%S", and size;
// 0 for any other file or when the header cannot be read (a file error is
// copied into error when given).
int GetFamilyFileInfo(const wchar_t* path, int32_t* highestIndividual, int32_t* highestMarriage,
                      std::wstring* modified, int64_t* size, CFileException* error);

class CFamilyFile : public CFamilyFileStore {
public:
    CFamilyFile();
    ~CFamilyFile() override;

    // ---- The file as a whole ---------------------------------------------------
    // 1 opened (when header words were wrong and the blocks settled them,
    // message IDS_FILE_SETTLED shown); 2 opened for reading only because
    // its header is damaged (message IDS_FILE_DAMAGED shown; check and
    // repair can mend it); 0 the file cannot be opened; -1 not a readable
    // family file.
    int Open(const std::wstring& path, FileKind fileKind, int addDefaults);
    // Opens for check and repair: writable even when the header is damaged
    // (the engine works from what the blocks prove), no message, no default
    // event types. The results of Open.
    int OpenForRepair(const std::wstring& path);
    int OpenDefault(const std::wstring& path) { return Open(path, kFileCurrent, 1); }
    // Opens the file for check and repair: read-only when readOnly is set,
    // else as OpenForRepair. Open's results; no default event types added.
    int OpenForCheck(const std::wstring& path, int readOnly);
    // 1 created (companion files deleted), 0 failed. The file stays closed.
    int Create(const std::wstring& path);
    int CreateDefault(const std::wstring& path) { return Create(path); }
    // Raises the close count after a change, saves the header, closes. 1.
    int Close();
    const wchar_t* GetFileName();
    // Deletes the companion files of a family file (CompanionPathFor with
    // 'r', 's', 'm', 'l' and 'j': the commit journal too), never the file
    // itself.
    static void DeleteCompanionFiles(const wchar_t* path);
    FileKind GetFileKind() const { return m_fileKind; }
    void SetFileKind(FileKind kind) { m_fileKind = kind; }
    void SetReadOnlyState(int state) { m_readOnlyState = state; }
    int ReadOnlyState() const { return m_readOnlyState; }

    // ---- Transactions (FamilyFileOrders.cpp) ----------------------------------------
    // The store's transaction (FamilyFileStore.h) with the in-memory orders
    // of individuals copied at the start and put back on rollback.
    int BeginTransaction();
    int CommitTransaction();
    int RollbackTransaction() override;

    // ---- Record numbers ----------------------------------------------------------
    // A live number (or alphabetical position) found from n with the
    // navigation code; 0 when none.
    int32_t GetRIN(int32_t n, int rinKind, int nav);
    // Kind 118: the alphabetical position of the individual the index tree
    // gives for the name text and navigation code; 0 when none.
    int32_t GetRINByName(const wchar_t* name, int nav);
    // The individual number found in the index tree, 0 when none.
    int32_t FindIndexNode(const wchar_t* name, int nav);
    // The GetRIN kind of a record kind, then GetRIN; other kinds keep n.
    int32_t ResolveId(int32_t n, int kind, int nav);
    int32_t GetMaxRIN(int kind) const { return GetHighestRecordNumber(kind); }
    // Live individuals (100) or marriages (102); -1 with a message otherwise.
    int GetActiveRecordCount(int kind);

    // ---- Stored dates (texts in string pool A, part kind 3) ----------------------
    void EncodeDate(const CDateValue* value, uint8_t* out);
    void DecodeDate(const uint8_t* in, CDateValue& value, int context);

    // ---- Records by kind (FamilyFileRecords.cpp) -------------------------------
    // The codecs (RecordCodec.h) move the fields; an object whose class is
    // not the one of its kind is refused (0).
    // 1 when the record (found with the navigation code) was loaded.
    int GetRecord(int32_t n, int kind, RecordRef object, int option = 0, int nav = CodeOf(kNavExact));
    // The new record's number, 0 on failure; without an object a blank
    // record of the kind is written.
    int32_t AddRecord(int kind, int reuse, RecordRef object);
    // 1 written, 0 not (a failed write, a record that is not live where the
    // kind needs one, a damaged record).
    int UpdateRecord(int32_t n, int kind, RecordRef object, int option = 0);
    // LoadIndividual at a load level (1..10 partial, 11 quick): 1 loaded.
    int LoadIndividual(int32_t n, CIndividual& individual, int level);

    // ---- Relations (Relations.cpp) --------------------------------------------------
    // Relation codes: 101 spouses/marriages, 102 marriages, 103 parents,
    // 104 father, 105 mother, 106 husband, 107 wife, 108 children, 126
    // previous sibling, 142 family links; GetRelation takes them as
    // characters ('e', 'f', 'g', 'l', '~'). 'g' with a negative count copies
    // the marriages of all parent links, at most -count of them, and returns
    // how many links there are.
    int GetRelation(int32_t n, int code, int count, int32_t* out);
    int GetRelationCount(int32_t n, int code, int isIndividual);
    // Marriages of a live individual in chain order (at most max).
    std::vector<int32_t> CollectMarriages(int32_t individual, size_t max = 0x7FFF);
    // Live marriages of the individual's chain; a chain that comes back on
    // itself or leads out of range shows message 5858 and counts what came
    // before.
    int CountMarriages(int32_t individual);
    // Children of the ring starting at a first child link, in ring order.
    std::vector<int32_t> CollectChildren(int32_t firstLink);
    std::vector<int32_t> CollectParentLinks(int32_t individual);
    int32_t GetPreviousSibling(int32_t child, int32_t* out3);
    int32_t SetRelation(int32_t a, int32_t b, int code, int32_t marriage);
    int UnSetRelation(int32_t individual, int32_t marriage, int code);
    int SetOrder(int32_t n, const int32_t* numbers, int code, int count);
    // The individual's parent families in the order of the marriages given
    // (each once; the first are the primary parents). 1 done, 0 refused.
    int SetParentOrder(int32_t n, const int32_t* marriages, int count);
    // A child into a family (marriage 0: a new empty one; negative: no
    // family). The link when returnLink, else the marriage; 0 on failure.
    int32_t LinkChild(int32_t child, int32_t marriage, int returnLink);
    int32_t AddChildToParent(int32_t child, int32_t parent);
    int32_t MakeMarriage(int32_t husband, int32_t wife);
    int GetRinList(std::vector<int32_t>& out, int kind, int32_t owner, char letter);
    int32_t FindChildWithChildren(int32_t individual, int32_t preferredMarriage);

    // ---- Event types of the file (FamilyFileInfo.cpp) -----------------------------
    // Adds the built-in event types of the start-up table (read-only files:
    // none); how many were added. Stops at the first failure with a message.
    int AddDefaultEventTypes();
    // The live event type whose title equals the text exactly (loaded into
    // the object when given); 0 when none.
    int32_t FindEventTypeByTitle(const wchar_t* title, CDataBaseObject* eventType);

    // ---- Multimedia lists and paths (FamilyFileMedia.cpp) --------------------------
    // The items of the chain that holds item, from its first, at most max
    // (each a new CMediaItem linked by m_pNext, freed by the caller with
    // DeleteMediaItemList); null when there is none.
    CMediaItem* LoadMediaItemList(int32_t item, int max);
    CMediaItem* GetMediaItems(int32_t item, int max) { return LoadMediaItemList(item, max); }
    // Saves the list as the multimedia chain of an owner of kind 100, 102,
    // 130 or 132 (no list: the chain is deleted). 1 done; the kind itself
    // when the list's first item carries the unchanged mark (nothing is
    // written); 0 for another kind, an owner that is not live or a failed
    // write.
    int SaveMediaItems(int32_t owner, CMediaItem* list, int kind);
    // Sets the owner's chain head to 0 and deletes the old chain; 1 when
    // done (also without a chain), 0 when the owner cannot be read.
    int DeleteOwnerMedia(int32_t owner, int kind);
    // 1 with the item's file path; 0 with an empty text when it cannot be read.
    int GetMultimediaText(int32_t item, std::wstring& out);
    // 1 done (also unchanged, and without writing in a read-only file); 0
    // when the item cannot be read or is free.
    int SetMultimediaText(int32_t item, const wchar_t* text);
    // Every live item whose folder part equals oldFolder (case ignored) gets
    // newFolder followed by its file part. 1; 0 when an item cannot be read.
    int ReplaceMediaFolder(const wchar_t* oldFolder, const wchar_t* newFolder);

    // ---- Relation lists and arrays (RelationLists.cpp) ----------------------------
    // The array filled by relation code and detail (see the .cpp); its
    // number of entries, -1 for a code it does not serve or a record that
    // is not live.
    int GetRelationList(std::vector<int32_t>& out, int code, int detail, int32_t n, int32_t filter);
    // Family-link numbers of a child's (of a marriage's) ring; with a filter
    // only the first link naming that marriage (child).
    std::vector<int32_t> GetLinksOfChild(int32_t child, int32_t marriageFilter);
    std::vector<int32_t> GetLinksOfMarriage(int32_t marriage, int32_t childFilter);
    // Kind 108: the family's children follow the array (children is the
    // marriage's number); kind 139: the owner's event chain follows it and
    // events left out are deleted. 1 done, 0 failure or another kind.
    int GetLinkedList(std::vector<int32_t>& numbers, int kind, int32_t n, char letter);
    int SetChildrenByArray(int32_t marriage, std::vector<int32_t>& children);
    // Links the family links of slots into one child ring in that order and,
    // when the ring's first link changes from first, points marriage (its
    // record bytes mar, as read) at the new one. 1, also for no slots; 0
    // when a link cannot be read.
    int RelinkChildRing(int32_t marriage, uint8_t* mar, int32_t first, const std::vector<int32_t>& slots);
    // The same for any ring of family links: ringWord links them, headWord
    // of the owner's record (ownerRec, as read) names the first.
    int RelinkRing(int ownerType, int32_t owner, uint8_t* ownerRec, int headWord, int ringWord, int32_t first,
                   const std::vector<int32_t>& slots);
    int SetEventsByArray(const std::vector<int32_t>& events, int32_t owner, char letter);

    // ---- Ordinance completion (FamilyFileOrdinances.cpp) ---------------------------
    // State 0..3 of a marriage's sealing to spouse; -1 when it is not live.
    int GetSealingToSpouseState(int32_t marriage);
    // Kind 100: of the individual's first marriage; other kinds: of n.
    int GetSealingState(int32_t n, int kind);
    // 0, or 1..3: the completion over an individual's baptism, endowment,
    // sealing to parents (of marriage, -1 any) and sealings to spouse.
    int GetOrdinanceCompletion(int32_t individual, int32_t marriage);
    // The same over the children of a marriage (kind 100: of the
    // individual's first marriage).
    int GetChildrenOrdinanceCompletion(int32_t n, int kind);

    // ---- Merging duplicates (FamilyFileMerge.cpp) ---------------------------------
    // Gives the duplicate's parent links to the kept individual (see the
    // .cpp). 1 done, 0 when either individual is not live.
    int MergeParentLinks(int32_t duplicate, int32_t kept, int takeDate, int takeTemple, int32_t preferredLink,
                         int moveCitations);

    // ---- Sorted record lists (FamilyFileLists.cpp) --------------------------------
    // Numbers of a sorted tree in ascending key order, walked without
    // recursion; a link met twice or out of range counts as absent.
    std::vector<int32_t> LoadAllSources();       // by title
    std::vector<int32_t> LoadRepositoryList();   // by name; 7164 on a damaged link
    std::vector<int32_t> LoadEventTypeList();    // by title; 7164 on a damaged link

    // ---- Note texts (FamilyFileNotes.cpp) ---------------------------------------
    // The whole note of an owner (100, 102) or, with isFirstRecord, of the
    // chain starting at n; empty when there is none.
    std::wstring GetOwnerNoteText(int32_t n, int isFirstRecord, int kind);
    // Writes a note: mode 0 replace (null text frees the note), 1 append,
    // 2 append after an empty line. The first record, 0 when freed or failed.
    int32_t SetNoteText(int32_t n, const wchar_t* text, int mode, int isFirstRecord, int kind);
    // Appends text to the chain's last live record; the first record.
    int32_t AppendNoteText(int32_t first, const wchar_t* text);
    // Writes a note into a chain-head word of a record being filled: a text
    // makes or rewrites the chain, an empty one frees it and clears the word.
    void SetNoteField(int32_t& head, const wchar_t* text, int32_t owner, char letter);
    // Replaces the tagged section of a note (NoteSections.h); the first
    // record, 0 when the note became empty and was deleted.
    int32_t SetNoteSection(int32_t n, const wchar_t* text, const wchar_t* tag, int isFirstRecord, int kind);

    // ---- Index entries (FamilyFileIndexEntries.cpp) -------------------------------
    // One row of the alphabetical order into a person object: record number,
    // primary name and (LoadIndexEntry only) the row's position. 1, also for
    // a row that is not there (record number 0, names left as they were).
    int LoadIndexEntry(int32_t position, CDataBaseObject* object);
    int LoadIndexEntryName(int32_t position, CDataBaseObject* object);
    // GetRecord of kinds 118 (by the name text), 119 (by individual number),
    // 120 (by position) and 121 (the name by position); 0 when none found.
    int GetIndexEntry(int32_t n, const wchar_t* name, int kind, CDataBaseObject* object, int nav);
    // Collation of a text against a row's sort name (cut to the text's
    // length with prefix): negative before, 0 equal, positive after.
    int CompareWithIndexEntry(const wchar_t* text, int32_t individual, int prefix);
    // Index of a row strictly between low and high comparing equal, or -1.
    int BinarySearchAlpha(const wchar_t* text, int prefix, int low, int high);
    // The individual of the first row whose sort name equals the text (with
    // prefix: begins with it), 0 when none; outIndex gets its 0-based index
    // or -1.
    int32_t FindInAlphaOrder(const wchar_t* text, int prefix, int* outIndex);

    // ---- In-memory orders of individuals ----------------------------------------
    // 1 built (or nothing to build), 0 on a read failure (order stays stale).
    int BuildAlphaIndex();
    const std::vector<int32_t>& GetAlphaOrder();
    int32_t FirstInAlphaOrder();
    int32_t NextInAlphaOrder();
    // Number at a 1-based position; 0 with "Indiv Alpha Error" outside 1..count.
    int32_t GetAlphaEntry(int32_t position, int32_t count);
    int32_t EntryAtAlphaPosition(int32_t position);
    // 1-based position of an individual; 1 when it is not in the order.
    int32_t AlphaPositionOfRin(int32_t n);
    // 0-based index in the order, -1 when absent or n < 1.
    int GetAlphaPosition(int32_t n);
    const std::vector<int32_t>& GetRinOrder();
    int32_t FirstInRinOrder();
    int32_t NextInRinOrder();
    int GetRinOrderPosition(int32_t n);
    int CollectDeletedRins();
    void InvalidateIndexes();
    // The display that shows rebuilds of the in-memory orders in large
    // files (not owned; null: none).
    void SetOrderProgress(IProgress* progress) { m_orderProgress = progress; }
    IProgress* OrderProgress() const { return m_orderProgress; }
    void SetAlphaStale() { m_alphaStale = 1; }
    void SetRinOrderStale(int stale) { m_rinStale = stale ? 1 : 0; }
    int32_t AlphaCount() const { return (int32_t)m_alpha.size(); }

private:
    int OpenFile(const std::wstring& path, int addDefaults, bool forRepair, bool readOnlyWanted = false);

    std::wstring m_path;
    std::wstring m_returnedPath;
    FileKind m_fileKind = kFileError;
    int m_readOnlyState = 0;
    int m_addingDefaultEventTypes = 0;

    std::vector<int32_t> m_alpha;   // individuals in order of sort name
    std::vector<int32_t> m_alphaPlaces;   // number -> index in m_alpha, -1 absent; empty: not made
    IProgress* m_orderProgress = nullptr;   // not owned
    int m_alphaStale = 1;
    size_t m_alphaCursor = 0;
    std::vector<int32_t> m_rins;    // live individual numbers, ascending
    int m_rinStale = 1;
    size_t m_rinCursor = 0;
    std::unordered_map<int32_t, int32_t> m_deleted;  // number -> place on the free list

    // The orders as they were when the running transaction began.
    struct OrderState {
        std::vector<int32_t> alpha, rins;
        int alphaStale = 1, rinStale = 1;
        size_t alphaCursor = 0, rinCursor = 0;
        std::unordered_map<int32_t, int32_t> deleted;
    };
    OrderState m_savedOrders;
};

#endif
