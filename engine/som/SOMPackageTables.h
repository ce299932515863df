// The package's static tables (generated from SOMPackageContents.txt) and
// the id checks every table query starts with.
#ifndef SOM_PACKAGE_TABLES_H
#define SOM_PACKAGE_TABLES_H

#include <cstdint>

#include "SOMObject.h"
#include "SOMRecords.h"

// Rows per table, not counting row 0 ("Null").
enum {
    kSOMModuleCount = 7,
    kSOMExceptionCount = 4,
    kSOMClassCount = 137,
    kSOMMethodCount = 471,
    kSOMConstantCount = 103,
    kSOMSignatureCount = 70
};

extern const SOMModuleInfo_s s_SOMModuleTable[kSOMModuleCount + 1];
extern const SOMExceptionInfo_s s_SOMExceptionTable[kSOMExceptionCount + 1];
// Not const: base offsets are written at load and method-name tables are
// built on first use.
extern SOMClassInfo_s s_SOMClassTable[kSOMClassCount + 1];
extern const SOMMethodInfo_s s_SOMMethodTable[kSOMMethodCount + 1];
extern const SOMConstantInfo_s s_SOMConstantTable[kSOMConstantCount + 1];
// One record per distinct signature; no "Null" row, records have no id.
extern const SOMSignature_s s_SOMSignatureTable[kSOMSignatureCount];

// What the contents declare a class to be, independent of whether the
// procedure behind it is linked in yet (the class row holds those).
enum {
    kSOMRoleFactory = 0x1,        // creatable by class id
    kSOMRoleHostInterface = 0x2,  // a host may implement it through a stub
    kSOMRoleCInterface = 0x4      // offers C procedure tables
};
extern const uint8_t s_SOMClassRoles[kSOMClassCount + 1];
// The engine stub class of each host interface, null for other classes.
extern const char* const s_SOMClassStubNames[kSOMClassCount + 1];

// Ids are checked as unsigned ranges: 0 and negative ids are out of range.
inline bool SOMIsModuleId(int id) { return static_cast<unsigned>(id) - 1u < kSOMModuleCount; }
inline bool SOMIsExceptionId(int id) { return static_cast<unsigned>(id) - 1u < kSOMExceptionCount; }
inline bool SOMIsClassId(int id) { return static_cast<unsigned>(id) - 1u < kSOMClassCount; }
inline bool SOMIsMethodId(int id) { return static_cast<unsigned>(id) - 1u < kSOMMethodCount; }
inline bool SOMIsConstantId(int id) { return static_cast<unsigned>(id) - 1u < kSOMConstantCount; }

// Writes the byte offset of base `baseIndex` inside objects of `classId`;
// for the static initialisers of classes whose layout puts a base elsewhere
// than at the start. Answers false for a class or index that does not exist.
bool SOMSetClassBaseOffset(int classId, int baseIndex, int32_t offset);

// The procedures of a class, installed at load by the component that
// implements it. A class whose role in the contents does not include the
// procedure refuses it (false); a later installation replaces an earlier
// one.
bool SOMSetClassFactory(int classId, SOMFactoryProc factory);
bool SOMSetClassStubCreate(int classId, SOMStubCreateProc create);
bool SOMSetClassCInterface(int classId, SOMCInterfaceProc getter);

// The factory of a class whose new objects come from its default
// constructor.
template <class Object>
void* SOMDefaultFactory()
{
    return static_cast<SOMObject*>(new Object());
}

#endif // SOM_PACKAGE_TABLES_H
