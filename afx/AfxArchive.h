// afx/AfxArchive.h
// CArchive: the class library's binary archive over a CFile, storing or
// loading values, strings and objects with their run-time classes.
//
// Byte order is little-endian throughout. Encodings (this is the format of
// template files and binary profile values, so it is fixed):
//   BYTE/WORD/LONG/DWORD/int/UINT/double/LONGLONG  1/2/4/4/4/4/8/8 bytes
//   count     2 bytes; a count of 0xFFFF or more: FFFF then 4 bytes
//   string    FF, FFFE (UTF-16 marker), then the length in code units:
//             1 byte below 255; else FF and 2 bytes below 0xFFFE; else
//             FF FFFF and 4 bytes; then the UTF-16LE code units.
//             (Loading also takes the narrow form: the length alone, then
//             bytes in the ANSI code page.) Empty: FF FE FF 00.
//   object    2-byte tag:
//             0000          no object
//             FFFF          new class: schema (2), name length n (2), n
//                           ASCII bytes, then the object's own fields
//             8000 | i      class with map index i, then the object's fields
//             i < 7FFF      the object already archived with map index i
//             7FFF          a 4-byte index follows (80000000 | i for a class)
//   Map indexes start at 1 and go, in order of first appearance, to each
//   new class and each new object (the object after its class).
// Invariants:
//  (1) loading never reads past the data: a value that is not all there
//      throws CArchiveException::endOfFile, a bad tag or index badIndex,
//      an unknown class badClass, a non-versionable class stored with
//      another schema badSchema;
//  (2) a count or length read from the data is never trusted for an
//      allocation: elements are read one by one;
//  (3) the archive does not own its CFile; Close flushes a storing archive
//      and, for a loading one, puts the file position back after the last
//      byte consumed.
#ifndef KYV_AFX_AFXARCHIVE_H
#define KYV_AFX_AFXARCHIVE_H

#include "afx/AfxFile.h"
#include <type_traits>
#include <unordered_map>
#include <vector>

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();                   // closes (errors swallowed) unless aborted
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsBufferEmpty() const { return m_nCur == m_nLim; }
    CFile* GetFile() const { return m_pFile; }

    // Raw bytes: Read returns how many it got (fewer at the end of data).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort();                  // closes without writing what is buffered

    // Object archiving.
    void WriteObject(const CObject* pOb);
    // Reads an object record; the object must be of pClassRefRequested (or
    // derived) when that is given. New objects belong to the caller.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                             UINT* pSchema = nullptr, DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Schema of the versionable object being loaded (once; then (UINT)-1).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }
    // Registers an object that is archived by other means, so later
    // records can refer to it by index.
    void MapObject(const CObject* pOb);

    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);
    void WriteString(const CString& s);
    void ReadString(CString& s);

    // Fixed-width values.
    CArchive& operator<<(BYTE v);
    CArchive& operator<<(WORD v);
    CArchive& operator<<(LONG v);
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(int v) { return *this << (LONG)v; }
    CArchive& operator<<(UINT v) { return *this << (DWORD)v; }
    CArchive& operator<<(short v) { return *this << (WORD)v; }
    CArchive& operator<<(char v) { return *this << (BYTE)v; }
    // bool as one byte; a template so that no pointer slips in as a bool.
    template <class B, typename std::enable_if<std::is_same<B, bool>::value, int>::type = 0>
    CArchive& operator<<(B v) { return *this << (BYTE)(v ? 1 : 0); }
    CArchive& operator<<(LONGLONG v);
    CArchive& operator<<(ULONGLONG v) { return *this << (LONGLONG)v; }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(LONG& v);
    CArchive& operator>>(DWORD& v);
    CArchive& operator>>(int& v) { LONG l; *this >> l; v = (int)l; return *this; }
    CArchive& operator>>(UINT& v) { DWORD d; *this >> d; v = (UINT)d; return *this; }
    CArchive& operator>>(short& v) { WORD w; *this >> w; v = (short)w; return *this; }
    CArchive& operator>>(char& v) { BYTE b; *this >> b; v = (char)b; return *this; }
    CArchive& operator>>(bool& v) { BYTE b; *this >> b; v = b != 0; return *this; }
    CArchive& operator>>(LONGLONG& v);
    CArchive& operator>>(ULONGLONG& v) { LONGLONG l; *this >> l; v = (ULONGLONG)l; return *this; }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);

    CArchive& operator<<(const CString& s) { WriteString(s); return *this; }
    CArchive& operator<<(LPCWSTR psz) { WriteString(CString(psz)); return *this; }
    CArchive& operator>>(CString& s) { ReadString(s); return *this; }
    CArchive& operator<<(const CObject* pOb) { WriteObject(pOb); return *this; }
    CArchive& operator>>(CObject*& pOb) { pOb = ReadObject(nullptr); return *this; }
    CArchive& operator>>(const CObject*& pOb) { pOb = ReadObject(nullptr); return *this; }
    CArchive& operator<<(const CTime& t) { return *this << (LONGLONG)t.GetTime(); }
    CArchive& operator>>(CTime& t) { LONGLONG v; *this >> v; t = CTime(v); return *this; }
    CArchive& operator<<(const CTimeSpan& s) { return *this << (LONGLONG)s.GetTimeSpan(); }
    CArchive& operator>>(CTimeSpan& s) { LONGLONG v; *this >> v; s = CTimeSpan(v); return *this; }

private:
    struct LoadEntry {
        void* p;               // CRuntimeClass* or CObject*; null at index 0
        bool isClass;
        UINT schema;           // schema stored with a class
    };
    void FillBuffer(UINT nNeeded);          // loading: have nNeeded bytes or throw (1)
    const BYTE* Take(UINT n);               // loading: n bytes from the buffer
    BYTE* Room(UINT n);                     // storing: n bytes of buffer space
    void CheckLoading() const;
    void CheckStoring() const;
    void WriteTag(DWORD index, bool isClass);
    DWORD_PTR ReadStringLength(bool& bUnicode);
    [[noreturn]] void Throw(int cause) const;

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buf;
    UINT m_nCur = 0;                        // next byte in m_buf
    UINT m_nLim = 0;                        // end of valid bytes (loading)
    UINT m_nObjectSchema = (UINT)-1;
    DWORD m_nMapCount = 1;                  // next map index (storing)
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
};

#endif
