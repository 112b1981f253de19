// collect/web/WebSettings.h
// The settings of the web site export, section "Web" of the profile: one
// getter per key, each reading the key afresh (a value the web dialogs have
// just saved is seen at once); the getters never write.
// Invariants:
//  (1) an integer outside its range (a hand-edited or damaged profile)
//      reads as its default, so no getter's value indexes past a table;
//  (2) the file prefix is ASCII letters, digits, "-" and "_"; anything
//      else reads as "kyv", so a page name can never leave the site's folder;
//  (3) the five heading texts default to language strings, the prefixes
//      without leading blanks and the suffixes without trailing blanks;
//      stored texts are returned as stored.
//  (4) while a WebSettingsRun lives (a generation run, which writes no
//      setting), each key is read from the profile once and then kept.
// Calls: the profile, the language library.
#ifndef KYV_COLLECT_WEB_WEBSETTINGS_H
#define KYV_COLLECT_WEB_WEBSETTINGS_H

#include "collect/EntryText.h"

#include <string>

// Integers: KYV_WEB_INT(key, default, lowest, highest).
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

#define KYV_WEB_TEXT_KEYS(X) \
    X(AncIntro) X(DescIntro) X(CustIntro) X(Background) X(BackLink) X(BackLinkText) X(Header) X(Footer)

#define KYV_WEB_DECLARE_INT(K, D, LO, HI) int GetWeb##K();
#define KYV_WEB_DECLARE_TEXT(K) std::wstring GetWeb##K();
KYV_WEB_INT_KEYS(KYV_WEB_DECLARE_INT)
KYV_WEB_TEXT_KEYS(KYV_WEB_DECLARE_TEXT)
#undef KYV_WEB_DECLARE_INT
#undef KYV_WEB_DECLARE_TEXT

// Keeps (4) for the life of the object; runs may nest.
class WebSettingsRun {
public:
    WebSettingsRun();
    ~WebSettingsRun();
    WebSettingsRun(const WebSettingsRun&) = delete;
    WebSettingsRun& operator=(const WebSettingsRun&) = delete;
};
// GetWebFilePrefix, kept like the other keys during a run.
std::wstring GetWebRunFilePrefix();

// GetWebDoName and GetWebFilePrefix (keeps (2)) are the entry texts' own
// (collect/EntryText.h), which read them too.
// The heading texts, keeps (3).
std::wstring GetWebAncPrefix();
std::wstring GetWebAncSuffix();
std::wstring GetWebDescPrefix();
std::wstring GetWebDescSuffix();
std::wstring GetWebCustPrefix();

#endif
