// lang/ids/search.h
// Resource ids first used by the search layer: relationship words, the
// relationship calculator (template 417), relationship marking (template
// 384) and search and replace (template 445) (included through
// lang/KyvRes.h). The kin words that the name check also uses (7126, 7127,
// 7129, 7130, 5431, 5432, 5439, 5440, 5457 to 5460) are named in
// lang/ids/model.h.
#ifndef KYV_LANG_IDS_SEARCH_H
#define KYV_LANG_IDS_SEARCH_H

// ---- Relationship words -------------------------------------------------
// Pairs are female word, then male (or unknown) word unless said otherwise.
#define IDS_REL_SELF_CALCULATOR       5221   // the person himself, in the calculator's sentence
#define IDS_REL_NONE                  5427   // no relationship
#define IDS_REL_COMMON_ANCESTOR       5428   // %1 the ancestor
#define IDS_REL_COMMON_ANCESTORS      5429   // %1 the husband, %2 the wife
#define IDS_REL_SELF                  5430   // the person himself
#define IDS_REL_COUSINS_M             5433   // the calculator's cousins (male, then female)
#define IDS_REL_COUSINS_F             5434
#define IDS_REL_GRANDMOTHER           5435
#define IDS_REL_GRANDFATHER           5436
#define IDS_REL_GREAT_GRANDMOTHER     5437
#define IDS_REL_GREAT_GRANDFATHER     5438
#define IDS_REL_GREAT_AUNT            5441
#define IDS_REL_GREAT_UNCLE           5442
#define IDS_REL_GREAT_GRANDAUNT       5443
#define IDS_REL_GREAT_GRANDUNCLE      5444
#define IDS_REL_TIMES_REMOVED         5445   // after a number above 1
#define IDS_REL_TIME_REMOVED          5446   // after the number 1
#define IDS_REL_IN_LAW_M              5447   // appended to a male (or unknown) word
#define IDS_REL_IN_LAW_F              5448   // appended to a female word
#define IDS_REL_WIFE_OF               5449   // %1 the blood relative's words
#define IDS_REL_HUSBAND_OF            5450   // %1 the blood relative's words
#define IDS_REL_DAUGHTER              5451
#define IDS_REL_SON                   5452
#define IDS_REL_GRANDDAUGHTER         5453
#define IDS_REL_GRANDSON              5454
#define IDS_REL_GREAT_GRANDDAUGHTER   5455
#define IDS_REL_GREAT_GRANDSON        5456
#define IDS_REL_GRANDNIECE            5461
#define IDS_REL_GRANDNEPHEW           5462
#define IDS_REL_GREAT_GRANDNIECE      5463
#define IDS_REL_GREAT_GRANDNEPHEW     5464
// German prefixes of the old generation names: generation g above a person
// is string IDS_REL_DE_GENERATION_BASE + g (4110 "Groß" to 4127 "Erz").
#define IDS_REL_DE_GENERATION_BASE    4108

