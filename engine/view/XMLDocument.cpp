/*
 * Gives each plain XML document, new or copied, an element factory of its own and enters the empty
 * namespace in its catalog, so that both constructors end in the same state.
 */
#include "XMLDocument.h"

#include "XPElementFactory.h"
#include "XPNamespace.h"

XMLDocument::XMLDocument(XPContext* context)
    : XPDocument(context)
{
    setUpVocabulary();
}

XMLDocument::XMLDocument(const XMLDocument& other)
    : XPDocument(other)
{
    // The copy needs its own factory, since each destructor deletes the one it holds.
    setUpVocabulary();
}

XMLDocument::~XMLDocument()
{
    // The base's teardown must find no factory that is already gone.
    setDefaultXPElementFactory(nullptr);
    delete m_factory;
}

void XMLDocument::setUpVocabulary()
{
    m_factory = new XPElementFactory(this);
    setDefaultXPElementFactory(m_factory);
    getNamespaceCatalog()->addFamiliarNamespace(XPString::emptyNonNullXPString(),
                                                XPString::emptyNonNullXPString(),
                                                kNamespaceTypeRootElement, 1);
}

void XMLDocument::cleanup()
{
    // After this call the document may be gone, so the caller must not use it again without
    // holding a reference.
    if (!hasPeers())
        delete this;
}

XPNode* XMLDocument::cloneNodeShallow() const
{
    return new XMLDocument(*this);
}
