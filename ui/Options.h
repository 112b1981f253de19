// ui/Options.h
// COptions, the record of the user's preferences: the switches and choices
// of section "Options", the five colours of the individual list, the
// thirty-one font descriptions of section "Font", the date display picture,
// the edit password and two switches of section "Multimedia", headed by
// the three font faces chosen at start-up. Exactly one lives in the
// application object; every part of the program reads it from there.
// Invariants:
//  (1) Load reads and Save writes the keys in the fixed orders of
//      kLoadOrder / kSaveOrder in Options.cpp; Save never writes "Pwd",
//      "ShowSpsBullet", "Allow3PSearch" or "ShowFamvwPhotos";
//  (2) every integer read is clamped into its range; "SelectOpt" outside
//      1..2 and "AppendVal" outside 0..3 are saved as 0;
//  (3) the five colours are stored only while one of them differs from its
//      system colour;
//  (4) the edit password is held and stored only as a salted digest
//      (ui/PasswordHash.h); a clear value found at Load is hashed and
//      written back at once; an empty text means no password;
//  (5) "FamReunYr" is a four-digit year.
// Calls: the settings store (ui/Profile.h), the language library for
// string 9123, the date library's display pattern.
#ifndef KYV_UI_OPTIONS_H
#define KYV_UI_OPTIONS_H

#include <windows.h>
#include <string>

#include "afx/afx.h"
#include "db/model/ModelSettings.h"

class IProfileStore;

// The font keys of the options record, in the order they are read and
// written.
enum OptionsFont {
    kFontPedSized, kFontDialogs, kFontNotesEdit, kFontNotesRpt,
    kFontPedHdrs, kFontPedTitle, kFontPedPrim, kFontPedName, kFontPedData,
    kFontFgrTitle, kFontFgrParent, kFontFgrChild, kFontFgrData,
    kFontAncMain, kFontAncGen, kFontAncPrim, kFontAncOther,
    kFontDescMain, kFontDescGen, kFontDescPrim, kFontDescOther,
    kFontAncStdMain, kFontAncStdPrim, kFontAncStdOther,
    kFontDescStdMain, kFontDescStdPrim, kFontDescStdOther,
    kFontScrapTitle, kFontScrapCaption, kFontScrapFN, kFontScrapDesc,
    kOptionsFontCount
};
// Key name of a font of the record ("PedSized" ...).
const wchar_t* GetOptionsFontKey(int font);

// The five colours of the individual list, in their key order.
enum OptionsColor {
    kColorSelectedNameText, kColorSelectedNameBackground, kColorNameText, kColorNameBackground,
    kColorBackground, kOptionsColorCount
};

// The display settings the record model reads (m_nTrim, m_nFPos,
// m_nAppendVal, m_nCapSurname, ...) are this record's own members through
// its base: one copy that every layer reads (db/model/ModelSettings.h).
class COptions : public CModelSettings {
public:
    COptions();

    // ---- Font faces (chosen at start-up, never stored) ----
    CString m_strPrimaryFace;      // best face for the system ANSI code page, sans-serif preferred
    CString m_strAltFaceSans;      // best face for the UI language, sans-serif preferred
    CString m_strAltFaceSerif;     // best face for the UI language, serif preferred
    int m_nCharSet = 0;            // GDI character set of the system ANSI code page

    // ---- Section "Options" (defaults set by InitDefaults) ----
    int m_nFloaterOpt;          // 0..2 info-box hover mode
    int m_nSelectOpt;           // 0..2 info-box click mode
    int m_nMarkType;            // 0..3 how a typed name marks its surname
    int m_nFirstReportsPage;    // not stored
    int m_nInfoTimeOut;         // ms, 0..60000
    int m_nSortDef;             // order of the person picker: 0 record number, 1 name
    int m_nLastPrefsPage;       // not stored
    int m_nShowORV;
    int m_nShowOrvRpt;
    int m_nNoteTool;
    int m_nEditNote;
    int m_nVerifyNew;
    int m_nEditMarr;
    int m_nUseFathersSurname;
    int m_nMarkSurname;
    int m_nCheckSurname;
    int m_nShading;
    int m_nMrgDOB, m_nMrgIds, m_nMrgMiddles, m_nMrgNotes, m_nMrgCitations, m_nMrgMedia;
    int m_nMrgSurname, m_nMrgParents, m_nMrgVerify, m_nMrgAuto;
    int m_nAllowCvnEdit;        // read, written
    int m_nAllow3PSearch;       // read, never written
    int m_nShowSpsBullet;       // read, never written
    int m_nCheckDups;           // kept and saved only
    int m_nFamvwPhoto;          // section "Multimedia"
    int m_nMrgYears;            // year tolerance, 0..999
    int m_nMatchType;
    int m_nFamReunType;
    int m_nFamReunAll;
    int m_nFamReunYr;           // four digits (5)
    int m_nShowFamvwPhotos;     // section "Multimedia", 1..4; read, never written
    COLORREF m_colors[kOptionsColorCount];
    CString m_fonts[kOptionsFontCount];
    CString m_strPwd;               // stored digest (4); empty = no password
    CString m_strDefaultPictureString;   // the date display picture

    // Constants of the table, with FamReunYr from the system date.
    void InitDefaults();
    // Reads every key (1), each with the member's current value as default.
    void Load();
    void Load(IProfileStore& store);
    // Writes every key the program writes (1).
    void Save();
    void Save(IProfileStore& store);

    // The five colours with the system colours as defaults / stored only
    // when one differs (3) / removed and reloaded.
    void LoadColors();
    void LoadColors(IProfileStore& store);
    void SaveColors();
    void SaveColors(IProfileStore& store);
    void ResetColors();
    void ResetColors(IProfileStore& store);

    // The edit password (4): SetPassword stores the digest of the typed
    // text (empty: no password) and writes "Pwd" at once; CheckPassword
    // compares a typed text with it; HasPassword is false when none is set.
    void SetPassword(const wchar_t* typed);
    void SetPassword(const wchar_t* typed, IProfileStore& store);
    bool HasPassword() const { return !m_strPwd.IsEmpty(); }
    bool CheckPassword(const wchar_t* typed) const;

    // The date display picture, also copied into the date formatter's
    // process-wide pattern.
    void SetDatePicture(const wchar_t* picture);
    CString GetDatePicture() const { return m_strDefaultPictureString; }

    // ---- Fonts (OptionsFonts.cpp) ----
    // Chooses the three faces and the character set.
    void InitFontFaces();
    // Every font description of the record set to its default.
    void SetDefaultFonts();
    // "face;weight;Npt" with the primary face / an alternative face.
    CString FormatFontDescription(int weightIndex, int points) const;
    CString FormatAltFontDescription(int weightIndex, int points, bool serif) const;
    const CString& GetAlternativeFace(bool serif) const { return serif ? m_strAltFaceSerif : m_strAltFaceSans; }
    // The default description of any font key of section "Font" (those of
    // the record and the report framework's List, Fos and Cal keys); false
    // for an unknown key.
    bool DefaultFontDescription(const wchar_t* key, CString& out) const;
};

// The four-digit year of the family-reunion default: the given date's year
// less 18 (5).
int DefaultFamilyReunionYear(const SYSTEMTIME& today);

// "LanguageUI" of section "Options" in capitals (a-z only), "EN" when
// missing or empty.
std::wstring ReadLanguageUISetting();
// The application's options record (installed by the application at
// start-up, and with it the record model's display settings); a record of
// defaults until then.
COptions& GetOptions();
void SetOptionsRecord(COptions* options);

#endif
