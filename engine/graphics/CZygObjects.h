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

// Declares the wrapper class CZyg<Name> over objects of Kind and its
// terminator CZyg<Name>Terminate; the class itself is defined apart.
#define ZYG_DECLARE_OBJECT_TERMINATE(Name, Kind)                           \
    class CZyg##Name;                                                      \
    class CZyg##Name##Terminate : public TZygTerminate<CZyg##Name, Kind> { \
    public:                                                                \
        CZyg##Name##Terminate();                                           \
    };

// Declares a wrapper class with nothing but the wrapping, and its
// terminator.
#define ZYG_DECLARE_OBJECT_WRAPPER(Name, Kind, Missing)                                 \
    ZYG_DECLARE_OBJECT_TERMINATE(Name, Kind)                                            \
    class CZyg##Name : public TZygObject<CZyg##Name, Kind, ZygMissingMethods::Missing> { \
    public:                                                                             \
        using TZygObject::TZygObject;                                                   \
        static CZyg##Name##Terminate& fTerm;                                            \
    };

ZYG_DECLARE_OBJECT_WRAPPER(ColorProfile, ZygColorProfile, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(ColorSpaceList, ZygColorSpaceList, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(DataSource, ZygDataSource, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(FunctionList, ZygFunctionList, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(HalftoneList, ZygHalftoneList, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(Image, ZygImage, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(ImageList, ZygImageList, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(VirtualImageTile, ZygVirtualImage, keepObject)
ZYG_DECLARE_OBJECT_WRAPPER(Port, ZygPort, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(OPI, ZygOPI, releaseObject)
ZYG_DECLARE_OBJECT_WRAPPER(PrintDeviceController, ZygPrintDeviceController, releaseObject)

// Wrappers with members of their own. Those of halftones (CZygHalftone.h),
// flattening output ports (CZygFlatteningPort.h) and the three client
// objects (CZygClients.h) are defined with what they use.
ZYG_DECLARE_OBJECT_TERMINATE(Halftone, ZygHalftone)
ZYG_DECLARE_OBJECT_TERMINATE(FlatteningOutputPort, ZygFlatteningOutputPort)
ZYG_DECLARE_OBJECT_TERMINATE(VirtualImageClient, ZygVirtualImage)
ZYG_DECLARE_OBJECT_TERMINATE(EPSClient, ZygEPSContainer)
ZYG_DECLARE_OBJECT_TERMINATE(PrintPSResInfoClient, ZygPrintPSResInfo)
ZYG_DECLARE_OBJECT_TERMINATE(ColorSpace, ZygColorSpace)
ZYG_DECLARE_OBJECT_TERMINATE(Function, ZygFunction)
ZYG_DECLARE_OBJECT_TERMINATE(Paint, ZygPaint)

class CZygDisplayListPort;

class CZygColorSpace : public TZygObject<CZygColorSpace, ZygColorSpace> {
public:
    using TZygObject::TZygObject;
    static CZygColorSpaceTerminate& fTerm;

    // The process colour spaces of a DeviceN space; empty when it has none.
    CZygColorSpaceList GetDeviceNCsList() const;
};

class CZygFunction : public TZygObject<CZygFunction, ZygFunction> {
public:
    using TZygObject::TZygObject;
    static CZygFunctionTerminate& fTerm;

    // A stitching function's functions, bounds and encode ranges; false
    // (the outputs as they were) for another function or without methods.
    bool GetStitchFunctionData(CZygFunctionList& functions, const float** bounds,
                               const _t_ZygBounds** encode) const;
};

class CZygPaint : public TZygObject<CZygPaint, ZygPaint> {
public:
    using TZygObject::TZygObject;
    static CZygPaintTerminate& fTerm;

    // A pattern server's description, each output skipped when null: its
    // display list, matrix, box, step and the two words it was made with
    // (reserved, then flags), and for a pattern without colours of its own
    // the underlying paint, colour space, components and function. False
    // for another paint or without methods.
    bool GetPatternParameters(CZygDisplayListPort* displayList, _t_VLMMatrix* matrix, _t_VLMRect* box,
                              _t_VLMFloatPoint* step, unsigned long* reserved, CZygPaint* underlying,
                              unsigned long* flags, CZygColorSpace* colorSpace, const float** components,
                              CZygFunction* function) const;
};

#undef ZYG_DECLARE_OBJECT_WRAPPER
#undef ZYG_DECLARE_OBJECT_TERMINATE

#endif // CZYG_OBJECTS_H
