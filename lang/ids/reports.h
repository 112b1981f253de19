// lang/ids/reports.h
// Resource ids first used by the reports layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_REPORTS_H
#define KYV_LANG_IDS_REPORTS_H

#define IDS_RTF_WRITING_CAPTION       7330    // caption of the progress window while an RTF file is written
#define IDS_RTF_PAGE                  7099    // "Page", before the page number of a report footer
#define IDS_RTF_INCOMPLETE            7333    // an RTF report could not be written completely

#define IDS_REL_MARK_CHALLENGED       4049    // relationship marker of a challenged link
#define IDS_REL_MARK_DISPROVED        4051    // ... disproved
#define IDS_REL_MARK_GUARDIAN         4052    // ... guardian (foster)
#define IDS_REL_MARK_SEALING          4053    // ... sealing
#define IDS_REL_MARK_ADOPTED          4054    // ... adopted
#define IDS_REL_LEGEND_TITLE          5254    // title of the relationship legend
#define IDS_REL_LEGEND_PARENTS        5255    // legend text of "{+}": several sets of parents
#define IDS_FOOTNOTE_MARKS_PREFIX     5271    // before the footnote marks of a fact in their full form
#define IDS_REPORT_FORM_NOTE          7156    // small note at the foot of printed forms and list pages

// Report title defaults (prefix before the start person's name, suffix after it).
#define IDS_IND_TITLE_PREFIX          3225    // individual summary
#define IDS_IND_TITLE_SUFFIX          3226
#define IDS_AHN_TITLE_PREFIX          3312    // Ahnentafel book
#define IDS_AHN_TITLE_SUFFIX          3313
#define IDS_SCRAP_TITLE_PREFIX        3403    // scrapbook
#define IDS_SCRAP_TITLE_SUFFIX        3404
#define IDS_MR_TITLE_PREFIX           3531    // modified register book
#define IDS_MR_TITLE_SUFFIX           3532
#define IDS_ANC_TITLE_PREFIX          3533    // ancestry chart
#define IDS_ANC_TITLE_SUFFIX          3534
#define IDS_DESC_TITLE_PREFIX         5465    // descendancy chart (a blank follows it)
#define IDS_DESC_TITLE_SUFFIX         5466

// ---- The Reports sheet ----------------------------------------------------------
#define IDD_RPT_PEDIGREE              401     // pedigree chart tab
#define IDD_RPT_FAMILY_GROUP          402     // family group record tab
#define IDD_RPT_ANCESTRY              403     // ancestry chart tab
#define IDD_RPT_DESCENDANCY           404     // descendancy chart tab
#define IDD_RPT_SUMMARY               405     // individual summary tab
#define IDD_RPT_BOOKS                 407     // books tab
#define IDD_RPT_SCRAPBOOK             408     // scrapbook tab
#define IDD_RPT_CALENDAR              359     // event calendar tab
#define IDD_BOX_STYLE                 337
#define IDD_WALL_CHART_FIELDS         338
#define IDD_PHOTO_OPTIONS             339
#define IDD_REPORT_TITLES             342
#define IDD_RECORD_LIST               425
#define IDD_PREVIEW_OPTIONS           430

#define IDI_RPT_ANCESTRY              201     // sheet icons of the tabs
#define IDI_RPT_DESCENDANCY           202
#define IDI_RPT_SUMMARY               203
#define IDI_RPT_PEDIGREE              207
#define IDI_RPT_FAMILY_GROUP          208
#define IDI_RPT_BOOKS                 205
#define IDI_RPT_SCRAPBOOK             206
#define IDI_RPT_CALENDAR              209

// The sheet's own controls.
#define IDC_RPT_PREVIEW               940
#define IDC_RPT_PAGE_SETUP            1115
#define IDC_RPT_TITLES                1051
#define IDC_RPT_FONTS                 1052
#define IDC_RPT_PICTURES              1124
#define IDC_RPT_OTHER                 1139
#define IDC_RPT_PRINT_TO_FILE         1631
#define IDC_RPT_ICON                  1248

