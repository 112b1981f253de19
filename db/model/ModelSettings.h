// db/model/ModelSettings.h
// The display settings the record model reads, kept in one place: the
// program's options record (ui/Options.h) derives from CModelSettings and is
// installed here at start-up, so the record model and every layer above it
// read the same values, and a change made in the preferences reaches the
// model at once.
// Invariants:
//  (1) ModelSettings() is never a dangling reference: the installed record,
//      else one program-wide record of the defaults below;
//  (2) installing null puts the defaults back.
// Calls: nothing.
#ifndef KYV_DB_MODEL_MODELSETTINGS_H
#define KYV_DB_MODEL_MODELSETTINGS_H

struct CModelSettings {
    int m_nTrim = 0;                 // non-zero: two-pass shortening of name parts (later given names as
                                     // initials)
    int m_nPlaceAbbreviation = 1;    // non-zero: place levels may show as initials or abbreviations; zero:
                                     // levels are only dropped or cut (never stored)
    int m_nFPos = 0;                 // 0..5: which place level is kept first
    int m_nAppendVal = 0;            // 0..3: number appended to names by the views
    int m_nCapSurname = 0;           // non-zero: surnames of fitted names in capitals
    int m_nRecordNumberDisplay = 0;  // 1: event lines end with " -- <number>" (never stored)
};

// The settings in force (keeps (1)).
CModelSettings& ModelSettings();
// Installs the program's record (null: the defaults, keeps (2)); returns the
// previous one (null when the defaults were in force).
CModelSettings* SetModelSettings(CModelSettings* settings);

#endif
