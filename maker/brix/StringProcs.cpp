// "BrixStringInterface".
#include "BrixProcedures.h"
#include "Runtime.h"

namespace brix::procs {

BrixStringAtom* BrixNewStringAtomProc(const char* text)
{
    // Interning needs the runtime's atom table.
    return gRuntime ? gRuntime->atoms.intern(text) : nullptr;
}

void BrixDeleteStringAtomProc(BrixStringAtom* atom)
{
    if (gRuntime)
        gRuntime->atoms.release(atom);
}

const char* BrixGetCStringProc(const BrixStringAtom* atom)
{
    // The text is read only after isLive has accepted the atom; otherwise the answer is null, as
    // it is without a runtime.
    return gRuntime && gRuntime->atoms.isLive(atom) ? atom->text : nullptr;
}

int32_t BrixAddRefStringAtomProc(BrixStringAtom* atom)
{
    return gRuntime && gRuntime->atoms.addRef(atom) ? 1 : 0;
}

}  // namespace brix::procs
