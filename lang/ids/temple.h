// lang/ids/temple.h
// Resource ids of the temple-submission export and its log, the return
// files, the handheld database and the GEDCOM export dialog (included
// by the files that use them and by the .rc files, not through
// lang/KyvRes.h, so adding one rebuilds only those).
#ifndef KYV_LANG_IDS_TEMPLE_H
#define KYV_LANG_IDS_TEMPLE_H

// ---- submission log -----------------------------------------------------------
#define IDS_TEMPLE_LOG_TITLE          5026
#define IDS_TEMPLE_LOG_DATE           5030
#define IDS_TEMPLE_LOG_ABOUT_FIRST    4030   // 4030 to 4033: four lines on what the log is
#define IDS_TEMPLE_LOG_LEGEND         5029
#define IDS_TEMPLE_LOG_LEGEND_FIRST   5031   // 5031 to 5034: the column labels explained
#define IDS_TEMPLE_LOG_FAMILY_FILE    5036
#define IDS_TEMPLE_LOG_INDIVIDUALS    5037
#define IDS_TEMPLE_LOG_FAMILIES       5041
#define IDS_TEMPLE_LABEL_BAPTISM      7100
#define IDS_TEMPLE_LABEL_ENDOWMENT    7102
#define IDS_TEMPLE_LABEL_SEAL_PARENTS 3680
#define IDS_TEMPLE_LABEL_SEAL_SPOUSE  3686
#define IDS_TEMPLE_EVENT_BIRTH        3681
#define IDS_TEMPLE_EVENT_CHRISTENING  3682
#define IDS_TEMPLE_EVENT_DEATH        3683
#define IDS_TEMPLE_EVENT_BURIAL       3684
#define IDS_TEMPLE_DONE               5039
#define IDS_TEMPLE_NOT_TO_BE_DONE     5040
#define IDS_TEMPLE_NOTHING_NEEDED     5053
#define IDS_TEMPLE_CONTEXT_ONLY       5035
#define IDS_TEMPLE_SPOUSE_NOT_SENT    5049
#define IDS_TEMPLE_MARRIED            5042
#define IDS_TEMPLE_TOTAL_INDIVIDUALS  3685   // %1 string 5044, %2 baptisms, %3 endowments, %4 sealings to parents
#define IDS_TEMPLE_TOTAL_IND_CAPTION  5044
#define IDS_TEMPLE_TOTAL_FAMILIES     3687   // %1 string 5045, %2 sealings to spouse
#define IDS_TEMPLE_TOTAL_FAM_CAPTION  5045
#define IDS_TEMPLE_WRITING_LOG        5046
#define IDS_TEMPLE_MARKING            5047
#define IDS_TEMPLE_LOG_CANNOT_CREATE  5024   // %1 the path
#define IDS_TEMPLE_LOG_WRITE_FAILED   5025   // %1 the path
#define IDS_TEMPLE_MARK_FAILED        5027   // the submitted marks could not be written: none was kept
#define IDS_TEMPLE_SEVERAL_PARENTS    3699   // %1 the name and number

// ---- return files --------------------------------------------------------------
#define IDS_RETURN_CAPTION            3742
#define IDS_RETURN_REPORT_TITLE       4064
#define IDS_RETURN_PERSON_IMPORTED    4065   // %1 the RIN, %2 the name
#define IDS_RETURN_BAPTISM            4066   // %1 the date, %2 the temple code
#define IDS_RETURN_ENDOWMENT          4067
#define IDS_RETURN_SEALING_PARENTS    4068
#define IDS_RETURN_PERSON_REJECTED    4069   // %1 the RIN, %2 the name
#define IDS_RETURN_FAMILY_IMPORTED    4070   // %1 the MRIN
#define IDS_RETURN_FAMILY_REJECTED    4071   // %1 the MRIN
#define IDS_RETURN_SEALING_SPOUSE     4072   // %1 the date, %2 the temple code
#define IDS_RETURN_REPORT_IMPORTED    4073
#define IDS_RETURN_REJECTED_FIRST     4075   // 4075 to 4077: the heading of the rejected list
#define IDS_RETURN_WRONG_KIND         3741
#define IDS_RETURN_WRITE_FAILED       4078   // a returned ordinance could not be written: none was kept
#define IDS_RETURN_FILTER             5297
#define IDS_RETURN_CHOOSE_TITLE       5343

