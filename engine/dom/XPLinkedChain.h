// Singly linked chains whose links own their successors. A destructor that
// simply deleted its successor would recurse as deep as the chain is long,
// and input (a processing instruction's pseudo-attributes, a node's
// listeners) can make a chain longer than the stack allows.
#ifndef XP_LINKED_CHAIN_H
#define XP_LINKED_CHAIN_H

// Deletes `first` and every link after it, one at a time, and sets `first`
// to null. Each link's own `next` is cleared before it is deleted, so its
// destructor finds no chain of its own to delete.
template <class Link>
void XPDeleteChain(Link*& first, Link* Link::*next)
{
    Link* link = first;
    first = nullptr;
    while (link) {
        Link* after = link->*next;
        link->*next = nullptr;
        delete link;
        link = after;
    }
}

#endif // XP_LINKED_CHAIN_H