// ---- Relationship calculator (template 417) -----------------------------
#define IDD_RELATIONSHIP              417
#define IDC_REL_NAME_SECOND           1412
#define IDC_REL_NAME_FIRST            1413
#define IDC_REL_DESCRIPTION           1415
#define IDC_REL_RESULTS               1416
#define IDC_REL_RIN_FIRST             1417
#define IDC_REL_RIN_SECOND            1418
#define IDC_REL_EVENT_FIRST           1419
#define IDC_REL_EVENT_SECOND          1420
#define IDC_REL_SEX_FIRST             1421
#define IDC_REL_SEX_SECOND            1422
#define IDC_REL_SPOUSE1_FIRST         1423
#define IDC_REL_SPOUSE2_FIRST         1424
#define IDC_REL_FATHER_FIRST          1425
#define IDC_REL_SPOUSE1_SECOND        1426
#define IDC_REL_SPOUSE2_SECOND        1427
#define IDC_REL_FATHER_SECOND         1428
#define IDC_REL_MOTHER_SECOND         1429
#define IDC_REL_MOTHER_FIRST          1430
#define IDC_REL_PATHS_FIRST           1346
#define IDC_REL_PATHS_SECOND          1077
#define IDC_REL_CHOOSE_FIRST          1318
#define IDC_REL_CHOOSE_SECOND         1339
#define IDC_REL_CALCULATE             1264
#define IDS_REL_ARE_SPOUSES           5348
#define IDS_REL_ARE_SPOUSES_CAPTION   5349
#define IDS_REL_CHOOSE_TWO            5350
#define IDS_REL_CHOOSE_TWO_CAPTION    5351
#define IDS_REL_NOT_FOUND             5352
#define IDS_REL_TOO_MANY              5405   // %1 the number listed
#define IDS_REL_TOO_MANY_CAPTION      5407
#define IDS_REL_SENTENCE_ARE          5408   // "A and B are ..." (after the second name)
#define IDS_REL_SENTENCE_IS_M         5409   // "A is ..." (male or unknown first person)
#define IDS_REL_SENTENCE_IS_F         5410
#define IDS_REL_SENTENCE_AS           5411   // before the second name when both are one person
#define IDS_REL_SENTENCE_AND          7258   // between the two names
#define IDS_REL_SENTENCE_OF           7279   // before the second name
// English words of the result lines (the interface "EN" only).
#define IDS_RELEN_SELF                5412
#define IDS_RELEN_UNCLE               5413
#define IDS_RELEN_AUNT                5414
#define IDS_RELEN_COUSIN              5415   // after the cousin degree
#define IDS_RELEN_REMOVED             5416   // after the removal count
#define IDS_RELEN_GRAND               5417
#define IDS_RELEN_GREAT_GRAND         5418
#define IDS_RELEN_SISTER              5419
#define IDS_RELEN_BROTHER             5420
#define IDS_RELEN_FATHER              5421
#define IDS_RELEN_MOTHER              5422
#define IDS_RELEN_GRANDFATHER         5423
#define IDS_RELEN_GRANDMOTHER         5424
#define IDS_RELEN_GREAT_GRANDFATHER   5425
#define IDS_RELEN_GREAT_GRANDMOTHER   5426

// ---- Relationship marking (template 384) --------------------------------
#define IDD_MARK_RELATIONSHIPS        384
#define IDC_MARK_ON                   1309
#define IDC_MARK_CHOOSE_ROOT          1339
#define IDC_MARK_ROOT_NAME            1369
#define IDS_MARK_PROGRESS_CAPTION     3838
#define IDS_MARK_PROGRESS_TEXT        3839

// ---- Search and replace (template 445) ----------------------------------
#define IDD_SEARCH_REPLACE            445
#define IDC_REPLACE_KIND              1569
#define IDC_REPLACE_FIND              1570
#define IDC_REPLACE_WITH              1571
#define IDC_REPLACE_MATCH_CASE        1572
#define IDC_REPLACE_REPORT            1888
#define IDS_REPLACE_KINDS             3641   // the six record kinds, bar-separated
#define IDS_REPLACE_EMPTY_ASK         5841   // %1 the find text
#define IDS_REPLACE_SUBTITLE          7172   // %1 the find text, %2 the replacement
#define IDS_REPLACE_LINE              7218   // %1 kind, %2 number, %3 old text, %4 new text
#define IDS_REPLACE_MEDIA_LINE        5372   // %1 old path, %2 new path
#define IDS_REPLACE_NOTE_LINE         5533   // %1 count, %2 string 3210, %3 kind, %4 number
#define IDS_REPLACE_MEDIA_PROGRESS    4040
#define IDS_REPLACE_MEDIA_TITLE       5496
#define IDS_REPLACE_MEDIA_COUNT       4039   // %1 the count, as every count message below
#define IDS_REPLACE_PLACE_PROGRESS    4042
#define IDS_REPLACE_PLACE_TITLE       7210
#define IDS_REPLACE_PLACE_COUNT       4041
#define IDS_REPLACE_DATE_PROGRESS     5485
#define IDS_REPLACE_DATE_TITLE        5486
#define IDS_REPLACE_DATE_COUNT        5275
#define IDS_REPLACE_NAME_PROGRESS     5528
#define IDS_REPLACE_NAME_TITLE        5522
#define IDS_REPLACE_NAME_COUNT        5529
#define IDS_REPLACE_NOTE_PROGRESS     5531
#define IDS_REPLACE_NOTE_TITLE        5530
#define IDS_REPLACE_NOTE_COUNT        5532
#define IDS_REPLACE_TEMPLE_PROGRESS   5514
#define IDS_REPLACE_TEMPLE_TITLE      5515
#define IDS_REPLACE_TEMPLE_COUNT      5326
// Lines and messages of this program's own (not of the original tables).
#define IDS_REPLACE_DATE_KEPT         5534   // %1 kind, %2 number, %3 old text, %4 refused text
#define IDS_REPLACE_WRITE_FAILED      5535   // %1 kind, %2 number
#define IDS_REPLACE_READ_ONLY         5536
#define IDS_REPLACE_TEMPLE_TOO_LONG   5537   // %1 the longest code
#define IDS_REPLACE_NOT_DONE_COUNT    5538   // %1 the count of changes not written

