// The graphics manager's interfaces as the engine binds them: the typed
// description of each of its 29 procedure interfaces and 18 method
// interfaces, the cached procedure tables with their named functions, and
// the method-table loads the wrappers' terminators use.
#ifndef ZYG_INTERFACE_TABLES_H
#define ZYG_INTERFACE_TABLES_H

#include "BrixProcTableCache.h"

// Procedure interfaces: {table type, list, engine name (the suite name)}.
#define ZYG_PROC_INTERFACES(X)                                                                              \
    X(_t_ZygNewColorProfileInterface, ZYG_NEW_COLOR_PROFILE_PROCS, ZygNewColorProfileInterface,             \
      ZYG_NEW_COLOR_PROFILE_SUITE)                                                                          \
    X(_t_ZygNewColorSpaceInterface, ZYG_NEW_COLOR_SPACE_PROCS, ZygNewColorSpaceInterface,                   \
      ZYG_NEW_COLOR_SPACE_SUITE)                                                                            \
    X(_t_ZygNewColorSpaceListInterface, ZYG_NEW_COLOR_SPACE_LIST_PROCS, ZygNewColorSpaceListInterface,      \
      ZYG_NEW_COLOR_SPACE_LIST_SUITE)                                                                       \
    X(_t_ZygNewDataSourceInterface, ZYG_NEW_DATA_SOURCE_PROCS, ZygNewDataSourceInterface,                   \
      ZYG_NEW_DATA_SOURCE_SUITE)                                                                            \
    X(_t_ZygDisplayListPortInterface, ZYG_DISPLAY_LIST_PORT_PROCS, ZygDisplayListPortInterface,             \
      ZYG_DISPLAY_LIST_PORT_SUITE)                                                                          \
    X(_t_ZygNewFlatteningPortInterface, ZYG_NEW_FLATTENING_PORT_PROCS, ZygNewFlatteningPortInterface,       \
      ZYG_NEW_FLATTENING_PORT_SUITE)                                                                        \
    X(_t_ZygFlatteningPortInterface, ZYG_FLATTENING_PORT_PROCS, ZygFlatteningPortInterface,                 \
      ZYG_FLATTENING_PORT_SUITE)                                                                            \
    X(_t_ZygNewFunctionInterface, ZYG_NEW_FUNCTION_PROCS, ZygNewFunctionInterface, ZYG_NEW_FUNCTION_SUITE)  \
    X(_t_ZygNewFunctionListInterface, ZYG_NEW_FUNCTION_LIST_PROCS, ZygNewFunctionListInterface,             \
      ZYG_NEW_FUNCTION_LIST_SUITE)                                                                          \
    X(_t_ZygNewHalftoneInterface, ZYG_NEW_HALFTONE_PROCS, ZygNewHalftoneInterface, ZYG_NEW_HALFTONE_SUITE)  \
    X(_t_ZygNewHalftoneListInterface, ZYG_NEW_HALFTONE_LIST_PROCS, ZygNewHalftoneListInterface,             \
      ZYG_NEW_HALFTONE_LIST_SUITE)                                                                          \
    X(_t_ZygGStatePortInterface, ZYG_G_STATE_PORT_PROCS, ZygGStatePortInterface, ZYG_G_STATE_PORT_SUITE)    \
    X(_t_ZygNewImageInterface, ZYG_NEW_IMAGE_PROCS, ZygNewImageInterface, ZYG_NEW_IMAGE_SUITE)              \
    X(_t_ZygNewImageListInterface, ZYG_NEW_IMAGE_LIST_PROCS, ZygNewImageListInterface,                      \
      ZYG_NEW_IMAGE_LIST_SUITE)                                                                             \
    X(_t_ZygNewVirtualImageInterface, ZYG_NEW_VIRTUAL_IMAGE_PROCS, ZygNewVirtualImageInterface,             \
      ZYG_NEW_VIRTUAL_IMAGE_SUITE)                                                                          \
    X(_t_ZygMultiPlexPortInterface, ZYG_MULTI_PLEX_PORT_PROCS, ZygMultiPlexPortInterface,                   \
      ZYG_MULTI_PLEX_PORT_SUITE)                                                                            \
    X(_t_ZygNewPaintInterface, ZYG_NEW_PAINT_PROCS, ZygNewPaintInterface, ZYG_NEW_PAINT_SUITE)              \
    X(_t_ZygNewRasterPortInterface, ZYG_NEW_RASTER_PORT_PROCS, ZygNewRasterPortInterface,                   \
      ZYG_NEW_RASTER_PORT_SUITE)                                                                            \
    X(_t_ZygRasterPortInterface, ZYG_RASTER_PORT_PROCS, ZygRasterPortInterface, ZYG_RASTER_PORT_SUITE)      \
    X(_t_ZygResourcePortInterface, ZYG_RESOURCE_PORT_PROCS, ZygResourcePortInterface,                       \
      ZYG_RESOURCE_PORT_SUITE)                                                                              \
    X(_t_ZygUtilsInterface, ZYG_UTILS_PROCS, ZygUtilsInterface, ZYG_UTILS_SUITE)                            \
    X(_t_ZygNewOPIInterface, ZYG_NEW_OPI_PROCS, ZygNewOPIInterface, ZYG_NEW_OPI_SUITE)                      \
    X(_t_ZygNewEPSClientInterface, ZYG_NEW_EPS_CLIENT_PROCS, ZygNewEPSClientInterface,                      \
      ZYG_NEW_EPS_CLIENT_SUITE)                                                                             \
    X(_t_ZygNewPrintPSResInfoInterface, ZYG_NEW_PRINT_PS_RES_INFO_PROCS, ZygNewPrintPSResInfoInterface,     \
      ZYG_NEW_PRINT_PS_RES_INFO_SUITE)                                                                      \
    X(_t_ZygPrintSessionInterface, ZYG_PRINT_SESSION_PROCS, ZygPrintSessionInterface,                       \
      ZYG_PRINT_SESSION_SUITE)                                                                              \
    X(_t_ZygPrintParamsFactoryInterface, ZYG_PRINT_PARAMS_FACTORY_PROCS, ZygPrintParamsFactoryInterface,    \
      ZYG_PRINT_PARAMS_FACTORY_SUITE)                                                                       \
    X(_t_ZygPPDFactoryInterface, ZYG_PPD_FACTORY_PROCS, ZygPPDFactoryInterface, ZYG_PPD_FACTORY_SUITE)      \
    X(_t_ZygPrintRecordInterface, ZYG_PRINT_RECORD_PROCS, ZygPrintRecordInterface,                          \
      ZYG_PRINT_RECORD_SUITE)                                                                               \
    X(_t_ZygTrapRecorderPortInterface, ZYG_TRAP_RECORDER_PORT_PROCS, ZygTrapRecorderPortInterface,          \
      ZYG_TRAP_RECORDER_PORT_SUITE)

