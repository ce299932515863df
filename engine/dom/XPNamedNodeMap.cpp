/*
 * Keeps the attributes of an element, or the entities and notations of a document type, in two
 * forms at once: compact name and value records in an array, and nodes in a list linked through
 * their sibling pointers. Values are read and written in whichever form holds the name, while a
 * request for a node turns the record into one and drops the record. Each form gets a hash index
 * on local names once it has eight entries, and without an index the searches walk the entries.
 * Changes made here to records, and attribute nodes set or removed, are reported to the owner
 * element.
 */
#include "XPNamedNodeMap.h"

#include <cstring>
#include <new>
#include <utility>

#include "XPAtom.h"
#include "XPAttr.h"
#include "XPContext.h"
#include "XPDOMException.h"
#include "XPDocument.h"
#include "XPElement.h"
#include "XPGrowth.h"
#include "XPHashIndex.h"
#include "XPSiblingChain.h"

namespace {

// Entries a plain search visits before an index pays for itself.
constexpr uint32_t kIndexedFrom = 8;

// A view into the buffer of an XPString, owning nothing. The string must outlive the piece, so a
// temporary string must be kept in a variable first, as fileNode does.
struct Piece {
    const char* text;
    uint32_t length;
    bool operator==(const Piece& other) const
    {
        return length == other.length && std::memcmp(text, other.text, length) == 0;
    }
};

// The part of a name after its last colon: the key of both indexes.
Piece localPiece(const XPString& name)
{
    // For "xlink:href" the start walks back from 10 to 6, where the character before it is the
    // colon, and the piece is the four characters "href". Without a colon it reaches 0 and the
    // piece is the whole name.
    const char* text = name.c_str();
    const uint32_t length = name.length();
    uint32_t start = length;
    while (start > 0 && text[start - 1] != ':')
        --start;
    return Piece{text + start, length - start};
}

// Used for local names. When the name holds no colon this gives the same key as localPiece without
// the walk back, so both kinds of look-up meet the same index entries.
Piece wholePiece(const XPString& name)
{
    return Piece{name.c_str(), name.length()};
}

uint32_t hashOf(const Piece& piece)
{
    return XPHashIndex::hash(piece.text, piece.length);
}

bool containsColon(const XPString& name)
{
    return name.find(':', 0) != XPString::npos;
}

// Cuts at the last colon as localPiece does, but gives a string of its own for the atom table.
XPString localPartOf(const XPString& name)
{
    const XPString::size_type colon = name.rfind(':');
    return colon == XPString::npos ? name : name.substr(colon + 1);
}

// True when name is localName or ends with ":" followed by localName.
bool nameHasLocalPart(const XPString& name, const XPString& localName)
{
    if (name == localName)
        return true;
    // With the name "xlink:href" and the local name "href", n is 4 and start is 6: the character
    // at 5 is a colon and the rest compares equal. "xhref" fails, since the character before
    // "href" is an "x". The length test keeps start at 1 or more, so start - 1 stays inside the
    // name.
    const XPString::size_type n = localName.length();
    if (name.length() < n + 1)
        return false;
    const XPString::size_type start = name.length() - n;
    return name.c_str()[start - 1] == ':' && name.compare(start, n, localName) == 0;
}

// Attributes without namespace: the anonymous namespace for attribute
// nodes, the root-element vocabulary for element nodes, or no record.
bool isWithoutNamespace(const XPNode* node)
{
    if (!node->getNamespace())
        return true;
    switch (node->getXPNodeType()) {
    case ATTRIBUTE_NODE:
        return node->isInAnonymousNamespace();
    case ELEMENT_NODE:
        return node->isInAnyRootElementNamespace();
    // Other nodes, such as entities and notations, count as having no namespace just when they
    // carry no record.
    default:
        return false;
    }
}

// Records without a namespace of their own are stored with the anonymous namespace, while
// findNameValuePair takes the unbound type to mean a search by qualified name. Callers that search
// by namespace therefore map the type here first, or they would get the wrong kind of search.
ENamespaceType recordSearchType(ENamespaceType type)
{
    return type == kNamespaceTypeUnbound ? kNamespaceTypeAnonymous : type;
}

// Gives null for a null node as well as for an entity or notation, so callers can test the result
// once and skip the steps that concern attributes.
XPAttr* asAttr(XPNode* node)
{
    return node && node->getXPNodeType() == ATTRIBUTE_NODE ? static_cast<XPAttr*>(node) : nullptr;
}

// The atom's own string when the name is an atom: records then share it.
XPString atomicName(const XPString& name)
{
    const int16_t atom = XPAtom::stringID(name);
    return atom != XPAtom::kNotAnAtom ? XPAtom::atom(atom) : name;
}

} // namespace

XPNamedNodeMap::XPNamedNodeMap(XPDocument* document)
    : XPNamedNodeMap(document, nullptr)
{
}

XPNamedNodeMap::XPNamedNodeMap(XPDocument* document, XPElement* ownerElement)
    : m_pairs(nullptr)
    , m_pairCount(0)
    , m_pairCapacity(0)
    , m_firstAttr(nullptr)
    , m_lastAttr(nullptr)
    , m_ownerDocument(document)
    , m_ownerElement(ownerElement)
    , m_nodeCount(0)
    , m_pairIndex(nullptr)
    , m_nodeIndex(nullptr)
{
}

