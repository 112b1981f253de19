// db/model/FlatFile.h
// CFlatFile: the binary file of flat object records, the form in which
// report data, RTF documents and sorted entry lists keep objects that
// outgrow memory, and IFlatFileRecord, what an object kept there implements.
//
// Format (all values little-endian; no header of its own). A file, or a
// stretch of one, is a sequence of object records:
//   field                 size          meaning
//   tag                   2             0 no object; 1 a class name follows;
//                                       2 the object is of the last class named
//   name length           4 (tag 1)     UTF-16 units of the class name
//   class name            2 x length    the run-time class's name, no terminator
//   schema                2 (tag 1)     the class's schema (1 for every class here)
//   second tag            2 (tag 1)     always 2
//   object fields         ...           as the object's WriteToFile writes them
// A record whose class differs from the last class named in the file starts
// with 1, length, name, schema, 2; one of the same class starts with 2
// alone. Records nested inside an object change the last class too, in
// writing order. Writers never write tag 0; readers accept it.
// Field encodings: WriteWord 2 bytes, WriteLong 4 bytes, WriteString a
// 4-byte count of UTF-16 units then the units, no terminator.
//
// Invariants:
//  (1) the last class name is empty when the object is made and when a file
//      is opened to be written from scratch, so every new file names its
//      first record's class; it persists across other opens, so a reader
//      that seeks back into a stretch it has read resolves tag 2 as before;
//  (2) reads never pass the end of the file: a read that finds fewer bytes
//      than asked leaves its target unchanged and marks the file damaged;
//      a string count is checked against the bytes left before anything is
//      allocated;
//  (3) ReadObject makes objects only of registered classes that are flat
//      file records, and raises CArchiveException for a damaged record (a
//      short read, an unknown tag, an empty class name); the object it
//      already made is in the caller's pointer for the caller to destroy.
//
// Calls: the class library's file and run-time class list.
#ifndef KYV_DB_MODEL_FLATFILE_H
#define KYV_DB_MODEL_FLATFILE_H

#include "afx/afx.h"

class CFlatFile;

// The fields of an object kept in flat object files, written and read with
// the file's field encodings in the same order.
class IFlatFileRecord {
public:
    virtual void WriteToFile(CFlatFile& file) = 0;
    virtual void ReadFromFile(CFlatFile& file) = 0;

protected:
    ~IFlatFileRecord() = default;
};

class CFlatFile : public CFile {
public:
    enum : WORD { kTagNone = 0, kTagNewClass = 1, kTagSameClass = 2 };

    CFlatFile() = default;

    // Opens as CFile does, keeping (1); the damaged mark is cleared.
    BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Writes one object record; nothing for a null object, one without a
    // run-time class, or one that is not a flat-file record.
    void WriteObject(const CObject* object);
    void WriteObject(const CObject& object) { WriteObject(&object); }
    // Reads one object record into *object: tag 0 destroys the object held
    // there and leaves null; an unknown class leaves the pointer as it was
    // and reads nothing more; otherwise a new object of the class is stored
    // there and reads its fields. Raises CArchiveException, see (3).
    void ReadObject(CObject*& object);
    // The next object record's object (the caller's), or null when the file
    // is closed or at its end, or when the record names no class that can be
    // made or cannot be read (a half-read object is destroyed).
    CObject* ReadNextObject();

    void WriteWord(WORD value);
    void WriteLong(LONG value);
    void WriteString(LPCWSTR text);
    // FALSE (target unchanged, file marked damaged) when the file has fewer
    // bytes than asked.
    BOOL ReadWord(WORD& value);
    BOOL ReadLong(LONG& value);
    // A count of 0 leaves the target unchanged and succeeds.
    BOOL ReadString(CString& text);

    void SetLastClassName(LPCWSTR name) { m_lastClassName = name; }
    CString GetLastClassName() const { return m_lastClassName; }
    // Whether a read has come up short since the file was opened.
    BOOL IsDamaged() const { return m_bDamaged; }

    // The registered run-time class with exactly this name, or null.
    static CRuntimeClass* FindRuntimeClassByName(LPCWSTR name);

private:
    BOOL ReadExact(void* p, UINT n);
    [[noreturn]] void ThrowDamaged(int cause);

    CString m_lastClassName;   // class of the last record written or read with a class tag
    BOOL m_bDamaged = FALSE;   // a read came up short, keeps (2)
};

#endif
