// Handing a new host object to the view object, whose handle holds it from
// then on (or frees it when the engine refuses it).
#ifndef SUPPORT_HAND_OVER_H
#define SUPPORT_HAND_OVER_H

#include "SOMImported.h"

template <typename Setter>
void handOver(SOMImported* support, Setter setter)
{
    support->addRef();
    const SOMImportedRef held(support);
    setter(support);
}

#endif // SUPPORT_HAND_OVER_H
