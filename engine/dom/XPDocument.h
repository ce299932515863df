// The DOM document: owner of everything a tree shares - the host context,
// the document type, the namespace catalogue, the element-factory registry,
// the live tag lists, the chain that keeps detached nodes alive until they
// are collected, and the XML declaration's values. Document classes derive
// from it, install a default factory and register their root-element
// namespace (type 64).
#ifndef XP_DOCUMENT_H
#define XP_DOCUMENT_H

#include <cstdint>

#include "XPContainerNode.h"
#include "XPNamespace.h"
#include "XPRemovedNodeContainer.h"

class XPAttr;
class XPCDATASection;
class XPComment;
class XPDOMImplementation;
class XPDocumentFragment;
class XPDocumentType;
class XPElement;
class XPElementFactory;
class XPEntityReference;
class XPHashtable;
class XPProcessingInstruction;
class XPTagList;
class XPText;

// How an element's branch changed, for the live tag lists.
enum EHowChanged { kElementRemoved = 0, kElementAdded = 1 };

class XPDocument : public XPContainerNode {
public:
    explicit XPDocument(XPContext* context);
    XPDocument(const XPDocument& other);
    ~XPDocument() override;

    using XPNode::cloneXPNode;

    int getClass() const override { return 18; }
    // A document is deleted by its owner, never through a peer release;
    // only a copy made for a framework has no other owner, and goes when
    // the last framework lets go of it.
    void cleanup() override;
    void setOwnedByFrameworks() { m_ownedByFrameworks = true; }
    XPNode* cloneXPNode(bool deep, XPDocument* document) override;
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;

    virtual XPDocumentType* getDoctype() const { return m_doctype; }
    virtual XPDOMImplementation* getImplementation() const { return m_implementation; }
    virtual XPElement* getDocumentElement() const;
    virtual XPElement* createElement(const XPString& tagName);
    virtual XPDocumentFragment* createDocumentFragment();
    virtual XPText* createTextNode(const XPString& data);
    virtual XPComment* createComment(const XPString& data);
    // A text node of type 4 (CDATA section).
    virtual XPText* createCDATASection(const XPString& data);
    virtual XPProcessingInstruction* createProcessingInstruction(const XPString& target,
                                                                 const XPString& data);
    virtual XPAttr* createAttribute(const XPString& name);
    virtual XPEntityReference* createEntityReference(const XPString& name);
    virtual XPTagList* getElementsByTagName(const XPString& tagName);
    virtual XPNode* importNode(XPNode* node, bool deep);
    virtual XPElement* createElementNS(const XPString& namespaceURI,
                                       const XPString& qualifiedName);
    virtual XPAttr* createAttributeNS(const XPString& namespaceURI,
                                      const XPString& qualifiedName);
    virtual XPTagList* getElementsByTagNameNS(const XPString& namespaceURI,
                                              const XPString& localName);
    virtual XPElement* getElementById(const XPString& id);
    virtual XPElementFactory* getXPElementFactory(ENamespaceType type, ENamespaceVersion version,
                                                  const char* name);
    // Hook for the document type's changes of name or identifiers.
    virtual void docTypeChanged() {}
    // Deletes every detached node of the chain that no framework holds.
    virtual void garbageCollect();
    virtual XPString getActualEncoding() const { return m_actualEncoding; }
    virtual XPString getEncoding() const { return m_encoding; }
    virtual int32_t getStandalone() const { return m_standalone; }
    virtual XPString getVersion() const { return m_version; }
    virtual void setActualEncoding(const XPString& encoding) { m_actualEncoding = encoding; }
    virtual void setEncoding(const XPString& encoding) { m_encoding = encoding; }
    virtual void setStandalone(int32_t standalone) { m_standalone = standalone; }
    virtual void setVersion(const XPString& version) { m_version = version; }

    // Context.
    XPContext* getXPContext() const { return m_context; }
    void setXPContext(XPContext* context);

    // Document type: the document owns it.
    XPDocumentType* getXPDoctype() const { return m_doctype; }
    void setDoctype(XPDocumentType* doctype);
    XPElement* getXPDocumentElement() const { return getDocumentElement(); }

    // Factories.
    void setXPElementFactory(XPElementFactory* factory, const XPString& key);
    XPElementFactory* getXPElementFactory(ENamespaceType type, ENamespaceVersion version,
                                          const XPString& name);
    // The factory registered under exactly that key, or null.
    XPElementFactory* findXPElementFactory(const XPString& key) const;
    XPElementFactory* findXPElementFactory(const char* key) const;
    XPElementFactory* getDefaultXPElementFactory() const { return m_defaultFactory; }
    void setDefaultXPElementFactory(XPElementFactory* factory) { m_defaultFactory = factory; }

    // Expands character and entity references against this document's
    // entities, within bounds on nesting, size and work; on failure the
    // text is left as it was and the answer is false.
    bool expandEntities(XPString& text, bool scan) const;

