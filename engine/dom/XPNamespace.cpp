/*
 * Keeps a chain of namespace records, newest at the head, and answers lookups by URI, by prefix,
 * or by type and version. Records enter and leave only at the head, so a newer record hides older
 * ones with the same URI or prefix until it is released. Text lookups go through two hash indexes,
 * or walk the chain once an index insertion has failed. Type and version lookups keep their
 * results in m_answers, which adding, retyping and releasing must keep in step with the chain. The
 * chain owns the records; indexes, answers and caches hold plain pointers into it.
 */
#include "XPNamespace.h"

#include <vector>

namespace {

uint64_t answerKey(ENamespaceType type, ENamespaceVersion version)
{
    // The version passes through uint32_t so that a negative one cannot sign-extend over the type:
    // type 5 with version -1 gives 0x00000005FFFFFFFF.
    return (static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) | static_cast<uint32_t>(version);
}

const XPString& uriOf(const XPNamespace* record)
{
    return record->getURI();
}

const XPString& prefixOf(const XPNamespace* record)
{
    return record->getPrefix();
}

// The record filed under the key's hash whose URI (or prefix) is the key:
// each key has one entry, its newest record.
XPNamespace* newestFiled(const XPHashIndex& index, const XPString& key,
                         const XPString& (*textOf)(const XPNamespace*))
{
    XPNamespace* found = nullptr;
    // Different texts can share a hash, so the text itself is compared; returning true goes on to
    // the next entry, false ends the search.
    index.forEach(XPHashIndex::hash(key), [&](XPHashIndex::Value value) {
        auto* record = reinterpret_cast<XPNamespace*>(value);
        if (textOf(record) != key)
            return true;
        found = record;
        return false;
    });
    return found;
}

XPHashIndex::Value valueOf(const XPNamespace* record)
{
    return reinterpret_cast<XPHashIndex::Value>(record);
}

} // namespace

const char* const kXMLNamespaceURI = "http://www.w3.org/XML/1998/namespace";
const char* const kXMLNSNamespaceURI = "http://www.w3.org/2000/xmlns/";
const char* const kXLinkDraftNamespaceURI = "http://www.w3.org/2000/xlink/namespace/";
const char* const kXLinkNamespaceURI = "http://www.w3.org/1999/xlink";

XPNamespace::XPNamespace(XPNamespace* next, const char* prefix, const char* uri,
                         ENamespaceType type, ENamespaceVersion version)
    : XPNamespace(next, XPString(prefix), XPString(uri), type, version)
{
}

XPNamespace::XPNamespace(XPNamespace* next, const XPString& prefix, const XPString& uri,
                         ENamespaceType type, ENamespaceVersion version)
    : m_type(type)
    , m_prefix(prefix)
    , m_uri(uri)
    , m_version(version)
    , m_emitted(false)
    , m_next(next)
{
}

XPNamespace::XPNamespace(const XPNamespace& other)
    : m_type(other.m_type)
    , m_prefix(other.m_prefix)
    , m_uri(other.m_uri)
    , m_version(other.m_version)
    , m_emitted(other.m_emitted)
    , m_next(nullptr)
{
    // Iterative, so a long chain cannot exhaust the stack.
    XPNamespace* tail = this;
    for (const XPNamespace* source = other.m_next; source; source = source->m_next) {
        // Built with the plain constructor, because the copy constructor would copy the rest of
        // the chain again for each record. The emitted flag is not a parameter there and is
        // carried over separately. The links to older records stay null until a collection indexes
        // the copy.
        XPNamespace* copy = new XPNamespace(nullptr, source->m_prefix, source->m_uri,
                                            source->m_type, source->m_version);
        copy->m_emitted = source->m_emitted;
        tail->m_next = copy;
        tail = copy;
    }
}

XPNamespace::~XPNamespace() = default;

XPNamespace* XPNamespace::release()
{
    // The link is read before the object is destroyed; the caller must replace its own pointer
    // with the result.
    XPNamespace* next = m_next;
    delete this;
    return next;
}

