// app/sample/SampleFamily.h
// Our own sample family file, written through the K5_ functions only: five
// generations of one family with names in accented Latin, Greek, Cyrillic,
// Chinese, Korean and Japanese, dates in the Gregorian and the Japanese
// era calendars, a remarriage, a family of ten children and an adoption.
// Above the oldest man nine generations of forefathers make a line of
// fourteen with a pedigree collapse (a marriage of first cousins); sources
// are cited by names, facts and marriages; notes carry <I> and <B>
// styles; four persons have a portrait (bitmap files in the folder
// "<file name without extension> pictures" beside the file, kept by their
// full paths); two person event types and one marriage event type of the
// family's own each have an event; the header holds a submitter.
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
    LONG ancestor = 0;         // the oldest man of the five generations
    LONG deepest = 0;          // the last forefather of the fourteen-generation line
    LONG collapse = 0;         // the cousin through whom the line's third forefather is reached twice
    LONG remarried = 0;        // the man who married twice
    LONG tenChildrenFamily = 0;// the marriage with ten children
    LONG tenChildrenFather = 0;// its husband: parents, wife and children around him
    LONG adopted = 0;          // the adopted child
    int persons = 0;           // individuals written
    int marriages = 0;         // marriages written
};

// Creates the family file at `path` (replacing a file there) and writes
// the family; with totalPersons above the family's own size, generated
// families follow until that many persons exist. The file is closed
// afterwards. True on success.
bool BuildSampleFamilyFile(const std::wstring& path, int totalPersons = 0, SampleFamilyInfo* info = nullptr);
// Makes the closed family file at `path` open on `person` (the start-up
// person of its header), leaving it with no modified closes. True on
// success.
bool SetSampleOpeningPerson(const std::wstring& path, LONG person);

#endif