    XPElement* createXPElement(const XPString& tagName) { return createElement(tagName); }
    XPText* createXPTextNode(const XPString& data) { return createTextNode(data); }
    XPElement* getXPElementById(const XPString& id) { return getElementById(id); }

    // Removed-node chain. One spare record is kept for reuse; a node that
    // is made and then inserted, or removed and then deleted, takes it and
    // gives it back. That common case stays inline.
    void createRemovedNodeContainer(XPNode* node)
    {
        if (!node || node->getRemovedNodeContainer())
            return;
        if (XPRemovedNodeContainer* spare = m_spareContainer) {
            m_spareContainer = nullptr;
            spare->initAndAttachContainer(node, &m_removedNodes);
            return;
        }
        registerInNewContainer(node);
    }
    void destroyRemovedNodeContainer(XPNode* node)
    {
        if (!node)
            return;
        XPRemovedNodeContainer* container = node->getRemovedNodeContainer();
        if (!container)
            return;
        // Kept as the spare also while the document is destroyed: each node
        // deleted then was registered just before, and the next one reuses
        // it. The destructor frees the spare after the last node.
        if (!m_spareContainer) {
            container->destroyContainerOfReinstatedNode(false);
            m_spareContainer = container;
        } else {
            container->destroyContainerOfReinstatedNode(true);
        }
    }
    XPRemovedNodeContainer* getRemovedNodeChainHead() { return &m_removedNodes; }

    // Live tag lists.
    XPTagList* findTagList(const XPString& namespaceURI, const XPString& localName,
                           const XPString& tagName, const XPNode* basis) const;
    void addTagList(XPTagList* list);
    // The live list of that query, made and registered when there is none.
    XPTagList* findOrMakeTagList(const XPString& namespaceURI, const XPString& localName,
                                 const XPString& tagName, const XPNode* basis);
    void removeTagList(XPTagList* list);
    // Every element inserted or removed, and every node deleted, reaches
    // these two; most documents have no list, so that test is inline.
    void updateTagLists(XPElement* element, EHowChanged how)
    {
        if (element && m_firstTagList)
            adjustTagLists(element, how);
    }
    XPTagList* getFirstTagList() const { return m_firstTagList; }
    // A node that is going away stops being the basis of any list.
    void detachTagListsFromBasis(const XPNode* basis)
    {
        if (m_firstTagList)
            detachListsFromBasis(basis);
    }

    XPNamespaceCollection* getNamespaceCatalog() const { return m_namespaces; }
    bool isBeingDestructed() const { return m_beingDestroyed; }
    int32_t* getEventDispatchLevelCounter() const { return m_dispatchLevel; }
    bool isDispatchingEvent() const { return m_dispatchLevel && *m_dispatchLevel != 0; }
    // Whether a node of this document was ever given a capture listener.
    // Only then does dispatch walk a target's ancestors before the target:
    // in a deep tree that walk is what a dispatch costs. Never cleared, so
    // a listener removed since costs a walk, never a missed call.
    bool mayHaveCaptureListeners() const { return m_captureListenersAdded; }
    void noteCaptureListener() { m_captureListenersAdded = true; }
    bool isAcceptAny() const { return m_acceptAny; }
    void setAcceptAny(bool acceptAny) { m_acceptAny = acceptAny; }

protected:
    // For a derived document's destructor, which deletes the tree before
    // this part's destructor runs: nodes leaving then can tell the whole
    // document is going.
    void markBeingDestructed() { m_beingDestroyed = true; }

private:
    void registerStandardNamespaces();
    // createRemovedNodeContainer without a spare record.
    void registerInNewContainer(XPNode* node);
    // The walks of updateTagLists and detachTagListsFromBasis.
    void adjustTagLists(XPElement* element, EHowChanged how);
    void detachListsFromBasis(const XPNode* basis);
    const XPNamespace* namespaceForQualifiedName(const XPString& namespaceURI,
                                                 const XPString& prefix,
                                                 ENamespaceType typeWithoutURI);

    XPContext* m_context;
    XPDocumentType* m_doctype;
    XPDOMImplementation* m_implementation;
    XPHashtable* m_factories;
    XPElementFactory* m_defaultFactory;
    XPTagList* m_firstTagList;
    XPNamespaceCollection* m_namespaces;
    XPRemovedNodeContainer m_removedNodes;
    XPRemovedNodeContainer* m_spareContainer;
    bool m_beingDestroyed;
    int32_t* m_dispatchLevel;
    bool m_acceptAny;
    bool m_ownedByFrameworks = false;
    bool m_captureListenersAdded = false;
    XPString m_version;
    XPString m_encoding;
    XPString m_actualEncoding;
    int32_t m_standalone;
};

// Splits a qualified name at its last ":" (no colon: an empty prefix).
void XPSplitQualifiedName(const XPString& qualifiedName, XPString& prefix, XPString& localName);

#endif // XP_DOCUMENT_H
