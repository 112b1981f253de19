// base/SettingsFiles.cpp
// The settings-file header, listing and naming (see the header; keeps (1) to
// (3)).
#include "base/SettingsFiles.h"

#include "afx/ByteOrder.h"
#include "base/CoreServices.h"
#include "base/FileIo.h"
#include <vector>

namespace {

// Name and extension of a path (the text after the last backslash or slash).
CString FileNameOf(const CString& path)
{
    size_t slash = path.Str().find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.Mid((int)slash + 1);
}

CString FolderOf(const CString& path)
{
    // The separator is left out, unlike the FolderOf of SafeReplace, because callers here add
    // their own backslash. A path without one gives an empty folder, on which ListFiles and
    // CreateFile give up.
    size_t slash = path.Str().find_last_of(L"\\/");
    return slash == std::wstring::npos ? CString() : path.Left((int)slash);
}

CString ProgramFolder()
{
    wchar_t buf[MAX_PATH * 2];
    DWORD n = GetModuleFileNameW(nullptr, buf, (DWORD)(sizeof buf / sizeof buf[0]));
    return FolderOf(CString(buf, (int)n));
}

// Reads exactly count bytes; false at the end of the file.
bool ReadExact(CFile& file, void* buf, UINT count)
{
    return count == 0 || file.Read(buf, count) == count;
}

bool ReadWord(CFile& file, uint16_t& value)
{
    uint8_t b[2];
    if (!ReadExact(file, b, 2))
        return false;
    value = GetU16LE(b);
    return true;
}

// A UTF-16LE text of count bytes, up to its first zero.
CString TextOfBytes(const std::vector<uint8_t>& bytes)
{
    CString text;
    // An odd last byte is ignored: 5 bytes give at most two characters.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        wchar_t ch = (wchar_t)GetU16LE(&bytes[i]);
        if (ch == 0)
            break;
        text += ch;
    }
    return text;
}

void PutText(std::vector<uint8_t>& out, const CString& text)
{
    uint8_t b[2];
    // The length counts bytes and includes the zero: "Smith" is stored as 12. The loop below runs
    // one step past the text to write that zero.
    PutU16LE(b, (uint16_t)(2 * text.GetLength() + 2));
    out.insert(out.end(), b, b + 2);
    for (int i = 0; i <= text.GetLength(); ++i) {
        PutU16LE(b, i < text.GetLength() ? (uint16_t)text[i] : 0);
        out.insert(out.end(), b, b + 2);
    }
}

// Characters not allowed in a file name.
bool IsBadFileNameChar(wchar_t ch)
{
    return ch < 0x20 || wcschr(L"\\/:*?\"<>|", ch) != nullptr;
}

} // namespace

// ---- The header ---------------------------------------------------------------

int ReadSettingsFileName(CFile& file, CString* name)
{
    if (name)
        name->Empty();
    try {
        file.SeekToBegin();
        uint16_t first, n, m;
        if (!ReadWord(file, first))
            return 0;
        int kind = kSettingsKindOlder;
        n = first;
        // A first word above 0xFF00 is a marker with the kind in its low byte (0xFF32 gives 0x32),
        // and N follows. Any other value is N itself.
        if (first > 0xFF00) {
            kind = first & 0xFF;
            if (!ReadWord(file, n))
                return 0;
        }
        // N is not held to the listing's bound here; as a 16-bit word it asks for 65535 bytes at
        // most.
        std::vector<uint8_t> bytes(n);
        if (!ReadExact(file, bytes.data(), n) || !ReadWord(file, m))
            return 0;
        // Seeking past the end of a file raises no error, so M is checked against the length
        // first.
        if (file.GetPosition() + m > file.GetLength())
            return 0;
        file.Seek(m, CFile::current);
        // Set only once the whole header has passed, so a failed read leaves the name empty.
        if (name)
            *name = TextOfBytes(bytes);
        return kind;
    } catch (CFileException* e) {
        e->Delete();
        return 0;
    }
}

int WriteSettingsFileHeader(const wchar_t* path, const wchar_t* displayName, BOOL programFolder)
{
    std::vector<uint8_t> header;
    uint8_t b[2];
    PutU16LE(b, kSettingsMarker);
    header.insert(header.end(), b, b + 2);
    // 48 characters take 98 bytes with the zero, exactly the kMaxSettingsNameBytes that ListFiles
    // still accepts.
    PutText(header, CString(displayName).Left(kMaxSettingsName));
    if (programFolder) {
        PutU16LE(b, 0);
        header.insert(header.end(), b, b + 2);
    } else {
        PutText(header, FileNameOf(CString(GetFamilyFilePath().c_str())));
    }

    // Replaced whole or not at all: never a cut header over the old file.
    DWORD error = fileio::OverwriteFileSafely(path, header.data(), header.size());
    // Access denied keeps its own cause because CreateFile answers it by trying the next number;
    // any other cause makes it give up.
    if (error)
        return error == ERROR_ACCESS_DENIED ? (int)CFileException::accessDenied : (int)CFileException::genericException;
    return 0;
}

// ---- Files of one kind ----------------------------------------------------------

CSettingsFileSpec::CSettingsFileSpec(const wchar_t* extension)
    : m_bProgramFolder(TRUE), m_strFolder(ProgramFolder())
{
    CString ext(extension);
    if (ext.IsEmpty() || ext[0] != L'.')
        ext = L"." + ext;
    m_strPattern = L"*" + ext;
}

