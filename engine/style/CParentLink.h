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
};

#endif // C_PARENT_LINK_H
