// app/JXAppHelp.cpp
// CJXApp: the Help menu's documents and addresses (readme, user guide,
// lessons, the four web links), the version check and the web search of
// the selected person's names. Every target reaches the shell through
// OpenWithShell as the file to open.
// Calls: the web-link rules (WebLinks.h), the version check, the views
// (kMsgSelectedIndividual), the program's message box.
#include "app/JXApp.h"

#include "app/VersionCheck.h"
#include "app/WebLinks.h"
#include "base/CoreServices.h"
#include "dates/DateServices.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "lang/ids/apptools.h"
#include "winshim/PrivateMessages.h"

namespace {

std::wstring WideText(const CString& s) { return std::wstring((const wchar_t*)s, s.GetLength()); }

} // namespace

void CJXApp::OnWebLink(UINT nID)
{
    UINT address = 0;
    switch (nID) {
    case ID_WEB_LINK_1: address = IDS_WEB_LINK_1; break;
    case ID_WEB_LINK_2: address = IDS_WEB_LINK_2; break;
    case ID_WEB_LINK_3: address = IDS_WEB_LINK_3; break;
    case ID_WEB_LINK_4: address = IDS_WEB_LINK_4; break;
    default: return;
    }
    const std::wstring target = LoadStringText(address);
    if (IsSafeWebAddress(target))
        OpenWithShell(target);
}

void CJXApp::OnReadme()
{
    OpenWithShell(LanguageFilePath(GetProgramPlace(), L"readme", L".rtf", GetLanguageUI()));
}

void CJXApp::OnUserGuide()
{
    OpenWithShell(LanguageFilePath(GetProgramPlace(), L"", L".pdf", GetLanguageUI()));
}

void CJXApp::OnLessons()
{
    const ProgramPlace program = GetProgramPlace();
    const std::wstring code = GetLanguageUI();
    if (OpenWithShell(LessonsLocalPath(program, code)) > 32)
        return;
    OpenWithShell(LessonsWebAddress(LoadStringText(IDS_WEB_LINK_2), code, program.name));
}

void CJXApp::OnVersionCheck()
{
    std::wstring version, site;
    switch (CheckForNewVersion(version, site, true, true)) {
    case 0:
        ShowMessageId(IDS_VERSION_CURRENT, MB_OK | MB_ICONINFORMATION);
        break;
    case 1: {
        CString text;
        text.Format(IDS_VERSION_NEWER, version.c_str());
        if (ShowMessage(text, MB_YESNO | MB_ICONQUESTION) == IDYES)
            OpenWithShell(site);   // a checked http or https address
        break;
    }
    default:
        break;   // no connection or no usable reply: nothing to say
    }
}

void CJXApp::OnWebSearch(UINT nID)
{
    const int site = WebSearchSiteOfCommand(nID);
    if (site < 0 || m_nViewType < 0 || m_nViewType > 2)
        return;
    CView* view = m_pViews[m_nViewType];
    const CIndividual* person =
        view && view->m_hWnd ? reinterpret_cast<const CIndividual*>(view->SendMessage(kMsgSelectedIndividual, 1, 0)) : nullptr;
    if (!person)
        return;
    WebSearchNames names;
    names.given = WideText(person->GetGivenNames());
    names.surname = WideText(person->GetSurname());
    names.first = WideText(person->GetFirstGivenName());
    names.second = WideText(person->GetSecondGivenName());
    OpenWithShell(BuildWebSearchUrl(site, names));
}
