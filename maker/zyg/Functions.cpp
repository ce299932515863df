// Functions: interpolation (exponential) and calculator functions with
// their domain and range. They are not evaluated yet; they answer their
// dimensions, domain and range.
#include "Limits.h"
#include "ObjectKind.h"
#include "Procedures.h"
#include "ZygProcedures.h"

#include <algorithm>

namespace zyg {

namespace {

enum FunctionType : int32_t { kInterpolationFunction = 2, kCalculatorFunction = 4 };

struct FunctionData {
    FunctionData(FunctionType kind, uint32_t inputCount, const _t_ZygBounds* inputDomain, uint32_t outputCount,
                 const _t_ZygBounds* outputRange)
        : type(kind), inputs(inputCount), outputs(outputCount), hasRange(outputRange != nullptr)
    {
        std::copy(inputDomain, inputDomain + inputs, domain);
        if (outputRange)
            std::copy(outputRange, outputRange + outputs, range);
    }

    FunctionType type;
    uint32_t inputs;
    uint32_t outputs;
    bool hasRange;
    _t_ZygBounds domain[kMaxFunctionDimensions] = {};
    _t_ZygBounds range[kMaxFunctionDimensions] = {};
};

ObjectKind<ZygFunction, FunctionData>& functions();

bool validDimensions(uint32_t inputs, const _t_ZygBounds* domain, uint32_t outputs)
{
    return domain && inputs >= 1 && inputs <= kMaxFunctionDimensions && outputs >= 1 &&
           outputs <= kMaxFunctionDimensions;
}

struct FunctionMethods {
    static int32_t GetType(const ZygFunction* function)
    {
        return functions().ask(function, [](const FunctionData& data) { return data.type; });
    }
    static uint32_t GetDimIn(const ZygFunction* function)
    {
        return functions().ask(function, [](const FunctionData& data) { return data.inputs; });
    }
    static uint32_t GetDimOut(const ZygFunction* function)
    {
        return functions().ask(function, [](const FunctionData& data) { return data.outputs; });
    }
    static const _t_ZygBounds* GetDomain(const ZygFunction* function)
    {
        return functions().ask(function, [](const FunctionData& data) { return data.domain; });
    }
    static const _t_ZygBounds* GetRange(const ZygFunction* function)
    {
        const FunctionData* data = functions().instance(function);
        return data && data->hasRange ? data->range : nullptr;
    }
};

namespace functionrows {
using Implementation = FunctionMethods;
const _t_BrixFTabRegEntry kRows[] = {ZYG_FUNCTION_METHODS(ZYG_ROW)};
} // namespace functionrows

ObjectKind<ZygFunction, FunctionData> s_functions("ZygFunction", functionrows::kRows);

ObjectKind<ZygFunction, FunctionData>& functions()
{
    return s_functions;
}

} // namespace

// f(x) = c0 + x^n (c1 - c0) of one input.
ZygFunction* NewFunctionProcedures::NewInterpFunction(uint32_t inputs, const _t_ZygBounds* domain, uint32_t outputs,
                                                      const _t_ZygBounds* range, const ZygInterpFunction_t* function)
{
    if (!function || inputs != 1 || !validDimensions(inputs, domain, outputs))
        return nullptr;
    return s_functions.make(kInterpolationFunction, inputs, domain, outputs, range);
}

ZygFunction* NewFunctionProcedures::NewPCFunction(uint32_t inputs, const _t_ZygBounds* domain, uint32_t outputs,
                                                  const _t_ZygBounds* range, const _t_ZygPCFunction* program)
{
    if (!program || !validDimensions(inputs, domain, outputs))
        return nullptr;
    return s_functions.make(kCalculatorFunction, inputs, domain, outputs, range);
}

} // namespace zyg
