// exchange/GedcomOptions.h
// The options of one GEDCOM export, shared by the dialect (what the lines
// hold) and the writer (which records, where the bytes go). The constructor
// gives destination 0, character set 0 (UTF-8) and version 1 (5.5); every
// other option is off until the caller sets it.
#ifndef KYV_EXCHANGE_GEDCOMOPTIONS_H
#define KYV_EXCHANGE_GEDCOMOPTIONS_H

#include <cstdint>

// Destinations: the program a file is meant for ("1 DEST" and a few details).
enum GedcomDestination : int {
    kDestGeneral = 0,        // "KYV"
    kDestNoUid = 1,          // "KYV", no _UID lines
    kDestVersion3 = 2,       // "KYV 3": 4.0 name lines, suffix as TITL
    kDestNoDefinitions = 3,  // "KYV", no _UID, no event definitions
    kDestArchive = 4,        // "CORVFILE": submitter CVN, submission time recorded
    kDestTemple = 5,         // "Vessary": the temple-submission program
    kDestHandheld = 6,       // "Other": lines go to the handheld database builder
    kDestOther = 7,          // "Other"
};

struct GedcomOptions {
    int32_t destination = kDestGeneral;
    int32_t charset = 0;           // GedcomCharset
    int32_t version = 1;           // 1 GEDCOM 5.5, 0 GEDCOM 4.0
    int32_t notes = 0;             // write notes
    int32_t sources = 0;           // write citations, sources, repositories
    int32_t confidential = 0;      // private note paragraphs and confidential events
    int32_t multimedia = 0;        // OBJE blocks (5.5 only)
    int32_t address = 0;           // the individual's ADDR block (5.5 only)
    int32_t ordinances = 0;        // ORV ordinances (also needs the ShowORV preference)
    int32_t living = 0;            // living individuals in full
    int32_t namesOfLiving = 0;     // with living off: names instead of "LIVING"
    int32_t submitter = 0;         // the submitter block
    int32_t allOrdinances = 0;     // destination 5: no need selection, no DONTDOIT lines
    int32_t writeLog = 0;          // destination 5: the submission log
    int32_t markSubmitted = 0;     // destination 5: record submitted ordinances

    bool Is55() const { return version != 0; }
    // Event definitions are written for destinations 0 to 2 only.
    bool WritesDefinitions() const { return destination >= 0 && destination <= 2; }
    // "1 _UID" lines are left out for destinations 1 to 3.
    bool WritesUid() const { return destination < 1 || destination > 3; }
};

#endif
