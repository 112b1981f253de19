// tests/app/ShellRecorder.cpp
// See ShellRecorder.h.
#include "tests/app/ShellRecorder.h"

#include "tests/support/TestPaths.h"

namespace apptest {

namespace {

const wchar_t kClasses[] = L"Software\\Classes\\";

// The default value of a key; false when the key is missing (hasValue
// tells whether it has one).
bool ReadDefault(const std::wstring& sub, bool& hasValue, std::wstring& text)
{
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, sub.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    wchar_t buf[1024] = {};
    // One wchar_t is held back from the size, so the zero-filled buffer still ends in a null when
    // the stored string has none.
    DWORD size = sizeof buf - sizeof(wchar_t), type = 0;
    hasValue = RegQueryValueExW(k, nullptr, nullptr, &type, (BYTE*)buf, &size) == ERROR_SUCCESS && type == REG_SZ;
    text = hasValue ? buf : L"";
    RegCloseKey(k);
    return true;
}

void WriteDefault(const std::wstring& sub, const std::wstring& text)
{
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) !=
        ERROR_SUCCESS)
        return;
    // The byte count takes in the terminating null, as REG_SZ data expects: "KyvTestRecorder" is
    // 15 characters, so 32 bytes are written.
    RegSetValueExW(k, nullptr, 0, REG_SZ, (const BYTE*)text.c_str(), (DWORD)((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

std::wstring Wide(const std::string& s)
{
    // The explicit length keeps a terminator out of the count. Empty input gives 0, and the second
    // call is then skipped.
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), (int)s.size(), nullptr, 0);
    std::wstring w(n > 0 ? (size_t)n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, s.c_str(), (int)s.size(), &w[0], n);
    return w;
}

} // namespace

std::wstring RecorderPath() { return testpaths::BinDir() + L"\\KyvRecorder.exe"; }

RecorderLog::RecorderLog(const std::wstring& path) : m_path(path)
{
    DeleteFileW(path.c_str());
    // Child processes get a copy of the environment when they are created, so this object must
    // exist before the program whose starts are to be logged is launched.
    SetEnvironmentVariableW(L"KYV_RECORDER_LOG", path.c_str());
}

RecorderLog::~RecorderLog()
{
    SetEnvironmentVariableW(L"KYV_RECORDER_LOG", nullptr);
    DeleteFileW(m_path.c_str());
}

// Polls every 100 ms, parsing the whole log afresh each time, until count starts are complete or
// about ms has passed; on timeout it returns what it has. Only lines ended by a line feed count,
// and "--" closes a start, so "a\nb\n--\nc\n" yields the single start {a, b}.
std::vector<std::vector<std::wstring>> RecorderLog::Starts(size_t count, DWORD ms) const
{
    std::vector<std::vector<std::wstring>> starts;
    for (DWORD waited = 0;; waited += 100) {
        starts.clear();
        const std::wstring text = Wide(testpaths::ReadFileBytes(m_path));
        std::vector<std::wstring> lines;
        size_t from = 0;
        for (size_t lf; (lf = text.find(L'\n', from)) != std::wstring::npos; from = lf + 1) {
            const std::wstring line = text.substr(from, lf - from);
            if (line == L"--") {
                starts.push_back(lines);
                lines.clear();
            } else {
                lines.push_back(line);
            }
        }
        if (starts.size() >= count || waited >= ms)
            return starts;
        Sleep(100);
    }
}

void RecorderAssociations::Set(const std::wstring& key, const std::wstring& text)
{
    Saved saved{kClasses + key, false, false, L""};
    // The old state has to be read before WriteDefault, which creates a missing key and replaces
    // its value.
    saved.existed = ReadDefault(saved.key, saved.hadValue, saved.value);
    m_saved.push_back(saved);
    WriteDefault(saved.key, text);
}

RecorderAssociations::RecorderAssociations() : m_class(L"KyvTestRecorder")
{
    // The quotes round %1 keep a path with spaces as one argument.
    const std::wstring command = L"\"" + RecorderPath() + L"\" \"%1\"";
    Set(m_class + L"\\shell\\open\\command", command);
    Set(L"http\\shell\\open\\command", command);
    Set(L"https\\shell\\open\\command", command);
    for (const wchar_t* ext : {L".rtf", L".pdf", L".html"})
        Set(ext, m_class);
}

RecorderAssociations::RecorderAssociations(const wchar_t* className, std::initializer_list<const wchar_t*> extensions)
    : m_class(className)
{
    Set(m_class + L"\\shell\\open\\command", L"\"" + RecorderPath() + L"\" \"%1\"");
    for (const wchar_t* ext : extensions)
        Set(ext, m_class);
}

RecorderAssociations::~RecorderAssociations()
{
    // Undone newest first: if a key was set twice, its second entry holds the first replacement
    // text, and the original must be written last.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (!it->existed) {
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, it->key.c_str());
            RegDeleteKeyW(HKEY_LOCAL_MACHINE, it->key.c_str());
        } else if (it->hadValue) {
            WriteDefault(it->key, it->value);
        } else {
            // The key was there without a default value, so only that value is removed and its
            // subkeys stay.
            HKEY k = nullptr;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, it->key.c_str(), 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
                RegDeleteValueW(k, nullptr);
                RegCloseKey(k);
            }
        }
    }
    // Set saved only the command key under the class, so the parent keys created along with it are
    // removed here.
    const std::wstring classKey = kClasses + m_class;
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, classKey.c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, classKey.c_str());
}

} // namespace apptest
