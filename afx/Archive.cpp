// afx/Archive.cpp
// CArchive: buffering, fixed-width values, counts, strings and the object
// and class records. The byte layout is described in AfxArchive.h; this
// file keeps its invariants (1) to (3).
#include "afx/AfxArchive.h"
#include "afx/ByteOrder.h"
#include <algorithm>
#include <cstring>

using namespace le;

namespace {

// Tags that open an object record. A short tag holds the index in its low 15 bits, with kClassTag
// set when it names a class. kNewClassTag and kBigObjectTag are reserved values, so a short index
// must stay below 0x7FFF.
const WORD kNullTag = 0x0000;
const WORD kNewClassTag = 0xFFFF;
const WORD kClassTag = 0x8000;
const WORD kBigObjectTag = 0x7FFF;
const DWORD kBigClassTag = 0x80000000;
// Keeps indexes clear of the kBigClassTag bit, so an index and its class mark can share one DWORD.
const DWORD kMaxMapCount = 0x3FFFFFFE;
const UINT kMaxClassName = 255;          // longer stored names are corrupt
const UINT kStringChunk = 32768;         // code units read per step, keeps (2)

} // namespace

// ================================================================ life cycle

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode)
{
    ASSERT(pFile);
    // The maximum is taken while the size is still signed, so a zero or negative nBufSize gives
    // 128 bytes. Take and Room rely on this: a fixed-width value of up to 8 bytes must fit into
    // the buffer in one piece.
    m_buf.resize((size_t)std::max(nBufSize, 128));
    m_loadArray.push_back(LoadEntry{nullptr, false, 0});   // index 0: no object
}

// Closes the archive if the owner has not. A library exception from the last flush is swallowed
// here, because a destructor must not throw, so a caller who needs to know that the final bytes
// were written must call Close itself.
CArchive::~CArchive()
{
    if (!m_pFile)
        return;
    if (m_nMode & bNoFlushOnDelete) {
        Abort();
        return;
    }
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
        m_pFile = nullptr;
    }
}

void CArchive::Close()
{
    // Once the file is detached, a second Close or the destructor has nothing left to do. The
    // CFile itself stays open and belongs to the caller.
    if (m_pFile)
        Flush();
    m_pFile = nullptr;
}

// Detaches without flushing: buffered output is dropped, and when loading the file position stays
// past the bytes read ahead.
void CArchive::Abort() { m_pFile = nullptr; }

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        // When storing, m_nCur is the number of bytes waiting. It is cleared before the write, so
        // if Write throws, a later Flush does not send the same bytes again.
        UINT n = m_nCur;
        m_nCur = 0;
        if (n)
            m_pFile->Write(m_buf.data(), n);
    } else {
        // Give back the bytes read ahead, so the file stands after the
        // last byte the archive consumed.
        if (m_nLim > m_nCur)
            m_pFile->Seek(-(LONGLONG)(m_nLim - m_nCur), CFile::current);
        m_nCur = m_nLim = 0;
    }
}

[[noreturn]] void CArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, m_pFile ? (LPCWSTR)m_pFile->GetFilePath() : nullptr);
}

void CArchive::CheckLoading() const
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const
{
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
}

// ================================================================ bytes

void CArchive::FillBuffer(UINT nNeeded)
{
    // A larger request could never be met, as the bytes must lie together in the buffer.
    ASSERT(nNeeded <= m_buf.size());
    if (m_nLim - m_nCur >= nNeeded)
        return;
    UINT have = m_nLim - m_nCur;
    // Moves the unread tail to the front to make room behind it. With 3 bytes left and 4 needed,
    // the 3 move to offset 0 and the file fills from offset 3. The ranges may overlap, hence
    // memmove.
    memmove(m_buf.data(), m_buf.data() + m_nCur, have);
    m_nCur = 0;
    m_nLim = have;
    // Read may deliver less than asked, so it repeats until nNeeded bytes are there. Only a read
    // of zero bytes counts as the end of the file.
    while (m_nLim < nNeeded) {
        UINT got = m_pFile->Read(m_buf.data() + m_nLim, (UINT)m_buf.size() - m_nLim);
        if (got == 0)
            Throw(CArchiveException::endOfFile);
        m_nLim += got;
    }
}

// Consumes n bytes and returns where they lie in the buffer. The pointer holds only until the next
// read, which may move or replace the buffer's contents.
const BYTE* CArchive::Take(UINT n)
{
    CheckLoading();
    FillBuffer(n);
    const BYTE* p = m_buf.data() + m_nCur;
    m_nCur += n;
    return p;
}

