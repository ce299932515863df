// Items of the graphics manager's calculator-function programs, made one
// by one: a real number, an operator, or a procedure operand.
#ifndef ZYG_PC_ITEMS_H
#define ZYG_PC_ITEMS_H

#include "ZygInterfaces.h"

namespace zygpc {

inline _t_ZygPCItem real(float value)
{
    _t_ZygPCItem item = {kZygPCReal, {}};
    item.value.real = value;
    return item;
}

inline _t_ZygPCItem op(int32_t code)
{
    _t_ZygPCItem item = {kZygPCOperator, {}};
    item.value.op = code;
    return item;
}

inline _t_ZygPCItem procedure(const _t_ZygPCFunction* program)
{
    _t_ZygPCItem item = {kZygPCProcedure, {}};
    item.value.procedure = program;
    return item;
}

} // namespace zygpc

#endif // ZYG_PC_ITEMS_H
