/*
 * Implements the list on two pairs of helpers: NewNode and LinkNode make and attach a node,
 * UnlinkNode and FreeNode detach and release it. Adding or removing a single node goes through
 * such a pair, which keeps the head, the tail and the count in step. A new node is given its
 * neighbours at creation, so linking only has to point those neighbours, or the list ends, back at
 * it. Sort moves the data between nodes and leaves the links alone.
 */
#include "SVGPtrList.h"

#include <cstdlib>

#include "XPMemory.h"

SVGPtrList::SVGPtrList() : m_head(nullptr), m_tail(nullptr), m_count(0), m_nextId(1) {}

SVGPtrList::~SVGPtrList()
{
    RemoveAll();
}

void* SVGPtrList::GetHead() const
{
    return m_head != nullptr ? m_head->data : nullptr;
}

void* SVGPtrList::GetTail() const
{
    return m_tail != nullptr ? m_tail->data : nullptr;
}

void* SVGPtrList::GetNext(Node*& pos) const
{
    if (pos == nullptr)
        return nullptr;
    // pos moves before the data is read. A null result can therefore mean the end or a node
    // holding null, and only pos tells the two apart.
    pos = pos->next;
    return pos != nullptr ? pos->data : nullptr;
}

void* SVGPtrList::GetPrev(Node*& pos) const
{
    if (pos == nullptr)
        return nullptr;
    pos = pos->prev;
    return pos != nullptr ? pos->data : nullptr;
}

void* SVGPtrList::GetAt(const Node* pos) const
{
    return pos != nullptr ? pos->data : nullptr;
}

void SVGPtrList::SetAt(Node* pos, void* data)
{
    if (pos != nullptr)
        pos->data = data;
}

SVGPtrList::Node* SVGPtrList::FindIndex(unsigned long n) const
{
    // With three nodes, n = 0 and n = 4 give null, while n = 3 takes two steps from the head.
    if (n == 0 || n > m_count)
        return nullptr;
    Node* node = m_head;
    for (unsigned long i = 1; i < n && node != nullptr; ++i)
        node = node->next;
    return node;
}

void* SVGPtrList::GetNth(unsigned long n) const
{
    return GetAt(FindIndex(n));
}

SVGPtrList::Node* SVGPtrList::NewNode(Node* prev, Node* next, void* data)
{
    // The raw allocation runs no constructor, so all three fields are set by hand below.
    Node* node = static_cast<Node*>(svg_malloc(sizeof(Node)));
    if (node == nullptr)
        return nullptr;
    node->prev = prev;
    node->next = next;
    node->data = data;
    // The node counts from here on, though nothing in the list points at it yet. A caller that
    // gets a non-null node must pass it to LinkNode.
    ++m_count;
    ++m_nextId;
    return node;
}

// Expects node->prev and node->next to be adjacent nodes of this list, with null standing for the
// matching end.
void SVGPtrList::LinkNode(Node* node)
{
    if (node->prev != nullptr)
        node->prev->next = node;
    else
        m_head = node;
    if (node->next != nullptr)
        node->next->prev = node;
    else
        m_tail = node;
}

void SVGPtrList::UnlinkNode(Node* node)
{
    if (node->prev != nullptr)
        node->prev->next = node->next;
    else
        m_head = node->next;
    if (node->next != nullptr)
        node->next->prev = node->prev;
    else
        m_tail = node->prev;
    node->prev = nullptr;
    node->next = nullptr;
}

void SVGPtrList::FreeNode(Node* node)
{
    svg_free(node);
    --m_count;
}

SVGPtrList::Node* SVGPtrList::AddHead(void* data)
{
    Node* node = NewNode(nullptr, m_head, data);
    if (node != nullptr)
        LinkNode(node);
    return node;
}

SVGPtrList::Node* SVGPtrList::AddTail(void* data)
{
    Node* node = NewNode(m_tail, nullptr, data);
    if (node != nullptr)
        LinkNode(node);
    return node;
}

SVGPtrList::Node* SVGPtrList::InsertBefore(Node* pos, void* data)
{
    if (pos == nullptr)
        return AddHead(data);
    Node* node = NewNode(pos->prev, pos, data);
    if (node != nullptr)
        LinkNode(node);
    return node;
}

SVGPtrList::Node* SVGPtrList::InsertAfter(Node* pos, void* data)
{
    if (pos == nullptr)
        return AddTail(data);
    Node* node = NewNode(pos, pos->next, data);
    if (node != nullptr)
        LinkNode(node);
    return node;
}

