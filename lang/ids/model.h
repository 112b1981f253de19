// lang/ids/model.h
// Resource ids first used by the record model in db/model and by the name
// helpers in ui/ (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_MODEL_H
#define KYV_LANG_IDS_MODEL_H

// Names of the standard events and ordinances.
// "Notes": the heading of notes and the word search and replace reports by.
#define IDS_NOTES                   3210
#define IDS_EVENT_BIRTH             3710
#define IDS_EVENT_CHRISTENING       3711
#define IDS_EVENT_DEATH             3712
#define IDS_EVENT_BURIAL            3713
#define IDS_EVENT_SEALING_SPOUSE    3714
#define IDS_EVENT_SEALING_PARENTS   3715
#define IDS_EVENT_MARRIAGE          7159
#define IDS_EVENT_BAPTISM           7101
#define IDS_EVENT_ENDOWMENT         7207

// Abbreviations of the events that stand for a person in lists, shown in
// lower case before a dot and the year ("b.1850").
#define IDS_ABBREV_BIRTH            7111
#define IDS_ABBREV_CHRISTENING      3618
#define IDS_ABBREV_BURIAL           3619
#define IDS_ABBREV_MARRIAGE         3620
#define IDS_ABBREV_DEATH            7113

// Order of two events (%1 and %2 are the two events' names).
#define IDS_EVENT_AFTER_EVENT       3704
#define IDS_EVENT_BEFORE_EVENT      3705

// Checks of typed names and places.
#define IDS_NAME_UNKNOWN_WORD       3716    // a name holds a word that stands for a missing name
#define IDS_NAME_BAD_CHARACTER      3717    // a name holds a character names may not hold
#define IDS_PLACE_BAD_CHARACTER     7280
#define IDS_PLACE_UNKNOWN_WORD      9105

// Sex words; IDS_UNKNOWN is also the first of the unknown-name words.
#define IDS_UNKNOWN                 7079
#define IDS_SEX_MALE                7238
#define IDS_SEX_FEMALE              7239

// Further words that stand for a missing name (names and places refuse them).
#define IDS_NONAME_FIRST            7260    // 7260 to 7268
#define IDS_NONAME_LAST             7268
// The kin words among them are also the relationship words (lang/ids/search.h):
// pairs are female word, then male word.
#define IDS_WORD_HUSBAND            7126
#define IDS_WORD_WIFE               7127
#define IDS_WORD_FATHER             7129
#define IDS_WORD_MOTHER             7130
#define IDS_WORD_COUSIN_M           5431
#define IDS_WORD_COUSIN_F           5432
#define IDS_WORD_AUNT               5439
#define IDS_WORD_UNCLE              5440
#define IDS_WORD_SISTER             5457
#define IDS_WORD_BROTHER            5458
#define IDS_WORD_NIECE              5459
#define IDS_WORD_NEPHEW             5460
#define IDS_WORD_STILLBORN          7278

// Captions of the event letters.
#define IDS_LETTER_INDIVIDUAL       5497
#define IDS_LETTER_BIRTH            5498
#define IDS_LETTER_CHRISTENING      5244
#define IDS_LETTER_DEATH            5499
#define IDS_LETTER_BURIAL           5500
#define IDS_LETTER_SEALING_PARENTS  5249
#define IDS_LETTER_MARRIAGE_RECORD  5288
#define IDS_LETTER_MARRIAGE_EVENT   5250
#define IDS_LETTER_SEALING_SPOUSE   5256

// Start-up tables.
#define IDS_NAVIGATION_LETTER_FIRST 3520    // 3520 to 3523: father, mother, child, spouse
#define IDS_NAME_LIST_FIRST         6344    // note tags offered when the user has none
#define IDS_TEMPLE_FIRST            6800    // one temple string per id, up to 6999
#define IDS_TEMPLE_LAST             6999
#define IDS_EVENT_TYPE_FIRST        7500    // header, then twelve sentences; 13 ids per type
#define IDS_EVENT_TYPE_LAST         8799

#endif
