// lang/ids/sources.h
// Resource ids of the source, citation and repository dialogs of the edit
// layer; included through lang/KyvRes.h.
#ifndef KYV_LANG_IDS_SOURCES_H
#define KYV_LANG_IDS_SOURCES_H

// ---- Dialog templates ----
#define IDD_CITATION                371
#define IDD_SOURCE_LIST             372
#define IDD_SOURCE_EDIT             373
#define IDD_REPOSITORY_LIST         374
#define IDD_REPOSITORY_EDIT         375
#define IDD_SOURCE_PICTURE          438

// ---- Citation dialog (371) ----
#define IDC_CIT_PAGE                1113
#define IDC_CIT_DATE                1134
#define IDC_CIT_COMMENTS            1129
#define IDC_CIT_ACTUAL_TEXT         1221  // opens the actual text
#define IDC_CIT_PICTURES            1519
#define IDC_CIT_CHOOSE_SOURCE       1339
#define IDC_CIT_EDIT_SOURCE         1268
#define IDC_CIT_NEW                 1264
#define IDC_CIT_DELETE              1343
#define IDC_CIT_PREVIOUS            1318
#define IDC_CIT_NEXT                1321
#define IDC_CIT_TABS                1526
#define IDC_CIT_POSITION            1380
#define IDC_CIT_REMEMBER            1615
#define IDC_CIT_REUSE               1616
#define IDC_CIT_OWNER               1638
#define IDC_CIT_SOURCE_LABEL        1287  // bold labels
#define IDC_CIT_CITATION_LABEL      1525
#define IDC_CIT_TITLE               1520  // read-only source fields 1520..1524
#define IDC_CIT_AUTHOR              1521
#define IDC_CIT_PUBLICATION         1522
#define IDC_CIT_REPOSITORY          1523
#define IDC_CIT_CALL_NUMBER         1524

// ---- Source list (372) ----
#define IDC_SRCLIST_COMBO           1286
#define IDC_SRCLIST_TITLE           1371
#define IDC_SRCLIST_AUTHOR          1374
#define IDC_SRCLIST_PUBLICATION     1377
#define IDC_SRCLIST_NOTES           1380
#define IDC_SRCLIST_CAPTION         1381
#define IDC_SRCLIST_HEADING         1638
#define IDC_SRCLIST_USE_REMEMBERED  1617
#define IDC_SRCLIST_NEW             1264
#define IDC_SRCLIST_COPY            1321
#define IDC_SRCLIST_EDIT            1318
#define IDC_SRCLIST_DELETE          1339

// ---- Source editor (373) ----
#define IDC_SRCEDIT_TITLE           1320
#define IDC_SRCEDIT_AUTHOR          1323
#define IDC_SRCEDIT_PUBLICATION     1129
#define IDC_SRCEDIT_CALL_NUMBER     1113
#define IDC_SRCEDIT_TEXT            1329
#define IDC_SRCEDIT_NOTES           1332
#define IDC_SRCEDIT_ITALIC          1310
#define IDC_SRCEDIT_PARENTHESES     1311
#define IDC_SRCEDIT_REPOSITORY      1387
#define IDC_SRCEDIT_CHOOSE_REPOSITORY 1318
#define IDC_SRCEDIT_PICTURES        1518
#define IDC_SRCEDIT_PREVIEW         1338

// ---- Repository list (374) and editor (375) ----
#define IDC_REPLIST_COMBO           1286
#define IDC_REPLIST_NAME            1760
#define IDC_REPLIST_ADDRESS         1369
#define IDC_REPLIST_PHONE           1481
#define IDC_REPLIST_NEW             1318
#define IDC_REPLIST_EDIT            1339
#define IDC_REPLIST_DELETE          1341
#define IDC_REPEDIT_NAME            1113
#define IDC_REPEDIT_ADDRESS         1320
#define IDC_REPEDIT_PHONE           1129

// ---- Picture dialog (438) ----
#define IDC_SRCPIC_CAPTION          1638
#define IDC_SRCPIC_FRAME            1517
#define IDC_SRCPIC_VIEW             1514
#define IDC_SRCPIC_CHANGE           1515
#define IDC_SRCPIC_REMOVE           1516

// ---- Strings ----
#define IDS_CIT_CHOOSE_CAPTION      3269  // caption of the source list when a source is chosen
#define IDS_CIT_CHANGE_SOURCE       3490
#define IDS_CIT_EDIT_SOURCE         3491
#define IDS_CIT_CHOOSE_SOURCE       3492
#define IDS_CIT_NEW_SOURCE          3493
#define IDS_CIT_TAB                 3647  // tab label: the position follows
#define IDS_CIT_POSITION            3642  // "%d of %d": position and count
#define IDS_CIT_TIP_REMEMBER        3643
#define IDS_CIT_TIP_REUSE           3644
#define IDS_CIT_FOR                 4615  // joins the list's caption and the owner
#define IDS_CIT_ADD_FAILED          5373
#define IDS_CIT_DELETE_ASK          5375
#define IDS_REPO_NONE               5377  // the no-repository item
#define IDS_CIT_REPLACE_SOURCE      5378
#define IDS_SRC_COPY_NONE           5383
#define IDS_SRC_COPY_FAILED         5384
#define IDS_SRC_EDIT_NONE           5386
#define IDS_SRC_DELETE_NONE         5387
#define IDS_SRC_REPOSITORY_UNREADABLE 5388
#define IDS_SRC_TITLE_NEEDED        5390
#define IDS_SRC_ADD_FAILED          5391
#define IDS_REPO_LIST_UNREADABLE    5392
#define IDS_REPO_EDIT_NONE          5393
#define IDS_REPO_DELETE_NONE        5394
#define IDS_REPO_SELECT_NONE        5395
#define IDS_REPO_ADD_FAILED         5396
#define IDS_SRC_TEXT_CUT            5397  // %s: the field's label
#define IDS_REPO_FIFTH_LINE         5398
#define IDS_SRC_DELETE_CITATIONS    5399  // %s title, %d citations deleted with it (two or more)
#define IDS_SRC_DELETE_CITATION     5400  // %s title, its one citation deleted with it
#define IDS_SRC_DELETE_ASK          5404  // %s: the title
#define IDS_SRC_LIST_UNREADABLE     5468
#define IDS_SRC_SELECT_NONE         5473
#define IDS_SRC_LIST_TITLE          5476
#define IDS_SRCPIC_CHANGE           5489
#define IDS_SRCPIC_ADD              5490
#define IDS_REPO_LIST_TITLE         5493
#define IDS_REPO_DELETE_ASK         5494  // %s: the name
#define IDS_REPO_NAME_NEEDED        5495

#endif
