// Declarations of the binder's own procedures, generated from the interface
// lists so that each one has exactly the signature its type name promises
// (the registration tables cast them to the listed pointer types).
#ifndef BRIX_PROCEDURES_H
#define BRIX_PROCEDURES_H

#include "BrixInterfaces.h"

#define BRIX_DECLARE_PROCEDURE(Name, TypeName, Ret, Params) Ret TypeName Params;

namespace brix::procs {
BRIX_CORE_PROCS(BRIX_DECLARE_PROCEDURE)
BRIX_CONTAINER_PROCS(BRIX_DECLARE_PROCEDURE)
BRIX_ERROR_PROCS(BRIX_DECLARE_PROCEDURE)
BRIX_STRING_PROCS(BRIX_DECLARE_PROCEDURE)
BRIX_MEMORY_PROCS(BRIX_DECLARE_PROCEDURE)
BRIX_SHARED_BUFF_PROCS(BRIX_DECLARE_PROCEDURE)
BRIX_STREAM_FACTORY_PROCS(BRIX_DECLARE_PROCEDURE)
BRIX_FILTER_PROCS(BRIX_DECLARE_PROCEDURE)
BRIX_PROGRESS_PROCS(BRIX_DECLARE_PROCEDURE)
BRIX_CACHE_PROCS(BRIX_DECLARE_PROCEDURE)
}  // namespace brix::procs

namespace brix {
// The lookup function handed out by BrixInitialize3.
void* lookupProcedure(const char* suite, const char* name, const char* type);
}  // namespace brix

#endif
