// reports/rtf/RTFObject.cpp
// See RTFObject.h.
#include "reports/rtf/RTFObject.h"

#include "reports/rtf/RTFOutputFile.h"

#include <cwchar>

// Moves report objects between memory and flat object files, gives containers their child handling
// and turns text into 7-bit RTF. Fields are found by position alone, so each ReadFromFile takes
// them in the order its WriteToFile wrote them, the in-table flag first. Storing a container uses
// it up: WriteList deletes the children once written, so RTF output from that instance has to come
// before. Children are read back through ReadChildObject, which raises an exception for one that
// cannot be made.
IMPLEMENT_SERIAL(CRTFObject, CPersistentObject, 1)
IMPLEMENT_SERIAL(CRTFCode, CRTFObject, 1)

void CRTFObject::WriteToFile(CFlatFile& file)
{
    file.WriteLong(m_bInTable);
}

void CRTFObject::ReadFromFile(CFlatFile& file)
{
    file.ReadLong(m_bInTable);
}

void CRTFObject::WriteRtf(CRTFDocument&, CRTFOutputFile&)
{
}

void CRTFObject::AddChild(CRTFObject* child)
{
    delete child;   // taken over by the call even where it has no place
}

void CRTFObject::WriteChildObject(CFlatFile& file, const CObject* object)
{
    if (object && object->GetRuntimeClass())
        file.WriteObject(object);
    else
        file.WriteWord(CFlatFile::kTagNone);
}

void CRTFObject::ReadChildObject(CFlatFile& file, CObject*& slot)
{
    // The tag is read ahead and the position put back, because a null result from ReadObject alone
    // cannot tell an absent object from one whose class could not be made.
    const ULONGLONG start = file.GetPosition();
    WORD tag = 0;
    if (!file.ReadWord(tag))
        AfxThrowArchiveException(CArchiveException::endOfFile, file.GetFilePath());
    file.Seek((LONGLONG)start, CFile::begin);
    CObject* made = nullptr;
    try {
        file.ReadObject(made);
    } catch (...) {
        // A partly read object belongs to nobody yet. The slot still holds its old object, since
        // it is replaced only after the checks below.
        delete made;
        throw;
    }
    if (tag != CFlatFile::kTagNone && !made)   // an unknown class, keeps (3)
        AfxThrowArchiveException(CArchiveException::badClass, file.GetFilePath());
    delete slot;
    slot = made;
}

// ---- Containers ---------------------------------------------------------------

CRTFContainer::CRTFContainer(CRTFObject* first, CRTFObject* second)
{
    AddChild(first);
    AddChild(second);
}

CRTFContainer::~CRTFContainer()
{
    delete m_pChildren;
}

void CRTFContainer::AddChild(CRTFObject* child)
{
    if (!m_pChildren)
        m_pChildren = new CPersistentArray;
    if (child)
        m_pChildren->Add(child);
}

CRTFObject* CRTFContainer::GetChild(int i) const
{
    // An index outside the list and an element that is not a CRTFObject both give null, so callers
    // test the result.
    return m_pChildren && i >= 0 && i < m_pChildren->GetSize()
               ? dynamic_cast<CRTFObject*>(m_pChildren->GetAt(i)) : nullptr;
}

void CRTFContainer::WriteChildren(CRTFDocument& doc, CRTFOutputFile& out, bool inTable)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CRTFObject* child = GetChild(i)) {
            // The flag is only raised here: with inTable false a child keeps the value it had, for
            // instance one read from a file.
            if (inTable)
                child->m_bInTable = 1;
            child->WriteRtf(doc, out);
        }
    }
}

void CRTFContainer::WriteEnclosed(CRTFDocument& doc, CRTFOutputFile& out, const wchar_t* open, bool inTable,
                                  const wchar_t* close)
{
    out.WriteString(open);
    WriteChildren(doc, out, inTable);
    out.WriteString(close);
}

void CRTFContainer::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    WriteList(file);
}

void CRTFContainer::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    ReadList(file);
}

void CRTFContainer::WriteList(CFlatFile& file)
{
    WriteChildObject(file, m_pChildren);
    delete m_pChildren;   // keeps (2)
    // Keeps the destructor from deleting the list again, and makes a second write give the tag 0.
    m_pChildren = nullptr;
}

void CRTFContainer::ReadList(CFlatFile& file)
{
    // The list record's own reader stops quietly at a child it cannot read;
    // its count, read ahead here, tells whether every child came back.
    const ULONGLONG start = file.GetPosition();
    WORD tag = 0;
    LONG count = 0;
    if (!file.ReadWord(tag))
        AfxThrowArchiveException(CArchiveException::endOfFile, file.GetFilePath());
    // A record that introduces its class has the name and two words before the count; they are
    // stepped over so that the count is read from the right place.
    if (tag == CFlatFile::kTagNewClass) {
        CString name;
        WORD schema = 0, second = 0;
        file.ReadString(name);
        file.ReadWord(schema);
        file.ReadWord(second);
    }
    if (tag != CFlatFile::kTagNone)
        file.ReadLong(count);
    file.Seek((LONGLONG)start, CFile::begin);
    ReadChildAs(file, m_pChildren);
    if (m_pChildren && m_pChildren->GetSize() != count)
        AfxThrowArchiveException(CArchiveException::badIndex, file.GetFilePath());
}

// ---- One string, raw code ----------------------------------------------------------

void CRTFStringObject::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    file.WriteString(m_text);
}

void CRTFStringObject::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    file.ReadString(m_text);
}

void CRTFCode::WriteRtf(CRTFDocument&, CRTFOutputFile& out)
{
    out.WriteString(m_text.GetString());
}

// ---- Escaping ------------------------------------------------------------------------

void AppendRtfUnicode(std::wstring& out, wchar_t ch)
{
    wchar_t buf[24];
    swprintf(buf, 24, L"\\u%d\\'3f", (int)(int16_t)(uint16_t)ch);
    out += buf;
}

void AppendRtfChar(std::wstring& out, wchar_t ch)
{
    if (ch < 0x80) {
        out += ch;
    } else if (ch >= 0xA0 && ch <= 0xFF) {
        // Code page 1252 holds U+00A0 to U+00FF at the same numbers.
        static const wchar_t digits[] = L"0123456789abcdef";
        out += L"\\'";
        out += digits[ch >> 4];
        out += digits[ch & 15];
    } else {
        // U+0080 to U+009F come here too, since code page 1252 has other characters at those
        // numbers.
        AppendRtfUnicode(out, ch);
    }
}

void AppendRtfEscaped(std::wstring& out, const wchar_t* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        const wchar_t ch = text[i];
        if (ch == L'\\' || ch == L'{' || ch == L'}') {
            out += L'\\';
            out += ch;
        } else {
            AppendRtfChar(out, ch);
        }
    }
}
