// lang/ids/maint.h
// Resource ids first used by the maint layer (included through lang/KyvRes.h).
// Check and repair's run lives in the storage engine (db/engine/CheckRepair*)
// and uses the message ids below; its report and dialogs live in maint/.
#ifndef KYV_LANG_IDS_MAINT_H
#define KYV_LANG_IDS_MAINT_H

// ---- Check and repair: dialogs and controls ----
#define IDD_CHECK_REPAIR            322   // options dialog: file, backup, check, check and repair
#define IDD_CHECK_REPORT            458   // progress window of a run
#define IDC_CR_PATH                 1019  // dialog 322: the family file's path
#define IDC_CR_CHOOSE               1017  //   choose another family file
#define IDC_CR_BACKUP               1479  //   back up the chosen file first
#define IDC_CR_REPAIR               1480  //   check and repair
#define IDC_CRW_PATH                1078  // window 458: the family file's path
#define IDC_CRW_HEADING             947   //   text of the current heading
#define IDC_CRW_TOTAL               1082  //   records of the heading
#define IDC_CRW_CURRENT             1773  //   current record
#define IDC_CRW_FINDINGS            1093  //   findings so far
#define IDC_CRW_PASS_BAR            1444  //   progress of the heading
#define IDC_CRW_OVERALL_BAR         1445  //   overall progress

// ---- Check and repair: headings ----
#define IDS_CR_TYPE_POOL_B          3787  // texts (string area of type 18); also field name "text"
#define IDS_CR_HEAD_FAMILY_LINKS    3797
#define IDS_CR_HEAD_CITATIONS       3798
#define IDS_CR_HEAD_SOURCES         3799
#define IDS_CR_HEAD_REPOSITORIES    3800
#define IDS_CR_HEAD_EVENTS          3804
#define IDS_CR_HEAD_EVENT_TYPES     3805
#define IDS_CR_HEAD_CONTACTS        3809
#define IDS_CR_HEAD_POOL_B          3810
#define IDS_CR_HEAD_FORMAT          3811
#define IDS_CR_HEAD_STRUCTURE       3812
#define IDS_CR_HEAD_RECORDS         3813
#define IDS_CR_HEAD_MEDIA           3824
#define IDS_CR_CLOSED               4429  // last progress step; shown when the report is closed
#define IDS_CR_HEAD_INDIVIDUALS     4445
#define IDS_CR_HEAD_MARRIAGES       4446
#define IDS_CR_HEAD_NOTES           4513
#define IDS_CR_HEAD_POOL_A          4514
#define IDS_CR_HEAD_NAME_AREA       4515
#define IDS_CR_HEAD_INDEX_WALK      4516

