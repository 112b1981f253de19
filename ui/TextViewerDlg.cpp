// ui/TextViewerDlg.cpp
// The text viewer windows and their window table (see TextViewerDlg.h,
// (1) to (4)).
#include "ui/TextViewerDlg.h"
#include "base/FileIo.h"
#include "base/ScopedHandles.h"

#include <commdlg.h>
#include <cwchar>
#include <htmlhelp.h>
#include <new>

#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/FileDialogU.h"
#include "ui/FontDescription.h"
#include "ui/LabelCtrl.h"
#include "ui/MessageBox.h"
#include "text/ScriptText.h"
#include "ui/SelectionDialogs.h"
#include "base/TempFiles.h"

// Shows text files in modeless windows that share a table of a fixed number of slots, g_viewers.
// OpenTextViewer picks a slot and creates the dialog, whose OnInitDialog loads the file into the
// rich-edit field; LoadFile also sets the encoding that SaveFile later writes with. New, Open and
// closing pass through QuerySave first, and a cancel there stops them. Closing posts a message to
// the main frame, and ReleaseTextViewer is the matching step that frees the slot and deletes the
// object. PrintText draws through a page sink, so it works without knowing the device.
IMPLEMENT_DYNAMIC(CTextViewerDlg, CKyvDialog)

namespace {

// The table owns its viewers. An entry can outlast its window: it then holds an object without a
// window until OpenTextViewer reuses the slot.
CTextViewerDlg* g_viewers[kTextViewerSlots] = {};   // keeps (1)
const UINT kMsgComeForward = WM_APP + 0x41;   // posted to a viewer: (5), come forward now if you may

// The wait cursor for the time of one load or save.
class WaitCursor {
public:
    // SetCursor returns the cursor it replaces, which the destructor puts back, so early returns
    // in LoadFile and SaveFile restore it too.
    WaitCursor() : m_previous(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(m_previous); }
private:
    HCURSOR m_previous;
};

// A message of the viewer with the path (or another text) put in, owned
// by the viewer and titled with the application title.
int ViewerMessage(HWND owner, UINT id, const wchar_t* insert, UINT type)
{
    CString text, caption;
    // The text's %1 is replaced by the insert; a null insert becomes an empty text, since the call
    // needs a string.
    AfxFormatString1(text, id, insert ? insert : L"");
    caption.LoadString(IDS_APP_TITLE);
    return ShowMessageBox(owner, text, caption, type);
}

CString LoadFilter()
{
    CString filter;
    filter.LoadString(IDS_TEXT_FILE_FILTER);
    return filter;
}

} // namespace

// ---- printer sink -------------------------------------------------------

bool CPrinterPageSink::StartDoc(const wchar_t* name)
{
    // A null m_output sends the job to the device itself. StartDocW returns a job number above
    // zero on success.
    DOCINFOW di = {sizeof di};
    di.lpszDocName = name;
    di.lpszOutput = m_output;
    return ::StartDocW(m_dc, &di) > 0;
}

// ---- the viewer ---------------------------------------------------------

BEGIN_MESSAGE_MAP(CTextViewerDlg, CKyvDialog)
    ON_WM_SIZE()
    ON_MESSAGE(kMsgComeForward, OnComeForward)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMsg)
    ON_COMMAND(ID_VIEWER_NEW, OnNew)
    ON_COMMAND(ID_VIEWER_OPEN, OnOpen)
    ON_COMMAND(ID_VIEWER_SAVE, OnSave)
    ON_COMMAND(ID_VIEWER_SAVE_AS, OnSaveAs)
    ON_COMMAND(ID_VIEWER_PRINT, OnPrint)
    ON_COMMAND(ID_VIEWER_FIND, OnFind)
    ON_COMMAND(ID_VIEWER_FIND_NEXT, OnFindNext)
    ON_COMMAND(ID_VIEWER_GO_TO_LINE, OnGoToLine)
    ON_COMMAND(ID_VIEWER_FONT, OnFont)
    ON_COMMAND(ID_VIEWER_INFO, OnInfo)
    ON_COMMAND(ID_VIEWER_CHAR_PICKER, OnCharPicker)
    ON_COMMAND(ID_VIEWER_CONTEXT_HELP, OnContextHelp)
    ON_COMMAND(ID_VIEWER_DELETE, OnDelete)
    ON_COMMAND(ID_EDIT_CMD_UNDO, OnUndo)
    ON_COMMAND(ID_EDIT_CMD_CUT, OnCut)
    ON_COMMAND(ID_EDIT_CMD_COPY, OnCopy)
    ON_COMMAND(ID_EDIT_CMD_PASTE, OnPaste)
    ON_COMMAND(ID_EDIT_CMD_SELECT_ALL, OnSelectAll)
    ON_CONTROL(EN_KILLFOCUS, IDC_TEXT_FIELD, OnFieldKillFocus)
    ON_CONTROL(EN_SETFOCUS, IDC_TEXT_FIELD, OnFieldSetFocus)
