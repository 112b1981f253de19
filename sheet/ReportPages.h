// sheet/ReportPages.h
// The tabs of the Reports sheet: pedigree chart, family group record,
// ancestry and descendancy chart (one class, two sections), books,
// individual summary, scrapbook and event calendar. Each reads its keys when it is constructed, exchanges them with
// its controls, keeps dependent controls enabled, and writes them back
// whenever the user leaves the tab, closes the sheet or prints.
// Invariants:
//  (1) a tab saves only values that passed its exchange: a value out of
//      range keeps the tab open and nothing is written;
//  (2) a value read from damaged settings is already in its range (the
//      getters' clamping), so every control shows a value it accepts;
//  (3) the pedigree numbering values and the family group start live in
//      the saved start selection, never in the settings;
//  (4) Cancel always closes the sheet: a tab whose fields are out of range
//      then saves nothing and shows no message.
// Calls: the report settings, the saved start selection, the sheet.
#ifndef KYV_SHEET_REPORTPAGES_H
#define KYV_SHEET_REPORTPAGES_H

#include "reports/framework/ReportDialogs.h"
#include "reports/framework/ReportDispatch.h"
#include "reports/framework/ReportSettings.h"
#include "ui/PropertySheetU.h"

#include <cstdint>
#include <string>
#include <vector>

class CReportsPropSheet;

// Margins and pictures of a tab: 0.001 inch.
struct PageLayout {
    int left = 0, top = 0, right = 0, bottom = 0;
    int photoX = 0, photoY = 0;       // picture width and height
    int photoPlace = 0;               // position 0-4
    int photoRsrv = 0;                // reserve space flag
};

class CReportTabPage : public CPropertyPageU {
    DECLARE_DYNAMIC(CReportTabPage)
public:
    CReportTabPage(UINT templateId, int tab, UINT iconId);

    CReportsPropSheet* m_pSheet = nullptr;
    const int m_nTab;             // the sheet's tab number
    const UINT m_nIconId;
    PageLayout m_layout;          // the margins and pictures the sheet's buttons edit

    // Writes the values to the settings (and the saved start selection).
    virtual void SaveSettings() = 0;
    // Hands the values the dispatcher reads.
    virtual void FillDispatchValues(ReportTabValues& values) = 0;
    // The pictures check box of the tab, as the picture-options button follows it.
    virtual bool PicturesWanted() const { return false; }
    virtual bool TitlesButton() const { return false; }
    // Tabs 3 and 4: the wall chart is chosen.
    virtual bool IsWallChart() const { return false; }
    // The current margin set (tabs 3 and 4 hold two).
    virtual PageLayout& ActiveLayout() { return m_layout; }
    // The record-number check box is set (record numbers left out).
    virtual bool RecordNumbersLeftOut() const { return false; }
    // Section of the tab's titles, null without titles.
    virtual const wchar_t* TitleSection() const { return nullptr; }

    BOOL OnSetActive() override;
    // The sheet's buttons, OK caption, icon and current tab follow the tab.
    void ApplySheetState();
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnReset() override;

    // Shows the sheet's start-person name in the tab.
    virtual void ShowStartName() {}
    // Whether every typed field holds a value of its range, asked quietly
    // before Cancel saves, keeps (4).
    virtual bool FieldsInRange() { return true; }
    // Whether the tab's report can be printed; the tab tells the user why
    // not.
    virtual bool ReadyToReport() { return true; }

protected:
    // Radio group helpers: index of the checked button of first..first+count-1, -1 none.
    int GetRadio(int first, int count) const { return RadioIn(m_hWnd, first, count); }
    void SetRadio(int first, int count, int index) { SetRadioIn(m_hWnd, first, count, index); }
    void EnableIds(int first, int last, BOOL on);
    void EnableId(int id, BOOL on);
    void ShowId(int id, BOOL show);
    bool IsChecked(int id) const;
    // The margin keys of a layout: a tab's own (PageLM ...), or the charts'
    // standard (StdPageLM ...) or wall-chart (WCPageLM ...) ones.
    enum MarginKeys { kPageMargins, kStdChartMargins, kWallChartMargins };
    static std::vector<ReportIntField> MarginFields(PageLayout& layout, MarginKeys keys);
    // PhotoX, PhotoY, PhotoPlace and PhotoRsrv of a layout.
    static std::vector<ReportIntField> PictureFields(PageLayout& layout);
    // The record-number check box follows the options: while the program
    // shows no record numbers the box is set whatever was stored
    // (LeaveOutRecordNumbers, on reading) and disabled (EnableRecordNumbersBox).
    static void LeaveOutRecordNumbers(int& suppressRIN);
    void EnableRecordNumbersBox(int checkBox);
    // Exchanges the fields that have a check box or a radio group with it.
    static void ExchangeControls(CDataExchange* pDX, const std::vector<ReportIntField>& fields);
    void LoadLayout(const wchar_t* section);
    void SaveLayout(const wchar_t* section, bool margins);
    // Opens the record-number dialog on the start person; the chosen one
    // becomes the sheet's start person. true when it changed.
    bool ChooseStartPerson(int width);
    // The integer typed in a field when it lies in lowest..highest.
    bool FieldInRange(int id, int lowest, int highest) const;
    // A spin's step on its field: the field's number (`current` when it is
    // not one) moved by `step` within lowest..highest, written back as an
    // unsigned number. The new value.
    int StepField(int id, int current, int step, int lowest, int highest);
    // The person list over the live individuals, starting at `start`;
    // optionFlag makes the picker's marking buttons available; the search
    // text is the sheet's start person's unless one is given; *chosen (when
    // given) receives the individual chosen by OK. False when the family
    // file has no live individual left (the sheet is then cancelled).
    bool RunPersonList(int32_t start, bool optionFlag, int32_t* chosen = nullptr, const CString* searchText = nullptr);
    // The current search list's caption and count: string 5010 with its
    // name, and string 4568 with its count (0 without a list).
    static CString ListCaption();
    static int ListCount();
};

