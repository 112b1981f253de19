// views/FamilyFileSettings.cpp
// See FamilyFileSettings.h.
#include "views/FamilyFileSettings.h"

#include "db/engine/K5.h"
#include "edit/FileWrites.h"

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
    // The setters run first and K5_SaveHeader follows once, so one write carries the three values.
    K5_SetHeaderDword730(m_nStartupPerson);
    K5_SetHeaderDword1626(m_nLastPerson);
    K5_SetChangeLogEnabled(m_bChangeLog);
    K5_SaveHeader();
}

void CFamilyFileSettings::LoadSubmitter()
{
    SubmitterData data;
    // A failed read leaves the members as they were; the texts are empty then only on a fresh
    // object.
    if (K5_GetRecord(1, kKindSubmitter, &data, 0, kNavExact) != 1)
        return;
    for (int i = 0; i < 9; ++i)
        m_submitter[i] = data.texts[i];
    m_nSubmitterValue = data.value;
}

bool CFamilyFileSettings::SaveSubmitter()
{
    SubmitterData data;
    // The record is built from the members alone, so LoadSubmitter has to run first or stored
    // texts are replaced by empty ones.
    for (int i = 0; i < 9; ++i)
        data.texts[i] = m_submitter[i];
    data.value = m_nSubmitterValue;
    return WriteDone(K5_UpdateRecord(1, kKindSubmitter, &data, 0));
}

bool CFamilyFileSettings::SaveEdited()
{
    // A second object reads what the file holds now. The last person and the submitter value are
    // not compared, so a change in those alone writes nothing.
    CFamilyFileSettings held;
    held.LoadHeaderValues(1);
    held.LoadSubmitter();
    bool same = held.m_nStartupPerson == m_nStartupPerson && held.m_bChangeLog == m_bChangeLog;
    for (int i = 0; i < 9; ++i)
        same = same && held.m_submitter[i] == m_submitter[i];
    if (same)
        return true;
    if (!FamilyFileTakesWrites()) {
        // Only the compared settings are put back.
        m_nStartupPerson = held.m_nStartupPerson;
        m_bChangeLog = held.m_bChangeLog;
        for (int i = 0; i < 9; ++i)
            m_submitter[i] = held.m_submitter[i];
        return false;
    }
    SaveHeaderValues();
    return SaveSubmitter();
}
