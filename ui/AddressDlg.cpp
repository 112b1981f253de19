// ui/AddressDlg.cpp
// The address dialog (see AddressDlg.h, (1) to (3)).
#include "ui/AddressDlg.h"

#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/SelectionDialogs.h"

namespace {

// Edits the contact texts on copies: the constructor reads them from the individual, the data
// exchange moves them between copies and fields, and OnOK writes them back. One index ties the
// steps together, so row i of this table, m_strTexts[i], m_fields[i] and contact text i must keep
// the same order.
const ContactFieldInfo kFields[kContactTextCount] = {
    {IDC_ADDRESS_ADDRESSEE, 1}, {IDC_ADDRESS_LINE1, 1},   {IDC_ADDRESS_LINE2, 1},
    {IDC_ADDRESS_CITY, 1},      {IDC_ADDRESS_STATE, 1},   {IDC_ADDRESS_POSTAL_CODE, 3},
    {IDC_ADDRESS_COUNTRY, 1},   {IDC_ADDRESS_PHONE, 3},   {IDC_ADDRESS_EMAIL, 3},
    {IDC_ADDRESS_WEB_PAGE, 3},
};

const int kMaxContactText = 256;   // characters per field

} // namespace

const ContactFieldInfo& GetContactFieldInfo(int index)
{
    // An index outside 0..9 falls back to the first row, so -1 and 10 both give kFields[0] and the
    // reference stays valid.
    return kFields[index < 0 || index >= kContactTextCount ? 0 : index];
}

CAddressDlg::CAddressDlg(CWnd* pParent, IContactTexts* pIndividual)
    : CKyvDialog(IDD_ADDRESS, pParent), m_pIndividual(pIndividual)
{
    // The rich-edit window class must be registered before the template creates its controls, or
    // the dialog cannot be created.
    LoadRichEditLibrary();
    if (m_pIndividual)
        for (int i = 0; i < kContactTextCount; ++i)
            m_strTexts[i] = m_pIndividual->GetContactText(i);
}

void CAddressDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_ADDRESS_NAME, m_name);
    for (int i = 0; i < kContactTextCount; ++i) {
        DDX_Control(pDX, (int)kFields[i].id, m_fields[i]);
        DDX_Text(pDX, (int)kFields[i].id, m_strTexts[i]);
    }
}

// Keeps (2).
BOOL CAddressDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();   // binds the fields and puts the texts in
    for (int i = 0; i < kContactTextCount; ++i)
        m_fields[i].LimitText(kMaxContactText);
    PlaceAtParentBottom(this);
    for (int i = 0; i < kContactTextCount; ++i)
        m_fields[i].InitControl(kFields[i].imeKind);
    m_name.SetWindowText(m_strName);
    if (GetFamilyFileReadOnlyFlag() & 1)
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    return TRUE;
}

// Keeps (3).
BOOL CAddressDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_hWnd && ::IsChild(m_hWnd, pMsg->hwnd)) {
        wchar_t cls[32] = L"";
        ::GetClassNameW(::GetFocus(), cls, 32);
        // A focused button fails the class test and keeps its Enter. A missing setting reads as
        // -1, which counts as on. The key is changed before the base class can treat it as the
        // default button.
        if ((_wcsicmp(cls, L"RichEdit20W") == 0 || _wcsicmp(cls, L"Edit") == 0) && GetReturnAsTabSetting() != 0)
            pMsg->wParam = VK_TAB;
    }
    return CKyvDialog::PreTranslateMessage(pMsg);
}

// Keeps (1) and (2).
void CAddressDlg::OnOK()
{
    if (GetFamilyFileReadOnlyFlag() & 1)
        return;   // keeps (2) for an OK that does not come from the button
    // Asked before UpdateData, so a refusal leaves the copies as well as the individual unchanged
    // and the dialog open.
    if (!CheckEditPassword())
        return;
    if (!UpdateData(TRUE))
        return;
    if (m_pIndividual)
        for (int i = 0; i < kContactTextCount; ++i)
            m_pIndividual->SetContactText(i, m_strTexts[i]);
    EndDialog(IDOK);
}
