// lang/ids/exchange.h
// Resource ids first used by the exchange layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_EXCHANGE_H
#define KYV_LANG_IDS_EXCHANGE_H

// ---- GEDCOM export: progress window (template 454) and messages -------------
#define IDD_GEDCOM_PROGRESS           454
#define IDC_GEDEXP_DESTINATION        947    // "Exporting to" and the destination
#define IDC_GEDEXP_INDIVIDUALS        1069   // individuals written
#define IDC_GEDEXP_FAMILIES           1073   // families written
#define IDS_GEDEXP_NO_FAMILY          3586   // %1 the MRIN: cannot be read, go on? (Yes/No)
#define IDS_GEDEXP_CREATE_CAPTION     3626
#define IDS_GEDEXP_CANNOT_CREATE      3627   // %1 the path
#define IDS_GEDEXP_SUMMARY            3628   // %1 individuals, %2 families
#define IDS_GEDEXP_CAPTION            3629
#define IDS_GEDEXP_EXPORTING_TO       3653
#define IDS_GEDEXP_NEXT_DISK          3659   // %1 the number of the next disk
#define IDS_GEDEXP_MARKING            3660
#define IDS_GEDEXP_MARKED             3661
#define IDS_GEDEXP_DISK_FULL          3688
#define IDS_GEDEXP_CANCEL_CAPTION     3694
#define IDS_GEDEXP_CANCEL             7189   // stop the export? (Yes/No)
// Destination names of the progress window.
#define IDS_GEDEXP_DEST_GENERAL       3883
#define IDS_GEDEXP_DEST_NO_UID        3884
#define IDS_GEDEXP_DEST_VERSION3      4097
#define IDS_GEDEXP_DEST_NO_DEFS       3654
#define IDS_GEDEXP_DEST_ARCHIVE       3655
#define IDS_GEDEXP_DEST_TEMPLE        3656
#define IDS_GEDEXP_DEST_HANDHELD      3339
#define IDS_GEDEXP_DEST_OTHER         3882
#define IDS_GEDEXP_DEST_UNKNOWN       3657
// This program's own.
#define IDS_GEDEXP_FAILED             3630   // %1 individuals, %2 families: failed, no file kept
#define IDS_GEDEXP_CUT                3631   // %1 values cut at the line length
#define IDS_GEDEXP_CONTROLS           10003  // %1 control characters left out

