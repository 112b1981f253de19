// search/FilterCriterion.h
// FilterCriterion: one entry of a custom filter, a condition on one field
// of an individual (named by the string id of the field's name), an open or
// close parenthesis, or a connector AND / OR; its one-line display text and
// its record in criteria and selection files.
//
// Record (little-endian; written by Write, read by Read):
//   size      content
//   2         field id
//   2         value kind
//   2         sub-field
//   2         operator
//   1         presence flags: 1 date 1, 2 date 2, 4 text 1, 8 text 2
//   2 + 2n    flag 4: character count n of text 1, then n UTF-16 units
//   2 + 2n    flag 8: text 2 likewise
//   4 + 2n    flag 1: date 1 as CDate::WriteText writes it (32-bit count,
//             UTF-16 text); a count above 99 reads as an empty date
//   4 + 2n    flag 2: date 2 likewise
//   4         value 1
//   4         value 2
// So a criterion without texts and dates is 17 bytes. The next link and the
// prepared data are never written.
//
// Invariants:
//  (1) texts and dates are owned; absent and empty are different states
//      (IsEqual and the flags tell them apart);
//  (2) a copy never shares texts, dates or prepared data with its source
//      and is never linked into a list;
//  (3) a record that ends early leaves the criterion as it was.
// Calls: dates (CDate text form), the language library's strings.
#ifndef KYV_SEARCH_FILTERCRITERION_H
#define KYV_SEARCH_FILTERCRITERION_H

#include "afx/afx.h"
#include "dates/Date.h"

#include <cstdint>
#include <memory>

// Field ids of the structural entries and the first condition.
enum : int16_t {
    kCritOpen = 0,        // (
    kCritClose = 1,       // )
    kCritOr = 4798,
    kCritAnd = 4799,
    kCritFirstField = 4800,
};

// Value kinds: the kind of condition dialog that built a condition.
enum CriterionKind : int16_t {
    kCritNone = 0, kCritDate = 1, kCritName = 2, kCritPlace = 3, kCritNumber = 4, kCritText = 5,
    kCritYesNo = 6, kCritCode = 7, kCritNotes = 8, kCritTemple = 9, kCritRepository = 11,
};

class FilterCriterion {
public:
    FilterCriterion(int16_t fieldId = 0, int16_t valueKind = 0);
    // Copies codes, values, texts and dates; keeps (2).
    FilterCriterion(const FilterCriterion& other);
    FilterCriterion& operator=(const FilterCriterion&) = delete;
    ~FilterCriterion() { Free(); }

    // Frees texts, dates and prepared data.
    void Free();
    void SetText1(const wchar_t* text);
    void SetText2(const wchar_t* text);
    void SetDate1(const CDate& date);
    void SetDate2(const CDate& date);
    const wchar_t* GetText1() const { return m_text1 ? (const wchar_t*)*m_text1 : nullptr; }
    const wchar_t* GetText2() const { return m_text2 ? (const wchar_t*)*m_text2 : nullptr; }
    CDate* GetDate1() const { return m_date1.get(); }
    CDate* GetDate2() const { return m_date2.get(); }

    bool IsEqual(const FilterCriterion& other) const;

    // Writes the record; 1, or 0 when the file refuses a write.
    int Write(CFile& file) const;
    // Reads a record over this one (old texts and dates freed); 1, or 0
    // when the file ends inside the record (keeps (3)).
    int Read(CFile& file);

    // The display line built from the language library's strings.
    CString FormatText() const;

    int16_t m_nField = 0;       // field id (enum above, or 4800-4898)
    int16_t m_nKind = 0;        // CriterionKind
    int16_t m_nSubField = 0;    // name part, place level or sub-field id
    int16_t m_nOperator = 0;    // operator code of the value kind
    int32_t m_nValue1 = 0;      // number, code letter, record number, sub-field 4777
    int32_t m_nValue2 = 0;      // upper bound of "between", combo index of a code
    FilterCriterion* m_pNext = nullptr;   // next in a selection's list; not owned

    // Comparison data an evaluation run builds and frees; never stored.
    void* m_pPrepared1 = nullptr;
    void* m_pPrepared2 = nullptr;
    void (*m_pfnFreePrepared)(void*) = nullptr;   // frees both when set

private:
    std::unique_ptr<CString> m_text1;   // absent: no text
    std::unique_ptr<CString> m_text2;
    std::unique_ptr<CDate> m_date1;
    std::unique_ptr<CDate> m_date2;
};

#endif
