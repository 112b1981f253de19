// exchange/HandheldExport.h
// The handheld database export: the GEDCOM writer's lines (destination 6,
// ANSEL, version 5.5) go straight to the handheld database builder, which
// writes "<family file name>.pdb" beside the family file.
// Invariants:
//  (1) a build that fails leaves no ".pdb" behind (the builder writes
//      through a temp file) and names its failure by a message id;
//  (2) the builder is always ended, also when the export stops early.
// Calls: CGedcomExporter, the builder of HandheldDatabase.h.
#ifndef KYV_EXCHANGE_HANDHELDEXPORT_H
#define KYV_EXCHANGE_HANDHELDEXPORT_H

#include "exchange/GedcomExporter.h"

#include <string>

struct HandheldExport {
    int exported = 0;          // the writer's run: 1 complete
    int builder = 0;           // the builder's result (PdbResult)
    std::wstring pdbPath;      // the file built
    UINT messageId = 0;        // 0, or the message naming the failure
};

// Exports the selection (null: every individual) with the options' notes,
// confidential, ordinances, living and names of living; the destination,
// character set and version are set here.
HandheldExport RunHandheldExport(const GedcomOptions& options, const std::wstring& familyPath,
                                 const CSearchFilter* selection, IGedcomExportHost* host);

#endif
