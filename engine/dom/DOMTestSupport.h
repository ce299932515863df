// Test doubles for the document model's tests: a host context that records
// what it is told, a concrete document with a root-element namespace and
// the base element factory, and an element that records its attribute
// hook. Header only: no part of the library.
#ifndef DOM_TEST_SUPPORT_H
#define DOM_TEST_SUPPORT_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XPContext.h"
#include "XPDOMException.h"
#include "XPDOMImplementation.h"
#include "XPDocument.h"
#include "XPElement.h"
#include "XPElementFactory.h"

namespace domtest {

constexpr const char* kRootURI = "urn:test:root";

class RecordingContext : public XPContext {
public:
    void cleanup() override {}
    void nodeDeleted(XPNode* node) override { deletedNodes.push_back(node); }
    void mapDeleted(XPNamedNodeMap* map) override { deletedMaps.push_back(map); }
    void sibsListDeleted(XPSibsList* list) override { deletedSibsLists.push_back(list); }
    void tagListDeleted(XPTagList* list) override { deletedTagLists.push_back(list); }
    void implementationDeleted(XPDOMImplementation*) override {}
    void cssStyleDeclDeleted(void*) override {}
    void eventListenerRemoved(XPEventListener*) override {}
    XPEventListener* createEventListener(XPNode*, const XPString&, const XPString&) override
    {
        return nullptr;
    }
    XPDOMImplementation* getDOMImplementation() override { return &implementation; }

    XPDOMImplementation implementation;
    std::vector<void*> deletedNodes;
    std::vector<void*> deletedMaps;
    std::vector<void*> deletedSibsLists;
    std::vector<void*> deletedTagLists;
};

// A plain document: root-element namespace kRootURI (type 64, version 1)
// and the base factory as default.
class TestDocument : public XPDocument {
public:
    explicit TestDocument(XPContext* context = nullptr)
        : XPDocument(context)
        , m_factory(this)
    {
        getNamespaceCatalog()->addFamiliarNamespace(XPString::emptyNonNullXPString(),
                                                    XPString(kRootURI),
                                                    kNamespaceTypeRootElement, 1);
        setDefaultXPElementFactory(&m_factory);
    }
    ~TestDocument() override { setDefaultXPElementFactory(nullptr); }

    XPElementFactory& factory() { return m_factory; }

private:
    XPElementFactory m_factory;
};

struct AttributeChange {
    std::string name;
    std::string value;
    bool removed;
    ENamespaceType type;
};

class RecordingElement : public XPElement {
public:
    RecordingElement(XPDocument* document, const char* name)
        : XPElement(document, XPString(name), nullptr, XPString(name), XPString(),
                    document->getNamespaceCatalog()->find(kNamespaceTypeRootElement, 0), 0)
    {
    }
    void attributeChangedNS(const XPNamespace* ns, const XPString& name, const XPString& value,
                            bool removed) override
    {
        changes.push_back({name.c_str(), value.c_str(), removed, ns ? ns->getType() : 0});
    }
    using XPElement::attributeChangedNS;

    std::vector<AttributeChange> changes;
};

inline std::string str(const XPString& text)
{
    return std::string(text.c_str(), text.length());
}

inline std::string markup(const XPNode* node)
{
    XPString out;
    node->printNode(out);
    return str(out);
}

// Runs `action` and answers the DOM code it raised, or -1 when it raised
// nothing.
template <typename Action>
int domCode(Action&& action)
{
    try {
        action();
    } catch (const XPDOMException& e) {
        return e.getCode();
    }
    return -1;
}

} // namespace domtest

#endif // DOM_TEST_SUPPORT_H