// Reserves n bytes for the caller to fill. They count as written at once, so they must be filled
// before the next Room or Flush. n must not exceed the buffer size; Write sends larger blocks
// around it.
BYTE* CArchive::Room(UINT n)
{
    CheckStoring();
    if (m_buf.size() - m_nCur < n)
        Flush();
    BYTE* p = m_buf.data() + m_nCur;
    m_nCur += n;
    return p;
}

// Unlike Take, this does not throw at the end of the file but returns the shorter count, which
// callers must compare with what they asked for.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_nCur == m_nLim) {
            m_nCur = m_nLim = 0;
            // Buffered bytes are used up first, so order is kept. With a 4096-byte buffer holding
            // 100 unread bytes, a read of 10000 copies those 100 and then asks the file directly
            // for 9900.
            if (nMax - done >= m_buf.size()) {       // large read: straight from the file
                UINT got = m_pFile->Read(out + done, nMax - done);
                if (got == 0)
                    break;
                done += got;
                continue;
            }
            UINT got = m_pFile->Read(m_buf.data(), (UINT)m_buf.size());
            if (got == 0)
                break;
            m_nLim = got;
        }
        UINT n = std::min(nMax - done, m_nLim - m_nCur);
        memcpy(out + done, m_buf.data() + m_nCur, n);
        m_nCur += n;
        done += n;
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    if (nMax == 0)
        return;
    if (nMax >= m_buf.size()) {
        // Bytes already waiting must reach the file before the block that bypasses the buffer.
        Flush();
        m_pFile->Write(lpBuf, nMax);
        return;
    }
    memcpy(Room(nMax), lpBuf, nMax);
}

// ================================================================ values

CArchive& CArchive::operator<<(BYTE v) { *Room(1) = v; return *this; }
CArchive& CArchive::operator<<(WORD v) { PutU16LE(Room(2), v); return *this; }
CArchive& CArchive::operator<<(LONG v) { PutU32LE(Room(4), (uint32_t)v); return *this; }
CArchive& CArchive::operator<<(DWORD v) { PutU32LE(Room(4), v); return *this; }
CArchive& CArchive::operator<<(LONGLONG v) { PutU64LE(Room(8), (uint64_t)v); return *this; }

CArchive& CArchive::operator<<(float v)
{
    // The bit pattern is copied into an integer of the same size, so floating-point values go
    // through the same byte-order helpers as integers, without rounding.
    uint32_t bits;
    memcpy(&bits, &v, 4);
    PutU32LE(Room(4), bits);
    return *this;
}

CArchive& CArchive::operator<<(double v)
{
    uint64_t bits;
    memcpy(&bits, &v, 8);
    PutU64LE(Room(8), bits);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& v) { v = *Take(1); return *this; }
CArchive& CArchive::operator>>(WORD& v) { v = GetU16LE(Take(2)); return *this; }
CArchive& CArchive::operator>>(LONG& v) { v = (LONG)GetU32LE(Take(4)); return *this; }
CArchive& CArchive::operator>>(DWORD& v) { v = GetU32LE(Take(4)); return *this; }
CArchive& CArchive::operator>>(LONGLONG& v) { v = (LONGLONG)GetU64LE(Take(8)); return *this; }

CArchive& CArchive::operator>>(float& v)
{
    uint32_t bits = GetU32LE(Take(4));
    memcpy(&v, &bits, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& v)
{
    uint64_t bits = GetU64LE(Take(8));
    memcpy(&v, &bits, 8);
    return *this;
}

// ================================================================ counts, strings

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    // 0xFFFF is the escape for the long form, so 65534 takes two bytes while 65535 takes six: the
    // escape and then a DWORD.
    if (dwCount < 0xFFFF) {
        *this << (WORD)dwCount;
    } else {
        *this << (WORD)0xFFFF;
        *this << (DWORD)dwCount;
    }
}

DWORD_PTR CArchive::ReadCount()
{
    WORD w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD d;
    *this >> d;
    return d;
}

