// afx/Object.cpp
// CObject and the program's list of run-time class records.
// Keeps (1) and (2) of AfxObject.h: records join the list in AfxClassInit
// at static initialisation; every walk of the list holds the lock.
#include "afx/AfxObject.h"
#include "afx/AfxExcept.h"
#include <cstring>
#include <new>
#include <string>

namespace {

// Constant-initialised, so usable from the first static constructor on.
CRuntimeClass* g_pFirstClass = nullptr;
SRWLOCK g_classLock = SRWLOCK_INIT;

struct ClassListLock {
    explicit ClassListLock(bool exclusive) : m_exclusive(exclusive)
    {
        if (m_exclusive) ::AcquireSRWLockExclusive(&g_classLock);
        else ::AcquireSRWLockShared(&g_classLock);
    }
    ~ClassListLock()
    {
        if (m_exclusive) ::ReleaseSRWLockExclusive(&g_classLock);
        else ::ReleaseSRWLockShared(&g_classLock);
    }
    ClassListLock(const ClassListLock&) = delete;
    ClassListLock& operator=(const ClassListLock&) = delete;
    bool m_exclusive;
};

} // namespace

CRuntimeClass CObject::classCObject = {
    "CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr };
static AFX_CLASSINIT _init_CObject(&CObject::classCObject);

void AfxClassInit(CRuntimeClass* pNewClass)
{
    ClassListLock lock(true);
    for (CRuntimeClass* p = g_pFirstClass; p; p = p->m_pNextClass)
        if (p == pNewClass)
            return;
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
}

CObject* CRuntimeClass::CreateObject()
{
    if (!m_pfnCreateObject)
        return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // A chain that loops (a record completed wrongly at run time) ends the
    // walk instead of hanging: no real hierarchy is deeper than this.
    int depth = 0;
    for (const CRuntimeClass* p = this; p && depth < 1000; p = p->m_pBaseClass, ++depth)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    ClassListLock lock(false);
    for (CRuntimeClass* p = g_pFirstClass; p; p = p->m_pNextClass)
        if (strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    return nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    // Class names are ASCII; a name with any other character matches none.
    std::string narrow;
    for (const wchar_t* w = lpszClassName; *w; ++w) {
        if (*w > 0x7F)
            return nullptr;
        narrow += (char)*w;
    }
    return FromName(narrow.c_str());
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR lpszClassName)
{
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    return (pObject && pObject->IsKindOf(pClass)) ? pObject : nullptr;
}
