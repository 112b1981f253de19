// db/engine/K5.h
// The K5_ interface: the one door through which every other part of the
// program reaches the family file. Each function forwards to the one engine
// object (a CFamilyFile reached through K5_GetEngine) and adds little of its
// own; file probing, writability, deletion to the recycle bin and check and
// repair do work of their own.
//
// Direction: the record classes of db/model sit below this layer and need
// nothing from it. Their Load, Add, Update and Delete go through the table
// of function pointers of db/model/RecordAccess.h, which K5_InstallRecordCalls
// fills with the K5_ functions at start-up; the K5_ layer and the record
// codecs of db/engine include the db/model headers to fill and read the
// record objects. The block store never does.
//
// Codes: every record kind, navigation code, relation and file kind is an
// enum class of db/model/RecordKinds.h (RecordKind, Navigation, Relation,
// FileKind), so a call takes only a code of its own sort:
//   record kinds   individual, marriage, family file, the alphabetical-index
//                  entries, note, submitter data, source, repository,
//                  citation, all sources, repository list, event, event-type
//                  list, event type, family link, contact, multimedia item;
//                  K5_GetRIN also the individual, marriage, alphabetical and
//                  deleted-record numberings (kRin...)
//   navigation     this or next, this or previous, exact, next, previous
//   file kinds     version-2 database, version 3, version 4, current family
//                  file, GEDCOM, current header with an unknown format word,
//                  temple-submission return file, any other file, and the
//                  kind after an error message
// Read-only: while the open file can only be read (K5_GetReadOnlyState odd),
// every function that would change the file (adds, updates, deletes, links,
// orders, notes, pool strings, multimedia paths, change-log lines, the
// header) returns its failure result at once (0; -1 for K5_UnSetRelation
// and K5_MoveChild) and changes nothing. The setters of per-file settings
// below change only the session's header image, which is never written
// then.
// Texts handed out (note texts, tag lists) are released by the caller with
// K5_FreeText and K5_FreeNoteNodes. No function throws: an exception inside
// the engine (memory running out, ...) becomes the function's failure result
// and message IDS_ENGINE_FAILED. Messages go through the engine's message box
// (EngineServices.h) only.
#ifndef KYV_DB_ENGINE_K5_H
#define KYV_DB_ENGINE_K5_H

#include "db/engine/FamilyFile.h"
#include "db/model/RecordKinds.h"

#include <windows.h>

class CDataBaseObject;
class CIndividual;
class CEventType;

// One node of a tag list handed out by K5_GetNoteTags.
struct K5NoteNode {
    wchar_t* text;     // allocated; freed by K5_FreeNoteNodes
    K5NoteNode* next;  // null at the end
};

// ---- Engine object -------------------------------------------------------------------
CFamilyFile* K5_GetEngine();
// Makes another engine object the one the functions use (null: the
// program's own static one); the previous one.
CFamilyFile* K5_SetEngine(CFamilyFile* engine);
// Installs K5_GetRecord, K5_AddRecord, K5_UpdateRecord and K5_DeleteRecord
// as the record functions of the record classes.
void K5_InstallRecordCalls();

// ---- Family file ---------------------------------------------------------------------
const wchar_t* K5_GetFileName();
FileKind K5_GetFileKind(const wchar_t* path);
FileKind K5_ProbeFileKind(const wchar_t* path);
int K5_IsCurrentFormat(const wchar_t* path);
int K5_IsWritable(const wchar_t* path);
int K5_CreateFile(const wchar_t* path);
// 1 opened; 2 opened for reading only because the header is damaged (the
// message says so; check and repair can mend it); 0 the file cannot be
// opened; -1 not a readable family file.
int K5_OpenFile(const wchar_t* path, FileKind kind);
int K5_OpenFileDefault(const wchar_t* path);
int K5_CloseFile(const wchar_t* path);
int K5_CloseFileSimple();
void K5_Flush();
void K5_BeginBatch();
void K5_EndBatch();
// A run of changes that reaches the file whole or not at all (the
// Transaction state of FamilyFileStore.h): 1 started / committed / rolled
// back, 0 not (no writable file, none running, a failed write).
int K5_BeginTransaction();
int K5_CommitTransaction();
int K5_RollbackTransaction();
int K5_SaveHeader();
int K5_IsModified();
void K5_GetSaveTime(BYTE* out16);
int K5_DeleteFileToRecycleBin(const wchar_t* path);
// Closes the open file, checks (and with fix repairs) the file at
// checkPath when it is a current family file, then reopens reopenPath when
// it is not empty. A check opens the file read-only. The result of the
// check run; 0 (failure) while no check run is installed, for a file that
// is not a current family file (message 3885), for a repair of a file that
// cannot be written (refused, message 9317) and when the file cannot be
// opened.
int K5_CheckAndRepair(const wchar_t* reopenPath, const wchar_t* checkPath, const wchar_t* reportPath, int fix);
// The check-and-repair run of the maintenance layer: runs on the engine
// with checkPath open; 1 when every phase completed, 0 otherwise.
using K5CheckRepairRun = int (*)(const wchar_t* checkPath, const wchar_t* reportPath, CFamilyFile* engine, int fix);
// Installs the run (null: none); the previous one.
K5CheckRepairRun K5_SetCheckRepairRun(K5CheckRepairRun run);
// The bound of the family file's page cache in megabytes, for the files
// opened from now on: clamped to 16..4096; the engine's default is 256.
void K5_SetPageCacheLimit(int megabytes);
// The display that shows the rebuild of the alphabetical and record-number
// orders of a large file (not owned; null: none, the default). The
// application hands one in at start-up.
void K5_SetOrderProgress(IProgress* progress);

