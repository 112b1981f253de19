// views/FamilyFileSettings.cpp
// See FamilyFileSettings.h.
#include "views/FamilyFileSettings.h"

#include "db/engine/K5.h"

void CFamilyFileSettings::LoadHeaderValues(int flag)
{
    if (!flag)
        return;
    m_bChangeLog = K5_GetChangeLogEnabled();
    m_nStartupPerson = K5_GetHeaderDword730();
    m_nLastPerson = K5_GetHeaderDword1626();
}

void CFamilyFileSettings::SaveHeaderValues()
{
    K5_SetHeaderDword730(m_nStartupPerson);
    K5_SetHeaderDword1626(m_nLastPerson);
    K5_SetChangeLogEnabled(m_bChangeLog);
    K5_SaveHeader();
}

void CFamilyFileSettings::LoadSubmitter()
{
    SubmitterData data;
    if (K5_GetRecord(1, kKindSubmitter, &data, 0, kNavExact) != 1)
        return;
    for (int i = 0; i < 9; ++i)
        m_submitter[i] = data.texts[i];
    m_nSubmitterValue = data.value;
}

void CFamilyFileSettings::SaveSubmitter()
{
    SubmitterData data;
    for (int i = 0; i < 9; ++i)
        data.texts[i] = m_submitter[i];
    data.value = m_nSubmitterValue;
    K5_UpdateRecord(1, kKindSubmitter, &data, 0);
}
