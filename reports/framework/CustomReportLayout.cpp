// reports/framework/CustomReportLayout.cpp
// See CustomReportLayout.h. Keeps its invariants (1)-(3).
#include "reports/framework/CustomReportLayout.h"

#include "afx/ByteOrder.h"
#include "base/FileIo.h"
#include "base/SafeReplace.h"
#include "base/SettingsFiles.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <memory>

// Gives the fields of a custom report their default widths and sort kinds, and turns a layout into
// the bytes of its file and back. Writing encodes the body and puts it behind a header made by the
// settings-file code; reading takes the name from the header, then decodes the body through a
// reader that checks its bounds. Encoder and decoder must go through the same parts in the same
// order, because the body has no tags. Decoding fills a local layout first, so the caller's layout
// changes only on success.
const int32_t CustomReportFields[] = {
    6000, 6001, 6052, 6002, 6053, 6054, 6003, 6004, 6005, 6058, 6057, 6006, 6007, 6061, 6008, 6062,
    6009, 6010, 6011, 6012, 6013, 6014, 6045, 6015, 6016, 6017, 6018, 6055, 6019, 6020, 6021, 6022,
    6023, 6024, 6025, 6056, 6026, 6027, 6028, 6029, 6063, 6030, 6031, 6044, 6046, 6047, 6048, 6049,
    6050, 6051, 6064, 6065, 6066, 6067, 6068, 6069, 6070, 6071, 6072, 6073, 6060, 0,
};

const int32_t CustomReportOrvFields[] = {
    6043, 6032, 6033, 6034, 6035, 6036, 6037, 6038, 6039, 6040, 6041, 6042, 0,
};

