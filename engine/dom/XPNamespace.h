// Namespace records and the per-document (or per-parser) catalogue of them.
// Nodes point at a record instead of holding a URI, so namespace tests are
// integer comparisons of the record's type, and successive drafts of one
// vocabulary share a type and differ in version.
#ifndef XP_NAMESPACE_H
#define XP_NAMESPACE_H

#include <cstdint>
#include <unordered_map>

#include "XPMemory.h"
#include "XPHashIndex.h"
#include "XPString.h"

typedef int32_t ENamespaceType;
typedef int32_t ENamespaceVersion;

// Looks attributes up in every version of their namespace.
const ENamespaceVersion kAnyNamespaceVersion = -1;

enum : ENamespaceType {
    kNamespaceTypeUnbound = 1,       // a prefix nothing binds; never a record
    kNamespaceTypeNoRecord = 2,      // factory lookup for an element without record
    kNamespaceTypeAnonymous = 3,     // attributes in no namespace
    kNamespaceTypeXML = 4,
    kNamespaceTypeXLink = 5,
    kNamespaceTypeXMLNS = 6,
    kNamespaceTypeRootElement = 64,  // the document's own vocabulary
    kNamespaceTypeKelvo = 65,        // the maker's extension namespace
    kNamespaceTypeFirstUnfamiliar = 256
};

// The URIs every document registers.
extern const char* const kXMLNamespaceURI;
extern const char* const kXMLNSNamespaceURI;
extern const char* const kXLinkDraftNamespaceURI;
extern const char* const kXLinkNamespaceURI;

class XPNamespace : public XPAllocated {
public:
    XPNamespace(XPNamespace* next, const char* prefix, const char* uri, ENamespaceType type,
                ENamespaceVersion version);
    XPNamespace(XPNamespace* next, const XPString& prefix, const XPString& uri,
                ENamespaceType type, ENamespaceVersion version);
    // Copies this record and, in the same order, the rest of the chain.
    XPNamespace(const XPNamespace& other);
    XPNamespace& operator=(const XPNamespace&) = delete;
    // Destroys this record only, never the rest of the chain.
    virtual ~XPNamespace();

    // Deletes this record and answers its next one.
    XPNamespace* release();
    // Deletes the chain from this record on, the tail first.
    void releaseAll();

    ENamespaceType getType() const { return m_type; }
    const XPString& getPrefix() const { return m_prefix; }
    const XPString& getURI() const { return m_uri; }
    ENamespaceVersion getVersion() const { return m_version; }
    bool isEmitted() const { return m_emitted; }
    void setEmitted(bool emitted) { m_emitted = emitted; }
    XPNamespace* getNext() const { return m_next; }

private:
    // Type and version change only through the collection
    // (XPNamespaceCollection::retype), which keeps its answers current.
    friend class XPNamespaceCollection;

    ENamespaceType m_type;
    XPString m_prefix;
    XPString m_uri;
    ENamespaceVersion m_version;
    bool m_emitted;
    XPNamespace* m_next;
    // The records this one hides in its collection's indexes.
    XPNamespace* m_olderSameURI = nullptr;
    XPNamespace* m_olderSamePrefix = nullptr;
};

class XPNamespaceCollection {
public:
    XPNamespaceCollection();
    // A deep copy of the chain and the unfamiliar count; caches start empty.
    XPNamespaceCollection(const XPNamespaceCollection& other);
    XPNamespaceCollection& operator=(const XPNamespaceCollection&) = delete;
    virtual ~XPNamespaceCollection();

    XPNamespace* addFamiliarNamespace(const XPString& prefix, const XPString& uri,
                                      ENamespaceType type, ENamespaceVersion version);
    // With `reuse`, a URI already known answers its existing record.
    XPNamespace* addUnfamiliarNamespace(const XPString& prefix, const XPString& uri, bool reuse);
    void makeUnfamiliar(ENamespaceType type, ENamespaceVersion version);
    // Gives one of this collection's records another type and version.
    void retype(XPNamespace* record, ENamespaceType type, ENamespaceVersion version);
    void releaseFirstNamespace();

    const XPNamespace* getNamespace(ENamespaceType type, ENamespaceVersion version) const;
    ENamespaceVersion findHighestNamespaceVersion(ENamespaceType type) const;
    ENamespaceType registerUnfamiliarNamespaceType();

    XPNamespace* find(const XPString& uri) const;
    XPNamespace* find(const char* uri) const;
    // Version 0 asks for the highest version of the type.
    XPNamespace* find(ENamespaceType type, ENamespaceVersion version) const;
    XPNamespace* findByPrefix(const XPString& prefix) const;
    // The newest record of the URI that has a prefix, else its newest
    // record: the declaration whose prefix an attribute in that namespace
    // takes (the default namespace never applies to attributes).
    XPNamespace* findPrefixedFirst(const XPString& uri) const;
    XPNamespace* getFirstNamespace() const { return m_first; }
    // Changes whenever a record comes, goes or is retyped: an answer kept
    // by a caller holds while the generation is the same.
    uint32_t getGeneration() const { return m_generation; }

private:
    void indexChain();
    void indexNewest(XPNamespace* record);
    void unindexNewest(XPNamespace* record);
    // The newest record whose URI (or prefix: textOf says which) is the key.
    XPNamespace* newestWith(const XPHashIndex& index, const XPString& key,
                            const XPString& (*textOf)(const XPNamespace*)) const;
    XPNamespace* walkFor(ENamespaceType type, ENamespaceVersion version) const;
    void updateAnswersFor(XPNamespace* added);
    void forgetAnswersWith(const XPNamespace* removed);

    XPNamespace* m_first;
    // Scratch of the version-0 search and the two caches it fills; the
    // search is logically const.
    mutable ENamespaceVersion m_highestVersion;
    mutable XPNamespace* m_highestNamespace;
    mutable XPNamespace* m_rootElementNamespace;
    mutable XPNamespace* m_anonymousNamespace;
    int32_t m_unfamiliarCount;
    // A document may declare thousands of namespaces, and every element and
    // attribute looks its namespace up: a walk of the chain per lookup would
    // be quadratic. The newest record of each URI and of each prefix is
    // indexed by the text's hash (each record links the older one it hides),
    // and find(type, version) keeps its answers (null ones too), updated as
    // records are added and forgotten when one goes. A failed index
    // allocation leaves the collection walking its chain.
    XPHashIndex m_newestByURI;
    XPHashIndex m_newestByPrefix;
    bool m_indexed = true;
    mutable std::unordered_map<uint64_t, XPNamespace*> m_answers;
    uint32_t m_generation = 0;
};

#endif // XP_NAMESPACE_H