// Method interfaces: {table type, list, engine name}.
#define ZYG_METHOD_INTERFACES(X)                                                                            \
    X(_t_ZygColorProfileInterface, ZYG_COLOR_PROFILE_METHODS, ZygColorProfileInterface)                     \
    X(_t_ZygColorSpaceInterface, ZYG_COLOR_SPACE_METHODS, ZygColorSpaceInterface)                           \
    X(_t_ZygColorSpaceListInterface, ZYG_COLOR_SPACE_LIST_METHODS, ZygColorSpaceListInterface)              \
    X(_t_ZygDataSourceInterface, ZYG_DATA_SOURCE_METHODS, ZygDataSourceInterface)                           \
    X(_t_ZygFlatteningOutputPortInterface, ZYG_FLATTENING_OUTPUT_PORT_METHODS,                              \
      ZygFlatteningOutputPortInterface)                                                                     \
    X(_t_ZygFunctionInterface, ZYG_FUNCTION_METHODS, ZygFunctionInterface)                                  \
    X(_t_ZygFunctionListInterface, ZYG_FUNCTION_LIST_METHODS, ZygFunctionListInterface)                     \
    X(_t_ZygHalftoneInterface, ZYG_HALFTONE_METHODS, ZygHalftoneInterface)                                  \
    X(_t_ZygHalftoneListInterface, ZYG_HALFTONE_LIST_METHODS, ZygHalftoneListInterface)                     \
    X(_t_ZygImageInterface, ZYG_IMAGE_METHODS, ZygImageInterface)                                           \
    X(_t_ZygImageListInterface, ZYG_IMAGE_LIST_METHODS, ZygImageListInterface)                              \
    X(_t_ZygVirtualImageInterface, ZYG_VIRTUAL_IMAGE_METHODS, ZygVirtualImageInterface)                     \
    X(_t_ZygPaintInterface, ZYG_PAINT_METHODS, ZygPaintInterface)                                           \
    X(_t_ZygPortInterface, ZYG_PORT_METHODS, ZygPortInterface)                                              \
    X(_t_ZygOPIInterface, ZYG_OPI_METHODS, ZygOPIInterface)                                                 \
    X(_t_ZygEPSClientInterface, ZYG_EPS_CLIENT_METHODS, ZygEPSClientInterface)                              \
    X(_t_ZygPrintDeviceControllerInterface, ZYG_PRINT_DEVICE_CONTROLLER_METHODS,                            \
      ZygPrintDeviceControllerInterface)                                                                    \
    X(_t_ZygPrintPSResInfoInterface, ZYG_PRINT_PS_RES_INFO_METHODS, ZygPrintPSResInfoInterface)

