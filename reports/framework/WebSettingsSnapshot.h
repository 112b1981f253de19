// reports/framework/WebSettingsSnapshot.h
// The settings of section "Web" that a web site run and the entry texts of
// its pages read, taken once from the settings store when the run starts
// and held by the run (the web site's inputs, collect/web/WebSite.h): one
// field per integer key of the table below, the DoName choice and the
// checked file prefix. The writers and the entry text builders read their
// run's snapshot, never the store, so a setting the web dialogs save while
// a site is written reaches the next run only.
// Invariants:
//  (1) a snapshot never reads the store after it was taken;
//  (2) every field holds what its getter (WebSettings.h) gave when the
//      snapshot was taken: an integer within its range, a prefix of ASCII
//      letters, digits, "-" and "_"; a snapshot made without Read holds
//      the built-in defaults, which keep the same rules.
// Calls: the web settings getters (only while a snapshot is taken).
#ifndef KYV_REPORTS_FRAMEWORK_WEBSETTINGSSNAPSHOT_H
#define KYV_REPORTS_FRAMEWORK_WEBSETTINGSSNAPSHOT_H

#include <string>

// The integer keys of section Web: X(key, default, lowest, highest).
#define KYV_WEB_INT_KEYS(X) \
    X(Type, 0, 0, 2)          /* 0 ancestors, 1 descendants, 2 custom list */ \
    X(Source, 1, 0, 1)        /* citation links and citations pages */ \
    X(ActText, 1, 0, 1)       /* a citation's actual text */ \
    X(Comments, 1, 0, 1)      /* a citation's comments */ \
    X(Genrl, 1, 0, 1)         /* notes are published */ \
    X(MarkedNotes, 0, 0, 1)   /* only paragraphs beginning with "!" */ \
    X(NotePresent, 1, 0, 1)   /* 1 notes pages, 0 notes inside the person pages */ \
    X(Places, 1, 0, 1)        /* the name index shows places */ \
    X(Photos, 1, 0, 2)        /* 0 none, 1 primary picture, 2 scrapbook page */ \
    X(Video, 0, 0, 1) \
    X(Audio, 0, 0, 1) \
    X(Gedcom, 1, 0, 1)        /* a GEDCOM file for download */ \
    X(GedType, 1, 0, 1)       /* 1 GEDCOM 5.5 in UTF-8, 0 GEDCOM 4.0 in ANSEL */ \
    X(Address, 1, 0, 1)       /* the submitter's address on the contents page */ \
    X(Email, 1, 0, 1)         /* the submitter's e-mail address likewise */ \
    X(Dups, 0, 0, 1)          /* ancestors met again are shown in full */ \
    X(Live, 0, 0, 1)          /* living persons' details are left out */ \
    X(RelInd, 0, 0, 1) \
    X(ParInd, 0, 0, 1) \
    X(OtherEv, 1, 0, 1) \
    X(Orv, 1, 0, 1) \
    X(MaxGens, 32, 1, 999)    /* most generations collected */ \
    X(UseName, 1, 0, 1)       /* the start person's name offered as page title */ \
    X(SuppressRIN, 1, 0, 1) \
    X(OptIndex, 1, 0, 1)      /* contents "index.htm", indexes "index2/3.htm" */ \
    X(OptFolder, 1, 0, 1)     /* pictures and icons in the subfolder "images" */

struct WebSettingsSnapshot {
#define KYV_WEB_SNAPSHOT_INT(K, D, LO, HI) int K = (D);
    KYV_WEB_INT_KEYS(KYV_WEB_SNAPSHOT_INT)
#undef KYV_WEB_SNAPSHOT_INT
    int DoName = 0;                   // 0: names of persons presumed living are replaced
    std::wstring FilePrefix = L"kyv"; // the checked prefix of the site's page names

    // Every key as the store holds it now, keeps (2).
    static WebSettingsSnapshot Read();
};

#endif
