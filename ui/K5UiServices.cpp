// ui/K5UiServices.cpp
// The K5_ functions behind the ui layer's hooks (see the header).
#include "ui/K5UiServices.h"

#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Marriage.h"
#include "ui/AppServices.h"
#include "ui/RecordNumberServices.h"

namespace {

LONG GetRin(LONG number, RecordKind kind, Navigation navigation) { return K5_GetRIN(number, kind, navigation); }

int ActiveCount(RecordKind kind) { return K5_GetActiveRecordCount(kind); }

// Husband, wife and the child of the first child link of a marriage; the
// link is read only when the marriage names one.
int MarriageMembers(LONG mrin, LONG* husband, LONG* wife, LONG* firstChild)
{
    *husband = *wife = *firstChild = 0;
    CMarriage marriage;
    if (mrin <= 0 || K5_GetRecord(mrin, kKindMarriage, &marriage, 0, kNavExact) != 1)
        return 0;
    *husband = marriage.m_nHusband;
    *wife = marriage.m_nWife;
    if (marriage.m_nFirstChildLink > 0) {
        CFamilyLink link;
        if (K5_GetRecord(marriage.m_nFirstChildLink, kKindFamilyLink, &link, 0, kNavExact) == 1)
            *firstChild = link.GetChild();
    }
    return 1;
}

std::wstring FamilyFilePath()
{
    const wchar_t* name = K5_GetFileName();
    return name ? std::wstring(name) : std::wstring();
}

int FamilyFileReadOnly() { return K5_GetEngine()->IsReadOnly() ? 1 : 0; }

} // namespace

void K5_InstallUiServices()
{
    const RecordNumberServices services = { GetRin, ActiveCount, MarriageMembers };
    SetRecordNumberServices(&services);
    SetFamilyFilePathHook(FamilyFilePath);
    SetFamilyFileReadOnlyHook(FamilyFileReadOnly);
}