namespace {

// Default width and sort kind of the fields that have their own; every
// other field is 20 wide and compared as text.
struct FieldDefault {
    int width;
    uint8_t kind;
    std::vector<int32_t> ids;
};

const std::vector<FieldDefault>& FieldDefaults()
{
    static const std::vector<FieldDefault> table = {
        {25, kKeyName, {6000, 6001, 6007, 6008, 6019}},
        {40, kKeyName, {6010, 6012, 6014, 6018, 6021, 6023, 6025, 6049}},
        {20, kKeyName, {6045}},
        {14, kKeyName, {6039}},
        {15, kKeyDate, {6009, 6013, 6017, 6020, 6024, 6032, 6034, 6036, 6038, 6048, 6060}},
        {18, kKeyDate, {6011, 6022}},
        {8, kKeyNumber, {6004, 6015, 6028, 6029, 6063}},
        {12, kKeyNumber, {6006, 6030, 6031}},
        {50, kKeyNotes, {6026}},
        {8, kKeyText, {6003, 6027, 6043, 6044, 6046, 6061, 6062}},
        {10, kKeyText, {6002, 6005, 6052}},
        {12, kKeyText, {6016}},
        {14, kKeyText, {6033, 6035, 6037, 6040, 6041, 6042}},
        {25, kKeyText, {6073}},
    };
    return table;
}

// Searches the rows in order, so an id put into two rows would take the first. Null means the
// common default: 6009 is found in the row of width 15 compared as a date, while 6050 is in no row
// and its callers fall back to 20 and text.
const FieldDefault* DefaultOf(int32_t id)
{
    for (const FieldDefault& d : FieldDefaults())
        if (std::find(d.ids.begin(), d.ids.end(), id) != d.ids.end())
            return &d;
    return nullptr;
}

// ---- Body bytes ----

void PutWord(std::vector<uint8_t>& out, uint32_t v)
{
    // The cast keeps the low 16 bits, so a value must lie in 0..65535 to come back unchanged.
    uint8_t b[2];
    PutU16LE(b, (uint16_t)v);
    out.insert(out.end(), b, b + 2);
}

void PutTextField(std::vector<uint8_t>& out, const CString& text)
{
    const int units = text.GetLength();
    if (units == 0) {
        PutWord(out, 0);
        return;
    }
    // 0xFFFF / 2 - 1 is 32766 units; with the terminator that makes 32767 units or 65534 bytes,
    // the largest even count 16 bits can hold. Longer texts are cut here.
    const int keep = std::min(units, 0xFFFF / 2 - 1);   // the count is 16 bits
    // The count includes the terminator and is in bytes: a text of two characters gives (2 + 1) *
    // 2 = 6.
    PutWord(out, (uint32_t)(keep + 1) * 2);
    for (int i = 0; i < keep; ++i)
        PutWord(out, (uint16_t)text[i]);
    PutWord(out, 0);
}

// Reads the body's parts, refusing anything that leaves the buffer.
class BodyReader {
public:
    // The reader keeps the pointer and copies nothing, so the buffer must outlive it. m_at never
    // passes m_n, which AtEnd relies on.
    BodyReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    bool Byte(uint8_t& v)
    {
        if (m_at + 1 > m_n)
            return false;
        v = m_p[m_at++];
        return true;
    }
    bool Word(uint16_t& v)
    {
        if (m_at + 2 > m_n)
            return false;
        v = GetU16LE(m_p + m_at);
        m_at += 2;
        return true;
    }
    bool Text(CString& out)
    {
        uint16_t bytes = 0;
        if (!Word(bytes))
            return false;
        out.Empty();
        if (bytes == 0)
            return true;
        // An odd count cannot be whole UTF-16 units. From here on bytes is at least 2, so units -
        // 1 below cannot wrap.
        if (bytes % 2 != 0 || m_at + bytes > m_n)
            return false;
        const size_t units = bytes / 2;
        if (GetU16LE(m_p + m_at + 2 * (units - 1)) != 0)
            return false;   // no terminating U+0000
        std::wstring s;
        for (size_t i = 0; i + 1 < units; ++i)
            s += (wchar_t)GetU16LE(m_p + m_at + 2 * i);
        m_at += bytes;
        // Assigning from c_str() ends the text at its first U+0000, while m_at has already moved
        // past the full stored length.
        out = s.c_str();
        return true;
    }
    bool AtEnd() const { return m_at == m_n; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_at = 0;
};

} // namespace

CCustomReportLayout::CCustomReportLayout()
{
    name.LoadString(IDS_CUSTOM_REPORT);
}

bool CCustomReportLayout::HasMarriageField() const
{
    for (const CustomReportColumn& c : columns)
        if (IsMarriageField(c.fieldId))
            return true;
    for (const CustomReportSortKey& k : sortKeys)
        if (IsMarriageField(k.fieldId))
            return true;
    return false;
}

int GetDefaultColumnWidth(int32_t fieldId)
{
    const FieldDefault* d = DefaultOf(fieldId);
    return d ? d->width : 20;
}

uint8_t GetFieldKeyKind(int32_t fieldId)
{
    const FieldDefault* d = DefaultOf(fieldId);
    return d ? d->kind : (uint8_t)kKeyText;
}

bool IsMarriageField(int32_t id)
{
    switch (id) {
    case 6015: case 6016: case 6017: case 6018: case 6019:
    case 6029: case 6030: case 6038: case 6039: case 6042:
        return true;
    default:
        return false;
    }
}

bool FieldTakesValue(int32_t id)
{
    return id == kFieldNotes || (id >= kFieldUserEventFirst && id <= kFieldUserEventLast);
}

void LoadFieldCaption(int32_t fieldId, CString& out)
{
    // The longer id is tried first: field 6001 asks for string 6101, then for 6001 itself.
    if (!out.LoadString((UINT)fieldId + 100))
        out.LoadString((UINT)fieldId);
}

std::vector<uint8_t> EncodeCustomReportLayoutBody(const CCustomReportLayout& layout)
{
    // The layout's name is not part of the body; it travels in the file's header.
    std::vector<uint8_t> out;
    PutTextField(out, layout.text2);
    PutWord(out, (uint32_t)layout.columns.size());
    for (const CustomReportColumn& c : layout.columns) {
        PutWord(out, (uint32_t)c.fieldId);
        PutWord(out, (uint32_t)c.width);
        PutTextField(out, c.caption);
        PutTextField(out, c.value);
    }
    // Keys after the third are dropped without an error, since the decoder refuses a count above
    // three.
    const size_t keys = std::min(layout.sortKeys.size(), (size_t)kMaxCustomSortKeys);   // keeps (1)
    PutWord(out, (uint32_t)keys);
    for (size_t i = 0; i < keys; ++i) {
        const CustomReportSortKey& k = layout.sortKeys[i];
        PutWord(out, (uint32_t)k.fieldId);
        PutWord(out, (uint32_t)k.ascending);
        out.push_back(k.keyKind);
        PutTextField(out, k.value);
    }
    return out;
}

bool DecodeCustomReportLayoutBody(const uint8_t* data, size_t size, CCustomReportLayout& out)
{
    BodyReader r(data, size);
    CCustomReportLayout read;
    uint16_t count = 0;
    if (!r.Text(read.text2) || !r.Word(count))
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        CustomReportColumn c;
        uint16_t id = 0, width = 0;
        if (!r.Word(id) || !r.Word(width) || !r.Text(c.caption) || !r.Text(c.value))
            return false;
        c.fieldId = id;
        c.width = width;
        read.columns.push_back(c);
    }
    // The same variable now holds the number of sort keys; the column loop is done with it.
    if (!r.Word(count) || count > kMaxCustomSortKeys)
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        CustomReportSortKey k;
        uint16_t id = 0, ascending = 0;
        if (!r.Word(id) || !r.Word(ascending) || !r.Byte(k.keyKind) || !r.Text(k.value))
            return false;
        k.fieldId = id;
        k.ascending = ascending;
        read.sortKeys.push_back(k);
    }
    if (!r.AtEnd())
        return false;
    // The body carries no name, so the caller's name is kept through the assignment that follows.
    read.name = out.name;
    out = read;   // keeps (2)
    return true;
}

