// edit/ChooseParentsDlg.cpp
// See ChooseParentsDlg.h.
#include "edit/ChooseParentsDlg.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "edit/EditScreens.h"
#include "edit/FileWrites.h"
#include "edit/ParentLinksDlg.h"
#include "edit/RelativeLinks.h"
#include "edit/SelectSpouseDlg.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/RecordNumberDlg.h"
#include "ui/SelectionDialogs.h"

// Builds a father-and-mother couple for a child and, on OK, links the child to it. The buttons
// lead into two routes, TakeParent for one person and TakeCouple for a whole marriage, and both
// leave their outcome in m_couple, where record number 0 means no couple yet. Refresh draws the
// dialog from m_couple, so it has to follow a change there. Marriages and spouse relations go into
// the family file as soon as a parent is taken; OnOK adds the link between child and couple, and
// OnCancel leaves the earlier writes in place.
BEGIN_MESSAGE_MAP(CChooseParentsDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_CHPAR_NEW_FATHER, OnNewFather)
    ON_BN_CLICKED(IDC_CHPAR_OLD_FATHER, OnOldFather)
    ON_BN_CLICKED(IDC_CHPAR_NEW_MOTHER, OnNewMother)
    ON_BN_CLICKED(IDC_CHPAR_OLD_MOTHER, OnOldMother)
    ON_BN_CLICKED(IDC_CHPAR_FATHER, OnEditFather)
    ON_BN_CLICKED(IDC_CHPAR_MOTHER, OnEditMother)
    ON_BN_CLICKED(IDC_CHPAR_COUPLE, OnEditCouple)
    ON_BN_CLICKED(IDC_CHPAR_BY_NUMBER, ChooseByNumber)
END_MESSAGE_MAP()

namespace {

// A new marriage of the husband and the wife (either may be 0).
LONG NewCouple(LONG husband, LONG wife)
{
    if (!FamilyFileTakesWrites())
        return 0;
    // The marriage has to exist first, because both relations below take its number as their
    // target.
    const LONG m = K5_AddRecord(kKindMarriage, 1, (CDataBaseObject*)nullptr);
    if (!RecordMade(m))
        return 0;
    // A number of 0 is skipped: husband 0 and wife 7 write the kRelWife relation alone.
    if ((husband > 0 && !RecordMade(K5_SetRelation(husband, 0, kRelHusband, m))) ||
        (wife > 0 && !RecordMade(K5_SetRelation(wife, 0, kRelWife, m))))
        return 0;
    return m;
}

void EditNewMarriage(CWnd* parent, LONG m)
{
    // TakeCouple passes NewCouple's result on unchecked, so a failed creation (0) has to be
    // stopped here.
    if (m > 0 && GetOptions().m_nEditMarr)
        EditMarriage(parent, m);
}

} // namespace

CChooseParentsDlg::CChooseParentsDlg(CParentLinksDlg* pLinks, CWnd* pParent)
    : CKyvDialog(IDD_CHOOSE_PARENTS, pParent), m_pLinks(pLinks)
{
}

// Gives 0 without a links dialog. TakeCouple tests for that before comparing, since an unknown
// husband or wife is 0 too and would match.
LONG CChooseParentsDlg::Child() const { return m_pLinks ? m_pLinks->m_individual.GetRecordNumber() : 0; }

BOOL CChooseParentsDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // Refresh builds the caption from this copy each time, so numbers do not pile up: couple 12
    // gives the template's caption plus " - 12".
    GetDlgItemText(IDC_CHPAR_COUPLE, m_strCoupleCaption);
    if (m_pLinks)
        SetDlgItemText(IDC_CHPAR_CAPTION,
                       FormatWithNames(IDS_CHPAR_CAPTION, RelativeDisplayName(m_pLinks->m_individual)));
    // The refusal holds for the life of the dialog: AddNewParent returns at once, Refresh keeps
    // the couple button disabled, and TakeCouple offers no second marriage.
    m_bPasswordRefused = !CheckEditPassword();
    if (m_bPasswordRefused) {
        GetDlgItem(IDC_CHPAR_NEW_FATHER)->EnableWindow(FALSE);
        GetDlgItem(IDC_CHPAR_NEW_MOTHER)->EnableWindow(FALSE);
    }
    // Comes after the caption and the password result are stored, because Refresh reads both.
    Refresh();
    PlaceAtParentBottom(this);
    return TRUE;
}

