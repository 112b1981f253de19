// search/CustomFilterDlg.cpp
// The custom filter dialog (CustomFilterDlg.h).
#include "search/CustomFilterDlg.h"

#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "lang/KyvRes.h"
#include "search/ConditionDlg.h"
#include "search/CustomFilterRules.h"
#include "search/FilterEvaluation.h"
#include "search/ProgressMeterDisplay.h"
#include "search/SearchServices.h"
#include "text/TextHelpers.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/SelectionDialogs.h"
#include "ui/SettingsDialogs.h"

#include <commctrl.h>

using texthelp::Str;

namespace {

// Both the save and the open dialogs get this extension, so what OnSave writes is what OnLoad
// lists.
const wchar_t kExtension[] = L".fld";

// Only the lowest bit of the state blocks writing: 0 and 2 count as writable, 1 and 3 do not.
bool Writable() { return K5_GetReadOnlyState() % 2 == 0; }

} // namespace

// A double-click on a field acts like Add and one on a criterion like Edit. The four connector and
// parenthesis buttons end in InsertStructural, and the up-down control reports through
// UDN_DELTAPOS.
BEGIN_MESSAGE_MAP(CCustomFilterDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_CF_ADD, OnAdd)
    ON_LBN_DBLCLK(IDC_CF_FIELDS, OnAdd)
    ON_BN_CLICKED(IDC_CF_EDIT, OnEdit)
    ON_LBN_DBLCLK(IDC_CF_CRITERIA, OnEdit)
    ON_BN_CLICKED(IDC_CF_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_CF_CLEAR, OnClearAll)
    ON_BN_CLICKED(IDC_CF_AND, OnAnd)
    ON_BN_CLICKED(IDC_CF_OR, OnOr)
    ON_BN_CLICKED(IDC_CF_OPEN, OnOpenParen)
    ON_BN_CLICKED(IDC_CF_CLOSE, OnCloseParen)
    ON_BN_CLICKED(IDC_CF_SAVE, OnSave)
    ON_BN_CLICKED(IDC_CF_LOAD, OnLoad)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CF_MOVE, OnMoveDelta)
END_MESSAGE_MAP()

CCustomFilterDlg::CCustomFilterDlg(CWnd* pParent) : CKyvDialog(IDD_CUSTOM_FILTER, pParent) {}

void CCustomFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_CF_FIELDS, m_fields);
    DDX_Control(pDX, IDC_CF_CRITERIA, m_criteria);
}

BOOL CCustomFilterDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    PlaceAtParentBottom(this);
    // Stops at the first missing or empty string, so a gap in the ids ends the range. Each row
    // added also appends its id to m_fieldIds, which OnAdd indexes by the selected row; the two
    // must stay in step.
    const auto addFields = [this](UINT first, UINT last) {
        for (UINT id = first; id <= last; ++id) {
            CString s;
            if (!s.LoadString(id) || s.IsEmpty()) break;
            m_fields.AddString(s);
            m_fieldIds.push_back((int)id);
        }
    };
    addFields(4800, 4864);
    // The ordinance fields are offered only when that setting is on. Criteria already in the
    // selection are listed below either way.
    if (GetShowOrdinances()) addFields(4870, 4898);
    m_fields.SetCurSel(0);
    // Each criterion is copied, because the condition dialogs edit in place and would otherwise
    // change the selection's own criteria before OK.
    if (m_pFilter)
        for (const FilterCriterion* c = m_pFilter->GetCriteria(); c; c = c->m_pNext)
            m_working.push_back(std::make_unique<FilterCriterion>(*c));
    FillCriteria((int)m_working.size());
    return TRUE;
}

// Rebuilds all rows from m_working and clamps the selection to 0 through the entry count, where
// the count itself is the empty last row. Changes to the list that leave the dialog open end here,
// which also keeps the Save button current.
void CCustomFilterDlg::FillCriteria(int select)
{
    m_criteria.SendMessage(WM_SETREDRAW, FALSE);
    m_criteria.RemoveAllStrings();
    for (const auto& c : m_working) m_criteria.AddString(c->FormatText());
    m_criteria.AddString(L"");   // keeps (3)
    m_criteria.SendMessage(WM_SETREDRAW, TRUE);
    // Turning redraw back on does not repaint by itself, so the list has to be invalidated.
    m_criteria.Invalidate();
    m_criteria.SetCurSel(std::max(0, std::min(select, (int)m_working.size())));
    UpdateSaveButton();
}

void CCustomFilterDlg::UpdateSaveButton()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CF_SAVE), !m_working.empty() && Writable());
}

