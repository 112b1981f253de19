// db/model/Temple.cpp
// Temples and the temple table; see Temple.h for the temple string format.
// Invariants:
//  (1) every temple in the table has a non-empty code, and no two temples
//      share a code;
//  (2) a temple owns its closing date; it is null whenever the temple has
//      none.
// Calls: CDate for the dates, the collation for code matching, the
// language library for the temple strings, the program's message box.
#include "db/model/Temple.h"

#include "db/model/BuiltInTables.h"
#include "text/Collate.h"
#include "text/Unicode.h"
#include "dates/DateServices.h"
#include "lang/KyvRes.h"
#include "base/CoreServices.h"

#include <vector>

IMPLEMENT_SERIAL(CTemple, CKyvObject, 1)

namespace {

const int kTempleFieldCount = 6;

bool IsWhite(wchar_t ch) { return ch != 0 && UniIsSpace(ch); }

void ReportBadTempleField(int field, const wchar_t* templeString)
{
    CString msg;
    msg.Format(L"Invalid field %d in temple string %s", field, templeString);
    ShowMessage(msg, MB_OK | MB_ICONEXCLAMATION);
}

// Longest date text a temple string may hold.
int MaxTempleDateLength()
{
    return GetLanguageUI() == L"FR" ? 12 : 11;
}

} // namespace

// ---- CTemple ---------------------------------------------------------------

CTemple::CTemple() = default;

CTemple::CTemple(const wchar_t* templeString)
{
    ParseTempleString(templeString);
}

CTemple::CTemple(const CTemple& other)
    : CKyvObject()
{
    CopyFields(other);
}

CTemple::~CTemple() = default;

void CTemple::CopyFields(const CTemple& other)
{
    m_name = other.m_name;
    m_place = other.m_place;
    m_code = ParseCode(other.m_code);
    SetTwoLetterCode(other.m_twoLetterCode);
    m_openingDate = other.m_openingDate;
}

CKyvObject* CTemple::Clone() const
{
    return new CTemple(*this);
}

CTemple& CTemple::CopyFrom(const CTemple& other)
{
    if (this == &other) return *this;
    CKyvObject::CopyFrom(other);
    CopyFields(other);
    SetClosingDate(other.m_closingDate.get());   // keeps (2)
    return *this;
}

void CTemple::Clear()
{
    m_name.Empty();
    m_place.Empty();
    m_code.Empty();
    m_twoLetterCode.Empty();
    m_openingDate.Clear();
    m_closingDate.reset();
}

void CTemple::Serialize(CArchive& ar)
{
    CKyvObject::Serialize(ar);
    m_openingDate.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_name << m_place << m_code << m_twoLetterCode;
    } else {
        ar >> m_name >> m_place >> m_code >> m_twoLetterCode;
    }
}

void CTemple::SetTwoLetterCode(const wchar_t* text)
{
    CString s = CString(text).Left(2);
    int b = 0, e = s.GetLength();
    while (b < e && IsWhite(s[b])) ++b;
    while (e > b && IsWhite(s[e - 1])) --e;
    m_twoLetterCode = s.Mid(b, e - b);
}

void CTemple::SetClosingDate(const CDate* date)
{
    if (!date) {
        m_closingDate.reset();
        return;
    }
    if (date == m_closingDate.get()) return;
    if (!m_closingDate) m_closingDate.reset(new CDate);
    *m_closingDate = *date;
}

CString CTemple::ParseCode(const wchar_t* text)
{
    const wchar_t* p = text ? text : L"";
    while (IsWhite(*p)) ++p;
    int n = 0;
    while (n < 6 && p[n] && !IsWhite(p[n]) && p[n] != L'-') ++n;
    return CString(p, n);
}

int CTemple::WasOpenOn(const CDate& date) const
{
    if (m_openingDate.HasValue() && m_openingDate.CompareOrder(date) > 0) return 0;
    if (!m_closingDate || m_closingDate->CompareOrder(date) >= 0) return 1;
    return 0;
}

