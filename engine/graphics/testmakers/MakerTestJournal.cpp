#include "MakerTestJournal.h"

#include <set>
#include <vector>

namespace makertest {

namespace {

// Never destroyed: libraries stopped during the process's own static
// clean-up still record their stop.
std::vector<std::string>& events()
{
    static auto* s_events = new std::vector<std::string>();
    return *s_events;
}

std::set<std::string>& failing()
{
    static auto* s_failing = new std::set<std::string>();
    return *s_failing;
}

} // namespace

void record(const std::string& event)
{
    events().push_back(event);
}

// Events "a" and "b" give "a, b"; an empty journal gives an empty string.
std::string journal()
{
    std::string text;
    for (const std::string& event : events()) {
        if (!text.empty())
            text += ", ";
        text += event;
    }
    return text;
}

void clear()
{
    events().clear();
}

int count(const std::string& event)
{
    int n = 0;
    for (const std::string& e : events())
        n += e == event ? 1 : 0;
    return n;
}

void setFailing(const std::string& procedure, bool fail)
{
    if (fail)
        failing().insert(procedure);
    else
        failing().erase(procedure);
}

bool isFailing(const std::string& procedure)
{
    return failing().count(procedure) != 0;
}

// Takes the binder as running when the lookup still finds one of its core procedures.
bool binderRuns(BrixGetProcAddressPtr lookup)
{
    return lookup && lookup(BRIX_CORE_SUITE, "BrixGetUnregisterCount", "BrixGetUnregisterCount") != nullptr;
}

} // namespace makertest
