// lang/ids/rest.h
// Resource ids of the shared small dialogs and utilities of the ui layer:
// number words, font descriptions, settings files, text viewers, the
// record-number, text edit, address and date calculator dialogs
// (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_REST_H
#define KYV_LANG_IDS_REST_H

// Ordinal patterns; %s = the number's digits.
#define IDS_ORDINAL_ST                7082   // numbers ending in 1 (not 11)
#define IDS_ORDINAL_ND                7083   // ending in 2 (not 12)
#define IDS_ORDINAL_RD                7084   // ending in 3 (not 13)
#define IDS_ORDINAL_TH                7085   // all others
// Generation words: generation n (1..32) is IDS_GENERATION_WORD_BASE + n.
#define IDS_GENERATION_WORD_BASE      9135   // 9136 .. 9167

// An invalid font description; %s = the description used instead.
#define IDS_FONT_DESCRIPTION_INVALID  4666

#endif
