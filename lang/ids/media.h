// lang/ids/media.h
// Resource ids first used by the media layer (pictures, Photo CD, the
// multimedia items of a record, the picture open dialog); included through
// lang/KyvRes.h.
#ifndef KYV_LANG_IDS_MEDIA_H
#define KYV_LANG_IDS_MEDIA_H

// ---- Dialog templates ----
#define IDD_PICTURE_OPEN            388   // extra area of the picture open dialog

// ---- Controls of the picture open dialog ----
#define IDC_PICOPEN_PREVIEW         1210  // the preview
#define IDC_PICOPEN_SHOW_PREVIEW    1309  // check box: show the preview
#define IDC_FILEINFO_CAPTION1       1369  // "Width:"
#define IDC_FILEINFO_VALUE1         1371  // width
#define IDC_FILEINFO_CAPTION2       1373  // "Height:"
#define IDC_FILEINFO_VALUE2         1374  // height
#define IDC_FILEINFO_CAPTION3       1376  // 386: caption; 388: the colour text
#define IDC_FILEINFO_VALUE3         1377
#define IDC_FILEINFO_UNREADABLE     1382  // state 1: not a readable file
#define IDC_FILEINFO_IN_USE         1384  // state 2: file in use

// ---- Strings ----
#define IDS_MEDIA_PICTURE           3321  // type word of a picture; placeholder text
#define IDS_MEDIA_SOUND             3322
#define IDS_MEDIA_VIDEO             3323
#define IDS_MEDIA_NOT_FOUND         3327  // a multimedia file is missing
#define IDS_PICTURE_NOT_LOADED      3328
#define IDS_PICTURE_NOT_PAINTED     3329
#define IDS_MEDIA_INSERT_DISK       3398  // %s: path on a removable drive
#define IDS_MEDIA_INSERT_PHOTO_CD   3399  // %s: path on a Photo CD
#define IDS_MEDIA_PHOTO_CD_ID       3400  // %s: disc identifier
#define IDS_MEDIA_LOCATE_HINT       3405
#define IDS_MEDIA_MISSING_PICTURE   3406  // drawn where a picture is missing
#define IDS_PICTURE_DAMAGED_HINT    3407
#define IDS_IMG_ERR_FAILURE         3414  // codes -1 and -3
#define IDS_IMG_ERR_NO_MEMORY       3415  // code -2
#define IDS_IMG_ERR_FIRST           3416  // codes -4 .. -19: 3416 .. 3431
#define IDS_IMG_ERR_SECOND          3432  // codes -21 .. -29: 3432 .. 3440
#define IDS_IMG_ERR_65              3441
#define IDS_IMG_ERR_70              3446
#define IDS_IMG_ERR_71              3447  // codes -71 and -72
#define IDS_IMG_ERR_73              3448
#define IDS_IMG_ERR_74              3449  // codes -74 .. -77
#define IDS_IMG_ERR_78              3450
#define IDS_IMG_ERR_140             3307
#define IDS_IMG_ERR_CODE            3463  // %d: a code without its own text
#define IDS_IMG_UNSUPPORTED         3479  // code -146
#define IDS_PICTURE_COLOURS         5286  // %d bits per pixel, %s the colour count
#define IDS_PICTURE_TRUE_COLOUR     5287  // the colour count from 24 bits on

#endif