// ---- A tab for the start person or the search list ----------------------------------------
// The individual summary's and the scrapbook's tabs run for the start
// person or, with their list check box, for the current search list: the
// caption, the name field and the choose button follow that choice.
class CPersonOrListPage : public CReportTabPage {
public:
    struct ListControls {
        int listOpt;   // check box: the search list
        int caption;   // caption above the name field
        int name;      // the start person's name, or the list's count
        int choose;    // button: choose the start person, or edit the list
    };
    CPersonOrListPage(UINT templateId, int tab, UINT iconId, const ListControls& controls);
    int m_nListOpt = 0;   // the list check box

    void ShowStartName() override;

protected:
    // Reads the tab's keys of the table, its list check box (ListOpt) and
    // its layout from the section.
    void LoadListTab(const wchar_t* section, const std::vector<ReportIntField>& fields);
    // The list check box with m_nListOpt.
    void DoDataExchange(CDataExchange* pDX) override;
    // The caption, name field and choose button follow the list check box.
    BOOL OnInitDialog() override;
    void ShowListTexts();
    // The list check box: a list just chosen is edited at once.
    void OnListOpt();
    // The choose button: the record-number dialog on the start person, or
    // the person list over the search list.
    void OnChoose();

private:
    const ListControls m_list;
};

// ---- Pedigree chart (tab 1, template 401) -----------------------------------------------
class CPedigreeReportPage : public CReportTabPage {
public:
    CPedigreeReportPage();
    int m_nChartType, m_nIndexType, m_nNumbering, m_nGensPerChart, m_nTotalGens;
    int m_nSubmitter, m_nPhotos, m_nSuppressRIN, m_nRelInd, m_nParInd, m_nSplit;
    int64_t m_numbers[4] = {1, 1, 1, 2};    // chart, position on the previous chart, previous chart, first continuation
    int32_t m_nStartMarriage = 0;
    bool m_bNumberingChanging = false;      // the cap is not applied while the radio is handled

    void SaveSettings() override;
    void FillDispatchValues(ReportTabValues& values) override;
    bool PicturesWanted() const override { return m_nPhotos != 0; }
    void ShowStartName() override;
    // The chosen generations per chart as the combo shows it.
    CString GensText() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void ApplyChartType(int type, bool opening);
    void ShowNumbers();
    void DeriveNumbers();
    void OnChartType();
    void OnNumbering();
    void OnChartNumberKillFocus();
    void OnGensPerChart();
    void OnPhotos();
    void OnChooseStart();
    DECLARE_MESSAGE_MAP()

private:
    // The keys written before (part 0) and after (part 1) the layout and
    // the total generations, in their order, with their check boxes and
    // radio groups.
    std::vector<ReportIntField> IntFields(int part);
};

// ---- Family group record (tab 2, template 402) -------------------------------------------
class CFamilyGroupReportPage : public CReportTabPage {
public:
    CFamilyGroupReportPage();
    int m_nType, m_nLayout, m_nTotalGens, m_nCascType, m_nSourceNotes;
    int m_flags[17];              // check boxes 662 ... 694 in kFgrChecks order
    // The start: individual, family, chosen marriage, parents' family,
    // as-child flag, role (0 real family, 1 man alone, 2 woman alone, 3 none).
    int32_t m_start[6] = {0, -1, -1, -1, 0, 0};
    CString m_names[2];
    bool m_bLoaded = false;       // the start family was loaded

