// search/SearchPickers.cpp
// See SearchPickers.h.
#include "search/SearchPickers.h"

#include "search/FindTextWnd.h"
#include "search/IndividualListWnd.h"
#include "search/MarriageListWnd.h"
#include "ui/SelectionDialogs.h"

// Gives three dialog classes the function each is to run, which links them to the search windows
// included here.
void InstallSearchPickers()
{
    CIndividualListDlg::SetRunner(RunIndividualList);
    CMarriageListDlg::SetRunner(RunMarriageList);
    CFindTextDlg::SetRunner(RunFindText);
}
