// One link of the chain that drawing a use element builds for each element
// of its instance tree: the element that acts as parent for inheritance,
// and the next link. Value code only reads the chain; rendering makes it.
#ifndef C_PARENT_LINK_H
#define C_PARENT_LINK_H

class SVGTraitElement;

struct CParentLink {
    SVGTraitElement* parent;
    // Rendering's own word; nothing here reads it.
    void* renderingData;
    const CParentLink* next;
    // Set where the chain from here on only repeats the tree: each next
    // link names the parent of the element before it. A walk may then go
    // on along the parents instead (and so take the ends that walks along
    // the parents remember).
    bool followsTree = false;
};

#endif // C_PARENT_LINK_H
