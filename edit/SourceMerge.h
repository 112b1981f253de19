// edit/SourceMerge.h
// Cleaning a family file of duplicate repositories, sources and citations,
// typically made by imports that created the same source several times:
//   phase 1: repositories of equal name that hold the same texts: the
//            first one's sources move to the later one, then it goes;
//   phase 2: sources neighbouring in title order that hold the same texts:
//            the first one's citations move to the later one, then it goes;
//   phase 3: within each cited part of each individual (the record, its
//            events and ordinances, each custom event and each family link's
//            sealing) a citation equal to an earlier one goes;
//   phase 4: the same for each marriage.
// Invariants:
//  (1) a record is deleted only after everything that named it was moved
//      to the record it merges into; when a move fails the record stays;
//  (2) a source whose picture the other lacks is never merged (its picture
//      would go with it);
//  (3) after a cancel no further phase runs; what was merged stays merged;
//  (4) nothing here shows a window: progress and cancel go through the
//      caller's IProgress, checked every 30th item of a phase.
// Calls: K5_ (lists, records, moves, deletes) through a table tests may
// replace, edit/SourceTexts (duplicate tests), edit/SourceListCache.
#ifndef KYV_EDIT_SOURCEMERGE_H
#define KYV_EDIT_SOURCEMERGE_H

#include <windows.h>

#include "base/Progress.h"
#include "db/model/RecordKinds.h"

// What a run did.
struct SourceMergeCounts {
    int repositories = 0;   // repositories merged into another
    int sources = 0;        // sources merged into another
    int citations = 0;      // duplicate citations removed
    bool cancelled = false;
    LONG keptAfterFailure = 0;   // first record kept because its move failed (1); 0 none
    bool repositoryListRead = true;
    bool sourceListRead = true;
};

// The family-file calls that change records; K5_ by default.
struct SourceMergeCalls {
    int (*replaceSourceRepository)(LONG oldRepository, LONG newRepository) = nullptr;
    int (*replaceCitationSource)(LONG oldSource, LONG newSource) = nullptr;
    int (*deleteRecord)(LONG number, RecordKind kind) = nullptr;
};
// Installs the calls (null members: K5_); the previous ones.
SourceMergeCalls SetSourceMergeCalls(const SourceMergeCalls& calls);

// Runs the four phases on the open family file; progress may be null.
SourceMergeCounts MergeDuplicateSources(IProgress* progress);

// The application's command: edit-password check and read-only test first
// (refused: nothing changes), the run inside a progress meter, then the
// counts in a message. 0 when refused.
int RunMergeDuplicateSourcesCommand();

#endif
