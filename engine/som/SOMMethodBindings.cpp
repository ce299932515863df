#include "SOMMethodBindings.h"

#include <cstring>

#include "SOMPackageTables.h"

namespace {

// Zero-initialised before any static initialiser runs, so components may
// register from theirs in any order.
const SOMMethodBinding_s* g_bindings[kSOMMethodCount + 1];

enum { kMaxTranslators = 8 };
SOMExceptionTranslator g_translators[kMaxTranslators];

} // namespace

size_t SOMRegisterMethodBindings(const SOMMethodBinding_s* bindings, size_t count)
{
    size_t refused = 0;
    for (size_t i = 0; i < count; ++i) {
        const SOMMethodBinding_s& binding = bindings[i];
        if (!SOMIsMethodId(binding.method) || !binding.entry || !binding.letters) {
            ++refused;
            continue;
        }
        const SOMSignature_s* signature = s_SOMMethodTable[binding.method].signature;
        if (!signature || std::strcmp(signature->letters, binding.letters) != 0) {
            ++refused;
            continue;
        }
        g_bindings[binding.method] = &binding;
    }
    return refused;
}

const SOMMethodBinding_s* SOMGetMethodBinding(int method)
{
    return SOMIsMethodId(method) ? g_bindings[method] : nullptr;
}

void SOMRegisterExceptionTranslator(SOMExceptionTranslator translator)
{
    for (SOMExceptionTranslator& slot : g_translators) {
        if (slot == translator)
            return;
        if (!slot) {
            slot = translator;
            return;
        }
    }
}

bool SOMTranslateCurrentException(SOMErrorInfo_s* error)
{
    for (SOMExceptionTranslator translator : g_translators) {
        if (translator && translator(error))
            return true;
    }
    return false;
}