// Puts the map and room for its records in one block, so that filling it up to that number needs
// no further allocation for the array. A map that outgrows the room moves its records to a
// separate array in newNameValuePair.
XPNamedNodeMap* XPNamedNodeMap::createWithRoom(XPDocument* document, int32_t pairs)
{
    if (pairs <= 0)
        return new XPNamedNodeMap(document);
    const std::size_t bytes =
        sizeof(XPNamedNodeMap) + static_cast<std::size_t>(pairs) * sizeof(XPNameValuePair);
    void* block = svg_malloc(bytes);
    if (!block)
        throw std::bad_alloc();
    // The block is the map's own: deleting the map frees it whole.
    auto* map = ::new (block) XPNamedNodeMap(document);
    XPNameValuePair* records = map->inlinePairs();
    // Every slot is constructed, not just those soon to be used: newNameValuePair hands out slots
    // to be assigned to, and releasePairs destroys as many as the capacity says.
    for (int32_t i = 0; i < pairs; ++i)
        ::new (records + i) XPNameValuePair();
    map->m_pairs = records;
    map->m_pairCapacity = pairs;
    return map;
}

// The address right behind the map object. It holds records only for a map made by createWithRoom;
// for others the address serves merely for the comparison in releasePairs and must not be read.
XPNameValuePair* XPNamedNodeMap::inlinePairs() const
{
    static_assert(sizeof(XPNamedNodeMap) % alignof(XPNameValuePair) == 0,
                  "records follow the map aligned");
    return reinterpret_cast<XPNameValuePair*>(
        reinterpret_cast<char*>(const_cast<XPNamedNodeMap*>(this)) + sizeof(XPNamedNodeMap));
}

// The two kinds of storage end differently: inline records are destroyed in place, because their
// memory is part of the map's block, and a separate array is deleted. A map without an array holds
// null, for which delete[] does nothing. The record count is left alone, since newNameValuePair
// calls this while its records live on in the new array.
void XPNamedNodeMap::releasePairs()
{
    if (m_pairs == inlinePairs()) {
        for (int32_t i = 0; i < m_pairCapacity; ++i)
            m_pairs[i].~XPNameValuePair();
    } else {
        delete[] m_pairs;
    }
    m_pairs = nullptr;
    m_pairCapacity = 0;
}

// Copies the records and clones the nodes. The copy starts without an owner element, and until
// setXPOwnerElement is called its changes are reported to nobody. The indexes are not copied,
// because the node index holds pointers to the other map's nodes; they are built again when a
// search wants them.
XPNamedNodeMap::XPNamedNodeMap(const XPNamedNodeMap& other)
    : SOMObjectImpl(other)
    , m_pairs(nullptr)
    , m_pairCount(0)
    , m_pairCapacity(0)
    , m_firstAttr(nullptr)
    , m_lastAttr(nullptr)
    , m_ownerDocument(other.m_ownerDocument)
    , m_ownerElement(nullptr)
    , m_nodeCount(0)
    , m_pairIndex(nullptr)
    , m_nodeIndex(nullptr)
{
    if (other.m_pairCount > 0) {
        m_pairs = new XPNameValuePair[other.m_pairCount];
        // The capacity is exactly the number of records, so the next record added to the copy
        // makes the array grow.
        m_pairCapacity = other.m_pairCount;
        for (int32_t i = 0; i < other.m_pairCount; ++i)
            m_pairs[i] = other.m_pairs[i];
        m_pairCount = other.m_pairCount;
    }
    for (XPNode* node = other.m_firstAttr; node; node = node->getXPNextSibling()) {
        XPNode* clone = node->cloneXPNode(true, nullptr);
        if (!clone)
            continue;
        // The map owns its nodes: they must not wait in the removed chain.
        if (XPDocument* document = clone->getXPOwnerDocument())
            document->destroyRemovedNodeContainer(clone);
        linkNode(clone, nullptr);
    }
}

XPNamedNodeMap::~XPNamedNodeMap()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    // The context is told while the map is still whole, before its indexes, nodes and records go.
    if (getExternalContextData()) {
        if (m_ownerDocument && m_ownerDocument->getXPContext())
            m_ownerDocument->getXPContext()->mapDeleted(this);
        setExternalContextData(nullptr);
    }
    delete m_pairIndex;
    delete m_nodeIndex;
    XPNode* node = m_firstAttr;
    // The list is emptied before its nodes are deleted, and each node loses its sibling links and
    // its owner element first, so it dies without pointing at a neighbour already freed. The next
    // node has to be read before the links are cleared.
    m_firstAttr = m_lastAttr = nullptr;
    while (node) {
        XPNode* next = node->getXPNextSibling();
        node->setSiblings(nullptr, nullptr);
        if (XPAttr* attribute = asAttr(node))
            attribute->setXPOwnerElement(nullptr);
        delete node;
        node = next;
    }
    releasePairs();
}

// The caller wants a node, so a record of that name is converted. The look-ups by namespace, by
// index and for removal do the same.
XPNode* XPNamedNodeMap::getNamedItem(const XPString& name)
{
    return getXPNamedItem(name, true);
}

namespace {

// The maps of a document type (the only maps without an element) belong to
// it alone: a script that put an attribute in one could free it behind the
// map's back, and one that moved an entity between them would link it into
// two lists. Engine code fills them through the XP forms.
void refuseScriptChanges(const XPNamedNodeMap& map)
{
    if (!map.getOwnerElement())
        XPCheckErr::ThrowDOMException(NO_MODIFICATION_ALLOWED_ERR);
}

} // namespace

XPNode* XPNamedNodeMap::setNamedItem(XPNode* node)
{
    refuseScriptChanges(*this);
    return setXPNamedItem(node);
}

XPNode* XPNamedNodeMap::removeNamedItem(const XPString& name)
{
    refuseScriptChanges(*this);
    return removeXPNamedItem(name);
}

XPNode* XPNamedNodeMap::item(uint32_t index)
{
    return itemXP(index);
}

