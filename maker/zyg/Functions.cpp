// Functions: interpolation functions, f(x) = c0 + x^n (c1 - c0) per
// output, and calculator functions, whose programs are checked and turned
// into steps when they are made: a program that could run its stack dry,
// uses an operator libZyg does not know, nests procedures more than
// kMaxNesting deep or holds more than kMaxItems items is refused, so that
// running one can never fail, recurse or take long.
#include "Functions.h"

#include "Linearization.h"
#include "Procedures.h"
#include "ZygProcedures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace zyg {

namespace {

enum FunctionType : int32_t { kInterpolationFunction = 2, kCalculatorFunction = 4 };

constexpr int kMaxNesting = 8;
constexpr uint32_t kMaxItems = 1000;
// The deepest stack a program may build; a longer one is refused.
constexpr int kMaxStack = 100;

// One step of a calculator program made ready to run: a number to push,
// an operator, or (for ifelse) a jump over the branch not taken.
struct CalculatorStep {
    enum Kind : uint8_t { push, add, div, dup, exp, le, jumpUnlessTrue, jump };
    Kind kind;
    float value;      // push
    uint32_t target;  // jumps: the step to go on from
};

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
    // Interpolation functions.
    float c0[kMaxFunctionDimensions] = {};
    float c1[kMaxFunctionDimensions] = {};
    float exponent = 1;
    // Calculator functions.
    BinderVector<CalculatorStep> steps;
    // Made when a port first linearises through the function.
    Ref<Linearization> linearization;
};

// How deep the stack can be at one point of a program: the shallowest for
// underflow, the deepest for the stack's size (the branches of an ifelse
// may leave different depths).
struct Depth {
    int least;
    int most;
};

class ProgramCompiler {
public:
    explicit ProgramCompiler(BinderVector<CalculatorStep>& steps) : m_steps(steps) {}

