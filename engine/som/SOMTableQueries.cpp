// Package functions that answer from the static tables. Every id is checked
// first; out of range gives the function's neutral answer.
#include "SOMPackage.h"

#include <cstring>

#include "SOMFrameworks.h"
#include "SOMPackageTables.h"
#include "XPStringVariant.h"

namespace {

// Walks a list that has no stored length: an entry with a null key ends it, so every attribute
// list in the tables has to close with one. The first match wins, which hides a later duplicate of
// the same key.
const char* findAttribute(const SOMAttribute_s* list, const char* key)
{
    // strcmp must not be given a null pointer, so a null key is answered here, as is a row that
    // has no attribute list.
    if (!list || !key)
        return nullptr;
    for (; list->key; ++list) {
        if (std::strcmp(list->key, key) == 0)
            return list->value;
    }
    return nullptr;
}

// first + i for 0 <= i < count, else 0.
int nthId(int first, int count, int i)
{
    // Relies on the rows of one owner standing next to each other in their table. With first 10
    // and count 3, i = 2 gives 12, while i = 3 and i = -1 give 0.
    return i >= 0 && i < count ? first + i : 0;
}

bool isIntegral(int type)
{
    // The range test depends on the numeric order of the type constants: a type placed between
    // kSOMTypeUnsignedLong and kSOMTypeShort would count as integral here and be read from the
    // 32-bit value word.
    return type == kSOMTypeBoolean || type == kSOMTypeInt8
        || (type >= kSOMTypeUnsignedLong && type <= kSOMTypeShort);
}

// A UTF-8 string variant of `text` (null: the null string) handed over in
// the framework's encoding.
bool makeStringFor(int framework, const char* text, SOMVariant_s* out)
{
    // The variant has to exist in UTF-8 before it can be converted, and a failed creation leaves
    // nothing to convert.
    if (!SOMMakeStringVariantUTF8(out, text, -1))
        return false;
    SOMConvertStringForFramework(framework, out);
    return true;
}

int parameterCount(const SOMMethodInfo_s& method)
{
    // The signature's letters include the return type, hence the minus one: three letters mean two
    // parameters. A method without a signature counts as having none.
    return method.signature ? method.signature->letterCount - 1 : 0;
}

} // namespace

void SOMReserved0()
{
}

int SOMReserved1()
{
    return 0;
}

const char* SOMGetModuleName(int module)
{
    return SOMIsModuleId(module) ? s_SOMModuleTable[module].name : nullptr;
}

const char* SOMGetModuleAttribute(int module, const char* key)
{
    return SOMIsModuleId(module) ? findAttribute(s_SOMModuleTable[module].attributes, key) : nullptr;
}

int SOMGetModuleConstant(int module, int i)
{
    if (!SOMIsModuleId(module))
        return 0;
    return nthId(s_SOMModuleTable[module].firstConstant, s_SOMModuleTable[module].constantCount, i);
}

int SOMGetModuleClass(int module, int i)
{
    if (!SOMIsModuleId(module))
        return 0;
    return nthId(s_SOMModuleTable[module].firstClass, s_SOMModuleTable[module].classCount, i);
}

int SOMGetModuleException(int module, int i)
{
    if (!SOMIsModuleId(module))
        return 0;
    return nthId(s_SOMModuleTable[module].firstException, s_SOMModuleTable[module].exceptionCount, i);
}

const char* SOMGetExceptionName(int exception)
{
    return SOMIsExceptionId(exception) ? s_SOMExceptionTable[exception].name : nullptr;
}

const char* SOMGetExceptionAttribute(int exception, const char* key)
{
    return SOMIsExceptionId(exception) ? findAttribute(s_SOMExceptionTable[exception].attributes, key)
                                       : nullptr;
}

int SOMGetExceptionModule(int exception)
{
    return SOMIsExceptionId(exception) ? s_SOMExceptionTable[exception].module : 0;
}

const char* SOMGetClassName(int classId)
{
    return SOMIsClassId(classId) ? s_SOMClassTable[classId].name : nullptr;
}