// ---- Custom filter criteria: display words and field names ------------------
// Operator words are a base plus the operator code.
#define IDS_FILTER_NAME_WORDS         4700   // + 0..10, the name operators
#define IDS_FILTER_TEXT_WORDS         4720   // + 0..8, texts, places, temples, lists
#define IDS_FILTER_DATE_WORDS         4730   // + 0..8, the date operators
#define IDS_FILTER_NUMBER_WORDS       4736   // + 0..2, the record-number operators
#define IDS_FILTER_NOTES_WORDS        4740   // + 0..7, the notes operators
#define IDS_FILTER_SOURCE_FIELDS      4749   // title of the sources sub-fields, 4750.. the sub-fields
#define IDS_FILTER_EVENT_FIELDS       4775   // title of the custom-event sub-fields, 4776.. the sub-fields
#define IDS_FILTER_FIELD_NAMES        4800   // 4800.. the fields (4825 is IDS_CR_SOURCES)
#define IDS_FILTER_SURNAME            3564
#define IDS_FILTER_GIVEN_NAMES        3565
#define IDS_FILTER_RANGE              3566   // %1 and %2: the two bounds of "between"
#define IDS_FILTER_LEVEL              3567   // %1 the place level
#define IDS_FILTER_NO                 3571
#define IDS_FILTER_YES                3572
#define IDS_FILTER_NO_TEMPLE          3576
#define IDS_FILTER_YES_TEMPLE         3577
#define IDS_COND_NOTES_WHOLE          3624    // the name of the whole notes, not offered as a tag
#define IDS_FILTER_BAPTISM_TEMPLE     3578

// ---- Person picker (template 301) ----------------------------------------
#define IDD_INDIVIDUAL_LIST           301
#define IDC_INDLIST_BY_RIN            895
#define IDC_INDLIST_BY_NAME           896
#define IDC_INDLIST_SCROLL            897
#define IDC_INDLIST_NAME              900
#define IDC_INDLIST_SEX               901
#define IDC_INDLIST_BIRTH_DATE        903   // 903..906 birth, christening, death, burial
#define IDC_INDLIST_BIRTH_PLACE       907   // 907..910 their places
#define IDC_INDLIST_CVN               902   // archive record number (name type 10)
#define IDC_INDLIST_ID_NUMBER         1393  // user ID number (name type 11)
#define IDC_INDLIST_ORD_CAPTION       911   // 911..913 baptism, endowment, sealing to parents
#define IDC_INDLIST_ORD_HEADING       914
#define IDC_INDLIST_ORD_STATE         915   // 915..917 date, or the state in ordinance mode
#define IDC_INDLIST_ORD_DETAIL        918   // 918..920 temple code or place, or the reason
#define IDC_INDLIST_FATHER            921
#define IDC_INDLIST_MOTHER            922
#define IDC_INDLIST_MARRIAGE1         923
#define IDC_INDLIST_MARRIAGE2         924
#define IDC_INDLIST_FATHER_BIRTH      925
#define IDC_INDLIST_MOTHER_BIRTH      926
#define IDC_INDLIST_SPOUSE1           927
#define IDC_INDLIST_SPOUSE2           928
#define IDC_INDLIST_EDIT              929
#define IDC_INDLIST_DELETE            930
#define IDC_INDLIST_LIST              1633
#define IDC_INDLIST_LOOKUP            1681
#define IDC_INDLIST_PICTURE           1618  // static showing bitmap IDB_INDLIST_PICTURE
#define IDB_INDLIST_PICTURE           153   // a person and two parents, in the button colours (mapped)
#define IDS_INDLIST_CAPTION           7161  // "Select" before the title of both pickers
#define IDS_INDLIST_MALE               5208
#define IDS_INDLIST_FEMALE               5209

// ---- Marriage list (template 320) ----------------------------------------
#define IDD_MARRIAGE_LIST             320
#define IDC_MARLIST_LIST              1633
#define IDC_MARLIST_SCROLL            983
#define IDC_MARLIST_LOOKUP            981
#define IDS_MARLIST_DIVORCED          3494  // after the date of a marriage of status 'D'
#define IDS_MARLIST_NOT_MARRIED       3678  // after the date of a marriage of status 'N

// ---- Soundex calculator (template 365) -----------------------------------
#define IDD_SOUNDEX                   365
#define IDC_SOUNDEX_TEXT              1113
#define IDC_SOUNDEX_CODE              1369

