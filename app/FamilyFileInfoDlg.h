// app/FamilyFileInfoDlg.h
// The family-file information dialog (template 424): the open family
// file's path, save time, size, the free space of its drive, the highest
// record number of each record kind and the numbers of deleted individuals
// and marriages. F1 opens no help.
// Calls: the window-free facts reader (InfoTexts.h), the dialog base.
#ifndef KYV_APP_FAMILYFILEINFODLG_H
#define KYV_APP_FAMILYFILEINFODLG_H

#include "app/AboutDlg.h"
#include "app/InfoTexts.h"

class CFamilyFileInfoDlg : public CNoHelpDialog {
public:
    explicit CFamilyFileInfoDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    FamilyFileFacts m_facts;
};

// Reads the facts of the open family file at path and shows them modally.
void ShowFamilyFileInfo(const std::wstring& path, CWnd* parent = nullptr);

#endif
