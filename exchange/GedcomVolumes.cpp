// exchange/GedcomVolumes.cpp
// CGedcomExporter: the output and its continuation volumes, the one place
// where the export's bytes reach a disk (GedcomExporter.h; volume names
// "<first file without its extension>.G00", ".G01", ...).
#include "exchange/GedcomExporter.h"

#include "base/DiskMedium.h"
#include "base/Paths.h"
#include "base/SafeReplace.h"
#include "base/TempFiles.h"
#include "exchange/GedcomCharset.h"
#include "text/TextHelpers.h"

#include <cwchar>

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

int CGedcomExporter::OpenVolume(const std::wstring& path)
{
    auto file = std::make_unique<CReplacementFile>();
    if (file->Create(path) != 0) return 0;
    m_files.push_back(std::move(file));
    m_volumes.push_back(path);
    m_nBytesWritten = 0;
    m_bVolumeStarted = false;
    return 1;
}

int CGedcomExporter::OpenOutput(const std::wstring& outputPath, const std::wstring& familyPath)
{
    m_outputPath = outputPath;
    m_familyPath = familyPath;
    const bool toReceiver = m_options.destination == kDestHandheld && m_receiver;
    if (!toReceiver && !OpenVolume(outputPath)) {
        m_pHost->Ask(IDS_GEDEXP_CANNOT_CREATE, Message(IDS_GEDEXP_CANNOT_CREATE, outputPath.c_str()),
                     MB_OK | MB_ICONWARNING);
        return 0;
    }
    m_nDriveType = DiskMedium().DriveType(outputPath);
    m_nFreeBytes = DiskMedium().FreeBytes(outputPath);
    m_nIndividualsWritten = m_nFamiliesWritten = m_nIndividualsMarked = m_nFamiliesMarked = 0;
    m_nVolume = 0;
    m_pHost->Begin(m_options.destination);
    return 1;
}

bool CGedcomExporter::CloseOutput(bool keep)
{
    m_pending.clear();
    if (keep) {
        for (; m_nCommitted < m_files.size(); ++m_nCommitted)
            if (m_files[m_nCommitted]->Commit() != 0) {
                m_pHost->Ask(IDS_GEDEXP_CANNOT_CREATE,
                             Message(IDS_GEDEXP_CANNOT_CREATE, m_volumes[m_nCommitted].c_str()), MB_OK | MB_ICONWARNING);
                keep = false;
                break;
            }
    }
    if (!keep) {
        // A file that does not end in TRLR is never left behind: keeps (2).
        // Volumes not yet in place are only dropped; those already put in
        // place on earlier removable disks are deleted.
        for (size_t v = 0; v < m_nCommitted && v < m_volumes.size(); ++v) DeleteFileW(m_volumes[v].c_str());
        m_volumes.clear();
    }
    m_files.clear();   // discards what was not committed
    m_nCommitted = 0;
    return keep;
}

int CGedcomExporter::NextVolume(size_t bytes)
{
    if (!FlushPending()) return 0;
    // The full disk leaves the drive: its volume goes in place now.
    for (; m_nCommitted < m_files.size(); ++m_nCommitted)
        if (m_files[m_nCommitted]->Commit() != 0) return 0;
    for (;;) {
        const std::wstring number = std::wstring((const wchar_t*)texthelp::Number((long)m_volumes.size() + 1));
        if (m_pHost->Ask(IDS_GEDEXP_NEXT_DISK, Message(IDS_GEDEXP_NEXT_DISK, number.c_str()),
                         MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
            return 0;
        const std::wstring path = VolumeName(m_outputPath, m_nVolume);
        DeleteFileW(path.c_str());
        m_nFreeBytes = DiskMedium().FreeBytes(path);
        if (m_nFreeBytes == 0) continue;   // no disk yet: ask again
        if (!OpenVolume(path)) return 0;
        ++m_nVolume;
        const size_t mark = GedcomByteOrderMark(m_options.charset).size();
        if (m_nFreeBytes < mark + bytes + 1) {
            // Not even an empty disk holds this line.
            m_pHost->Ask(IDS_GEDEXP_DISK_FULL, texthelp::Str(IDS_GEDEXP_DISK_FULL).GetString(), MB_OK | MB_ICONWARNING);
            return 0;
        }
        return 1;
    }
}

int CGedcomExporter::PutLine(const std::wstring& line)
{
    if (m_bStopped) return 0;
    // The line and its CR LF are encoded as one text in buffers kept for
    // their room, so a line costs no allocation.
    if (m_bVolumeStarted && m_nDriveType != DRIVE_REMOVABLE && m_options.destination != kDestHandheld &&
        m_files.size() > m_nCommitted) {
        // A line of a volume under way on a fixed drive is encoded straight
        // into the bytes waiting to be written, and taken back when the
        // disk cannot hold it. Outside ANSEL (whose marks go with the
        // character after them) a line without a zero ends the same
        // whether its CR LF is encoded with it or after it.
        const size_t at = m_pending.size();
        const int charset = m_options.charset;
        if (charset != kGedcomAnsel && !wmemchr(line.data(), 0, line.size())) {
            static const std::wstring kCrLf = L"\r\n";
            EncodeGedcomText(line, charset, m_pending);
            EncodeGedcomText(kCrLf, charset, m_pending);
        } else {
            m_lineText.assign(line);
            m_lineText += L"\r\n";
            EncodeGedcomText(m_lineText, charset, m_pending);
        }
        const size_t size = m_pending.size() - at;
        if (m_nFreeBytes < m_nBytesWritten + size + 1) {
            m_pending.resize(at);
            m_pHost->Ask(IDS_GEDEXP_DISK_FULL, texthelp::Str(IDS_GEDEXP_DISK_FULL).GetString(), MB_OK | MB_ICONWARNING);
            return 0;
        }
        m_nBytesWritten += size;
        return m_pending.size() < kPendingBytes || FlushPending();
    }
    m_lineText.assign(line);
    m_lineText += L"\r\n";
    std::string& bytes = m_lineBytes;
    bytes.clear();
    EncodeGedcomText(m_lineText, m_options.charset, bytes);
    if (m_options.destination == kDestHandheld && m_receiver) return m_receiver(bytes) == 0 ? 1 : 0;
    if (m_files.size() <= m_nCommitted) return 0;
    const std::string mark = m_bVolumeStarted ? std::string() : GedcomByteOrderMark(m_options.charset);
    const ULONGLONG need = m_nBytesWritten + mark.size() + bytes.size() + 1;
    if (m_nDriveType == DRIVE_REMOVABLE) {
        if (m_nFreeBytes < need && !NextVolume(bytes.size())) return 0;   // keeps (3)
    } else if (m_nFreeBytes < need) {
        m_pHost->Ask(IDS_GEDEXP_DISK_FULL, texthelp::Str(IDS_GEDEXP_DISK_FULL).GetString(), MB_OK | MB_ICONWARNING);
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
    const bool ok = m_files.size() > m_nCommitted && m_files.back()->Sink().Write(m_pending.data(), m_pending.size());
    m_pending.clear();
    return ok ? 1 : 0;
}
