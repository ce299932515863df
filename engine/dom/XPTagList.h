// The live list of the elements below a basis node that match a tag name,
// or a namespace URI and local name, with "*" as wildcard. The document
// keeps its lists in a chain and adjusts their counts on every insertion
// and removal of an element instead of recounting.
#ifndef XP_TAG_LIST_H
#define XP_TAG_LIST_H

#include "XPNodeList.h"
#include "XPString.h"

class XPElement;

class XPTagList : public XPNodeList {
public:
    // Tag mode when localName is empty, namespace mode otherwise.
    XPTagList(const XPDocument* document, const XPString& namespaceURI,
              const XPString& localName, const XPString& tagName, const XPNode* basis);
    ~XPTagList() override;

    XPNode* item(uint32_t index) override;
    uint32_t getLength() override { return m_length; }
    virtual XPString getTagName() const { return m_tagName; }
    virtual XPString getLocalName() const { return m_localName; }
    virtual XPString getNamespaceURI() const { return m_namespaceURI; }
    virtual bool doesTagListMatch(const XPString& namespaceURI, const XPString& localName,
                                  const XPString& tagName) const;
    virtual const XPNode* getBasisNode() const { return m_basisNode; }
    virtual XPNode* operator[](uint32_t index) { return item(index); }
    virtual XPTagList* getNextList() const { return m_nextList; }
    virtual XPElement* getNextElementMatchingTagName(bool forward, bool namespaceMode);
    virtual void addElementAndDescendentElements(XPElement* element);
    virtual void removeElementAndDescendentElements(XPElement* element);

    const XPDocument* getXPOwnerDocument() const { return m_document; }
    void setNextList(XPTagList* next) { m_nextList = next; }
    // The basis is going away: the list becomes empty for good instead of
    // pointing at freed memory.
    void detachFromBasis();

private:
    bool isNamespaceMode() const { return !m_localName.empty(); }
    bool elementMatches(const XPElement* element) const;
    uint32_t countBelow(const XPNode* node) const;
    XPElement* findBelowBasis(bool forward) const;
    void clearCache();
    void adjust(XPElement* element, bool added);

    const XPDocument* m_document;
    bool m_allTags;
    bool m_allNamespaces;
    bool m_allLocalNames;
    XPString m_tagName;
    XPString m_localName;
    XPString m_namespaceURI;
    const XPNode* m_basisNode;
    uint32_t m_length;
    uint32_t m_cachedIndex;
    XPElement* m_cachedElement;
    XPTagList* m_nextList;
};

#endif // XP_TAG_LIST_H
