// tests/support/bindings/LeastEditBindings.cpp
// The edit layer's bound function (edit/SourceListCache.h) for test and
// benchmark programs that link the layer without the application shell: no
// family document, so the source screens work on a cache of their own.
#include "edit/SourceListCache.h"

CSourceListCache* GetDocumentSourceCache() { return nullptr; }