    void SaveSettings() override;
    void FillDispatchValues(ReportTabValues& values) override;
    bool PicturesWanted() const override;
    int Flag(int id) const;
    // Loads the start family from the saved selection or the view; false
    // when no person at all could be found (the sheet is closed).
    bool LoadStartFamily();
    // The family of a marriage; the start individual is the view's person
    // only when a spouse of it.
    void StartFromMarriage(int32_t marriage, int32_t selected);
    // The family of an individual: his own marriage (asking among
    // several), else his parents' family, else none with his role.
    void StartFromIndividual(int32_t rin);
    void ShowStart();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void ApplyType();
    void ApplySourceRules();
    void OnType();
    void OnChecks();
    void OnAsChild();
    void OnOwnMarriage();
    void OnChoose();
    void OnListOpt();
    void OnPhotos();
    DECLARE_MESSAGE_MAP()
};

// ---- Ancestry and descendancy charts (tabs 3 and 4, templates 403, 404) ----------------
class CChartReportPage : public CReportTabPage {
public:
    explicit CChartReportPage(int descendancy);
    const int m_bDescendancy;
    const wchar_t* const m_section;   // AncRpt or DescRpt
    int m_nGens, m_nSuppressRIN, m_nRelInd, m_nParInd, m_nType, m_nIndent;
    int m_nTitle, m_nPrintGens, m_nBirthPl, m_nDeathPl, m_nDateType;
    int m_nGensPg, m_nPhotos, m_nBox;
    CString m_strIndent;          // the indent as field 709 shows it
    PageLayout m_wallLayout;      // the wall-chart margins (the pictures stay in m_layout)

    void SaveSettings() override;
    void FillDispatchValues(ReportTabValues& values) override;
    bool PicturesWanted() const override { return m_nType == 1 && m_nPhotos != 0; }
    bool TitlesButton() const override { return true; }
    bool IsWallChart() const override { return m_nType == 1; }
    PageLayout& ActiveLayout() override;
    bool RecordNumbersLeftOut() const override { return m_nSuppressRIN != 0; }
    const wchar_t* TitleSection() const override { return m_section; }
    void ShowStartName() override;
    // Reads field 709; a value outside 98..1000 shows the range message
    // and puts the default back. The accepted value.
    int ValidateChartIndent();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void ShowKind();
    void OnKind();
    void OnIndentKillFocus();
    void OnSpin(NMHDR* pNotify, LRESULT* pResult);
    void OnPhotos();
    void OnBox();
    void OnBoxStyle();
    void OnFields();
    void OnChooseStart();
    DECLARE_MESSAGE_MAP()

private:
    // The keys of the tab's section read and written alike (not Gens,
    // Indent and the margins), in the order they are written.
    std::vector<ReportIntField> IntFields();
};

// ---- Individual summary (tab 6, template 405) ----------------------------------------------
class CIndividualSummaryPage : public CPersonOrListPage {
public:
    CIndividualSummaryPage();
    int m_nNotes, m_nMarkedOnly, m_nSource, m_nTitleOnly, m_nActText, m_nComments;
    int m_nSuppressRIN, m_nPhotos, m_nConfident, m_nRelInd, m_nParInd, m_nContact;

    void SaveSettings() override;
    void FillDispatchValues(ReportTabValues& values) override;
    bool PicturesWanted() const override { return m_nPhotos != 0; }
    bool TitlesButton() const override { return true; }
    bool RecordNumbersLeftOut() const override { return m_nSuppressRIN != 0; }
    const wchar_t* TitleSection() const override { return L"IndRpt"; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void ApplyRules();
    void OnPhotos();
    DECLARE_MESSAGE_MAP()

private:
    // The keys written before the layout, in their order, with their check
    // boxes.
    std::vector<ReportIntField> IntFields();
};

// ---- Books (tab 5, template 407) ----------------------------------------------------------
class CBooksReportPage : public CReportTabPage {
public:
    CBooksReportPage();
    int m_nType, m_nSuppressRIN, m_nORV, m_nEmbedNotes, m_nSourceNotes, m_nOtherNotes, m_nMarkedOnly;
    int m_nTitleOnly, m_nActText, m_nComments, m_nEndChap, m_nConfident, m_nParInd, m_nRelInd;
    int m_nOtherEvents, m_nIndex, m_nPhotos, m_nNewPg, m_nGens, m_nRepeat;