// Pedigree tab.
#define IDC_PED_TYPE0                 618     // radios 618-621: chart type 0-3
#define IDC_PED_TYPE3                 621
#define IDC_PED_INDEX0                623     // radios 623-625: index type
#define IDC_PED_NUMBERING0            627     // radios 627-628: 0 derived, 1 typed
#define IDC_PED_NUMBERING1            628
#define IDC_PED_START_LABEL           629
#define IDC_PED_START_NAME            630
#define IDC_PED_START_BUTTON          631
#define IDC_PED_GENS_PER_CHART        633
#define IDC_PED_CHART_NUMBER          635
#define IDC_PED_PREV_POSITION         637
#define IDC_PED_PREV_CHART            639
#define IDC_PED_NEXT_CHART            641
#define IDC_PED_TOTAL_GENS            643
#define IDC_PED_SUBMITTER             645
#define IDC_PED_PHOTOS                646
#define IDC_PED_SUPPRESS_RIN          647
#define IDC_PED_REL_IND               648
#define IDC_PED_PAR_IND               649
#define IDC_PED_SPLIT                 650
#define IDC_PED_NUMBER_FRAME          1900

// Family group tab.
#define IDC_FGR_TYPE0                 653     // radios 653-655
#define IDC_FGR_TYPE1                 654
#define IDC_FGR_TYPE2                 655
#define IDC_FGR_LAYOUT0               656     // radios 656-658
#define IDC_FGR_SOURCES               661
#define IDC_FGR_TITLE_ONLY            662
#define IDC_FGR_ACT_TEXT              663
#define IDC_FGR_COMMENTS              664
#define IDC_FGR_NOTES                 665
#define IDC_FGR_MARKED_ONLY           666
#define IDC_FGR_CONFIDENT             667
#define IDC_FGR_NOTE_PAR              669
#define IDC_FGR_START1ST              670
#define IDC_FGR_GENS                  672
#define IDC_FGR_CASC0                 673     // radios 673-674
#define IDC_FGR_OWN_MARRIAGE          676     // radios 676-677
#define IDC_FGR_AS_CHILD              677
#define IDC_FGR_FAMILY_NUMBER         679
#define IDC_FGR_NAME1                 680
#define IDC_FGR_NAME2                 682
#define IDC_FGR_LIST_OPT              683
#define IDC_FGR_CHOOSE                684
#define IDC_FGR_SUBMITTER             686
#define IDC_FGR_PHOTOS                687
#define IDC_FGR_OTHER_EVENTS          688
#define IDC_FGR_REL_IND               689
#define IDC_FGR_RESERVE_STD           690
#define IDC_FGR_OTHER_MARR            691
#define IDC_FGR_SUPPRESS_RIN          692
#define IDC_FGR_PAR_IND               693
#define IDC_FGR_MARK_DIRECT           694

// Ancestry and descendancy tabs.
#define IDC_CHT_START_NAME            697
#define IDC_CHT_START_BUTTON          698
#define IDC_CHT_GENS                  701
#define IDC_CHT_SUPPRESS_RIN          702
#define IDC_CHT_REL_IND               703
#define IDC_CHT_PAR_IND               704
#define IDC_CHT_STANDARD              706     // radios 706-707
#define IDC_CHT_WALL                  707
#define IDC_CHT_STD_FIRST             708     // 708-718: the standard chart's controls
#define IDC_CHT_INDENT                709
#define IDC_CHT_TITLE                 710
#define IDC_CHT_PRINT_GENS            711
#define IDC_CHT_DATE_TYPE0            713     // radios 713-715: no dates, years only, full dates
#define IDC_CHT_STD_BIRTH_PL          717
#define IDC_CHT_STD_DEATH_PL          718
#define IDC_CHT_WALL_FIRST            719     // 719-725: the wall chart's controls
#define IDC_CHT_GENS_PER_PAGE         720
#define IDC_CHT_SPIN                  721
#define IDC_CHT_PHOTOS                722
#define IDC_CHT_BOX                   723
#define IDC_CHT_BOX_STYLE             724
#define IDC_CHT_WC_FIELDS             725

// Individual summary tab.
#define IDC_SUM_START_CAPTION         730
#define IDC_SUM_START_NAME            731
#define IDC_SUM_LIST_OPT              732
#define IDC_SUM_CHOOSE                733
#define IDC_SUM_NOTES                 734
#define IDC_SUM_SUPPRESS_RIN          736
#define IDC_SUM_PHOTOS                737
#define IDC_SUM_SOURCES               1309
#define IDC_SUM_CONTACT               1310

