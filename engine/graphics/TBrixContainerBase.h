// The two fields every wrapper of a graphics-manager object holds: the
// object (a binder container, counted) and its method table. Copies take a
// reference of their own and share the table; destruction gives the
// reference back.
#ifndef TBRIX_CONTAINER_BASE_H
#define TBRIX_CONTAINER_BASE_H

#include "CBrixContainer.h"
#include "TBrixVTab.h"
#include "ZygInterfaceTables.h"

#include <utility>

// The method table of each kind of graphics-manager object.
template <class Kind>
struct TBrixContainerMethods;

#define ZYG_KIND_METHODS(Kind, Methods)   \
    template <>                           \
    struct TBrixContainerMethods<Kind> {  \
        using type = Methods;             \
    };
ZYG_KIND_METHODS(ZygColorProfile, _t_ZygColorProfileInterface)
ZYG_KIND_METHODS(ZygColorSpace, _t_ZygColorSpaceInterface)
ZYG_KIND_METHODS(ZygColorSpaceList, _t_ZygColorSpaceListInterface)
ZYG_KIND_METHODS(ZygDataSource, _t_ZygDataSourceInterface)
ZYG_KIND_METHODS(ZygFlatteningOutputPort, _t_ZygFlatteningOutputPortInterface)
ZYG_KIND_METHODS(ZygFunction, _t_ZygFunctionInterface)
ZYG_KIND_METHODS(ZygFunctionList, _t_ZygFunctionListInterface)
ZYG_KIND_METHODS(ZygHalftone, _t_ZygHalftoneInterface)
ZYG_KIND_METHODS(ZygHalftoneList, _t_ZygHalftoneListInterface)
ZYG_KIND_METHODS(ZygImage, _t_ZygImageInterface)
ZYG_KIND_METHODS(ZygImageList, _t_ZygImageListInterface)
ZYG_KIND_METHODS(ZygVirtualImage, _t_ZygVirtualImageInterface)
ZYG_KIND_METHODS(ZygPaint, _t_ZygPaintInterface)
ZYG_KIND_METHODS(ZygPort, _t_ZygPortInterface)
ZYG_KIND_METHODS(ZygOPI, _t_ZygOPIInterface)
ZYG_KIND_METHODS(ZygEPSContainer, _t_ZygEPSClientInterface)
ZYG_KIND_METHODS(ZygPrintDeviceController, _t_ZygPrintDeviceControllerInterface)
ZYG_KIND_METHODS(ZygPrintPSResInfo, _t_ZygPrintPSResInfoInterface)
#undef ZYG_KIND_METHODS

// Any graphics-manager object as the binder container it is.
template <class Kind>
BrixContainer* ZygContainerOf(const Kind* object)
{
    static_assert(sizeof(typename TBrixContainerMethods<Kind>::type) > 0, "not a graphics-manager object");
    return reinterpret_cast<BrixContainer*>(const_cast<Kind*>(object));
}

template <class Kind>
class TBrixContainerBase {
public:
    using Methods = typename TBrixContainerMethods<Kind>::type;

    TBrixContainerBase() = default;
    TBrixContainerBase(const TBrixContainerBase& other)
    {
        takeReference(other.m_object);
        if (m_object)
            m_methods = other.m_methods;
    }
    // Copies into a temporary and exchanges objects with it, so that the
    // old object is released only after the new one is held.
    TBrixContainerBase& operator=(const TBrixContainerBase& other)
    {
        TBrixContainerBase copy(other);
        std::swap(m_object, copy.m_object);
        m_methods = copy.m_methods;
        return *this;
    }
    ~TBrixContainerBase() { CBrixContainer::Release(getContainer()); }

    Kind* getObject() const { return m_object; }
    BrixContainer* getContainer() const { return ZygContainerOf(m_object); }
    // Null when the object's methods are unavailable.
    const Methods* getMethods() const { return m_methods; }
    bool isValid() const { return m_object != nullptr; }

    // Hands the object to the graphics manager, which called back for it:
    // the wrapper's reference is given up without deleting the object, and
    // the wrapper is emptied. Null for an empty wrapper.
    Kind* handOver()
    {
        Kind* object = m_object;
        CBrixContainer::DecrementWithoutDelete(getContainer());
        m_object = nullptr;
        m_methods = nullptr;
        return object;
    }

protected:
    // Holds the object with a reference of its own; empty when the binder
    // refuses one (AddRef and, later, Release of null do nothing).
    void takeReference(Kind* object)
    {
        m_object = CBrixContainer::AddRef(ZygContainerOf(object)) ? object : nullptr;
        m_methods = nullptr;
    }

    // Looks the methods up in the terminator's cache. Without them the
    // object is released and the wrapper emptied, unless the wrapper keeps
    // objects that lack methods.
    void bindMethods(TBrixVTabTerminate<Methods>& terminator, bool keepWithoutMethods)
    {
        m_methods = m_object ? terminator.findMethods(getContainer()) : nullptr;
        if (!m_methods && m_object && !keepWithoutMethods) {
            CBrixContainer::Release(getContainer());
            m_object = nullptr;
        }
    }

    // Gives the object back and empties the wrapper.
    void clear()
    {
        CBrixContainer::Release(getContainer());
        m_object = nullptr;
        m_methods = nullptr;
    }

    Kind* m_object = nullptr;
    const Methods* m_methods = nullptr;
};

#endif // TBRIX_CONTAINER_BASE_H
