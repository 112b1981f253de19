// lang/ids/edit.h
// Resource ids first used by the edit layer (included through lang/KyvRes.h):
// captions and messages of the edit screens' fields, templates and date
// checks, and the name-format hint dialog.
#ifndef KYV_LANG_IDS_EDIT_H
#define KYV_LANG_IDS_EDIT_H

// ---- Yes/no words of the confidential line, its caption ----
#define IDS_EDIT_YES                3700
#define IDS_EDIT_NO                 3701
#define IDS_EDIT_CONFIDENTIAL       3702
// ---- Date checks ----
#define IDS_RULE_AFTER_FIXED        3706    // %1 after %2
#define IDS_RULE_BEFORE_FIXED       3707    // %1 before %2
#define IDS_RULE_TEMPLE_CLOSED      3708    // %1 %2
#define IDS_RULE_PARENTS_MARRIAGE   3723
#define IDS_RULE_PARENT_TOO_YOUNG   3725
#define IDS_RULE_FATHER_TOO_OLD     3726
#define IDS_RULE_AFTER_FATHER_DEATH 3727
#define IDS_RULE_MOTHER_TOO_OLD     3728
#define IDS_RULE_IN_FUTURE          3729
#define IDS_RULE_LATE_CHRISTENING   3730
#define IDS_RULE_DIED_TOO_OLD       3731
#define IDS_RULE_LATE_BURIAL        3732
#define IDS_RULE_PARENT_BORN_AFTER  3746
#define IDS_RULE_BURIED_TOO_OLD     3747
#define IDS_RULE_SPOUSE_BORN_AFTER  3748
#define IDS_RULE_SPOUSE_DIED_BEFORE 3749
#define IDS_RULE_SPOUSE_TOO_YOUNG   3750
#define IDS_RULE_SPOUSE_TOO_OLD     3751
#define IDS_RULE_SEALED_BEFORE_BORN 3752
#define IDS_RULE_BAPTISM_CHILD      3212    // display form of a child's ordinance status
#define IDS_RULE_BAPTISM_INFANT     7259
#define IDS_RULE_RANGE_BACKWARDS    7211
#define IDS_RULE_LIVE_BAPTISM       7281
#define IDS_RULE_BAPTISM_TOO_YOUNG  7283
#define IDS_RULE_SEALED_TOO_YOUNG   7284
#define IDS_RULE_RANGE_TOO_WIDE     7285
#define IDS_RULE_SIBLING_TOO_CLOSE  7286
#define IDS_RULE_SIBLING_AFTER      7287
#define IDS_RULE_SIBLING_BEFORE     7288
#define IDS_RULE_NEXT_SIBLING_CLOSE 7289
// ---- Group captions ----
#define IDS_GROUP_PERSONAL          3718
#define IDS_GROUP_EVENTS            3719
#define IDS_GROUP_ORDINANCES        3720
#define IDS_GROUP_OTHER             3722
#define IDS_GROUP_CUSTOM_EVENTS     5877
// ---- Field captions ----
#define IDS_NAME_TITLE              3735
#define IDS_FIELD_SEX               3737
#define IDS_NAME_REFERENCE          3738
#define IDS_NAME_ALSO_KNOWN         3739
#define IDS_NAME_CVN                3740
#define IDS_NAME_FULL               3829
// 4818-4821 are also the filter list's field names; their texts stand
// once, with the filter's (search.rc).
#define IDS_NAME_NICKNAME           4818
#define IDS_NAME_MARRIED            4819
#define IDS_NAME_CAUSE_OF_DEATH     4820
#define IDS_NAME_DESCRIPTION        4821
#define IDS_FIELD_DESCRIPTION       5233
#define IDS_FIELD_PLACE             7132
#define IDS_FIELD_TEMPLE            7186
#define IDS_FIELD_ORDINANCE_PLACE   7315
#define IDS_NAME_PHONETIC           8884
#define IDS_NAME_ROMANISED          8885
#define IDS_FIELD_RECORD_NUMBER     8915
#define IDS_NAME_TYPE12             8935
#define IDS_NAMED_GROUP_CAPTION     5880    // caption of a new named heading offered by the template editor
#define IDS_DATE_ALONE              5879    // shown after " - " behind a lone date's event name
// ---- Sources button ----
#define IDS_SOURCES_SOME            3827
#define IDS_SOURCES_NONE            3828
// ---- Places and temples ----
#define IDS_PLACE_NEW_PARTS         7227
#define IDS_TEMPLE_UNKNOWN          7282
// ---- Popup menus of fields and templates ----
#define IDS_MENU_EDIT_DEFAULT       5874
#define IDS_MENU_RENAME             5875
#define IDS_MENU_FIELD_HELP         5876
#define IDS_MENU_NEW_EVENT_TYPE     5878
// ---- Templates ----
#define IDS_TEMPLATE_DEFAULT_IND    8918
#define IDS_TEMPLATE_DEFAULT_MAR    8919
#define IDS_TEMPLATE_DEFINE         8920
#define IDS_TEMPLATE_DEFAULT_MARK   8928
#define IDS_TEMPLATE_EXISTS         8943
#define IDS_TEMPLATE_COLUMNS        8945
// ---- Names ----
#define IDS_NAME_HINT_PROMPT        3658    // %1: how the surname was found
#define IDS_NAME_HINT_EXAMPLE       5902    // %1: the language's delimiter
#define IDS_NAME_HINT_MARK0         5909    // 5909 + MarkType, formatted with the delimiter twice
#define IDS_NAME_HINT_MARK1         5910
#define IDS_NAME_HINT_MARK2         5911
#define IDS_NAME_HINT_MARK3         5912
#define IDS_NAME_DELIMITER          5922    // first character: the surname delimiter

// ---- Name-format hint dialog ----
#define IDD_NAME_HINT               369
#define IDC_NAME_HINT_TEXT          1787
#define IDC_NAME_HINT_PROMPT        1788
#define IDC_NAME_HINT_NOMORE        1789
#define IDC_NAME_HINT_EXAMPLE       1870
#define IDC_NAME_HINT_SURNAME       1923

#endif
