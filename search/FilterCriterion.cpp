// search/FilterCriterion.cpp
// FilterCriterion: copy, comparison, the record form and the display line
// (record layout and invariants in FilterCriterion.h).
#include "search/FilterCriterion.h"

#include "afx/AfxBytes.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <initializer_list>

using texthelp::Str;

namespace {

// Copies, compares, stores and displays one filter criterion. Write and Read mirror each other: a
// 9-byte head with the presence flags, then texts, then dates, then the two values, so a change of
// order in one must be made in the other. Read collects the record in locals and replaces the
// members at the end. FormatText branches on the field id first and falls back on the value kind,
// and it adds the operator code to a base string id, so the word strings must stay consecutive and
// in operator order.
std::unique_ptr<CString> CopyText(const std::unique_ptr<CString>& t)
{
    return t ? std::make_unique<CString>(*t) : nullptr;
}

std::unique_ptr<CDate> CopyDate(const std::unique_ptr<CDate>& d)
{
    return d ? std::make_unique<CDate>(*d) : nullptr;
}

bool SameText(const std::unique_ptr<CString>& a, const std::unique_ptr<CString>& b)
{
    // Two absent texts are equal; an absent and an empty one are not.
    if (!a || !b) return !a && !b;
    return wcscmp(*a, *b) == 0;
}

bool SameDate(const std::unique_ptr<CDate>& a, const std::unique_ptr<CDate>& b)
{
    if (!a || !b) return !a && !b;
    return a->EqualsValue(*b);
}

// ---- the record form --------------------------------------------------------------------

// Writes n bytes; false when the file refuses them.
bool Put(CFile& file, const void* p, UINT n)
{
    try {
        file.Write(p, n);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Reads exactly n bytes; false at the end of the file or on an error.
bool Get(CFile& file, void* p, UINT n)
{
    try {
        return file.Read(p, n) == n;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool PutText(CFile& file, const CString& text)
{
    // The count is stored in 16 bits, so a text of 70000 characters is written as its first 65535
    // with a matching count.
    const int n = std::min(text.GetLength(), 0xFFFF);
    uint8_t head[2];
    PutU16LE(head, (uint16_t)n);
    if (!Put(file, head, 2)) return false;
    std::vector<uint8_t> units((size_t)n * 2);
    for (int i = 0; i < n; ++i) PutU16LE(&units[(size_t)i * 2], (uint16_t)text.GetAt(i));
    // An empty text ends after its two count bytes.
    return n == 0 || Put(file, units.data(), (UINT)units.size());
}

bool GetText(CFile& file, std::unique_ptr<CString>& out)
{
    uint8_t head[2];
    if (!Get(file, head, 2)) return false;
    const int n = GetU16LE(head);
    std::vector<uint8_t> units((size_t)n * 2);
    if (n && !Get(file, units.data(), (UINT)units.size())) return false;
    std::wstring text((size_t)n, L'\0');
    for (int i = 0; i < n; ++i) text[(size_t)i] = (wchar_t)GetU16LE(&units[(size_t)i * 2]);
    // Building from c_str() ends the text at a zero unit, yet the n units have been read, so the
    // file stands at the next part of the record either way.
    out = std::make_unique<CString>(text.c_str());
    return true;
}

// ---- the display line -------------------------------------------------------------------

const wchar_t kSp[] = L" ";

bool IsOneOf(int id, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A sub-field's string, shown without a leading exclamation mark.
CString SubFieldText(int id)
{
    CString s = Str((UINT)id);
    if (!s.IsEmpty() && s.GetAt(0) == L'!') s = s.Mid(1);
    return s;
}

CString Range(const CString& a, const CString& b)
{
    CString s;
    s.FormatMessage(IDS_FILTER_RANGE, (const wchar_t*)a, (const wchar_t*)b);
    return s;
}

CString YesNo(int code, UINT yes, UINT no)
{
    // Code 0 is yes and other codes show as no, in step with MatchYesNo, where operator 0 asks for
    // the fact to be true.
    return Str(code == 0 ? yes : no);
}

} // namespace

FilterCriterion::FilterCriterion(int16_t fieldId, int16_t valueKind) : m_nField(fieldId), m_nKind(valueKind) {}

// The link and the prepared pointers are left out on purpose and keep their null defaults: if the
// prepared data were shared, the destructors of both criteria would free it.
FilterCriterion::FilterCriterion(const FilterCriterion& other)
    : m_nField(other.m_nField), m_nKind(other.m_nKind), m_nSubField(other.m_nSubField),
      m_nOperator(other.m_nOperator), m_nValue1(other.m_nValue1), m_nValue2(other.m_nValue2),
      m_text1(CopyText(other.m_text1)), m_text2(CopyText(other.m_text2)), m_date1(CopyDate(other.m_date1)),
      m_date2(CopyDate(other.m_date2))
{
}

void FilterCriterion::Free()
{
    m_text1.reset();
    m_text2.reset();
    m_date1.reset();
    m_date2.reset();
    // With no function set, the pointers are just dropped.
    if (m_pfnFreePrepared) {
        if (m_pPrepared1) m_pfnFreePrepared(m_pPrepared1);
        if (m_pPrepared2) m_pfnFreePrepared(m_pPrepared2);
    }
    // Clearing the pointers lets Free run again, as it does in the destructor after Read has
    // called it.
    m_pPrepared1 = m_pPrepared2 = nullptr;
}

void FilterCriterion::SetText1(const wchar_t* text)
{
    // Null is stored as an empty text that is present, so after this call flag 4 is written. The
    // new string is built before the old one is released, so passing the result of GetText1 back
    // in works.
    m_text1 = std::make_unique<CString>(text ? text : L"");
}

void FilterCriterion::SetText2(const wchar_t* text)
{
    m_text2 = std::make_unique<CString>(text ? text : L"");
}

void FilterCriterion::SetDate1(const CDate& date)
{
    m_date1 = std::make_unique<CDate>(date);
}

void FilterCriterion::SetDate2(const CDate& date)
{
    m_date2 = std::make_unique<CDate>(date);
}

bool FilterCriterion::IsEqual(const FilterCriterion& o) const
{
    // The link and the prepared data take no part, so a criterion equals its copy even while one
    // of them is in a list or being evaluated. Text comparison is case-sensitive.
    return m_nField == o.m_nField && m_nKind == o.m_nKind && m_nSubField == o.m_nSubField &&
           m_nOperator == o.m_nOperator && m_nValue1 == o.m_nValue1 && m_nValue2 == o.m_nValue2 &&
           SameText(m_text1, o.m_text1) && SameText(m_text2, o.m_text2) && SameDate(m_date1, o.m_date1) &&
           SameDate(m_date2, o.m_date2);
}

int FilterCriterion::Write(CFile& file) const
{
    uint8_t head[9];
    PutU16LE(head, (uint16_t)m_nField);
    PutU16LE(head + 2, (uint16_t)m_nKind);
    PutU16LE(head + 4, (uint16_t)m_nSubField);
    PutU16LE(head + 6, (uint16_t)m_nOperator);
    // A criterion with a first date and a first text gets 1 + 4 = 5. The texts still come before
    // the dates in the record, whatever the order of the bits.
    head[8] = (uint8_t)((m_date1 ? 1 : 0) | (m_date2 ? 2 : 0) | (m_text1 ? 4 : 0) | (m_text2 ? 8 : 0));
    if (!Put(file, head, 9)) return 0;
    if (m_text1 && !PutText(file, *m_text1)) return 0;
    if (m_text2 && !PutText(file, *m_text2)) return 0;
    // Put catches the file's exceptions itself, but the dates write to the file directly, so
    // theirs are caught here and become the same 0. On failure the bytes already written stay in
    // the file.
    try {
        if (m_date1) m_date1->WriteText(file);
        if (m_date2) m_date2->WriteText(file);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    uint8_t values[8];
    PutU32LE(values, (uint32_t)m_nValue1);
    PutU32LE(values + 4, (uint32_t)m_nValue2);
    return Put(file, values, 8) ? 1 : 0;
}

int FilterCriterion::Read(CFile& file)
{
    uint8_t head[9];
    if (!Get(file, head, 9)) return 0;
    const uint8_t flags = head[8];
    // The parts wait in locals that free themselves, so each early return below leaves the members
    // alone.
    std::unique_ptr<CString> text1, text2;
    std::unique_ptr<CDate> date1, date2;
    if ((flags & 4) && !GetText(file, text1)) return 0;
    if ((flags & 8) && !GetText(file, text2)) return 0;
    if (flags & 1) {
        date1 = std::make_unique<CDate>();
        if (!date1->ReadText(file)) return 0;
    }
    if (flags & 2) {
        date2 = std::make_unique<CDate>();
        if (!date2->ReadText(file)) return 0;
    }
    uint8_t values[8];
    if (!Get(file, values, 8)) return 0;
    // The whole record is read: only now does it replace the old one, keeps (3).
    Free();
    m_nField = (int16_t)GetU16LE(head);
    m_nKind = (int16_t)GetU16LE(head + 2);
    m_nSubField = (int16_t)GetU16LE(head + 4);
    m_nOperator = (int16_t)GetU16LE(head + 6);
    m_text1 = std::move(text1);
    m_text2 = std::move(text2);
    m_date1 = std::move(date1);
    m_date2 = std::move(date2);
    m_nValue1 = (int32_t)GetU32LE(values);
    m_nValue2 = (int32_t)GetU32LE(values + 4);
    return 1;
}

CString FilterCriterion::FormatText() const
{
    const int id = m_nField, code = m_nOperator;
    const CString text1 = m_text1 ? *m_text1 : CString(), text2 = m_text2 ? *m_text2 : CString();
    auto dateText = [](const std::unique_ptr<CDate>& d) { return d ? CDate(*d).GetDisplayString() : CString(); };
    auto datePart = [&]() {
        // The operator code is the offset into the date words. Codes 4 and 5 ask about presence
        // and show no date; code 8 shows both dates.
        CString s = Str(IDS_FILTER_DATE_WORDS + code);
        if (code <= 3 || code == 6 || code == 7) s += kSp + dateText(m_date1);
        else if (code == 8) s += kSp + Range(dateText(m_date1), dateText(m_date2));
        return s;
    };
    auto textPart = [&]() {
        CString s = Str(IDS_FILTER_TEXT_WORDS + code);
        if (code <= 3 || code == 6 || code == 7) s += kSp + text1;
        else if (code == 8) s += kSp + Range(text1, text2);
        return s;
    };
    // In a custom-event condition the sub-field's parenthesis is still open.
    auto placePart = [&](bool insideEvent) {
        CString s;
        if (m_nSubField == 0) {
            s = insideEvent ? L") " : kSp;
        } else {
            CString level;
            level.FormatMessage(IDS_FILTER_LEVEL, (int)m_nSubField);
            s = CString(kSp) + (insideEvent ? L"" : L"(") + level + kSp;
        }
        s += Str(IDS_FILTER_TEXT_WORDS + code);
        s += kSp + (code == 8 ? Range(text1, text2) : text1);
        return s;
    };
    // The parentheses are tested before any string is loaded, because 0 and 1 are not string ids,
    // whereas the connectors' and fields' ids are.
    if (id == kCritOpen) return L"(";
    if (id == kCritClose) return L")";
    if (id == kCritOr || id == kCritAnd) return Str((UINT)id);

    const CString name = Str((UINT)id);
    if (id == 4800) {
        CString s = name;
        if (m_nSubField == 1) s += kSp + Str(IDS_FILTER_SURNAME) + kSp;
        else if (m_nSubField == 2) s += kSp + Str(IDS_FILTER_GIVEN_NAMES) + kSp;
        else s += kSp;
        s += Str(IDS_FILTER_NAME_WORDS + code);
        // Name operators are numbered differently from the text ones: 6 and 7 take no text, and
        // the range is 10.
        if (code <= 5 || code == 8 || code == 9) s += kSp + text1;
        else if (code == 10) s += kSp + Range(text1, text2);
        return s;
    }
    if (id == 4801 || id == 4829) {
        CString s = name + kSp + Str(IDS_FILTER_NUMBER_WORDS + code);
        if (code <= 1) s += kSp + texthelp::Number(m_nValue1);
        else if (code == 2) s += kSp + Range(texthelp::Number(m_nValue1), texthelp::Number(m_nValue2));
        return s;
    }
    // Text 1 is for display here; MatchCode compares the letter in value 1.
    if (IsOneOf(id, {4802, 4828, 4832})) return name + kSp + Str(IDS_FILTER_TEXT_WORDS + code) + kSp + text1;
    if (id == 4813 || id == 4835) {
        // A place condition keeps its level in the sub-field and 4777 in value 1.
        const int sub = m_nKind == kCritPlace && m_nValue1 == 4777 ? 4777 : m_nSubField;
        // For an event type (4781), text 1 stands in the parenthesis instead of the sub-field's
        // name.
        CString s = name + kSp + L"(" + (sub == 4781 ? text1 : SubFieldText(sub));
        // 4777 leaves the parenthesis open because placePart closes it, after the level if there
        // is one.
        if (sub != 4777) s += L") ";
        switch (sub) {
        case 4776: return s + datePart();
        case 4777: return s + placePart(true);
        case 4778: return s + textPart();
        case 4779: return s + YesNo(code, IDS_FILTER_YES, IDS_FILTER_NO) + kSp;
        // Codes 0 and 1 of the remaining sub-fields borrow the words of text codes 4 and 5.
        default: return s + Str(IDS_FILTER_TEXT_WORDS + 4 + code);
        }
    }
    if (IsOneOf(id, {4814, 4847, 4881, 4882, 4883})) return YesNo(code, IDS_FILTER_YES, IDS_FILTER_NO) + kSp + name;
    if (id == 4824 || id == 4833) {
        CString s = name;
        // Codes 4 to 7 look in a tagged section, with the tag in text 1. The text searched for is
        // in text 2, which codes 2, 3, 6 and 7 do not use.
        if (code >= 4 && code <= 7) s += CString(L" (") + text1 + L")";
        s += kSp + Str(IDS_FILTER_NOTES_WORDS + code);
        if (IsOneOf(code, {0, 1, 4, 5})) s += kSp + text2;
        return s;
    }
    if (id == 4825 || id == 4834)
        return name + L" (" + SubFieldText(m_nSubField) + L") " + (m_nSubField == 4759 ? datePart() : textPart());
    if (id == 4826) return name + kSp + Str(IDS_FILTER_TEXT_WORDS + 4 + code);
    if (id >= 4844 && id <= 4846) {
        // The counts have their own order, 0 equal, 1 less, 2 greater, as in EvaluateField; for
        // record numbers 0 is already "less".
        static const wchar_t* const kCompare[] = {L" = ", L" < ", L" > "};
        return name + (code >= 0 && code <= 2 ? kCompare[code] : L" ") + texthelp::Number(m_nValue1);
    }
    if (id == 4872) return YesNo(code, IDS_FILTER_YES_TEMPLE, IDS_FILTER_NO_TEMPLE) + kSp + Str(IDS_FILTER_BAPTISM_TEMPLE);
    if (IsOneOf(id, {4871, 4874, 4876, 4878, 4880}) || m_nKind == kCritTemple) {
        CString s = name + kSp + Str(IDS_FILTER_TEXT_WORDS + code);
        if (code <= 3) s += kSp + text1;
        return s;
    }
    // From here the value kind decides, so these tests must stay below the branches for single
    // ids, some of which also hold date or place conditions.
    if (m_nKind == kCritDate) return name + kSp + datePart();
    if (m_nKind == kCritPlace) return name + placePart(false);
    return name + kSp + textPart();
}
