// Wrappers of graphics-manager objects: value types holding one counted
// reference to an object and its method table, and one terminator per
// wrapper class that caches the method tables per signature and takes part
// in the binder client's terminate and kill passes.
//
// Made from an object, a wrapper takes a reference (AddRef) and looks the
// methods up; an object whose methods cannot all be had is released and the
// wrapper stays empty. The wrappers of client objects and the flattening
// output port keep such an object without methods instead, and check for
// the table before each call.
#ifndef CZYG_OBJECTS_H
#define CZYG_OBJECTS_H

#include "TBrixContainerBase.h"

enum class ZygMissingMethods { releaseObject, keepObject };

template <class Wrapper, class Kind>
class TZygTerminate : public TBrixVTabTerminate<typename TBrixContainerMethods<Kind>::type> {
public:
    using Methods = typename TBrixContainerMethods<Kind>::type;
    using TBrixVTabTerminate<Methods>::TBrixVTabTerminate;

    // Fills the wrapper's method table from the cache.
    void InitVTab(Wrapper* wrapper) { wrapper->bindMethodsFrom(*this); }
};

template <class Wrapper, class Kind, ZygMissingMethods Missing = ZygMissingMethods::releaseObject>
class TZygObject : public TBrixContainerBase<Kind> {
public:
    TZygObject() = default;
    // Wraps an object: a reference of the wrapper's own and the method
    // table of Wrapper::fTerm.
    explicit TZygObject(Kind* object)
    {
        this->takeReference(object);
        FinishConstruct();
    }

    // The method-table lookup alone.
    void FinishConstruct() { Wrapper::fTerm.InitVTab(static_cast<Wrapper*>(this)); }

    static const auto& vtabList() { return Wrapper::fTerm.list(); }

private:
    friend class TZygTerminate<Wrapper, Kind>;

    void bindMethodsFrom(TBrixVTabTerminate<typename TBrixContainerBase<Kind>::Methods>& terminator)
    {
        this->bindMethods(terminator, Missing == ZygMissingMethods::keepObject);
    }
};

// Declares a wrapper class CZyg<Name> over objects of Kind and its
// terminator CZyg<Name>Terminate.
#define ZYG_DECLARE_OBJECT_WRAPPER(Name, Kind, Missing)                                 \
    class CZyg##Name;                                                                   \
    class CZyg##Name##Terminate : public TZygTerminate<CZyg##Name, Kind> {              \
    public:                                                                             \
        CZyg##Name##Terminate();                                                        \
    };                                                                                  \
    class CZyg##Name : public TZygObject<CZyg##Name, Kind, ZygMissingMethods::Missing> { \
    public:                                                                             \
        using TZygObject::TZygObject;                                                   \
        static CZyg##Name##Terminate& fTerm;                                            \
    };

ZYG_DECLARE_OBJECT_WRAPPER(ColorProfile, ZygColorProfile, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(ColorSpace, ZygColorSpace, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(ColorSpaceList, ZygColorSpaceList, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(DataSource, ZygDataSource, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(FlatteningOutputPort, ZygFlatteningOutputPort, keepObject)
ZYG_DECLARE_OBJECT_WRAPPER(Function, ZygFunction, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(FunctionList, ZygFunctionList, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(Halftone, ZygHalftone, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(HalftoneList, ZygHalftoneList, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(Image, ZygImage, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(ImageList, ZygImageList, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(VirtualImageClient, ZygVirtualImage, keepObject)
ZYG_DECLARE_OBJECT_WRAPPER(VirtualImageTile, ZygVirtualImage, keepObject)
ZYG_DECLARE_OBJECT_WRAPPER(Paint, ZygPaint, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(Port, ZygPort, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(OPI, ZygOPI, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(EPSClient, ZygEPSContainer, keepObject)
ZYG_DECLARE_OBJECT_WRAPPER(PrintDeviceController, ZygPrintDeviceController, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(PrintPSResInfoClient, ZygPrintPSResInfo, keepObject)

#undef ZYG_DECLARE_OBJECT_WRAPPER

#endif // CZYG_OBJECTS_H
