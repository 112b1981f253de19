// exchange/OldFileConverter.h
// COldFileConverter: converts a family file of version 3.x or 4.x into a
// new family file, record by record, keeping every record's number. The
// old file is read through COldFileReader and never written; the new file
// is made and filled through the K5_ functions and the record classes, on
// a storage-engine object of the converter's own (the program's open
// family file is not touched).
//
// States (each step names the function that performs it):
//   Asked      the old file is open and the user was asked (Host::Ask).
//   Named      the new path is chosen (Host::ChooseNewPath); when it is the
//              old path, the old file is renamed to a free copy name
//              "<name>(KYV4)<ext>" (MoveToCopyName) and read from there.
//   Converting the new file exists (CreateNewFile); the passes run
//              (repositories, sources, event types, records, header), each
//              polling the progress for a stop between records.
//   Finished   the new engine closed; the user pressed the final button
//              (Host::Finish). After a stop or a failure the new file is
//              deleted and the old one has its name back (Undo).
//              Otherwise, in place, the old copy goes to the Recycle Bin
//              unless something was lost on the way.
// Invariants:
//  (1) every record keeps its number: a deleted or unreadable old record
//      becomes a deleted record of the same number, on its free list;
//  (2) nothing is lost silently: a record that cannot be read or written, a
//      refused date and a chain cut where it came back on itself are
//      counted (Losses) and told at the end; with any loss the old file is
//      kept (in place under its copy name, named in the message);
//  (3) a stop or a failure leaves the old file exactly as it was, under its
//      own name, and no new file;
//  (4) the old file is never deleted without a Recycle Bin: when the shell
//      cannot move it there, the copy stays and the user is told where;
//  (5) a new file the disk refused (its creation, a record, the header) is
//      a failure, never a success: the user is told (IDS_OLD_WRITE_FAILED)
//      and (3) holds.
#ifndef KYV_EXCHANGE_OLDFILECONVERTER_H
#define KYV_EXCHANGE_OLDFILECONVERTER_H

#include "base/Progress.h"
#include "db/model/RecordKinds.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COldFileReader;
class CFamilyFile;
class IFileOpener;

// What the conversion could not carry over.
struct OldConversionLosses {
    int records = 0;   // records that could not be read or written
    int dates = 0;     // dates refused (not a date at all)
    int chains = 0;    // chains cut where they came back on themselves
    int Total() const { return records + dates + chains; }
};

// The user's side of a conversion: dialogs and the progress display.
class IOldFileConversionHost {
public:
    virtual ~IOldFileConversionHost() = default;
    // Dialog 419: convert this file? True for OK.
    virtual bool Ask(const std::wstring& oldPath, bool v4, int32_t liveIndividuals) = 0;
    // The save dialog: the new file's path (starting as the old path); false
    // when cancelled.
    virtual bool ChooseNewPath(std::wstring& path) = 0;
    // Dialog 471 is shown with these texts; the progress it offers (null:
    // none). The converter sets its status, range and position.
    virtual IProgress* BeginProgress(const std::wstring& newPath, const std::wstring& oldPath, bool v4,
                                     int32_t liveIndividuals, int32_t liveMarriages) = 0;
    // Message 8883 after Cancel: true (Yes) stops the conversion.
    virtual bool ConfirmStop() = 0;
    // The run is over: status 5913, the Cancel button becomes Close, a beep,
    // and the wait for that button; then the display goes.
    virtual void Finish() = 0;
    // A message to the user (the losses, where the old file was kept).
    virtual void Tell(const std::wstring& text) = 0;
    // Sends a file to the Recycle Bin (shell delete with undo, no
    // confirmation); false when it could not be done.
    virtual bool Recycle(const std::wstring& path) = 0;
};

class COldFileConverter {
public:
    explicit COldFileConverter(IOldFileConversionHost& host);
    ~COldFileConverter();
    COldFileConverter(const COldFileConverter&) = delete;
    COldFileConverter& operator=(const COldFileConverter&) = delete;

    // Converts the file; true when a new family file was made (its path:
    // NewPath()).
    bool Convert(const std::wstring& oldPath);
    const std::wstring& NewPath() const { return m_newPath; }
    // In place: the copy name the old file had during the run (and keeps,
    // when it could not go to the Recycle Bin or something was lost).
    const std::wstring& CopyPath() const { return m_copyPath; }
    bool KeptOldCopy() const { return m_keptCopy; }
    const OldConversionLosses& Losses() const { return m_losses; }
    // Kind of the old file: 102 (3.x) or 103 (4.x).
    int OldKind() const { return m_kind; }
    // The disk the new family file is made on (null: the engine's own);
    // tests put one in between that refuses writes.
    void SetFileOpener(IFileOpener* opener) { m_opener = opener; }

    // A free copy name for an in-place conversion: "<name>(KYV4)<ext>", or
    // "<name>(KYV4 n)<ext>" with the smallest n from 2 whose file does not
    // exist. Empty when none is free.
    static std::wstring FreeCopyName(const std::wstring& path);

private:
    bool MoveToCopyName();
    bool CreateNewFile();
    void RunPasses();
    void Undo();
    // Undo after a refused write, and the message that says so; false.
    bool FailWrite();
    bool StopRequested();
    void Step(int32_t current);

    // Keeps numbers: a record not made (made < 1) is stood in for by a blank
    // record of number n, listed for deletion at the end of its pass. False
    // (counted) when the new file gave another number.
    bool KeepNumber(RecordKind kind, int32_t n, int32_t& made, std::vector<int32_t>& deleted);
    // Deletes the stand-ins KeepNumber listed; a delete refused is a loss.
    void DeleteStandIns(RecordKind kind, const std::vector<int32_t>& numbers);
    // The passes (OldFileConverterPasses.cpp).
    void RepositoryPass();
    void SourcePass();
    void EventTypePass();
    void RecordsPass();
    void HeaderPass();

    IOldFileConversionHost& m_host;
    std::unique_ptr<COldFileReader> m_reader;
    std::unique_ptr<CFamilyFile> m_engine;
    CFamilyFile* m_previousEngine = nullptr;
    IFileOpener* m_opener = nullptr;   // not owned; null: the engine's own
    IProgress* m_progress = nullptr;
    std::wstring m_oldPath, m_newPath, m_copyPath;
    int m_kind = 0;
    bool m_inPlace = false;
    bool m_stopped = false;
    bool m_keptCopy = false;
    OldConversionLosses m_losses;
    std::vector<int32_t> m_eventTypeMap;   // old event-type number -> new, 0 none
    std::vector<uint8_t> m_liveSources;    // 1 for a live source number
    DWORD m_lastStep = 0;
    int m_sinceStep = 0;

};

// The program's entry: converts the older family file at path, with the
// program's dialogs; on success path becomes the new file's path and true
// is returned. quiet is passed on by the shell (a start-up conversion);
// the dialogs are shown either way.
bool ConvertOlderFamilyFile(std::wstring& path, bool quiet);

#endif
