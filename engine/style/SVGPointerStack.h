// A stack of untyped pointers that grows four entries at a time.
#ifndef SVG_POINTER_STACK_H
#define SVG_POINTER_STACK_H

#include <cstdint>

#include "XPMemory.h"

class SVGPointerStack : public XPAllocated {
public:
    SVGPointerStack() = default;
    ~SVGPointerStack();
    SVGPointerStack(const SVGPointerStack&) = delete;
    SVGPointerStack& operator=(const SVGPointerStack&) = delete;

    // Throws std::bad_alloc when the stack cannot grow; it is then unchanged.
    void push(const void* entry);
    // Null for an empty stack.
    void* pop();
    void* topOfStack() const;

    uint32_t count() const { return m_count; }
    uint32_t capacity() const { return m_capacity; }

private:
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    void** m_entries = nullptr;
};

#endif // SVG_POINTER_STACK_H
