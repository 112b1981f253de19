// edit/RelativeLinks.cpp
// See RelativeLinks.h.
#include "edit/RelativeLinks.h"

#include <algorithm>
#include <vector>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "ui/MessageBox.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "ui/RecordNumberDlg.h"
#include "ui/RichEditFaces.h"
#include "ui/DcTextWidth.h"

namespace {

// A number of 0 or less and a failed query both come back as an empty list, so callers loop over
// the result without testing for an error.
std::vector<int32_t> Relations(Relation relation, int detail, LONG number)
{
    std::vector<int32_t> out;
    if (number <= 0 || K5_GetRelationList(out, relation, detail, number, 0) < 0)
        out.clear();
    return out;
}

bool Contains(const std::vector<int32_t>& list, LONG n) { return std::find(list.begin(), list.end(), n) != list.end(); }

// 3202 or 3203 when the chosen individual is the father or the mother of
// the individual in one of his parent families; 0 otherwise.
UINT ParentCode(LONG individual, LONG chosen)
{
    const std::vector<int32_t> parents = Relations(kRelParents, 1, individual);
    // The list is read in triples of family, father and mother: with 7, 12, 15 a chosen 15 is the
    // mother. Testing i + 2 skips an incomplete last triple and is also right for an empty list.
    for (size_t i = 0; i + 2 < parents.size(); i += 3) {
        if (parents[i] <= 0)
            continue;
        if (parents[i + 1] == chosen)
            return IDS_LINK_IS_FATHER;
        if (parents[i + 2] == chosen)
            return IDS_LINK_IS_MOTHER;
    }
    return 0;
}

} // namespace

CString RelativeDisplayName(const CIndividual& person)
{
    HDC dc = ::GetDC(nullptr);
    // The text width is measured in whatever font the screen context holds, so the font goes in
    // before the name is formatted and the old one goes back before the context is released.
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    CString name = person.FormatDisplayName(GetOptions().m_nAppendVal, 60, 480, CDcTextWidth(dc).Get());
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return name;
}

CString RelativeDisplayName(LONG rin)
{
    CIndividual person;
    // A number of 0 or less, or a record that does not load, gives an empty name.
    return rin > 0 && person.Load(rin) ? RelativeDisplayName(person) : CString();
}

HFONT SetNameListFont(CWnd& list, CFont& font, bool italic)
{
    LOGFONTW lf = {};
    // The list's own font supplies the height. WM_GETFONT returns null for a control that uses the
    // system font, and then the stock dialog font is taken instead.
    HFONT current = (HFONT)list.SendMessage(WM_GETFONT);
    if (!current || !::GetObjectW(current, sizeof(lf), &lf))
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    const std::wstring face = FaceWithFallback((const wchar_t*)GetDefaultFontFace());
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    lf.lfItalic = italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (!font.CreateFontIndirect(&lf))
        return nullptr;
    // Only the upright font is set on the list; the italic one is just returned for the caller to
    // use. The list does not own the font it is given, so `font` has to outlive it.
    if (!italic)
        list.SendMessage(WM_SETFONT, (WPARAM)font.GetSafeHandle(), TRUE);
    return (HFONT)font.GetSafeHandle();
}

CString FormatWithNames(UINT id, const wchar_t* first, const wchar_t* second)
{
    CString text = LoadStringText(id).c_str();
    text.Replace(L"%1", first ? first : L"");
    // Without a second text a "%2" stays in the string as it is.
    if (second)
        text.Replace(L"%2", second);
    return text;
}

