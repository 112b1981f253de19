// bench/sources.cpp
// Figures for the source list: a family file with 5,000 sources (French
// and Japanese titles, authors, publication facts and notes), then the
// source list opened twice on the document's cache: the first opening reads
// the file's list of sources and every source, the second builds the list
// from the cache alone. Each opening is timed from DoModal to the dialog
// closing itself after its list is filled.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "afx/afxwin.h"
#include "bench/BenchFamily.h"
#include "db/engine/K5.h"
#include "edit/SourceListCache.h"
#include "edit/SourceListDlg.h"
#include "lang/KyvRes.h"

namespace {

CSourceListCache g_cache;

// Closes itself once its list is filled.
class CTimedSourceList : public CSourceListDlg {
public:
    CTimedSourceList() : CSourceListDlg(nullptr) {}
    int m_nItems = 0;
    double m_fill = 0;   // seconds of the filling alone

protected:
    LRESULT OnFillAndClose(WPARAM w, LPARAM l)
    {
        const auto t = std::chrono::steady_clock::now();
        OnFill(w, l);
        m_fill = benchfamily::Seconds(t);
        m_nItems = (int)::SendDlgItemMessageW(m_hWnd, IDC_SRCLIST_COMBO, CB_GETCOUNT, 0, 0);
        EndDialog(IDCANCEL);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimedSourceList, CSourceListDlg)
    ON_MESSAGE(kMsgSourceListFill, OnFillAndClose)
END_MESSAGE_MAP()

double OpenList(int* items, double* fill)
{
    const auto t = std::chrono::steady_clock::now();
    CTimedSourceList dlg;
    dlg.DoModal();
    *items = dlg.m_nItems;
    *fill = dlg.m_fill;
    return benchfamily::Seconds(t);
}

} // namespace

// The document's source-list cache (edit/SourceListCache.h): this bench's.
CSourceListCache* GetDocumentSourceCache() { return &g_cache; }

int main()
{
    const int kSources = 5000;
    benchfamily::StartDateLibrary();
    wchar_t exe[MAX_PATH];
    std::wstring folder(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH));
    folder = folder.substr(0, folder.find_last_of(L"\\/") + 1);
    if (HMODULE strings = LoadLibraryExW((folder + L"KyvolonEN.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
        AfxSetResourceHandle((HINSTANCE)strings);

    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + L"bench_sources.kyv";
    DeleteFileW(path.c_str());
    if (K5_CreateFile(path.c_str()) != 1 || K5_OpenFileDefault(path.c_str()) != 1) {
        std::printf("cannot create %ls\n", path.c_str());
        return 1;
    }
    static const wchar_t* const kTitles[] = {L"東京都戸籍", L"État civil de Lyon", L"Registre paroissial de Nîmes",
                                             L"大阪府除籍謄本", L"Recensement de 1851"};
    auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < kSources; ++i) {
        SourceRecord s;
        s.m_title = (std::wstring(kTitles[i % 5]) + L" " + std::to_wstring(i)).c_str();
        s.m_author = i % 2 ? L"Archives départementales" : L"東京府";
        s.m_publication = L"1850–1935";
        s.SetNotes(L"Microfilm consulté à la mairie; 原本は区役所に保管。");
        K5_AddRecord(kKindSource, 0, RecordRef(&s));
    }
    std::printf("%-44s %8.3f s\n", "create 5,000 sources", benchfamily::Seconds(t));

    int items = 0;
    double fill = 0;
    const double first = OpenList(&items, &fill);
    std::printf("%-44s %8.3f s  (%d titles; filling %.3f s)\n", "source list first opened (reads the file)", first,
                items, fill);
    const double second = OpenList(&items, &fill);
    std::printf("%-44s %8.3f s  (%d titles; filling %.3f s)\n", "source list opened again (cache)", second, items,
                fill);
    K5_CloseFile(path.c_str());
    DeleteFileW(path.c_str());
    return 0;
}