void CArchive::WriteString(const CString& s)
{
    DWORD n = (DWORD)s.GetLength();
    *this << (BYTE)0xFF << (WORD)0xFFFE;        // UTF-16 marker
    // The WORD form stops below 0xFFFE because the reader takes that value after 0xFF as the
    // UTF-16 marker. A length of 300 is stored as 0xFF and the WORD 300; 65534 already needs the
    // DWORD form. An empty string is the marker and a zero byte, four bytes in all.
    if (n < 0xFF) {
        *this << (BYTE)n;
    } else if (n < 0xFFFE) {
        *this << (BYTE)0xFF << (WORD)n;
    } else {
        *this << (BYTE)0xFF << (WORD)0xFFFF << n;
    }
    const wchar_t* p = s.GetString();
    for (DWORD i = 0; i < n; ++i)
        *this << (WORD)p[i];
}

// Reads the length prefix; bUnicode tells whether the UTF-16 marker came.
DWORD_PTR CArchive::ReadStringLength(bool& bUnicode)
{
    bUnicode = false;
    // Runs once for narrow text and twice for UTF-16 text: the first round meets the marker, the
    // second reads the real length.
    for (;;) {
        BYTE b;
        *this >> b;
        if (b < 0xFF)
            return b;
        WORD w;
        *this >> w;
        if (w == 0xFFFE) {
            if (bUnicode)                        // the marker only once
                Throw(CArchiveException::genericException);
            bUnicode = true;
            continue;
        }
        if (w < 0xFFFF)
            return w;
        DWORD d;
        *this >> d;
        return d;
    }
}

void CArchive::ReadString(CString& s)
{
    bool bUnicode;
    DWORD_PTR n = ReadStringLength(bUnicode);
    std::wstring text;
    if (bUnicode) {
        // Read in chunks: a damaged length fails at the end of the data
        // instead of asking for a huge block first.
        for (DWORD_PTR done = 0; done < n;) {
            UINT step = (UINT)std::min<DWORD_PTR>(n - done, kStringChunk);
            size_t old = text.size();
            text.resize(old + step);
            for (UINT i = 0; i < step; ++i)
                text[old + i] = (wchar_t)GetU16LE(Take(2));
            done += step;
        }
    } else {
        // Narrow text is converted only after all its bytes are collected, so a multi-byte
        // character lying across two chunks is not split.
        std::string bytes;
        for (DWORD_PTR done = 0; done < n;) {
            UINT step = (UINT)std::min<DWORD_PTR>(n - done, kStringChunk);
            size_t old = bytes.size();
            bytes.resize(old + step);
            if (Read(&bytes[old], step) != step)
                Throw(CArchiveException::endOfFile);
            done += step;
        }
        if (!bytes.empty()) {
            // The first call only measures. As the byte count is passed explicitly, the result has
            // no terminator to remove.
            int w = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
            text.resize((size_t)w);
            ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), (int)bytes.size(), &text[0], w);
        }
    }
    // Assigned last, so s keeps its old text when reading throws.
    s = CString(text);
}

// ================================================================ classes, objects

