// lang/ids/dates.h
// Resource ids first used by the dates layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_DATES_H
#define KYV_LANG_IDS_DATES_H

// Messages about typed dates.
#define IDS_DATE_NOT_UNDERSTOOD       3709   // a typed date was not fully understood
#define IDS_DATE_KEEP_AS_TYPED        7139   // %s = the typed text; keep it as typed?
// Leading words of dates in report sentences.
#define IDS_DATE_LEAD_DAY             5871   // before a date with a day ("on")
#define IDS_DATE_LEAD_MONTH           5872   // before a date without a day ("in")
// Report month names: 12 short then 12 full names separated by '|'.
#define IDS_REPORT_MONTH_NAMES        6201

// Date words of the user-interface language. Qualifier q (0..12) of form f
// (0..3) is IDS_DATE_QUALIFIER + 100 f + q, status s (0..19) is
// IDS_DATE_STATUS + 100 f + s; an entry may hold alternatives separated by
// ';' (full word first, short word second). Forms 1..3 are the masculine,
// feminine and neuter forms where a language needs them; a missing form
// falls back to form 0.
#define IDS_DATE_QUALIFIER            11000  // .. 11012, 11100 .., 11200 .., 11300 ..
#define IDS_DATE_QUALIFIER_POSITIONS  11015  // per qualifier: 'b' before, 'a' after, '-' none
#define IDS_DATE_STATUS               11020  // .. 11039, and the forms 11120 .., 11220 .., 11320 ..
#define IDS_DATE_FORM_STEP            100
#define IDS_DATE_MONTH_FULL           11051  // .. 11062, January .. December
#define IDS_DATE_MONTH_SHORT          11071  // .. 11082
// "E" when the word follows the gender of the event key (qualifiers 0..12,
// statuses 0..19); the gender of event key number k is "M", "F" or "N".
#define IDS_DATE_QUALIFIER_BY_GENDER  11400
#define IDS_DATE_STATUS_BY_GENDER     11420
#define IDS_DATE_GENDER_OF_KEY        11451  // .. 11499

#endif
