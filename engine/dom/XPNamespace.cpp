#include "XPNamespace.h"

namespace {

std::string uriKey(const XPString& uri)
{
    return std::string(uri.c_str(), uri.length());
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

XPNamespaceCollection::XPNamespaceCollection()
    : m_first(nullptr)
    , m_highestVersion(0)
    , m_highestNamespace(nullptr)
    , m_rootElementNamespace(nullptr)
    , m_anonymousNamespace(nullptr)
    , m_unfamiliarCount(0)
{
}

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

void XPNamespaceCollection::indexChain()
{
    std::vector<XPNamespace*> newestFirst;
    for (XPNamespace* record = m_first; record; record = record->getNext())
        newestFirst.push_back(record);
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it)
        m_byURI[uriKey((*it)->getURI())].push_back(*it);
}

XPNamespaceCollection::~XPNamespaceCollection()
{
    if (m_first)
        m_first->releaseAll();
}

XPNamespace* XPNamespaceCollection::addFamiliarNamespace(const XPString& prefix,
                                                         const XPString& uri,
                                                         ENamespaceType type,
                                                         ENamespaceVersion version)
{
    XPNamespace* record = new XPNamespace(m_first, prefix, uri, type, version);
    m_byURI[uriKey(uri)].push_back(record);
    m_first = record;
    return record;
}

XPNamespace* XPNamespaceCollection::addUnfamiliarNamespace(const XPString& prefix,
                                                           const XPString& uri, bool reuse)
{
    if (reuse && m_first) {
        if (XPNamespace* known = find(uri))
            return known;
    }
    const ENamespaceType type = registerUnfamiliarNamespaceType();
    return addFamiliarNamespace(prefix, uri, type, 1);
}

void XPNamespaceCollection::makeUnfamiliar(ENamespaceType type, ENamespaceVersion version)
{
    if (XPNamespace* record = find(type, version)) {
        record->setType(registerUnfamiliarNamespaceType());
        record->setVersion(1);
    }
    if (type == kNamespaceTypeRootElement)
        m_rootElementNamespace = nullptr;
}

void XPNamespaceCollection::releaseFirstNamespace()
{
    if (!m_first)
        return;
    XPNamespace* gone = m_first;
    // The head is the newest record of its URI.
    const auto indexed = m_byURI.find(uriKey(gone->getURI()));
    if (indexed != m_byURI.end()) {
        if (!indexed->second.empty() && indexed->second.back() == gone)
            indexed->second.pop_back();
        if (indexed->second.empty())
            m_byURI.erase(indexed);
    }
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
    return record ? record->getVersion() : 1;
}

ENamespaceType XPNamespaceCollection::registerUnfamiliarNamespaceType()
{
    ++m_unfamiliarCount;
    return 255 + m_unfamiliarCount;
}

XPNamespace* XPNamespaceCollection::find(const XPString& uri) const
{
    const auto indexed = m_byURI.find(uriKey(uri));
    return indexed == m_byURI.end() || indexed->second.empty() ? nullptr : indexed->second.back();
}

XPNamespace* XPNamespaceCollection::find(const char* uri) const
{
    return find(XPString(uri ? uri : ""));
}

XPNamespace* XPNamespaceCollection::find(ENamespaceType type, ENamespaceVersion version) const
{
    if (type == kNamespaceTypeRootElement && m_rootElementNamespace)
        return m_rootElementNamespace;
    if (type == kNamespaceTypeAnonymous && m_anonymousNamespace)
        return m_anonymousNamespace;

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
    if (version != 0 || !m_highestNamespace) {
        m_highestVersion = 0;
        m_highestNamespace = nullptr;
        return nullptr;
    }

    XPNamespace* found = m_highestNamespace;
    if (type == kNamespaceTypeRootElement)
        m_rootElementNamespace = found;
    else if (type == kNamespaceTypeAnonymous)
        m_anonymousNamespace = found;
    m_highestVersion = 0;
    m_highestNamespace = nullptr;
    return found;
}

XPNamespace* XPNamespaceCollection::findByPrefix(const XPString& prefix) const
{
    for (XPNamespace* record = m_first; record; record = record->getNext()) {
        if (record->getPrefix() == prefix)
            return record;
    }
    return nullptr;
}