// ---- Check and repair: names of record kinds, blocks and fields ----
// (3210, 5244, 5249, 5256, 7126, 7127, 7159, 7207 and 3767 are texts the record
// layer and the shared dialogs already carry.)
#define IDS_CR_FAMILY_LINK          3777
#define IDS_CR_CITATION             3778
#define IDS_CR_SOURCE               3779
#define IDS_CR_REPOSITORY           3780
#define IDS_CR_DESCRIPTION          3781
#define IDS_CR_EVENT                3782
#define IDS_CR_EVENT_TYPE           3783
#define IDS_CR_MEDIA_ITEMS          3786
#define IDS_CR_CONTACT              3818
#define IDS_CR_F_SECOND_NOTES       4010
#define IDS_CR_F_FIRST_NOTE         4011
#define IDS_CR_F_PREV_CITATION      4012
#define IDS_CR_F_NEXT_CITATION      4013
#define IDS_CR_F_HUSBAND_NEXT       4014
#define IDS_CR_F_WIFE_NEXT          4015
#define IDS_CR_F_NEXT_NOTE          4016
#define IDS_CR_F_PREV_NOTE          4017
#define IDS_CR_F_NEXT_OF_MARRIAGE   4018
#define IDS_CR_F_NEXT_OF_CHILD      4019
#define IDS_CR_F_A_MARRIAGE         4021
#define IDS_CR_F_PLACE              4022
#define IDS_CR_F_TEMPLE             4023
#define IDS_CR_INDIVIDUAL           4439
#define IDS_CR_TEXT_STRINGS         4440  // name strings / date text
#define IDS_CR_MARRIAGE             4441
#define IDS_CR_NOTE                 4442
#define IDS_CR_MEDIA_ITEM           4444
#define IDS_CR_F_NAME_LINK          4490
#define IDS_CR_SOURCES              4825
#define IDS_CR_F_RELATION_TEXT      5231
#define IDS_CR_B_BIRTH              5243
#define IDS_CR_B_CHRISTENING        5244
#define IDS_CR_B_DEATH              5245
#define IDS_CR_B_BURIAL             5246
#define IDS_CR_B_BAPTISM            5247
#define IDS_CR_B_SEALING_PARENTS    5249
#define IDS_CR_B_SEALING_SPOUSE     5256
#define IDS_CR_INDIVIDUALS          7058
#define IDS_CR_F_HUSBAND            7126
#define IDS_CR_F_WIFE               7127
#define IDS_CR_MARRIAGES            7159  // marriages; also the marriage event block
#define IDS_CR_B_ENDOWMENT          7207