bool ReadCustomReportLayoutFile(const wchar_t* path, CCustomReportLayout& out)
{
    CFile file;
    // Denying writers keeps the file from changing between taking its length and reading it.
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite))
        return false;
    CString name;
    if (ReadSettingsFileName(file, &name) == 0)
        return false;
    std::vector<uint8_t> body;
    try {
        const ULONGLONG at = file.GetPosition(), length = file.GetLength();
        // The first test keeps the unsigned subtraction from wrapping; the second limits the
        // buffer to 16 MB before it is allocated.
        if (length < at || length - at > (1u << 24))
            return false;
        body.resize((size_t)(length - at));
        // An empty body skips the read and is then refused by the decoder, which needs at least
        // the first text's count.
        if (!body.empty() && file.Read(body.data(), (UINT)body.size()) != body.size())
            return false;
    } catch (CFileException* e) {
        // MFC throws file exceptions by pointer, so the handler has to delete them.
        e->Delete();
        return false;
    }
    CCustomReportLayout read;
    if (!DecodeCustomReportLayoutBody(body.data(), body.size(), read))
        return false;
    // Set after decoding, because the decoder leaves read with the default name from its
    // constructor.
    read.name = name;
    out = read;
    return true;
}

bool WriteCustomReportLayoutFile(const wchar_t* path, const CCustomReportLayout& layout)
{
    // The header as the settings files write it, made in a scratch file
    // beside the target and read back, then header and body replace the
    // target in one step (3).
    const std::wstring folder = FolderOf(path);
    wchar_t scratch[MAX_PATH + 16] = {};
    // With 0 as the number, Windows picks a unique name and creates the empty file, so every path
    // after this must delete it.
    if (!GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"lay", 0, scratch))
        return false;
    std::vector<uint8_t> bytes;
    bool ok = WriteSettingsFileHeader(scratch, layout.name, FALSE) == 0;
    if (ok) {
        CFile file;
        ok = file.Open(scratch, CFile::modeRead | CFile::typeBinary) != FALSE;
        if (ok) {
            try {
                bytes.resize((size_t)file.GetLength());
                ok = bytes.empty() || file.Read(bytes.data(), (UINT)bytes.size()) == bytes.size();
            } catch (CFileException* e) {
                e->Delete();
                ok = false;
            }
            // Closed before DeleteFileW, which would fail while this handle is open without delete
            // sharing.
            file.Close();
        }
    }
    // The header is in memory by now, so the scratch file goes whether or not the steps above
    // worked.
    DeleteFileW(scratch);
    if (!ok)
        return false;
    const std::vector<uint8_t> body = EncodeCustomReportLayoutBody(layout);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return fileio::OverwriteFileSafely(path, bytes.data(), bytes.size()) == 0;
}

CCustomReportLayout& CustomReportContextLayout()
{
    // The layout is not replaced once made, so the reference stays good until the program's
    // statics are destroyed.
    static std::unique_ptr<CCustomReportLayout> layout;
    if (!layout)
        layout = std::make_unique<CCustomReportLayout>();
    return *layout;
}