// ---- Selection panel of the person picker (template 301) ------------------
#define IDC_INDLIST_MORE              1691  // panel on/off; relative picker in ordinance mode
#define IDC_INDLIST_PANEL             1376  // frame of the panel
#define IDC_INDLIST_RELTYPE           1679
#define IDC_INDLIST_OPERATOR          1680
#define IDC_INDLIST_MARK              1682
#define IDC_INDLIST_UNMARK            1683
#define IDC_INDLIST_CLEAR_MARKS       1684
#define IDC_INDLIST_FILTER            1685
#define IDC_INDLIST_CLEAR_FILTER      1686
#define IDC_INDLIST_KEEP_RESULT       1266
#define IDC_INDLIST_PREV_RESULT       1687
#define IDC_INDLIST_NEXT_RESULT       1688
#define IDC_INDLIST_SAVE_SEL          1689
#define IDC_INDLIST_OPEN_SEL          1690
#define IDC_INDLIST_RESULTS_ONLY      1692
#define IDC_INDLIST_COUNT_MARKED      1369
#define IDC_INDLIST_COUNT_FILTER      1373
#define IDC_INDLIST_COUNT_RESULT      1374
#define IDC_INDLIST_CAPTION_FIRST     1371  // 1371, 1377, 1378, 1380, 1381, 1382
#define IDS_RELTYPE_FIRST             4900  // 4900..4908 relationship types of the combo
#define IDS_SEL_OPERATORS             3638  // "AND|OR|..." items of the operator combo
#define IDS_PANEL_ORV_BUTTON          4652
#define IDS_MARKING_TITLE             4653
#define IDS_MARKING_TITLE_ORV         4654
#define IDS_PANEL_LESS                4655
#define IDS_PANEL_MORE                4656
#define IDS_MARKING_EMPTY_RESULT      4660
#define IDS_KEEP_RESULT_CAPTION       3551
#define IDS_KEEP_RESULT_ASK           3555
#define IDS_SEL_SAVE_CAPTION          5000
#define IDS_SEL_OPEN_CAPTION          5002
#define IDS_SEL_SAVE_FAILED           5003
#define IDS_SEL_LOAD_FAILED           5004
#define IDS_DELETE_RESULT_ASK         5005
#define IDS_DELETE_RESULT_COUNT       5006  // %1 the number of individuals
#define IDS_SEL_NAME_PROMPT           5009

// ---- Marking relatives ---------------------------------------------------
#define IDS_RELMARK_NO_MARRIAGE       4657  // %1 the person
#define IDS_RELMARK_ALL_SPOUSES       4658  // %1 the person
#define IDS_RELMARK_NO_FAMILY         3992  // %1 the person
#define IDS_RELMARK_FOLLOW_CAPTION    5321  // %1 the person
#define IDS_RELMARK_FOLLOW_PARENTS    5322
#define IDS_RELMARK_NO_ROOM           3487
#define IDS_RELMARK_NO_ROOM_CAPTION   4659

// ---- Relatives scope dialog (template 344) -------------------------------
#define IDD_RELATIVES_SCOPE           344
#define IDC_SCOPE_DESC_GENS           1128
#define IDC_SCOPE_GENS                1351
#define IDC_SCOPE_SPOUSES             1352
#define IDC_SCOPE_PARENTS             1354
#define IDC_SCOPE_DESC_LABEL          1350
#define IDC_SCOPE_PERSON              1374
#define IDC_SCOPE_GENS_LABEL          1377
#define IDC_SCOPE_DESC_BELOW          1376
#define IDC_SCOPE_DESC_NOTE           1378
#define IDS_SCOPE_DESC_CAPTION        3222
#define IDS_SCOPE_PERSON              3549  // %1 the person, %2 the chosen kind
#define IDS_SCOPE_DESC_GENS_LABEL     3552  // %1 the person
#define IDS_SCOPE_KIND_ANCESTORS      3553
#define IDS_SCOPE_KIND_DESCENDANTS    3554

// ---- Relatives list (template 444) ---------------------------------------
#define IDD_RELATIVES_LIST            444
#define IDC_RELLIST_LIST              871
#define IDC_RELLIST_LABEL             975
#define IDS_RELLIST_ALL_FAMILIES      3993
#define IDS_RELLIST_ALL_MARRIAGES     3994
#define IDS_RELLIST_ALL_PARENTS       3995
#define IDS_RELLIST_MARRIAGE          3996  // %1 the spouse
#define IDS_RELLIST_PARENTS           3997  // %1 father, %2 mother
#define IDS_RELLIST_UNKNOWN           7080

