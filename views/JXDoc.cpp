// views/JXDoc.cpp
// See JXDoc.h.
#include "views/JXDoc.h"

#include <algorithm>

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "views/SpouseFamilyChoice.h"
#include "views/ViewShell.h"
#include "winshim/PrivateMessages.h"

// Reports a document's creation, closing and destruction to the view shell, titles it after its
// family file, and gives its views the visit history and marriage actions that go through the K5_
// interface. Every shell call is guarded, so the document also works when there is no shell.
// OnNewDocument titles it from the file then open, and Bind later sets path, kind and title
// together.
IMPLEMENT_DYNCREATE(CJXDoc, CDocument)

std::wstring FamilyFileTitle(const wchar_t* engineFileName)
{
    std::wstring name = engineFileName ? engineFileName : L"";
    // Both slash kinds count as separators. A null name or a path ending in a slash leaves
    // nothing, and the resource string is used instead.
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    return name.empty() ? LoadStringText(IDS_UNTITLED_FAMILY_FILE) : name;
}

CJXDoc::CJXDoc()
{
    // The new record is the current one at once, then filled from the
    // open file.
    IViewShell* shell = GetViewShell();
    if (shell)
        shell->DocumentCreated(this);
    if (shell && shell->IsFamilyFileOpen()) {
        m_settings.LoadHeaderValues(1);
        m_settings.LoadSubmitter();
    }
}

CJXDoc::~CJXDoc()
{
    if (IViewShell* shell = GetViewShell())
        shell->DocumentDestroyed(this);
}

BOOL CJXDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    IViewShell* shell = GetViewShell();
    const bool open = shell && shell->IsFamilyFileOpen();
    SetTitle(FamilyFileTitle(open ? K5_GetFileName() : nullptr).c_str());
    return TRUE;
}

void CJXDoc::OnCloseDocument()
{
    // The shell hears of the closing first, because in MFC the base call can delete the document.
    if (IViewShell* shell = GetViewShell())
        shell->DocumentClosing(this);
    CDocument::OnCloseDocument();
}

void CJXDoc::Bind(const std::wstring& path, FileKind kind)
{
    m_strFamilyFile = path;
    m_nFileKind = kind;
    SetTitle(FamilyFileTitle(path.c_str()).c_str());
}

int CJXDoc::FindInHistory(LONG rin) const
{
    auto at = std::find(m_history.begin(), m_history.end(), rin);
    return at == m_history.end() ? -1 : (int)(at - m_history.begin());
}

void CJXDoc::PopHistory(LONG rin)
{
    // Only the first occurrence counts: with 5, 9, 5, 7, popping 9 leaves 5, 7, while popping 5
    // leaves 9, 5, 7. An absent number changes nothing.
    const int i = FindInHistory(rin);
    if (i >= 0)
        m_history.erase(m_history.begin(), m_history.begin() + i + 1);
}

void CJXDoc::ClearOwnedObjects()
{
    m_ownedObjects.clear();
    m_sourceCache.Clear();
}

LONG CJXDoc::ChooseSpouseFamily(CIndividual* pIndividual, int mode, CIndividual* pChild)
{
    if (!pIndividual || K5_GetRelationCount(pIndividual->GetRecordNumber(), kRelSpouses, 1) <= 0)
        return 0;
    if (HWND main = GetMainWindowHandle())
        ::SendMessageW(main, kMsgSetAccelWindow, 0, 0);   // no screen's accelerators meanwhile
    return RunSpouseFamilyChoice(pIndividual, mode, pChild);
}

int CJXDoc::DeleteMarriageIfEmpty(LONG mrin, int bAsk)
{
    int32_t spouses[2] = {};
    if (!K5_GetRelation(mrin, kRelSpouses, 2, spouses))
        return 0;
    // One spouse or any child is enough to keep the marriage.
    if (spouses[0] || spouses[1] || K5_HasChildren(mrin, kKindMarriage))
        return 0;
    if (bAsk) {
        // Marriage 12 gives " 12:" and two line breaks, placed between the two resource strings.
        wchar_t number[48];
        swprintf(number, 48, L" %lu%c%c%c", (unsigned long)mrin, L':', L'\n', L'\n');
        const std::wstring text = LoadStringText(IDS_RECNUM_MRIN) + number + LoadStringText(IDS_DELETE_EMPTY_MARRIAGE);
        if (ShowMessage(text.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
    }
    K5_DeleteRecord(mrin, kKindMarriage);
    return 1;
}
