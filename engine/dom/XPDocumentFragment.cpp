/*
 * Builds a fragment on the generic container: printing writes the children with nothing of the
 * fragment's own after them, and cloning goes through the copy constructor.
 */
#include "XPDocumentFragment.h"

#include "XPDocument.h"

namespace {

const XPNamespace* rootElementNamespaceOf(XPDocument* document)
{
    // Without a document there is no catalog to ask, so the namespace is null.
    return document ? document->getNamespaceCatalog()->find(kNamespaceTypeRootElement, 0)
                    : nullptr;
}

} // namespace

XPDocumentFragment::XPDocumentFragment(XPDocument* document)
    : XPContainerNode(document, DOCUMENT_FRAGMENT_NODE, XPString("#document-fragment"),
                      XPString(), XPString(), rootElementNamespaceOf(document), nullptr,
                      nullptr, 0)
{
}

XPDocumentFragment::XPDocumentFragment(const XPDocumentFragment& other) = default;

XPDocumentFragment::~XPDocumentFragment() = default;

void XPDocumentFragment::printNode(XPString& output) const
{
    printChildrenThen(output, XPString::emptyNonNullXPString());
}

XPNode* XPDocumentFragment::cloneNodeShallow() const
{
    return new XPDocumentFragment(*this);
}
