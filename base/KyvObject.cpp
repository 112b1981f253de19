// base/KyvObject.cpp
// The root of the program's persistent objects. Keeps KyvObject.h (1)-(2).
#include "base/KyvObject.h"

IMPLEMENT_SERIAL(CKyvObject, CObject, 1)

void CKyvObject::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

CKyvObject* CKyvObject::Clone() const
{
    return nullptr;
}
