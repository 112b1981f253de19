// ui/IndividualDialogs.cpp
// Contact texts of an individual for the address dialog (see
// IndividualDialogs.h, (1)).
#include "ui/IndividualDialogs.h"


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