END_MESSAGE_MAP()

CTextViewerDlg::CTextViewerDlg(const wchar_t* path)
    : CKyvDialog(), m_strPath(path ? path : L""), m_dwCreated(::GetTickCount())
{
    // The rich-edit window class must exist before the dialog template is turned into a window,
    // and the constructor runs before Create.
    LoadRichEditLibrary();
}

CTextViewerDlg::~CTextViewerDlg()
{
    // Destroyed here, while this class's members still exist; left to the base class destructor,
    // the window would outlive m_field and m_displayFont.
    if (m_hWnd)
        DestroyWindow();   // the field lets go of the display font first
    m_displayFont.DeleteObject();
}

void CTextViewerDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_TEXT_FIELD, m_field);
}

BOOL CTextViewerDlg::CreateFontFromSetting(CFont& font, HDC dc, BYTE charset)
{
    CString face;
    int pixels = 0, weight = FW_NORMAL;
    BYTE italic = 0;
    std::wstring desc = GetNotesEditFontSetting();
    // The values set above are the starting ones handed to the parser. It gets the DC because the
    // size comes back in that device's pixels.
    ParseFontDescription(desc.c_str(), face, &pixels, &weight, &italic, dc);
    // A CFont can hold only one handle, so one from an earlier call goes first.
    font.DeleteObject();
    // A negative height asks for the character height; a positive one would mean the cell height,
    // with the internal leading, and give smaller letters.
    return font.CreateFont(-pixels, 0, 0, 0, weight, italic ? TRUE : FALSE, FALSE, FALSE, charset,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

BOOL CTextViewerDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    m_pHelpOwner = this;
    HINSTANCE module = AfxGetResourceHandle();
    if (HICON icon = (HICON)::LoadImageW(module, MAKEINTRESOURCEW(IDI_TEXT_VIEWER), IMAGE_ICON, 16, 16, 0))
        SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)icon);
    // A modeless dialog does not translate accelerators by itself; PreTranslateMessage does it
    // with this table.
    m_hAccel = ::LoadAcceleratorsW(module, MAKEINTRESOURCEW(IDR_TEXT_VIEWER_ACCEL));

    m_field.InitControl(1);
    m_field.LimitText(0x7FFFFFFE);   // no limit
    scoped::WindowDc dcOwner(m_hWnd);
    HDC dc = dcOwner.Get();
    m_bFontCreated = CreateFontFromSetting(m_displayFont, dc) != FALSE;
    if (m_bFontCreated)
        m_field.SetFont(&m_displayFont);
    CRect client;
    GetClientRect(&client);
    m_field.MoveWindow(&client);
    LoadIntoField();
    return TRUE;
}

void CTextViewerDlg::OnSize(UINT, int cx, int cy)
{
    Default();
    // WM_SIZE can arrive while the dialog is still being created, before DoDataExchange has
    // attached the field. OnInitDialog does the first sizing itself for that reason.
    if (m_field.m_hWnd)
        m_field.MoveWindow(0, 0, cx, cy);
}