// The parameters have to match the rows of ZYG_PROC_INTERFACES, which pass four arguments each; a
// row with three would stop the preprocessor. Describing a table takes only its type and its list,
// so Interface and Suite are accepted and dropped. The row of _t_ZygUtilsInterface, for example,
// becomes BRIX_DESCRIBE_TABLE(_t_ZygUtilsInterface, ZYG_UTILS_PROCS). The pairing of type and list
// is made in the row alone, so a row naming another interface's list would tie the type to the
// wrong entries.
#define ZYG_DESCRIBE_PROC_TABLE(TableType, LIST, Interface, Suite) BRIX_DESCRIBE_TABLE(TableType, LIST)
// Method rows carry no suite and pass three arguments, so they need an adapter of their own
// although the expansion has the same form: the row of _t_ZygPaintInterface becomes
// BRIX_DESCRIBE_TABLE(_t_ZygPaintInterface, ZYG_PAINT_METHODS). The table types in these rows are
// the ones TBrixContainerBase.h maps its object kinds to, so a new kind needs a row here as well
// as a mapping there. The names need not run parallel: the kind ZygEPSContainer uses
// _t_ZygEPSClientInterface.
#define ZYG_DESCRIBE_METHOD_TABLE(TableType, LIST, Interface) BRIX_DESCRIBE_TABLE(TableType, LIST)
// The argument order turns round here: the engine name comes first and the table type second,
// while the rows start with the type. The row of _t_ZygUtilsInterface becomes
// BRIX_DECLARE_PROC_INTERFACE(ZygUtilsInterface, _t_ZygUtilsInterface). The two names differ only
// by the leading _t_, so a swap is easy to overlook. LIST and Suite are dropped, but the row list
// stays defined after this header, so a source file that includes it can walk the same rows with a
// macro that uses all four arguments.
#define ZYG_DECLARE_PROC_TABLE(TableType, LIST, Interface, Suite) BRIX_DECLARE_PROC_INTERFACE(Interface, TableType)
// Method interfaces are declared through a different macro because their tables are kept
// differently. A procedure interface has one cached table, which TZygProcs fetches through its
// GetGlobal argument. A method table belongs to an object's signature: TBrixVTabTerminate holds
// one element per signature and fills it through a construct function that takes the container and
// the table to fill. The row of _t_ZygPaintInterface becomes
// BRIX_DECLARE_METHOD_INTERFACE(ZygPaintInterface, _t_ZygPaintInterface), with LIST dropped.
#define ZYG_DECLARE_METHOD_TABLE(TableType, LIST, Interface) BRIX_DECLARE_METHOD_INTERFACE(Interface, TableType)

// The four walks go through 29 procedure rows and 18 method rows twice. All 47 descriptions come
// before the first declaration, so whatever a declaration expands to can already see the
// description of its table type; keep that order. Neither the rows nor these lines put a semicolon
// between expansions, so the BRIX macros must end their own output. A new interface needs just one
// new row in the matching list to be both described and declared.
ZYG_PROC_INTERFACES(ZYG_DESCRIBE_PROC_TABLE)
ZYG_METHOD_INTERFACES(ZYG_DESCRIBE_METHOD_TABLE)
ZYG_PROC_INTERFACES(ZYG_DECLARE_PROC_TABLE)
ZYG_METHOD_INTERFACES(ZYG_DECLARE_METHOD_TABLE)

#undef ZYG_DESCRIBE_PROC_TABLE
#undef ZYG_DESCRIBE_METHOD_TABLE
#undef ZYG_DECLARE_PROC_TABLE
#undef ZYG_DECLARE_METHOD_TABLE

#endif // ZYG_INTERFACE_TABLES_H
