/*
 * Couples a port with the flattening procedure table and forwards calls through that table.
 * Construction binds the graphics-state side first and the flattening side second. The forwarding
 * members then test m_flattening alone, so a port without that table ignores settings and answers
 * empty or false. Events run the other way: the flattener calls the bridge functions with an
 * untyped handler pointer, and each bridge casts it back and calls the handler inside a callback
 * guard.
 */
#include "CZygFlatteningPort.h"

#include "CZygFactories.h"
#include "ZygCallbackGuard.h"

namespace {

// The bridges through which the flattener reaches its events handler; each
// answers 0 (or null) without one.
const CZygFlattenerEvents* handlerOf(void* handler)
{
    // The cast is valid because SetFlattenerEventsHandler registers exactly a CZygFlattenerEvents
    // pointer; registering a derived class's pointer as void* could give a wrong address here.
    return static_cast<const CZygFlattenerEvents*>(handler);
}

int32_t rasterizedImageEvent(void* handler, ZygImage* image)
{
    // A null handler gives 0, the same answer as a handler that wants the page stopped.
    return ZygGuardedCallback([&]() -> int32_t {
        return handler && handlerOf(handler)->RasterizedImage(CZygImage(image)) ? 1 : 0;
    });
}

int32_t progressEvent(void* handler, uint32_t percent)
{
    return ZygGuardedCallback(
        [&]() -> int32_t { return handler && handlerOf(handler)->Progress(percent) ? 1 : 0; });
}

// The flattener takes the object over: the handler's reference goes, the
// object stays.
ZygColorSpace* rasterColorSpaceEvent(void* handler)
{
    return ZygGuardedCallback(
        [&]() -> ZygColorSpace* { return handler ? handlerOf(handler)->RasterColorSpace().handOver() : nullptr; });
}

ZygPaint* backdropEvent(void* handler)
{
    return ZygGuardedCallback(
        [&]() -> ZygPaint* { return handler ? handlerOf(handler)->Backdrop().handOver() : nullptr; });
}

// True when no error came back; an error is released.
bool succeeded(BrixError* error)
{
    // The test below reads just the pointer's value, so it still works once the error is released.
    BrixCallHandleError(error);
    return error == nullptr;
}

} // namespace

CZygFlatteningPort::CZygFlatteningPort(unsigned long options, const CZygColorSpace& colorSpace,
                                       const _t_VLMRect& page, float a, float b, float c, float d, float e)
    : CZygFlatteningPort(CZygNewFlatteningPort::NewPort(options, colorSpace, page, a, b, c, d, e))
{
}

CZygFlatteningPort::CZygFlatteningPort(ZygPort* port) : CZygGStatePort(port)
{
    bindFlattening();
}

CZygFlatteningPort::CZygFlatteningPort(const CZygPort& port)
{
    // The object must be held before either table is bound, as bindFlattening returns early on an
    // empty port.
    CZygPort::operator=(port);
    bindGState();
    bindFlattening();
    ZygPort* object = getObject();
    // Having the tables does not prove the object's kind, so both interfaces are asked. On a
    // mismatch the tables are dropped with the object, because the members check m_flattening and
    // would otherwise pass on an empty object.
    if (object && (!m_gstate->IsGStatePort(object) || !m_flattening->IsFlatteningPort(object))) {
        clear();
        m_gstate = nullptr;
        m_flattening = nullptr;
    }
}

void CZygFlatteningPort::bindFlattening()
{
    if (!isValid())
        return;
    m_flattening = GetGlobalZygFlatteningPortInterfaceProcs();
    if (!m_flattening) {
        clear();
        m_gstate = nullptr;
    }
}

void CZygFlatteningPort::SetFlatteningLevel(long level)
{
    if (m_flattening)
        m_flattening->SetFlatteningLevel(getObject(), static_cast<int32_t>(level));
}

void CZygFlatteningPort::SetGlobalRasterizationParameters(float resolution, float gradientResolution,
                                                          unsigned long options)
{
    if (m_flattening)
        m_flattening->SetGlobalRasterizationParameters(getObject(), resolution, gradientResolution,
                                                       static_cast<uint32_t>(options));
}

void CZygFlatteningPort::SetPlanarMapOptions(unsigned long options)
{
    if (m_flattening)
        m_flattening->SetPlanarMapOptions(getObject(), static_cast<uint32_t>(options));
}

void CZygFlatteningPort::SetTextOptions(unsigned long options)
{
    if (m_flattening)
        m_flattening->SetTextOptions1(getObject(), static_cast<uint32_t>(options));
}

CZygColorSpace CZygFlatteningPort::GetCompositeColorSpace() const
{
    return CZygColorSpace(m_flattening ? m_flattening->GetCompositeColorSpace(getObject()) : nullptr);
}

void CZygFlatteningPort::SetFlattenerEventsHandler(const CZygFlattenerEvents& handler)
{
    // The const cast just fits the void* parameter; handlerOf restores const before any call.
    if (m_flattening)
        m_flattening->SetFlattenerEventsHandler(getObject(), &rasterizedImageEvent, &progressEvent,
                                                &rasterColorSpaceEvent, &backdropEvent,
                                                const_cast<CZygFlattenerEvents*>(&handler));
}

bool CZygFlatteningPort::ShowPage(const CZygPort& target, const CBrixProgress& progress) const
{
    return m_flattening && succeeded(m_flattening->ShowPageB(getObject(), target.getObject(), progress.getProgress()));
}

bool CZygFlatteningPort::ShowPage(const CZygFlatteningOutputPort& target, const CBrixProgress& progress) const
{
    return m_flattening &&
           succeeded(m_flattening->ShowPage2B(getObject(), target.getObject(), progress.getProgress()));
}
