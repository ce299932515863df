/*
 * Lets engine objects serve as binder filters and wraps binder filters in counted handles. A
 * creation function gives the binder the client pointer together with the free functions below;
 * when the binder calls one of them, it turns the pointer back into the client and calls the
 * matching virtual method inside a guard that yields the binder's error. Handles and creation
 * share one procedure table, which has to be bound by Init before a handle can take a reference.
 */
#include "BrixClientFilters.h"

#include <utility>

_t_BrixFilterInterface* CBrixFilterObject::fProcs = nullptr;

// Built empty, so their destructors have nothing to release.
CBrixFilter CBrixFilter::Invalid;
CBrixFilterJPEG CBrixFilterJPEG::Invalid;

namespace {

using BrixClientCallback::clientOf;

BrixFilter* addReference(BrixFilter* filter)
{
    // A refused reference gives null, so the destructor never releases one that was not taken.
    return filter && CBrixFilterObject::fProcs && CBrixFilterObject::fProcs->AddRef(filter) ? filter : nullptr;
}

BrixError* write(void* client, const void* data, uint32_t size)
{
    // Serves sinks, filters and JPEG filters alike, since both filter classes derive from
    // BrixClientDataSink.
    return BrixClientCallback::guard([&] { return clientOf<BrixClientDataSink>(client)->Write(data, size); });
}

BrixError* flush(void* client)
{
    return BrixClientCallback::guard([&] { return clientOf<BrixClientFilter>(client)->Flush(); });
}

BrixError* close(void* client)
{
    return BrixClientCallback::guard([&] { return clientOf<BrixClientFilter>(client)->Close(); });
}

BrixError* imageParameters(void* client, uint32_t width, uint32_t height, uint16_t components)
{
    return BrixClientCallback::guard(
        [&] { return clientOf<BrixClientFilterJPEG>(client)->SetImageParameters(width, height, components); });
}

BrixError* compressionParameters(void* client, uint32_t quality)
{
    return BrixClientCallback::guard(
        [&] { return clientOf<BrixClientFilterJPEG>(client)->SetCompressionParameters(quality); });
}

} // namespace

CBrixFilterObject::CBrixFilterObject(BrixFilter* filter) : m_filter(addReference(filter)) {}

CBrixFilterObject::CBrixFilterObject(const CBrixFilterObject& other) : m_filter(addReference(other.m_filter)) {}

CBrixFilterObject& CBrixFilterObject::operator=(const CBrixFilterObject& other)
{
    // The copy takes the new reference before the old one is released, when copy dies holding the
    // swapped pointer. Assigning a handle to itself therefore cannot drop the last reference in
    // between.
    CBrixFilterObject copy(other);
    std::swap(m_filter, copy.m_filter);
    return *this;
}

CBrixFilterObject::~CBrixFilterObject()
{
    if (m_filter && fProcs)
        fProcs->Release(m_filter);
}

bool CBrixFilterObject::Init()
{
    fProcs = GetGlobalBrixFilterInterfaceProcs();
    return fProcs != nullptr;
}

BrixFilter* CBrixDataSink::_NewClientDataSink(BrixClientDataSink* client)
{
    // Init() is evaluated as an argument, before handOver is entered, so fProcs is already bound
    // when the lambda uses it.
    return BrixClientCallback::handOver<BrixFilter>(client, Init(), [](BrixFilter** result, void* c) {
        return fProcs->NewClientDataSink(result, c, &write, &BrixClientCallback::destroy);
    });
}

BrixFilter* CBrixFilter::_NewClientFilter(BrixClientFilter* client, const CBrixDataSink& target)
{
    BrixFilter* filter = BrixClientCallback::handOver<BrixFilter>(
        client, Init(), [&target](BrixFilter** result, void* c) {
            return fProcs->NewClientFilter(result, c, target.getFilter(), &write, &flush, &close,
                                           &BrixClientCallback::destroy);
        });
    // The client is touched only on success, as a failed hand-over may have deleted it. The
    // pointer is stored without a reference: the binder filter owns the client, and a counted
    // pointer back would keep both alive.
    if (filter)
        client->m_filter = filter;
    return filter;
}

BrixFilter* CBrixFilterJPEG::_NewFilterJPEG(BrixClientFilterJPEG* client, const CBrixDataSink& target)
{
    BrixFilter* filter = BrixClientCallback::handOver<BrixFilter>(
        client, Init(), [&target](BrixFilter** result, void* c) {
            return fProcs->NewFilterJPEG(result, c, target.getFilter(), &write, &flush, &close, &imageParameters,
                                         &compressionParameters, &BrixClientCallback::destroy);
        });
    if (filter)
        client->m_filter = filter;
    return filter;
}

CBrixDataSink BrixClientFilter::GetTarget() const
{
    // Stays null when there is no filter yet or PeekTarget stores nothing, which gives an empty
    // sink. Otherwise the CBrixDataSink constructor adds the reference.
    BrixFilter* target = nullptr;
    if (m_filter && CBrixFilterObject::Init())
        BrixCallHandleError(CBrixFilterObject::fProcs->PeekTarget(m_filter, &target));
    return CBrixDataSink(target);
}
