// The colour engine's procedure table and the calls the engine makes
// through it. Every call answers the colour engine's error code, 0 on
// success; without a colour engine it answers kPimErrGeneral ('gen ') and
// calls nothing.
#ifndef CPIM_H
#define CPIM_H

#include "BrixProcTableCache.h"

BRIX_DESCRIBE_TABLE(_t_PimInterface2, PIM_INTERFACE2_PROCS)
BRIX_DECLARE_PROC_INTERFACE(PimInterface2, _t_PimInterface2)

class CPim {
public:
    // Binds fProcs once: false while the colour engine is not loaded or its
    // interface cannot be bound. Once bound, the table is kept.
    static bool Init();

    static PimErr BuildDatabase(uint32_t options, void* reserved);
    static PimErr MakeString(PimString** string, const char* text, uint32_t encoding);
    static PimErr UnReferenceString(PimString* string);
    static PimErr StringASCII(PimString* string, char* buffer, uint32_t* length, uint32_t size);
    static PimErr ProfileFromDescription(PimProfile** profile, PimString* description);
    static PimErr ProfileFromCode(PimProfile** profile, uint32_t code);
    static PimErr ProfileFromID(PimProfile** profile, const uint8_t id[16]);
    static PimErr MainMonitorProfile(PimProfile** profile);
    static PimErr MakeBufferProfile(PimProfile** profile, const void* bytes, uint32_t length);
    static PimErr ReferenceProfile(PimProfile* profile);
    static PimErr UnReferenceProfile(PimProfile* profile);
    static PimErr ProfileDescription(PimProfile* profile, PimString** description);

    static _t_PimInterface2* fProcs;
};

#endif // CPIM_H
