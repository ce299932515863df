// The 29 procedure interfaces libZyg registers with the binder.
#ifndef ZYG_SUITES_H
#define ZYG_SUITES_H

#include "MakerInterfaces.h"

namespace zyg {

struct Suite {
    const char* name;
    const _t_BrixFTabRegEntry* rows;
    uint32_t count;
};

// Every suite with every procedure, in the header's order.
const Suite* suites();
uint32_t suiteCount();

} // namespace zyg

#endif // ZYG_SUITES_H
