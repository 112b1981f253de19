// reports/framework/ShownEvents.cpp
// See ShownEvents.h.
#include "reports/framework/ShownEvents.h"

#include "db/model/PersonObject.h"
#include "db/model/UserEvent.h"

namespace {

// Calls take(event) for each shown event, in chain order.
template <class Take>
void ForEachShownEvent(CPersonObject& owner, bool confident, Take take)
{
    // NextUserEvent() is given no position, so the walk's place is kept outside this loop: take
    // must not start another walk of the same owner. A skipped 'Y' event does not end the walk.
    for (CUserEvent* e = owner.FirstUserEvent(1); e; e = owner.NextUserEvent())
        if (e->GetFlagLetter() != 'Y' || confident)
            take(*e);
}

} // namespace

std::vector<int32_t> ShownUserEventNumbers(CPersonObject& owner, bool confident)
{
    std::vector<int32_t> out;
    ForEachShownEvent(owner, confident, [&](CUserEvent& e) { out.push_back(e.GetRecordNumber()); });
    return out;
}

std::vector<std::unique_ptr<CUserEvent>> ShownUserEvents(CPersonObject& owner, bool confident)
{
    std::vector<std::unique_ptr<CUserEvent>> out;
    // Each clone goes straight into a unique_ptr, so the caller owns the copies.
    ForEachShownEvent(owner, confident, [&](CUserEvent& e) { out.emplace_back(e.Clone()); });
    return out;
}
