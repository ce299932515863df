// An element's attribute map. Attributes enter as light name/value records
// and become XPAttr nodes only when some caller needs a node. Every value
// change the map makes is reported to the owning element through
// XPElement::attributeChangedNS.
#ifndef XP_NAMED_NODE_MAP_H
#define XP_NAMED_NODE_MAP_H

#include <cstdint>
#include <utility>

#include "SOMObject.h"
#include "XPMemory.h"
#include "XPNamespace.h"
#include "XPString.h"

class XPDocument;
class XPElement;
class XPHashIndex;
class XPNode;

// One attribute kept as a record.
struct XPNameValuePair : XPAllocated {
    XPString m_name;                      // qualified name
    const XPNamespace* m_namespace = nullptr;
    bool m_specified = true;
    int16_t m_atomID = -1;                // atom of the local name
    XPString m_value;
};

// An entry of an iteration: a node, or (node null) a record's fields.
struct XPNodeOrNameValuePair : XPNameValuePair {
    XPNode* m_node = nullptr;

    // Fills the record fields from the entry's node.
    void fillNameValuePair(bool withSpecified);
};

class XPNamedNodeMap : public SOMObjectImpl, public XPAllocated {
public:
    explicit XPNamedNodeMap(XPDocument* document);
    // A map with room for `pairs` records in its own block, as the parser
    // makes them: one block for a start tag's attributes, not two.
    static XPNamedNodeMap* createWithRoom(XPDocument* document, int32_t pairs);
    XPNamedNodeMap(XPDocument* document, XPElement* ownerElement);
    // Records copied, nodes deep-cloned; the owner element is left null.
    XPNamedNodeMap(const XPNamedNodeMap& other);
    XPNamedNodeMap& operator=(const XPNamedNodeMap&) = delete;
    ~XPNamedNodeMap() override;

    int getClass() const override { return 5; }
    // A map lives and dies with its element.
    void cleanup() override {}

    virtual XPNode* getNamedItem(const XPString& name);
    virtual XPNode* setNamedItem(XPNode* node);
    virtual XPNode* removeNamedItem(const XPString& name);
    virtual XPNode* item(uint32_t index);
    virtual uint32_t getLength() const;
    virtual XPNode* getNamedItemNS(const XPString& namespaceURI, const XPString& localName);
    virtual XPNode* setNamedItemNS(XPNode* node);
    virtual XPNode* removeNamedItemNS(const XPString& namespaceURI, const XPString& localName);

    XPNode* getXPNamedItemNS_som(const XPString& namespaceURI, const XPString& localName)
    {
        return getNamedItemNS(namespaceURI, localName);
    }
    XPDocument* getOwnerDocument() const { return m_ownerDocument; }
    XPElement* getOwnerElement() const { return m_ownerElement; }
    void normalize();

    XPNode* getXPNamedItem(const XPString& name, bool convert);
    XPNode* getXPNamedItemNS(const XPString& namespaceURI, const XPString& localName,
                             bool convert);
    XPNode* getXPNamedItemNS(ENamespaceType type, ENamespaceVersion version,
                             const XPString& localName, bool convert);
    XPNode* setXPNamedItem(XPNode* node);
    XPNode* setXPNamedItemNS(XPNode* node);
    XPNode* removeXPNamedItem(const XPString& name);
    XPNode* removeXPNamedItemNS(const XPString& namespaceURI, const XPString& localName);
    XPNode* removeXPNamedItemNS(ENamespaceType type, ENamespaceVersion version,
                                const XPString& localName);
    XPNode* itemXP(uint32_t index);

    XPString getXPNamedItemValue(const XPString& name, const XPString* defaultValue) const;
    XPString getXPNamedItemValueNS(ENamespaceType type, ENamespaceVersion version,
                                   const XPString& localName,
                                   const XPString* defaultValue) const;
    bool hasXPNamedItem(const XPString& name) const;
    bool hasXPNamedItemNS(ENamespaceType type, ENamespaceVersion version,
                          const XPString& localName) const;