BOOL CTextViewerDlg::PreTranslateMessage(MSG* pMsg)
{
    // Tried before the base class's dialog key handling, and just for messages to this window or
    // its children. Dialogs opened from the viewer are owned windows, not children, so their keys
    // are left alone.
    if (m_hAccel && m_hWnd && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) &&
        ::TranslateAcceleratorW(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CKyvDialog::PreTranslateMessage(pMsg);
}

// ---- file ---------------------------------------------------------------

void CTextViewerDlg::UpdateTitle()
{
    CString name = m_strPath, title;
    // Only the title gets the placeholder name; m_strPath stays empty, which is how Save knows to
    // ask for a path.
    if (name.IsEmpty())
        name.LoadString(IDS_UNTITLED);
    AfxFormatString1(title, IDS_TEXT_VIEWER_TITLE, name);
    SetWindowText(title);
}

BOOL CTextViewerDlg::LoadFile()
{
    WaitCursor wait;
    UpdateTitle();
    m_text.clear();
    m_nEncoding = kTextUtf16;   // an untitled text is saved as UTF-16LE, (3)
    if (m_strPath.IsEmpty())
        return TRUE;
    CFileHandle file;
    DWORD error = 0;
    // Other programs may read the file during the load but not write to it, so the size taken
    // below stays valid.
    if (!file.Open(m_strPath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, &error)) {
        ViewerMessage(m_hWnd, IDS_CANNOT_OPEN_FILE, m_strPath, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    LARGE_INTEGER size = {};
    ::GetFileSizeEx(file.Handle(), &size);
    // Three bytes are enough for a UTF-8 byte order mark; a UTF-16 one takes two. A shorter file
    // just gives a smaller count in got.
    uint8_t head[3] = {0, 0, 0};
    DWORD got = 0;
    ::ReadFile(file.Handle(), head, 3, &got, nullptr);
    size_t mark = 0;
    TextFileEncoding encoding = DetectTextEncoding(head, got, &mark);
    try {
        // The rest: what of the first bytes is not the mark, then the file
        // after them.
        if (size.QuadPart < 0 || size.QuadPart > 0x7FFFFFF0)
            throw std::bad_alloc();
        // The limit checked above keeps this cast from losing bits in a 32-bit build. A size
        // beyond it throws bad_alloc and so ends like a memory shortage.
        size_t total = (size_t)size.QuadPart;
        // Example: a 10-byte file with a 2-byte mark has got 3 and mark 2. One byte is carried
        // over from head, want is 7 and have is 1, so the buffer ends up with the 8 bytes after
        // the mark.
        std::vector<uint8_t> bytes(head + mark, head + got);
        size_t want = total > got ? total - got : 0;
        bytes.resize(bytes.size() + want);
        size_t have = got - mark, read = 0;
        while (read < want) {
            DWORD chunk = 0;
            // ReadFile counts in a DWORD, so a large file is read in pieces of at most 0x10000000
            // bytes.
            DWORD ask = (DWORD)((want - read) > 0x10000000 ? 0x10000000 : (want - read));
            // Success with zero bytes means the end of the file came early; without that test the
            // loop would never end.
            if (!::ReadFile(file.Handle(), bytes.data() + have + read, ask, &chunk, nullptr) || chunk == 0)
                break;
            read += chunk;
        }
        if (read < want) {
            // A short read: the part read is not shown (only a whole file
            // is converted).
            ViewerMessage(m_hWnd, IDS_FILE_READ_ERROR, m_strPath, MB_OK | MB_ICONSTOP);
            return FALSE;
        }
        m_text = DecodeTextFile(bytes.data(), bytes.size(), encoding);
        m_nEncoding = encoding;
    } catch (const std::bad_alloc&) {
        m_text.clear();   // memory shortage leaves an empty text
        return FALSE;
    }
    return TRUE;
}

void CTextViewerDlg::LoadIntoField()
{
    // The result is not needed: after a failure m_text is empty, and the field then shows an empty
    // text.
    LoadFile();
    m_field.SetText(m_text.c_str());
    // QuerySave goes by this flag, so a text just loaded has to count as unchanged.
    m_field.SetModify(FALSE);
    m_field.SetSel(0, 0);
}

// Keeps (3).
BOOL CTextViewerDlg::SaveFile()
{
    WaitCursor wait;
    CString typed;
    // Taken from the field, because m_text holds the text last loaded and does not follow the
    // user's edits.
    m_field.GetText(typed);
    std::wstring text((LPCWSTR)typed, (size_t)typed.GetLength());
    try {
        text = NormalizeLineBreaks(text);
    } catch (const std::bad_alloc&) {
        // written as typed when memory is short
    }
    size_t mark = 0;
    std::vector<uint8_t> bytes = EncodeTextFile(text, m_nEncoding, &mark);
    // The old file stays whole until the new text is safely written.
    if (fileio::OverwriteFileSafely(m_strPath, bytes.data(), bytes.size()) != 0) {
        ViewerMessage(m_hWnd, IDS_CANNOT_WRITE_FILE, m_strPath, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // Reached only after a successful write; the return above leaves the flag set, so QuerySave
    // asks again.
    m_field.SetModify(FALSE);
    return TRUE;
}

int CTextViewerDlg::QuerySave()
{
    // IDNO stands for "nothing to save" as well as for the user's No; the callers here only look
    // for IDCANCEL.
    if (!m_field.GetModify())
        return IDNO;
    CString text, caption;
    text.LoadString(IDS_SAVE_TEXT_CHANGES);
    caption.LoadString(IDS_APP_TITLE);
    int answer = ShowMessageBox(m_hWnd, text, caption, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    // Save also fails when the user leaves the Save As dialog, so backing out there cancels the
    // whole action.
    if (answer == IDYES && !Save())
        return IDCANCEL;
    // Any other result, such as a message box that could not be shown, counts as a cancel, so the
    // text is not dropped without an answer.
    return answer == IDYES || answer == IDNO ? answer : IDCANCEL;
}

BOOL CTextViewerDlg::Save()
{
    return m_strPath.IsEmpty() ? SaveAs() : SaveFile();
}

BOOL CTextViewerDlg::SaveAs()
{
    CString filter = LoadFilter(), title;
    title.LoadString(IDS_SAVE_FILE_TITLE);
    CFileDialogU dlg(FALSE, nullptr, m_strPath, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    // Only the pointer is stored, so title has to live until DoModal returns.
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    m_strPath = dlg.GetPathName();
    UpdateTitle();
    return SaveFile();
}

void CTextViewerDlg::OnSave() { Save(); }
void CTextViewerDlg::OnSaveAs() { SaveAs(); }

void CTextViewerDlg::OnNew()
{
    if (QuerySave() == IDCANCEL)
        return;
    // With an empty path LoadFile yields an empty text in UTF-16, so the ordinary load does the
    // whole reset.
    m_strPath.Empty();
    LoadIntoField();
}

void CTextViewerDlg::OnOpen()
{
    if (QuerySave() == IDCANCEL)
        return;
    CString filter = LoadFilter(), title;
    title.LoadString(IDS_OPEN_FILE_TITLE);
    CFileDialogU dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, this);
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK)
        return;
    m_strPath = dlg.GetPathName();
    LoadIntoField();
}

// Keeps (4).
void CTextViewerDlg::OnCancel()
{
    if (QuerySave() == IDCANCEL)
        return;
    HWND frame = GetMainWindowHandle();
    // Posted rather than sent, because the object gets deleted in answer and this handler is still
    // running on it. If there is no frame or the post fails, only the window goes; the object
    // stays in the table.
    if (!frame || !::PostMessageW(frame, kMsgTextViewerClosed, 0, (LPARAM)this))
        DestroyWindow();
}

// ---- find, go to line, font ---------------------------------------------

void CTextViewerDlg::OnFind()
{
    CFindTextDlg dlg(&m_field, this);
    dlg.m_pHelpOwner = this;
    dlg.m_nIDHelp = kTextViewerFindHelpId;
    m_field.GetSelectedText(dlg.m_strFind);
    dlg.DoModal();
    // DoModal's result is not tested, so the search text and options are taken over however the
    // dialog was closed. An empty text keeps the previous search.
    if (!dlg.m_strFind.IsEmpty()) {
        m_strFind = dlg.m_strFind;
        m_bMatchCase = dlg.m_bMatchCase;
        m_bWholeWord = dlg.m_bWholeWord;
    }
}

BOOL CTextViewerDlg::FindNext()
{
    if (m_strFind.IsEmpty())
        return FALSE;
    CHARRANGE sel = {0, 0};
    m_field.GetSelRange(sel);
    FINDTEXTEXW ft = {};
    // Starting at the selection's end keeps the current hit from being found again: with 5 to 8
    // selected the search starts at 8. It runs to the end of the text (-1) and does not wrap
    // round.
    ft.chrg.cpMin = sel.cpMax;
    ft.chrg.cpMax = -1;
    ft.lpstrText = m_strFind;
    // Without FR_DOWN, newer rich-edit controls search backwards.
    WPARAM flags = FR_DOWN | (m_bMatchCase ? FR_MATCHCASE : 0) | (m_bWholeWord ? FR_WHOLEWORD : 0);
    if (m_field.SendMessage(EM_FINDTEXTEXW, flags, (LPARAM)&ft) < 0) {
        ViewerMessage(m_hWnd, IDS_TEXT_NOT_FOUND, m_strFind, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_field.SetSelRange(ft.chrgText);
    m_field.SendMessage(EM_SCROLLCARET);
    return TRUE;
}

void CTextViewerDlg::OnGoToLine()
{
    CGoToLineDlg dlg(this);
    dlg.m_pHelpOwner = this;
    if (dlg.DoModal() != IDOK || dlg.m_nLine <= 0)
        return;
    // The dialog counts lines from 1, the control from 0. A number past the last line gives a
    // negative index, and the caret stays where it was.
    int start = m_field.LineIndex(dlg.m_nLine - 1);
    if (start >= 0) {
        m_field.SetSel(start, start);
        // OnFieldSetFocus restores m_savedSel when the focus returns from the dialog; without this
        // update it would undo the jump.
        m_savedSel.cpMin = m_savedSel.cpMax = start;
        m_field.SendMessage(EM_SCROLLCARET);
    }
}

void CTextViewerDlg::OnFont()
{
    LOGFONTW lf = {};
    // The field's font is the display font once one was made (the rich-edit
    // control does not answer WM_GETFONT everywhere).
    HFONT current = m_bFontCreated ? (HFONT)m_displayFont.m_hObject : (HFONT)m_field.SendMessage(WM_GETFONT);
    if (current) {
        ::GetObjectW(current, sizeof lf, &lf);
    } else {
        // A temporary font, made only to read its description as the starting choice of the font
        // dialog.
        CFont start;
        scoped::WindowDc dcOwner(m_hWnd);
        HDC dc = dcOwner.Get();
        CreateFontFromSetting(start, dc);
        if (start.m_hObject)
            ::GetObjectW(start.m_hObject, sizeof lf, &lf);
    }
    CHOOSEFONTW cf = {sizeof cf};
    cf.hwndOwner = m_hWnd;
    cf.lpLogFont = &lf;
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from lf, and CF_LIMITSIZE puts the 4 to 32
    // point limits below into effect.
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE | CF_FORCEFONTEXIST | CF_SELECTSCRIPT;
    cf.nSizeMin = 4;
    cf.nSizeMax = 32;
    if (!::ChooseFontW(&cf))
        return;
    CFont chosen;
    if (!chosen.CreateFontIndirect(&lf))
        return;
    // The field changes to the new font before the old one is deleted, so it never draws with a
    // dead handle. Detach then hands the font to m_displayFont; otherwise chosen would delete it
    // on return.
    m_field.SetFont(&chosen);
    m_displayFont.DeleteObject();
    m_displayFont.Attach(chosen.Detach());
    m_bFontCreated = true;
}

void CTextViewerDlg::OnInfo()
{
    CKyvDialog dlg(IDD_TEXT_VIEWER_INFO, this);
    dlg.m_pHelpOwner = this;
    dlg.DoModal();
}

void CTextViewerDlg::OnCharPicker()
{
    // Set before the picker opens, so that the next focus return to the field skips restoring
    // m_savedSel.
    m_bPickerMark = 1;
    CRect client;
    m_field.GetClientRect(&client);
    CHARRANGE sel = {0, 0};
    m_field.GetSelRange(sel);
    CPoint caret = m_field.PosFromChar(sel.cpMin);
    // The picker goes into the half without the caret. With a height of 400, a caret at 250 puts
    // it at 0, a caret at 100 puts it at 200.
    int y = caret.y > client.Height() / 2 ? 0 : client.Height() / 2;
    m_field.ShowCharPicker(&m_field, 0, y);
}

void CTextViewerDlg::OnContextHelp()
{
    // MFC numbers a dialog's help topic as this base plus the dialog's resource ID.
    ShowHtmlHelp(m_hWnd, AfxGetHelpFilePath(), HH_HELP_CONTEXT, AFX_HID_BASE_RESOURCE + m_nIDHelp);
}

// ---- edit commands and menu state ---------------------------------------

void CTextViewerDlg::OnUndo() { m_field.Undo(); }
void CTextViewerDlg::OnCut() { m_field.Cut(); }
void CTextViewerDlg::OnCopy() { m_field.Copy(); }
void CTextViewerDlg::OnPaste() { m_field.Paste(); }
void CTextViewerDlg::OnDelete() { m_field.Clear(); }
void CTextViewerDlg::OnSelectAll() { m_field.SetSel(0, -1); }

LRESULT CTextViewerDlg::OnInitMenuPopupMsg(WPARAM wParam, LPARAM)
{
    HMENU menu = (HMENU)wParam;
    long start = 0, end = 0;
    m_field.GetSel(start, end);
    bool selection = start != end;
    bool clipboardText = ::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_UNICODETEXT);
    // One list serves all popup menus: EnableMenuItem does nothing for a command the opening menu
    // does not contain.
    const struct { UINT id; bool enabled; } items[] = {
        {ID_VIEWER_FIND_NEXT, !m_strFind.IsEmpty()},
        {ID_EDIT_CMD_UNDO, m_field.CanUndo() != FALSE},
        {ID_EDIT_CMD_CUT, selection},
        {ID_EDIT_CMD_COPY, selection},
        {ID_VIEWER_DELETE, selection},
        {ID_VIEWER_FIND, m_field.GetTextLength() > 0},
        {ID_EDIT_CMD_PASTE, clipboardText},
    };
    for (const auto& item : items)
        ::EnableMenuItem(menu, item.id, MF_BYCOMMAND | (item.enabled ? MF_ENABLED : MF_GRAYED));
    return 0;
}

// ---- focus --------------------------------------------------------------

void CTextViewerDlg::OnFieldKillFocus() { m_field.GetSelRange(m_savedSel); }

void CTextViewerDlg::OnFieldSetFocus()
{
    if (m_bPickerMark) {
        m_bPickerMark = 0;   // the picker's selection stays, once
        return;
    }
    m_field.SetSelRange(m_savedSel);
}

// ---- printing -----------------------------------------------------------

void CTextViewerDlg::OnPrint()
{
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PRINTDLGW pd = {sizeof pd};
    pd.hwndOwner = m_hWnd;
    // Page range and selection are switched off because PrintText prints the whole text.
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    BOOL ok = ::PrintDlgW(&pd);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The print dialog allocates both blocks and leaves them to the caller, so they are freed
    // before the early return below.
    if (pd.hDevMode)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        ::GlobalFree(pd.hDevNames);
    if (!ok || !pd.hDC)
        return;
    // Declared before the sink, which keeps the bare handle and must not outlive it.
    scoped::CreatedDc printer(pd.hDC);
    CPrinterPageSink sink(printer.Get());
    PrintText(sink);
}

BOOL CTextViewerDlg::PrintText(CPrintPageSink& sink)
{
    HDC ref = sink.GetDC();
    if (!ref)
        return FALSE;
    RECT area;
    area.left = ::GetDeviceCaps(ref, PHYSICALOFFSETX);
    area.top = ::GetDeviceCaps(ref, PHYSICALOFFSETY);
    // All in device units. With an offset of 100 and a HORZRES of 4800, left is 100, right is 4750
    // and the width is 4650.
    area.right = area.left + ::GetDeviceCaps(ref, HORZRES) - 150;
    area.bottom = area.top + ::GetDeviceCaps(ref, VERTRES) - 150;
    int width = area.right - area.left;
    std::wstring face = GetPrintFontFace();
    CFont font;
    // Ten points at the device's resolution: at 600 dpi, 10 * 600 / 72 gives 83 pixels.
    font.CreateFont(-::MulDiv(10, ::GetDeviceCaps(ref, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                    face.c_str());
    CString title, all;
    GetWindowText(title);
    m_field.GetText(all);
    std::vector<std::wstring> split = SplitTextLines(std::wstring((LPCWSTR)all, (size_t)all.GetLength()));
    if (!sink.StartDoc(title))
        return FALSE;

    // Reversed so that taking the next line, or putting one back to be next, works at the cheap
    // end of the vector.
    std::vector<std::wstring> pending(split.rbegin(), split.rend());   // next line at the back
    bool pageOpen = false, firstOnPage = true;
    HGDIOBJ previousFont = nullptr;
    int y = 300;
    while (!pending.empty()) {
        if (!pageOpen) {
            if (!sink.StartPage())
                break;
            pageOpen = true;
            firstOnPage = true;
            y = 300;
            // Selected anew for each page, since a sink may hand out a different context per page.
            previousFont = ::SelectObject(sink.GetDC(), font.m_hObject);
        }
        HDC dc = sink.GetDC();
        std::wstring line = std::move(pending.back());
        pending.pop_back();
        SIZE size = {0, 0};
        // An empty line has no extent, so an M is measured to give it a line's height.
        GetTextExtentScript(dc, line.empty() ? L"M" : line.c_str(), line.empty() ? 1 : (int)line.size(), &size);
        // Breaks unless two line heights fit: with a height of 100 and a bottom of 6000, y = 5800
        // starts a new page and 5799 does not. The first line of a page is exempt, or a line too
        // tall for a page would be put back forever.
        if (!firstOnPage && y + 2 * size.cy >= area.bottom) {
            pending.push_back(std::move(line));   // starts the next page
            ::SelectObject(dc, previousFont);
            sink.EndPage();
            pageOpen = false;
            continue;
        }
        if (size.cx > width && !line.empty()) {
            // Word-wrapped at the page width: the first part now, the rest
            // as the next line.
            std::vector<wchar_t> buffer(line.begin(), line.end());
            buffer.push_back(L'\0');
            WrapTextAtWidth(dc, width, size.cx, buffer.data(), (int)line.size(), L'\n');
            std::wstring wrapped(buffer.data(), line.size());
            size_t cut = wrapped.find(L'\n');
            if (cut != std::wstring::npos) {
                // The break takes the place of one character, which is skipped. If "one two three"
                // is broken at index 7, "one two" is printed now and "three" comes next. If no
                // break was set, the line is printed whole.
                pending.push_back(line.substr(cut + 1));
                line.resize(cut);
            }
        }
        if (!line.empty())
            TextOutScript(dc, area.left, y, &area, line.c_str(), (int)line.size(), true);
        y += size.cy;
        firstOnPage = false;
    }
    // No page is open here if StartPage failed; the document is ended either way.
    if (pageOpen) {
        ::SelectObject(sink.GetDC(), previousFont);
        sink.EndPage();
    }
    sink.EndDoc();
    return TRUE;
}

// ---- go to line ---------------------------------------------------------

CGoToLineDlg::CGoToLineDlg(CWnd* pParent) : CKyvDialog(IDD_GO_TO_LINE, pParent) {}

void CGoToLineDlg::OnOK()
{
    CString text;
    GetDlgItemText(IDC_GO_TO_LINE_NUMBER, text);
    int value = 0, used = 0;
    // %n is not counted in the result and tells how far the scan got, so anything after the number
    // is refused. "12 " gives 12, but "12x" stops at 2 of 3 characters and gives -1, as does an
    // empty field.
    m_nLine = swscanf(text, L" %d %n", &value, &used) == 1 && used == text.GetLength() ? value : -1;
    EndDialog(IDOK);
}

// ---- the window table ---------------------------------------------------

// Keeps (2).
// Keeps (5): comes forward only while the main window is the active,
// enabled window, that is when no modal window of the program is up, and
// only once.
LRESULT CTextViewerDlg::OnComeForward(WPARAM, LPARAM)
{
    CWnd* main = AfxGetMainWnd();
    // Tested when the message arrives, as things may have changed since it was posted. A refusal
    // leaves m_bFrontPending set, so a later call of BringPendingTextViewersForward tries again.
    if (!m_bFrontPending || !main || !main->m_hWnd || !::IsWindowEnabled(main->m_hWnd) ||
        ::GetActiveWindow() != main->m_hWnd)
        return 0;
    // Cleared before the window is raised, so further messages already queued find nothing to do.
    m_bFrontPending = 0;
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_hWnd);
    return 0;
}

void BringPendingTextViewersForward()
{
    for (CTextViewerDlg* pViewer : g_viewers)
        if (pViewer && pViewer->m_bFrontPending && pViewer->m_hWnd && ::IsWindow(pViewer->m_hWnd))
            ::PostMessageW(pViewer->m_hWnd, kMsgComeForward, 0, 0);
}

CTextViewerDlg* OpenTextViewer(const wchar_t* path)
{
    int slot = -1;
    for (int i = 0; i < kTextViewerSlots && slot < 0; ++i)
        if (!g_viewers[i])
            slot = i;
    // Reached with slot still -1 only when no entry is null, so the entries can be used without a
    // test.
    for (int i = 0; i < kTextViewerSlots && slot < 0; ++i)
        if (!g_viewers[i]->m_hWnd || !::IsWindow(g_viewers[i]->m_hWnd))
            slot = i;
    if (slot < 0) {
        // The oldest: the greatest age, measured from now so that the
        // tick count's wrap after 49.7 days does not pick a young viewer.
        DWORD now = ::GetTickCount();
        slot = 0;
        // The subtraction is unsigned: with now at 0x100, a viewer made at 0xFFFFFF00 has an age
        // of 0x200, one made at 0x80 an age of 0x80. The strict comparison keeps the first of
        // equal ages.
        for (int i = 1; i < kTextViewerSlots; ++i)
            if (now - g_viewers[i]->m_dwCreated > now - g_viewers[slot]->m_dwCreated)
                slot = i;
    }
    if (g_viewers[slot]) {
        delete g_viewers[slot];
        // Emptied at once, so that a failed Create below leaves a free slot and not a pointer to
        // the deleted viewer.
        g_viewers[slot] = nullptr;
    }
    CTextViewerDlg* pViewer = new CTextViewerDlg(path);
    // With the desktop as parent the main window does not own the viewer, so the viewer can fall
    // behind it, hence (5). Create also runs OnInitDialog, so the file is loaded, and any message
    // about it shown, before the slot is filled.
    if (!pViewer->Create(IDD_TEXT_VIEWER, CWnd::FromHandle(::GetDesktopWindow()))) {
        delete pViewer;
        return nullptr;
    }
    g_viewers[slot] = pViewer;
    pViewer->m_nSlot = slot;
    pViewer->ShowWindow(SW_SHOW);
    CWnd* main = AfxGetMainWnd();
    // A modal window disables the main window, which is the sign used here.
    if (main && main->m_hWnd && !::IsWindowEnabled(main->m_hWnd))
        pViewer->m_bFrontPending = 1;   // (5)
    return pViewer;
}

CTextViewerDlg* GetTextViewer(int slot)
{
    return slot >= 0 && slot < kTextViewerSlots ? g_viewers[slot] : nullptr;
}

LRESULT ReleaseTextViewer(CTextViewerDlg* pViewer)
{
    if (!pViewer)
        return 0;
    int slot = pViewer->m_nSlot;
    // The slot is cleared only if it still holds this very viewer; another viewer in it stays.
    if (slot >= 0 && slot < kTextViewerSlots && g_viewers[slot] == pViewer)
        g_viewers[slot] = nullptr;
    delete pViewer;
    return 0;
}

void CloseAllTextViewers()
{
    // By reference, so that the slot itself is emptied. Deletion goes through the destructor and
    // not OnCancel, so QuerySave does not ask here.
    for (CTextViewerDlg*& pViewer : g_viewers) {
        delete pViewer;
        pViewer = nullptr;
    }
}

int ShowTextFile(const wchar_t* path)
{
    OpenTextViewer(path);
    return 1;
}