CSettingsFileSpec::CSettingsFileSpec(wchar_t letter)
    : m_bProgramFolder(FALSE)
{
    CString family = CString(GetFamilyFilePath().c_str());
    m_strFolder = FolderOf(family);
    m_strFamilyName = FileNameOf(family);
    int dot = m_strFamilyName.ReverseFind(L'.');
    CString title = dot < 0 ? m_strFamilyName : m_strFamilyName.Left(dot);
    CString ext = dot < 0 ? CString(L".") : m_strFamilyName.Mid(dot);
    // Smith.kyv with letter 't' gives "Smi*.kyt"; a family name without a dot gives "Smi*.t".
    // Family files that share three letters share the pattern, so ListFiles also compares the name
    // stored in the header.
    m_strPattern = title.Left(3) + L"*" + ext.Left(3) + letter;
}

int CSettingsFileSpec::OnListEntry(const CString&, const CString&) { return 1; }

int CSettingsFileSpec::ListFiles()
{
    int counted = 0;
    if (m_strFolder.IsEmpty())   // a family kind without an open family file
        return 0;
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW(m_strFolder + L"\\" + m_strPattern, &fd);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        // In this do-while, continue goes on to FindNextFileW, so a skipped entry still advances
        // the search.
        if (fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM))
            continue;
        if (wcsspn(fd.cFileName, L".") == wcslen(fd.cFileName))
            continue;
        CString path = m_strFolder + L"\\" + fd.cFileName;
        CString name;
        bool listed = false;
        CFile file;
        // A file that cannot be opened, such as one being written elsewhere, is left out and the
        // listing goes on.
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            continue;
        try {
            uint16_t first, n, m;
            bool older = false;
            if (!ReadWord(file, first))
                continue;
            n = first;
            older = first <= 0xFF00;
            if (!older && !ReadWord(file, n))
                continue;
            // Checked before the buffer is made; an empty name field or one over 98 bytes skips
            // the file.
            if (n == 0 || n > kMaxSettingsNameBytes)
                continue;
            std::vector<uint8_t> bytes(n);
            if (!ReadExact(file, bytes.data(), n))
                continue;
            name = TextOfBytes(bytes);
            // These are listed on the display name alone, and M is not read.
            if (older || m_bProgramFolder) {
                listed = true;
            } else if (ReadWord(file, m)) {
                // M of 0 names no family file, so the entry is listed whichever family is open.
                if (m == 0) {
                    listed = true;
                } else if (m <= kMaxFamilyNameBytes) {
                    std::vector<uint8_t> family(m);
                    // Case is ignored, as Windows does for file names.
                    listed = ReadExact(file, family.data(), m) &&
                             TextOfBytes(family).CompareNoCase(m_strFamilyName) == 0;
                }
            }
        } catch (CFileException* e) {
            e->Delete();
            continue;
        }
        // Closed before the callback, so OnListEntry can open or delete the file without meeting
        // this handle.
        file.Close();
        if (!listed)
            continue;
        int answer = OnListEntry(name, path);
        // A negative answer ends the search without counting this entry; the find handle is still
        // closed below.
        if (answer < 0)
            break;
        if (answer > 0)
            ++counted;
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    return counted;
}

CString CSettingsFileSpec::MakeStem(const wchar_t* displayName) const
{
    CString stem;
    if (m_bProgramFolder) {
        // Blanks and control characters are dropped and forbidden ones become 0: "My list" gives
        // "Mylist", padded below to "Mylist00".
        for (const wchar_t* p = displayName; p && *p && stem.GetLength() < 8; ++p)
            if (*p > 0x20)
                stem += IsBadFileNameChar(*p) ? L'0' : *p;
    } else {
        int star = m_strPattern.Find(L'*');
        // The star is taken along on purpose: as a forbidden character it turns into 0, so
        // "Smi*.kyt" gives "Smi*", then "Smi0" and finally "Smi00000".
        stem = m_strPattern.Left(star < 0 ? 0 : star + 1).Left(8);
        for (int i = 0; i < stem.GetLength(); ++i)
            if (IsBadFileNameChar(stem[i]))
                stem.SetAt(i, L'0');
    }
    while (stem.GetLength() < 8)
        stem += L'0';
    return stem;
}

BOOL CSettingsFileSpec::CreateFile(const wchar_t* displayName)
{
    if (m_strFolder.IsEmpty())   // never fall back to the current drive's root
        return FALSE;
    CString stem = MakeStem(displayName);
    int star = m_strPattern.Find(L'*');
    CString ext = m_strPattern.Mid(star + 1);
    // The number replaces the end of the stem: "Smi00000" gives Smi00001.kyt, then Smi00012.kyt at
    // 12. Five digits at most leave the first three characters alone, so the new file still
    // matches the pattern ListFiles searches with.
    for (int counter = 1; counter <= 99998; ++counter) {
        CString digits;
        digits.Format(L"%d", counter);
        CString path = m_strFolder + L"\\" + stem.Left(8 - digits.GetLength()) + digits + ext;
        // A name already taken, by a file or a folder, is passed over; writing the header would
        // otherwise replace an existing settings file.
        if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
            continue;
        int cause = WriteSettingsFileHeader(path, displayName, m_bProgramFolder);
        if (cause == 0) {
            // Set on success alone, so a failed call leaves the path chosen before.
            m_strPath = path;
            return TRUE;
        }
        if (cause != CFileException::accessDenied)
            return FALSE;
    }
    return FALSE;
}
