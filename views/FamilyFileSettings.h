// views/FamilyFileSettings.h
// CFamilyFileSettings: the settings one family file keeps itself, held by
// the document that shows it: the submitter's nine texts and value (record
// kind 125), the change-log switch, the start-up person and the last
// person viewed (header values).
// Calls: the K5_ interface only.
#ifndef KYV_VIEWS_FAMILYFILESETTINGS_H
#define KYV_VIEWS_FAMILYFILESETTINGS_H

#include <windows.h>
#include <string>

class CFamilyFileSettings {
public:
    std::wstring m_submitter[9];   // Name, Address1..4, Country, Phone, CVN, Email
    std::wstring m_spare;          // not used; kept with the record
    int32_t m_nSubmitterValue = 0; // carried through unchanged
    int m_bChangeLog = 0;          // each change goes to the change log
    LONG m_nStartupPerson = 0;     // 0 = the last person viewed
    LONG m_nLastPerson = 0;        // current when the file was last closed

    // With flag nonzero: the three header values from the open file.
    void LoadHeaderValues(int flag);
    // The three header values into the header, then the header written.
    void SaveHeaderValues();
    // The submitter block (record 1 of kind 125); empty texts when none.
    void LoadSubmitter();
    // Writes the submitter block; false after message 3411 when the file
    // took no write.
    bool SaveSubmitter();
    // What the Preferences changed (the start-up person, the change-log
    // switch, the submitter) into the file: nothing when all equal what the
    // file holds; false after message 3411 when the file takes no write,
    // the settings then back to what the file holds.
    bool SaveEdited();
};

#endif
