// The object base, reference counting and casts between a class and the
// parts of it that implement its bases.
#include "SOMObject.h"

#include "SOMPackageTables.h"
#include "XPMemory.h"

SOMObject::~SOMObject() = default;

SOMObjectImpl::SOMObjectImpl() = default;

// The holder's own copy constructor is deleted, so this one is written out and leaves m_peers to
// its default constructor.
SOMObjectImpl::SOMObjectImpl(const SOMObjectImpl&)
    : SOMObject()
{
}

SOMObjectImpl& SOMObjectImpl::operator=(const SOMObjectImpl&)
{
    return *this;
}

SOMObjectImpl::~SOMObjectImpl() = default;

void SOMObjectImpl::setPeer(int framework, void* value, SOMPeerType type)
{
    m_peers.setPeer(framework, value, type);
}

void* SOMObjectImpl::getPeer(int framework) const
{
    return m_peers.getPeer(framework);
}

int SOMObjectImpl::getClass() const
{
    return 1;
}

void* SOMObjectImpl::getThis()
{
    return this;
}

// The count is a separately allocated integer whose address is the value of the
// kSOMPeerKeyRefCount entry. The first reference creates it at 1; later ones only increment it.
void SOMAddRef(SOMObject* object)
{
    if (!object)
        return;
    if (int32_t* counter = static_cast<int32_t*>(object->getPeer(kSOMPeerKeyRefCount))) {
        ++*counter;
        return;
    }
    int32_t* counter = static_cast<int32_t*>(svg_malloc(sizeof(int32_t)));
    if (!counter)
        return;
    *counter = 1;
    object->setPeer(kSOMPeerKeyRefCount, counter, kSOMPeerDefault);
    // An object whose destruction has started takes no new reference.
    if (object->getPeer(kSOMPeerKeyRefCount) != counter)
        svg_free(counter);
}

bool SOMDropReference(SOMObject* object)
{
    if (!object)
        return false;
    int32_t* counter = static_cast<int32_t*>(object->getPeer(kSOMPeerKeyRefCount));
    if (!counter)
        return false;
    // With two references the count falls to 1 and the object stays; only the step from 1 to 0
    // goes on.
    if (--*counter > 0)
        return false;
    // The entry goes before the memory does, so getPeer can't hand out a freed counter.
    object->setPeer(kSOMPeerKeyRefCount, nullptr, kSOMPeerDefault);
    svg_free(counter);
    return true;
}

void SOMRelease(SOMObject* object)
{
    // The count entry is gone before cleanup() runs, so that it sees no
    // counting reference.
    if (SOMDropReference(object))
        object->cleanup();
}

bool SOMFindInstanceOffset(int fromClass, int toClass, int* offset)
{
    // Keeps the id within the table before it is used as an index.
    if (!SOMIsClassId(fromClass))
        return false;
    const SOMClassInfo_s& from = s_SOMClassTable[fromClass];
    for (int i = 0; i < from.baseCount; ++i) {
        const int base = from.bases[i];
        // A class without an offsets array has its bases at offset 0.
        const int baseOffset = from.baseOffsets ? from.baseOffsets[i] : 0;
        if (base == toClass) {
            if (offset)
                *offset = baseOffset;
            return true;
        }
        int inner = 0;
        // Offsets add up on the way back: a base at 8 whose own part lies at 6 gives 14. The
        // caller's value is written only on success.
        if (SOMFindInstanceOffset(base, toClass, &inner)) {
            if (offset)
                *offset = baseOffset + inner;
            return true;
        }
    }
    return false;
}

void* SOMCast(SOMObject* object, int classId)
{
    if (!object)
        return nullptr;
    // Offsets count bytes from getThis(), which need not equal the SOMObject pointer, hence the
    // char pointer.
    char* self = static_cast<char*>(object->getThis());
    const int objectClass = object->getClass();
    // The search below looks at bases only, so the object's own class has to be matched here.
    if (objectClass == classId)
        return self;
    int offset = 0;
    if (SOMFindInstanceOffset(objectClass, classId, &offset))
        return self + offset;
    return nullptr;
}