uint32_t XPNamedNodeMap::getLength() const
{
    // Conversion takes the record away once its node is linked, so an attribute is counted in one
    // form and the sum counts it once.
    return static_cast<uint32_t>(m_pairCount) + m_nodeCount;
}

XPNode* XPNamedNodeMap::getNamedItemNS(const XPString& namespaceURI, const XPString& localName)
{
    return getXPNamedItemNS(namespaceURI, localName, true);
}

XPNode* XPNamedNodeMap::setNamedItemNS(XPNode* node)
{
    refuseScriptChanges(*this);
    return setXPNamedItemNS(node);
}

XPNode* XPNamedNodeMap::removeNamedItemNS(const XPString& namespaceURI,
                                          const XPString& localName)
{
    refuseScriptChanges(*this);
    return removeXPNamedItemNS(namespaceURI, localName);
}

// Only nodes need this: a record keeps its value as a single string and has no child nodes to
// merge.
void XPNamedNodeMap::normalize()
{
    for (XPNode* node = m_firstAttr; node; node = node->getXPNextSibling())
        XPNode::normalizeAtLevel(node->getXPFirstChild(), false);
}

ENamespaceVersion XPNamedNodeMap::resolveVersion(ENamespaceType type,
                                                 ENamespaceVersion version) const
{
    // Version 0 asks for the highest version the document's catalog knows for the type, or 1 when
    // there is no document. Other versions pass unchanged, among them -1, which the searches read
    // as a match for every version.
    if (version != 0)
        return version;
    if (!m_ownerDocument)
        return 1;
    return m_ownerDocument->getNamespaceCatalog()->findHighestNamespaceVersion(type);
}

// The result is null without a document. A record stored with a null namespace can still be read
// by its qualified name, but convertToXPNode refuses to make a node of it.
const XPNamespace* XPNamedNodeMap::namespaceRecord(ENamespaceType type,
                                                   ENamespaceVersion version) const
{
    if (!m_ownerDocument)
        return nullptr;
    return m_ownerDocument->getNamespaceCatalog()->getNamespace(recordSearchType(type), version);
}

// --- Indexes -------------------------------------------------------------------

const XPHashIndex* XPNamedNodeMap::pairIndex() const
{
    // The index is made by the first search that finds eight or more records; with seven this
    // returns null and the caller walks the array. Null also comes back when memory runs out, so
    // each caller must have a plain search to fall back on.
    if (m_pairIndex || static_cast<uint32_t>(m_pairCount) < kIndexedFrom)
        return m_pairIndex;
    m_pairIndex = new (std::nothrow) XPHashIndex();
    // indexPair drops the whole index when an insertion fails, so the loop has to test the pointer
    // again on each round.
    for (int32_t i = 0; m_pairIndex && i < m_pairCount; ++i)
        indexPair(i);
    return m_pairIndex;
}

// Files the record's position in the array under the local part of its name. Without an index
// there is nothing to do, as pairIndex files all records when it builds one. A failed insertion
// removes the index, because one that lacks a record would report a held name as missing.
void XPNamedNodeMap::indexPair(int32_t index) const
{
    if (m_pairIndex
        && !m_pairIndex->insert(hashOf(localPiece(m_pairs[index].m_name)), static_cast<XPHashIndex::Value>(index)))
        dropPairIndex();
}

void XPNamedNodeMap::dropPairIndex() const
{
    delete m_pairIndex;
    m_pairIndex = nullptr;
}

// A node is filed under the local part of its name and, when it differs,
// under its local name (a node made by name alone may keep a colon there).
const XPHashIndex* XPNamedNodeMap::nodeIndex() const
{
    // Once made, the index stays in use even if the node count falls below eight again. As with
    // the records, a null result sends the caller to a plain walk.
    if (m_nodeIndex || m_nodeCount < kIndexedFrom)
        return m_nodeIndex;
    m_nodeIndex = new (std::nothrow) XPHashIndex();
    for (XPNode* node = m_firstAttr; m_nodeIndex && node; node = node->getXPNextSibling())
        fileNode(node, true);
    return m_nodeIndex;
}

// Adds the node to the index, or takes it out when file is false. The keys are worked out from the
// node's present names both times, so removal succeeds only while those names are the ones it was
// filed under.
void XPNamedNodeMap::fileNode(XPNode* node, bool file) const
{
    if (!m_nodeIndex)
        return;
    const XPString name = node->getNodeName();
    const XPString local = node->getLocalName();
    const Piece keys[2] = {localPiece(name), wholePiece(local)};
    // A node named "xlink:href" with the local name "href" has two equal keys and gets one entry.
    // One whose name and local name are both "a:b" is filed under "b" and under "a:b". An empty
    // local name is not filed, which is why look-ups by an empty local name avoid the index.
    const int keyCount = !local.empty() && !(keys[1] == keys[0]) ? 2 : 1;
    const auto value = reinterpret_cast<XPHashIndex::Value>(node);
    bool done = true;
    for (int i = 0; done && i < keyCount; ++i)
        done = file ? m_nodeIndex->insert(hashOf(keys[i]), value)
                    : m_nodeIndex->remove(hashOf(keys[i]), value);
    // Out of memory, or a node whose name changed under the index (it cannot
    // be found by its old keys, and no pointer to it may stay behind): the
    // index goes, and the map searches its nodes one by one until it is
    // made again.
    if (!done) {
        delete m_nodeIndex;
        m_nodeIndex = nullptr;
    }
}

// Updates list, count and index together; going round it would leave them at odds. The owner
// element and the document's chain of removed nodes are the caller's business, here as in
// unlinkNode and replaceNode.
void XPNamedNodeMap::linkNode(XPNode* node, XPNode* before)
{
    XPInsertSibling(m_firstAttr, m_lastAttr, node, before);
    ++m_nodeCount;
    fileNode(node, true);
}