// ---- Find text (template 473) --------------------------------------------
#define IDD_FIND_TEXT                 473
#define IDC_FIND_TABS                 1765
#define IDC_FIND_TEXT                 1761
#define IDC_FIND_REPLACE_TEXT         1762
#define IDC_FIND_REPLACE              1763
#define IDC_FIND_REPLACE_ALL          1764
#define IDC_FIND_MATCH_CASE           1766
#define IDC_FIND_WHOLE_WORD           1767
#define IDC_FIND_REPLACE_LABEL        1768
#define IDC_FIND_TAB_FIND             1769  // hidden; its text is tab 0's label
#define IDC_FIND_TAB_REPLACE          1770
#define IDS_FIND_REPLACED             7256  // %1 the number of replacements

// ---- Custom filter dialog (template 343) and its condition dialogs --------
#define IDD_CUSTOM_FILTER             343
#define IDC_CF_FIELDS                 1346
#define IDC_CF_CRITERIA               1077
#define IDC_CF_ADD                    1343
#define IDC_CF_EDIT                   1339
#define IDC_CF_REMOVE                 1344
#define IDC_CF_CLEAR                  1345
#define IDC_CF_AND                    1321
#define IDC_CF_OR                     1322
#define IDC_CF_OPEN                   1341
#define IDC_CF_CLOSE                  1342
#define IDC_CF_MOVE                   1609
#define IDC_CF_SAVE                   1264
#define IDC_CF_LOAD                   1318
#define IDD_CONDITION                 355   // the kinds without radio choices, and yes/no
#define IDD_CONDITION_NAME            345
#define IDD_CONDITION_PLACE           411
#define IDC_COND_OPERATOR             1286
#define IDC_COND_CHOICE1              1291  // 1291..1295 name part, place level, yes/no
#define IDC_COND_TEXT1                1113
#define IDC_COND_TEXT2                1320
#define IDC_COND_LABEL1               1369
#define IDC_COND_LABEL2               1371
#define IDC_COND_COMBO                1289
#define IDD_SUBFIELD_CHOOSER          418
#define IDC_SUBFIELD_LIST             1346
#define IDC_SUBFIELD_LABEL            1369
#define IDD_CONDITION_LIST            420   // an event type, a source or a repository
#define IDC_LISTCOND_LIST             1346
#define IDS_LISTCOND_EVENT_TYPE       4797  // caption, %1 the field's name
#define IDS_LISTCOND_SOURCE           4772  // caption, %1 the field's name
#define IDS_FILTER_CONNECTOR_EXPECTED 3556
#define IDS_FILTER_CONDITION          3557
#define IDS_FILTER_PARENTHESIS        3558
#define IDS_FILTER_CLOSE_TOO_EARLY    3559
#define IDS_FILTER_CLOSE_UNMATCHED    3560
#define IDS_FILTER_CONDITION_EXPECTED 3561
#define IDS_FILTER_CONNECTOR          3562
#define IDS_FILTER_LEFT_OPEN          3563
#define IDS_COND_LABEL_TEXT           3573
#define IDS_COND_LABEL_FROM           3574
#define IDS_COND_LABEL_DATE           3575
#define IDS_COND_LABEL_NUMBER         3580
#define IDS_COND_SEX_ITEMS            3582
#define IDS_COND_STATUS_ITEMS         3581
#define IDS_COND_RELATION_ITEMS       5203
#define IDS_COND_COUNT_WORDS          3639
#define IDS_COND_CODE_WORDS           3640
#define IDS_FILTER_RUNNING            5519
#define IDS_FILTER_FILE_TYPES         5272

// ---- Relative picker (template 361) -------------------------------------
#define IDD_RELATIVE_PICKER           361
#define IDC_RELPICK_NAME              1369
#define IDC_RELPICK_LIST              1346
#define IDC_RELPICK_EDIT              1318
#define IDS_ORD_STATE_READY           4661
#define IDS_ORD_STATE_DONE            4662
#define IDS_ORD_STATE_CANNOT          4663
#define IDS_RELPICK_NONE              4664
#define IDS_ORD_REASON_READY          5798  // + the reason code of a submittable ordinance
#define IDS_ORD_REASON_DONE           5801  // + the reason code of a done or not needed one
#define IDS_ORD_REASON_CANNOT         5807  // + the reason code of one that cannot be submitted
#define IDC_MARLIST_EDIT              1080

#endif