// Builds the criterion on the side and returns it only after OK; a cancelled dialog destroys it
// and m_working is never touched.
std::unique_ptr<FilterCriterion> CCustomFilterDlg::RunConditionDialog(int fieldId)
{
    ConditionDialog kind = ConditionDialogOf(fieldId);
    auto c = std::make_unique<FilterCriterion>((int16_t)fieldId, ValueKindOf(kind));
    if (kind == kDlgChooser) {
        // The two custom-event fields take the chooser titled 4775 with choices from 4776; the
        // other chooser fields take 4749 with choices from 4750.
        const bool events = fieldId == 4813 || fieldId == 4835;
        CSubFieldChooserDlg chooser(this, events ? 4775 : 4749, events ? 4776 : 4750);
        if (chooser.DoModal() != IDOK) return nullptr;
        c->m_nSubField = (int16_t)chooser.m_nChosen;
        kind = SubFieldDialogOf(chooser.m_nChosen);
        // The criterion was constructed with the chooser's value kind, so the kind is set again
        // once the sub-field decides the real dialog.
        c->m_nKind = ValueKindOf(kind);
        // Choice 4777 is kept in value 1 with sub-field 0, unlike the other choices. EditCondition
        // looks for it there, so both places must change together.
        if (chooser.m_nChosen == 4777) {
            c->m_nValue1 = 4777;
            c->m_nSubField = 0;
        }
    }
    if (kind == kDlgNone || kind == kDlgChooser) return nullptr;
    if (kind == kDlgList || kind == kDlgRepository) return RunListCondition(*c) ? std::move(c) : nullptr;
    CConditionDlg dlg(this, kind, *c, true);
    if (dlg.DoModal() != IDOK) return nullptr;
    return c;
}

