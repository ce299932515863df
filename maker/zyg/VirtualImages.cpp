// Virtual images, whose pixels a client of the caller's hands over tile by
// tile, are not offered. A client registered with libZyg is libZyg's from
// the call on, so the refusal gives it back through its delete procedure:
// the caller never deletes it, and it is deleted exactly once.
#include "ZygProcedures.h"

namespace zyg {

ZygVirtualImage* NewVirtualImageProcedures::NewVirtualImageClient(void* client, ZygVirtualImageBeginPtr,
                                                                  ZygVirtualImageEndPtr, ZygVirtualImageGetTilePtr,
                                                                  BrixClientDeletePtr destroy)
{
    if (client && destroy)
        destroy(client);
    return nullptr;
}

} // namespace zyg