// ---- Records -------------------------------------------------------------------------
LONG K5_GetRIN(LONG number, RecordKind kind, Navigation navigation);
// Kind kRinByName: the alphabetical position of the name found in the index tree
// (a text in place of the number, which cannot hold a pointer here).
LONG K5_GetRIN(const wchar_t* name, RecordKind kind, Navigation navigation);
// The record functions of the record classes (RecordAccess.h): 1 loaded /
// written, 0 not (an object of the wrong class, a record that is not live,
// a failed write); K5_AddRecord the new number, 0 on failure.
int K5_GetRecord(LONG number, RecordKind kind, CDataBaseObject* object, int option, Navigation navigation);
// K5_GetRecord of kind kRinByName: the index entry at a name text (the row the
// navigation code leads to); 0 for other kinds. A separate name, because a
// record number cannot carry the text and a literal 0 must stay a number.
int K5_GetRecordByName(const wchar_t* name, RecordKind kind, CDataBaseObject* object, int option,
                       Navigation navigation);
LONG K5_AddRecord(RecordKind kind, int reuse, CDataBaseObject* object);
int K5_UpdateRecord(LONG number, RecordKind kind, CDataBaseObject* object, int keepLinks);
// The same for the objects that are not record classes (RecordRef.h):
// sources, repositories, citations, multimedia items, the submitter block
// (kKindSubmitter) and the number lists of kinds kKindAllSources,
// kKindRepositoryList and kKindEventTypeList.
int K5_GetRecord(LONG number, RecordKind kind, RecordRef object, int option = 0,
                 Navigation navigation = kNavExact);
LONG K5_AddRecord(RecordKind kind, int reuse, RecordRef object);
int K5_UpdateRecord(LONG number, RecordKind kind, RecordRef object, int keepLinks = 0);
// An individual at a load level (1..10 partial, 11 quick); 1 loaded.
int K5_LoadIndividual(LONG number, CIndividual* individual, int level);
int K5_DeleteRecord(LONG number, RecordKind kind);
int K5_DetachRecord(LONG number, RecordKind kind);
int K5_IsRecordDeleted(RecordKind kind, LONG number);
int K5_GetSex(LONG individual);
LONG K5_GetHighestRecordNumber(RecordKind kind);
LONG K5_GetMaxRIN(RecordKind kind);
int K5_GetActiveRecordCount(RecordKind kind);
int K5_SetIndividualTime(LONG individual, RecordKind kind, LONG time);
int K5_SetIndividualWord24(LONG individual, LONG value);
int K5_UpdateIndividualString(LONG individual, const wchar_t* text);
int K5_ReplaceCitationSource(LONG oldSource, LONG newSource);
int K5_ReplaceSourceRepository(LONG oldRepository, LONG newRepository);
void K5_GetChristeningText(std::wstring& out);
// The number of the live event type with exactly this title, loaded into
// the object when given; 0 when none.
LONG K5_FindEventTypeByTitle(const wchar_t* title, CEventType* eventType);

// ---- Relations and links ---------------------------------------------------------------
int K5_GetRelationCount(LONG number, Relation relation, int isIndividual);
// The relation code as a character ('e', 'f', 'g', 'l', '~'); 'g' with a
// negative count fills at most -count numbers (CFamilyFile::GetRelation).
int K5_GetRelation(LONG number, Relation relation, int count, int32_t* out);
// Empties the array, then fills it with the owner's chain (kKindCitation, kKindEvent).
int K5_GetRinList(std::vector<int32_t>& out, RecordKind kind, LONG owner, char ownerLetter);
// Empties the array, then fills it by relation (spouses' marriages, parent
// links, children, family links) and detail; the number of entries,
// -1 for an unknown relation or a record that is not live.
int K5_GetRelationList(std::vector<int32_t>& out, Relation relation, int detail, LONG number, LONG filter);
// Children: marriage `number`'s children follow the array (entries that
// are not live individuals, or named twice, are struck from it). 1 done.
int K5_GetLinkedList(std::vector<int32_t>& numbers, Relation children, LONG number, char ownerLetter);
// Events: the owner's event chain follows the array and events left out are
// deleted. 1 done.
int K5_GetLinkedList(std::vector<int32_t>& numbers, RecordKind events, LONG number, char ownerLetter);
LONG K5_FindChildWithChildren(LONG individual, LONG preferredMarriage);
LONG K5_SetRelation(LONG first, LONG second, Relation relation, LONG marriage);
// 0 done; -1 for a relation it does not take, an individual not linked to
// the marriage that way (or records that cannot be read), or a file that
// can only be read.
int K5_UnSetRelation(LONG individual, LONG marriage, Relation relation);
int K5_SetOrder(LONG number, const int32_t* numbers, Relation relation, int count);
// Puts the individual's parent families in the order of the marriages given,
// every one of them once; the first become the primary parents. 1 done, 0
// refused (a marriage missing, named twice or foreign) or failed.
int K5_SetParentOrder(LONG individual, const int32_t* marriages, int count);
int K5_HasParents(LONG individual);
int K5_HasChildren(LONG number, RecordKind kind);
int K5_LinkRecord(LONG number, RecordKind kind, LONG owner, char ownerLetter, LONG start, int side);
int K5_UnlinkCitation(LONG citation, RecordKind kind, LONG owner, char ownerLetter);
// Takes a citation out of one owner's chain and links it into another's
// (CFamilyFileStore::MoveCitation); 1 done.
int K5_MoveCitation(LONG citation, LONG from, char fromLetter, LONG to, char toLetter);
// Takes an event out of the old owner's chain and appends it to the new
// owner's ('I' individual, 'M' marriage); 1 done, 0 not.
int K5_MoveEvent(LONG event, LONG newOwner, LONG oldOwner, char ownerLetter);
int K5_MoveChild(LONG child, LONG oldMarriage, LONG newMarriage, int merge);
int K5_MergeParentLinks(LONG duplicate, LONG kept, int takeDate, int takeTemple, LONG preferredLink,
                        int moveCitations);
