// What the procedures on image ports share: finding the port's state and
// running a change on it that may run out of memory.
#ifndef ZYG_PORT_ACCESS_H
#define ZYG_PORT_ACCESS_H

#include "Ports.h"
#include "ZygProcedures.h"

namespace zyg {

// Runs work on the state of an image port; nothing for anything else. A
// change that runs out of memory stops where it was.
template <class Work>
void withPort(ZygPort* port, Work&& work)
{
    if (ImagePortData* data = gImagePorts.instance(port))
        unlessOutOfMemory([&] { work(*data); });
}

} // namespace zyg

#endif // ZYG_PORT_ACCESS_H