// Books tab (ids shared with other tabs' templates keep their numbers).
#define IDC_BK_TYPE0                  756     // radios 756-757: Ahnentafel, modified register
#define IDC_BK_TYPE1                  757
#define IDC_BK_START_NAME             759
#define IDC_BK_START_BUTTON           760
#define IDC_BK_SOURCE_NOTES           762
#define IDC_BK_OTHER_NOTES            763
#define IDC_BK_EMBED_NOTES            764
#define IDC_BK_MARKED_ONLY            765
#define IDC_BK_INDEX                  767
#define IDC_BK_PHOTOS                 768
#define IDC_BK_SUPPRESS_RIN           769
#define IDC_BK_NEW_PAGE               770
#define IDC_BK_GENS                   772
#define IDC_BK_REPEAT0                774     // radios 774-776: repeat 0-2
#define IDC_BK_END_CHAPTER            777
#define IDC_BK_ORV                    806
#define IDC_BK_TITLE_ONLY             1309
#define IDC_BK_CONFIDENT              1310
#define IDC_BK_ACT_TEXT               663
#define IDC_BK_COMMENTS               664
#define IDC_BK_REL_IND                648
#define IDC_BK_PAR_IND                649
#define IDC_BK_OTHER_EVENTS           688

// Scrapbook tab.
#define IDC_SB_CAPTION                779     // "Scrapbook for:" or the list's caption
#define IDC_SB_NAME                   780     // the start person or the list's count
#define IDC_SB_LIST_OPT               781
#define IDC_SB_CHOOSE                 782
#define IDC_SB_CAPTIONS               783
#define IDC_SB_CAP_POS0               784     // radios 784-785: above, below
#define IDC_SB_CAP_POS1               785
#define IDC_SB_FILE_NAME              786
#define IDC_SB_DESCR                  787
#define IDC_SB_BOX                    788
#define IDC_SB_BOX_STYLE              789
#define IDC_SB_ACROSS                 791
#define IDC_SB_ACROSS_SPIN            792
#define IDC_SB_DOWN                   795
#define IDC_SB_DOWN_SPIN              796
#define IDC_SB_PHOTO_USE0             800     // radios 800-801
#define IDC_SB_SUPPRESS_RIN           802
#define IDC_SB_PHOTO_SIZE             1874

// Event calendar tab.
#define IDC_CAL_YEAR                  1113
#define IDC_CAL_YEAR_SPIN             1614
#define IDC_CAL_MONTH                 1286
#define IDC_CAL_FIRST_DAY             1605
#define IDC_CAL_LIVING                1309
#define IDC_CAL_BIRTHDAY              1310
#define IDC_CAL_ANNIVERSARY           1311
#define IDC_CAL_AGE                   1312
#define IDC_CAL_WOMEN_NAME            1313
#define IDC_CAL_DIVORCED              1314
#define IDC_CAL_AGE_UNDER             1320
#define IDC_CAL_BORDER_COLOR          1318
#define IDC_CAL_LINE_COLOR            1339
#define IDC_CAL_BACK_COLOR            1341
#define IDC_CAL_BOX_STYLE             1342
#define IDC_CAL_BORDER_SWATCH         1371
#define IDC_CAL_LINE_SWATCH           1373
#define IDC_CAL_BACK_SWATCH           1374
#define IDC_CAL_LIST_CAPTION          1369
#define IDC_CAL_LIST_COUNT            1376
#define IDC_CAL_LIST                  1264

