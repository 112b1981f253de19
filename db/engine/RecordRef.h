// db/engine/RecordRef.h
// The object handed to the record layer's load, add and update by record
// kind: a record object of db/model, one of the plain records of sources,
// repositories, citations and multimedia items, the submitter block, or a
// list of numbers. Built implicitly from any of them; the record layer
// checks that the class is the one the kind needs, so a wrong object is
// refused, never misread.
#ifndef KYV_DB_ENGINE_RECORDREF_H
#define KYV_DB_ENGINE_RECORDREF_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CDataBaseObject;
class SourceRecord;
class RepositoryRecord;
class CitationRecord;
class CMediaItem;

// The submitter block of the header: nine texts and one value.
struct SubmitterData {
    std::wstring texts[9];
    int32_t value = 0;
};

// One object of the kinds above; none for a blank add.
struct RecordRef {
    RecordRef() = default;
    RecordRef(std::nullptr_t) {}
    RecordRef(CDataBaseObject* p) : object(p) {}
    RecordRef(SourceRecord* p) : source(p) {}
    RecordRef(RepositoryRecord* p) : repository(p) {}
    RecordRef(CitationRecord* p) : citation(p) {}
    RecordRef(CMediaItem* p) : media(p) {}
    RecordRef(SubmitterData* p) : submitter(p) {}
    RecordRef(std::vector<int32_t>* p) : list(p) {}
    bool Empty() const
    {
        return !object && !source && !repository && !citation && !media && !submitter && !list;
    }

    CDataBaseObject* object = nullptr;
    SourceRecord* source = nullptr;
    RepositoryRecord* repository = nullptr;
    CitationRecord* citation = nullptr;
    CMediaItem* media = nullptr;
    SubmitterData* submitter = nullptr;
    std::vector<int32_t>* list = nullptr;  // kinds 137, 138, 140
};

#endif
