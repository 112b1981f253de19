// db/model/PersistentFile.h
// CPersistentFile: a temporary sorted run of persistent objects. Objects
// are buffered in Compare order and written as one run, or a run is made by
// merging two others; the file-backed sorted lists stand on it.
//
// File: a 4-byte object count (little-endian) at offset 0, then that many
// flat object records (FlatFile.h).
//
// Lifecycle: the empty temp file exists from construction. It is filled once,
// by Flush (directly or through Add) or as the destination of Merge, and read
// sequentially with OpenAndRead and ReadNext, possibly after Seek.
//
// Invariants:
//  (1) the temp file is created new, never opening an existing file, with
//      the program's temp-file names (prefix "~") in the folder the temp
//      files choose;
//  (2) a file marked for deletion is removed by Merge once merged, and at
//      the latest when its object is destroyed; a kept file stays;
//  (3) merging prefers the second run's object on equal keys;
//  (4) merging several runs gives the run that merging them pairwise, level
//      by level, gives (an odd level padded with an empty run), object for
//      object, also where Compare calls two objects smaller than each other.
//
// Calls: CBufferedFlatFile, the temp-file names of base/TempFiles.h.
#ifndef KYV_DB_MODEL_PERSISTENTFILE_H
#define KYV_DB_MODEL_PERSISTENTFILE_H

#include <functional>
#include <vector>

#include "db/model/BufferedFlatFile.h"
#include "db/model/PersistentObject.h"

class CPersistentFile {
public:
    // A new empty temp file; the buffer is written when it holds capacity - 1
    // objects (never by itself for a capacity of 0 or 1).
    CPersistentFile(int capacity, BOOL deleteFile);
    // A reader of an existing run file, which it keeps.
    explicit CPersistentFile(LPCWSTR existingPath);
    ~CPersistentFile();
    CPersistentFile(const CPersistentFile&) = delete;
    CPersistentFile& operator=(const CPersistentFile&) = delete;

    // Creates a new empty temp file and returns its full path; empty when no
    // name could be had.
    static CString MakeTempName();

    // Takes the object into the buffer in sorted order; 1 while buffering,
    // 0 when the buffer was thereby written to the file.
    int Add(CPersistentObject* object);
    // Writes the buffered objects as the file's run (from the start) and
    // destroys them; FALSE when the file cannot be written.
    BOOL Flush();
    // Writes one object record to the open file; 0 for a null object.
    int WriteObject(CObject* object);
    // Opens for reading when closed, seeks unless position is -1, reads the
    // count at offset 0, and returns the first object read (the caller's).
    CObject* OpenAndRead(LONGLONG position);
    // The next object (the caller's), or null at the end, when closed, or
    // when the record cannot be read.
    CObject* ReadNext();
    // Writes the merge of two runs into this file; inputs marked for deletion
    // are deleted. 0 (also when an input is null or this file cannot be written).
    int Merge(CPersistentFile* first, CPersistentFile* second);
    // Called after each object a merge writes with the objects written and
    // the objects of all runs; false stops the merge.
    using MergeStep = std::function<bool(LONG written, LONG total)>;
    // Writes the merge of the runs into this file in one pass, as merging
    // them pairwise level by level would (4): each object is read once and
    // written once, however many runs there are. Inputs marked for deletion
    // are deleted. 0 when `step` stopped the merge (this file is then
    // removed) or this file cannot be opened; else 1 (a write that fails
    // ends the file where it failed, as Merge does).
    int MergeRuns(const std::vector<CPersistentFile*>& runs, const MergeStep& step);
    void Seek(LONGLONG position);
    // The file position, -1 when closed.
    LONGLONG GetPosition();
    // Closes and removes the file; raises CFileException when it cannot be removed.
    void DeleteFile();

    const CString& GetPath() const { return m_path; }
    LONG GetCount() const { return m_count; }
    BOOL IsWritten() const { return m_bWritten; }
    BOOL IsOpen() const { return m_file.m_hFile != CFile::hFileNull; }

private:
    void CloseFile();

    CString m_path;              // the temp file's full path
    int m_capacity;              // buffer limit: written at capacity - 1 objects
    BOOL m_bDelete;              // removed once merged into another, keeps (2)
    CBufferedFlatFile m_file;    // open or closed; read and written in blocks
    CPersistentArray m_buffer;   // objects added and not yet written, sorted; owned
    BOOL m_bWritten = FALSE;     // Flush has written the file
    LONG m_count = 0;            // objects in the file: set by Flush, read by OpenAndRead
};

#endif
