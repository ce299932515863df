// A doubly linked list of untyped pointers. The list owns its nodes, never
// the data. Positions handed out are node pointers (null: no position);
// indices are 1-based. Nodes come from the engine allocator; when one cannot
// be made the adding operation returns null and the list is unchanged.
#ifndef SVG_PTR_LIST_H
#define SVG_PTR_LIST_H

#include <cstdint>

class SVGPtrList {
public:
    struct Node {
        Node* next;
        Node* prev;
        void* data;
    };

    SVGPtrList();
    virtual ~SVGPtrList();

    SVGPtrList(const SVGPtrList&) = delete;
    SVGPtrList& operator=(const SVGPtrList&) = delete;

    uint32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    // Starts at 1 and grows with every node ever added.
    uint32_t GetNextID() const { return m_nextId; }

    void* GetHead() const;
    void* GetTail() const;
    Node* GetHeadPosition() const { return m_head; }
    Node* GetTailPosition() const { return m_tail; }

    // Move pos to the next (previous) node and return that node's data; at
    // the end pos becomes null and the result is null.
    void* GetNext(Node*& pos) const;
    void* GetPrev(Node*& pos) const;
    void* GetAt(const Node* pos) const;
    void SetAt(Node* pos, void* data);

    void* GetNth(unsigned long n) const;
    Node* FindIndex(unsigned long n) const;

    Node* AddHead(void* data);
    Node* AddTail(void* data);
    // A null node means AddHead (AddTail).
    Node* InsertBefore(Node* pos, void* data);
    Node* InsertAfter(Node* pos, void* data);

    // Copies the other list's data pointers, in order, to the head or tail.
    // The copy stops at the first null data pointer.
    void AddHead(const SVGPtrList* other);
    void AddTail(const SVGPtrList* other);

    Node* AddTailIfUnique(void* data);
    // First node from start (included; null: the head) holding data.
    Node* Find(void* data, Node* start = nullptr) const;

    // Unlink and free the node; return its data (null for a null node).
    void* Remove(Node* pos);
    void* RemoveAt(Node* pos);
    void* RemoveHead();
    void* RemoveTail();
    // Frees every node; the next id is kept.
    void RemoveAll();

    typedef bool (*ForEachProc)(void* data, unsigned long index, void* context);
    // Calls fn from the head with 1-based indices until it returns false.
    void ForEach(ForEachProc fn, void* context) const;

    // Copies the data pointers in order into array (byteSize bytes long);
    // false when array is null or too small for the count.
    bool Dump(void** array, unsigned long byteSize) const;

    typedef int (*CompareProc)(const void* left, const void* right);
    // Sorts the data pointers as qsort does (compare receives pointers to
    // the data pointers); a null compare orders by address.
    void Sort(CompareProc compare);

protected:
    Node* NewNode(Node* prev, Node* next, void* data);
    void LinkNode(Node* node);
    void UnlinkNode(Node* node);
    void FreeNode(Node* node);

private:
    Node* m_head;
    Node* m_tail;
    uint32_t m_count;
    uint32_t m_nextId;
};

#endif // SVG_PTR_LIST_H