void CTemple::ParseTempleString(const wchar_t* templeString)
{
    Clear();
    if (!templeString) templeString = L"";
    std::vector<CString> fields = SplitResourceFields(templeString);
    if (fields.size() > size_t(kTempleFieldCount)) fields.resize(kTempleFieldCount);

    if (fields.size() < 3) {
        CString msg;
        msg.Format(L"Too few fields in temple string %s", templeString);
        ShowMessage(msg, MB_OK | MB_ICONEXCLAMATION);
    }
    const int maxDate = MaxTempleDateLength();
    for (size_t i = 0; i < fields.size(); ++i) {
        const CString& f = fields[i];
        bool ok = true;
        switch (i) {
        case 0:
            m_name = f;
            break;
        case 1:
            m_place = f;
            break;
        case 2:
            m_code = f;
            ok = f.GetLength() >= 3 && f.GetLength() <= 5;
            break;
        case 3:
            ok = f.GetLength() <= maxDate;
            m_openingDate.SetText(f);
            ok = ok && m_openingDate.HasValue() && !m_openingDate.IsTextOnly();
            break;
        case 4:
            ok = f.GetLength() <= 2;
            m_twoLetterCode = f.Left(2);
            break;
        case 5:
            if (f.IsEmpty()) break;
            ok = f.GetLength() <= maxDate;
            m_closingDate.reset(new CDate);
            m_closingDate->SetText(f);
            ok = ok && !m_closingDate->IsTextOnly() && m_closingDate->GetDay() != 0
                 && m_closingDate->GetMonth() != 0 && m_closingDate->GetYear() != 0;
            break;
        }
        if (!ok) ReportBadTempleField(int(i), templeString);
    }
}

int MatchTempleCode(const CTemple* temple, const CStringArray& codes)
{
    if (!temple) return 0;
    CString code = temple->GetCode();
    if (code.IsEmpty()) return 1;
    auto cutAtBlank = [](const CString& s) {
        int blank = s.Find(L' ');
        return blank < 0 ? s : s.Left(blank);
    };
    code = cutAtBlank(code);
    if (code.GetLength() < 3) return 0;
    static CCollator collator;   // made on first use, kept for the program's lifetime
    for (INT_PTR i = 0; i < codes.GetSize(); ++i)
        if (collator.Compare(code, cutAtBlank(codes[i]), false) == 0) return 1;
    return 0;
}

// ---- The temple table ------------------------------------------------------

namespace {

std::vector<std::unique_ptr<CTemple>>& TempleTable()
{
    static std::vector<std::unique_ptr<CTemple>> table;   // freed at exit; keeps (1)
    return table;
}

} // namespace

void LoadTempleTable()
{
    FreeTempleTable();
    auto& table = TempleTable();
    for (UINT id = IDS_TEMPLE_FIRST; id <= IDS_TEMPLE_LAST; ++id) {
        CString text;
        if (!text.LoadString(id)) break;
        std::unique_ptr<CTemple> temple(new CTemple(text));
        if (temple->GetCode().IsEmpty()) continue;
        bool replaced = false;
        for (auto& t : table) {
            if (t->GetCode() == temple->GetCode()) {
                t = std::move(temple);
                replaced = true;
                break;
            }
        }
        if (!replaced) table.push_back(std::move(temple));
    }
}

void FreeTempleTable()
{
    TempleTable().clear();
}

int GetTempleCount()
{
    return int(TempleTable().size());
}

const CTemple* GetTempleAt(int index)
{
    auto& table = TempleTable();
    return index >= 0 && size_t(index) < table.size() ? table[size_t(index)].get() : nullptr;
}

const CTemple* FindTempleByCode(const wchar_t* code)
{
    for (auto& t : TempleTable())
        if (t->GetCode() == code) return t.get();
    return nullptr;
}

CString GetTempleNameByCode(const wchar_t* code)
{
    CString key(code);
    const CTemple* found = nullptr;
    if (key.GetLength() == 2) {
        for (auto& t : TempleTable())
            if (t->GetTwoLetterCode() == key) { found = t.get(); break; }
    } else {
        found = FindTempleByCode(key);
    }
    return found ? found->GetName() : key;
}
