// ui/PromptDialogs.h
// The two small prompt dialogs many commands share: a question with up to
// three answers (template 436) and a one-line text input (template 490).
#ifndef KYV_UI_PROMPTDIALOGS_H
#define KYV_UI_PROMPTDIALOGS_H

#include "ui/KyvDialog.h"
#include "ui/LabelCtrl.h"

class CIndividual;   // the record layer's individual; only named here

class CChoiceDlg : public CKyvDialog {
public:
    // The question is the format string with the individual's display name
    // put in: the options record's number option for names, at most 127
    // characters and 480 pixels.
    CChoiceDlg(const CIndividual& individual, UINT formatId, int thirdAnswer, CWnd* pParent);

    // The question is the format string with the text put in (when both are
    // given), or formatted printf-style with the number (when both are
    // non-zero).
    CChoiceDlg(const wchar_t* text, UINT formatId, int thirdAnswer, CWnd* pParent);
    CChoiceDlg(int number, UINT formatId, int thirdAnswer, CWnd* pParent);

    // Texts (string ids) of the answer buttons in place of the template's;
    // 0 keeps a button's own.
    void SetAnswerTexts(UINT first, UINT second, UINT third = 0)
    {
        m_answerIds[0] = first;
        m_answerIds[1] = second;
        m_answerIds[2] = third;
    }

    int m_bThirdAnswer;       // 0 hides the third answer button
    UINT m_answerIds[3] = {}; // see SetAnswerTexts
    CLabelCtrl m_question;    // control 1369
    CString m_strQuestion;

    // 0, 1 or 2 for the answer buttons, -1 for Cancel and Esc.
    INT_PTR DoModal() override;
    // Moves a control down by dy (up when negative), repainting.
    void MoveControlBy(int id, int dy);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnAnswer(UINT id);
    DECLARE_MESSAGE_MAP()
};

class CValueInputDlg : public CKyvDialog {
public:
    CValueInputDlg(UINT captionId, UINT promptId, const wchar_t* value, CWnd* pParent);
    void SetCaption(const wchar_t* text) { m_strCaption = text; }
    void SetPrompt(const wchar_t* text) { m_strPrompt = text; }
    void SetValue(const wchar_t* text) { m_strValue = text; }

    CString m_strCaption;
    CString m_strPrompt;      // shown in control 1837
    CString m_strValue;       // field 1838; after IDOK the field's text

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#endif
