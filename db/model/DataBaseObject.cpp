// db/model/DataBaseObject.cpp
// The record protocol of CDataBaseObject (see DataBaseObject.h).
#include "db/model/DataBaseObject.h"

#include "db/model/RecordAccess.h"

// Gives record objects one way to reach the storage engine: Load, Add, Update and Delete pass the
// virtual GetRecordKind and the object itself or its number to the engine's call table. Load or
// Add must run first, because Update and Delete address the record by the stored number.
IMPLEMENT_SERIAL(CDataBaseObject, CKyvObject, 1)

CDataBaseObject::CDataBaseObject(const CDataBaseObject& other) : CKyvObject()
{
    // While this constructor runs, the virtual setters called by CopyFrom resolve to the versions
    // here, not to a subclass's overrides.
    CopyFrom(other);
}

void CDataBaseObject::Serialize(CArchive& ar)
{
    CKyvObject::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nSubType << m_nRecordNumber << m_nNoteLink << m_nReferenceWord;
    else
        ar >> m_nSubType >> m_nRecordNumber >> m_nNoteLink >> m_nReferenceWord;
}

LONG CDataBaseObject::SetRecordNumber(LONG number)
{
    m_nRecordNumber = number;
    return number;
}

void CDataBaseObject::SetNoteLink(LONG link)
{
    m_nNoteLink = link;
}

RecordKind CDataBaseObject::GetRecordKind() const
{
    return kKindNone;
}

int CDataBaseObject::Load(LONG number)
{
    int found = GetRecordEngineCalls().getRecord(number, GetRecordKind(), this, 0, kNavExact);
    if (found)
        SetRecordNumber(number);   // keeps (3)
    return found;
}

LONG CDataBaseObject::Add(int option)
{
    // The engine's answer is stored unchecked, so a failed add leaves number 0, the mark of an
    // object outside the file.
    return SetRecordNumber(GetRecordEngineCalls().addRecord(GetRecordKind(), option, this));
}

int CDataBaseObject::Update(int option)
{
    return GetRecordEngineCalls().updateRecord(m_nRecordNumber, GetRecordKind(), this, option);  // keeps (4)
}

int CDataBaseObject::CanEdit(LONG, LONG)
{
    return 1;
}

int CDataBaseObject::Delete()
{
    return GetRecordEngineCalls().deleteRecord(m_nRecordNumber, GetRecordKind());  // keeps (4)
}

// Number 5 with sub-type key 2 gives 0x20005; number 65536 with key 1 gives 0x10000, the same as
// number 0 with key 1.
DWORD CDataBaseObject::GetKey() const
{
    // A bitwise or, not a sum: record numbers of 65536 and more overlap the
    // sub-type key's half.
    return (DWORD)m_nRecordNumber | (DWORD)GetSubTypeKey() << 16;
}

LONG CDataBaseObject::GetSubTypeKey() const
{
    return m_nSubType;
}

CDataBaseObject& CDataBaseObject::CopyFrom(const CDataBaseObject& other)
{
    CKyvObject::CopyFrom(other);
    m_nSubType = other.m_nSubType;
    SetRecordNumber(other.m_nRecordNumber);   // keeps (2)
    SetNoteLink(other.m_nNoteLink);
    m_nReferenceWord = other.m_nReferenceWord;
    return *this;
}

void CDataBaseObject::Clear()
{
    m_nSubType = 0;
    SetRecordNumber(0);
    SetNoteLink(0);
    m_nReferenceWord = 0;
}
