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

#endif
