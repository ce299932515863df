// The record shared by the stand-in maker libraries that the tests load
// and by the tests themselves: what was called, in order, and which calls
// are told to fail.
#ifndef MAKER_TEST_JOURNAL_H
#define MAKER_TEST_JOURNAL_H

#include "MakerInterfaces.h"

#include <string>

#define MAKER_TEST_EXPORT __attribute__((visibility("default")))

namespace makertest {

MAKER_TEST_EXPORT void record(const std::string& event);
// Every event since the last clear, separated by ", ".
MAKER_TEST_EXPORT std::string journal();
MAKER_TEST_EXPORT void clear();
// How often an event was recorded since the last clear.
MAKER_TEST_EXPORT int count(const std::string& event);

// A procedure told to fail answers as a failed one would.
MAKER_TEST_EXPORT void setFailing(const std::string& procedure, bool failing);
MAKER_TEST_EXPORT bool isFailing(const std::string& procedure);

// True while the binder behind the lookup function still answers.
MAKER_TEST_EXPORT bool binderRuns(BrixGetProcAddressPtr lookup);

// The zero answer of a stand-in procedure of any result type.
template <class Result>
Result zero()
{
    return Result();
}

template <>
inline void zero<void>()
{
}

} // namespace makertest

#endif // MAKER_TEST_JOURNAL_H
