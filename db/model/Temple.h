// db/model/Temple.h
// CTemple, one temple where ORV ordinances are performed, and the program's
// temple table: one CTemple per known temple, built at start-up from the
// temple strings of the language library and found by its code.
//
// Temple string (one string resource per temple, ids 6800 onwards):
//   name | place | code | opening date | older two-letter code [| closing date]
//   field 2: 3 to 5 characters; fields 3 and 5: at most 11 characters (12 in
//   the French interface), read as real dates; field 4: at most 2 characters.
// A malformed field is reported in the program's message box and its value
// kept as read; a temple without a code is left out of the table.
#ifndef KYV_DB_MODEL_TEMPLE_H
#define KYV_DB_MODEL_TEMPLE_H

#include "afx/afx.h"
#include "dates/Date.h"
#include "base/KyvObject.h"

#include <memory>

class CTemple : public CKyvObject {
    DECLARE_SERIAL(CTemple)
public:
    CTemple();
    // Built from a temple string (see above); problems are reported.
    explicit CTemple(const wchar_t* templeString);
    // Copies name, place, code, two-letter code and opening date; the copy
    // has no closing date (CopyFrom keeps it).
    CTemple(const CTemple& other);
    ~CTemple() override;

    CKyvObject* Clone() const override;
    // Copies every field, the closing date included.
    CTemple& CopyFrom(const CTemple& other);
    CTemple& operator=(const CTemple& other) { return CopyFrom(other); }
    void Serialize(CArchive& ar) override;

    void Clear();
    void ParseTempleString(const wchar_t* templeString);

    CString GetName() const { return m_name; }
    CString GetPlace() const { return m_place; }
    CString GetCode() const { return m_code; }
    CString GetTwoLetterCode() const { return m_twoLetterCode; }
    const CDate& GetOpeningDate() const { return m_openingDate; }
    const CDate* GetClosingDate() const { return m_closingDate.get(); }

    void SetName(const wchar_t* name) { m_name = name; }
    void SetPlace(const wchar_t* place) { m_place = place; }
    // Stores ParseCode of the text.
    void SetCode(const wchar_t* text) { m_code = ParseCode(text); }
    // The first two characters, white space removed from both ends.
    void SetTwoLetterCode(const wchar_t* text);
    void SetOpeningDate(const CDate& date) { m_openingDate = date; }
    // A copy of the date, or no closing date for null.
    void SetClosingDate(const CDate* date);

    // After leading white space, at most 6 characters, stopping before white
    // space or a hyphen-minus.
    static CString ParseCode(const wchar_t* text);

    // 0 when the temple had not opened yet or had already closed on the
    // date; an empty opening date means open since always.
    int WasOpenOn(const CDate& date) const;

private:
    void CopyFields(const CTemple& other);

    CString m_name;                         // the temple's name
    CString m_place;                        // where it stands
    CString m_code;                         // key of the temple table
    CString m_twoLetterCode;                // older code, at most 2 characters
    CDate m_openingDate;                    // may be empty
    std::unique_ptr<CDate> m_closingDate;   // null while the temple is open
};

// 1 when the temple has no code, or when its code (cut before its first
// blank, at least 3 characters) equals by collation one of the texts (each
// cut the same way); else 0.
int MatchTempleCode(const CTemple* temple, const CStringArray& codes);

// ---- The temple table ----------------------------------------------------
// Temples in the order of their strings; a later string with the same code
// replaces the earlier temple in its place.

// Builds the table from strings 6800 to 6999, stopping at the first
// missing string. Any table already loaded is freed first.
void LoadTempleTable();
void FreeTempleTable();
int GetTempleCount();
const CTemple* GetTempleAt(int index);
// The temple stored under the code (exact comparison), or null.
const CTemple* FindTempleByCode(const wchar_t* code);

// A temple's name for a code: for a code of exactly 2 characters the first
// temple with that two-letter code, else the temple stored under the code.
// The code itself when no temple matches.
CString GetTempleNameByCode(const wchar_t* code);

#endif
