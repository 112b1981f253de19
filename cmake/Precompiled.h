// cmake/Precompiled.h
// The headers nearly every source of the program, its libraries, tests and
// benches reads, compiled once per build into a precompiled header that each
// of those sources takes first (in place of a force-included
// winshim/WideApi.h, which comes first here for the same reason).
// Invariants:
//  (1) winshim/WideApi.h is read before anything else, so the system
//      headers are read before the wide names are mapped;
//  (2) only headers that change rarely belong here: a change to any of them
//      recompiles every source;
//  (3) sources still include what they use: a build with
//      KYV_PRECOMPILED_HEADERS=OFF force-includes winshim/WideApi.h alone
//      and must build as well.
#ifndef KYV_CMAKE_PRECOMPILED_H
#define KYV_CMAKE_PRECOMPILED_H

#include "winshim/WideApi.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "afx/afxwin.h"

#endif