const char* SOMGetClassAttribute(int classId, const char* key)
{
    return SOMIsClassId(classId) ? findAttribute(s_SOMClassTable[classId].attributes, key) : nullptr;
}

int SOMGetClassModule(int classId)
{
    return SOMIsClassId(classId) ? s_SOMClassTable[classId].module : 0;
}

int SOMGetClassMethod(int classId, int i)
{
    if (!SOMIsClassId(classId))
        return 0;
    return nthId(s_SOMClassTable[classId].firstMethod, s_SOMClassTable[classId].methodCount, i);
}

int SOMGetClassConstant(int classId, int i)
{
    if (!SOMIsClassId(classId))
        return 0;
    return nthId(s_SOMClassTable[classId].firstConstant, s_SOMClassTable[classId].constantCount, i);
}

int SOMGetClassBase(int classId, int i)
{
    if (!SOMIsClassId(classId))
        return 0;
    const SOMClassInfo_s& row = s_SOMClassTable[classId];
    // Bases come from an explicit list, not from nthId, because the base classes of a class need
    // not have consecutive ids.
    return i >= 0 && i < row.baseCount ? row.bases[i] : 0;
}

int SOMGetClassFlags(int classId)
{
    if (!SOMIsClassId(classId))
        return 0;
    const SOMClassInfo_s& row = s_SOMClassTable[classId];
    // The bits are worked out from the pointers on each call, so they follow SOMSetClassFactory
    // and SOMSetClassStubCreate: storing a null pointer there clears the bit again.
    return (row.factory ? kSOMClassHasFactory : 0) | (row.stubCreate ? kSOMClassHasStub : 0);
}

const void* SOMGetCInterface(int classId, const char* name, int version)
{
    // A class without a getter answers null here; with one, the getter alone decides which names
    // and versions it knows.
    if (!SOMIsClassId(classId) || !s_SOMClassTable[classId].cInterface)
        return nullptr;
    return s_SOMClassTable[classId].cInterface(name, version);
}

bool SOMSetClassBaseOffset(int classId, int baseIndex, int32_t offset)
{
    if (!SOMIsClassId(classId))
        return false;
    SOMClassInfo_s& row = s_SOMClassTable[classId];
    // The offset is written into the class's own array, so the index is checked against baseCount
    // first. A row with bases may still have no offset array, and then nothing is stored.
    if (baseIndex < 0 || baseIndex >= row.baseCount || !row.baseOffsets)
        return false;
    row.baseOffsets[baseIndex] = offset;
    return true;
}

namespace {

bool classHasRole(int classId, int role)
{
    // The setters below use this to refuse a class whose role bits do not include the hook being
    // set, so the table gets no factory, stub or interface getter where none is foreseen.
    return SOMIsClassId(classId) && (s_SOMClassRoles[classId] & role);
}

} // namespace

bool SOMSetClassFactory(int classId, SOMFactoryProc factory)
{
    if (!classHasRole(classId, kSOMRoleFactory))
        return false;
    s_SOMClassTable[classId].factory = factory;
    return true;
}

bool SOMSetClassStubCreate(int classId, SOMStubCreateProc create)
{
    if (!classHasRole(classId, kSOMRoleHostInterface))
        return false;
    s_SOMClassTable[classId].stubCreate = create;
    return true;
}

bool SOMSetClassCInterface(int classId, SOMCInterfaceProc getter)
{
    if (!classHasRole(classId, kSOMRoleCInterface))
        return false;
    s_SOMClassTable[classId].cInterface = getter;
    return true;
}

const char* SOMGetMethodName(int method)
{
    return SOMIsMethodId(method) ? s_SOMMethodTable[method].name : nullptr;
}

const char* SOMGetMethodAttribute(int method, const char* key)
{
    return SOMIsMethodId(method) ? findAttribute(s_SOMMethodTable[method].attributes, key) : nullptr;
}

int SOMGetMethodKind(int method)
{
    // The neutral answer is itself a valid kind, so kSOMMethod alone does not prove that the id
    // exists.
    return SOMIsMethodId(method) ? s_SOMMethodTable[method].kind : kSOMMethod;
}

