// app/ImportCommands.cpp
// See ImportCommands.h.
#include "app/ImportCommands.h"

#include "app/JXApp.h"
#include "app/MainFrame.h"
#include "app/ViewKinds.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "exchange/GedcomImportDialogs.h"
#include "exchange/GedcomImportLog.h"
#include "lang/KyvRes.h"
#include "views/FamilyFileSettings.h"
#include "views/JXDoc.h"
#include "ui/AppServices.h"

namespace {

// A family file to import into: the open one, else one made by the New
// command after the message says why; false when there is still none.
bool FamilyFileForImport(CJXApp& app, const std::wstring& message)
{
    if (!app.m_bFileOpen) {
        ShowMessage(message.c_str(), MB_OK | MB_ICONINFORMATION);
        if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd)
            app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FAMILY_FILE_NEW);
    }
    return app.m_bFileOpen != 0;
}

CView* ViewOfType(CJXApp& app, int type)
{
    CView* view = app.m_nViewType == type ? app.m_pViews[type] : nullptr;
    return view && view->m_hWnd ? view : nullptr;
}

// The views after a run of the reader: an import into an empty family file
// starts the family or pedigree view afresh on the people read.
void ReloadViews(CJXApp& app, bool wasEmpty, bool ran)
{
    // The import gives a family file without a submitter the file's first
    // one: the settings the Preferences edit and write back read it anew.
    if (ran && app.m_pFileSettings)
        app.m_pFileSettings->LoadSubmitter();
    // The records read may include sources: the source list reads them anew.
    if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd); ran && frame && frame->m_hWnd)
        if (CJXDoc* doc = dynamic_cast<CJXDoc*>(frame->GetActiveDocument()))
            doc->m_sourceCache.Clear();
    if (ran && wasEmpty) {
        if (CView* pedigree = ViewOfType(app, 1)) {
            SetClearHistory(pedigree);
            pedigree->SendMessage(kMsgPedLoad, 1, 0);
            pedigree->Invalidate(TRUE);
        }
        // The family view starts on the first person read.
        if (CView* family = ViewOfType(app, 0)) {
            SetClearHistory(family);
            family->SendMessage(kMsgShowFamily, 0, app.RememberedPerson());
        }
    } else {
        app.PedigreeInfoBox(true);
    }
    if (CView* family = ViewOfType(app, 0))
        family->Invalidate(TRUE);
    if (ran)
        app.RefreshCurrentView();
}

} // namespace

void ImportGedcomFile(const std::wstring& path)
{
    CJXApp* app = GetJXApp();
    if (!app || !FamilyFileForImport(*app, FormatImportMessage(IDS_IMPORT_NAMED_NEEDS_FILE, {path})))
        return;
    const bool wasEmpty = K5_GetActiveRecordCount(kKindIndividual) <= 0;
    app->PedigreeInfoBox(false);
    const int result = ImportGedcomWithDialogs(path, GedcomImportStart::NamedFile, GetMainFrame());
    ReloadViews(*app, wasEmpty, result >= 0);
}

int ImportGedcomCommand()
{
    CJXApp* app = GetJXApp();
    if (!app || !FamilyFileForImport(*app, LoadStringText(IDS_IMPORT_NEEDS_FILE)))
        return 0;
    const bool wasEmpty = K5_GetActiveRecordCount(kKindIndividual) <= 0;
    app->PedigreeInfoBox(false);
    const int result = GedcomImportCommand(GetMainFrame());
    ReloadViews(*app, wasEmpty, result >= 0);
    return result >= 0 ? 1 : 0;
}
