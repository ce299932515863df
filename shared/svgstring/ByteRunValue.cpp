#include "ByteRunValue.h"

#include <exception>
#include <new>

HashTableGeneric& ByteRunValue::mPool()
{
    alignas(HashTableGeneric) static unsigned char storage[sizeof(HashTableGeneric)];
    static HashTableGeneric* pool = new (storage) HashTableGeneric;
    return *pool;
}

ByteRunValue::ByteRunValue(uint32_t length, const unsigned char* bytes)
    : ByteRunKey(length, bytes, true)
{
}

ByteRunValue::~ByteRunValue()
{
    HashItem* removed = mPool().Remove(*this);
    // Only this value can be equal to itself in the pool; anything else
    // coming back would be a broken pool, so it is put back untouched.
    if (removed && removed != this)
        mPool().Insert(removed);
}

ByteRunValue* ByteRunValue::FindOrMake(unsigned long length, const unsigned char* bytes)
{
    if (length > 0xFFFFFFFFul || (length > 0 && !bytes))
        throw std::exception();
    const uint32_t n = static_cast<uint32_t>(length);
    const ByteRunKey probe(n, bytes, false);
    if (HashItem* found = mPool().Find(probe))
        return static_cast<ByteRunValue*>(found);
    ByteRunValue* value = new ByteRunValue(n, bytes);
    mPool().Insert(value);
    return value;
}

void ByteRunValue::ValidatePointer(ByteRunValue* value)
{
    if (!value || !value->Exists())
        throw std::exception();
}
