// afx/AfxObject.h
// CObject, the root of the class library's objects, and CRuntimeClass, the
// run-time class record every declared class carries: its name, object
// size, schema, base class and dynamic creation. The DECLARE_/IMPLEMENT_
// macros give a class its record:
//   DECLARE_DYNAMIC / IMPLEMENT_DYNAMIC(class, base)          IsKindOf only
//   DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE(class, base)      + creation by name
//   DECLARE_SERIAL / IMPLEMENT_SERIAL(class, base, schema)    + archiving as object
// Invariants:
//  (1) every record made by IMPLEMENT_* is on the program's class list from
//      static initialisation on, so CRuntimeClass::FromName finds it;
//  (2) the class list is only walked or changed under its lock;
//  (3) a record's m_pBaseClass may be set or changed at start-up (classes
//      completed at run time); IsDerivedFrom reads it at each call.
#ifndef KYV_AFX_AFXOBJECT_H
#define KYV_AFX_AFXOBJECT_H

#include "afx/AfxDefs.h"

struct CRuntimeClass {
    LPCSTR m_lpszClassName;              // ASCII class name, as archived
    int m_nObjectSize;                   // sizeof the class, bytes
    UINT m_wSchema;                      // schema number; 0xFFFF = not serialisable;
                                         // may carry VERSIONABLE_SCHEMA
    CObject* (*m_pfnCreateObject)();     // null when not dynamically creatable
    CRuntimeClass* m_pBaseClass;         // null only for CObject
    CRuntimeClass* m_pNextClass;         // the program's class list; keeps (1)

    // A new object made with the default constructor, or null when the
    // class is not creatable (or memory runs out: CMemoryException).
    CObject* CreateObject();
    // TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registered class with exactly this name (case-sensitive), or null.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
    static CRuntimeClass* FromName(LPCWSTR lpszClassName);
    // A new object of the class with that name, or null.
    static CObject* CreateObject(LPCSTR lpszClassName);
    static CObject* CreateObject(LPCWSTR lpszClassName);

    // Archive form of a class reference: schema (2 bytes), name length
    // (2 bytes), the name's ASCII bytes.
    void Store(CArchive& ar) const;
    // Reads that form; returns the registered class, or null when the name
    // is unknown. *pwSchemaNum receives the stored schema.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Puts a class record on the program's class list (once).
void AfxClassInit(CRuntimeClass* pNewClass);

// Helper object whose constructor registers a class record at static
// initialisation.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass) { AfxClassInit(pNewClass); }
};

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    // Stores or loads the object's own fields; CObject has none.
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;

private:
    // Objects are not copied by the root; classes that can be copied say so.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                           \
public:                                                                       \
    static CRuntimeClass class##class_name;                                   \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                         \
    DECLARE_DYNAMIC(class_name)                                               \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                            \
    DECLARE_DYNCREATE(class_name)                                             \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass class_name::class##class_name = {                           \
        #class_name, (int)sizeof(class_name), (UINT)(wSchema), pfnNew,        \
        RUNTIME_CLASS(base_class_name), nullptr };                            \
    static AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));       \
    CRuntimeClass* class_name::GetRuntimeClass() const                        \
    { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                        \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                      \
    CObject* class_name::CreateObject() { return new class_name; }            \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF,           \
                               class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                \
    CObject* class_name::CreateObject() { return new class_name; }            \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema,          \
                               class_name::CreateObject)                      \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb)     \
    {                                                                         \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name))); \
        return ar;                                                            \
    }

// Checked down-cast: null when the object is not of the class.
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), object)))
CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);

#endif