UINT CheckRelativeLink(LONG person, LONG chosen, char requiredSex, int* answered, int linkType, LONG marriage)
{
    if (answered)
        *answered = 0;
    if (requiredSex) {
        // A blank required sex refuses every choice, before the chosen individual's sex is looked
        // up.
        if (requiredSex == ' ')
            return IDS_LINK_SEX_UNKNOWN;
        if (K5_GetSex(chosen) != requiredSex)
            return requiredSex == 'M' ? IDS_LINK_MUST_BE_MALE : IDS_LINK_MUST_BE_FEMALE;
    }
    // With no person to compare with, the sex rule above is the only one that applies.
    if (person <= 0)
        return 0;
    if (chosen == person)
        return IDS_LINK_IS_SELF;
    if (linkType == kLinkSpouse) {
        if (!Contains(Relations(kRelSpouses, 3, person), chosen))
            return 0;
        const CString text = FormatWithNames(IDS_LINK_SECOND_MARRIAGE, RelativeDisplayName(chosen),
                                             RelativeDisplayName(person));
        // Yes returns 0 and leaves the answered flag at 0, so the link counts as allowed. No
        // returns the code with the flag at 1, which keeps SelectIndividualForLink from showing a
        // second message about it.
        if (ShowMessage(text, MB_YESNO | MB_ICONQUESTION) == IDYES)
            return 0;
        if (answered)
            *answered = 1;
        return IDS_LINK_ALREADY_SPOUSE;
    }
    if (linkType != kLinkParent && linkType != kLinkChild)
        return 0;
    // Read once here and used by the spouse, children and child-link checks below.
    const std::vector<int32_t> marriages = Relations(kRelSpouses, 1, person);   // (marriage, husband, wife)
    for (size_t i = 0; i + 2 < marriages.size(); i += 3)
        if (marriages[i] == marriage && (marriages[i + 1] == chosen || marriages[i + 2] == chosen))
            return IDS_LINK_ALREADY_SPOUSE;
    if (const UINT code = ParentCode(person, chosen))
        return code;
    if (linkType == kLinkParent) {
        // The children of all the person's marriages are searched, not only those of the given
        // one, because a child from any of them cannot become a parent.
        for (size_t i = 0; i + 2 < marriages.size(); i += 3)
            if (Contains(Relations(kRelChildren, 0, marriages[i]), chosen))
                return IDS_LINK_IS_CHILD;
        return 0;
    }
    if (marriage <= 0)
        return 0;
    for (size_t i = 0; i + 2 < marriages.size(); i += 3) {
        if (marriages[i] != marriage || (marriages[i + 1] != person && marriages[i + 2] != person))
            continue;
        // The spouse is whichever partner the person is not: for person 5 the triple 20, 5, 8
        // gives 8. A partner number of 0 means there are no parents to check.
        const LONG spouse = marriages[i + 1] == person ? marriages[i + 2] : marriages[i + 1];
        if (spouse > 0)
            if (const UINT code = ParentCode(spouse, chosen))
                return code;
    }
    return Contains(Relations(kRelChildren, 0, marriage), chosen) ? IDS_LINK_ALREADY_CHILD : 0;
}

LONG SelectIndividualForLink(LONG person, const wchar_t* searchText, const wchar_t* prompt, char requiredSex,
                             UINT* code, int showMessage, LONG value, int linkType, LONG marriage, CWnd* pParent)
{
    if (code)
        *code = 0;
    CRecordNumberDlg dlg(pParent);
    dlg.m_bMarriagesAllowed = 0;
    dlg.m_bFamilyListAllowed = 0;
    dlg.m_nMarriageMode = 0;
    if (prompt && *prompt)
        dlg.m_strTitle = prompt;
    if (value > 0)
        dlg.m_nNumber = value;
    if (searchText && *searchText)
        dlg.m_strText2 = searchText;   // the individual list starts there
    // A cancelled chooser leaves the code at 0, so callers must test the returned number as well
    // as the code.
    if (dlg.DoModal() != IDOK || dlg.m_nNumber <= 0)
        return 0;
    int answered = 0;
    const UINT result = CheckRelativeLink(person, dlg.m_nNumber, requiredSex, &answered, linkType, marriage);
    if (code)
        *code = result;
    if (showMessage && result && !answered)
        ShowMessageId(result, MB_OK | MB_ICONEXCLAMATION);
    return dlg.m_nNumber;
}

LONG ChooseExistingIndividual(const CIndividual* person, const wchar_t* prompt, char requiredSex, UINT* code,
                              int showMessage, LONG value, int linkType, LONG marriage, CWnd* pParent)
{
    if (code)
        *code = 0;
    if (!person)
        return 0;
    CString surname, given;
    CIndividual::SplitSurnameAndGiven(person, surname, given);   // the suffix when no given names
    CString search = surname;
    // Surname Berg and given name Anna give "Berg, Anna"; with no given part the search text is
    // the surname without a comma.
    if (!given.IsEmpty())
        search += L", " + given;
    return SelectIndividualForLink(person->GetRecordNumber(), search, prompt, requiredSex, code, showMessage, value,
                                   linkType, marriage, pParent);
}
