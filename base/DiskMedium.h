// base/DiskMedium.h
// The drive a file is written to or read from, as the code that spans
// removable disks sees it: the drive's kind and the room left on the disk
// in it. The GEDCOM export and import and the zip backup and restore ask
// only this, so a test can put a simulated removable drive in their place
// (a folder whose "disk" it swaps when the program asks for the next one).
// Invariants:
//  (1) without a test's medium every answer is the system's
//      (GetPathDriveType, GetFreeDiskSpace);
//  (2) the medium in force is process-wide; a test puts the previous one
//      back when it ends (SetDiskMedium returns it).
// Calls: base/Paths (drive types), base/TempFiles (free bytes).
#ifndef KYV_BASE_DISKMEDIUM_H
#define KYV_BASE_DISKMEDIUM_H

#include <windows.h>

#include <cstdint>
#include <string>

class IDiskMedium {
public:
    virtual ~IDiskMedium() = default;
    // The drive type (DRIVE_REMOVABLE, DRIVE_FIXED, ...) of the path's drive.
    virtual UINT DriveType(const std::wstring& path);
    // Bytes free on the disk the path lies on; 0 when it cannot be read
    // (no disk in the drive).
    virtual uint64_t FreeBytes(const std::wstring& path);
};

// The medium in force: a test's, else the system's (keeps (1)).
IDiskMedium& DiskMedium();
// Puts a test's medium in force (null: the system's again); the previous.
IDiskMedium* SetDiskMedium(IDiskMedium* medium);

// True when both paths lie on the same drive (their roots compared
// without regard to case); false when either has no root.
bool OnSameDrive(const std::wstring& a, const std::wstring& b);

#endif
