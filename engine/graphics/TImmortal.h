// Storage for an object that is built during static initialisation and
// never destroyed. The library's clean-up at unload runs after every
// static destructor, and still needs the binder client's terminators and
// caches; objects kept here survive until the library's memory goes.
#ifndef TIMMORTAL_H
#define TIMMORTAL_H

#include <new>
#include <utility>

template <class T>
class TImmortal {
public:
    template <class... Args>
    explicit TImmortal(Args&&... args)
    {
        new (m_storage) T(std::forward<Args>(args)...);
    }
    TImmortal(const TImmortal&) = delete;
    TImmortal& operator=(const TImmortal&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};

#endif // TIMMORTAL_H
