// reports/framework/WebSettings.h
// The settings of the web site export, section "Web" of the profile: one
// getter per key, each reading the key afresh (a value the web dialogs have
// just saved is seen at once); the getters never write. The web dialogs
// read them, and a run takes them once into its snapshot
// (WebSettingsSnapshot.h); the writers and collectors read the snapshot.
// Invariants:
//  (1) an integer outside its range (a hand-edited or damaged profile)
//      reads as its default, so no getter's value indexes past a table;
//  (2) the file prefix is ASCII letters, digits, "-" and "_", at most 64 of
//      them; anything else reads as "kyv", so a page name can never leave
//      the site's folder;
//  (3) the five heading texts default to language strings, the prefixes
//      without leading blanks and the suffixes without trailing blanks;
//      stored texts are returned as stored.
// Calls: the profile, the language library.
#ifndef KYV_REPORTS_FRAMEWORK_WEBSETTINGS_H
#define KYV_REPORTS_FRAMEWORK_WEBSETTINGS_H

#include "reports/framework/WebSettingsSnapshot.h"

#include <string>

#define KYV_WEB_TEXT_KEYS(X) \
    X(AncIntro) X(DescIntro) X(CustIntro) X(Background) X(BackLink) X(BackLinkText) X(Header) X(Footer)

#define KYV_WEB_DECLARE_INT(K, D, LO, HI) int GetWeb##K();
#define KYV_WEB_DECLARE_TEXT(K) std::wstring GetWeb##K();
KYV_WEB_INT_KEYS(KYV_WEB_DECLARE_INT)
KYV_WEB_TEXT_KEYS(KYV_WEB_DECLARE_TEXT)
#undef KYV_WEB_DECLARE_INT
#undef KYV_WEB_DECLARE_TEXT

// DoName (0: names of persons presumed living are replaced on the pages).
int GetWebDoName();
// FilePrefix ("kyv"), keeps (2).
std::wstring GetWebFilePrefix();
// The heading texts, keeps (3).
std::wstring GetWebAncPrefix();
std::wstring GetWebAncSuffix();
std::wstring GetWebDescPrefix();
std::wstring GetWebDescSuffix();
std::wstring GetWebCustPrefix();

#endif
