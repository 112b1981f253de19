// lang/ids/listcollect.h
// Resource ids of the list collections and the possible-problems checks
// (included by their sources and the language libraries only).
#ifndef KYV_LANG_IDS_LISTCOLLECT_H
#define KYV_LANG_IDS_LISTCOLLECT_H

// ---- Captions of the list collections' progress dialogs and messages ----
#define IDS_LSTC_DUPLICATES           4690
#define IDS_LSTC_SORTED               4691
#define IDS_LSTC_ALPHA                4692
#define IDS_LSTC_MARRIAGES            4644
#define IDS_LSTC_END_OF_LINE          4647
#define IDS_LSTC_UNLINKED             4648
#define IDS_LSTC_ORDINANCES           4649
#define IDS_LSTC_SEALINGS             4650
#define IDS_LSTC_UNLINKED_SORT        3213    // caption of the unlinked list's sort messages
#define IDS_LSTC_SORT_START           4693    // the list cannot be sorted: written in walk order
#define IDS_LSTC_SORT_FAILED          4694    // a record could not be sorted: the rest unsorted

// ---- Possible problems ----------------------------------------------------------------
#define IDS_PRB_TITLE                 3280
#define IDS_PRB_BIRTH_CHR             3277
#define IDS_PRB_BIRTH_DEATH           3278
#define IDS_PRB_BIRTH_BURIAL          3279
#define IDS_PRB_BIRTH_BAPTISM         3281
#define IDS_PRB_BIRTH_ENDOWMENT       3282
#define IDS_PRB_BIRTH_SEALING         3283
#define IDS_PRB_CHR_DEATH             3289
#define IDS_PRB_CHR_BURIAL            3290
#define IDS_PRB_CHR_BAPTISM           3291
#define IDS_PRB_CHR_ENDOWMENT         3292
#define IDS_PRB_CHR_SEALING           3293
#define IDS_PRB_DEATH_BURIAL          3294
#define IDS_PRB_BAPTISM_ENDOWMENT     3295
#define IDS_PRB_BAPTISM_EARLY         3296
#define IDS_PRB_ENDOWMENT_EARLY       3297
#define IDS_PRB_SEALING_EARLY         3298
#define IDS_PRB_BAPTISM_FUTURE        3299
#define IDS_PRB_ENDOWMENT_FUTURE      3300
#define IDS_PRB_SEALING_FUTURE        3301
#define IDS_PRB_MARRIED_BEFORE_BIRTH  3302
#define IDS_PRB_SPOUSE_SEALING_EARLY  3303
#define IDS_PRB_SPOUSE_SEALING_1842   3304
#define IDS_PRB_SPOUSE_SEALING_FUTURE 3305
#define IDS_PRB_MARRIAGE_ORDER        3306
#define IDS_PRB_CHILD_ORDER           4695
#define IDS_PRB_PARENT_AGE            3308    // %1 lowest, %2 highest age
#define IDS_PRB_SPOUSE_AGES           3309    // %1 years
#define IDS_PRB_ENDOWMENT_TEMPLE      5291
#define IDS_PRB_SEALING_TEMPLE        5292
#define IDS_PRB_SPOUSE_TEMPLE         5293
#define IDS_PRB_EVENT_BEFORE_BIRTH    5330
#define IDS_PRB_EVENT_AFTER_DEATH     5331
#define IDS_PRB_MEVENT_BEFORE         5333
#define IDS_PRB_MEVENT_AFTER_DEATH    5334
#define IDS_PRB_BAPTISM_BEFORE_8      5339
#define IDS_PRB_ENDOWMENT_BEFORE_8    5521
#define IDS_PRB_SAME_SURNAME          4563
#define IDS_PRB_BEFORE_PARENTS        4564
#define IDS_PRB_MARRIED_BEFORE_12     3612
#define IDS_PRB_CHRISTENED_LATE       7086
#define IDS_PRB_CHILD_AFTER_DEATH     4696
#define IDS_PRB_FAMILIES              3999    // %1 the family numbers
#define IDS_PRB_EVENTS_UNREAD         5365    // %1 events that could not be read

#endif