void XPNamespace::releaseAll()
{
    // The tail goes first: reverse the chain, then delete along it.
    XPNamespace* reversed = nullptr;
    XPNamespace* node = this;
    while (node) {
        XPNamespace* next = node->m_next;
        node->m_next = reversed;
        reversed = node;
        node = next;
    }
    while (reversed) {
        XPNamespace* next = reversed->m_next;
        delete reversed;
        reversed = next;
    }
}

// A new collection holds no record, not even for the four URIs above; they have to be added like
// any other.
XPNamespaceCollection::XPNamespaceCollection()
    : m_first(nullptr)
    , m_highestVersion(0)
    , m_highestNamespace(nullptr)
    , m_rootElementNamespace(nullptr)
    , m_anonymousNamespace(nullptr)
    , m_unfamiliarCount(0)
{
}

// The unfamiliar count comes along so that types registered later in the copy do not repeat those
// its copied records already carry. The root and anonymous caches are not copied, since they would
// point into the other collection's chain.
XPNamespaceCollection::XPNamespaceCollection(const XPNamespaceCollection& other)
    : m_first(other.m_first ? new XPNamespace(*other.m_first) : nullptr)
    , m_highestVersion(0)
    , m_highestNamespace(nullptr)
    , m_rootElementNamespace(nullptr)
    , m_anonymousNamespace(nullptr)
    , m_unfamiliarCount(other.m_unfamiliarCount)
{
    indexChain();
}

XPNamespaceCollection::~XPNamespaceCollection()
{
    if (m_first)
        m_first->releaseAll();
}

// --- Indexes -------------------------------------------------------------------

void XPNamespaceCollection::indexChain()
{
    std::vector<XPNamespace*> newestFirst;
    for (XPNamespace* record = m_first; record; record = record->getNext())
        newestFirst.push_back(record);
    // Oldest first, because indexNewest takes each record to be newer than all those indexed
    // before it; the other order would leave the oldest records on top.
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it)
        indexNewest(*it);
}

// Puts the record in place of the entry with its URI and the one with its prefix, and links it to
// both. If A has URI u and prefix p, and B then arrives with u and q, u leads to B, B links to A
// as its older same-URI record, and p still leads to A.
void XPNamespaceCollection::indexNewest(XPNamespace* record)
{
    if (!m_indexed)
        return;
    XPNamespace* olderURI = newestFiled(m_newestByURI, record->m_uri, uriOf);
    XPNamespace* olderPrefix = newestFiled(m_newestByPrefix, record->m_prefix, prefixOf);
    if (olderURI)
        m_newestByURI.remove(XPHashIndex::hash(olderURI->m_uri), valueOf(olderURI));
    if (olderPrefix)
        m_newestByPrefix.remove(XPHashIndex::hash(olderPrefix->m_prefix), valueOf(olderPrefix));
    record->m_olderSameURI = olderURI;
    record->m_olderSamePrefix = olderPrefix;
    if (!m_newestByURI.insert(XPHashIndex::hash(record->m_uri), valueOf(record))
        || !m_newestByPrefix.insert(XPHashIndex::hash(record->m_prefix), valueOf(record))) {
        // One failed insertion gives up both indexes, since a partial one would miss records.
        // Nothing turns indexing on again, and the older-record links are not followed from here
        // on.
        m_indexed = false;
        m_newestByURI.clear();
        m_newestByPrefix.clear();
    }
}

void XPNamespaceCollection::unindexNewest(XPNamespace* record)
{
    if (!m_indexed)
        return;
    // Records leave from the head only, so this one is the newest of its
    // URI and of its prefix: the records it hid come back.
    m_newestByURI.remove(XPHashIndex::hash(record->m_uri), valueOf(record));
    m_newestByPrefix.remove(XPHashIndex::hash(record->m_prefix), valueOf(record));
    if ((record->m_olderSameURI
         && !m_newestByURI.insert(XPHashIndex::hash(record->m_uri), valueOf(record->m_olderSameURI)))
        || (record->m_olderSamePrefix
            && !m_newestByPrefix.insert(XPHashIndex::hash(record->m_prefix),
                                        valueOf(record->m_olderSamePrefix)))) {
        m_indexed = false;
        m_newestByURI.clear();
        m_newestByPrefix.clear();
    }
}

