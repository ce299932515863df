// An intrusive doubly linked list: the elements carry the links, the list
// only its first element and a count. New elements go to the front. An
// element unlinks itself when it is destroyed.
#ifndef DOUBLE_LINKED_LIST_H
#define DOUBLE_LINKED_LIST_H

#include <cstdint>

template <class T>
class double_linked_list_element;

template <class T>
class double_linked_list {
public:
    constexpr double_linked_list() = default;
    double_linked_list(const double_linked_list&) = delete;
    double_linked_list& operator=(const double_linked_list&) = delete;

    T* first() const { return static_cast<T*>(m_first); }
    uint32_t count() const { return m_count; }
    bool isEmpty() const { return m_first == nullptr; }

    // Abandons every element without touching it: for elements whose
    // memory has gone with the library that gave it out.
    void forget()
    {
        m_first = nullptr;
        m_count = 0;
    }

private:
    friend class double_linked_list_element<T>;

    double_linked_list_element<T>* m_first = nullptr;
    uint32_t m_count = 0;
};

template <class T>
class double_linked_list_element {
public:
    // The links are kept as this base, not as T: an element unlinks itself
    // here, after T's part is gone.
    virtual ~double_linked_list_element() { unlink(); }

    double_linked_list_element(const double_linked_list_element&) = delete;
    double_linked_list_element& operator=(const double_linked_list_element&) = delete;

    T* next() const { return static_cast<T*>(m_next); }
    T* previous() const { return static_cast<T*>(m_previous); }
    double_linked_list<T>* owningList() const { return m_list; }

    // Puts the element at the front of the list (leaving any list it was in).
    void linkAtFront(double_linked_list<T>& list)
    {
        unlink();
        m_next = list.m_first;
        m_previous = nullptr;
        if (m_next)
            m_next->m_previous = this;
        list.m_first = this;
        ++list.m_count;
        m_list = &list;
    }

    void unlink()
    {
        if (!m_list)
            return;
        if (m_previous)
            m_previous->m_next = m_next;
        else if (m_list->m_first == this)
            m_list->m_first = m_next;
        if (m_next)
            m_next->m_previous = m_previous;
        if (m_list->m_count > 0)
            --m_list->m_count;
        m_next = nullptr;
        m_previous = nullptr;
        m_list = nullptr;
    }

protected:
    double_linked_list_element() = default;

private:
    double_linked_list_element* m_next = nullptr;
    double_linked_list_element* m_previous = nullptr;
    double_linked_list<T>* m_list = nullptr;
};

#endif // DOUBLE_LINKED_LIST_H
