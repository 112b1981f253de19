// ui/PromptDialogs.cpp
// The question and value input dialogs (see PromptDialogs.h).
#include "ui/PromptDialogs.h"

#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "ui/Options.h"
#include "winshim/TextMessages.h"

// Both dialogs gather their texts in plain strings before any window exists, and OnInitDialog and
// the data exchange put them into the controls, so texts must be set before DoModal. The choice
// dialog ends with the index of the pressed button or -1. The input dialog instead leaves its
// result in a string member that the exchange fills from the field.
BEGIN_MESSAGE_MAP(CChoiceDlg, CKyvDialog)
    ON_COMMAND_RANGE(IDC_CHOICE_FIRST, IDC_CHOICE_FIRST + 8, OnAnswer)
END_MESSAGE_MAP()

CChoiceDlg::CChoiceDlg(const wchar_t* text, UINT formatId, int thirdAnswer, CWnd* pParent)
    : CKyvDialog(IDD_CHOICE, pParent), m_bThirdAnswer(thirdAnswer)
{
    if (text && formatId) {
        // One-argument formatting: "%1" takes the text, anything else stays.
        m_strQuestion.LoadString(formatId);
        m_strQuestion.Replace(L"%1", text);
    }
}

CChoiceDlg::CChoiceDlg(const CIndividual& individual, UINT formatId, int thirdAnswer, CWnd* pParent)
    : CChoiceDlg((LPCWSTR)individual.FormatDisplayName(GetOptions().m_nAppendVal, 127, 480, nullptr), formatId,
                 thirdAnswer, pParent)
{
}

CChoiceDlg::CChoiceDlg(int number, UINT formatId, int thirdAnswer, CWnd* pParent)
    : CKyvDialog(IDD_CHOICE, pParent), m_bThirdAnswer(thirdAnswer)
{
    // A number of 0 leaves the question empty, and OnInitDialog then keeps the template's own
    // text.
    if (number && formatId) {
        CString format;
        format.LoadString(formatId);
        m_strQuestion.Format(format, number);
    }
}

INT_PTR CChoiceDlg::DoModal() { return CKyvDialog::DoModal(); }

// Cancel, Esc and the close box answer -1, apart from the answer buttons.
void CChoiceDlg::OnCancel() { EndDialog(-1); }

void CChoiceDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_CHOICE_QUESTION, m_question);
}

void CChoiceDlg::MoveControlBy(int id, int dy)
{
    HWND h = ::GetDlgItem(m_hWnd, id);
    CRect r;
    ::GetWindowRect(h, &r);
    // MoveWindow places a child in its parent's client coordinates, while GetWindowRect gives
    // screen ones.
    ScreenToClient(&r);
    ::MoveWindow(h, r.left, r.top + dy, r.Width(), r.Height(), TRUE);
}

BOOL CChoiceDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    if (!m_bThirdAnswer) {
        HWND third = ::GetDlgItem(m_hWnd, IDC_CHOICE_THIRD);
        ::EnableWindow(third, FALSE);
        ::ShowWindow(third, SW_HIDE);
        CRect second, thirdRect;
        ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_CHOICE_SECOND), &second);
        ::GetWindowRect(third, &thirdRect);
        // The step is the distance between two button rows: with tops at 100 and 130 it is 30, so
        // Cancel and Help move up 30 and the dialog loses 30 in height.
        int step = thirdRect.top - second.top;
        MoveControlBy(IDCANCEL, -step);
        MoveControlBy(ID_HELP, -step);
        CRect w;
        GetWindowRect(&w);
        MoveWindow(w.left, w.top, w.Width(), w.Height() - step, TRUE);
    }
    if (!m_strQuestion.IsEmpty())
        SetWindowTextU(m_question.m_hWnd, m_strQuestion);
    for (int i = 0; i < 3; ++i)
        if (m_answerIds[i]) {
            CString text;
            text.LoadString(m_answerIds[i]);
            SetDlgItemText(IDC_CHOICE_FIRST + i, text);
        }
    // Centred last, because the height may have shrunk above.
    CenterWindow();
    return TRUE;
}

// The subtraction relies on consecutive button ids: IDC_CHOICE_FIRST + 1 gives 1.
void CChoiceDlg::OnAnswer(UINT id) { EndDialog((int)(id - IDC_CHOICE_FIRST)); }

CValueInputDlg::CValueInputDlg(UINT captionId, UINT promptId, const wchar_t* value, CWnd* pParent)
    : CKyvDialog(IDD_VALUE_INPUT, pParent), m_strValue(value ? value : L"")
{
    if (captionId)
        m_strCaption.LoadString(captionId);
    if (promptId)
        m_strPrompt.LoadString(promptId);
}

void CValueInputDlg::DoDataExchange(CDataExchange* pDX)
{
    // The prompt is only written out; the field's text below travels both ways.
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemText(IDC_VALUE_PROMPT, m_strPrompt);
    DDX_Text(pDX, IDC_VALUE_FIELD, m_strValue);
}

BOOL CValueInputDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    SetImeModeForField(::GetDlgItem(m_hWnd, IDC_VALUE_FIELD), 1);
    // Set unconditionally, so with no caption given the title becomes empty.
    SetWindowText(m_strCaption);
    return TRUE;
}