void XPNamedNodeMap::unlinkNode(XPNode* node)
{
    fileNode(node, false);
    XPReplaceSibling(m_firstAttr, m_lastAttr, node, nullptr);
    --m_nodeCount;
}

// The new node takes the old one's place in the list, so the order and the count stay as they
// were.
void XPNamedNodeMap::replaceNode(XPNode* old, XPNode* node)
{
    fileNode(old, false);
    XPReplaceSibling(m_firstAttr, m_lastAttr, old, node);
    fileNode(node, true);
}

// Answers from the index when at most one node matches. Candidates come in no useful order, so two
// different matches make the answer ambiguous and the caller must walk the list to find the first.
// A null result that is not ambiguous is final: no node matches. The node index must exist when
// this is called.
template <typename Matches>
XPNode* XPNamedNodeMap::soleIndexedNode(const char* localName, uint32_t length, Matches&& matches,
                                        bool& ambiguous) const
{
    XPNode* found = nullptr;
    ambiguous = false;
    nodeIndex()->forEach(XPHashIndex::hash(localName, length), [&](XPHashIndex::Value value) {
        XPNode* node = reinterpret_cast<XPNode*>(value);
        // A node filed under two keys can turn up twice if their hashes are equal; meeting it
        // again must not count as a second match.
        if (node == found || !matches(node))
            return true;
        if (found) {
            ambiguous = true;
            return false;
        }
        found = node;
        return true;
    });
    return ambiguous ? nullptr : found;
}

// --- Records ---------------------------------------------------------------------

int32_t XPNamedNodeMap::findNameValuePair(ENamespaceType type, ENamespaceVersion version,
                                          const XPString& name) const
{
    // With the unbound type the name is compared as a whole, prefix included, and the version
    // plays no part.
    const bool byQualifiedName = type == kNamespaceTypeUnbound;
    if (byQualifiedName && !pairIndex()) {
        // The usual case, a few records looked up by name: the first equal
        // one is the earliest.
        for (int32_t i = 0; i < m_pairCount; ++i) {
            if (m_pairs[i].m_name == name)
                return i;
        }
        return -1;
    }
    if (!byQualifiedName) {
        // A local name has no colon. Without this test a record whose whole name is "a:b" would
        // match the local name "a:b".
        if (containsColon(name))
            return -1;
        version = resolveVersion(type, version);
    }

    // Candidates come in any order: the earliest record wins, or with
    // version -1 the highest version and then the earliest record.
    int32_t best = -1;
    ENamespaceVersion bestVersion = 0;
    const auto consider = [&](int32_t i) {
        const XPNameValuePair& pair = m_pairs[i];
        // The index is keyed by local part, so "href" and "xlink:href" are candidates for each
        // other and the full names still have to be compared.
        if (byQualifiedName) {
            if (pair.m_name == name && (best < 0 || i < best))
                best = i;
            return;
        }
        if (!pair.m_namespace || pair.m_namespace->getType() != type)
            return;
        const ENamespaceVersion pairVersion = pair.m_namespace->getVersion();
        if (version > 0 && pairVersion != version)
            return;
        if (!nameHasLocalPart(pair.m_name, name))
            return;
        // With version -1 and matching records at 2 (version 1), 5 (version 3) and 7 (version 3),
        // position 5 wins in whatever order they come: the higher version beats 2, and the lower
        // position beats 7. With one exact version the lowest position decides alone.
        const bool better = best < 0
            || (version == -1 ? pairVersion > bestVersion || (pairVersion == bestVersion && i < best)
                              : i < best);
        if (better) {
            best = i;
            bestVersion = pairVersion;
        }
    };
    if (const XPHashIndex* index = pairIndex()) {
        // Both pieces give the local part: a qualified name has to be cut, while the local name
        // was found above to hold no colon.
        const Piece key = byQualifiedName ? localPiece(name) : wholePiece(name);
        index->forEach(hashOf(key), [&](XPHashIndex::Value value) {
            consider(static_cast<int32_t>(value));
            return true;
        });
    } else {
        for (int32_t i = 0; i < m_pairCount; ++i)
            consider(i);
    }
    return best;
}

// Appends a record without looking for an equal one, so the caller must have searched both forms
// first. When no slot can be had the map stays as it was and the element hears nothing.
void XPNamedNodeMap::addPair(const XPString& name, int16_t atomID, const XPNamespace* ns,
                             bool specified, XPString value)
{
    const int32_t index = newNameValuePair();
    if (index < 0)
        return;
    XPNameValuePair& pair = m_pairs[index];
    pair.m_name = name;
    pair.m_atomID = atomID;
    pair.m_namespace = ns;
    pair.m_specified = specified;
    pair.m_value = std::move(value);
    // The record is complete and indexed before the element is told, because the hook may call
    // back into this map. The reference to the record must not be used after that call.
    indexPair(index);
    notifyPair(index);
}

int32_t XPNamedNodeMap::newNameValuePair()
{
    if (m_pairCount == m_pairCapacity) {
        // A capacity of zero means that no further growth is possible and is treated like a failed
        // allocation: the old array stays in place and -1 is returned.
        const uint32_t capacity =
            XPGrownCapacity(static_cast<uint32_t>(m_pairCapacity), INT32_MAX);
        XPNameValuePair* grown = capacity ? new (std::nothrow) XPNameValuePair[capacity] : nullptr;
        if (!grown)
            return -1;
        // Each record keeps its position, so the entries of the record index stay valid when the
        // array moves.
        for (int32_t i = 0; i < m_pairCount; ++i)
            grown[i] = std::move(m_pairs[i]);
        releasePairs();
        m_pairs = grown;
        m_pairCapacity = static_cast<int32_t>(capacity);
    }
    // Slots past the count are always fresh: made so, or cleared when a
    // record left (removePairAt).
    return m_pairCount++;
}

