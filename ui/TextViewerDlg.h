// ui/TextViewerDlg.h
// The program's small notepad: modeless, top-level windows that show one
// text file each in a rich-edit field and let the user edit, find, save
// (in the file's own encoding), print and change the display font. Up to
// ten exist at once in the window table; the main frame deletes a viewer
// the user closed (message 0x809A).
// Invariants:
//  (1) a slot of the window table is empty or holds one viewer, and the
//      viewer's slot index names that slot (-1 until it is entered);
//  (2) opening never exceeds ten viewers: an empty slot, else the first
//      slot whose viewer lost its window, else the oldest viewer's slot
//      (smallest creation time, the first on equal times) is reused;
//  (3) the viewer saves in the encoding it loaded (UTF-16LE for a new or
//      untitled text); a failed save leaves the text in the field marked
//      as modified;
//  (4) a closing viewer only posts 0x809A to the main frame; it never
//      deletes itself. Without a main frame it destroys its window and the
//      next opening reclaims the slot (2);
//  (5) a viewer opened while a modal window of the program is up (the
//      main window disabled) comes to the front once, when the main
//      window is active again with no modal window up, so that the window
//      closing does not leave it behind the main window it hands the
//      activation back to; it never comes in front of a later modal window.
// Calls: ui/KyvDialog, ui/RichEditField, ui/TextFileCodec, ui/ScriptText,
// ui/LabelCtrl (wrapping), ui/FontDescription, ui/FileDialogU,
// ui/SelectionDialogs (find), ui/MessageBox, ui/AppServices.
#ifndef KYV_UI_TEXTVIEWERDLG_H
#define KYV_UI_TEXTVIEWERDLG_H

#include <string>

#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"
#include "text/TextFileCodec.h"
#include "winshim/PrivateMessages.h"

// Slots of the window table.
const int kTextViewerSlots = 10;

// Where the viewer's print loop draws: a printer's document and pages, or
// anything standing in for them (tests record metafile pages).
class CPrintPageSink {
public:
    virtual ~CPrintPageSink() = default;
    // The context to measure and draw on: the page's while one is open.
    virtual HDC GetDC() = 0;
    virtual bool StartDoc(const wchar_t* name) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual void EndDoc() = 0;
};

// A printer device context's own document and page calls.
class CPrinterPageSink : public CPrintPageSink {
public:
    explicit CPrinterPageSink(HDC dc, const wchar_t* outputFile = nullptr) : m_dc(dc), m_output(outputFile) {}
    HDC GetDC() override { return m_dc; }
    bool StartDoc(const wchar_t* name) override;
    bool StartPage() override { return ::StartPage(m_dc) > 0; }
    bool EndPage() override { return ::EndPage(m_dc) > 0; }
    void EndDoc() override { ::EndDoc(m_dc); }

private:
    HDC m_dc;                 // not owned
    const wchar_t* m_output;  // print-to-file name, or null
};

class CTextViewerDlg : public CKyvDialog {
    DECLARE_DYNAMIC(CTextViewerDlg)
public:
    explicit CTextViewerDlg(const wchar_t* path);
    ~CTextViewerDlg() override;

    CString m_strPath;               // empty for an untitled text
    std::wstring m_text;             // the text last loaded
    TextFileEncoding m_nEncoding = kTextUtf16;   // (3)
    DWORD m_dwCreated;               // tick count at construction, ms
    int m_nSlot = -1;                // (1)
    int m_bFrontPending = 0;         // (5): opened under a modal window, not yet brought forward
    HACCEL m_hAccel = nullptr;       // accelerator table 116 (shared, not destroyed)
    CFont m_displayFont;             // the field's font
    bool m_bFontCreated = false;
    CString m_strFind;               // remembered search text
    int m_bMatchCase = 0;
    int m_bWholeWord = 0;
    CHARRANGE m_savedSel = {0, 0};   // the field's selection while it lacks the focus
    int m_bPickerMark = 0;           // set when the character picker opened
    CRichEditField m_field;          // control 856, fills the client area

    // Reads the file of m_strPath into m_text (messages 3652, 3767); TRUE
    // on success. An empty path gives an empty text and TRUE.
    BOOL LoadFile();
    // Writes the field's text to m_strPath in the remembered encoding
    // (message 7120); TRUE on success.
    BOOL SaveFile();
    // IDNO when unmodified; else asks (7236): IDYES saves, a failed save
    // answers IDCANCEL.
    int QuerySave();
    void UpdateTitle();
    // Searches the remembered text from the selection's end; TRUE when
    // found (selected), else message 7293.
    BOOL FindNext();
    // Prints the field's text on the sink's pages; FALSE when the document
    // could not be started.
    BOOL PrintText(CPrintPageSink& sink);
    // Loads m_strPath and shows the text in the field.
    void LoadIntoField();

    BOOL OnInitDialog() override;
    void OnOK() override {}          // Enter belongs to the field
    void OnCancel() override;        // closing, (4)
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnComeForward(WPARAM, LPARAM);
    void OnNew();
    void OnOpen();
    void OnSave();
    void OnSaveAs();
    void OnPrint();
    void OnFind();
    void OnFindNext() { FindNext(); }
    void OnGoToLine();
    void OnFont();
    void OnInfo();
    void OnCharPicker();
    void OnUndo();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnDelete();
    void OnSelectAll();
    void OnContextHelp();
    LRESULT OnInitMenuPopupMsg(WPARAM wParam, LPARAM lParam);
    void DoDataExchange(CDataExchange* pDX) override;
    // Save: to the path, or as Save As without one; Save As: asks for a
    // path first. TRUE when the text was written.
    BOOL Save();
    BOOL SaveAs();
    void OnFieldKillFocus();
    void OnFieldSetFocus();
    DECLARE_MESSAGE_MAP()

public:
    // The display font from the notes-editor setting, in pixels of dc
    // (the notes editor uses it too, with the default character set so that
    // notes in any script find their glyphs).
    static BOOL CreateFontFromSetting(CFont& font, HDC dc, BYTE charset = ANSI_CHARSET);
};

class CGoToLineDlg : public CKyvDialog {
public:
    explicit CGoToLineDlg(CWnd* pParent);
    int m_nLine = -1;                // the number read; -1 for none
protected:
    void OnOK() override;
};

// Opens a viewer on the file (null or empty: an untitled text) in the
// window table (2); the viewer, or null when its window could not be made.
CTextViewerDlg* OpenTextViewer(const wchar_t* path);
// The viewer of a slot, or null.
CTextViewerDlg* GetTextViewer(int slot);
// The main frame's part of 0x809A: clears the viewer's slot when its index
// lies in 0..9 and deletes the viewer; returns 0.
LRESULT ReleaseTextViewer(CTextViewerDlg* pViewer);
// Deletes every viewer and empties the table (program end, tests).
void CloseAllTextViewers();
// The main frame's part of (5), on its activation: every viewer opened
// under a modal window is asked to come forward (it does so once the main
// window is active and enabled, after the activation has settled).
void BringPendingTextViewersForward();
// Opens the file in a viewer; always 1.
int ShowTextFile(const wchar_t* path);

#endif
