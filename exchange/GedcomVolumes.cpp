// exchange/GedcomVolumes.cpp
// CGedcomExporter: the output and its continuation volumes, the one place
// where the export's bytes reach a disk (GedcomExporter.h; volume names
// "<first file without its extension>.G00", ".G01", ...).
#include "exchange/GedcomExporter.h"

#include "base/Paths.h"
#include "base/TempFiles.h"
#include "exchange/GedcomCharset.h"
#include "search/SearchText.h"

namespace {

std::wstring Message(UINT id, const wchar_t* insert)
{
    CString s;
    s.FormatMessage(id, insert);
    return std::wstring((const wchar_t*)s);
}

// The name of continuation volume n of the first file's path.
std::wstring VolumeName(const std::wstring& first, int n)
{
    const size_t slash = first.find_last_of(L"\\/"), dot = first.find_last_of(L'.');
    std::wstring base = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) ? first.substr(0, dot)
                                                                                                   : first;
    wchar_t tail[16];
    swprintf(tail, 16, L".G%2.2d", n);
    return base + tail;
}

} // namespace

UINT IGedcomMedium::DriveType(const std::wstring& path)
{
    return GetPathDriveType(path.c_str());
}

ULONGLONG IGedcomMedium::FreeBytes(const std::wstring& path)
{
    DWORD high = 0;
    const DWORD low = GetFreeDiskSpace(path.c_str(), &high);
    return (ULONGLONG)high << 32 | low;
}

int CGedcomExporter::OpenVolume(const std::wstring& path)
{
    m_output.Reset(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!m_output) return 0;
    m_volumes.push_back(path);
    m_nBytesWritten = 0;
    m_bVolumeStarted = false;
    return 1;
}

int CGedcomExporter::OpenOutput(const std::wstring& outputPath, const std::wstring& familyPath)
{
    m_outputPath = outputPath;
    if (!OpenVolume(outputPath)) {
        m_pHost->Ask(IDS_GEDEXP_CANNOT_CREATE, Message(IDS_GEDEXP_CANNOT_CREATE, outputPath.c_str()),
                     MB_OK | MB_ICONWARNING);
        return 0;
    }
    m_nDriveType = m_pMedium->DriveType(outputPath);
    m_nFreeBytes = m_pMedium->FreeBytes(outputPath);
    m_nIndividualsWritten = m_nFamiliesWritten = m_nIndividualsMarked = m_nFamiliesMarked = 0;
    m_nVolume = 0;
    m_pHost->Begin(m_options.destination);
    return 1;
}

void CGedcomExporter::CloseOutput(bool keep)
{
    m_pending.clear();
    m_output.Reset();
    if (!keep) {
        // A file that does not end in TRLR is never left behind: keeps (2).
        for (const std::wstring& v : m_volumes) DeleteFileW(v.c_str());
        m_volumes.clear();
    }
}

int CGedcomExporter::NextVolume(size_t bytes)
{
    if (!FlushPending()) return 0;
    for (;;) {
        m_output.Reset();
        const std::wstring number = std::wstring((const wchar_t*)searchtext::Number((long)m_volumes.size() + 1));
        if (m_pHost->Ask(IDS_GEDEXP_NEXT_DISK, Message(IDS_GEDEXP_NEXT_DISK, number.c_str()),
                         MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
            return 0;
        const std::wstring path = VolumeName(m_outputPath, m_nVolume);
        DeleteFileW(path.c_str());
        m_nFreeBytes = m_pMedium->FreeBytes(path);
        if (m_nFreeBytes == 0) continue;   // no disk yet: ask again
        if (!OpenVolume(path)) return 0;
        ++m_nVolume;
        const size_t mark = GedcomByteOrderMark(m_options.charset).size();
        if (m_nFreeBytes < mark + bytes + 1) {
            // Not even an empty disk holds this line.
            m_pHost->Ask(IDS_GEDEXP_DISK_FULL, searchtext::Str(IDS_GEDEXP_DISK_FULL).GetString(), MB_OK | MB_ICONWARNING);
            return 0;
        }
        return 1;
    }
}

int CGedcomExporter::PutLine(const std::wstring& line)
{
    if (m_bStopped) return 0;
    std::string bytes;
    EncodeGedcomText(line + L"\r\n", m_options.charset, bytes);
    if (m_options.destination == kDestHandheld && m_receiver) return m_receiver(bytes) == 0 ? 1 : 0;
    if (!m_output) return 0;
    const std::string mark = m_bVolumeStarted ? std::string() : GedcomByteOrderMark(m_options.charset);
    const ULONGLONG need = m_nBytesWritten + mark.size() + bytes.size() + 1;
    if (m_nDriveType == DRIVE_REMOVABLE) {
        if (m_nFreeBytes < need && !NextVolume(bytes.size())) return 0;   // keeps (3)
    } else if (m_nFreeBytes < need) {
        m_pHost->Ask(IDS_GEDEXP_DISK_FULL, searchtext::Str(IDS_GEDEXP_DISK_FULL).GetString(), MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (!m_bVolumeStarted) {
        const std::string volumeMark = GedcomByteOrderMark(m_options.charset);
        m_pending += volumeMark;
        m_nBytesWritten += volumeMark.size();
    }
    m_pending += bytes;
    m_nBytesWritten += bytes.size();
    m_bVolumeStarted = true;
    return m_pending.size() < kPendingBytes || FlushPending();
}

int CGedcomExporter::FlushPending()
{
    if (m_pending.empty()) return 1;
    DWORD written = 0;
    const bool ok = m_output && WriteFile(m_output.Get(), m_pending.data(), (DWORD)m_pending.size(), &written, nullptr) &&
                    written == m_pending.size();
    m_pending.clear();
    return ok ? 1 : 0;
}
