// The procedures of "PimInterface2" and the colour engine's state while
// it runs.
#ifndef PIM_PROCEDURES_H
#define PIM_PROCEDURES_H

#include "MakerInterfaces.h"

#include <vector>

namespace pim {

// Readies what the procedures use (Little CMS and the built-in sRGB
// profile); false, with nothing left, when that fails.
bool startProcedures();
// Deletes every profile and string still held and forgets the installed
// profiles; handles given out before are refused from then on.
void stopProcedures();

// The rows to register: every procedure of the interface, those without a
// use answering kPimErrUnimplemented.
std::vector<_t_BrixFTabRegEntry> procedureRows();

} // namespace pim

#endif // PIM_PROCEDURES_H
