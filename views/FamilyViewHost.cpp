// views/FamilyViewHost.cpp
// See FamilyViewHost.h.
#include "views/FamilyViewHost.h"

#include "afx/afx.h"
#include "lang/KyvRes.h"
#include "ui/MessageBox.h"

namespace {

IFamilyViewHost g_default;
IFamilyViewHost* g_host = nullptr;

} // namespace

void ShowNotBuiltYetMessage(const wchar_t* what)
{
    CString text;
    text.Format(IDS_NOT_BUILT_YET, what);
    ShowMessage(text, MB_OK | MB_ICONINFORMATION);
}

IFamilyViewHost* SetFamilyViewHost(IFamilyViewHost* host)
{
    IFamilyViewHost* previous = g_host;
    g_host = host;
    return previous;
}

IFamilyViewHost& FamilyViewHost() { return g_host ? *g_host : g_default; }

void IFamilyViewHost::ViewActivated(CView*, int) {}
void IFamilyViewHost::ViewGone(CView*, int) {}
bool IFamilyViewHost::TakeMaximizeRequest() { return false; }
void IFamilyViewHost::ShowPersonStatus(CIndividual*) {}

int IFamilyViewHost::EditIndividual(CIndividual&, UINT)
{
    ShowNotBuiltYetMessage(L"The edit-individual screen");
    return IDCANCEL;
}

int IFamilyViewHost::EditMarriage(LONG)
{
    ShowNotBuiltYetMessage(L"The edit-marriage screen");
    return IDCANCEL;
}

void IFamilyViewHost::EditNotes(LONG, int) { ShowNotBuiltYetMessage(L"The notes editor"); }
void IFamilyViewHost::Scrapbook(LONG) { ShowNotBuiltYetMessage(L"The scrapbook"); }
void IFamilyViewHost::ShowPicture(LONG) { ShowNotBuiltYetMessage(L"The picture window"); }
LONG IFamilyViewHost::ChooseFromFamilyList(LONG) { return -1; }

LONG IFamilyViewHost::ChooseMarriage(LONG, LONG)
{
    ShowNotBuiltYetMessage(L"The spouse choice");
    return 0;
}

int IFamilyViewHost::ChooseOrder(int mode, LONG, int)
{
    ShowNotBuiltYetMessage(mode == 1 ? L"The children-order dialog" : L"The spouse-order dialog");
    return -1;
}