void XPNamedNodeMap::removePairAt(int32_t index)
{
    // The later records move down: their index entries would be wrong.
    dropPairIndex();
    // Shifting keeps the records in order: removing 1 of four copies 2 to 1 and 3 to 2. The last
    // slot is then cleared, so that it is fresh for newNameValuePair and holds on to no strings.
    for (int32_t i = index; i + 1 < m_pairCount; ++i)
        m_pairs[i] = m_pairs[i + 1];
    --m_pairCount;
    m_pairs[m_pairCount] = XPNameValuePair();
}

void XPNamedNodeMap::notifyPair(int32_t index)
{
    if (!m_ownerElement)
        return;
    // Copies: the hook may change this map and move its records.
    const XPNamespace* ns = m_pairs[index].m_namespace;
    const XPString name = m_pairs[index].m_name;
    const XPString value = m_pairs[index].m_value;
    // The last argument tells a removed attribute (true) from one that was set (false). The index
    // may be stale once the hook returns, so callers do nothing more with it.
    m_ownerElement->attributeChangedNS(ns, name, value, false);
}

// Turns a record into an attribute node at the head of the list. On failure it returns null and
// the record stays, its value still readable. An index of -1 is accepted, so the result of
// findNameValuePair can be passed straight in. The element is not notified here, since the
// attribute merely changes its form.
XPNode* XPNamedNodeMap::convertToXPNode(int32_t index)
{
    if (index < 0 || index >= m_pairCount || !m_ownerDocument)
        return nullptr;
    const XPNameValuePair pair = m_pairs[index];
    // A record whose namespace is unknown here cannot name its node.
    if (!pair.m_namespace)
        return nullptr;

    XPAttr* attribute = nullptr;
    // The document may refuse the name by throwing. That must not reach a caller who only looked
    // something up, so it is answered as not found.
    try {
        attribute = m_ownerDocument->createAttributeNS(pair.m_namespace->getURI(), pair.m_name);
    } catch (const XPDOMException&) {
        return nullptr;
    }
    if (!attribute)
        return nullptr;
    attribute->setValue(pair.m_value);
    if (!pair.m_specified)
        attribute->clearSpecified();

    linkNode(attribute, m_firstAttr);
    attribute->setXPOwnerElement(m_ownerElement);
    m_ownerDocument->destroyRemovedNodeContainer(attribute);
    removePairAt(index);
    return attribute;
}

void XPNamedNodeMap::convertAllToXPNodes()
{
    // Going from the last record to the first, with each node linked at the head, leaves the nodes
    // in the order of the records: of 0, 1 and 2, node 2 is linked first, then 1 before it, then
    // 0. Removing from the end also leaves the positions still to be visited unchanged.
    for (int32_t i = m_pairCount - 1; i >= 0; --i)
        convertToXPNode(i);
    // Records that could not become nodes keep the array.
    if (m_pairCapacity != 0 && m_pairCount == 0)
        releasePairs();
}

XPNode* XPNamedNodeMap::findNodeByName(const XPString& name) const
{
    const auto matches = [&](const XPNode* node) { return node->isNodeNameEqual(name); };
    if (nodeIndex()) {
        bool ambiguous;
        const Piece key = localPiece(name);
        XPNode* node = soleIndexedNode(key.text, key.length, matches, ambiguous);
        // Null is a full answer here too: when the index knows no match, walking the list would
        // find none.
        if (!ambiguous)
            return node;
    }
    for (XPNode* node = m_firstAttr; node; node = node->getXPNextSibling()) {
        if (matches(node))
            return node;
    }
    return nullptr;
}

XPNode* XPNamedNodeMap::findNodeNS(ENamespaceType type, ENamespaceVersion version,
                                   const XPString& localName) const
{
    if (containsColon(localName))
        return nullptr;
    version = resolveVersion(type, version);
    // The unbound type asks for nodes without a namespace, which may carry no record at all. For
    // other types a record of the same type is needed, and version -1 accepts each of its
    // versions.
    const auto matches = [&](const XPNode* node) {
        if (!node->isLocalNameEqual(localName))
            return false;
        if (type == kNamespaceTypeUnbound)
            return isWithoutNamespace(node);
        const XPNamespace* ns = node->getNamespace();
        return ns && ns->getType() == type && (version == -1 || ns->getVersion() == version);
    };
    if (nodeIndex() && !localName.empty()) {
        bool ambiguous;
        XPNode* node = soleIndexedNode(localName.c_str(), localName.length(), matches, ambiguous);
        if (!ambiguous)
            return node;
    }
    // The first match, or with version -1 the first of the highest version.
    XPNode* kept = nullptr;
    for (XPNode* node = m_firstAttr; node; node = node->getXPNextSibling()) {
        if (!matches(node))
            continue;
        // The unbound type returns at once whatever the version, because its matches may have a
        // null namespace that the comparison below would follow. In that comparison a node
        // replaces the kept one only with a strictly higher version, so of versions 1, 3 and 3 the
        // second node is returned.
        if (version != -1 || type == kNamespaceTypeUnbound)
            return node;
        if (!kept || node->getNamespace()->getVersion() > kept->getNamespace()->getVersion())
            kept = node;
    }
    return kept;
}

// Nodes are searched before records. With convert false a name held as a record gives null;
// hasXPNamedItem is the way to ask about both forms without creating a node.
XPNode* XPNamedNodeMap::getXPNamedItem(const XPString& name, bool convert)
{
    if (XPNode* node = findNodeByName(name))
        return node;
    if (!convert)
        return nullptr;
    return convertToXPNode(findNameValuePair(kNamespaceTypeUnbound, 1, name));
}

