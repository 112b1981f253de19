// tests/edit/EditBindings.h
// The edit layer's bound function (edit/SourceListCache.h) for the edit
// tests: the document's source-list cache a test sets (with
// tests/support/ScopedValue.h) while it needs one; null otherwise.
#ifndef KYV_TESTS_EDIT_EDITBINDINGS_H
#define KYV_TESTS_EDIT_EDITBINDINGS_H

#include "edit/SourceListCache.h"
#include "tests/support/ScopedValue.h"

namespace editbind {
extern CSourceListCache* g_documentCache;   // null: no family document
} // namespace editbind

#endif