// ---- Check and repair: findings and lines ----
#define IDS_CR_SEX_SET              3645  // husband not a man (%1 husband, %2 marriage)
#define IDS_CR_WIFE_SEX             3646
#define IDS_CR_CHILD_RING           3758  // (%1 individual)
#define IDS_CR_NODE_AFTER_SELF      3760
#define IDS_CR_NODE_PARENT_SELF     3761
#define IDS_CR_NOT_IN_WIFE_CHAIN    3762
#define IDS_CR_NOT_IN_HUSBAND_CHAIN 3763
#define IDS_CR_TYPE_BLOCKS          3765  // (%1 type, %2 header, %3 counted)
#define IDS_CR_FILE_SHORT_BLOCK     3766  // printf: %s path
#define IDS_CR_MAP_SHORT            3767  // printf: no inserts
#define IDS_CR_MAP_BAD              3768  // printf: no inserts
#define IDS_CR_LINK_FIELD           3769  // (%1 owner kind, %2 owner, %3 field, %4 value, %5 repair note)
#define IDS_CR_TREE_DAMAGED         3770  // printf: no inserts
#define IDS_CR_TREE_COUNT           3771  // printf: %ld header, %ld counted
#define IDS_CR_NODE_LINKS           3772
#define IDS_CR_NODE_BEFORE_SELF     3773
#define IDS_CR_FILE_SHORT           3774  // printf: no inserts
#define IDS_CR_REPAIR_NOTE          3776  // " The link was removed."
#define IDS_CR_IND_UNREACHABLE      3789
#define IDS_CR_IND_FREE_LIST        3790  // printf: %ld head
#define IDS_CR_NOTE_FREE_LIST       3791  // printf: %ld head
#define IDS_CR_FREE_LIST            3792  // printf: %ld head
#define IDS_CR_REP_TREE             3793  // printf: %ld repository
#define IDS_CR_NAME_COUNT           3794  // (%1 header, %2 walked)
#define IDS_CR_ET_TREE              3795  // printf: %ld event type
#define IDS_CR_SEGMENTS             3816  // (%1 header, %2 counted)
#define IDS_CR_SRC_TREE             3817  // printf: %ld source
#define IDS_CR_BACK_LINK            3819  // printf: %ld record
#define IDS_CR_BACK_LINK_SET        3820  // (%1 record, %2 next, %3 record)
#define IDS_CR_BLOCK_MISSING        3822  // (%1 highest, %2 last found)
#define IDS_CR_NO_BLOCKS            3825  // (%1 type, %2 highest)
#define IDS_CR_MEDIA_NO_BLOCK       3826  // (%1 type)
#define IDS_CR_SEX                  3831  // (%1 individual, %2 sex, %3 repair text)
#define IDS_CR_SEX_REPAIR           3832  // (%1 new letter)
#define IDS_CR_SUMMARY              3814  // printf: %ld findings
#define IDS_CR_SUMMARY_ONE          3815  // printf: %ld finding (a count of one)
#define IDS_CR_SUMMARY_FINDINGS     3835  // printf
#define IDS_CR_SUMMARY_REPAIRED     3836  // printf
#define IDS_CR_NODE_BEFORE_ORDER    3877
#define IDS_CR_NODE_AFTER_ORDER     3878
#define IDS_CR_CAP_METER            4001
#define IDS_CR_CAP_DONE             4002  // (%1 strings, %2 changed)
#define IDS_CR_NO_FINDINGS          4004
#define IDS_CR_TREE_LEFT_ORDER      4007
#define IDS_CR_TREE_RIGHT_ORDER     4008
#define IDS_CR_LINK_VALUE           4020  // (%1 owner kind, %2 owner, %3 block, %4 field, %5 value, %6 note)
#define IDS_CR_CIT_PREV             4024
#define IDS_CR_RING_OPEN            4043
#define IDS_CR_EV_LOOP              4044
#define IDS_CR_NAME_LOOP            4045
#define IDS_CR_CIT_LOOP             4046
#define IDS_CR_TREE_BAD_LENGTH      4047
#define IDS_CR_NAME_PREV            4050
#define IDS_CR_EV_PREV              4055
#define IDS_CR_NOTE_PREV            4056
#define IDS_CR_MEDIA_PREV           4057
#define IDS_CR_NOTE_LOOP            4058
#define IDS_CR_MEDIA_LOOP           4059
#define IDS_CR_METER_INDEX          4061
#define IDS_CR_METER_TREE           4003
#define IDS_CR_REPORT_TITLE         4432  // printf: no inserts
#define IDS_CR_REPORT_DATE          4433  // (%1 today)
#define IDS_CR_REPORT_FILE          4434  // (%1 path)
#define IDS_CR_DISK_FULL_CAPTION    4431
#define IDS_CR_REPAIRED_MARK        4522
#define IDS_CR_DISK_FULL            4523
#define IDS_CR_CANCEL_CAPTION       4525
#define IDS_CR_CANCEL_QUESTION      4527
#define IDS_CR_OFFER_CHOOSE         5280
#define IDS_CR_REPORT_SAVE          5283
#define IDS_CR_CHOOSE_OTHER         5289
#define IDS_CR_REPORT_NOT_CREATED   5364
#define IDS_CR_CHOOSE_FIRST         5379
#define IDS_CR_SRC_BEFORE_ORDER     5850
#define IDS_CR_SRC_BEFORE_SELF      5851
#define IDS_CR_SRC_AFTER_EQUAL      5852
#define IDS_CR_SRC_AFTER_SELF       5853
#define IDS_CR_SRC_NO_TITLE         5854
#define IDS_CR_HUSBAND_NEXT_ALONE   5855
#define IDS_CR_WIFE_NEXT_ALONE      5856
#define IDS_CR_SPOUSE_CHAIN         5857
#define IDS_CR_ET_ABBREVIATION      5886  // (%1 title)
#define IDS_CR_ET_SHORT_FORM        5887  // (%1 title)
#define IDS_CR_OFFER_OLD_VERSION    7247
#define IDS_CR_CHILD_OTHER_MARRIAGE 7242
#define IDS_CR_CHILD_UNREADABLE     7243
#define IDS_CR_CIT_WRONG_OWNER      7248
#define IDS_CR_CIT_DELETED          7249
#define IDS_CR_NAME_DELETED         7250
#define IDS_CR_EV_DELETED           7251
#define IDS_CR_NOTE_DELETED         7269
#define IDS_CR_NAME_OWNER           7270
#define IDS_CR_EV_WRONG_OWNER       7271
#define IDS_CR_NOTE_WRONG_OWNER     7272
#define IDS_CR_MEDIA_WRONG_OWNER    7273
#define IDS_CR_CIT_KIND             7274
#define IDS_CR_EV_KIND              7275
#define IDS_CR_MEDIA_DELETED        7276
#define IDS_CR_NOTE_KIND            7277
#define IDS_CR_MEDIA_KIND           7294
#define IDS_CR_NO_FIRST_CHILD       7295
#define IDS_CR_CAP_QUESTION         3386

