// An intrusive reference count: the object deletes itself when its last
// reference goes. A new object and a copy both start at 0 references.
#ifndef REF_COUNT_OBJ_H
#define REF_COUNT_OBJ_H

#include <cstdint>

class RefCountObj {
public:
    RefCountObj() : m_refCount(0) {}
    RefCountObj(const RefCountObj&) : m_refCount(0) {}
    // The target keeps its own count: references belong to the object.
    RefCountObj& operator=(const RefCountObj&) { return *this; }
    virtual ~RefCountObj() {}

    void AddReference() { ++m_refCount; }
    // Deletes the object when the count reaches 0.
    void RemoveReference();
    bool IsShared() const { return m_refCount > 1; }
    bool Exists() const { return m_refCount > 0; }

private:
    int32_t m_refCount;
};

#endif // REF_COUNT_OBJ_H
