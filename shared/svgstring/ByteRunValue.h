// An interned, reference-counted byte run. Equal runs share one value in a
// process-wide pool, so copying and comparing pooled texts costs a count.
#ifndef BYTE_RUN_VALUE_H
#define BYTE_RUN_VALUE_H

#include "ByteRunKey.h"
#include "HashTableGeneric.h"
#include "RefCountObj.h"

class ByteRunValue : public ByteRunKey, public RefCountObj {
public:
    // The pooled value holding these bytes, made when there is none. The
    // caller takes the reference (a new value starts at a count of 0).
    static ByteRunValue* FindOrMake(unsigned long length, const unsigned char* bytes);
    // Throws std::exception unless the value is alive.
    static void ValidatePointer(ByteRunValue* value);

    // Every live value. Reached through a function and never destroyed, so
    // that runs held by static objects can be made and released at any
    // point of library start-up and shutdown.
    static HashTableGeneric& mPool();

    ~ByteRunValue() override;

private:
    ByteRunValue(uint32_t length, const unsigned char* bytes);
};

#endif // BYTE_RUN_VALUE_H
