/*
 * Builds the method-table caches that the object wrappers look into and ties each to its wrapper
 * class. A wrapper made from an object asks its class's fTerm for the table that fits the object's
 * signature, and the terminator behind it answers from its cache or has a construct procedure fill
 * a new table. The terminators are defined before the fTerm references because statics of one file
 * are initialised in order, so a reference binds to a terminator already built.
 */
#include "CZygObjects.h"

#include "CZygClients.h"
#include "CZygFlatteningPort.h"
#include "CZygHalftone.h"
#include "TImmortal.h"

// One terminator per wrapper class, each linked at the front of the
// LazyTerminate list as it is built, in this order, so that the binder
// client's passes visit them in the reverse order. Never destroyed: the
// libraries' stop at unload runs after the static destructors and flushes
// these caches itself.
namespace {
// Built first, this one is visited after the other eighteen, and s_printPSResInfoClientTerm, built
// last, before them. Moving a line here changes that walk.
TImmortal<CZygColorProfileTerminate> s_colorProfileTerm;
TImmortal<CZygColorSpaceTerminate> s_colorSpaceTerm;
TImmortal<CZygColorSpaceListTerminate> s_colorSpaceListTerm;
TImmortal<CZygDataSourceTerminate> s_dataSourceTerm;
TImmortal<CZygFlatteningOutputPortTerminate> s_flatteningOutputPortTerm;
TImmortal<CZygFunctionTerminate> s_functionTerm;
TImmortal<CZygFunctionListTerminate> s_functionListTerm;
TImmortal<CZygHalftoneTerminate> s_halftoneTerm;
TImmortal<CZygHalftoneListTerminate> s_halftoneListTerm;
TImmortal<CZygImageTerminate> s_imageTerm;
TImmortal<CZygImageListTerminate> s_imageListTerm;
// Client and tile wrappers have the same object kind and interface but a cache apiece, since fTerm
// belongs to the wrapper class.
TImmortal<CZygVirtualImageClientTerminate> s_virtualImageClientTerm;
TImmortal<CZygVirtualImageTileTerminate> s_virtualImageTileTerm;
TImmortal<CZygPaintTerminate> s_paintTerm;
TImmortal<CZygPortTerminate> s_portTerm;
TImmortal<CZygOPITerminate> s_opiTerm;
TImmortal<CZygEPSClientTerminate> s_epsClientTerm;
TImmortal<CZygPrintDeviceControllerTerminate> s_printDeviceControllerTerm;
TImmortal<CZygPrintPSResInfoClientTerminate> s_printPSResInfoClientTerm;
} // namespace

// For Port the constructor passes &ConstructZygPortInterfaceMethods to the base, and
// CZygPort::fTerm is bound to s_portTerm.get().
#define ZYG_DEFINE_OBJECT_WRAPPER(Name, Interface, term)                                         \
    CZyg##Name##Terminate::CZyg##Name##Terminate() : TZygTerminate(&Construct##Interface##Methods) {} \
    CZyg##Name##Terminate& CZyg##Name::fTerm = term.get();

// The interface is an argument of its own because the wrapper's name does not always yield it:
// VirtualImageTile goes with ZygVirtualImageInterface.
ZYG_DEFINE_OBJECT_WRAPPER(ColorProfile, ZygColorProfileInterface, s_colorProfileTerm)
ZYG_DEFINE_OBJECT_WRAPPER(ColorSpace, ZygColorSpaceInterface, s_colorSpaceTerm)
ZYG_DEFINE_OBJECT_WRAPPER(ColorSpaceList, ZygColorSpaceListInterface, s_colorSpaceListTerm)
ZYG_DEFINE_OBJECT_WRAPPER(DataSource, ZygDataSourceInterface, s_dataSourceTerm)
ZYG_DEFINE_OBJECT_WRAPPER(FlatteningOutputPort, ZygFlatteningOutputPortInterface, s_flatteningOutputPortTerm)
ZYG_DEFINE_OBJECT_WRAPPER(Function, ZygFunctionInterface, s_functionTerm)
ZYG_DEFINE_OBJECT_WRAPPER(FunctionList, ZygFunctionListInterface, s_functionListTerm)
ZYG_DEFINE_OBJECT_WRAPPER(Halftone, ZygHalftoneInterface, s_halftoneTerm)
ZYG_DEFINE_OBJECT_WRAPPER(HalftoneList, ZygHalftoneListInterface, s_halftoneListTerm)
ZYG_DEFINE_OBJECT_WRAPPER(Image, ZygImageInterface, s_imageTerm)
ZYG_DEFINE_OBJECT_WRAPPER(ImageList, ZygImageListInterface, s_imageListTerm)
ZYG_DEFINE_OBJECT_WRAPPER(VirtualImageClient, ZygVirtualImageInterface, s_virtualImageClientTerm)
ZYG_DEFINE_OBJECT_WRAPPER(VirtualImageTile, ZygVirtualImageInterface, s_virtualImageTileTerm)
ZYG_DEFINE_OBJECT_WRAPPER(Paint, ZygPaintInterface, s_paintTerm)
ZYG_DEFINE_OBJECT_WRAPPER(Port, ZygPortInterface, s_portTerm)
ZYG_DEFINE_OBJECT_WRAPPER(OPI, ZygOPIInterface, s_opiTerm)
ZYG_DEFINE_OBJECT_WRAPPER(EPSClient, ZygEPSClientInterface, s_epsClientTerm)
ZYG_DEFINE_OBJECT_WRAPPER(PrintDeviceController, ZygPrintDeviceControllerInterface, s_printDeviceControllerTerm)
ZYG_DEFINE_OBJECT_WRAPPER(PrintPSResInfoClient, ZygPrintPSResInfoInterface, s_printPSResInfoClientTerm)
