// The per-object peer list and the static registry of peer invalidators.
#include "SOMObject.h"

#include <cstring>

#include "SOMDeleteNotices.h"
#include "XPMemory.h"

namespace {

// Shared by every holder: the default invalidator and one slot per
// framework id, grown on demand.
SOMPeerInvalidator s_defaultInvalidator = nullptr;
SOMPeerInvalidator* s_invalidators = nullptr;
int s_invalidatorCount = 0;

bool fitsKey(int key)
{
    return key >= INT16_MIN && key <= INT16_MAX;
}

SOMPeerNode_s* newNode(int key, void* value, uint8_t counts)
{
    SOMPeerNode_s* node = static_cast<SOMPeerNode_s*>(svg_malloc(sizeof(SOMPeerNode_s)));
    if (!node)
        return nullptr;
    node->counts = counts;
    node->key = static_cast<int16_t>(key);
    node->value = value;
    node->next = nullptr;
    return node;
}

} // namespace

SOMPeerHolder::SOMPeerHolder()
    : m_first(nullptr)
{
}

SOMPeerHolder::SOMPeerHolder(int key, void* value)
    : m_first(fitsKey(key) ? newNode(key, value, 0) : nullptr)
{
}

SOMPeerHolder::~SOMPeerHolder()
{
    // Retired only now: the object has no destructor left that could read
    // its host data, so every entry goes in the order made.
    retireEntries(false);
    while (m_first) {
        SOMPeerNode_s* node = m_first;
        m_first = node->next;
        invalidate(node);
    }
    // The destruction that retirement began ends with the holder.
    SOMEndDestruction();
}

void SOMPeerHolder::invalidate(SOMPeerNode_s* node)
{
    if (SOMPeerInvalidator invalidator = getPeerInvalidator(node->key))
        invalidator(node->key, node->value);
    // Nobody else frees a reference count that outlives its object.
    if (node->key == kSOMPeerKeyRefCount)
        svg_free(node->value);
    svg_free(node);
}

void SOMPeerHolder::retire()
{
    retireEntries(true);
}

void SOMPeerHolder::retireEntries(bool keepHostData)
{
    if (m_retired)
        return;
    m_retired = true;
    SOMBeginDestruction();
    // The entries leave the list before any framework hears of them, so a
    // delete procedure that releases another handle of this object finds
    // nothing; the procedures themselves wait until the destruction ends.
    SOMPeerNode_s* retiring = nullptr;
    SOMPeerNode_s** retiringEnd = &retiring;
    for (SOMPeerNode_s** link = &m_first; *link;) {
        SOMPeerNode_s* node = *link;
        if (keepHostData && node->key == kSOMPeerKeyHostData) {
            link = &node->next;
            continue;
        }
        *link = node->next;
        node->next = nullptr;
        *retiringEnd = node;
        retiringEnd = &node->next;
    }
    while (retiring) {
        SOMPeerNode_s* node = retiring;
        retiring = node->next;
        invalidate(node);
    }
}

void SOMPeerHolder::setPeer(int key, void* value, SOMPeerType type)
{
    if (!fitsKey(key) || (value && m_retired))
        return;
    if (key == kSOMPeerKeyAlwaysWeak)
        type = kSOMPeerWeak;

    SOMPeerNode_s** link = &m_first;
    while (*link && (*link)->key != key)
        link = &(*link)->next;

    if (!value) {
        if (SOMPeerNode_s* node = *link) {
            *link = node->next;
            svg_free(node);
        }
        return;
    }

    // `link` now ends the list when the key is new: appending keeps the
    // entries in the order they were made.
    if (!*link)
        *link = newNode(key, nullptr, 1);
    SOMPeerNode_s* node = *link;
    if (!node)
        return;
    if (type != kSOMPeerDefault)
        node->counts = type == kSOMPeerStrong ? 1 : 0;
    node->value = value;
}

void* SOMPeerHolder::getPeer(int key) const
{
    if (key == kSOMPeerKeyRetired)
        return m_retired ? const_cast<SOMPeerHolder*>(this) : nullptr;
    for (const SOMPeerNode_s* node = m_first; node; node = node->next) {
        if (node->key == key)
            return node->value;
    }
    return nullptr;
}

bool SOMPeerHolder::hasPeers() const
{
    for (const SOMPeerNode_s* node = m_first; node; node = node->next) {
        if (node->counts)
            return true;
    }
    return false;
}

SOMPeerInvalidator SOMPeerHolder::getPeerInvalidator(int key)
{
    if (key >= 0 && key < s_invalidatorCount && s_invalidators[key])
        return s_invalidators[key];
    return s_defaultInvalidator;
}

void SOMPeerHolder::setPeerInvalidator(SOMPeerInvalidator invalidator, int key)
{
    if (key < 0) {
        s_defaultInvalidator = invalidator;
        return;
    }
    // Peer keys are 16-bit; a larger key could never be asked for.
    if (key > INT16_MAX)
        return;
    if (key >= s_invalidatorCount) {
        const int count = key + 1;
        SOMPeerInvalidator* grown =
            static_cast<SOMPeerInvalidator*>(svg_calloc(static_cast<size_t>(count), sizeof(SOMPeerInvalidator)));
        if (!grown)
            return;
        if (s_invalidators) {
            std::memcpy(grown, s_invalidators, static_cast<size_t>(s_invalidatorCount) * sizeof(SOMPeerInvalidator));
            svg_free(s_invalidators);
        }
        s_invalidators = grown;
        s_invalidatorCount = count;
    }
    s_invalidators[key] = invalidator;
}

void SOMPeerHolder::removeAllPeerInvalidators()
{
    svg_free(s_invalidators);
    s_invalidators = nullptr;
    s_invalidatorCount = 0;
}
