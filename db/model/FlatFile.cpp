// db/model/FlatFile.cpp
// Flat object records (format and invariants in FlatFile.h).
#include "db/model/FlatFile.h"

// Stores objects one after another, each led by a tag word, with the class name written only when
// it differs from the previous object's. Writer and reader both keep that last name, so records
// must be read in the order they were written. Short reads set the damaged flag; ReadObject turns
// it into an exception, and ReadNextObject turns the exception into a null result.
BOOL CFlatFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_bDamaged = FALSE;
    // A truncated file holds no class header yet, so the first object written must bring its own.
    if ((nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate))
        m_lastClassName.Empty();   // keeps (1)
    return CFile::Open(lpszFileName, nOpenFlags, pError);
}

void CFlatFile::WriteWord(WORD value)
{
    uint8_t b[2];
    PutU16LE(b, value);
    Write(b, 2);
}

void CFlatFile::WriteLong(LONG value)
{
    uint8_t b[4];
    PutU32LE(b, (uint32_t)value);
    Write(b, 4);
}

void CFlatFile::WriteString(LPCWSTR text)
{
    const size_t n = text ? wcslen(text) : 0;
    WriteLong((LONG)n);
    // Unit by unit into little-endian bytes, in pieces.
    uint8_t buf[512];
    // The buffer takes 256 units, so a text of 300 goes out as 512 bytes and then 88.
    for (size_t i = 0; i < n;) {
        size_t k = 0;
        for (; k < sizeof buf / 2 && i < n; ++k, ++i)
            PutU16LE(buf + 2 * k, (uint16_t)text[i]);
        Write(buf, (UINT)(2 * k));
    }
}

BOOL CFlatFile::ReadExact(void* p, UINT n)
{
    if (Read(p, n) == n)
        return TRUE;
    m_bDamaged = TRUE;
    return FALSE;
}

BOOL CFlatFile::ReadWord(WORD& value)
{
    uint8_t b[2];
    if (!ReadExact(b, 2))
        return FALSE;
    value = GetU16LE(b);
    return TRUE;
}

BOOL CFlatFile::ReadLong(LONG& value)
{
    uint8_t b[4];
    if (!ReadExact(b, 4))
        return FALSE;
    value = (LONG)GetU32LE(b);
    return TRUE;
}

BOOL CFlatFile::ReadString(CString& text)
{
    LONG count;
    if (!ReadLong(count))
        return FALSE;
    // An empty string has no bytes after its count, and text is left as the caller passed it.
    if (count == 0)
        return TRUE;
    ULONGLONG left = GetLength() - GetPosition();
    // The count is in 16-bit units: a count of 10 needs 20 bytes, and with 19 left the string is
    // refused.
    if (count < 0 || (ULONGLONG)count * 2 > left) {
        m_bDamaged = TRUE;   // keeps (2): nothing allocated for a count the file cannot hold
        return FALSE;
    }
    std::vector<uint8_t> bytes((size_t)count * 2);
    if (!ReadExact(bytes.data(), (UINT)bytes.size()))
        return FALSE;
    std::wstring s((size_t)count, L'\0');
    for (LONG i = 0; i < count; ++i)
        s[(size_t)i] = (wchar_t)GetU16LE(&bytes[(size_t)i * 2]);
    text = CString(s);
    return TRUE;
}

CRuntimeClass* CFlatFile::FindRuntimeClassByName(LPCWSTR name)
{
    return name && *name ? CRuntimeClass::FromName(name) : nullptr;
}

void CFlatFile::WriteObject(const CObject* object)
{
    CRuntimeClass* cls = object ? object->GetRuntimeClass() : nullptr;
    IFlatFileRecord* record = dynamic_cast<IFlatFileRecord*>(const_cast<CObject*>(object));
    // Null objects and classes without the record interface write nothing, not even a tag.
    if (!cls || !record)
        return;
    CString name(cls->m_lpszClassName);
    if (name != m_lastClassName) {
        m_lastClassName = name;
        WriteWord(kTagNewClass);
        WriteString(name);
        WriteWord((WORD)(cls->m_wSchema & 0xFFFF));
    }
    // Follows a new class header as well, which is why the reader takes one more word after the
    // schema.
    WriteWord(kTagSameClass);
    record->WriteToFile(*this);
}

void CFlatFile::ThrowDamaged(int cause)
{
    m_bDamaged = TRUE;
    AfxThrowArchiveException(cause, GetFilePath());
}

void CFlatFile::ReadObject(CObject*& object)
{
    WORD tag;
    if (!ReadWord(tag))
        ThrowDamaged(CArchiveException::endOfFile);
    if (tag == kTagNone) {
        delete object;
        object = nullptr;
        return;
    }
    if (tag == kTagNewClass) {
        CString name;
        WORD schema, second;   // not checked: every class here has schema 1
        if (!ReadString(name) || !ReadWord(schema) || !ReadWord(second))
            ThrowDamaged(CArchiveException::endOfFile);
        if (name.IsEmpty())
            ThrowDamaged(CArchiveException::badClass);
        m_lastClassName = name;
    } else if (tag != kTagSameClass) {
        ThrowDamaged(CArchiveException::badIndex);
    }
    // After a same-class tag this is the name remembered from an earlier header.
    CRuntimeClass* cls = FindRuntimeClassByName(m_lastClassName);
    CObject* made = cls ? cls->CreateObject() : nullptr;
    IFlatFileRecord* record = dynamic_cast<IFlatFileRecord*>(made);
    if (!record) {
        delete made;   // keeps (3): no other class is made from a file
        return;
    }
    // Handed to the caller before its fields are read, so that ReadNextObject can delete it if
    // reading throws.
    object = made;
    record->ReadFromFile(*this);
    // Catches short reads inside ReadFromFile, which returns no result here.
    if (m_bDamaged)
        ThrowDamaged(CArchiveException::endOfFile);
}

CObject* CFlatFile::ReadNextObject()
{
    CObject* object = nullptr;
    try {
        // Ending at the last byte is a normal finish and leaves the damaged flag alone.
        if (m_hFile == hFileNull || GetPosition() >= GetLength())
            return nullptr;
        ReadObject(object);
    } catch (CException* e) {
        e->Delete();
        delete object;   // half read
        return nullptr;
    }
    return object;
}
