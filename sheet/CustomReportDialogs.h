// sheet/CustomReportDialogs.h
// The dialogs the custom report page opens on its layout: the field chooser
// (template 349) builds the columns, the sort chooser (414) up to three sort
// keys; the caption dialog (351) edits a column's heading and width, the
// tag chooser (360) picks a note tag and the event-type chooser (421) a
// custom event type for the fields that take a value.
// Invariants:
//  (1) the layout's array changes only on OK, and then holds exactly the
//      chosen rows in list order; Cancel leaves it as it was;
//  (2) a layout holds at most one of the two name fields (6000, 6001) and
//      at most three sort keys; the name fields are told apart by their
//      field ids, never by their texts;
//  (3) a key's direction is its record's flag, shown as the direction
//      text at the start of its row; the text is made again from the flag,
//      never read back;
//  (4) the width a caption dialog accepts lies in 1..200; Cancel always
//      closes.
// Calls: the layout's field tables and names, the note tags of the
// profile, the event types of the family file, the program's message box.
#ifndef KYV_SHEET_CUSTOMREPORTDIALOGS_H
#define KYV_SHEET_CUSTOMREPORTDIALOGS_H

#include "reports/framework/CustomReportLayout.h"
#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"

#include <memory>
#include <vector>

// The text a chosen row shows for a field and its value: the field's name,
// and " (value)" for the fields that take one.
CString CustomFieldRowText(int32_t fieldId, const CString& value);

// Field chooser (template 349).
class CCustomFieldChooserDialog : public CKyvDialog {
public:
    CCustomFieldChooserDialog(std::vector<CustomReportColumn>& columns, CWnd* parent);
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnAdd();
    void OnRemove();
    void OnEdit();
    void OnClear();
    void Move(int delta);
    void UpdateButtons();
    bool CanAddAny() const;
    bool HasField(int32_t fieldId, const CString& value) const;
    bool HasNameField() const;
    int InsertRow(int at, std::unique_ptr<CustomReportColumn> record, const CString& text);
    CustomReportColumn* RecordAt(int row) const;
    int ColumnCount() const;
    DECLARE_MESSAGE_MAP()

    std::vector<CustomReportColumn>& m_columns;
    std::vector<std::unique_ptr<CustomReportColumn>> m_records;   // the rows' records
};

// Sort chooser (template 414).
class CCustomSortDialog : public CKyvDialog {
public:
    CCustomSortDialog(std::vector<CustomReportSortKey>& keys, CWnd* parent);
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnAdd();
    void OnRemove();
    void OnDirection(int ascending);
    void OnAscending() { OnDirection(1); }
    void OnDescending() { OnDirection(0); }
    void OnKeyDoubleClick();
    void OnKeySelected();
    void OnAvailableSelected();
    // The row text of a key: its direction text, a tab, its field text (3).
    CString RowText(const CustomReportSortKey& key, const CString& fieldText) const;
    void SetRowText(int row, const CString& text);
    CustomReportSortKey* RecordAt(int row) const;
    int KeyCount() const;
    void EnableDirection(bool on);
    DECLARE_MESSAGE_MAP()

    std::vector<CustomReportSortKey>& m_keys;
    std::vector<std::unique_ptr<CustomReportSortKey>> m_records;
    std::vector<CString> m_fieldTexts;   // per record: the text after the direction
};

// Caption dialog (template 351).
class CCustomCaptionDialog : public CKyvDialog {
public:
    explicit CCustomCaptionDialog(CWnd* parent);
    CString m_strCaption;
    int m_nWidth = 1;
    int32_t m_nFieldId = 0;
    void OnOK() override;
    void OnCancel() override { EndDialog(IDCANCEL); }   // keeps (4)

protected:
    BOOL OnInitDialog() override;
    CRichEditField m_caption;
};

// Tag chooser (template 360).
class CCustomComboChooserDialog : public CKyvDialog {
public:
    explicit CCustomComboChooserDialog(CWnd* parent);
    CString m_strValue;
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
};

// Event-type chooser (template 421).
class CCustomDatabaseListDialog : public CKyvDialog {
public:
    explicit CCustomDatabaseListDialog(CWnd* parent);
    CString m_strValue;
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// Runs the chooser of a field that takes a value (6026 the tag chooser,
// 6047-6051 the event-type chooser); false when it was cancelled.
bool ChooseFieldValue(int32_t fieldId, CWnd* parent, CString& value);

#endif
