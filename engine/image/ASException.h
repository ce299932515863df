// How the JPEG codec stops: every refusal raises an ASException carrying
// the error's number (an index of DCTErrStrTab) and its class, and the file
// layer catches it around each operation. Nothing the codec reads can stop
// the process: an internal inconsistency is reported on standard error and
// then raised like bad data.
#ifndef AS_EXCEPTION_H
#define AS_EXCEPTION_H

#include <cstdint>

// What kind of failure an error is; the file layer tells memory apart from
// everything else.
enum class ASErrorClass : int32_t {
    Memory,       // an allocation failed
    Source,       // the bytes ended (or the source failed) too early
    Format,       // the bytes are not a JPEG the codec accepts
    Unsupported,  // a valid JPEG of a kind the codec does not decode
};

struct ASException {
    int32_t errorNumber;
    ASErrorClass errorClass;
};

[[noreturn]] void ASRaiseException(int32_t errorNumber, ASErrorClass errorClass);

// Writes "BUG at <file> line <line>" to standard error and raises the
// internal-inconsistency error (format class).
[[noreturn]] void ASCantHappenCalled(const char* file, long line);

#define AS_CANT_HAPPEN() ASCantHappenCalled(__FILE__, __LINE__)

#endif // AS_EXCEPTION_H
