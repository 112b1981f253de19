// search/SoundexDlg.cpp
// The Soundex calculator (SoundexDlg.h).
#include "search/SoundexDlg.h"

#include "lang/KyvRes.h"
#include "text/NameUtils.h"

#include <algorithm>
#include <vector>

namespace {
// Shows the Soundex code of a typed name: each change notification runs OnTextChange, which passes
// the text through SoundexOfTyped to the label.
constexpr int kMaxTyped = 256;
}

CString SoundexOfTyped(const wchar_t* text)
{
    // One zero element beyond the limit keeps the copy terminated: 300 typed characters leave 256
    // and a zero at index 256.
    std::vector<wchar_t> buffer((size_t)kMaxTyped + 1, 0);
    // A null text counts as empty, so nothing is copied.
    const size_t n = std::min(wcslen(text ? text : L""), (size_t)kMaxTyped);
    std::copy(text, text + n, buffer.begin());
    return CString(SoundexCode(buffer.data()));
}

BEGIN_MESSAGE_MAP(CSoundexDlg, CKyvDialog)
    ON_EN_CHANGE(IDC_SOUNDEX_TEXT, OnTextChange)
END_MESSAGE_MAP()

CSoundexDlg::CSoundexDlg(CWnd* pParent) : CKyvDialog(IDD_SOUNDEX, pParent)
{
    LoadRichEditLibrary();   // the template's field is a rich-edit control
}

void CSoundexDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_SOUNDEX_TEXT, m_text);
    DDX_Control(pDX, IDC_SOUNDEX_CODE, m_code);
}

BOOL CSoundexDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    m_text.SetImeMode(3);
    // A rich-edit control sends EN_CHANGE only with this mask set; without it the label would not
    // follow the typing.
    m_text.SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
    OnTextChange();
    return TRUE;
}

void CSoundexDlg::OnTextChange()
{
    CString text;
    m_text.GetText(text);
    m_code.SetWindowText(SoundexOfTyped(text));   // keeps (1)
}