void CChooseParentsDlg::Refresh()
{
    // The actions can be called without a window; they still change m_couple, and there are no
    // controls to update.
    if (!m_hWnd)
        return;
    struct Side {
        LONG person;
        int nameId, newId, oldId;
    } sides[2] = {{m_couple.m_nHusband, IDC_CHPAR_FATHER, IDC_CHPAR_NEW_FATHER, IDC_CHPAR_OLD_FATHER},
                  {m_couple.m_nWife, IDC_CHPAR_MOTHER, IDC_CHPAR_NEW_MOTHER, IDC_CHPAR_OLD_MOTHER}};
    // Each side shows either the name button or the pair of new and existing buttons. With husband
    // 5 and wife 0 the father's name appears, and the mother's side keeps its two choices.
    for (const Side& s : sides) {
        const bool known = m_couple.GetRecordNumber() > 0 && s.person > 0;
        if (known)
            SetDlgItemText(s.nameId, RelativeDisplayName(s.person));
        ::ShowWindow(::GetDlgItem(m_hWnd, s.nameId), known ? SW_SHOW : SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, s.newId), known ? SW_HIDE : SW_SHOW);
        ::ShowWindow(::GetDlgItem(m_hWnd, s.oldId), known ? SW_HIDE : SW_SHOW);
    }
    const bool couple = m_couple.GetRecordNumber() > 0;
    CString caption = m_strCoupleCaption;
    if (couple) {
        CString number;
        number.Format(L" - %ld", (long)m_couple.GetRecordNumber());
        caption += number;
    }
    SetDlgItemText(IDC_CHPAR_COUPLE, caption);
    GetDlgItem(IDC_CHPAR_COUPLE)->EnableWindow(couple && !m_bPasswordRefused);
    GetDlgItem(IDOK)->EnableWindow(couple);
}

void CChooseParentsDlg::ReloadCouple()
{
    // The relations are written by record number, past m_couple, so it is read again from the
    // file. The number is saved before Clear; a marriage that cannot be loaded ends as no couple.
    const LONG m = m_couple.GetRecordNumber();
    m_couple.Clear();
    m_couple.SetRecordNumber(0);
    if (m > 0 && !m_couple.Load(m))
        m_couple.SetRecordNumber(0);
}

