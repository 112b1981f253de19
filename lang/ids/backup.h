// lang/ids/backup.h
// Resource ids of backing up and restoring family files (included through
// lang/KyvRes.h). Result messages are 3860 + code after a backup and
// 3848 + code after a restore (codes in base/BackupCodes.h).
#ifndef KYV_LANG_IDS_BACKUP_H
#define KYV_LANG_IDS_BACKUP_H

#define IDS_BACKUP_NEXT_VOLUME        3841   // %d = volume number, %s = its file name
#define IDS_BACKUP_PROGRESS_CAPTION   3842   // progress window of a backup
#define IDS_BACKUP_PROGRESS_STATUS    3843
#define IDS_RESTORE_PROGRESS_CAPTION  3845   // progress window of a restore
#define IDS_RESTORE_PROGRESS_STATUS   3846
#define IDS_RESTORE_EXPANDING_STATUS  3847
#define IDS_RESTORE_RESULT_FIRST      3848   // 3848 .. 3859: restore codes 0 .. 11
#define IDS_BACKUP_RESULT_FIRST       3860   // 3860 .. 3871: backup codes 0 .. 11
#define IDS_RESTORE_RESULT_OTHER      3872
#define IDS_BACKUP_RESULT_OTHER       3873
#define IDS_BACKUP_FILTER             5282   // save dialog filter
#define IDS_RESTORE_FILTER            5284   // open dialog filter
#define IDS_BACKUP_TITLE              5302
#define IDS_RESTORE_TITLE             5303
#define IDS_BACKUP_OK_TEXT            5366
#define IDS_RESTORE_OK_TEXT           5370
#define IDS_RESTORE_OVER_OPEN_FILE    5363   // the target is the open family file
#define IDS_RESTORE_OVERWRITE         5470   // %s = the existing target

#endif