// Sheet texts.
#define IDS_RPT_SHEET_CAPTION         4583
#define IDS_RPT_CANCEL                4584    // shared "Close"
#define IDS_RPT_PREVIEW               4585
#define IDS_RPT_PAGE_SETUP            3759
#define IDS_RPT_TITLES                4587
#define IDS_RPT_FONTS                 4588
#define IDS_RPT_PICTURES              4589
#define IDS_RPT_OTHER                 4590
#define IDS_RPT_PRINT_TO_FILE         3396
#define IDS_RPT_HELP                  5216
#define IDS_RPT_PRINT                 3753    // OK button of the sheet
#define IDS_RPT_NO_PERSON             7098    // first part; string 7096 follows
#define IDS_RPT_NO_PERSON_CAPTION     7097
#define IDS_RPT_NO_PERSON_AT_ALL      7342    // no start person could be found at all
#define IDS_RPT_NO_FAMILY_PERSON      7340    // the family group tab found nobody to start with
#define IDS_RPT_NO_NAME_MATCH         7341    // a name range whose first name matches no one
#define IDS_RPT_NOT_FIT               4580
#define IDS_RPT_NO_LIST               7201    // family group tab: a list of families
#define IDS_RPT_EDIT_LIST             7202
#define IDS_RPT_CHOOSE                7203
#define IDS_RPT_NEITHER_SEX           4567
#define IDS_RPT_INDENT_RANGE          9100    // printf: two lengths
#define IDS_RPT_INDENT_CAPTION        9101
#define IDS_RPT_LIST_COUNT            4568    // printf: %d individuals
#define IDS_RPT_LIST_CHOOSE           4569
#define IDS_RPT_SUMMARY_FOR           4570
#define IDS_RPT_SIZE_MESSAGE          4593    // printf: name, width, height
#define IDS_RPT_MARGINS_RAISED        4608
#define IDS_RPT_SAMPLE_NAME           3370
#define IDS_RPT_WALL_TOO_NARROW1      7212    // 7212-7217: the wall-chart warning
#define IDS_RPT_WALL_CAPTION          3341
#define IDS_RPT_NAME_PEDIGREE         3510
#define IDS_RPT_NAME_FAMILY_GROUP     3511
#define IDS_RPT_NAME_WALL_CHART       3472
#define IDS_RPT_NAME_STD_CHART        3518
#define IDS_RPT_NAME_SUMMARY          3367
#define IDS_RPT_CAP_PEDIGREE          3345
#define IDS_RPT_CAP_FAMILY_GROUP      3351
#define IDS_RPT_CAP_WALL_CHART        3457
#define IDS_RPT_CAP_STD_CHART         3458
#define IDS_RPT_CAP_SUMMARY           3459
#define IDS_RPT_TITLE_SUMMARY         3366
#define IDS_RPT_FONTS_PEDIGREE        3239
#define IDS_RPT_FONTS_FAMILY_GROUP    3244
#define IDS_RPT_FONTS_ANC_WALL        3245
#define IDS_RPT_FONTS_ANC_STD         3331
#define IDS_RPT_FONTS_DESC_WALL       3340
#define IDS_RPT_FONTS_DESC_STD        3453
#define IDS_RPT_FONTS_NOTES           3349
#define IDS_RPT_NAME_BOOK             3287    // page setup: name and caption of the size message ("(books)")
#define IDS_RPT_CAP_BOOK              3461
#define IDS_RPT_NAME_SCRAPBOOK_PAGE   3525
#define IDS_RPT_CAP_SCRAPBOOK         3462
#define IDS_RPT_NAME_CALENDAR_PAGE    3469
#define IDS_RPT_CAP_CALENDAR          3526
#define IDS_RPT_NAME_LISTS            7059    // page setup: the Lists tab's report in the size message
#define IDS_RPT_CAP_LISTS             3460
#define IDS_RPT_NAME_AHNENTAFEL       3253    // report names of the titles dialog
#define IDS_RPT_NAME_REGISTER         3262
#define IDS_RPT_NAME_SCRAPBOOK        3332
#define IDS_RPT_FONTS_SCRAPBOOK       3204
#define IDS_RPT_FONTS_CALENDAR        3215
#define IDS_RPT_FONT_CAPTION          3360    // scrapbook font slots
#define IDS_RPT_FONT_FILE_NAME        3361
#define IDS_RPT_FONT_DESCRIPTION      3362
#define IDS_RPT_FONT_DAYS             3546    // calendar font slots
#define IDS_RPT_FONT_DATE             3547
#define IDS_RPT_FONT_TEXT             3548
#define IDS_RPT_CAL_BOX_CAPTION       4571    // caption of the calendar's box style dialog
#define IDS_RPT_PICTURE_SIZE          7200    // printf: picture height, width
#define IDS_RPT_WEEKDAYS              9116    // the days of the week, "|"-separated, Sunday first

#endif