// A new record at the head is the first match of its type and version, and
// the highest of its type unless an older one is higher.
void XPNamespaceCollection::updateAnswersFor(XPNamespace* added)
{
    if (m_answers.empty())
        return;
    // Version 0 in a key means the highest version, so a record that really has version 0 would
    // share that key with it. Dropping the answers lets the next search walk the chain instead.
    if (added->m_version <= 0) {
        m_answers.clear();
        return;
    }
    const auto exact = m_answers.find(answerKey(added->m_type, added->m_version));
    if (exact != m_answers.end())
        exact->second = added;
    // An equal version also replaces the answer, as walkFor would pick the newer record. With
    // version 2 kept as highest, adding 3 or another 2 takes over, while adding 1 changes only the
    // exact answer for 1. Keys nobody has asked for are left out.
    const auto highest = m_answers.find(answerKey(added->m_type, 0));
    if (highest != m_answers.end()
        && (!highest->second || added->m_version >= highest->second->m_version))
        highest->second = added;
}

void XPNamespaceCollection::forgetAnswersWith(const XPNamespace* removed)
{
    // The record can be the answer to its exact version and to the highest-version question. Null
    // answers stay, since removing a record cannot make a missing one appear.
    for (const ENamespaceVersion version : {removed->m_version, 0}) {
        const auto answer = m_answers.find(answerKey(removed->m_type, version));
        if (answer != m_answers.end() && answer->second == removed)
            m_answers.erase(answer);
    }
}

// --- Records ---------------------------------------------------------------------

XPNamespace* XPNamespaceCollection::addFamiliarNamespace(const XPString& prefix,
                                                         const XPString& uri,
                                                         ENamespaceType type,
                                                         ENamespaceVersion version)
{
    // Duplicates are not looked for: a record with a known URI or prefix simply hides the older
    // one.
    XPNamespace* record = new XPNamespace(m_first, prefix, uri, type, version);
    m_first = record;
    ++m_generation;
    indexNewest(record);
    updateAnswersFor(record);
    return record;
}

XPNamespace* XPNamespaceCollection::addUnfamiliarNamespace(const XPString& prefix,
                                                           const XPString& uri, bool reuse)
{
    // The URI alone decides, so the record returned may have another prefix than the one passed,
    // and a familiar type. Without reuse, adding the same URI twice gives two records with two
    // different types.
    if (reuse && m_first) {
        if (XPNamespace* known = find(uri))
            return known;
    }
    const ENamespaceType type = registerUnfamiliarNamespaceType();
    return addFamiliarNamespace(prefix, uri, type, 1);
}

void XPNamespaceCollection::makeUnfamiliar(ENamespaceType type, ENamespaceVersion version)
{
    // Only the one record found changes type; other versions of the type keep theirs. No type
    // number is used up when nothing is found.
    if (XPNamespace* record = find(type, version))
        retype(record, registerUnfamiliarNamespaceType(), 1);
    // find answers from this cache before looking at any type, so it would go on returning the
    // record under its former type.
    if (type == kNamespaceTypeRootElement)
        m_rootElementNamespace = nullptr;
}

void XPNamespaceCollection::retype(XPNamespace* record, ENamespaceType type,
                                   ENamespaceVersion version)
{
    // An unchanged record leaves the generation alone, so answers kept by callers stay valid.
    if (!record || (record->m_type == type && record->m_version == version))
        return;
    record->m_type = type;
    record->m_version = version;
    ++m_generation;
    // The change can affect answers for both the old and the new type, and the record may sit
    // anywhere in the chain, so all are dropped. The text indexes stay valid because URI and
    // prefix do not change.
    if (!m_answers.empty())
        m_answers.clear();
}

void XPNamespaceCollection::releaseFirstNamespace()
{
    if (!m_first)
        return;
    XPNamespace* gone = m_first;
    ++m_generation;
    // Both calls read the record's texts, type and version, so they must come before release
    // deletes it.
    unindexNewest(gone);
    forgetAnswersWith(gone);
    m_first = gone->release();
    // A cache must never outlive its record.
    if (m_rootElementNamespace == gone)
        m_rootElementNamespace = nullptr;
    if (m_anonymousNamespace == gone)
        m_anonymousNamespace = nullptr;
}

const XPNamespace* XPNamespaceCollection::getNamespace(ENamespaceType type,
                                                       ENamespaceVersion version) const
{
    return find(type, version);
}

