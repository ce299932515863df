/*
 * Prints an entity reference as its expansion and gathers the expansion's text with a loop over
 * the branch.
 */
#include "XPEntityReference.h"

#include "XPBranchWalk.h"
#include "XPCharacterData.h"

XPEntityReference::XPEntityReference(XPDocument* document, const XPString& name)
    : XPContainerNode(document, ENTITY_REFERENCE_NODE, name, XPString(), XPString(), nullptr,
                      nullptr, nullptr, 0)
{
}

XPEntityReference::XPEntityReference(const XPEntityReference& other) = default;

XPEntityReference::~XPEntityReference() = default;

void XPEntityReference::printNode(XPString& output) const
{
    printChildrenThen(output, XPString::emptyNonNullXPString());
}

XPNode* XPEntityReference::cloneNodeShallow() const
{
    return new XPEntityReference(*this);
}

XPString XPEntityReference::expandTextValue() const
{
    // Text children here and in nested references, in document order,
    // without one nested call per level of references.
    XPString text;
    // Passing true at the start steps into this node's own children.
    const XPNode* node = XPNextInBranch(this, this, true);
    while (node) {
        const uint16_t type = node->getXPNodeType();
        if (type == TEXT_NODE)
            text += static_cast<const XPCharacterData*>(node)->getData();
        // Only a reference is entered, so an element child is stepped over together with the text
        // below it. Text a, a nested reference holding b, then text c give abc.
        node = XPNextInBranch(node, this, type == ENTITY_REFERENCE_NODE);
    }
    return text;
}