int SOMGetMethodReturnType(int method)
{
    return SOMIsMethodId(method) ? s_SOMMethodTable[method].types[0] : 0;
}

int SOMGetMethodParameterCount(int method)
{
    // Unlike the other counts, a bad id gives -1 here, because 0 is the true answer for a method
    // without parameters.
    return SOMIsMethodId(method) ? parameterCount(s_SOMMethodTable[method]) : -1;
}

int SOMGetMethodParameterType(int method, int i)
{
    if (!SOMIsMethodId(method))
        return 0;
    const SOMMethodInfo_s& row = s_SOMMethodTable[method];
    // types[0] holds the return type, so parameter i is found at i + 1.
    return i >= 0 && i < parameterCount(row) ? row.types[i + 1] : 0;
}

int SOMGetMethodDefaultCount(int method)
{
    return SOMIsMethodId(method) ? s_SOMMethodTable[method].defaultCount : 0;
}

bool SOMGetMethodDefaultValue(int framework, int method, int i, SOMVariant_s* out)
{
    if (!out)
        return false;
    // Set before the id is checked, so that a bad id or a parameter without a default still leaves
    // a defined null object in out.
    out->type = kSOMTypeNullObject;
    out->encoding = 0;
    if (!SOMIsMethodId(method))
        return false;
    const SOMMethodInfo_s& row = s_SOMMethodTable[method];
    const int count = parameterCount(row);
    // Defaults belong to the last parameters and are stored from the first defaulted one on. With
    // 4 parameters and 2 defaults, i = 2 gives j = 0 and i = 3 gives j = 1, while i = 1 gives j =
    // -1 and so has no default.
    const int j = i - (count - row.defaultCount);
    // Both bounds must hold before types and defaults are read below: j guards the lower end, i
    // the upper.
    if (j < 0 || i >= count || !row.defaults)
        return false;
    const int type = row.types[i + 1];
    const SOMDefault_s& value = row.defaults[j];
    // Positive types are class ids. The variant's type stays the null object set above, so only
    // the handle needs clearing.
    if (type > 0) {
        // An object parameter defaults to the null object.
        out->value.handle = nullptr;
        return true;
    }
    if (isIntegral(type)) {
        out->type = type;
        out->encoding = 0;
        out->value.i = static_cast<int32_t>(value.value.word);
        return true;
    }
    if (type == kSOMTypeString)
        return makeStringFor(framework, value.value.text, out);
    return false;
}

const char* SOMGetConstantName(int constant)
{
    return SOMIsConstantId(constant) ? s_SOMConstantTable[constant].name : nullptr;
}

const char* SOMGetConstantAttribute(int constant, const char* key)
{
    return SOMIsConstantId(constant) ? findAttribute(s_SOMConstantTable[constant].attributes, key) : nullptr;
}

int SOMGetConstantClass(int constant)
{
    if (!SOMIsConstantId(constant))
        return 0;
    // One signed field names either kind of owner: a positive value is a class id, a negative one
    // a module id with its sign turned. An owner of 7 means class 7, and -3 means module 3. At
    // most one of SOMGetConstantClass and SOMGetConstantModule therefore gives a nonzero answer.
    const int owner = s_SOMConstantTable[constant].owner;
    return owner > 0 ? owner : 0;
}

int SOMGetConstantModule(int constant)
{
    if (!SOMIsConstantId(constant))
        return 0;
    const int owner = s_SOMConstantTable[constant].owner;
    return owner < 0 ? -owner : 0;
}

bool SOMGetConstantValue(int framework, int constant, SOMVariant_s* out)
{
    // Nothing is written to out for a bad id, unlike in SOMGetMethodDefaultValue, so the caller
    // must look at the result before reading the variant.
    if (!out || !SOMIsConstantId(constant))
        return false;
    const SOMConstantInfo_s& row = s_SOMConstantTable[constant];
    if (isIntegral(row.type)) {
        out->type = row.type;
        out->encoding = 0;
        out->value.i = row.value.i;
        return true;
    }
    if (row.type == kSOMTypeString)
        return makeStringFor(framework, row.value.text, out);
    return false;
}
