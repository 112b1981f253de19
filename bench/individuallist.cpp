// bench/individuallist.cpp
// The individual list on a family file of 100,000 persons in the
// application (started in this process on a scratch profile): the switch
// from the family view to the list until its first page is painted, Ctrl+End,
// a page down, a change of the sort column, and one type-ahead key, each
// with its repaint, then the switch back to the family view and to the list
// again. Aim for each, at 1,000,000 persons too: 100 ms.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchSampler.h"
#include "views/IndividualView.h"
#include "views/ListColumns.h"

namespace {

using benchapp::Pump;
using benchapp::Seconds;

// Runs the step, repaints the list and prints the time it took.
template <class Step>
void Time(const char* what, const char* aim, long persons, CIndividualView* list, Step step)
{
    std::string slug(what);
    for (char& c : slug)
        if (!isalnum((unsigned char)c))
            c = '-';
    const benchfamily::WallCpu clock;
    {
        benchsampler::Profile profile(slug.c_str());
        step();
        list->UpdateWindow();
    }
    benchsample::Row(what, persons, clock, aim);
    printf("  %d rows cached\n", list->GetCache().Count());
}

} // namespace

int main(int argc, char** argv)
{
    const long persons = benchsample::Persons(argc, argv);
    benchapp::Session session(L"kyv-bench-list", persons);
    CJXApp& app = session.app;
    if (!session.Start())
        return 2;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);

    benchfamily::WallCpu clock;
    CIndividualView* list = nullptr;
    {
        benchsampler::Profile profile("switch");
        app.m_pMainWnd->SendMessage(WM_COMMAND, 32850);
        Pump();
        list = dynamic_cast<CIndividualView*>(app.GetActiveView());
        if (list)
            list->UpdateWindow();
    }
    if (!list || list->GetListCtrl().GetItemCount() != persons) {
        printf("the individual list did not come up with %ld rows\n", persons);
        return 3;
    }
    benchsample::Row("switch to the list, first page painted", persons, clock, "< 100 ms");

    Time("a page down", "< 100 ms", persons, list, [&] { list->SendMessage(WM_KEYDOWN, VK_NEXT, 0); });
    Time("Ctrl+End", "< 100 ms", persons, list, [&] {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        list->SendMessage(WM_KEYDOWN, VK_END, 0);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    });
    int idColumn = 0, nameColumn = 0;
    for (int c = 0; c < ColumnCount(list->m_header.m_row); ++c) {
        if (list->m_header.GetColumnAttribute(c)->IsIdAttribute())
            idColumn = c;
        if (list->m_header.GetColumnAttribute(c)->IsFullnameAttribute())
            nameColumn = c;
    }
    Time("sort by record number", "< 100 ms", persons, list, [&] { list->SortByColumn(idColumn); });
    Time("sort by name again", "< 100 ms", persons, list, [&] { list->SortByColumn(nameColumn); });
    Time("one type-ahead key", "< 100 ms", persons, list, [&] { list->SendMessage(WM_CHAR, L'M', 0); });
    Time("a second type-ahead key", "< 100 ms", persons, list, [&] { list->SendMessage(WM_CHAR, L'a', 0); });

    Time("repaint of the same page", nullptr, persons, list, [&] { list->Invalidate(TRUE); });
    // The first switch fits the columns to the text of rows spread over the
    // whole list; the list keeps those widths in the profile, so a later
    // switch only builds its columns.
    app.m_pMainWnd->SendMessage(WM_COMMAND, 32891);
    Pump();
    clock.Reset();
    {
        benchsampler::Profile profile("switch-again");
        app.m_pMainWnd->SendMessage(WM_COMMAND, 32850);
        Pump();
        list = dynamic_cast<CIndividualView*>(app.GetActiveView());
        if (list)
            list->UpdateWindow();
    }
    if (!list) {
        printf("the individual list did not come up again\n");
        return 3;
    }
    benchsample::Row("switch to the list again, columns sized", persons, clock, "< 100 ms");

    Time("type-ahead search alone", nullptr, persons, list, [&] { list->GetOrderField()->FindRowOfText(L"Mar"); });
    // Where a fresh page's time goes: making the row objects, their cell
    // texts, and drawing them.
    {
        const int first = 50000, rows = 30, columns = list->m_header.GetItemCount();
        QueryPerformanceCounter(&t0);
        std::vector<CIndividualHolder*> made;
        for (int r = first; r < first + rows; ++r)
            made.push_back(dynamic_cast<CIndividualHolder*>(list->GetItemObject(r)));
        QueryPerformanceCounter(&t1);
        printf("  %d row objects made: %.2f ms each\n", rows, 1000.0 * Seconds(t0, t1, f) / rows);
        QueryPerformanceCounter(&t0);
        for (CIndividualHolder* holder : made)
            for (int c = 0; holder && c < columns; ++c) {
                LVITEMW cell = {};
                cell.iSubItem = c;
                holder->GetCellText(&list->m_header.m_row, &cell, nullptr, FALSE, c == 0);
            }
        QueryPerformanceCounter(&t1);
        printf("  cell texts of %d rows: %.2f ms a row\n", rows, 1000.0 * Seconds(t0, t1, f) / rows);
    }

    session.End();
    return 0;
}
