// db/model/ModelSettings.cpp
// Defaults of the program-wide display settings of the record model.
#include "db/model/ModelSettings.h"

int32_t g_nCapSurname = 0;
int32_t g_nTrim = 0;
int32_t g_nAppendVal = 0;
int32_t g_nPlaceDisplayMode = 0;
int32_t g_bPlaceAbbreviation = 0;
int32_t g_nRecordNumberDisplay = 0;