// ---- Check and repair: findings of this program's own repairs ----
#define IDS_CR_MAP_BYTE             9300  // (%1 segment, %2 block, %3 byte, %4 type from the table)
#define IDS_CR_MAP_BEYOND           9301  // (%1 segment, %2 block, %3 byte)
#define IDS_CR_TABLE_COUNT          9302  // (%1 segment, %2 type, %3 table, %4 map)
#define IDS_CR_HIGHEST              9303  // (%1 type, %2 highest, %3 capacity, %4 new highest)
#define IDS_CR_NODE_HIGHEST         9304  // (%1 nodes, %2 individuals)
#define IDS_CR_AREA_FIELD           9305  // (%1 area, %2 header offset, %3 value, %4 expected)
#define IDS_CR_BAD_STRING           9306  // (%1 area, %2 position)
#define IDS_CR_BAD_STRING_FREED     9307  // (%1 area, %2 position, %3 end of the freed bytes)
#define IDS_CR_NAME_LOST            9308  // (%1 individual, %2 position)
#define IDS_CR_CHAIN_UNREADABLE     9309  // (%1 owner kind, %2 owner, %3 chain, %4 record)
#define IDS_CR_NAME_UNREADABLE      9310  // (%1 individual, %2 position)
#define IDS_CR_NO_PRIMARY_NAME      9311  // (%1 individual)
#define IDS_CR_TEMPLE_MARK          9312  // (%1 owner kind, %2 owner, %3 block, %4 byte)
#define IDS_CR_RELATIONSHIP         9313  // (%1 link, %2 child, %3 marriage, %4 letter)
#define IDS_CR_CONTACT_TAKEN        9314  // (%1 individual, %2 contact, %3 owner)
#define IDS_CR_STOPPED              9315  // printf: no inserts
#define IDS_CR_STOPPED_WRITTEN      9316  // printf: no inserts
#define IDS_CR_READ_ONLY            9317  // printf: %s path
#define IDS_CR_NEEDS_REPORT         9318
#define IDS_CR_CAP_FAILED           9319
#define IDS_CR_CAP_SKIPPED          9320  // (%1 texts)
#define IDS_CR_NOT_OPENED           9321  // printf: no inserts
#define IDS_CR_SPOUSE_REBUILT       9322  // (%1 individual, %2 marriage)
#define IDS_CR_RING_RELINKED        9323  // (%1 link, %2 child, %3 marriage)
#define IDS_CR_OWNER_SET            9324  // (%1 owner kind, %2 owner, %3 chain, %4 record, %5 old owner)
#define IDS_CR_FREE_COUNT           9325  // (%1 type, %2 header count, %3 deleted)
#define IDS_CR_NODE_FREE_LIST       9326
#define IDS_CR_PARENT_LINK_ADDED    9327  // (%1 link, %2 child)
#define IDS_CR_NODE_NAME            9328  // (%1 individual, %2 old position, %3 primary name)
#define IDS_CR_ET_FILLED            9329  // (%1 title)
#define IDS_CR_STRING_KIND          9330  // (%1 area, %2 position, %3 kind)
#define IDS_CR_NAME_ORPHAN          9332  // (%1 individual, %2 position)
#define IDS_CR_NAME_NOWHERE         9333  // (%1 position, %2 owner)
#define IDS_CR_NODE_FREE            9334  // (%1 individual)
#define IDS_CR_ORPHAN_DELETED       9336  // (%1 type, %2 record, %3 owner)
#define IDS_CR_ORPHAN_ADDED         9337  // (%1 type, %2 record, %3 owner)
#define IDS_CR_CAP_READ_ONLY        9338
#define IDS_CR_BLOCK_CONTENT        9339  // (%1 segment, %2 block, %3 type)

