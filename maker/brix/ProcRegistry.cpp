/*
 * Registers procedures by suite, name and type, and looks them up again. add() and find() build
 * the same combined key, so both must go through key(). Building strings can run out of memory;
 * that is caught here and answered like a refusal or a miss.
 */
#include "ProcRegistry.h"

#include <new>

namespace brix {

// Without the separator "ab" with "c" and "a" with "bc" would both give "abc".
std::string ProcRegistry::key(const char* name, const char* type)
{
    // The separator cannot occur inside either C string.
    std::string k(name);
    k.push_back('\0');
    k.append(type);
    return k;
}

ProcRegistry::Outcome ProcRegistry::add(const char* suite, const char* name, const char* type, void* proc)
{
    if (!suite || !name || !type || !proc)
        return Outcome::Refused;
    try {
        auto& procs = m_suites[suite];
        // emplace() leaves an existing entry alone, so the old procedure can be compared before
        // the newer one takes its place.
        auto [slot, inserted] = procs.emplace(key(name, type), proc);
        if (inserted)
            return Outcome::Added;
        if (slot->second == proc)
            return Outcome::Unchanged;
        slot->second = proc;
        return Outcome::Replaced;
    } catch (const std::bad_alloc&) {
        return Outcome::Refused;
    }
}

void* ProcRegistry::find(const char* suite, const char* name, const char* type) const
{
    if (!suite || !name || !type)
        return nullptr;
    try {
        auto s = m_suites.find(suite);
        if (s == m_suites.end())
            return nullptr;
        auto p = s->second.find(key(name, type));
        return p == s->second.end() ? nullptr : p->second;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool ProcRegistry::removeSuite(const char* suite)
{
    if (!suite)
        return false;
    try {
        return m_suites.erase(suite) != 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace brix
