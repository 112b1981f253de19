// db/model/TempFileObjectStore.h
// CTempFileObjectStore: persistent objects kept in the order they were added
// in one temp file of flat object records, and read back in that order. The
// entry list reports, the citation list report and the RTF document use it.
//
// Invariants:
//  (1) the first add after construction, after a read start or after Clear
//      starts the file afresh, so only objects added after it are read back;
//  (2) a store whose file cannot be opened stores and reads nothing; read
//      errors end the reading instead of raising;
//  (3) with the delete flag the file is removed when the store goes;
//  (4) the file, once opened, stays open for reading and writing until the
//      store goes: starting afresh empties it in place, so a store that is
//      filled and read many times (a report's page lists) costs no file
//      creation per round.
//
// Calls: CFlatFile, CPersistentFile's temp names.
#ifndef KYV_DB_MODEL_TEMPFILEOBJECTSTORE_H
#define KYV_DB_MODEL_TEMPFILEOBJECTSTORE_H

#include "db/model/BufferedFlatFile.h"
#include "db/model/PersistentObject.h"

class CTempFileObjectStore : public CPersistentObject {
public:
    explicit CTempFileObjectStore(BOOL deleteFile);
    ~CTempFileObjectStore() override;

    // Writes the object (may be null: nothing written) as one record at the
    // end of the file, keeping (1).
    void Add(CObject* object);
    // Reopens the file for reading, seeks unless position is -1, and returns
    // the first object (the caller's); null when there is none or no file.
    CObject* GetFirst(LONGLONG position);
    // The next object (the caller's), or null at the end or on a read error.
    CObject* GetNext();
    // The file's position, -1 when it is closed.
    LONGLONG GetPosition();
    // Empties the store, keeping its file (4): reading finds nothing until
    // objects are added again.
    void Clear();

    const CString& GetFileName() const { return m_fileName; }
    LONG GetCount() const { return m_count; }

private:
    bool IsOpen() const { return m_file.m_hFile != CFile::hFileNull; }

    CString m_fileName;         // the temp file, made at construction
    BOOL m_bDelete;             // remove the file with the store
    // Empties the open file and forgets the last class written (1), (4).
    void Restart();

    CBufferedFlatFile m_file;   // opened by the first add (4); written and read in blocks
    BOOL m_bReopen = TRUE;      // the next add starts the file afresh
    LONG m_count = 0;           // objects in the file
};

#endif
