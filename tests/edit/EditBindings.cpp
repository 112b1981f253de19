// tests/edit/EditBindings.cpp
// See EditBindings.h.
#include "tests/edit/EditBindings.h"

namespace editbind {
CSourceListCache* g_documentCache = nullptr;
} // namespace editbind

CSourceListCache* GetDocumentSourceCache() { return editbind::g_documentCache; }
