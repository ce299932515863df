/*
 * Ties a reference-counted C++ object to an engine handle and keeps the two lifetimes in step. The
 * handle carries a pointer back to the object, its peer, which getImported uses to find an
 * existing proxy before it makes a new one, and which DispatchProc uses to route engine calls to
 * dispatchCallback. The object in turn gives its handle back to the engine when it is destroyed,
 * unless the handle was taken away first. Failures travel as thrown SOMErrorInfo_s records on the
 * C++ side and as a zero return with a filled record on the engine side. Several methods can
 * delete the object they run on, so the order of their last steps matters.
 */
#include "SOMImported.h"

#include "BaseAsyncStatusCallback.h"
#include "BaseDataSink.h"
#include "BaseSVGRenderer.h"
#include "EnginePackage.h"
#include "SVGTilingRenderer.h"
#include "ViewerImports.h"

namespace {

// The record a refused call reports.
const SOMErrorInfo_s kRefused = {1, 0, nullptr};

} // namespace

// Takes no handle itself; one arrives later through createInstance or createWrapper. Registration
// comes first because those calls go to the engine.
SOMImported::SOMImported(bool registerFramework)
{
    if (registerFramework)
        EnginePackage::registerFramework();
}

// Wraps a handle that already exists. Unlike setHandle, this neither adds a reference nor sets
// m_handleCounted, so losing the handle later drops no reference on its behalf. The peer is stored
// as a SOMImported pointer, the type the framework procedures and getImported cast it back to.
SOMImported::SOMImported(SOMHandle_s handle) : m_handle(handle)
{
    if (m_handle)
        EnginePackage::setHandlePeer(m_handle, this);
}

SOMHandle_s SOMImported::getHandle()
{
    return m_handle;
}

SOMImported::~SOMImported()
{
    // The handle is already null when setHandle or releaseKeepingHandle gave it up, and then the
    // engine must not be asked to release it here.
    if (!m_handle)
        return;
    // The peer goes before the handle is released: others may still hold the handle, and it must
    // not lead them to a destroyed object.
    EnginePackage::setHandlePeer(m_handle, nullptr);
    EnginePackage::releaseHandle(m_handle);
    m_handle = nullptr;
}

void SOMImported::dispatchCallback(int, int, const SOMVariant_s*, SOMVariant_s*)
{
    // An object that keeps this default accepts no calls from the engine. The throw ends in
    // DispatchProc, which copies the record and returns 0.
    throw kRefused;
}

// Handles only the change between having a handle and having none; replacing one handle by another
// leaves the count alone. It neither sets the peer nor releases the old handle, which is left to
// the caller. After passing null, the object may be gone.
void SOMImported::setHandle(SOMHandle_s handle)
{
    const bool hadHandle = m_handle != nullptr;
    // Stored before anything below can delete the object, so that the destructor sees null and
    // leaves a withdrawn handle alone.
    m_handle = handle;
    if (!hadHandle && handle) {
        // The handle now counts as a holder. An object with count 0 goes to 1 and lives until the
        // handle is lost; with one more holder it goes to 2 and outlives the handle.
        m_handleCounted = true;
        addRef();
    } else if (hadHandle && !handle) {
        // Only a reference the handle took is dropped with it: an object
        // that was made around a handle it did not count would otherwise
        // lose a reference that someone else holds. Nobody holding it at
        // all, it ends with its handle.
        const bool counted = m_handleCounted;
        // Cleared before release, which may delete the object and with it this field.
        m_handleCounted = false;
        if (counted)
            release();
        else if (m_refCount <= 0)
            delete this;
    }
}

// A proxy fresh from getImported has no reference yet, so a single release takes it from 0 to -1
// and ends it; hence the test for zero or less.
void SOMImported::release()
{
    if (--m_refCount <= 0)
        delete this;
}

// Like release, but the last reference ends only the object and leaves the engine's handle
// unreleased. The peer is cleared so that getImported cannot return the dead object, and m_handle
// is cleared so that the destructor skips its release.
void SOMImported::releaseKeepingHandle()
{
    if (--m_refCount > 0)
        return;
    if (m_handle)
        EnginePackage::setHandlePeer(m_handle, nullptr);
    m_handle = nullptr;
    delete this;
}

// Nothing is thrown on failure: an object that had no handle simply stays without one, which
// getHandle shows as null.
void SOMImported::createInstance(int classId)
{
    SOMErrorInfo_s error{};
    const SOMHandle_s handle = EnginePackage::createInstance(classId, &error);
    setHandle(handle);
    // setHandle does not set the peer, so it is done here. The test reads the local handle, not a
    // member.
    if (handle)
        EnginePackage::setHandlePeer(handle, this);
}

void SOMImported::createWrapper(int classId)
{
    // The object goes along with the import call, so no separate setHandlePeer follows as in
    // createInstance.
    setHandle(EnginePackage::importObject(classId, this));
}