// ---- GEDCOM import: message log, report and progress -----------------------
#define IDS_GEDIMP_UNREAD                3886
#define IDS_GEDIMP_NO_HEAD               3887
#define IDS_GEDIMP_WRITE_FAILED          3899   // the family file refused a write: the import stopped
#define IDS_GEDIMP_UNDEFINED             3888
#define IDS_GEDIMP_SECOND_NAME           3881
#define IDS_GEDIMP_UNKNOWN_CHAR          3897
#define IDS_GEDIMP_APPLIES_TO            3901
#define IDS_GEDIMP_ROLE_TWICE            3903
#define IDS_GEDIMP_DUPLICATE_XREF        3912
#define IDS_GEDIMP_BAD_SEX               3914
#define IDS_GEDIMP_PLACE_CUT             3915
#define IDS_GEDIMP_DEEPER_LINE           3920
#define IDS_GEDIMP_ORPHAN_CONT           3921
#define IDS_GEDIMP_TEXT_CUT              3922
#define IDS_GEDIMP_CONT_LEVEL            3923
#define IDS_GEDIMP_PIECE_DROPPED         3924
#define IDS_GEDIMP_LINE_TOO_LONG         3925
#define IDS_GEDIMP_NO_BLANK              3926
#define IDS_GEDIMP_BAD_LEVEL             3927
#define IDS_GEDIMP_BAD_XREF              3928
#define IDS_GEDIMP_BAD_TAG               3929
#define IDS_GEDIMP_LEVEL_JUMP            3930
#define IDS_GEDIMP_PLACEHOLDER           3931
#define IDS_GEDIMP_REPORT_TITLE          3937
#define IDS_GEDIMP_REPORT_FILE           3938
#define IDS_GEDIMP_SLASHES               3939
#define IDS_GEDIMP_REPORT_SOURCE         3940
#define IDS_GEDIMP_REPORT_SUBMITTER      3941
#define IDS_GEDIMP_REPORT_INDIVIDUALS    3943
#define IDS_GEDIMP_REPORT_MARRIAGES      3944
#define IDS_GEDIMP_REPORT_SOURCES        3945
#define IDS_GEDIMP_REPORT_REPOSITORIES   3946
#define IDS_GEDIMP_REPORT_ERRORS         3947
#define IDS_GEDIMP_REPORT_SEE_BELOW      3948
#define IDS_GEDIMP_NO_NAME               3949
#define IDS_GEDIMP_CTX_RECORDS           3950
#define IDS_GEDIMP_CTX_INDIVIDUAL        3951
#define IDS_GEDIMP_CTX_NAME              3952
#define IDS_GEDIMP_CTX_ORDINANCE         3954
#define IDS_GEDIMP_CTX_EVENT             3955
#define IDS_GEDIMP_CTX_CITATION          3957
#define IDS_GEDIMP_CTX_FAMILY            3958
#define IDS_GEDIMP_CTX_REPOSITORY        3962
#define IDS_GEDIMP_CTX_SOURCE            3966
#define IDS_GEDIMP_CTX_EVENT_DEFN        3967
#define IDS_GEDIMP_CTX_NOTE              3969
#define IDS_GEDIMP_CTX_ADDRESS           3971
#define IDS_GEDIMP_CTX_ADDRESS_EVENT     3972
#define IDS_GEDIMP_CTX_MEDIA             5524
#define IDS_GEDIMP_ERROR_ENTRY           3980
#define IDS_GEDIMP_WARNING_ENTRY         3981
#define IDS_GEDIMP_OVERFLOW              3982
#define IDS_GEDIMP_NO_VOLUME             3983
#define IDS_GEDIMP_INSERT_VOLUME         3650   // %1 the volume's number, %2 its file
#define IDS_GEDIMP_END_AT_VOLUME         3651   // the question after Cancel
#define IDS_GEDIMP_LINE                  3984
#define IDS_GEDIMP_MORE_ENTRIES          3985
#define IDS_GEDIMP_CHAR_CONTRADICTED     3986
#define IDS_GEDIMP_NO_TRAILER            3987
#define IDS_GEDIMP_KIND_MISMATCH         3988
#define IDS_GEDIMP_CHILD_TWICE           3989
#define IDS_GEDIMP_OWN_PARENT            9949   // (3990 is the first web link's address)
#define IDS_GEDIMP_NOTE_UNKNOWN          3896
#define IDS_GEDIMP_EVENT_TYPE            3649
#define IDS_GEDIMP_NAMELESS              5822
#define IDS_GEDIMP_EVEN_NO_TYPE          6414
#define IDS_GEDIMP_PHASE_READING         5480
#define IDS_GEDIMP_PHASE_LINKING         5483
#define IDS_GEDIMP_CAPTION               3632
#define IDS_GEDIMP_SUBLINES_SKIPPED      3932   // %1 lines under a skipped line
#define IDS_GEDIMP_NUL                   3933
#define IDS_GEDIMP_CTX_AFTER_TRAILER     3934
#define IDS_GEDIMP_FAMILY_UNDEFINED      3935   // %1 the identifier
#define IDS_GEDIMP_SOURCE_UNDEFINED      3936   // %1 the identifier
#define IDS_GEDIMP_REPO_UNDEFINED        3889   // %1 the identifier
#define IDS_GEDIMP_MEDIA_POINTER         3890   // %1 the identifier
#define IDS_GEDIMP_BOTH_SPOUSES          3891   // %1 the identifier
#define IDS_GEDIMP_NOTE_UNCITED          3892   // %1 the identifier
#define IDS_GEDIMP_OWN_ANCESTOR          3893   // %1 the identifier
#define IDS_GEDIMP_BAD_STAT              3902   // %1 the _STAT value
#define IDS_GEDIMP_BAD_MREL              3904   // %1 the _MREL word
#define IDS_GEDIMP_BAD_FREL              3905   // %1 the _FREL word
#define IDS_GEDIMP_DATE_CUT              3918   // %1 the limit, %2 the line
#define IDS_GEDIMP_TEMPLE_UNKNOWN        3919   // %1 the code, %2 the context, %3 the line
#define IDS_GEDIMP_SECOND_NAME_KEPT      3894   // %1 the name, %2 where it was kept
#define IDS_GEDIMP_DATE_AS_TEXT          3895   // %1 the date
#define IDS_GEDIMP_MEDIUM                3979   // %1 the MEDI value
#define IDS_GEDIMP_CTX_SUBMITTER         3913
#define IDS_GEDIMP_ONE_RELATIONSHIP      3898   // %1 the child's identifier
#define IDS_GEDIMP_ADDRESS_LINE          3906   // %1 the tag, %2 the value
#define IDS_GEDIMP_ADDRESS_EMPTY         3907   // %1 the tag
#define IDS_GEDIMP_ADDRESS_TWICE         3908   // %1 the tag, %2 the value
#define IDS_GEDIMP_REPO_PHONES           3917   // %1 the phone
#define IDS_GEDIMP_CITATION_SHARED       9943   // %1 the _RIN
#define IDS_GEDIMP_ALT_BIRTH             9944   // %1 the event's tag
#define IDS_GEDIMP_AGE_KEPT              9945   // %1 the age, %2 the event's tag
#define IDS_GEDIMP_AGE_NOTE              9946   // %1 the age
#define IDS_GEDIMP_SUBMITTER_CUT         9947   // %1 the text
#define IDS_GEDIMP_ORDINANCE_VALUE       9948   // %1 the tag, %2 the value
#define IDS_GEDIMP_DATE_NOT_AS_WRITTEN   9970   // %1 the date, %2 what it would be written as
#define IDS_GEDIMP_DATE_NO_FORM          9971   // %1 the date
#define IDS_GEDIMP_HAPPENED              9972   // %1 the tag, %2 the line written back
#define IDS_GEDIMP_BAD_UTF8              9973
#define IDS_GEDIMP_VALUE_CUT             9984   // %1 the tag, %2 what was kept, %3 the whole value
#define IDS_GEDIMP_TYPE_DESCRIPTION      9985   // %1 the TYPE's text, %2 the event's tag, %3 the line written back
#define IDS_GEDIMP_PRIMARY_NOT_FIRST     9976   // %1 the family's identifier
#define IDS_GEDIMP_NOT_KEPT_ENTRY        9997   // %1 the count of such entries so far
#define IDS_GEDIMP_RECORD_SOURCE         9998   // a source's number's name in an entry
#define IDS_GEDIMP_RECORD_REPOSITORY     9999   // a repository's number's name in an entry
#define IDS_GEDIMP_REPORT_NOT_KEPT       10001  // the head's count of lines not kept
#define IDS_GEDIMP_LONE_SURROGATE        10002  // a UTF-16 line with half a character
#define IDS_GEDIMP_CONTROLS              10004  // a line with control characters
#define IDS_GEDIMP_CTX_HEADER            10061  // the header's lines the family file keeps nowhere
#define IDS_GEDIMP_CTX_SECOND_HEADER     10062  // a header met among the records
#define IDS_GEDIMP_REPO_NOTE             10063  // a repository's note, listed below
#define IDS_GEDIMP_ADDRESS_NO_ROOM       10064  // %1 an address line past the fourth
// The import's progress window (template 455); the bar is IDC_PROGRESS_BAR.
#define IDD_GEDCOM_IMPORT_PROGRESS       455
#define IDC_GEDIMP_REPORT                1448   // the report's path
#define IDC_GEDIMP_VOLUME                1449   // the volume being read
#define IDC_GEDIMP_ERRORS                1450   // errors so far
#define IDC_GEDIMP_INDIVIDUALS           1451   // "read / created"
#define IDC_GEDIMP_MARRIAGES             1452
#define IDC_GEDIMP_SOURCES               1453
#define IDC_GEDIMP_REPOSITORIES          1454
#define IDC_GEDIMP_PHASE                 1455   // the phase and its percentage
#define IDS_GEDIMP_CANCEL                3670

