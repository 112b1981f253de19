// db/model/ModelSettings.h
// Program-wide copies of the display settings the record model reads. The
// application fills them from the options record at start-up and whenever
// the preferences change; until then they hold the defaults below.
#ifndef KYV_DB_MODEL_MODELSETTINGS_H
#define KYV_DB_MODEL_MODELSETTINGS_H

#include <cstdint>

extern int32_t g_nCapSurname;         // non-zero: surnames of fitted names in capitals (0)
extern int32_t g_nTrim;               // non-zero: two-pass shortening of name parts (0)
extern int32_t g_nAppendVal;          // number option the views pass for names, 0..3 (0)
extern int32_t g_nPlaceDisplayMode;   // 0..5: which place level is kept first (0)
extern int32_t g_bPlaceAbbreviation;  // non-zero: place levels may be shortened (0)
extern int32_t g_nRecordNumberDisplay;// 1: event lines end with " -- <number>" (0)

#endif