// The arguments after result must match argc in number and already be in the forms
// ProxyCrossing::pass produces, since nothing here converts them.
void SOMImported::dispatch(int method, int argc, void* result, ...)
{
    SOMErrorInfo_s error{};
    va_list arguments;
    va_start(arguments, result);
    const bool answered = EnginePackage::invokeVA(getHandle(), method, argc, result, &error, arguments);
    // Closed before the throw, so that both outcomes end the argument list.
    va_end(arguments);
    if (!answered)
        throw error;
}

void* SOMImported::engineObject() const
{
    return m_handle ? EnginePackage::engineObject(m_handle) : nullptr;
}

// Returns a borrowed pointer: no reference is added, and a caller that keeps the object must call
// addRef, as Storage<SOMImportedRef>::take does.
SOMImported* SOMImported::getImported(SOMHandle_s handle)
{
    if (!handle)
        return nullptr;
    // Reusing the peer is what keeps one proxy per handle; a second call returns the same pointer.
    if (void* peer = EnginePackage::handlePeer(handle))
        return static_cast<SOMImported*>(peer);
    // A handle that has been released reports class 0 and gets no proxy.
    const int classId = EnginePackage::handleClass(handle);
    if (classId <= 0)
        return nullptr;
    for (int viewerClass = 0; viewerClass < kFirstEngineClass; ++viewerClass) {
        // A host object's handle without its peer: the host object is gone
        // and nothing may stand in for it.
        if (classId == viewerClassId(static_cast<ViewerClass>(viewerClass)))
            return nullptr;
    }
    if (classId == viewerClassId(kAsyncStatusCallbackClass))
        return new BaseAsyncStatusCallback(handle);
    if (classId == viewerClassId(kDataSinkClass))
        return new BaseDataSink(handle);
    if (classId == viewerClassId(kSVGTilingRendererClass))
        return new SVGTilingRenderer(handle);
    if (classId == viewerClassId(kSVGRendererClass))
        return new BaseSVGRenderer(handle);
    // Engine classes without a proxy type of their own, such as the binary data class, get a plain
    // object that can be held and passed on as an argument.
    return new SOMImported(handle);
}

void SOMImported::toVariant(SOMImported* object, SOMVariant_s* variant)
{
    if (!variant)
        return;
    *variant = SOMVariant_s{};
    const SOMHandle_s handle = object ? object->getHandle() : nullptr;
    variant->value.handle = handle;
    // The type of an object variant is its class id, which is positive, while 0 marks no object;
    // fromVariant relies on this split.
    variant->type = handle ? EnginePackage::handleClass(handle) : 0;
}

SOMImported* SOMImported::fromVariant(const SOMVariant_s& variant)
{
    // The value word is a handle only for positive types. A kSOMTypeLong variant returns null
    // here, before its number could be taken for a handle.
    if (variant.type < 1)
        return nullptr;
    return getImported(variant.value.handle);
}

SOMHandle_s SOMImported::GetHandleProc(const SOMFramework_s*, void* peer)
{
    return peer ? static_cast<SOMImported*>(peer)->getHandle() : nullptr;
}

// Does not delete directly: setHandle(nullptr) drops what the handle held, and an object with
// other holders lives on without a handle.
void SOMImported::DeleteProc(const SOMFramework_s*, void* peer, void*)
{
    if (peer)
        static_cast<SOMImported*>(peer)->setHandle(nullptr);
}

int SOMImported::DispatchProc(const SOMFramework_s*, SOMHandle_s handle, int method, int argc,
                              const SOMVariant_s* argv, SOMVariant_s* result, SOMErrorInfo_s* error)
{
    // Stands in when the caller wants no record, so the paths below can write through error
    // unconditionally.
    SOMErrorInfo_s ignored;
    if (!error)
        error = &ignored;
    // A null handle is reported as code 8 with extra 0, and a handle without a peer as code 6 with
    // the low 32 bits of the handle in extra.
    auto* peer = static_cast<SOMImported*>(handle ? EnginePackage::handlePeer(handle) : nullptr);
    if (!peer) {
        *error = SOMErrorInfo_s{handle ? 6u : 8u,
                                static_cast<int32_t>(reinterpret_cast<intptr_t>(handle)),
                                EnginePackage::methodName(method)};
        return 0;
    }
    // Exceptions stop here and become a record and a 0 return. The peer is not touched after the
    // call, during which it may have been deleted.
    try {
        peer->dispatchCallback(method, argc, argv, result);
    } catch (const SOMErrorInfo_s& thrown) {
        *error = thrown;
        return 0;
    } catch (...) {
        // Nothing else may unwind into the engine.
        *error = SOMErrorInfo_s{kSOMErrorUnexpectedException, 0, EnginePackage::methodName(method)};
        return 0;
    }
    // On success the caller's error record is left as it was; only the return value tells the
    // outcome.
    return 1;
}
