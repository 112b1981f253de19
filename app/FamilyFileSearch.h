// app/FamilyFileSearch.h
// The walk of drives for family files behind the find-files dialog: every
// folder under the given roots is visited once, every ".kyv" file whose
// header the engine's probe accepts (a current or version-4 family file)
// is recorded with its time and highest record numbers.
// Invariants:
//  (1) the walk works on full paths and never changes the current folder;
//  (2) a folder is entered at most once: folders that are links (reparse
//      points: junctions, symbolic links) are not followed, and a folder
//      reached again by another road (same volume and file index) is
//      skipped, so loops end;
//  (3) entries with the system attribute are neither examined nor entered;
//  (4) the walk goes at most kMaxDepth folders deep;
//  (5) the host is told every kTickEvery entries, so a window can redraw its
//      counter and let Cancel through; the walk stops at the next entry once
//      the host says it is cancelled.
// Calls: the storage engine's header probe, the file system.
#ifndef KYV_APP_FAMILYFILESEARCH_H
#define KYV_APP_FAMILYFILESEARCH_H

#include <windows.h>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One family file found.
struct FoundFamilyFile {
    std::wstring path;        // full path
    std::wstring time;        // last write, as the probe writes it
    int32_t individuals = 0;  // highest individual record number
    int32_t marriages = 0;    // highest marriage record number
    int32_t reserved = 0;     // always 0
    int kind = 0;             // GetFamilyFileInfo: current or version-4 file (CodeOf)
};

// What the walk tells its window.
class IFamilyFileSearchHost {
public:
    virtual ~IFamilyFileSearchHost() = default;
    virtual bool Cancelled() = 0;
    // A folder is entered: its name after the drive prefix ("C:\...\").
    virtual void EnteringFolder(const std::wstring& shown) = 0;
    // Every kTickEvery entries: the number of files examined so far.
    virtual void Tick(unsigned long examined) = 0;
    virtual void Found(const FoundFamilyFile& file, unsigned long count) = 0;
};

class CFamilyFileSearch {
public:
    static constexpr int kTickEvery = 25;
    static constexpr int kMaxDepth = 64;

    // Roots ("C:\") of the fixed drives; network, removable and CD drives
    // are left out.
    static std::vector<std::wstring> FixedDriveRoots();
    // Walks the roots in order; false when it was cancelled.
    bool Run(const std::vector<std::wstring>& roots, IFamilyFileSearchHost& host);

    std::vector<FoundFamilyFile> m_found;
    unsigned long m_examined = 0;   // files looked at

private:
    void Walk(const std::wstring& folder, const std::wstring& prefix, int depth);
    void Examine(const std::wstring& path);
    void Counted();
    // True the first time a folder (by volume and file index) is seen.
    bool FirstVisit(const std::wstring& folder);

    IFamilyFileSearchHost* m_host = nullptr;
    int m_countdown = kTickEvery;
    bool m_cancelled = false;
    std::set<std::pair<DWORD, uint64_t>> m_visited;   // volume serial, file index
};

#endif
