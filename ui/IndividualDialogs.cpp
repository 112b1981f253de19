// ui/IndividualDialogs.cpp
// Contact texts and display name of an individual for the shared dialogs
// (see IndividualDialogs.h, (1), (2)).
#include "ui/IndividualDialogs.h"

#include "ui/Options.h"
#include "ui/PromptDialogs.h"

static_assert(kContactFieldCount == kContactTextCount, "one field per contact text");

CString CIndividualContacts::GetContactText(int index) const
{
    if (index < 0 || index >= kContactFieldCount)
        return CString();
    return m_individual.GetContactField((ContactField)index);
}

void CIndividualContacts::SetContactText(int index, const wchar_t* text)
{
    if (index >= 0 && index < kContactFieldCount)
        m_individual.SetContactField((ContactField)index, text);
}

namespace {

CString QuestionName(const CIndividual& individual)
{
    return individual.FormatDisplayName(GetOptions().m_nAppendVal, 127, 480, nullptr);
}

} // namespace

void InstallIndividualDialogHooks() { CChoiceDlg::SetIndividualNameHook(QuestionName); }
