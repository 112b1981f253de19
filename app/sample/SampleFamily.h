// app/sample/SampleFamily.h
// Our own sample family file, written through the K5_ functions only: five
// generations of one family with names in accented Latin, Greek, Cyrillic,
// Chinese, Korean and Japanese, dates in the Gregorian and the Japanese
// era calendars, a remarriage, a family of ten children and an adoption.
// On request generated families follow until a given number of persons
// is reached (for benchmarks: 100,000). The run script writes it at
// set-up; tests and benchmarks build their own copies.
// Needs the date library started (dates are typed texts parsed by CDate).
// Calls: the K5_ interface and the record classes.
#ifndef KYV_APP_SAMPLE_SAMPLEFAMILY_H
#define KYV_APP_SAMPLE_SAMPLEFAMILY_H

#include <windows.h>
#include <string>

struct SampleFamilyInfo {
    LONG root = 0;             // the youngest generation's first person
    LONG ancestor = 0;         // the oldest man of the family
    LONG remarried = 0;        // the man who married twice
    LONG tenChildrenFamily = 0;// the marriage with ten children
    LONG adopted = 0;          // the adopted child
    int persons = 0;           // individuals written
    int marriages = 0;         // marriages written
};

// Creates the family file at `path` (replacing a file there) and writes
// the family; with totalPersons above the family's own size, generated
// families follow until that many persons exist. The file is closed
// afterwards. True on success.
bool BuildSampleFamilyFile(const std::wstring& path, int totalPersons = 0, SampleFamilyInfo* info = nullptr);

#endif