    void setXPNamedItemValue(const XPString& name, const XPString& value);
    void setXPNamedItemValueNS(ENamespaceType type, ENamespaceVersion version,
                               const XPString& qualifiedName, const XPString& prefix,
                               const XPString& localName, const XPString& value);
    void setXPDefaultNamedItemValueNS(ENamespaceType type, ENamespaceVersion version,
                                      int16_t atomID, const XPString& value);
    // setXPNamedItemValueNS as the parser calls it: the namespace record is
    // resolved and the names come as the shared strings the record keeps
    // (the atom's own string when the name is an atom).
    void setParsedValue(const XPNamespace* ns, const XPString& qualifiedName,
                        const XPString& localName, int16_t localAtom, const XPString& value);
    // Adds a record the caller knows to be new: an attribute without a
    // namespace, of a start tag that repeats no name (the tokenizer
    // rejects that), added before any record in a namespace.
    void appendParsedValue(const XPNamespace* ns, const XPString& name, int16_t localAtom,
                           XPString value)
    {
        // A start tag's map is made with room for all its attributes,
        // before it has an index or an owner to tell: the record just goes
        // in (inline: the parser does this for every attribute).
        if (m_pairCount == m_pairCapacity || m_pairIndex || m_ownerElement) {
            addPair(name, localAtom, ns, true, std::move(value));
            return;
        }
        XPNameValuePair& pair = m_pairs[m_pairCount++];
        pair.m_name = name;
        pair.m_atomID = localAtom;
        pair.m_namespace = ns;
        pair.m_specified = true;
        pair.m_value = std::move(value);
    }

    void setXPOwnerElement(XPElement* element);
    void setXPOwnerDocument(XPDocument* document);

    int32_t findNameValuePair(ENamespaceType type, ENamespaceVersion version,
                              const XPString& name) const;
    int32_t newNameValuePair();
    XPNode* convertToXPNode(int32_t index);
    void convertAllToXPNodes();

    // Iteration support.
    int32_t getPairCount() const { return m_pairCount; }
    const XPNameValuePair& getPair(int32_t index) const { return m_pairs[index]; }
    XPNode* getFirstAttr() const { return m_firstAttr; }
    XPNode* getLastAttr() const { return m_lastAttr; }

private:
    ENamespaceVersion resolveVersion(ENamespaceType type, ENamespaceVersion version) const;
    XPNode* findNodeByName(const XPString& name) const;
    XPNode* findNodeNS(ENamespaceType type, ENamespaceVersion version,
                       const XPString& localName) const;
    XPNode* setItem(XPNode* node, bool namespaceAware);
    XPNode* removeItem(XPNode* node);
    // Appends a record and reports it; nothing when memory runs out.
    void addPair(const XPString& name, int16_t atomID, const XPNamespace* ns, bool specified,
                 XPString value);
    void removePairAt(int32_t index);
    // Where createWithRoom puts the records: right after the map.
    XPNameValuePair* inlinePairs() const;
    // Destroys the records and gives back their array.
    void releasePairs();
    void notifyPair(int32_t index);
    const XPNamespace* namespaceRecord(ENamespaceType type, ENamespaceVersion version) const;

    // Indexes by local name, made once a search would visit more entries
    // than an index costs: an element may carry thousands of attributes and
    // a document type thousands of entities. A failed allocation leaves the
    // map searching entry by entry.
    const XPHashIndex* pairIndex() const;
    const XPHashIndex* nodeIndex() const;
    void dropPairIndex() const;
    void indexPair(int32_t index) const;
    // Files a node under its keys in the node index, or takes it out.
    void fileNode(XPNode* node, bool file) const;
    void linkNode(XPNode* node, XPNode* before);
    void unlinkNode(XPNode* node);
    void replaceNode(XPNode* old, XPNode* node);
    // The only node that `matches` accepts among those filed under the
    // local name, null when none is, or `ambiguous` set when several are
    // (the caller then needs the first in the list's order).
    template <typename Matches>
    XPNode* soleIndexedNode(const char* localName, uint32_t length, Matches&& matches,
                            bool& ambiguous) const;

    XPNameValuePair* m_pairs;
    int32_t m_pairCount;
    int32_t m_pairCapacity;
    XPNode* m_firstAttr;
    XPNode* m_lastAttr;
    XPDocument* m_ownerDocument;
    XPElement* m_ownerElement;
    uint32_t m_nodeCount;
    mutable XPHashIndex* m_pairIndex;
    mutable XPHashIndex* m_nodeIndex;
};

// Hands out a map's records in index order, then its nodes last to first.
class XPNamedNodeMapIterator {
public:
    explicit XPNamedNodeMapIterator(const XPNamedNodeMap* map);
    bool nextNodeOrNameValuePair(XPNodeOrNameValuePair& entry);

private:
    const XPNamedNodeMap* m_map;
    XPNode* m_nextNode;
    int32_t m_nextPair;
};

#endif // XP_NAMED_NODE_MAP_H
