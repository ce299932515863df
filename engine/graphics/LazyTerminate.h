// Caches that hold binder objects register a terminator so that the binder
// client can flush them all when it stops (Terminate) or abandon them when
// the binder has already gone (Kill). Terminators are static objects: each
// links itself at the front of LazyTerminate::fList when it is constructed
// and unlinks itself when it is destroyed.
#ifndef LAZY_TERMINATE_H
#define LAZY_TERMINATE_H

#include "DoubleLinkedList.h"

class LazyTerminate : public double_linked_list_element<LazyTerminate> {
public:
    LazyTerminate() { linkAtFront(fList); }
    ~LazyTerminate() override = default;

    virtual bool Initialize() { return true; }
    virtual void Terminate() {}
    virtual void Kill() {}

    // Initialize on every terminator from the front; at the first refusal
    // the ones before it are terminated again and the answer is false.
    static bool InitializeAll();
    static void TerminateAll();
    static void KillAll();

    static double_linked_list<LazyTerminate> fList;
};

#endif // LAZY_TERMINATE_H
