// maint/MergePair.h
// The merge of two individuals found to be one person: the right person of
// the match/merge dialog is merged into the kept (left) one and deleted.
// The user's choices arrive as a MergeSelection; everything else follows
// fixed rules: empty texts of the kept person are filled, notes are joined
// paragraph by paragraph, citations, user events, family links, marriages
// and multimedia items move over, and a marriage that ends up twice between
// the same couple is merged as well.
// Invariants:
//  (1) a merge is one engine transaction: it completes whole or leaves the
//      family file and the engine's memory as they were (K5_BeginTransaction);
//  (2) nothing points at the removed person afterwards, and deleting him
//      frees nothing that the kept person or his marriages hold;
//  (3) a marriage moves by the role the marriage itself gives the removed
//      person (its husband or wife number), never by his sex letter;
//  (4) a duplicate marriage is only sought between a husband and a wife
//      who are both present;
//  (5) the duplicate-scan mark of the removed person is set only after the
//      commit.
// Calls: the K5_ functions and the record classes; the screens above reach
// in through IMergeHooks (password check, messages, dialog 489).
#ifndef KYV_MAINT_MERGEPAIR_H
#define KYV_MAINT_MERGEPAIR_H

#include "db/model/RecordKinds.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class CDuplicateScan;
class CIndividual;
class CKyvEvent;
class CMarriage;
class COrdinance;

// What the user chose to take from the right person.
struct MergeSelection {
    bool name = false;
    bool birthDate = false, birthPlace = false, christeningDate = false, christeningPlace = false;
    bool deathDate = false, deathPlace = false, burialDate = false, burialPlace = false;
    bool cvn = false, sex = false;
    bool baptism = false, endowment = false, sealingToParents = false;  // only while ORV shows
    bool parents = false;        // the right person's parents' family becomes the preferred one
    bool allMarriages = true;    // which marriages move while the list was never filled
    bool listFilled = false;     // the marriage list was shown: moveMarriages decides
    std::vector<int32_t> moveMarriages;  // marriages of the right person chosen in the list
    int32_t position = -1;       // right person's position in the scan's work file, -1 unknown
    int matchType = 0;           // of that work file
};

// The merge settings of the options record (MrgNotes, MrgCitations,
// MrgMedia, ShowORV).
struct MergeOptions {
    int notes = 1;
    int citations = 1;
    int media = 1;
    int showOrv = 1;
};

// The steps of a merge, in order; a hook may make any fail (tests).
enum MergeStep {
    kStepLoad, kStepKeptInMemory, kStepFamilyLinks, kStepWriteKept, kStepNotes, kStepCitations,
    kStepUserEvents, kStepMarriages, kStepMedia, kStepDelete, kStepCommit, kStepCount
};

// The choices of dialog 489 for one pair of marriages.
struct DuplicateMarriageChoice {
    bool exchanged = false;  // the second marriage (M) is kept and the first (X) removed
    bool date = false, place = false, sealing = false;  // taken from the removed one
};

// What the screens above give the merge.
class IMergeHooks {
public:
    virtual ~IMergeHooks() = default;
    // The application's edit-password check.
    virtual bool CheckEditPassword() { return true; }
    // A message of the merge (string id, information icon).
    virtual void ShowMessage(UINT id) {}
    // Dialog 489 for two marriages of one couple whose years differ: true
    // to merge them with the choice made, false (the default) to leave them
    // apart.
    virtual bool AskDuplicateMarriage(int32_t first, int32_t second, DuplicateMarriageChoice& choice)
    {
        return false;
    }
    // True makes the step fail (fault injection); never in the program.
    virtual bool FailStep(MergeStep step) { return false; }
};

enum MergeResult {
    kMergeDone = 1,
    kMergeRefused = 0,     // edit password refused: nothing changed, no message
    kMergeReadOnly = -1,   // message 3411: nothing changed
    kMergeBadPair = -2,    // not two live individuals, the same one, or spouses of each other
    kMergeFailed = -3,     // a step failed: everything rolled back
};

// Merges individual `removed` into `kept` (Invariants (1)-(5)). With a
// scan, the removed person's record in its work file is marked merged.
MergeResult MergePair(int32_t kept, int32_t removed, const MergeSelection& selection, const MergeOptions& options,
                      IMergeHooks& hooks, CDuplicateScan* scan = nullptr);

// Items of the removed person that the options would let die with him:
// bits of kDropNotes, kDropCitations, kDropMedia; 0 when nothing is lost.
enum { kDropNotes = 1, kDropCitations = 2, kDropMedia = 4 };
int ItemsDroppedByOptions(int32_t kept, int32_t removed, const MergeOptions& options);

// 0 when the pair may be merged, else the message id that refuses it:
// the same person, different sex codes, parent and child, spouses of
// each other.
UINT CheckMergePair(const CIndividual& left, const CIndividual& right);

// ---- Pieces of the merge, also used by the dialog ----------------------------
// Splits a note text into its paragraphs (trailing line breaks removed,
// paragraphs of white space only dropped).
std::vector<std::wstring> SplitParagraphs(const std::wstring& text);
// The text to append to the kept note: the removed note's paragraphs that
// the kept note does not hold (equal after trimming, case counts), each
// after its separator; the whole removed text when the kept one is empty.
std::wstring CombineNoteTexts(const std::wstring& kept, const std::wstring& removed);
// Appends the removed record's new paragraphs to the kept record's note
// (kind 100 or 102); true when something was appended or nothing needed
// to be; false when the write failed.
bool MergeNotes(int32_t kept, int32_t removed, RecordKind kind);
// Moves the removed record's citations under each owner code of the kind
// ('I' individual, 'M' marriage); false when a move failed.
bool MoveCitations(int32_t kept, int32_t removed, char ownerLetter);
// Moves the removed record's user events that the kept one lacks; the
// citations of the identical ones go to the kept twin when moveCitations.
bool MergeUserEvents(int32_t kept, int32_t removed, char ownerLetter, int moveCitations);
// Appends the removed person's multimedia items to the kept person's.
bool MergeMedia(int32_t kept, int32_t removed);
// After marriage m came to the kept person: merges it with another
// marriage of the same husband and wife, if there is one.
bool MergeDuplicateMarriage(int32_t m, const MergeOptions& options, IMergeHooks& hooks);
// Fills the kept event's empty place and valueless date from the other.
void FillEmptyEvent(CKyvEvent& kept, const CKyvEvent& other);
// Sealing to spouse: the kept one takes the other's temple and date text
// where it has none.
void FillEmptyOrdinance(COrdinance& kept, const COrdinance& other);
// Whether the merge would take the right person's sealing to parents:
// chosen, and the same parents' family (or none on both sides), or a new
// one for the kept person.
bool TakesSealingToParents(const CIndividual& kept, const CIndividual& right, bool chosen);

#endif
