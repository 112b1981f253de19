// reports/framework/ShownEvents.h
// The user events of a person or marriage that a report prints: every one
// in the order the family file chains them, a confidential one (flag letter
// 'Y') only when the report shows confidential facts. The family group
// record and the individual summary count them when they collect and draw
// them when they print, all through this one rule, so a page holds the
// lines it was measured for.
// Calls: the record's user-event chain (db/model/PersonObject.h).
#ifndef KYV_REPORTS_FRAMEWORK_SHOWNEVENTS_H
#define KYV_REPORTS_FRAMEWORK_SHOWNEVENTS_H

#include <cstdint>
#include <memory>
#include <vector>

class CPersonObject;
class CUserEvent;

// The record numbers of the shown events (the chain read afresh).
std::vector<int32_t> ShownUserEventNumbers(CPersonObject& owner, bool confident);
// Copies of the shown events (the chain read afresh).
std::vector<std::unique_ptr<CUserEvent>> ShownUserEvents(CPersonObject& owner, bool confident);

#endif