ENamespaceVersion XPNamespaceCollection::findHighestNamespaceVersion(ENamespaceType type) const
{
    const XPNamespace* record = find(type, 0);
    // Without a record of the type the answer is 1, the version unfamiliar records are given.
    return record ? record->getVersion() : 1;
}

ENamespaceType XPNamespaceCollection::registerUnfamiliarNamespaceType()
{
    ++m_unfamiliarCount;
    // The count is raised first, so the first type handed out is 256,
    // kNamespaceTypeFirstUnfamiliar, and the next 257.
    return 255 + m_unfamiliarCount;
}

// The index and textOf must belong together. The walk starts at the head, so its first match is
// the same newest record the index would give.
XPNamespace* XPNamespaceCollection::newestWith(const XPHashIndex& index, const XPString& key,
                                               const XPString& (*textOf)(const XPNamespace*)) const
{
    if (m_indexed)
        return newestFiled(index, key, textOf);
    for (XPNamespace* record = m_first; record; record = record->getNext()) {
        if (textOf(record) == key)
            return record;
    }
    return nullptr;
}

XPNamespace* XPNamespaceCollection::find(const XPString& uri) const
{
    return newestWith(m_newestByURI, uri, uriOf);
}

XPNamespace* XPNamespaceCollection::find(const char* uri) const
{
    return find(XPString(uri ? uri : ""));
}

XPNamespace* XPNamespaceCollection::findPrefixedFirst(const XPString& uri) const
{
    XPNamespace* newest = find(uri);
    if (m_indexed) {
        // Follows only the records sharing this URI, newest to oldest, instead of the whole chain;
        // an unknown URI starts at null and returns null.
        for (XPNamespace* record = newest; record; record = record->m_olderSameURI) {
            if (!record->getPrefix().empty())
                return record;
        }
        return newest;
    }
    for (XPNamespace* record = newest; record; record = record->getNext()) {
        if (record->getURI() == uri && !record->getPrefix().empty())
            return record;
    }
    return newest;
}

// An exact version ends at its first match, while version 0 has to visit the whole chain.
XPNamespace* XPNamespaceCollection::walkFor(ENamespaceType type, ENamespaceVersion version) const
{
    m_highestVersion = 0;
    m_highestNamespace = nullptr;
    for (XPNamespace* record = m_first; record; record = record->getNext()) {
        if (record->getType() != type)
            continue;
        if (version != 0) {
            if (record->getVersion() == version)
                return record;
            continue;
        }
        // Strictly greater: among equal versions the newest record wins.
        if (!m_highestNamespace || record->getVersion() > m_highestVersion) {
            m_highestVersion = record->getVersion();
            m_highestNamespace = record;
        }
    }
    XPNamespace* found = version == 0 ? m_highestNamespace : nullptr;
    // The scratch pointer is cleared because releaseFirstNamespace does not look at it when a
    // record goes.
    m_highestVersion = 0;
    m_highestNamespace = nullptr;
    return found;
}

XPNamespace* XPNamespaceCollection::find(ENamespaceType type, ENamespaceVersion version) const
{
    if (type == kNamespaceTypeRootElement && m_rootElementNamespace)
        return m_rootElementNamespace;
    if (type == kNamespaceTypeAnonymous && m_anonymousNamespace)
        return m_anonymousNamespace;

    XPNamespace* found;
    const uint64_t key = answerKey(type, version);
    const auto known = m_answers.find(key);
    // A kept null counts as an answer too, so asking again for an absent type does not walk the
    // chain again.
    if (known != m_answers.end()) {
        found = known->second;
    } else {
        found = walkFor(type, version);
        m_answers.emplace(key, found);
    }
    // Only a highest-version search fills these caches; an exact match need not be the highest of
    // its type.
    if (found && version == 0) {
        if (type == kNamespaceTypeRootElement)
            m_rootElementNamespace = found;
        else if (type == kNamespaceTypeAnonymous)
            m_anonymousNamespace = found;
    }
    return found;
}

XPNamespace* XPNamespaceCollection::findByPrefix(const XPString& prefix) const
{
    return newestWith(m_newestByPrefix, prefix, prefixOf);
}
