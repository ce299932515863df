/*
 * Forwards colour calls to the procedures of the PimInterface2 suite. A wrapper method names its
 * table field and hands its arguments to callPim, which binds the table on demand and calls
 * through it. Callers therefore need no Init of their own, but have to expect kPimErrGeneral while
 * the table cannot be bound.
 */
#include "CPim.h"

#include "SVGZygPortStatics.h"

BRIX_DEFINE_PROC_INTERFACE(PimInterface2, _t_PimInterface2, PIM_SUITE)

_t_PimInterface2* CPim::fProcs = nullptr;

namespace {

// The member pointer selects the table field, so one template serves procedures of different
// signatures. Arguments are passed by value; output parameters work because they are pointers.
template <class Procedure, class... Args>
PimErr callPim(Procedure _t_PimInterface2::*procedure, Args... args)
{
    // Returns before any procedure is called, so output parameters keep what the caller put there.
    if (!CPim::Init())
        return kPimErrGeneral;
    return (CPim::fProcs->*procedure)(args...);
}

} // namespace

// Once bound, the table is kept and isPimLoaded() is not asked again; after a failed attempt
// fProcs is still null, so the next call tries again.
bool CPim::Init()
{
    // After start-up the binder answers a missing suite with procedures
    // that stop the process, so the table is bound only while the colour
    // engine is there.
    if (!fProcs && SVGZygPortStatics::isPimLoaded())
        fProcs = GetGlobalPimInterface2Procs();
    return fProcs != nullptr;
}

PimErr CPim::BuildDatabase(uint32_t options, void* reserved)
{
    return callPim(&_t_PimInterface2::BuildDatabase, options, reserved);
}

PimErr CPim::MakeString(PimString** string, const char* text, uint32_t encoding)
{
    return callPim(&_t_PimInterface2::MakeString, string, text, encoding);
}

PimErr CPim::UnReferenceString(PimString* string)
{
    return callPim(&_t_PimInterface2::UnReferenceString, string);
}

PimErr CPim::StringASCII(PimString* string, char* buffer, uint32_t* length, uint32_t size)
{
    return callPim(&_t_PimInterface2::StringASCII, string, buffer, length, size);
}

PimErr CPim::ProfileFromDescription(PimProfile** profile, PimString* description)
{
    return callPim(&_t_PimInterface2::ProfileFromDescription, profile, description);
}

PimErr CPim::ProfileFromCode(PimProfile** profile, uint32_t code)
{
    return callPim(&_t_PimInterface2::ProfileFromCode, profile, code);
}

// The array parameter is really a pointer and the 16 is not checked, so the caller has to supply
// that many bytes.
PimErr CPim::ProfileFromID(PimProfile** profile, const uint8_t id[16])
{
    return callPim(&_t_PimInterface2::ProfileFromID, profile, id);
}

PimErr CPim::MainMonitorProfile(PimProfile** profile)
{
    return callPim(&_t_PimInterface2::MainMonitorProfile, profile);
}

PimErr CPim::MakeBufferProfile(PimProfile** profile, const void* bytes, uint32_t length)
{
    return callPim(&_t_PimInterface2::MakeBufferProfile, profile, bytes, length);
}

PimErr CPim::ReferenceProfile(PimProfile* profile)
{
    return callPim(&_t_PimInterface2::ReferenceProfile, profile);
}

PimErr CPim::UnReferenceProfile(PimProfile* profile)
{
    return callPim(&_t_PimInterface2::UnReferenceProfile, profile);
}

PimErr CPim::ProfileDescription(PimProfile* profile, PimString** description)
{
    return callPim(&_t_PimInterface2::ProfileDescription, profile, description);
}