XPNode* XPNamedNodeMap::getXPNamedItemNS(const XPString& namespaceURI,
                                         const XPString& localName, bool convert)
{
    if (containsColon(localName))
        return nullptr;
    const auto matches = [&](const XPNode* node) {
        if (!node->isLocalNameEqual(localName))
            return false;
        if (!namespaceURI.empty())
            return node->isNamespaceURIEqual(namespaceURI);
        switch (node->getXPNodeType()) {
        case ATTRIBUTE_NODE:
            return node->isInAnonymousNamespace();
        case ELEMENT_NODE:
            return node->isInAnyRootElementNamespace();
        default:
            return node->isNamespaceURIEqual(namespaceURI);
        }
    };
    XPNode* found = nullptr;
    // Starting as ambiguous makes the walk below run when there is no index. It is skipped only
    // when the index gave a definite answer, null included.
    bool ambiguous = true;
    if (nodeIndex() && !localName.empty())
        found = soleIndexedNode(localName.c_str(), localName.length(), matches, ambiguous);
    for (XPNode* node = m_firstAttr; ambiguous && node; node = node->getXPNextSibling()) {
        if (matches(node)) {
            found = node;
            ambiguous = false;
        }
    }
    if (found)
        return found;
    if (!convert || !m_ownerDocument)
        return nullptr;
    const XPNamespace* ns = m_ownerDocument->getNamespaceCatalog()->find(namespaceURI);
    if (!ns)
        return nullptr;
    return convertToXPNode(findNameValuePair(ns->getType(), ns->getVersion(), localName));
}

XPNode* XPNamedNodeMap::getXPNamedItemNS(ENamespaceType type, ENamespaceVersion version,
                                         const XPString& localName, bool convert)
{
    if (containsColon(localName))
        return nullptr;
    if (XPNode* node = findNodeNS(type, version, localName))
        return node;
    if (!convert)
        return nullptr;
    // The node search above takes the type as given, since findNodeNS knows the unbound type,
    // while the record search needs it mapped to the anonymous one.
    return convertToXPNode(findNameValuePair(recordSearchType(type), version, localName));
}

// Puts a node in the map and returns the node it replaces, or null when there was none. The
// refusals come before the first change, so a call that throws leaves the map as it was.
XPNode* XPNamedNodeMap::setItem(XPNode* node, bool namespaceAware)
{
    if (!node)
        return nullptr;
    // Only nodes that can never hang in a tree live in a map: the map's
    // list reuses the sibling links a tree node needs for itself.
    // An element's attributes are attribute nodes only: an entity set
    // there would be owned by two maps, its document type's and this one.
    const uint16_t nodeType = node->getXPNodeType();
    const bool declaration = nodeType == ENTITY_NODE || nodeType == NOTATION_NODE;
    if (nodeType != ATTRIBUTE_NODE && (m_ownerElement || !declaration))
        XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);
    XPAttr* attribute = asAttr(node);
    if (node->getXPOwnerDocument() != m_ownerDocument
        && static_cast<XPNode*>(m_ownerDocument) != node)
        XPCheckErr::ThrowDOMException(WRONG_DOCUMENT_ERR);
    if (attribute && attribute->getXPOwnerElement())
        XPCheckErr::ThrowDOMException(INUSE_ATTRIBUTE_ERR);
    // An element whose own branch the attribute's value holds would end up
    // owning itself.
    if (attribute && m_ownerElement && m_ownerElement->hangsBelow(attribute))
        XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);

    // The look-up converts, so a record of the same key becomes a node that can be replaced and
    // handed back. Otherwise the map could hold the name as a record and as a node.
    XPNode* old;
    const XPNamespace* ns = node->getNamespace();
    if (namespaceAware && ns)
        old = getXPNamedItemNS(ns->getType(), ns->getVersion(), node->getLocalName(), true);
    else
        old = getXPNamedItem(node->getNodeName(), true);
    // Already held under its own key (an entity added twice, an attribute
    // of a map without element): replacing it by itself would register it
    // as detached while the map still links it.
    if (old == node)
        return nullptr;

    if (old) {
        replaceNode(old, node);
        if (XPAttr* oldAttribute = asAttr(old)) {
            oldAttribute->setXPOwnerElement(nullptr);
            oldAttribute->setSpecified();
        }
        // The element hears of the old attribute as removed before it hears of the new one as set.
        // By then the list already holds the new node, so a hook that looks into the map finds the
        // new state.
        if (m_ownerElement)
            m_ownerElement->attributeChangedNS(old->getNamespace(), old->getNodeName(),
                                               old->getNodeValue(), true);
        if (attribute) {
            attribute->setXPOwnerElement(m_ownerElement);
            if (m_ownerElement)
                m_ownerElement->attributeChangedNS(node->getNamespace(), node->getNodeName(),
                                                   node->getNodeValue(), false);
        }
        if (m_ownerDocument) {
            // The two nodes change places: the new one is now owned by the map and leaves the
            // document's removed nodes, while the old one, which nothing links any more, joins
            // them.
            m_ownerDocument->destroyRemovedNodeContainer(node);
            m_ownerDocument->createRemovedNodeContainer(old);
        }
        return old;
    }

    linkNode(node, m_firstAttr);
    if (attribute) {
        attribute->setXPOwnerElement(m_ownerElement);
        // An attribute that is merely a default is added without telling the element.
        if (m_ownerElement && attribute->getSpecified())
            m_ownerElement->attributeChangedNS(node->getNamespace(), node->getNodeName(),
                                               node->getNodeValue(), false);
    }
    if (m_ownerDocument)
        m_ownerDocument->destroyRemovedNodeContainer(node);
    return nullptr;
}