// ---- Capitalisation: word lists ("TEXTFILE", one lower-case word a line) ----
#define IDR_CAP_NAME_WORDS          236
#define IDR_CAP_PLACE_WORDS         237

// ---- Duplicates and merge: messages ----
#define IDS_MERGE_READ_ONLY         3411  // the family file is open read-only: no merge
#define IDS_MERGE_SEX_DIFFERS       4025
#define IDS_MERGE_PARENT_CHILD      4026
#define IDS_SCAN_SORT_FAILED        4560
#define IDS_SCAN_PROGRESS_CAPTION   4561
#define IDS_SCAN_CAPTION            5361
#define IDS_SCAN_NO_WORK_FILE       5362
// The sex words are the person picker's (5208, 5209); one text serves both.
#define IDS_MERGE_MALE              IDS_INDLIST_MALE
#define IDS_MERGE_FEMALE            IDS_INDLIST_FEMALE
#define IDS_MERGE_TAB_PERSONS       7074
#define IDS_MERGE_TAB_MARRIAGES     7075
#define IDS_MERGE_TAB_PARENTS       3371
#define IDS_MERGE_LEFT_TITLE        7076  // "%s - %ld" follows
#define IDS_MERGE_RIGHT_TITLE       7077
#define IDS_MERGE_EDIT_CAPTION      7078
#define IDS_MERGE_MARRIAGE_X        7162
#define IDS_MERGE_MARRIAGE_M        7163
#define IDS_MERGE_NO_NEXT           7165
#define IDS_MERGE_NO_PREVIOUS       7166
#define IDS_MERGE_SEARCH_CAPTION    7167
#define IDS_MERGE_DONE_COUNT        7168  // (%d merges)
#define IDS_MERGE_OFFER_BACKUP      7173
#define IDS_MERGE_BACKUP_CAPTION    7174
#define IDS_MERGE_SAME_PERSON       7221
#define IDS_MERGE_SAME_CAPTION      7222
#define IDS_MERGE_SPOUSES           9400  // two spouses of each other are never merged
#define IDS_MERGE_DROPS             9401  // confirmation: items the options leave behind (%s list)
#define IDS_MERGE_DROPS_NOTES       9402
#define IDS_MERGE_DROPS_CITATIONS   9403
#define IDS_MERGE_DROPS_MEDIA       9404
#define IDS_MERGE_FAILED            9405  // a step failed: nothing was changed
#define IDS_MC_YEARS_RANGE          9406  // the years must lie between 0 and 999
#define IDS_MERGE_VERIFY_TEXT       9407
#define IDS_MERGE_WRITE_FAILED      9408  // the family file refused a write: nothing was changed

