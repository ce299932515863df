// Namespace records and the per-document (or per-parser) catalogue of them.
// Nodes point at a record instead of holding a URI, so namespace tests are
// integer comparisons of the record's type, and successive drafts of one
// vocabulary share a type and differ in version.
#ifndef XP_NAMESPACE_H
#define XP_NAMESPACE_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "XPString.h"

typedef int32_t ENamespaceType;
typedef int32_t ENamespaceVersion;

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

class XPNamespace {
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
    void setType(ENamespaceType type) { m_type = type; }
    const XPString& getPrefix() const { return m_prefix; }
    const XPString& getURI() const { return m_uri; }
    ENamespaceVersion getVersion() const { return m_version; }
    void setVersion(ENamespaceVersion version) { m_version = version; }
    bool isEmitted() const { return m_emitted; }
    void setEmitted(bool emitted) { m_emitted = emitted; }
    XPNamespace* getNext() const { return m_next; }
    void setNext(XPNamespace* next) { m_next = next; }

private:
    ENamespaceType m_type;
    XPString m_prefix;
    XPString m_uri;
    ENamespaceVersion m_version;
    bool m_emitted;
    XPNamespace* m_next;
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
    void releaseFirstNamespace();

    const XPNamespace* getNamespace(ENamespaceType type, ENamespaceVersion version) const;
    ENamespaceVersion findHighestNamespaceVersion(ENamespaceType type) const;
    ENamespaceType registerUnfamiliarNamespaceType();

    XPNamespace* find(const XPString& uri) const;
    XPNamespace* find(const char* uri) const;
    // Version 0 asks for the highest version of the type.
    XPNamespace* find(ENamespaceType type, ENamespaceVersion version) const;
    XPNamespace* findByPrefix(const XPString& prefix) const;
    XPNamespace* getFirstNamespace() const { return m_first; }

private:
    void indexChain();

    XPNamespace* m_first;
    // Scratch of the version-0 search and the two caches it fills; the
    // search is logically const.
    mutable ENamespaceVersion m_highestVersion;
    mutable XPNamespace* m_highestNamespace;
    mutable XPNamespace* m_rootElementNamespace;
    mutable XPNamespace* m_anonymousNamespace;
    int32_t m_unfamiliarCount;
    // The records of each URI, newest last: a document may declare
    // thousands of namespaces, and every element and attribute looks its
    // URI up, so a walk of the chain per lookup would be quadratic.
    std::unordered_map<std::string, std::vector<XPNamespace*>> m_byURI;
};

#endif // XP_NAMESPACE_H
