// lang/ids/scrapbook.h
// Resource ids of the scrapbook of an individual and of its item dialog
// (media layer); included through lang/KyvRes.h.
#ifndef KYV_LANG_IDS_SCRAPBOOK_H
#define KYV_LANG_IDS_SCRAPBOOK_H

// ---- Dialog templates ----
#define IDD_SCRAPBOOK               334
#define IDD_MEDIA_ITEM              335

// ---- Controls of the scrapbook (334) ----
#define IDC_SCRAP_LIST              1071  // one line per item
#define IDC_SCRAP_PATH              1083  // the selected item's path
#define IDC_SCRAP_DESCRIPTION       1111  // its description
#define IDC_SCRAP_PREVIEW           1210  // the preview frame
#define IDC_SCRAP_SHOW_PREVIEW      940   // check box: preview on
#define IDC_SCRAP_ADD               502
#define IDC_SCRAP_EDIT              963
#define IDC_SCRAP_DELETE            964
#define IDC_SCRAP_PRIMARY           1106  // set or clear primary
#define IDC_SCRAP_SHOW              1211  // show a picture, play a sound or video
#define IDC_SCRAP_CROP              1119  // crop and size (pictures)
#define IDC_SCRAP_SLIDE_SHOW        1079
#define IDC_SCRAP_VIEW              1103  // the scrapbook view
#define IDC_SCRAP_MOVE              1608  // up-down control
#define IDC_SCRAP_CAPTION           1635  // the individual's name

// ---- Controls of the item dialog (335) ----
#define IDC_MITEM_TYPE              1081  // picture, sound, video
#define IDC_MITEM_PATH              1083
#define IDC_MITEM_TITLE             827
#define IDC_MITEM_DESCRIPTION       1098
#define IDC_MITEM_CAPTION           1635
#define IDC_MITEM_BROWSE            1090
#define IDC_MITEM_CROP              1114

// ---- Strings ----
#define IDS_MITEM_CHOOSE_PICTURE    3316  // title of the picture chooser
#define IDS_MITEM_CHOOSE_SOUND      3317
#define IDS_MITEM_CHOOSE_VIDEO      3318
#define IDS_MITEM_NO_PATH           3319  // OK with an empty path
#define IDS_MITEM_EDIT_CAPTION      3320  // the item dialog's caption when editing
#define IDS_SCRAP_DELETE_ASK        3333
#define IDS_SCRAP_SET_PRIMARY       3334
#define IDS_SCRAP_CLEAR_PRIMARY     3335
#define IDS_SCRAP_SHOW              3336  // a picture
#define IDS_SCRAP_PLAY              3337  // a sound or video
#define IDS_SCRAP_NO_INDIVIDUAL     3394  // caption without an individual
#define IDS_SCRAP_NOT_PLAYED        3395  // %1: a file of no sound or video kind
#define IDS_SCRAP_CLOSE             3408  // Cancel's caption once something changed
#define IDS_MITEM_PICTURE_FILTER    3310  // the picture chooser's filter
#define IDS_MITEM_TYPES             3633  // "Picture|Sound|Video|"
#define IDS_MITEM_SOUND_FILTER      5304
#define IDS_MITEM_VIDEO_FILTER      5305

#endif
