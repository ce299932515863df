// The bound members of the method table. The package tables are static and
// know nothing of the classes that implement them; each component that
// implements classes registers, at load, one record per method it binds:
// the method id, the signature letters of the member it binds, and a
// generated adapter that calls the member (see SOMCallThunks.h).
#ifndef SOM_METHOD_BINDINGS_H
#define SOM_METHOD_BINDINGS_H

#include <cstddef>
#include <cstdint>

#include "SOMRecords.h"

// An adapter of one signature, stored type-erased; the call thunk of that
// signature casts it back to the adapter type its letters name.
typedef void (*SOMBoundEntry)(void);

struct SOMMethodBinding_s {
    int32_t method;
    const char* letters;  // result first, as in the signature records
    SOMBoundEntry entry;
};

// Installs the bindings. A record whose method id is out of range or whose
// letters differ from the method row's signature is refused (the method
// stays unbound, and invoke reports it as not found). Answers the
// number of records refused.
size_t SOMRegisterMethodBindings(const SOMMethodBinding_s* bindings, size_t count);
// The binding of a method, or null.
const SOMMethodBinding_s* SOMGetMethodBinding(int method);

// Fills a failed call's error record.
inline void SOMSetError(SOMErrorInfo_s* error, uint32_t code, int32_t extra, const char* text)
{
    error->code = code;
    error->extra = extra;
    error->text = text;
}

// Typed exceptions of the components: called inside a catch block for an
// exception the package does not know; a translator rethrows it, and when
// it is of its own type fills the error record and answers true.
typedef bool (*SOMExceptionTranslator)(SOMErrorInfo_s* error);
void SOMRegisterExceptionTranslator(SOMExceptionTranslator translator);
// Runs the translators on the exception being handled; false when none
// knew it.
bool SOMTranslateCurrentException(SOMErrorInfo_s* error);
// Fills the error record of a failed package call from the exception being
// handled: a thrown record is copied (a null text becomes `name`), a typed
// exception translated, anything else is an unexpected exception; typed
// and unexpected exceptions always carry `name` (the method or class).
void SOMRecordCurrentException(SOMErrorInfo_s* error, const char* name);
// The translator of an exception class that carries a code (getCode()):
// the record names the exception row `id` and holds the code as its extra
// information.
template <typename Exception, int id>
bool SOMTranslateCodedException(SOMErrorInfo_s* error)
{
    try {
        throw;
    } catch (const Exception& exception) {
        error->code = static_cast<uint32_t>(kSOMErrorTypedException) + id;
        error->extra = exception.getCode();
        error->text = nullptr;
        return true;
    } catch (...) {
        return false;
    }
}

// The texts of typed exceptions. The exception table is static data and
// cannot name the classes behind it, so each row that has a message
// function points at SOMExceptionMessage, and the component that owns the
// exception class registers the text itself at load.
class XPString;
typedef XPString (*SOMExceptionMessageText)(const SOMErrorInfo_s* error);
// Exception ids outside the table are ignored; a later registration
// replaces an earlier one.
void SOMRegisterExceptionMessage(int exception, SOMExceptionMessageText message);
// The message function of the table rows: a new string with the registered
// text of the error's exception, or null while its class has registered
// none (the caller then names the exception instead).
XPString* SOMExceptionMessage(const SOMErrorInfo_s* error);
// The text of a code that an exception class has no text of its own for:
// "Unknown <name> code: <code>".
XPString SOMUnknownExceptionCodeText(const char* exceptionName, int32_t code);

#endif // SOM_METHOD_BINDINGS_H