// State 0..3 of the sealing to spouse of a marriage (kKindMarriage) or of an
// individual's first marriage (kKindIndividual); -1 when the marriage is not live.
int K5_GetSealingState(LONG number, RecordKind kind);
// 0, or 1..3: how far the ordinances of a marriage's children are complete.
int K5_GetChildrenOrdinanceCompletion(LONG number, RecordKind kind);

// ---- Multimedia items ----------------------------------------------------------------
// 1 with the item's file path; 0 with an empty text when it cannot be read.
int K5_GetMultimediaText(LONG item, std::wstring& out);
// Replaces the item's file path; 1 done (also unchanged), 0 when the item
// cannot be read or written, or the file can only be read.
int K5_SetMultimediaText(LONG item, const wchar_t* text);

// ---- Notes ---------------------------------------------------------------------------
// number: a record of the kind (individual, marriage) when chainHead is 0, else the
// first note record of a chain.
wchar_t* K5_GetNoteText(LONG number, int chainHead, RecordKind kind, int keepMarkedOnly, int keepTilde,
                        int stripMarker);
LONG K5_SetNoteText(LONG number, const wchar_t* text, int mode, int chainHead, RecordKind kind);
LONG K5_SetNoteSection(LONG number, const wchar_t* text, const wchar_t* tag, int chainHead,
                       RecordKind kind);
K5NoteNode* K5_GetNoteTags(LONG number, int chainHead, RecordKind kind);
LONG K5_GetNoteChainHead(LONG number, RecordKind kind);
int K5_DeleteNote(LONG number, RecordKind kind);
void K5_FreeText(wchar_t* text);
void K5_FreeNoteNodes(K5NoteNode* first);

// ---- Pool strings --------------------------------------------------------------------
int K5_FindString(const wchar_t* text, int partKind, std::wstring* out);
int K5_GetStringText(LONG position, std::wstring& out);
LONG K5_AddString(const wchar_t* text, int partKind);

// ---- Change log and per-file settings ------------------------------------------------
void K5_LogChange(char kindLetter, char actionLetter, LONG first, LONG second, const wchar_t* text);
int K5_GetChangeLogEnabled();
void K5_SetChangeLogEnabled(int on);
int K5_GetModificationCount();
void K5_SetModificationCount(int count);
LONG K5_GetHeaderDword730();
void K5_SetHeaderDword730(LONG value);
LONG K5_GetHeaderDword1626();
void K5_SetHeaderDword1626(LONG value);
// Header option 1 of the open family file: the root person of relationship
// marking, 0 while marking is off. Other option numbers read 0 and are not set.
LONG K5_GetHeaderOption(int option);
void K5_SetHeaderOption(int option, LONG value);
// Sets the engine's own change-log switch of the open file for a run that
// must write no change-log lines (the header's switch is left alone);
// returns the previous switch, which the caller puts back.
int K5_SetChangeLogging(int on);
// Odd while the open family file can only be read (opened read-only, or
// found unwritable by K5_IsWritable); 0 when it can be written.
int K5_GetReadOnlyState();

// ---- In-memory orders ----------------------------------------------------------------
const std::vector<int32_t>& K5_GetAlphaOrder();
const std::vector<int32_t>& K5_GetRinOrder();
int K5_GetAlphaPosition(LONG individual);
int K5_GetRinOrderPosition(LONG individual);
void K5_SetRinOrderStale(int stale);
// The individual of the first row of the alphabetical order whose sort name
// equals the text (prefix nonzero: begins with it), 0 when none; outIndex
// (when given) gets that row's 0-based index, -1 when none.
LONG K5_FindInAlphaOrder(const wchar_t* text, int prefix, int* outIndex);

#endif
