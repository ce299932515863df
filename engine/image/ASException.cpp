/*
 * Turns codec errors into C++ exceptions; the internal-inconsistency path prints its location
 * before raising through the same function.
 */
#include "ASException.h"

#include <cstdio>

#include "DCTErrors.h"

void ASRaiseException(int32_t errorNumber, ASErrorClass errorClass)
{
    throw ASException{errorNumber, errorClass};
}

void ASCantHappenCalled(const char* file, long line)
{
    std::fprintf(stderr, "BUG at %s line %ld\n", file, line);
    ASRaiseException(kDCTErrorCantHappen, ASErrorClass::Format);
}