    void SaveSettings() override;
    void FillDispatchValues(ReportTabValues& values) override;
    bool PicturesWanted() const override { return m_nPhotos != 0; }
    bool TitlesButton() const override { return true; }
    bool RecordNumbersLeftOut() const override;
    const wchar_t* TitleSection() const override;
    void ShowStartName() override;
    bool FieldsInRange() override;
    // The book type the tab shows: 0 Ahnentafel, 1 modified register.
    int BookType() const;
    // The largest number of generations of a book type.
    static int MaxGenerations(int type) { return type ? 999 : 32; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSourceNotes();
    void OnTitleOnly();
    void OnOtherNotes();
    void OnPhotos();
    void OnEndChapter();
    void OnNewPage();
    void OnChooseStart();
    DECLARE_MESSAGE_MAP()

private:
    // The keys written before (part 0) and after (part 1) the layout, in
    // their order, with their check boxes and radio groups.
    std::vector<ReportIntField> IntFields(int part);
};

// ---- Scrapbook (tab 7, template 408) --------------------------------------------------------
class CScrapbookReportPage : public CPersonOrListPage {
public:
    CScrapbookReportPage();
    int m_nCaption, m_nCapPos, m_nFN, m_nDescr, m_nBox, m_nAcross, m_nDown;
    int m_nPhotoUse, m_nSuppressRIN;

    void SaveSettings() override;
    void FillDispatchValues(ReportTabValues& values) override;
    bool PicturesWanted() const override { return true; }
    bool TitlesButton() const override { return true; }
    bool RecordNumbersLeftOut() const override;
    const wchar_t* TitleSection() const override { return L"ScrapRpt"; }
    bool FieldsInRange() override;
    // Label 1874: the picture size of the layout.
    void ShowPictureSize();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void ApplyRules();
    void OnBoxStyle();
    void OnSpin(int fieldId, NMHDR* pNotify, LRESULT* pResult);
    void OnAcrossSpin(NMHDR* pNotify, LRESULT* pResult);
    void OnDownSpin(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The keys written first, in their order, with their check boxes
    // (pictures and margins follow).
    std::vector<ReportIntField> IntFields();
};

// ---- Event calendar (tab 10, template 359) ----------------------------------------------------
class CCalendarReportPage : public CReportTabPage {
public:
    CCalendarReportPage();
    ~CCalendarReportPage() override;
    int m_nYear, m_nMonth, m_nStartDayOfWeek, m_nLiving, m_nBirthday, m_nAnniversary, m_nAge;
    int m_nAgeUnder, m_nWomenName, m_nDivorceStat;
    COLORREF m_borderLineColor, m_lineColor, m_backColor;

    void SaveSettings() override;
    void FillDispatchValues(ReportTabValues& values) override;
    bool TitlesButton() const override { return true; }
    const wchar_t* TitleSection() const override { return L"CalendarRpt"; }
    bool FieldsInRange() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPaint();
    void OnYearSpin(NMHDR* pNotify, LRESULT* pResult);
    void OnYearKillFocus();
    void ChooseColor(COLORREF& color, void (*setter)(COLORREF), int swatchId);
    void OnBorderColor();
    void OnLineColor();
    void OnBackColor();
    void OnBoxStyle();
    void OnPersonList();
    void ShowListTexts();
    DECLARE_MESSAGE_MAP()
    class CColumnComboBox* m_pMonth = nullptr;      // owned; attached to 1286
    class CColumnComboBox* m_pFirstDay = nullptr;   // owned; attached to 1605

private:
    // The integer keys other than the month, year and margins.
    std::vector<ReportIntField> IntFields();
};

// ---- Lists (tab 9, template 406) --------------------------------------------------------
// One of fifteen lists by a radio (1574 + kind), the options of the chosen
// list and the list margins. The three ORV lists are offered only when the
// program shows ORV data. The chosen kind is remembered in the options
// record (until the program ends); list kind 7 is known by the kind, never
// by a button caption.
class CListsReportPage : public CReportTabPage {
public:
    CListsReportPage();
    int m_nKind = 0;                          // 0-14
    CString m_names[6];                       // name ranges A, B, C (first, last)
    int32_t m_ranges[6] = {1, 1, 1, 1, 1, 1}; // record ranges A, B, C
    int m_problems[8];                        // MoLowest, MoHighest, FaLowest, FaHighest, HWSpan, Sort, CheckORV, CheckMCOrder
    CString m_orvNames[2];
    int32_t m_orvMarriages[2] = {1, 1};
    int m_ordinanceYears[2] = {0, 2047};
    int m_sealingYears[2] = {0, 2047};

    void SaveSettings() override;
    void FillDispatchValues(ReportTabValues& values) override;
    void ShowStartName() override;
    // The radios offered: up to 1588 with ORV data, else 1585.
    int LastKind() const;
    // Enables the options button, the start person and preview for the kind.
    void ApplyKind(int kind);

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOptions();
    void OnChooseStart();
};

#endif
