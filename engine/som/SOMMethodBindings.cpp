/*
 * Keeps three static tables, filled by registration calls and read when a method is invoked or an
 * error reported: bindings by method id, exception translators in order of arrival, and message
 * functions by exception id. A failed call passes its exception through the translators into an
 * error record, whose code later selects the message function that words it.
 */
#include "SOMMethodBindings.h"

#include <cstdio>
#include <cstring>

#include "SOMPackageTables.h"
#include "XPString.h"

namespace {

// Zero-initialised before any static initialiser runs, so components may
// register from theirs in any order.
const SOMMethodBinding_s* g_bindings[kSOMMethodCount + 1];

// Slots fill from the front and are not cleared here, so the first null ends the list; a ninth
// distinct translator is not stored.
enum { kMaxTranslators = 8 };
SOMExceptionTranslator g_translators[kMaxTranslators];

SOMExceptionMessageText g_exceptionMessages[kSOMExceptionCount + 1];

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
        // The thunk casts the type-erased entry by these letters, so a mismatch would call the
        // adapter through the wrong function type.
        if (!signature || std::strcmp(signature->letters, binding.letters) != 0) {
            ++refused;
            continue;
        }
        // Stores the address, not a copy: the caller's array must outlive the table. A later
        // record for the same method replaces this one.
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

void SOMRecordCurrentException(SOMErrorInfo_s* error, const char* name)
{
    try {
        // Needs an exception in flight; outside a catch block a bare throw ends in std::terminate.
        throw;
    } catch (const SOMErrorInfo_s& thrown) {
        *error = thrown;
        if (!error->text)
            error->text = name;
    } catch (...) {
        if (!SOMTranslateCurrentException(error)) {
            error->code = kSOMErrorUnexpectedException;
            error->extra = 0;
        }
        // Also replaces the null text that SOMTranslateCodedException leaves.
        error->text = name;
    }
}

void SOMRegisterExceptionMessage(int exception, SOMExceptionMessageText message)
{
    if (SOMIsExceptionId(exception))
        g_exceptionMessages[exception] = message;
}

XPString* SOMExceptionMessage(const SOMErrorInfo_s* error)
{
    if (!error || !(error->code & 0x80000000u))
        return nullptr;
    // Clearing the top bit leaves the row: 0x80000005 gives exception 5.
    const int exception = static_cast<int>(error->code & 0x7FFFFFFFu);
    if (!SOMIsExceptionId(exception) || !g_exceptionMessages[exception])
        return nullptr;
    // The package never throws to its caller: a text that cannot be made
    // is no text.
    try {
        return new XPString(g_exceptionMessages[exception](error));
    } catch (...) {
        return nullptr;
    }
}

XPString SOMUnknownExceptionCodeText(const char* exceptionName, int32_t code)
{
    char text[96];
    // Longer text is cut to 95 characters; a name of up to 69 fits beside even an 11-character
    // code.
    std::snprintf(text, sizeof text, "Unknown %s code: %d", exceptionName, static_cast<int>(code));
    return XPString(text);
}
