#include "UnicodeRun.h"

#include <exception>
#include <new>

UnicodeRun::UnicodeRun(EmptyTag)
    : m_value(ByteRunValue::FindOrMake(0, nullptr))
{
    m_value->AddReference();
}

const UnicodeRun& UnicodeRun::TheEmptyString()
{
    // Never destroyed, like the pool: static objects of other files may
    // make empty runs while the library shuts down.
    alignas(UnicodeRun) static unsigned char storage[sizeof(UnicodeRun)];
    static const UnicodeRun* empty = new (storage) UnicodeRun(EmptyTag());
    return *empty;
}

UnicodeRun::UnicodeRun()
    : m_value(TheEmptyString().m_value)
{
    m_value->AddReference();
}

UnicodeRun::UnicodeRun(unsigned long units, const unsigned short* data)
{
    if (units > 0x7FFFFFFFul)
        throw std::exception();
    m_value = ByteRunValue::FindOrMake(2 * units, reinterpret_cast<const unsigned char*>(data));
    m_value->AddReference();
}

UnicodeRun::UnicodeRun(const UnicodeRun& other)
    : m_value(other.m_value)
{
    m_value->AddReference();
}

UnicodeRun& UnicodeRun::operator=(const UnicodeRun& other)
{
    // Take the new reference first: other may be held only through us.
    other.m_value->AddReference();
    m_value->RemoveReference();
    m_value = other.m_value;
    return *this;
}

UnicodeRun::~UnicodeRun()
{
    m_value->RemoveReference();
}

void UnicodeRun::Clear()
{
    *this = TheEmptyString();
}

const unsigned short* UnicodeRun::Units() const
{
    static const unsigned short nothing = 0;
    return m_value->Length() ? reinterpret_cast<const unsigned short*>(m_value->Data()) : &nothing;
}
