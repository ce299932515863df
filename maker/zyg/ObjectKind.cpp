/*
 * Links object kinds into one list and, between start and stop, holds an interned copy of each
 * kind's signature. Until a kind is started, newContainer and instanceData return null, and
 * stopping it brings that state back. The first container made after a start also registers the
 * method table; later ones need only the signature.
 */
#include "ObjectKind.h"

namespace zyg {

namespace {
// Zero before any kind is constructed: kinds of every file link themselves
// in as the library's statics are built at load.
ObjectKindBase* s_kinds = nullptr;
} // namespace

ObjectKindBase::ObjectKindBase(const char* signature, const _t_BrixFTabRegEntry* methods, uint32_t methodCount)
    : m_signature(signature), m_methods(methods), m_methodCount(methodCount), m_next(s_kinds)
{
    s_kinds = this;
}

bool ObjectKindBase::startAll()
{
    for (ObjectKindBase* kind = s_kinds; kind; kind = kind->m_next) {
        if (!kind->start()) {
            // Also reaches kinds not yet started, whose null atom makes stop delete nothing.
            stopAll();
            return false;
        }
    }
    return true;
}

void ObjectKindBase::stopAll()
{
    for (ObjectKindBase* kind = s_kinds; kind; kind = kind->m_next)
        kind->stop();
}

bool ObjectKindBase::start()
{
    stop();
    m_atom = gBinder.string.NewStringAtom(m_signature);
    m_interned = m_atom ? gBinder.string.GetCString(m_atom) : nullptr;
    return m_interned != nullptr;
}

void ObjectKindBase::stop()
{
    // The atom is deleted only while the binder is bound, but the fields are cleared either way.
    if (m_atom && gBinder.bound)
        gBinder.string.DeleteStringAtom(m_atom);
    m_atom = nullptr;
    m_interned = nullptr;
    m_registered = false;
}

BrixContainer* ObjectKindBase::newContainer(uint32_t instanceSize, BrixInstanceDestroyPtr destroy)
{
    if (!m_interned)
        return nullptr;
    BrixContainer* container = nullptr;
    BrixError* error = m_registered
                           ? gBinder.container.NewContainer(&container, m_signature, instanceSize, destroy)
                           : gBinder.container.NewFullContainer(&container, m_signature, instanceSize, destroy,
                                                                 m_methods, m_methodCount);
    // Returning here leaves m_registered as it was, so after a failed first container the next
    // call passes the methods again.
    if (error) {
        gBinder.error.Release(error);
        return nullptr;
    }
    m_registered = container != nullptr;
    return container;
}

void* ObjectKindBase::instanceData(const void* object) const
{
    if (!object || !m_interned)
        return nullptr;
    auto* container = reinterpret_cast<BrixContainer*>(const_cast<void*>(object));
    const auto* primary = reinterpret_cast<const BrixPrimaryInstance*>(
        reinterpret_cast<const unsigned char*>(container) + gBinder.primaryOffset);
    // Compares addresses, not text: the same signature text stored elsewhere does not match.
    if (primary->signature != m_interned)
        return nullptr;
    return BrixInstanceData(container, gBinder.primaryOffset);
}

} // namespace zyg