void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLen = (WORD)strlen(m_lpszClassName);
    // The versionable flag is stripped, so the file holds the plain schema number that ReadClass
    // compares.
    ar << (WORD)(m_wSchema & ~VERSIONABLE_SCHEMA) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema, nLen;
    ar >> wSchema >> nLen;
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    // Returns before the name is read, leaving the archive in the middle of the record; ReadClass
    // answers the null with badClass.
    if (nLen == 0 || nLen > kMaxClassName)
        return nullptr;
    char name[kMaxClassName + 1];
    if (ar.Read(name, nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    name[nLen] = '\0';
    return FromName(name);
}

void CArchive::WriteTag(DWORD index, bool isClass)
{
    // Index 5 is written as 0x0005 for an object and 0x8005 for a class. Index 40000 (0x9C40)
    // becomes 0x7FFF followed by 0x00009C40 or 0x80009C40. At 0x7FFF the short forms would equal
    // kBigObjectTag and kNewClassTag, so the long form starts there.
    if (index < kBigObjectTag) {
        *this << (WORD)(isClass ? (kClassTag | index) : index);
    } else {
        *this << kBigObjectTag;
        *this << (DWORD)(isClass ? (kBigClassTag | index) : index);
    }
}

// Gives an index to an object that does not pass through WriteObject or ReadObject. Storing and
// loading must do this at the same point of the sequence, or all later indexes shift.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        if (pOb && m_storeMap.find(pOb) == m_storeMap.end())
            m_storeMap[pOb] = m_nMapCount++;
    } else {
        m_loadArray.push_back(LoadEntry{const_cast<CObject*>(pOb), false, 0});
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    ASSERT(pClassRef);
    if (pClassRef->m_wSchema == 0xFFFF)        // not serialisable
        Throw(CArchiveException::badClass);
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, true);
        return;
    }
    if (m_nMapCount > kMaxMapCount)
        Throw(CArchiveException::badIndex);
    *this << kNewClassTag;
    pClassRef->Store(*this);
    // Classes and objects share one numbering. The class takes its index after its record and
    // before the object that caused it, the order in which ReadClass and ReadObject fill
    // m_loadArray.
    m_storeMap[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (!pOb) {
        *this << kNullTag;
        return;
    }
    // Objects are recognised by address, so a stored object must stay alive until the archive is
    // finished; another one created at the same address would be written as a reference to it.
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, false);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    if (m_nMapCount > kMaxMapCount)
        Throw(CArchiveException::badIndex);
    // Numbered before Serialize, so an object that leads back to itself writes a reference instead
    // of recursing without end.
    m_storeMap[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckLoading();
    WORD tag;
    *this >> tag;
    DWORD obTag;
    if (tag == kBigObjectTag) {
        *this >> obTag;
    } else {
        // Widens a short tag to the long layout, so both forms share the checks below: 0x8005
        // becomes 0x80000005.
        obTag = (tag & kClassTag) ? (kBigClassTag | (tag & 0x7FFF)) : tag;
    }
    CRuntimeClass* pClass = nullptr;
    UINT schema = (UINT)-1;
    // Must be tested before the class bit, which 0xFFFF also has set.
    if (tag == kNewClassTag) {
        pClass = CRuntimeClass::Load(*this, &schema);
        if (!pClass)
            Throw(CArchiveException::badClass);
        // A versionable class accepts any stored schema and sorts it out in Serialize through
        // GetObjectSchema; other classes need an exact match.
        if (!(pClass->m_wSchema & VERSIONABLE_SCHEMA) && (pClass->m_wSchema & 0xFFFF) != schema)
            Throw(CArchiveException::badSchema);
        if (m_loadArray.size() > kMaxMapCount)
            Throw(CArchiveException::badIndex);
        m_loadArray.push_back(LoadEntry{pClass, true, schema});
    } else if (obTag & kBigClassTag) {
        DWORD i = obTag & ~kBigClassTag;
        // The index comes from the file: it must lie within the table and name a class entry, as
        // the cast below depends on it.
        if (i == 0 || i >= m_loadArray.size() || !m_loadArray[i].isClass)
            Throw(CArchiveException::badIndex);
        pClass = static_cast<CRuntimeClass*>(m_loadArray[i].p);
        schema = m_loadArray[i].schema;
    } else {
        // An object reference (or no object): no class.
        if (pObTag)
            *pObTag = obTag;
        if (pSchema)
            *pSchema = schema;
        return nullptr;
    }
    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass);
    if (pSchema)
        *pSchema = schema;
    if (pObTag)
        *pObTag = obTag;
    return pClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT schema;
    DWORD obTag;
    CRuntimeClass* pClass = ReadClass(pClassRefRequested, &schema, &obTag);
    if (!pClass) {
        // Without a class, obTag is an object index. The null tag takes this path too: index 0 is
        // the empty entry made by the constructor, so null is returned.
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass)
            Throw(CArchiveException::badIndex);
        CObject* pOb = static_cast<CObject*>(m_loadArray[obTag].p);
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            Throw(CArchiveException::badClass);
        return pOb;
    }
    CObject* pOb = pClass->CreateObject();
    if (!pOb)
        Throw(CArchiveException::badClass);
    // The object is mapped before its fields are read, so records inside
    // it can refer back to it.
    size_t index = m_loadArray.size();
    m_loadArray.push_back(LoadEntry{pOb, false, 0});
    // Objects read inside this one set their own schema, so the outer value is kept and put back
    // on both ways out.
    UINT savedSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        m_loadArray[index].p = nullptr;   // the half-read object goes away
        delete pOb;
        m_nObjectSchema = savedSchema;
        throw;
    }
    m_nObjectSchema = savedSchema;
    return pOb;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring()) {
        WriteClass(pClassRef);
    } else {
        UINT schema;
        // A null here means that the stream held an object reference or a null tag where a class
        // was expected.
        if (!ReadClass(pClassRef, &schema))
            Throw(CArchiveException::badClass);
        m_nObjectSchema = schema;
    }
}

// Hands the schema out once: a second call returns (UINT)-1, so Serialize must keep the value if
// it needs it again.
UINT CArchive::GetObjectSchema()
{
    UINT n = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return n;
}
