// lang/ids/contactlist.h
// Resource ids of the family contact list: its collection and text export;
// included only by the files that use them.
#ifndef KYV_LANG_IDS_CONTACTLIST_H
#define KYV_LANG_IDS_CONTACTLIST_H

#define IDS_CONTACT_TITLE           3246  // "Family Contact List": operation and progress caption
#define IDS_CONTACT_FILE_ROLE       3247  // role of the export file in a file error
#define IDS_CONTACT_SAVE_TITLE      3224  // title of the save dialog
#define IDS_CONTACT_WRITE_FAILED    3251  // a write failed; the file was removed
#define IDS_CONTACT_NO_START        3259  // the start person is gone
#define IDS_CONTACT_MARKER_FIRST    3260  // address names of people not to be contacted
#define IDS_CONTACT_MARKER_SECOND   3261

#endif
