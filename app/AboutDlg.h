// app/AboutDlg.h
// The About box (template 300): the program's name in an enlarged bold
// font, the version line with the program file's version, the program's
// picture fitted left of the title, and a button that shows the language
// library's text resource in the text dialog (template 423). Neither
// dialog opens help on F1.
// Calls: the dialog base, the version text, the window-free layout rules.
#ifndef KYV_APP_ABOUTDLG_H
#define KYV_APP_ABOUTDLG_H

#include <string>

#include "app/InfoTexts.h"
#include "base/ScopedHandles.h"
#include "ui/KyvDialog.h"

// A dialog that answers F1 and the command-help message itself, without
// opening help.
class CNoHelpDialog : public CKyvDialog {
public:
    using CKyvDialog::CKyvDialog;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CAboutDlg : public CNoHelpDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    std::wstring m_strVersion;   // the program file's version, at most 60 characters

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnMoreText();
    void DrawPicture(const DRAWITEMSTRUCT* item);

    CTitleFont m_title;
    scoped::Bitmap m_picture;   // the splash picture of the language library

    DECLARE_MESSAGE_MAP()
};

class CAboutTextDlg : public CNoHelpDialog {
public:
    explicit CAboutTextDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};

#endif
