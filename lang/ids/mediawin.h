// lang/ids/mediawin.h
// Resource ids of the picture windows of the media layer: the scrapbook
// view, the crop-and-size dialog, the locate-file dialog and the shared
// multimedia file chooser; included through lang/KyvRes.h.
#ifndef KYV_LANG_IDS_MEDIAWIN_H
#define KYV_LANG_IDS_MEDIAWIN_H

// ---- Dialog templates ----
#define IDD_SCRAPBOOK_VIEW          308
#define IDD_PICTURE_CROP            336
#define IDD_LOCATE_FILE             428

// ---- Bitmaps of the crop dialog's picture buttons ----
#define IDB_CROP_MIRROR_TOP_BOTTOM  149
#define IDB_CROP_MIRROR_LEFT_RIGHT  150
#define IDB_CROP_TURN               151

// ---- Controls of the scrapbook view (308) ----
#define IDC_SBV_PREVIOUS            1084  // bitmap button "SBVPREV"
#define IDC_SBV_NEXT                1091  // bitmap button "SBVNEXT"
#define IDC_SBV_DESCRIPTION1        1192  // .. 1197: descriptions of the six cells
#define IDC_SBV_FRAME1              1198  // .. 1203: picture frames
#define IDC_SBV_TITLE1              1204  // .. 1209: title labels
#define IDC_SBV_SOUND1              1215  // .. 1220: sound buttons "SBVSOUND"
#define IDC_SBV_CAPTION             1635

// ---- Controls of the crop-and-size dialog (336) ----
#define IDC_CROP_FRAME              1210  // the picture area
#define IDC_CROP_LEFT               1143
#define IDC_CROP_TOP                1212
#define IDC_CROP_RIGHT              1144
#define IDC_CROP_BOTTOM             1213
#define IDC_CROP_LEFT_SPIN          1229
#define IDC_CROP_TOP_SPIN           1222
#define IDC_CROP_RIGHT_SPIN         1232
#define IDC_CROP_BOTTOM_SPIN        1226
#define IDC_CROP_SLIDE_TIME         1146  // seconds, one decimal, 0.0-59.0
#define IDC_CROP_SLIDE_TIME_SPIN    1234
#define IDC_CROP_WIDTH              1237  // the picture's width in the locale's unit
#define IDC_CROP_HEIGHT             1236
#define IDC_CROP_TURN               1085
#define IDC_CROP_MIRROR_TOP_BOTTOM  1092
#define IDC_CROP_MIRROR_LEFT_RIGHT  1214
#define IDC_CROP_REMOVE             1116
#define IDC_CROP_SOUND_PATH         1100
#define IDC_CROP_SOUND_BROWSE       1095
#define IDC_CROP_IN_SLIDE_SHOW      1079
#define IDC_CROP_IN_SCRAPBOOK       1131
#define IDC_CROP_CAPTION            1635

// ---- Controls of the locate-file dialog (428) ----
#define IDC_LOCATE_MESSAGE          973
#define IDC_LOCATE_PATH             1046
#define IDC_LOCATE_BROWSE           1090
#define IDC_LOCATE_RETRY            1257  // ends the dialog with 1257

// ---- Strings ----
#define IDS_SOUND_NOT_PLAYED        3338  // followed directly by the path
#define IDS_LOCATE_CONFIRM          3476  // %s the old path, %s the new path
#define IDS_LOCATE_MOVE_FOLDER      3477  // %s the old folder, %s the new folder
#define IDS_LOCATE_UPDATE_FAILED    3478
#define IDS_SCRAPBOOK_NOT_SAVED     5923  // the family file refused the scrapbook's items
#define IDS_MEDIA_FILTER_PICTURES   5306  // the chooser's filter: pictures,
#define IDS_MEDIA_FILTER_SOUNDS     5308  //   sounds and videos,
#define IDS_MEDIA_FILTER_ALL        5310  //   all files

#endif
