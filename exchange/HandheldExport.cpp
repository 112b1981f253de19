// exchange/HandheldExport.cpp
// The handheld database export (see HandheldExport.h).
#include "exchange/HandheldExport.h"

#include "exchange/ExchangeServices.h"
#include "exchange/HandheldDatabase.h"

#include <algorithm>
#include "lang/ids/temple.h"

namespace {

// Converts in two calls, the first only to learn the byte count. The length is passed explicitly,
// so no terminator is counted; empty text gives 0 and skips the second call.
std::string Ansi(const std::wstring& text)
{
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out((size_t)std::max(n, 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), &out[0], n, nullptr, nullptr);
    return out;
}

} // namespace

HandheldExport RunHandheldExport(const GedcomOptions& options, const std::wstring& familyPath,
                                 const CSearchFilter* selection, IGedcomExportHost* host)
{
    HandheldExport result;
    // The folder is cut off first, so a dot in a folder name can't be taken for the extension. For
    // "C:\a.b\smith.old.ged", folder is "C:\a.b\" and base "smith.old".
    const size_t slash = familyPath.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : familyPath.substr(0, slash + 1);
    std::wstring base = familyPath.substr(folder.size());
    const size_t dot = base.find_last_of(L'.');
    if (dot != std::wstring::npos) base.erase(dot);
    result.pdbPath = folder + base + L".pdb";

    // Must precede Run, whose lines go straight into this build. 32766 is the longest note the
    // builder takes; 0 leaves notes out.
    PdbBegin(2, 1, options.notes ? 32766 : 0, 1, 1);
    CGedcomExporter exporter;
    exporter.m_options = options;
    exporter.m_options.destination = kDestHandheld;
    exporter.m_options.charset = 2;   // ANSEL
    exporter.m_options.version = 1;
    exporter.m_options.sources = exporter.m_options.multimedia = exporter.m_options.address = 0;
    exporter.m_options.submitter = 0;
    exporter.SetHost(host);
    int builder = kPdbDone;
    // Captured by reference so that the builder's last code outlives Run and can be told apart
    // from a stop by the exporter itself.
    exporter.SetLineReceiver([&builder](const std::string& line) {
        builder = PdbAddLine(line);
        return builder;
    });
    result.exported = exporter.OpenOutput(std::wstring(), familyPath) ? exporter.Run(nullptr, selection) : 0;
    // The builder is ended either way: keeps (2). A stopped writer (Cancel,
    // an unreadable record) writes nothing, so an older file stays: keeps (1).
    if (!result.exported) {
        PdbCancel();
        result.builder = builder;
    } else {
        // An earlier builder error is kept and PdbFinish is not called.
        result.builder = builder != kPdbDone ? builder : PdbFinish(Ansi(base), Ansi(folder), Ansi(base), GetExchangeTime());
    }
    // Here the exporter failed while the builder reported no error. Success matches no branch and
    // leaves messageId as constructed.
    if (!result.exported && result.builder == kPdbDone) {
        result.messageId = IDS_HANDHELD_NOT_WRITTEN;
    } else if (result.builder == kPdbTooLarge) {
        result.messageId = IDS_HANDHELD_TOO_LARGE;
    } else if (result.builder != kPdbDone) {
        result.messageId = result.builder == kPdbWriteFailed ? IDS_HANDHELD_WRITE_FAILED : IDS_HANDHELD_NOT_WRITTEN;
    }
    return result;
}