// ---- Duplicates and merge: dialogs and controls ----
#define IDD_MERGE                   306   // match/merge dialog
#define IDD_MERGE_OPTIONS           317
#define IDD_MERGE_VERIFY            442
#define IDD_SCAN_PROGRESS           459
#define IDD_MATCH_CRITERIA          486
#define IDD_DUPLICATE_MARRIAGE      489
// Dialog 306: left-column ids; the right column's twin is id + 44.
#define IDC_MG_LEFT_TITLE           507
#define IDC_MG_CHOOSE_LEFT          508
#define IDC_MG_EDIT_LEFT            509
#define IDC_MG_LEFT_CHANGED         517
#define IDC_MG_ORV_CAPTION          519   // 519-522 captions of the ORV rows
#define IDC_MG_LEFT_NAME            528
#define IDC_MG_LEFT_BIRTH_DATE      529   // 529-536 birth, christening, death, burial: date, place
#define IDC_MG_LEFT_CVN             537
#define IDC_MG_LEFT_SEX             538
#define IDC_MG_LEFT_BAPTISM         539   // 539-541 baptism, endowment, sealing to parents dates
#define IDC_MG_LEFT_BAPTISM_TEMPLE  542   // 542-544 their temples
#define IDC_MG_LEFT_FATHER          545
#define IDC_MG_LEFT_MOTHER          546
#define IDC_MG_LEFT_SPOUSE1         548   // 548-550
#define IDC_MG_RIGHT_TITLE          551
#define IDC_MG_CHOOSE_RIGHT         552
#define IDC_MG_EDIT_RIGHT           553
#define IDC_MG_RIGHT_NAME           572
#define IDC_MG_RIGHT_CVN            581
#define IDC_MG_RIGHT_SEX            582
#define IDC_MG_RIGHT_BAPTISM        583
#define IDC_MG_PARENTS              595
#define IDC_MG_SELECT_ALL           596
#define IDC_MG_SELECT_NONE          597
#define IDC_MG_FRAME                598
#define IDC_MG_LEFT_MARRIAGES       604
#define IDC_MG_RIGHT_MARRIAGES      610
#define IDC_MG_OPTIONS              611
#define IDC_MG_NEXT                 612
#define IDC_MG_PREVIOUS             613
#define IDC_MG_SWAP                 614
#define IDC_MG_TABS                 1531
#define IDC_MG_TAB0                 1532  // 1532-1534 hidden tab selectors
#define IDC_MG_LEFT_CAPTION2        1660  // tab 2 and dialog 489: left column caption
#define IDC_MG_LEFT_HUSBAND         1662
#define IDC_MG_LEFT_WIFE            1664
#define IDC_MG_LEFT_CHILDREN        1666
#define IDC_MG_RIGHT_CAPTION2       1667
#define IDC_MG_RIGHT_HUSBAND        1669
#define IDC_MG_RIGHT_WIFE           1671
#define IDC_MG_RIGHT_CHILDREN       1673
// Dialog 489.
#define IDC_DM_LEFT_DATE            1826
#define IDC_DM_LEFT_PLACE           1827
#define IDC_DM_SEALING_LABEL        1828
#define IDC_DM_LEFT_SEALING         1829
#define IDC_DM_LEFT_TEMPLE          1830
#define IDC_DM_RIGHT_DATE           1831
#define IDC_DM_RIGHT_PLACE          1832
#define IDC_DM_SEALING_LABEL2       1833
#define IDC_DM_RIGHT_SEALING        1834
#define IDC_DM_RIGHT_TEMPLE         1835
// Dialog 442.
#define IDC_MV_VERIFY               1554
#define IDC_MV_ICON                 1555
#define IDC_MV_TEXT                 1556
// Dialog 459.
#define IDC_SP_TOTAL                1070
#define IDC_SP_VISITED              1072
#define IDC_SP_WRITTEN              1074
// Dialog 317.
#define IDC_MO_VERIFY               1400
#define IDC_MO_NOTES                1541
#define IDC_MO_MEDIA                1542
#define IDC_MO_CITATIONS            1543
#define IDC_MO_AUTO                 1544
#define IDC_MO_TYPE_SOUNDEX         1790
#define IDC_MO_TYPE_NAMES           1791
#define IDC_MO_TYPE_CVN             1792
#define IDC_MO_TYPE_ID              1793
#define IDC_MO_CRITERIA             1794
#define IDC_MO_BLOCK                1795
// Dialog 486.
#define IDC_MC_SURNAME              1535
#define IDC_MC_DOB                  1536
#define IDC_MC_YEARS                1537
#define IDC_MC_IDS                  1538
#define IDC_MC_MIDDLES              1539
#define IDC_MC_PARENTS              1540

#endif
