// lang/ids/backupdisks.h
// Resource ids of a backup over removable disks: the questions for its
// disks. Included by the language libraries' .rc files and the sources that
// ask them (not through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_BACKUPDISKS_H
#define KYV_LANG_IDS_BACKUPDISKS_H

#define IDS_BACKUP_NEXT_DISK          3844   // %d = the disk's number (2, 3, ...) a backup goes on to
#define IDS_RESTORE_LAST_DISK         9117   // the disk in the drive is not the backup's last
#define IDS_RESTORE_WRONG_DISK        9118   // %d = the disk in the drive, %d = the disk asked for
#define IDS_RESTORE_INSERT_DISK       9119   // %d = the disk asked for

#endif