// ---- GEDCOM import: options dialog (324) and link-help question (450) -------
#define IDD_IMPORT_OPTIONS               324
#define IDC_IMPOPT_GEDCOM_PATH           1026   // the GEDCOM file, as a path text
#define IDC_IMPOPT_FAMILY_PATH           1027   // the family file, as a path text
#define IDC_IMPOPT_KEEP_UNREAD           1029   // lines not imported go to the notes too
#define IDC_IMPOPT_REUSE                 1127   // numbers of deleted records first
#define IDC_IMPOPT_HIGHEST               1246   // "(%s %ld)": 3410 and the highest RIN
#define IDS_IMPOPT_HIGHEST_RIN           3410
#define IDD_IMPORT_QUESTION              450
#define IDC_IMPQ_DONT_ASK                1630   // do not show this again
#define IDS_IMPORT_LINK_HELP             3409   // read how to link the imported people? (Yes/No)
#define IDH_IMPORT_LINKING               108    // help topic: linking imported individuals
// The import command's file choice and refusals.
#define IDS_IMPORT_NEEDS_FILE            3270   // a family file is made first for the import
#define IDS_IMPORT_NAMED_NEEDS_FILE      3998   // %1: a family file is made first for this file
#define IDS_IMPORT_NOT_GEDCOM            3667   // %1: not a GEDCOM file
#define IDS_IMPORT_SAME_DRIVE            3275   // %1: both files on this removable drive
#define IDS_IMPORT_FILTER                5279
#define IDS_IMPORT_CHOOSE_TITLE          5328

#endif
