// The binder's table of registered procedures: suite -> (name, type) ->
// procedure. A procedure is found only under the exact type name it was
// registered with, so a caller built against another version of a
// procedure's signature gets nothing rather than a mismatched call.
#ifndef BRIX_PROC_REGISTRY_H
#define BRIX_PROC_REGISTRY_H

#include <string>
#include <unordered_map>

namespace brix {

class ProcRegistry {
public:
    enum class Outcome { Refused, Added, Unchanged, Replaced };

    Outcome add(const char* suite, const char* name, const char* type, void* proc);
    void* find(const char* suite, const char* name, const char* type) const;
    // True when the suite had procedures; they are all gone afterwards.
    bool removeSuite(const char* suite);

private:
    static std::string key(const char* name, const char* type);

    std::unordered_map<std::string, std::unordered_map<std::string, void*>> m_suites;
};

}  // namespace brix

#endif