XPNode* XPNamedNodeMap::setXPNamedItem(XPNode* node)
{
    return setItem(node, false);
}

XPNode* XPNamedNodeMap::setXPNamedItemNS(XPNode* node)
{
    return setItem(node, true);
}

// Takes a node out and returns it. Null, the result of a look-up that found nothing, raises
// NOT_FOUND_ERR. The node is unlinked before the element is told, so the hook no longer finds it
// in the map, and the document then keeps it among its removed nodes.
XPNode* XPNamedNodeMap::removeItem(XPNode* node)
{
    if (!node)
        XPCheckErr::ThrowDOMException(NOT_FOUND_ERR);
    unlinkNode(node);
    if (XPAttr* attribute = asAttr(node)) {
        if (m_ownerElement)
            m_ownerElement->attributeChangedNS(node->getNamespace(), node->getNodeName(),
                                               node->getNodeValue(), true);
        attribute->setXPOwnerElement(nullptr);
        attribute->setSpecified();
    }
    if (m_ownerDocument)
        m_ownerDocument->createRemovedNodeContainer(node);
    return node;
}

XPNode* XPNamedNodeMap::removeXPNamedItem(const XPString& name)
{
    // The look-up converts a record first, because the caller is to receive the removed attribute
    // as a node.
    return removeItem(getXPNamedItem(name, true));
}

XPNode* XPNamedNodeMap::removeXPNamedItemNS(const XPString& namespaceURI,
                                            const XPString& localName)
{
    return removeItem(getXPNamedItemNS(namespaceURI, localName, true));
}

XPNode* XPNamedNodeMap::removeXPNamedItemNS(ENamespaceType type, ENamespaceVersion version,
                                            const XPString& localName)
{
    return removeItem(getXPNamedItemNS(type, version, localName, true));
}

XPNode* XPNamedNodeMap::itemXP(uint32_t index)
{
    // Records have no place in the node list, so an index can be counted only after they are
    // converted. The cost falls on the first call; later ones just walk the list. An index past
    // the end gives null.
    if (m_pairCount > 0)
        convertAllToXPNodes();
    XPNode* node = m_firstAttr;
    for (uint32_t i = 0; node && i < index; ++i)
        node = node->getXPNextSibling();
    return node;
}

// Reads the value in either form without creating a node. An absent name gives the default, or an
// empty string that is not null when there is none, so without a default an absent attribute looks
// like one with an empty value.
XPString XPNamedNodeMap::getXPNamedItemValue(const XPString& name,
                                             const XPString* defaultValue) const
{
    const int32_t index = findNameValuePair(kNamespaceTypeUnbound, 1, name);
    if (index >= 0)
        return m_pairs[index].m_value;
    if (XPNode* node = findNodeByName(name))
        return node->getNodeValue();
    if (defaultValue)
        return *defaultValue;
    return XPString::emptyNonNullXPString();
}

XPString XPNamedNodeMap::getXPNamedItemValueNS(ENamespaceType type, ENamespaceVersion version,
                                               const XPString& localName,
                                               const XPString* defaultValue) const
{
    const int32_t index = findNameValuePair(recordSearchType(type), version, localName);
    if (index >= 0)
        return m_pairs[index].m_value;
    if (XPNode* node = findNodeNS(type, version, localName))
        return node->getNodeValue();
    if (defaultValue)
        return *defaultValue;
    return XPString::emptyNonNullXPString();
}

bool XPNamedNodeMap::hasXPNamedItem(const XPString& name) const
{
    return findNameValuePair(kNamespaceTypeUnbound, 1, name) >= 0 || findNodeByName(name);
}

bool XPNamedNodeMap::hasXPNamedItemNS(ENamespaceType type, ENamespaceVersion version,
                                      const XPString& localName) const
{
    return findNameValuePair(recordSearchType(type), version, localName) >= 0
        || findNodeNS(type, version, localName);
}

void XPNamedNodeMap::setXPNamedItemValue(const XPString& name, const XPString& value)
{
    // Setting a value creates no node: a record is changed in place, an existing attribute node
    // takes the value itself, and otherwise a new record is added.
    int32_t index = findNameValuePair(kNamespaceTypeUnbound, 1, name);
    if (index >= 0) {
        m_pairs[index].m_value = value;
        notifyPair(index);
        return;
    }
    if (XPAttr* attribute = asAttr(findNodeByName(name))) {
        attribute->setValue(value);
        return;
    }
    // The record keeps the name with its prefix, but its atom is that of the local part: for
    // "xlink:href" that of "href". It is filed under the anonymous namespace whatever its prefix.
    addPair(atomicName(name), XPAtom::stringID(localPartOf(name)),
            namespaceRecord(kNamespaceTypeAnonymous, 0), true, value);
}

void XPNamedNodeMap::setXPNamedItemValueNS(ENamespaceType type, ENamespaceVersion version,
                                           const XPString& qualifiedName,
                                           const XPString& prefix, const XPString& localName,
                                           const XPString& value)
{
    int32_t index = findNameValuePair(recordSearchType(type), version, localName);
    if (index >= 0) {
        // A record that is found keeps the qualified name it was stored with; the prefix passed in
        // is used for nodes and new records.
        m_pairs[index].m_value = value;
        notifyPair(index);
        return;
    }
    if (XPAttr* attribute = asAttr(findNodeNS(type, version, localName))) {
        attribute->setPrefix(prefix);
        attribute->setValue(value);
        return;
    }
    const int16_t localAtom = XPAtom::stringID(localName);
    // Without a prefix the qualified name is the local name, so its atom, already at hand,
    // supplies the shared string and saves a second look-up.
    addPair(prefix.empty() && localAtom != XPAtom::kNotAnAtom ? XPAtom::atom(localAtom)
                                                              : atomicName(qualifiedName),
            localAtom, namespaceRecord(type, version), true, value);
}

