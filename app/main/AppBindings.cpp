// app/main/AppBindings.cpp
// The program's definitions of the functions the lower layers declare and
// every program binds at link time: the search layer's view, screens and
// choosers (search/SearchServices.h), the active document's source-list
// cache (edit/SourceListCache.h), the exchange layer's version and
// clock (exchange/ExchangeServices.h), and the Reports sheet's font list
// (sheet/ReportsPropSheet.h). The program and every test or
// benchmark program that links the application shell link this one file;
// a program without it does not link. tools/link_bindings.txt lists them
// for the layer check.
// Calls: the application object, the edit screens, the repository list, the
// family view's host, the program's version resource, the font list dialog.
#include "exchange/ExchangeServices.h"
#include "reports/framework/ReportSettings.h"
#include "sheet/ReportsPropSheet.h"
#include "search/SearchServices.h"

#include <memory>

#include "afx/MDIWnd.h"
#include "afx/View.h"
#include "app/FontListDlg.h"
#include "app/JXApp.h"
#include "app/VersionText.h"
#include "edit/SourceListCache.h"
#include "views/JXDoc.h"
#include "edit/EditScreens.h"
#include "edit/RepositoryDlgs.h"
#include "views/FamilyViewHost.h"
#include "winshim/PrivateMessages.h"

namespace {

// 1 after OK of an edit screen.
int EditIndividualFromPicker(CWnd* parent, LONG rin, UINT titleId)
{
    return EditIndividual(parent, rin, titleId) == IDOK ? 1 : 0;
}

int EditMarriageFromPicker(CWnd* parent, LONG mrin) { return EditMarriage(parent, mrin) == IDOK ? 1 : 0; }

// The repository list for the custom filter's repository condition: the
// repository chosen, 0 for Cancel or none.
LONG ChooseRepositoryForFilter(CWnd* parent, LONG current)
{
    CRepositoryListDlg dlg(parent, current);
    return dlg.DoModal() == IDOK ? dlg.m_nChosen : 0;
}

} // namespace

// The individual selected in the active view: the views answer
// kMsgSelectedIndividual (wParam 0) with his record number.
LONG GetSelectedIndividual()
{
    CJXApp* app = GetJXApp();
    CMDIFrameWnd* frame = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    CMDIChildWnd* child = frame && frame->m_hWnd ? frame->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    return view && view->m_hWnd ? (LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0) : 0;
}

void RefreshActiveView()
{
    if (CJXApp* app = GetJXApp())
        app->RefreshCurrentView();
}

EditIndividualFn GetEditIndividualScreen() { return EditIndividualFromPicker; }

EditMarriageFn GetEditMarriageScreen() { return EditMarriageFromPicker; }

ChooseRepositoryFn GetRepositoryChooser() { return ChooseRepositoryForFilter; }

// The marriage chosen in the family view's spouse choice dialog, 0 for Cancel.
LONG ChooseMarriage(CWnd*, LONG rin) { return FamilyViewHost().ChooseMarriage(rin, 0); }

void ForgetInHistory(LONG rin)
{
    CJXApp* app = GetJXApp();
    CMDIFrameWnd* frame = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    CMDIChildWnd* child = frame && frame->m_hWnd ? frame->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    if (CJXDoc* doc = view ? dynamic_cast<CJXDoc*>(view->GetDocument()) : nullptr)
        doc->PopHistory(rin);
}

// The source-list cache of the active family document.
CSourceListCache* GetDocumentSourceCache()
{
    CJXApp* app = GetJXApp();
    CFrameWnd* frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    CJXDoc* doc = frame && frame->m_hWnd ? dynamic_cast<CJXDoc*>(frame->GetActiveDocument()) : nullptr;
    return doc ? &doc->m_sourceCache : nullptr;
}

// The program file's version; "5.0.0.0" for a program without a version
// resource (the test programs).
std::wstring GetExchangeProgramVersion()
{
    wchar_t text[64] = {};
    return GetProgramVersionText(text, 64) > 0 ? std::wstring(text) : std::wstring(L"5.0.0.0");
}

time_t GetExchangeTime() { return time(nullptr); }

// The Reports sheet's fonts button: the font list dialog over the report's
// slots; the slots take the chosen descriptions back after OK.
INT_PTR RunReportFontList(CWnd* parent, const wchar_t* label, std::vector<CFontSlot*>& slots)
{
    CFontListDlg dlg(parent);
    dlg.m_strCaption = label;
    std::vector<std::unique_ptr<CFontListEntry>> entries;
    for (CFontSlot* slot : slots) {
        auto e = std::make_unique<CFontListEntry>();
        e->label = slot->m_caption;
        e->description = slot->m_current;
        e->defaultDescription = slot->m_default;
        e->flags = (DWORD)slot->m_flags;
        e->minPoints = slot->m_smallest;
        e->maxPoints = slot->m_largest;
        dlg.AddEntry(e.get());
        entries.push_back(std::move(e));
    }
    const INT_PTR result = dlg.DoModal();
    dlg.m_entries.clear();
    if (result == IDOK)
        for (size_t i = 0; i < slots.size(); ++i)
            slots[i]->m_current = entries[i]->description;
    return result;
}