    // Appends the steps of program, run with the stack at depth; false when
    // the program is refused.
    bool compile(const _t_ZygPCFunction* program, int nesting, Depth& depth)
    {
        if (!program || program->count < 0 || nesting > kMaxNesting ||
            uint32_t(program->count) > kMaxItems - m_items || (program->count > 0 && !program->items))
            return false;
        m_items += uint32_t(program->count);
        const _t_ZygPCItem* items = program->items;
        for (int32_t i = 0; i < program->count; ++i) {
            const _t_ZygPCItem& item = items[i];
            if (item.kind == kZygPCReal) {
                if (!grow(depth, 0, 1))
                    return false;
                m_steps.push_back({CalculatorStep::push, item.value.real, 0});
            } else if (item.kind == kZygPCProcedure) {
                // Procedures are only the two operands just before ifelse.
                if (i + 2 >= program->count || items[i + 1].kind != kZygPCProcedure ||
                    items[i + 2].kind != kZygPCOperator || items[i + 2].value.op != kZygPCOpIfElse)
                    return false;
                if (!compileIfElse(item.value.procedure, items[i + 1].value.procedure, nesting + 1, depth))
                    return false;
                i += 2;
            } else if (item.kind == kZygPCOperator) {
                if (!compileOperator(item.value.op, depth))
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

private:
    // Whether the stack holds needed values at depth, which then changes
    // by change.
    static bool grow(Depth& depth, int needed, int change)
    {
        if (depth.least < needed || depth.most + change > kMaxStack)
            return false;
        depth.least += change;
        depth.most += change;
        return true;
    }

    bool compileOperator(int32_t op, Depth& depth)
    {
        switch (op) {
        case kZygPCOpDup:
            return grow(depth, 1, 1) && emit(CalculatorStep::dup);
        case kZygPCOpAdd:
            return grow(depth, 2, -1) && emit(CalculatorStep::add);
        case kZygPCOpDiv:
            return grow(depth, 2, -1) && emit(CalculatorStep::div);
        case kZygPCOpExp:
            return grow(depth, 2, -1) && emit(CalculatorStep::exp);
        case kZygPCOpLe:
            return grow(depth, 2, -1) && emit(CalculatorStep::le);
        default:
            // ifelse without its two procedures, or an unknown operator.
            return false;
        }
    }

    bool emit(CalculatorStep::Kind kind)
    {
        m_steps.push_back({kind, 0.0f, 0});
        return true;
    }

    // The condition is on the stack: the first procedure runs when it is
    // true, the second otherwise.
    bool compileIfElse(const _t_ZygPCFunction* whenTrue, const _t_ZygPCFunction* otherwise, int nesting,
                       Depth& depth)
    {
        if (!grow(depth, 1, -1))
            return false;
        const size_t test = m_steps.size();
        m_steps.push_back({CalculatorStep::jumpUnlessTrue, 0.0f, 0});
        Depth first = depth;
        if (!compile(whenTrue, nesting, first))
            return false;
        const size_t skip = m_steps.size();
        m_steps.push_back({CalculatorStep::jump, 0.0f, 0});
        m_steps[test].target = static_cast<uint32_t>(m_steps.size());
        Depth second = depth;
        if (!compile(otherwise, nesting, second))
            return false;
        m_steps[skip].target = static_cast<uint32_t>(m_steps.size());
        depth = {std::min(first.least, second.least), std::max(first.most, second.most)};
        return true;
    }

    BinderVector<CalculatorStep>& m_steps;
    uint32_t m_items = 0;
};

// Runs checked steps; the stack holds the inputs first.
void run(const BinderVector<CalculatorStep>& steps, double* stack, int& depth)
{
    for (size_t i = 0; i < steps.size();) {
        const CalculatorStep& step = steps[i++];
        if (step.kind == CalculatorStep::push) {
            stack[depth++] = step.value;
            continue;
        }
        if (step.kind == CalculatorStep::jump) {
            i = step.target;
            continue;
        }
        const double top = stack[depth - 1];
        if (step.kind == CalculatorStep::dup) {
            stack[depth++] = top;
            continue;
        }
        --depth;
        if (step.kind == CalculatorStep::jumpUnlessTrue) {
            if (top == 0)
                i = step.target;
            continue;
        }
        double& under = stack[depth - 1];
        switch (step.kind) {
        case CalculatorStep::add:
            under += top;
            break;
        case CalculatorStep::div:
            // Nothing to divide by gives 0 rather than an infinity.
            under = top == 0 ? 0 : under / top;
            break;
        case CalculatorStep::exp:
            under = std::pow(under, top);
            break;
        case CalculatorStep::le:
            under = under <= top ? 1 : 0;
            break;
        default:
            break;
        }
    }
}

float clampTo(double value, const _t_ZygBounds& bounds)
{
    if (std::isnan(value))
        return bounds.min;
    return static_cast<float>(std::clamp(value, double(bounds.min), double(bounds.max)));
}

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

bool evaluate(const ZygFunction* function, const float* inputs, float* outputs)
{
    const FunctionData* data = s_functions.instance(function);
    if (!data || !inputs || !outputs)
        return false;
    double stack[kMaxStack];
    for (uint32_t i = 0; i < data->inputs; ++i)
        stack[i] = clampTo(inputs[i], data->domain[i]);
    int depth = int(data->inputs);
    if (data->type == kInterpolationFunction) {
        const double power = std::pow(stack[0], double(data->exponent));
        for (uint32_t j = 0; j < data->outputs; ++j)
            stack[j] = data->c0[j] + power * (double(data->c1[j]) - data->c0[j]);
        depth = int(data->outputs);
    } else {
        run(data->steps, stack, depth);
    }
    // Checked programs leave at least the outputs.
    const double* results = stack + depth - data->outputs;
    for (uint32_t j = 0; j < data->outputs; ++j) {
        if (data->hasRange)
            outputs[j] = clampTo(results[j], data->range[j]);
        else
            outputs[j] = std::isnan(results[j]) ? 0.0f : static_cast<float>(results[j]);
    }
    return true;
}

namespace {

// Every port (one for each mask and group drawn) makes linearisation
// functions of its own, most of them alike: the tables of the last few
// functions are kept by what they were made from and shared. Tables
// depend on the samples alone; an interpolation function's samples
// depend on its numbers alone, so one like a kept one is not sampled.
class KeptLinearizations {
public:
    Ref<Linearization> tablesFor(const ZygFunction* function, const FunctionData& data)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        const bool interpolation = data.type == kInterpolationFunction;
        for (size_t k = 0; k < m_kept.size(); ++k) {
            if (interpolation && m_kept[k].interpolation && sameNumbers(m_kept[k].numbers, data))
                return use(k);
        }
        Kept made;
        for (int i = 0; i < 256; ++i) {
            const float x = float(i) / 255.0f;
            evaluate(function, &x, &made.samples[i]);
        }
        for (size_t k = 0; k < m_kept.size(); ++k) {
            if (std::memcmp(m_kept[k].samples, made.samples, sizeof(made.samples)) == 0)
                return use(k);
        }
        made.tables = new Linearization(made.samples);
        made.interpolation = interpolation;
        made.numbers = numbersOf(data);
        if (m_kept.size() == kKept)
            m_kept.pop_back();
        m_kept.insert(m_kept.begin(), std::move(made));
        return m_kept.front().tables;
    }

    void release()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_kept.clear();
        m_kept.shrink_to_fit();
    }

private:
    static constexpr size_t kKept = 4;

    // What an interpolation function of one input and one output is.
    struct Numbers {
        _t_ZygBounds domain;
        _t_ZygBounds range;
        bool hasRange;
        float c0, c1, exponent;
    };
    struct Kept {
        float samples[256];
        bool interpolation = false;
        Numbers numbers{};
        Ref<Linearization> tables;
    };

    static Numbers numbersOf(const FunctionData& data)
    {
        return {data.domain[0], data.range[0], data.hasRange, data.c0[0], data.c1[0], data.exponent};
    }
    static bool sameNumbers(const Numbers& kept, const FunctionData& data)
    {
        const Numbers now = numbersOf(data);
        return kept.domain.min == now.domain.min && kept.domain.max == now.domain.max &&
               kept.hasRange == now.hasRange &&
               (!now.hasRange || (kept.range.min == now.range.min && kept.range.max == now.range.max)) &&
               kept.c0 == now.c0 && kept.c1 == now.c1 && kept.exponent == now.exponent;
    }
    // The most recent first.
    Ref<Linearization> use(size_t k)
    {
        std::rotate(m_kept.begin(), m_kept.begin() + std::ptrdiff_t(k), m_kept.begin() + std::ptrdiff_t(k) + 1);
        return m_kept.front().tables;
    }

    std::mutex m_lock;
    std::vector<Kept> m_kept;
};

// Never destroyed: the engine may stop the library from its own exit-time
// destructor, after the statics made since have been destroyed.
KeptLinearizations& keptLinearizations()
{
    static auto* s_kept = new KeptLinearizations();
    return *s_kept;
}

} // namespace

const Linearization* linearizationOf(const ZygFunction* function)
{
    FunctionData* data = s_functions.instance(function);
    if (!data || data->inputs != 1 || data->outputs != 1)
        return nullptr;
    if (!data->linearization)
        unlessOutOfMemory([&] { data->linearization = keptLinearizations().tablesFor(function, *data); });
    return data->linearization.get();
}

void releaseKeptLinearizations()
{
    keptLinearizations().release();
}

// f(x) = c0 + x^n (c1 - c0) of one input; c0 and c1 hold one value per
// output, 0 and 1 when missing.
ZygFunction* NewFunctionProcedures::NewInterpFunction(uint32_t inputs, const _t_ZygBounds* domain, uint32_t outputs,
                                                      const _t_ZygBounds* range, const ZygInterpFunction_t* function)
{
    if (!function || inputs != 1 || !validDimensions(inputs, domain, outputs))
        return nullptr;
    ZygFunction* made = s_functions.make(kInterpolationFunction, inputs, domain, outputs, range);
    if (FunctionData* data = s_functions.instance(made)) {
        for (uint32_t j = 0; j < outputs; ++j) {
            data->c0[j] = function->c0 ? function->c0[j] : 0.0f;
            data->c1[j] = function->c1 ? function->c1[j] : 1.0f;
        }
        data->exponent = function->n;
    }
    return made;
}

// The inputs are on the stack when the program starts; it must leave at
// least the outputs there.
ZygFunction* NewFunctionProcedures::NewPCFunction(uint32_t inputs, const _t_ZygBounds* domain, uint32_t outputs,
                                                  const _t_ZygBounds* range, const _t_ZygPCFunction* program)
{
    if (!program || !validDimensions(inputs, domain, outputs))
        return nullptr;
    return orOnFailure<ZygFunction*>(nullptr, [&]() -> ZygFunction* {
        BinderVector<CalculatorStep> steps;
        Depth depth = {int(inputs), int(inputs)};
        if (!ProgramCompiler(steps).compile(program, 0, depth) || depth.least < int(outputs))
            return nullptr;
        ZygFunction* made = s_functions.make(kCalculatorFunction, inputs, domain, outputs, range);
        if (FunctionData* data = s_functions.instance(made))
            data->steps = std::move(steps);
        return made;
    });
}

} // namespace zyg
