// The text of a failed call's error record, for bindings that show it.
#include "SOMPackage.h"

#include <cstdio>
#include <cstring>

#include "SOMFrameworks.h"
#include "SOMPackageTables.h"
#include "XPString.h"
#include "XPStringVariant.h"

namespace {

// How a text uses the record's extra number. kExtraPlusOne is for parameter positions, which are
// stored from 0 and shown from 1: code 13 with extra 0 reads "Parameter 1 must not be null".
enum ArgumentUse { kNoNumber, kExtra, kExtraPlusOne };

// The two fields must agree: a format with %d needs kExtra or kExtraPlusOne, and one without needs
// kNoNumber, because the compiler cannot check a format taken from a table.
struct RuntimeText {
    const char* format;
    ArgumentUse use;
};

// Runtime codes 1 to 19.
const RuntimeText kRuntimeTexts[] = {
    {"Unknown error", kNoNumber},
    {"Wrong number of parameters, %d expected", kExtra},
    {"Parameter type mismatch: %d", kExtraPlusOne},
    {"Unexpected return value type", kNoNumber},
    {"Unregistered framework ID: %d", kExtra},
    {"Invalid or stale handle: %d", kExtra},
    {"'this' object has wrong type", kNoNumber},
    {"'this' object is destroyed or uninitialized", kNoNumber},
    {"Invalid method ID: %d", kExtra},
    {"Invalid class ID: %d", kExtra},
    {"Method or parameter value not implemented", kNoNumber},
    {"Method not found", kNoNumber},
    {"Parameter %d must not be null", kExtraPlusOne},
    {"Invalid value for parameter %d", kExtraPlusOne},
    {"Internal error CINTERFACE_INVALID_ARG %d", kExtraPlusOne},
    {"Negative size: %d", kExtra},
    {"No constructor", kNoNumber},
    {"Stack overflow", kNoNumber},
    {"Security exception", kNoNumber},
};

void formatRuntime(const SOMErrorInfo_s& error, char* buffer, size_t size)
{
    const uint32_t code = error.code;
    // Row 0 belongs to code 1, so code 19 reads the last row and code 20 falls through to the
    // generic text. A new row has to go at the end, or the codes after it change their texts.
    if (code >= 1 && code <= sizeof kRuntimeTexts / sizeof kRuntimeTexts[0]) {
        const RuntimeText& text = kRuntimeTexts[code - 1];
        switch (text.use) {
        case kNoNumber:
            std::snprintf(buffer, size, "%s", text.format);
            break;
        case kExtra:
            std::snprintf(buffer, size, text.format, error.extra);
            break;
        case kExtraPlusOne:
            // Added as unsigned because an extra of 2147483647 would overflow a signed int, which
            // is undefined.
            std::snprintf(buffer, size, text.format, static_cast<int>(static_cast<unsigned>(error.extra) + 1u));
            break;
        }
    } else if (code == kSOMErrorUnexpectedException) {
        std::snprintf(buffer, size, "Unexpected exception");
    } else {
        std::snprintf(buffer, size, "ErrorCode=%d ExtraInfo=%d", static_cast<int>(code), error.extra);
    }
}

// The exception row's message function, when it has one: a new XPString.
typedef XPString* (*SOMExceptionMessageProc)(const SOMErrorInfo_s* error);

} // namespace

// Splits an error record into exception id and code and, if asked, makes its text in the
// framework's encoding. Each out pointer may be null. On true with a text, the caller owns the
// string variant and must release it.
bool SOMGetErrorMessage(int framework, const SOMErrorInfo_s* error, int* exception, int* code,
                        SOMVariant_s* text)
{
    // No error, no answer: the out parameters stay as they were.
    if (!error || error->code == 0)
        return false;
    // The top bit marks a typed exception and the low 31 bits hold its id. Code 0x80000001 with
    // extra 8 gives exception 1 and code 8; a plain runtime code 5 gives exception 0 and code 5.
    const bool typed = (error->code & 0x80000000u) != 0;
    const int exceptionId = static_cast<int>(error->code & 0x7FFFFFFFu);
    if (code)
        *code = typed ? error->extra : static_cast<int>(error->code);
    if (exception)
        *exception = typed ? exceptionId : 0;
    if (!text)
        return true;

    char buffer[128];
    XPString* answer = nullptr;
    if (typed && SOMIsExceptionId(exceptionId) && s_SOMExceptionTable[exceptionId].messageFunction) {
        const SOMExceptionMessageProc message =
            reinterpret_cast<SOMExceptionMessageProc>(s_SOMExceptionTable[exceptionId].messageFunction);
        // The answer is a new string that belongs to this function. A null answer is allowed and
        // falls through to the exception's name.
        answer = message(error);
    }
    if (answer) {
        const bool made = answer->toStringVariant(text, kSOMStringUTF8);
        // Deleted before the result is tested, so both ways out free it.
        delete answer;
        if (!made)
            return false;
        SOMConvertStringForFramework(framework, text);
        return true;
    }
    // Without a text of the exception's own (its class registered none),
    // the exception is named.
    if (!typed) {
        formatRuntime(*error, buffer, sizeof buffer);
    } else if (SOMIsExceptionId(exceptionId)) {
        const char* name = s_SOMExceptionTable[exceptionId].name;
        // A name over 31 characters is cut to 28 plus three dots, so it takes up 31 at most and
        // the number in brackets still fits the buffer.
        if (std::strlen(name) > 31)
            std::snprintf(buffer, sizeof buffer, "%.28s...[%d]", name, error->extra);
        else
            std::snprintf(buffer, sizeof buffer, "%s[%d]", name, error->extra);
    } else {
        // The id has no row in the table, so the number stands in for the name and the caller is
        // told exception 0; the code keeps the extra.
        std::snprintf(buffer, sizeof buffer, "Exception%d[%d]", exceptionId, error->extra);
        if (exception)
            *exception = 0;
    }
    if (!SOMMakeStringVariantUTF8(text, buffer, -1))
        return false;
    SOMConvertStringForFramework(framework, text);
    return true;
}
