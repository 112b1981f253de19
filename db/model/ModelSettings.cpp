// db/model/ModelSettings.cpp
// The display settings in force for the record model (see ModelSettings.h).
#include "db/model/ModelSettings.h"

namespace {
CModelSettings* g_installed = nullptr;
}

CModelSettings& ModelSettings()
{
    static CModelSettings defaults;
    return g_installed ? *g_installed : defaults;
}

CModelSettings* SetModelSettings(CModelSettings* settings)
{
    CModelSettings* old = g_installed;
    g_installed = settings;
    return old;
}