bool CChooseParentsDlg::TakeCouple(LONG marriage)
{
    // The checks run on a separate object, so a number that cannot be loaded leaves the present
    // couple untouched.
    CMarriage candidate;
    if (marriage <= 0 || !candidate.Load(marriage))
        return false;
    const LONG child = Child();
    bool already = false;
    if (m_pLinks)
        for (const auto& e : m_pLinks->m_links)
            already = already || e.link->GetParentsMarriage() == marriage;
    if (already) {
        // After a refusal on opening, the password check is not run again.
        const bool granted = !m_bPasswordRefused && CheckEditPassword();
        if (!granted) {
            ShowMessageId(IDS_LINK_ALREADY_CHILD, MB_OK | MB_ICONEXCLAMATION);
            // Resetting the number is enough: Refresh tests it before it looks at husband or wife.
            m_couple.SetRecordNumber(0);
            Refresh();
            return false;
        }
        const CString text = (LoadStringText(IDS_LINK_ALREADY_CHILD) + L"\n" +
                              LoadStringText(IDS_CHPAR_DUPLICATE_MARRIAGE)).c_str();
        if (ShowMessage(text, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            m_couple.SetRecordNumber(0);
            Refresh();
            return false;
        }
        marriage = NewCouple(candidate.m_nHusband, candidate.m_nWife);
        EditNewMarriage(this, marriage);
        // From here on the number means the new marriage, not the one the child already belongs
        // to. A 0 from NewCouple ends here with m_couple unchanged.
        if (marriage <= 0 || !candidate.Load(marriage))
            return false;
    } else if (child > 0 && (candidate.m_nHusband == child || candidate.m_nWife == child)) {
        ShowMessageId(IDS_LINK_ALREADY_SPOUSE, MB_OK | MB_ICONEXCLAMATION);
        m_couple.SetRecordNumber(0);
        Refresh();
        return false;
    }
    m_couple.Load(marriage);
    Refresh();
    return true;
}

void CChooseParentsDlg::TakeParent(LONG parent, bool father)
{
    if (parent <= 0 || !FamilyFileTakesWrites())
        return;
    // With a couple present the parent joins that marriage, and the father flag alone picks the
    // role.
    if (m_couple.GetRecordNumber() > 0) {
        RecordMade(K5_SetRelation(parent, 0, father ? kRelHusband : kRelWife, m_couple.GetRecordNumber()));
        ReloadCouple();
        Refresh();
        return;
    }
    CIndividual person;
    if (!person.Load(parent))
        return;
    std::vector<int32_t> marriages;
    if (K5_GetRelationList(marriages, kRelSpouses, 0, parent, 0) > 0) {
        CSelectSpouseDlg choose(this, &person, m_pLinks ? &m_pLinks->m_individual : nullptr);
        if (choose.DoModal() == IDOK && choose.m_nResult > 0)
            TakeCouple(choose.m_nResult);
    }
    // Tests m_couple rather than the dialog's result: after a cancelled choice or a refusal by
    // TakeCouple there is still no couple, and a new marriage follows.
    if (m_couple.GetRecordNumber() > 0)
        return;
    // Marriage number 0 asks for a new marriage, and the result is its number. The role comes from
    // the person's sex here, not from the father flag: 'F' becomes the wife, any other letter the
    // husband.
    const LONG m = K5_SetRelation(parent, 0, person.GetSexLetter() == 'F' ? kRelWife : kRelHusband, 0);
    if (RecordMade(m)) {
        m_couple.Load(m);
        EditNewMarriage(this, m);
        // The marriage screen may have changed the record since the Load above.
        ReloadCouple();
    }
    Refresh();
}

void CChooseParentsDlg::ChooseExistingParent(bool father)
{
    if (!m_pLinks)
        return;
    const CString prompt =
        FormatWithNames(father ? IDS_ADDREL_PICK_FATHER : IDS_ADDREL_PICK_MOTHER, RelativeDisplayName(m_pLinks->m_individual));
    UINT code = 0;
    const LONG chosen = ChooseExistingIndividual(&m_pLinks->m_individual, prompt, father ? 'M' : 'F', &code, 0, 0,
                                                 kLinkSpouse, 0, this);
    if (chosen <= 0)
        return;
    // These two codes are questions the user may override; any other nonzero code is final.
    if (code == IDS_LINK_IS_FATHER || code == IDS_LINK_IS_MOTHER) {
        const CString text = (LoadStringText(code) + L"\n" + LoadStringText(IDS_CHPAR_TAKE_ANYWAY)).c_str();
        if (ShowMessage(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    } else if (code) {
        ShowMessageId(code, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    TakeParent(chosen, father);
}

void CChooseParentsDlg::AddNewParent(bool father)
{
    if (!m_pLinks || m_bPasswordRefused)
        return;
    EditIndividualOptions options;
    options.title = FormatWithNames(father ? IDS_ADD_FATHER_TITLE : IDS_ADD_MOTHER_TITLE,
                                    RelativeDisplayName(m_pLinks->m_individual));
    if (father && GetOptions().m_nUseFathersSurname)
        options.presetSurname = m_pLinks->m_individual.GetSurname();
    options.sexPreset = father ? 0 : 1;
    options.hasSpouses = 1;
    // Stays 0 if the edit screen reports no new person, and TakeParent ignores numbers below 1.
    LONG added = 0;
    if (EditIndividualWith(this, 0, options, &added) == IDOK)
        TakeParent(added, father);
}

void CChooseParentsDlg::ChooseByNumber()
{
    CRecordNumberDlg dlg(this);
    dlg.m_bIndividualsAllowed = 1;
    dlg.m_bMarriagesAllowed = 1;
    // With a couple chosen, the number dialog starts in marriage mode (1) on that couple's number.
    if (m_couple.GetRecordNumber() > 0) {
        dlg.m_nMarriageMode = 1;
        dlg.m_nNumber = m_couple.GetRecordNumber();
    }
    if (dlg.DoModal() != IDOK || dlg.m_nNumber <= 0)
        return;
    if (dlg.m_nMarriageMode == 1) {
        TakeCouple(dlg.m_nNumber);
        return;
    }
    // Only a person's number needs this check; TakeCouple itself refuses a marriage in which the
    // child is a spouse.
    if (dlg.m_nNumber == Child()) {
        ShowMessageId(IDS_LINK_IS_SELF, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    TakeParent(dlg.m_nNumber, K5_GetSex(dlg.m_nNumber) != 'F');
}

void CChooseParentsDlg::OnEditFather()
{
    // The couple's numbers stay the same, so Refresh is enough: it fetches the name anew by record
    // number.
    if (m_couple.m_nHusband > 0 && EditIndividual(this, m_couple.m_nHusband, 0) == IDOK)
        Refresh();
}

void CChooseParentsDlg::OnEditMother()
{
    if (m_couple.m_nWife > 0 && EditIndividual(this, m_couple.m_nWife, 0) == IDOK)
        Refresh();
}

void CChooseParentsDlg::OnEditCouple()
{
    if (m_couple.GetRecordNumber() > 0 && EditMarriage(this, m_couple.GetRecordNumber()) == IDOK) {
        // The marriage screen works on the record by its number, so husband and wife have to be
        // read again before they are drawn.
        ReloadCouple();
        Refresh();
    }
}

void CChooseParentsDlg::OnOK()
{
    if (m_couple.GetRecordNumber() <= 0 || !FamilyFileTakesWrites())
        return;   // keeps (2)
    m_nMarriageResult = m_couple.GetRecordNumber();
    m_nLinkResult = K5_SetRelation(Child(), 0, kRelParents, m_nMarriageResult);
    // If the link is not made the dialog stays open with its couple, so OK can be pressed again.
    if (!RecordMade(m_nLinkResult))
        return;
    CKyvDialog::OnOK();
}

void CChooseParentsDlg::OnCancel()
{
    // An OK that failed may have left its result here.
    m_nLinkResult = 0;
    CKyvDialog::OnCancel();
}
