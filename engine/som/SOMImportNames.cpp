// Resolving a client's compiled-in names to package ids.
#include "SOMPackage.h"

#include <cstring>

#include "SOMPackageTables.h"

namespace {

// Further lists hang off method entries; a client's list that loops back
// on itself must not hang the call.
constexpr int kMaxFurtherLists = 64;

// Searches the rows the class declares itself, firstMethod up to firstMethod + methodCount, and
// returns the first match in table order, or 0 for none. A kindMask of 0 accepts any kind;
// otherwise one shared bit is enough.
int findOwnMethod(const SOMClassInfo_s& row, const char* name, int kindMask)
{
    for (int k = 0; k < row.methodCount; ++k) {
        const int id = row.firstMethod + k;
        const SOMMethodInfo_s& method = s_SOMMethodTable[id];
        if ((kindMask == 0 || (method.kind & kindMask)) && std::strcmp(method.name, name) == 0)
            return id;
    }
    return 0;
}

void resolveMethods(const SOMClassInfo_s& row, SOMImportMethod_s* list, int depth)
{
    if (!list || depth > kMaxFurtherLists)
        return;
    for (SOMImportMethod_s* entry = list; entry->name; ++entry) {
        // The id field brings the kind mask in and takes the method id out, so a list is good for
        // one pass: a second would read an id such as 402 as a mask.
        entry->id = findOwnMethod(row, entry->name, entry->id);
        resolveMethods(row, entry->more, depth + 1);
    }
}

void resolveClasses(const SOMModuleInfo_s& module, SOMImportClass_s* list)
{
    if (!list)
        return;
    for (SOMImportClass_s* entry = list; entry->name; ++entry) {
        // Cleared first, so a class name without a match ends with 0 and its method list is left
        // unread.
        entry->id = 0;
        for (int k = 0; k < module.classCount; ++k) {
            const int id = module.firstClass + k;
            if (std::strcmp(s_SOMClassTable[id].name, entry->name) == 0) {
                entry->id = id;
                resolveMethods(s_SOMClassTable[id], entry->methods, 0);
                break;
            }
        }
    }
}

} // namespace

void SOMResolvePackageNames(SOMImportModule_s* modules)
{
    if (!modules)
        return;
    for (SOMImportModule_s* entry = modules; entry->name; ++entry) {
        entry->id = 0;
        // Module ids start at 1, which leaves 0 to mean unresolved.
        for (int m = 1; m <= kSOMModuleCount; ++m) {
            if (std::strcmp(s_SOMModuleTable[m].name, entry->name) == 0) {
                entry->id = m;
                resolveClasses(s_SOMModuleTable[m], entry->classes);
                break;
            }
        }
    }
}
