// app/FamilyFileSearch.cpp
// See FamilyFileSearch.h.
#include "app/FamilyFileSearch.h"

#include <cwchar>

#include "base/ScopedHandles.h"
#include "db/engine/FamilyFile.h"
#include "winshim/WideExtra.h"

namespace {

// Searches folder trees depth first for family files and reports to a host while it works. Run
// prepares each root and calls Walk, which calls itself for subfolders and passes plain files to
// Examine; accepted files collect in m_found. The countdown, the cancel flag and the visited set
// are shared by all levels of the recursion. Run does not clear m_found, m_examined or m_visited,
// so a new search needs a new object.
std::wstring WithBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    return folder;
}

bool HasKyvExtension(const wchar_t* name)
{
    // Compares the last four characters without regard to case: "a.KYV" has length 5 and is
    // compared from offset 1, while "a.kyv.bak" fails.
    const size_t n = wcslen(name);
    return n >= 4 && _wcsicmp(name + n - 4, L".kyv") == 0;
}

} // namespace

std::vector<std::wstring> CFamilyFileSearch::FixedDriveRoots()
{
    std::vector<std::wstring> roots;
    wchar_t list[512] = {};
    const DWORD n = ::GetLogicalDriveStringsW(511, list);
    // 0 means failure; more than 511 means the list did not fit and the buffer cannot be used.
    if (n == 0 || n > 511)
        return roots;
    // The list is a run of zero-terminated strings closed by an empty one: from "C:\" the step is
    // 3 + 1 characters to the next root.
    for (const wchar_t* p = list; *p; p += wcslen(p) + 1)
        if (::GetDriveTypeW(p) == DRIVE_FIXED)
            roots.push_back(p);
    return roots;
}

bool CFamilyFileSearch::Run(const std::vector<std::wstring>& roots, IFamilyFileSearchHost& host)
{
    m_host = &host;
    m_cancelled = false;
    m_countdown = kTickEvery;
    for (const std::wstring& root : roots) {
        if (m_cancelled || (m_cancelled = host.Cancelled()))
            break;
        std::wstring folder = WithBackslash(root);
        for (wchar_t& c : folder)
            if (c == L'/')
                c = L'\\';
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        // A root given twice, or already walked as a subfolder of an earlier root, is not walked
        // again.
        if (!FirstVisit(folder))
            continue;
        // The drive prefix: "C:\...\".
        Walk(folder, folder.substr(0, folder.size() > 3 ? 3 : folder.size()) + L"...\\", 0);
    }
    m_host = nullptr;
    return !m_cancelled;
}

bool CFamilyFileSearch::FirstVisit(const std::wstring& folder)
{
    scoped::File handle(::CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle || !::GetFileInformationByHandle(handle.Get(), &info))
        return true;   // no identity to compare: the depth bound (4) still ends the walk
    const uint64_t index = (uint64_t)info.nFileIndexHigh << 32 | info.nFileIndexLow;
    return m_visited.insert({info.dwVolumeSerialNumber, index}).second;
}

void CFamilyFileSearch::Counted()
{
    // Counts entries, system ones and folders included, not just files. With 25 to start from, the
    // 25th call reports and restarts the countdown.
    if (--m_countdown > 0)
        return;
    m_countdown = kTickEvery;
    m_host->Tick(m_examined);
}

void CFamilyFileSearch::Walk(const std::wstring& folder, const std::wstring& prefix, int depth)
{
    WIN32_FIND_DATAW fd{};
    scoped::Find find(::FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch,
                                         nullptr, 0));
    if (!find)
        return;   // a folder that cannot be entered is skipped
    do {
        if ((m_cancelled = m_host->Cancelled()))
            return;
        const wchar_t* name = fd.cFileName;
        // Here continue goes on to the FindNextFileW test, so these two entries are passed over
        // without being counted.
        if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0)
            continue;
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM)) {   // keeps (3)
            const std::wstring path = folder + name;
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                Examine(path);
            } else if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && depth < kMaxDepth &&
                       FirstVisit(path)) {   // keeps (2) and (4)
                m_host->EnteringFolder(prefix + name);
                // The prefix goes down unchanged, so "C:\A\B" is shown as "C:\...\B", without the
                // folders between.
                Walk(path + L"\\", prefix, depth + 1);
                if (m_cancelled)
                    return;
            }
        }
        Counted();
    } while (::FindNextFileW(find.Get(), &fd));
}

void CFamilyFileSearch::Examine(const std::wstring& path)
{
    ++m_examined;
    if (!HasKyvExtension(path.c_str()))
        return;
    FoundFamilyFile f;
    f.kind = GetFamilyFileInfo(path.c_str(), &f.individuals, &f.marriages, &f.time, nullptr, nullptr);
    if (f.kind != CodeOf(kFileCurrent) && f.kind != CodeOf(kFileVersion4))
        return;
    f.path = path;
    m_found.push_back(f);
    m_host->Found(m_found.back(), (unsigned long)m_found.size());
}