// The short way for a parser: the namespace and the atom come ready, and while the map has no
// nodes the records alone need searching. The namespace must not be null, and the name is stored
// as given, so a caller who wants shared strings must pass them. A name that comes twice keeps its
// one record and takes the later value.
void XPNamedNodeMap::setParsedValue(const XPNamespace* ns, const XPString& qualifiedName,
                                    const XPString& localName, int16_t localAtom,
                                    const XPString& value)
{
    if (m_firstAttr) {
        // Nodes exist only once a caller asked for one: the general form.
        const XPString::size_type colon = qualifiedName.rfind(':');
        // The prefix is what stands before the last colon: for "xlink:href" the colon is at 5 and
        // the prefix is "xlink".
        setXPNamedItemValueNS(ns->getType(), ns->getVersion(), qualifiedName,
                              colon == XPString::npos ? XPString::emptyNonNullXPString()
                                                      : qualifiedName.substr(0, colon),
                              localName, value);
        return;
    }
    const int32_t index = findNameValuePair(recordSearchType(ns->getType()), ns->getVersion(), localName);
    if (index >= 0) {
        m_pairs[index].m_value = value;
        notifyPair(index);
        return;
    }
    addPair(qualifiedName, localAtom, ns, true, value);
}

void XPNamedNodeMap::setXPDefaultNamedItemValueNS(ENamespaceType type,
                                                  ENamespaceVersion version, int16_t atomID,
                                                  const XPString& value)
{
    const XPString localName = XPAtom::atom(atomID);
    if (localName.empty())
        return;
    const XPNamespace* ns = namespaceRecord(type, version);
    XPString name = localName;
    // The default gets the prefix its namespace record carries, as in "xlink" and "href" giving
    // "xlink:href". Without a namespace record or a prefix the local name stands alone.
    if (ns && !ns->getPrefix().empty()) {
        name = ns->getPrefix();
        name += ':';
        name += localName;
        name = atomicName(name);
    }
    // A default never overrides a value the map already has, in either form. The record added
    // below is marked as not specified, a mark that convertToXPNode carries over to the node.
    if (findNameValuePair(recordSearchType(type), version, localName) >= 0
        || findNodeNS(type, version, localName))
        return;
    addPair(name, atomID, ns, false, value);
}

// Attribute nodes each hold their own pointer to the element and must follow the map's; records
// have none. The element is not notified of the attributes it gains this way.
void XPNamedNodeMap::setXPOwnerElement(XPElement* element)
{
    m_ownerElement = element;
    for (XPNode* node = m_firstAttr; node; node = node->getXPNextSibling()) {
        if (XPAttr* attribute = asAttr(node))
            attribute->setXPOwnerElement(element);
    }
}

void XPNamedNodeMap::setXPOwnerDocument(XPDocument* document)
{
    m_ownerDocument = document;
    for (XPNode* node = m_firstAttr; node; node = node->getXPNextSibling()) {
        node->setXPOwnerDocument(document);
        node->setXPOwnerDocumentOfDecendents(document);
    }
    // Namespace records come from a document's catalog, so each is looked up again by URI in the
    // new document's. One unknown there becomes null: the record can then be read by its qualified
    // name, but not found by namespace or made into a node. Names do not change, so the record
    // index stays valid.
    for (int32_t i = 0; i < m_pairCount; ++i) {
        XPNameValuePair& pair = m_pairs[i];
        if (pair.m_namespace)
            pair.m_namespace = document
                ? document->getNamespaceCatalog()->find(pair.m_namespace->getURI())
                : nullptr;
    }
}

// Fills the name and value fields of an entry that stands for a node, so that a caller can treat
// it like a record. Entries without a node were filled by the iterator and are left alone. The
// specified flag changes only on request and only for attributes.
void XPNodeOrNameValuePair::fillNameValuePair(bool withSpecified)
{
    if (!m_node)
        return;
    m_name = m_node->getNodeName();
    m_namespace = m_node->getNamespace();
    m_atomID = XPAtom::stringID(localPartOf(m_name));
    m_value = m_node->getNodeValue();
    if (withSpecified) {
        if (XPAttr* attribute = asAttr(m_node))
            m_specified = attribute->getSpecified();
    }
}

// Starts from the last node and goes backwards. setItem links new nodes at the head, so this meets
// nodes set one after another in the order they were set.
XPNamedNodeMapIterator::XPNamedNodeMapIterator(const XPNamedNodeMap* map)
    : m_map(map)
    , m_nextNode(map ? map->getLastAttr() : nullptr)
    , m_nextPair(0)
{
}

// Gives the records first and then the nodes, without converting anything. The map should not
// change between calls: a removed or converted record shifts the positions that the iterator
// counts by.
bool XPNamedNodeMapIterator::nextNodeOrNameValuePair(XPNodeOrNameValuePair& entry)
{
    if (!m_map)
        return false;
    if (m_nextPair < m_map->getPairCount()) {
        const XPNameValuePair& pair = m_map->getPair(m_nextPair++);
        entry.m_name = pair.m_name;
        entry.m_namespace = pair.m_namespace;
        entry.m_specified = pair.m_specified;
        entry.m_atomID = pair.m_atomID;
        entry.m_value = pair.m_value;
        return true;
    }
    if (m_nextNode) {
        // Only the node is stored here; the caller uses fillNameValuePair to get its name and
        // value. The step to the previous sibling is taken before returning, so the iterator no
        // longer depends on the links of the node it hands out.
        entry.m_node = m_nextNode;
        m_nextNode = m_nextNode->getXPPreviousSibling();
        return true;
    }
    return false;
}