bool CCustomFilterDlg::RunListCondition(FilterCriterion& c)
{
    const CString field = Str((UINT)c.m_nField);
    if (c.m_nSubField == 4754) {
        // The repository list screen when the shell has one, else the
        // repositories of the file in the list dialog.
        if (const ChooseRepositoryFn choose = GetRepositoryChooser()) {
            const LONG repo = choose(this, c.m_nValue1);
            RepositoryRecord record;
            // Reading the record confirms that the number names a repository and supplies the name
            // for text 1. On failure the criterion is still unchanged.
            if (repo <= 0 || K5_GetRecord(repo, kKindRepository, RecordRef(&record)) != 1) return false;
            // The chooser returns only a number, so the criterion is filled here; the list dialog
            // fills it itself on OK.
            c.m_nKind = kCritRepository;
            c.m_nOperator = 0;
            c.m_nValue1 = repo;
            c.SetText1(record.m_name);
            return true;
        }
        CListConditionDlg dlg(this, c, RepositoryChoices(), field + L" (" + Str(4754) + L")", false);
        return dlg.DoModal() == IDOK;
    }
    std::vector<ListChoice> choices;
    CString caption;
    // Sub-field 4781 lists event types, those of marriages for field 4835 and of individuals
    // otherwise. Any other sub-field reaching this point lists sources.
    if (c.m_nSubField == 4781) {
        choices = EventTypeChoices(c.m_nField == 4835 ? 'M' : 'I');
        caption.FormatMessage(IDS_LISTCOND_EVENT_TYPE, (const wchar_t*)field);
    } else {
        if (!SourceChoices(choices)) {
            ShowMessageBoxIds(m_hWnd, IDS_SRC_LIST_UNREADABLE, 0, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        caption.FormatMessage(IDS_LISTCOND_SOURCE, (const wchar_t*)field);
    }
    CListConditionDlg dlg(this, c, std::move(choices), caption, true);
    return dlg.DoModal() == IDOK;
}

bool CCustomFilterDlg::EditCondition(FilterCriterion& c)
{
    ConditionDialog kind = ConditionDialogOf(c.m_nField);
    // Reopens the dialog chosen when the criterion was made without asking for the sub-field
    // again. 4777 is recognised by value 1, since its sub-field was stored as 0.
    if (kind == kDlgChooser) kind = SubFieldDialogOf(c.m_nValue1 == 4777 ? 4777 : c.m_nSubField);
    if (kind == kDlgNone || kind == kDlgChooser) return false;
    if (kind == kDlgList || kind == kDlgRepository) return RunListCondition(c);
    CConditionDlg dlg(this, kind, c, false);
    return dlg.DoModal() == IDOK;
}

void CCustomFilterDlg::OnAdd()
{
    const int field = m_fields.GetCurSel();
    if (field < 0 || field >= (int)m_fieldIds.size()) return;
    std::unique_ptr<FilterCriterion> c = RunConditionDialog(m_fieldIds[(size_t)field]);
    if (!c) return;
    // No selection (-1) inserts at the top. With three entries and the empty row 3 selected, the
    // new one goes in at 3 and row 4, the new empty row, is selected, so repeated adds keep their
    // order.
    const int at = std::max(0, std::min(m_criteria.GetCurSel(), (int)m_working.size()));
    m_working.insert(m_working.begin() + at, std::move(c));
    FillCriteria(at + 1);
}

void CCustomFilterDlg::InsertStructural(int16_t fieldId)
{
    const int at = std::max(0, std::min(m_criteria.GetCurSel(), (int)m_working.size()));
    m_working.insert(m_working.begin() + at, std::make_unique<FilterCriterion>(fieldId, (int16_t)0));
    FillCriteria(at + 1);
}

void CCustomFilterDlg::OnEdit()
{
    const int row = m_criteria.GetCurSel();
    if (row < 0 || row >= (int)m_working.size()) return;
    FilterCriterion& c = *m_working[(size_t)row];
    // Connectors and parentheses have nothing to edit.
    if (c.m_nField < kCritFirstField) return;
    if (EditCondition(c)) FillCriteria(row);
}

void CCustomFilterDlg::OnRemove()
{
    const int row = m_criteria.GetCurSel();
    if (row < 0 || row >= (int)m_working.size()) return;
    m_working.erase(m_working.begin() + row);
    // The same row number now holds the following entry, or the empty row if the last entry was
    // removed.
    FillCriteria(row);
}

void CCustomFilterDlg::OnClearAll()
{
    m_working.clear();
    FillCriteria(0);
}

void CCustomFilterDlg::MoveEntry(int delta)
{
    const int row = m_criteria.GetCurSel();
    const int count = (int)m_working.size();
    if (row < 0 || row >= count) return;   // the empty last row never moves
    // Only the sign of delta counts: a change of 5 still moves one row.
    const int to = delta > 0 ? row + 1 : row - 1;
    if (to < 0 || to >= count) return;
    std::swap(m_working[(size_t)row], m_working[(size_t)to]);
    FillCriteria(to);
}

void CCustomFilterDlg::OnMoveDelta(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMUPDOWN* ud = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    // The control's arrow up gives a negative change and moves the entry up.
    MoveEntry(ud->iDelta);
    *pResult = 1;   // the control keeps no position of its own
}

bool CCustomFilterDlg::ValidateList()
{
    // The pointers follow m_working's order, so fault.row is also the row to select in the list.
    std::vector<const FilterCriterion*> list;
    for (const auto& c : m_working) list.push_back(c.get());
    const CriteriaFault fault = ValidateCriteria(list);
    if (fault.row < 0) return true;
    ShowMessageBoxIds(m_hWnd, fault.textId, fault.captionId, MB_OK | MB_ICONEXCLAMATION);
    m_criteria.SetCurSel(fault.row);
    return false;
}

int CCustomFilterDlg::SaveFile(const wchar_t* path)
{
    CSearchFilter writer;
    return writer.SaveCriteria(path, &m_working);
}

int CCustomFilterDlg::LoadFile(const wchar_t* path)
{
    // Read into a list of its own: a file that fails changes nothing (1).
    CSearchFilter reader;
    FilterCriteria loaded;
    if (reader.LoadCriteria(path, &loaded) != 0) {
        ShowMessageBoxIds(m_hWnd, IDS_SEL_LOAD_FAILED, 0, MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    m_working = std::move(loaded);
    m_strName = reader.m_name;
    FillCriteria((int)m_working.size());
    return 0;
}

void CCustomFilterDlg::OnSave()
{
    // The list is checked first, so an invalid one never leads to the password check.
    if (!ValidateList() || !CheckEditPassword()) return;
    CSaveSettingsDlg dlg(kExtension, this);
    dlg.SetName(m_strName);
    dlg.SetCaption(Str(IDS_SEL_SAVE_CAPTION));
    if (dlg.DoModal() != IDOK) return;
    m_strName = dlg.m_strName;
    if (SaveFile(dlg.GetPath()) != 0) {
        ::DeleteFileW(dlg.GetPath());
        ShowMessageBoxIds(m_hWnd, IDS_SEL_SAVE_FAILED, 0, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CCustomFilterDlg::OnLoad()
{
    COpenSettingsFileDlg dlg(nullptr, kExtension, this);
    dlg.SetCaption(Str(IDS_SEL_OPEN_CAPTION));
    if (dlg.DoModal() != IDOK) return;
    LoadFile(dlg.GetPath());
}

void CCustomFilterDlg::OnOK()
{
    if (!ValidateList()) return;
    if (!m_pFilter && m_working.empty()) {
        EndDialog(IDOK);
        return;
    }
    // The run evaluates into a selection of its own and takes effect only
    // when complete (1); it runs whenever OK is pressed (2).
    std::unique_ptr<CSearchFilter> made;
    CSearchFilter* target = m_pFilter;
    if (!target) {
        made = std::make_unique<CSearchFilter>();
        made->m_nMode = m_nMode;
        target = made.get();
    }
    // A new selection stays in `made` until the run completes; if it is cancelled, returning
    // destroys it.
    int done = 0;
    if (m_pProgress) {
        done = CFilterEvaluator::Run(*target, m_working, m_pProgress);
    } else {
        CProgressMeterDisplay meter(0xE000, IDS_FILTER_RUNNING, true);
        done = CFilterEvaluator::Run(*target, m_working, &meter);
    }
    if (!done) return;   // Cancel: the dialog stays open, the selection as it was
    if (m_working.empty()) {   // no criteria left: the filter set goes
        target->FreeCriteria();
        target->DeleteSet(CSearchFilter::kFilterSet);
        target->m_nUseSet0 = 0;
        // Combining comes last, once the filter set is deleted and its use switched off.
        target->CombineAll(1);
    }
    // Stays null when the caller supplied the selection, since that one was updated directly.
    m_pCreated = std::move(made);
    EndDialog(IDOK);
}

void CCustomFilterDlg::OnCancel()
{
    m_working.clear();
    CKyvDialog::OnCancel();
}