// ---- handheld database ------------------------------------------------------------
#define IDS_HANDHELD_WRITE_FAILED     5830   // %1 the path
#define IDS_HANDHELD_TOO_LARGE        5831   // %1 the path
#define IDS_HANDHELD_NOT_WRITTEN      5832   // %1 the path

// ---- GEDCOM export dialog (template 311) and its small dialogs ---------------
#define IDD_GEDCOM_EXPORT             311
#define IDC_EXPORT_POSITION_FIRST     1891   // 1891 to 1899: the destination radios
#define IDC_EXPORT_NOTES              968
#define IDC_EXPORT_SUBMITTER          1014
#define IDC_EXPORT_SOURCES            969
#define IDC_EXPORT_CONFIDENTIAL       1015
#define IDC_EXPORT_MULTIMEDIA         1604
#define IDC_EXPORT_ADDRESS            1311
#define IDC_EXPORT_ORDINANCES         1016
#define IDC_EXPORT_LIVING             1018
#define IDC_EXPORT_NAMES_OF_LIVING    1312
#define IDC_EXPORT_WHOLE_FILE         1511
#define IDC_EXPORT_SELECTION          1512
#define IDC_EXPORT_CHARSET            1307
#define IDC_EXPORT_SELECT             1353
#define IDC_EXPORT_SELECTION_NAME     1356
#define IDC_EXPORT_COUNT              1069
#define IDC_EXPORT_GO                 1049
#define IDS_EXPORT_CHARSETS           3637   // UTF-8|UNICODE|ANSEL|ANSI
#define IDS_EXPORT_WHOLE_FILE         4610
#define IDS_EXPORT_SELECTED           5010
#define IDS_EXPORT_CHARSET_QUESTION   5859   // %1 string 5860 or 5861
#define IDS_EXPORT_CHARSET_ANSEL      5860
#define IDS_EXPORT_CHARSET_ANSI       5861
#define IDS_EXPORT_SUBMITTER_MISSING  5389
#define IDS_EXPORT_SAME_DISK          3274
#define IDS_EXPORT_SAVE_FILTER        5329
#define IDD_TEMPLE_INFO_BEFORE        329    // TEXTFILE 232 in 1044
#define IDC_TEMPLE_INFO_BEFORE        1044
#define IDD_TEMPLE_OPTIONS            363
#define IDC_TEMPLE_ALL_ORDINANCES     1398
#define IDC_TEMPLE_WRITE_LOG          1401
#define IDC_TEMPLE_MARK_SUBMITTED     1550
#define IDD_TEMPLE_INFO_AFTER         389    // TEXTFILE 233 in 1528
#define IDC_TEMPLE_INFO_AFTER         1528
#define IDD_ARCHIVE_INFO_FIRST        439    // TEXTFILE 231 in 1527
#define IDC_ARCHIVE_INFO_FIRST        1527
#define IDD_ARCHIVE_INFO_AFTER        440    // TEXTFILE 234 in 1529
#define IDC_ARCHIVE_INFO_AFTER        1529
#define IDD_ARCHIVE_INFO_SECOND       441    // TEXTFILE 235 in 1530
#define IDC_ARCHIVE_INFO_SECOND       1530
#define IDR_ARCHIVE_INFO_FIRST        231
#define IDR_TEMPLE_INFO_BEFORE        232
#define IDR_TEMPLE_INFO_AFTER         233
#define IDR_ARCHIVE_INFO_AFTER        234
#define IDR_ARCHIVE_INFO_SECOND       235
#define IDR_ARCHIVE_NOTICE            238

// Why an ordinance cannot be submitted: 5807 + the reason code (1 to 19),
// except code 15, whose place belongs to another text.
#define IDS_ORD_CANNOT_FIRST          5807
#define IDS_ORD_CANNOT_NO_NAME        5828   // reason 15: no primary name

#endif
