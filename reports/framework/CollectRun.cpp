// reports/framework/CollectRun.cpp
// The active collection of CollectRun.h's scopes; keeps its (5).
#include "reports/framework/CollectRun.h"

namespace {

// The collection of the innermost scope alive, null when none is.
CRunCollection* g_active = nullptr;

} // namespace

CCollectionScope::CCollectionScope(CRunCollection* collection) : m_previous(g_active), m_set(collection != nullptr)
{
    if (m_set)
        g_active = collection;
}

CCollectionScope::~CCollectionScope()
{
    if (m_set)
        g_active = m_previous;
}

CRunCollection* ActiveRunCollection()
{
    return g_active;
}
