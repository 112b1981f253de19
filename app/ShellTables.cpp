// app/ShellTables.cpp
// See ShellTables.h.
#include "app/ShellTables.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "search/RelationCode.h"

namespace {

// Sets the view menu's texts, removes web-search entries and works out a person's status texts.
// The order of this array must match the columns of kViewMenuTexts, because SetViewMenuTexts uses
// one index for both the command and its text.
const UINT kViewEntries[3] = {ID_VIEW_FAMILY, ID_VIEW_PEDIGREE, ID_VIEW_INDIVIDUAL_LIST};

// By view type: the texts of the family, pedigree and list entries.
const UINT kViewMenuTexts[3][3] = {
    {IDS_MENU_FAMILY, IDS_MENU_PEDIGREE_OF_PRIMARY, IDS_MENU_LIST},            // 0 family view
    {IDS_MENU_FAMILY, IDS_MENU_PEDIGREE, IDS_MENU_LIST_AT_ROOT},               // 1 pedigree view
    {IDS_MENU_FAMILY_FROM_LIST, IDS_MENU_PEDIGREE, IDS_MENU_LIST},             // 2 individual list
};

} // namespace

bool ViewMenuTextIds(int viewType, UINT ids[3])
{
    const bool known = viewType >= 0 && viewType <= 2;
    // The ids are filled for an unknown view type too, so a caller may use them without testing
    // the result.
    for (int i = 0; i < 3; ++i)
        ids[i] = known ? kViewMenuTexts[viewType][i] : 0;
    return known;
}

void SetViewMenuTexts(HMENU menu, int viewType)
{
    if (!menu)
        return;
    UINT ids[3];
    ViewMenuTextIds(viewType, ids);
    for (int i = 0; i < 3; ++i) {
        // An id of 0 becomes an empty text. The command id is passed again as the new id, so the
        // entry can still be found next time.
        const std::wstring text = ids[i] ? LoadStringText(ids[i]) : std::wstring();
        ::ModifyMenuW(menu, kViewEntries[i], MF_BYCOMMAND | MF_STRING, kViewEntries[i], text.c_str());
    }
}

int TrimWebSearchMenu(HMENU menu, int allow3PSearch)
{
    if (!menu || allow3PSearch)
        return 0;
    int deleted = 0;
    // The loop needs the four site ids to be consecutive. Entries already gone are not counted, so
    // a second call on the same menu returns 0.
    for (UINT id = ID_WEB_SEARCH_SITE1; id <= ID_WEB_SEARCH_SITE4; ++id)
        if (::DeleteMenu(menu, id, MF_BYCOMMAND))
            ++deleted;
    return deleted;
}

PersonStatusTexts ComputePersonStatus(bool hasPerson, LONG rin, const wchar_t* relationCode, int marking,
                                      LONG marriage)
{
    PersonStatusTexts out;
    // There are three outcomes: the relation in words, a blank pane when the words equal the
    // "none" text, and the idle message without a person or with marking off.
    if (hasPerson && marking) {
        CString words = RelationCode::Parse(relationCode).ToWords(1, 0);
        if (std::wstring((const wchar_t*)words) != LoadStringText(IDS_REL_NONE))
            out.relation = (const wchar_t*)words;
    } else {
        out.relation = LoadStringText(AFX_IDS_IDLEMESSAGE);
    }
    out.rin = hasPerson ? rin : -1;
    out.marriage = marriage > 0 ? marriage : -1;
    return out;
}
