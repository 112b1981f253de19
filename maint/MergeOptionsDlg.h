// maint/MergeOptionsDlg.h
// The two dialogs of the match-and-merge settings, which live in the
// options record (section Options of the profile): CMergeOptionsDlg
// (template 317: match type and the merge check boxes; a compact form for
// the list report offers the match type and criteria only) and
// CMatchCriteriaDlg (template 486: the criteria of match types 0 and 1).
// Invariants:
//  (1) Cancel changes nothing; OK writes its values into the options
//      record and saves the record to the profile;
//  (2) the criteria button serves match types 0 and 1 only, automatic
//      merging match types 2 and 3 only.
// Calls: ui/ dialog base and options record.
#ifndef KYV_MAINT_MERGEOPTIONSDLG_H
#define KYV_MAINT_MERGEOPTIONSDLG_H

#include "ui/KyvDialog.h"

class COptions;
struct MatchCriteria;
struct MergeOptions;

class CMergeOptionsDlg : public CKyvDialog {
public:
    explicit CMergeOptionsDlg(CWnd* pParent = nullptr);

    int m_nMatchType, m_nAuto, m_nNotes, m_nCitations, m_nMedia, m_nVerify;  // from the options record
    CString m_strCaption;   // replaces the template's caption when not empty
    int m_bCompact = 0;     // the list report's form

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnMatchType();
    void OnCriteria();
    int CheckedType() const;
    DECLARE_MESSAGE_MAP()
};

class CMatchCriteriaDlg : public CKyvDialog {
public:
    explicit CMatchCriteriaDlg(CWnd* pParent = nullptr);

    int m_nDOB, m_nIds, m_nMiddles, m_nSurname, m_nYears, m_nParents;  // from the options record

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    DECLARE_MESSAGE_MAP()
};

// The criteria and merge settings as the options record holds them now.
MatchCriteria CriteriaFromOptions();
// The criteria as the given options record holds them (a report run's copy).
MatchCriteria CriteriaFromOptions(const COptions& options);
MergeOptions MergeOptionsFromOptions();

#endif
