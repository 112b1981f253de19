// bench/notes.cpp
// A tagged section read from 1 MB of notes: one individual whose notes
// (UTF-8 in the family file) hold 1 MB of Japanese and French paragraphs
// under many tags, read back with GetNoteSectionByTag for a tag near the
// start, one near the end, one that occurs in every tenth paragraph and
// one that is missing. Each is read 20 times from the open file; prints the
// mean and worst time and the size of the section. Aim: under 50 ms.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchFamily.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/NoteSections.h"

namespace {

using benchfamily::Seconds;

int Utf8Bytes(const std::wstring& text)
{
    return WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
}

// Paragraphs until the text holds 1 MB as UTF-8; every tenth carries the
// tag "!EVERY:", the others a numbered tag of their own.
std::wstring BuildNotes(int* paragraphs)
{
    const std::wstring body = L"昭和10年3月5日、東京都新宿区に生まれる。戦後は新宿区役所に勤める。\r\n"
                              L"Marié à Lyon le 22 septembre 1962 avec Élodie Lefèvre ; témoins : François Dubois.";
    std::wstring notes;
    int bytes = 0, n = 0;
    while (bytes < 1024 * 1024) {
        std::wstring para = (n % 10 == 9 ? std::wstring(L"!EVERY:") : L"!T" + std::to_wstring(n) + L":") + L" " + body;
        if (n)
            para = L"\r\n\r\n" + para;
        bytes += Utf8Bytes(para);
        notes += para;
        ++n;
    }
    *paragraphs = n;
    return notes;
}

void TimeSection(LONG rin, const std::wstring& tag, const char* what)
{
    double total = 0, worst = 0;
    size_t length = 0;
    const int runs = 20;
    for (int i = 0; i < runs; ++i) {
        auto t = std::chrono::steady_clock::now();
        wchar_t* section = GetNoteSectionByTag(rin, tag.c_str(), 0, kKindIndividual);
        const double s = Seconds(t);
        length = section ? wcslen(section) : 0;
        std::free(section);
        total += s;
        worst = std::max(worst, s);
    }
    std::printf("section %-28s mean %6.1f ms, worst %6.1f ms, %zu characters (aim < 50 ms)\n", what,
                1000.0 * total / runs, 1000.0 * worst, length);
}

} // namespace

int main()
{
    benchfamily::StartDateLibrary();
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"bench_notes.kyv";
    if (K5_CreateFile(path.c_str()) != 1 || K5_OpenFileDefault(path.c_str()) != 1) {
        std::printf("cannot create %ls\n", path.c_str());
        return 1;
    }
    CIndividual person;
    person.AddName(new CName(L"太郎 /山田/", kNamePrimary));
    const LONG rin = K5_AddRecord(kKindIndividual, 0, &person);
    int paragraphs = 0;
    const std::wstring notes = BuildNotes(&paragraphs);
    auto t = std::chrono::steady_clock::now();
    K5_SetNoteText(rin, notes.c_str(), 0, 0, kKindIndividual);
    std::printf("notes: %d paragraphs, %.2f MB as UTF-8, %zu characters; written in %.1f ms\n", paragraphs,
                Utf8Bytes(notes) / 1048576.0, notes.size(), 1000.0 * Seconds(t));

    TimeSection(rin, L"!T1:", "near the start (!T1:)");
    int last = paragraphs - 1;
    if (last % 10 == 9)
        --last;
    TimeSection(rin, L"!T" + std::to_wstring(last) + L":", "near the end");
    TimeSection(rin, L"!EVERY:", "every tenth paragraph (!EVERY:)");
    TimeSection(rin, L"!MISSING:", "missing (!MISSING:)");

    K5_CloseFile(nullptr);
    DeleteFileW(path.c_str());
    return 0;
}