void SVGPtrList::AddHead(const SVGPtrList* other)
{
    if (other == nullptr)
        return;
    // Inserting each before the old head keeps the other list's order. The
    // walk is bounded by the count it started with, so copying a list into
    // itself ends.
    Node* oldHead = m_head;
    uint32_t remaining = other->m_count;
    Node* pos = other->m_head;
    for (void* data = other->GetAt(pos); data != nullptr && remaining > 0;
         data = other->GetNext(pos), --remaining) {
        // A failed allocation ends the copy but keeps the nodes already inserted.
        if (InsertBefore(oldHead, data) == nullptr)
            return;
    }
}

void SVGPtrList::AddTail(const SVGPtrList* other)
{
    if (other == nullptr)
        return;
    // When other is this list, each AddTail lengthens the chain being walked, so only this
    // starting count stops the loop: [a, b] ends as [a, b, a, b].
    uint32_t remaining = other->m_count;
    Node* pos = other->m_head;
    for (void* data = other->GetAt(pos); data != nullptr && remaining > 0;
         data = other->GetNext(pos), --remaining) {
        if (AddTail(data) == nullptr)
            return;
    }
}

SVGPtrList::Node* SVGPtrList::AddTailIfUnique(void* data)
{
    // Compares pointer values from the head, so the cost grows with the list. A null result can
    // only mean that no node could be made.
    Node* node = Find(data, nullptr);
    return node != nullptr ? node : AddTail(data);
}

SVGPtrList::Node* SVGPtrList::Find(void* data, Node* start) const
{
    for (Node* node = (start != nullptr ? start : m_head); node != nullptr; node = node->next) {
        if (node->data == data)
            return node;
    }
    return nullptr;
}

void* SVGPtrList::Remove(Node* pos)
{
    if (pos == nullptr)
        return nullptr;
    // The data is read first because FreeNode releases the node that holds it.
    void* data = pos->data;
    UnlinkNode(pos);
    FreeNode(pos);
    return data;
}

void* SVGPtrList::RemoveAt(Node* pos)
{
    return Remove(pos);
}

void* SVGPtrList::RemoveHead()
{
    return Remove(m_head);
}

void* SVGPtrList::RemoveTail()
{
    return Remove(m_tail);
}

void SVGPtrList::RemoveAll()
{
    Node* node = m_head;
    while (node != nullptr) {
        // The link is read before its node is freed. UnlinkNode is not needed here, since head,
        // tail and count are reset together afterwards.
        Node* next = node->next;
        svg_free(node);
        node = next;
    }
    m_head = nullptr;
    m_tail = nullptr;
    m_count = 0;
}

// fn must not remove the node after the one it is given, because the walk already holds that
// pointer. The index counts visits, so removals do not renumber it.
void SVGPtrList::ForEach(ForEachProc fn, void* context) const
{
    if (fn == nullptr)
        return;
    unsigned long index = 1;
    // The next node is taken first so that fn may remove the node it is given.
    for (Node* node = m_head; node != nullptr; ++index) {
        Node* next = node->next;
        if (!fn(node->data, index, context))
            return;
        node = next;
    }
}

bool SVGPtrList::Dump(void** array, unsigned long byteSize) const
{
    // The division rounds down to whole pointers: with 8-byte pointers, 15 bytes are room for one.
    if (array == nullptr || byteSize / sizeof(void*) < m_count)
        return false;
    unsigned long i = 0;
    for (Node* node = m_head; node != nullptr; node = node->next)
        array[i++] = node->data;
    return true;
}

namespace {

int compareAddresses(const void* left, const void* right)
{
    // Compared, not subtracted: a 64-bit difference does not fit an int.
    const uintptr_t a = reinterpret_cast<uintptr_t>(*static_cast<void* const*>(left));
    // qsort passes the addresses of array slots, so one dereference yields the stored pointer.
    const uintptr_t b = reinterpret_cast<uintptr_t>(*static_cast<void* const*>(right));
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Node positions held by callers stay valid but may refer to different data afterwards. Elements
// that compare equal end up in no particular order, as qsort is not stable.
void SVGPtrList::Sort(CompareProc compare)
{
    if (m_count == 0)
        return;
    // If this fails, both the order and the next id stay as they were.
    void** array = static_cast<void**>(svg_malloc(sizeof(void*) * m_count));
    if (array == nullptr)
        return;
    Dump(array, sizeof(void*) * m_count);
    std::qsort(array, m_count, sizeof(void*), compare != nullptr ? compare : compareAddresses);
    // The sorted pointers go back into the existing nodes, so a failing
    // allocation cannot lose data halfway; the ids advance as if every node
    // had been made anew.
    uint32_t i = 0;
    for (Node* node = m_head; node != nullptr; node = node->next)
        node->data = array[i++];
    m_nextId += m_count;
    svg_free(array);
}
