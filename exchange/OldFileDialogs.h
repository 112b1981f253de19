// exchange/OldFileDialogs.h
// The windows of the older-file conversion: the question dialog 419, the
// modeless progress dialog 471 (the conversion's IProgress), and the host
// that shows them, the save dialog and the messages for a run.
// Invariants:
//  (1) the progress dialog's Cancel only raises a flag, which the
//      converter reads between records; after the run the same button
//      (captioned Close) ends the final wait;
//  (2) the old file goes to the Recycle Bin only when the shell reports it
//      gone from its folder; anything else leaves it where it is.
#ifndef KYV_EXCHANGE_OLDFILEDIALOGS_H
#define KYV_EXCHANGE_OLDFILEDIALOGS_H

#include "exchange/OldFileConverter.h"
#include "lang/KyvRes.h"
#include "ui/KyvDialog.h"

class COldFileQuestionDlg : public CKyvDialog {
public:
    COldFileQuestionDlg() : CKyvDialog(IDD_OLD_FILE_QUESTION) {}
    std::wstring m_path;
    bool m_v4 = false;
    int32_t m_people = 0;
    BOOL OnInitDialog() override;
};

class COldFileProgressDlg : public CKyvDialog, public IProgress {
public:
    COldFileProgressDlg() : CKyvDialog(IDD_OLD_FILE_PROGRESS) {}
    // Creates and shows the window with its texts; FALSE when it cannot.
    BOOL CreateFor(CWnd* owner, const std::wstring& newPath, const std::wstring& oldPath, bool v4, int32_t people,
                   int32_t marriages);
    void SetRange(int low, int high) override;
    void SetPosition(int pos) override;
    void SetStatusId(UINT id) override;
    // Services the window; 1 once after Cancel was pressed (the button is
    // disabled until Resume).
    int IsCancelled() override;
    void Resume();
    // Status 5913, the button becomes Close, then waits until it is pressed.
    void WaitForClose();
    bool m_cancel = false;
    bool m_finished = false;
    bool m_closed = false;

protected:
    void OnCancel() override;
};

// Sends a file to the Recycle Bin (shell delete with undo, no confirmation,
// owner the main window); true only when the file has left its folder.
// Without a Recycle Bin on the file's drive nothing is deleted (false).
bool RecycleFile(const std::wstring& path);

// The host of a conversion run with the program's windows.
class COldFileWindowHost : public IOldFileConversionHost {
public:
    bool Ask(const std::wstring& oldPath, bool v4, int32_t liveIndividuals) override;
    bool ChooseNewPath(std::wstring& path) override;
    IProgress* BeginProgress(const std::wstring& newPath, const std::wstring& oldPath, bool v4,
                             int32_t liveIndividuals, int32_t liveMarriages) override;
    bool ConfirmStop() override;
    void Finish() override;
    void Tell(const std::wstring& text) override;
    bool Recycle(const std::wstring& path) override;

    COldFileProgressDlg* Progress() { return m_progress.get(); }

private:
    std::unique_ptr<COldFileProgressDlg> m_progress;
};

#endif
