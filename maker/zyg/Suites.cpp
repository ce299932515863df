/*
 * Builds the constant table of suites that the rest of the library reads through suites() and
 * suiteCount(). It works in two passes: the first expands each procedure list into an array of
 * registration rows, the second pairs each array with its suite name and its length. Both passes
 * name a suite's rows by the same small namespace, which is what ties a name to its rows. The
 * accessors at the end expose the finished table as a pointer and a length; nothing here changes
 * it at run time.
 */
#include "Suites.h"

#include "Procedures.h"
#include "ZygProcedures.h"

#include <iterator>

namespace zyg {

namespace {

// LIST is itself a macro, handed ZYG_ROW to apply to its entries, so the rows follow the list's
// order. The namespace per suite is needed because each expansion declares the same two names,
// Implementation and kRows; using one space twice would define kRows twice and not compile. A list
// must yield at least one row, since an array cannot be sized from an empty one.
#define ZYG_SUITE_ROWS(space, Procedures, LIST)                                                   \
    namespace space {                                                                              \
    using Implementation = Procedures;                                                             \
    const _t_BrixFTabRegEntry kRows[] = {LIST(ZYG_ROW)};                                           \
    }

// A new suite needs a line here and one in kSuites. With only this one, its rows compile but
// suites() never reaches them; with only the other, space::kRows does not exist. A wrong but
// existing space in kSuites still compiles, and registers a name with another suite's rows.
ZYG_SUITE_ROWS(newcolorprofile, NewColorProfileProcedures, ZYG_NEW_COLOR_PROFILE_PROCS)
ZYG_SUITE_ROWS(newcolorspace, NewColorSpaceProcedures, ZYG_NEW_COLOR_SPACE_PROCS)
ZYG_SUITE_ROWS(newcolorspacelist, NoProcedures, ZYG_NEW_COLOR_SPACE_LIST_PROCS)
ZYG_SUITE_ROWS(newdatasource, NoProcedures, ZYG_NEW_DATA_SOURCE_PROCS)
ZYG_SUITE_ROWS(displaylistport, DisplayListPortProcedures, ZYG_DISPLAY_LIST_PORT_PROCS)
ZYG_SUITE_ROWS(newflatteningport, NoProcedures, ZYG_NEW_FLATTENING_PORT_PROCS)
ZYG_SUITE_ROWS(flatteningport, NoProcedures, ZYG_FLATTENING_PORT_PROCS)
ZYG_SUITE_ROWS(newfunction, NewFunctionProcedures, ZYG_NEW_FUNCTION_PROCS)
ZYG_SUITE_ROWS(newfunctionlist, NoProcedures, ZYG_NEW_FUNCTION_LIST_PROCS)
ZYG_SUITE_ROWS(newhalftone, NoProcedures, ZYG_NEW_HALFTONE_PROCS)
ZYG_SUITE_ROWS(newhalftonelist, NoProcedures, ZYG_NEW_HALFTONE_LIST_PROCS)
ZYG_SUITE_ROWS(gstateport, GStatePortProcedures, ZYG_G_STATE_PORT_PROCS)
ZYG_SUITE_ROWS(newimage, NewImageProcedures, ZYG_NEW_IMAGE_PROCS)
ZYG_SUITE_ROWS(newimagelist, NoProcedures, ZYG_NEW_IMAGE_LIST_PROCS)
ZYG_SUITE_ROWS(newvirtualimage, NewVirtualImageProcedures, ZYG_NEW_VIRTUAL_IMAGE_PROCS)
ZYG_SUITE_ROWS(multiplexport, NoProcedures, ZYG_MULTI_PLEX_PORT_PROCS)
ZYG_SUITE_ROWS(newpaint, NewPaintProcedures, ZYG_NEW_PAINT_PROCS)
ZYG_SUITE_ROWS(newrasterport, NewRasterPortProcedures, ZYG_NEW_RASTER_PORT_PROCS)
ZYG_SUITE_ROWS(rasterport, RasterPortProcedures, ZYG_RASTER_PORT_PROCS)
ZYG_SUITE_ROWS(resourceport, NoProcedures, ZYG_RESOURCE_PORT_PROCS)
ZYG_SUITE_ROWS(utils, UtilsProcedures, ZYG_UTILS_PROCS)
ZYG_SUITE_ROWS(newopi, NoProcedures, ZYG_NEW_OPI_PROCS)
ZYG_SUITE_ROWS(newepsclient, NoProcedures, ZYG_NEW_EPS_CLIENT_PROCS)
ZYG_SUITE_ROWS(newprintpsresinfo, NoProcedures, ZYG_NEW_PRINT_PS_RES_INFO_PROCS)
ZYG_SUITE_ROWS(printsession, NoProcedures, ZYG_PRINT_SESSION_PROCS)
ZYG_SUITE_ROWS(printparamsfactory, NoProcedures, ZYG_PRINT_PARAMS_FACTORY_PROCS)
ZYG_SUITE_ROWS(ppdfactory, NoProcedures, ZYG_PPD_FACTORY_PROCS)
ZYG_SUITE_ROWS(printrecord, NoProcedures, ZYG_PRINT_RECORD_PROCS)
ZYG_SUITE_ROWS(traprecorderport, NoProcedures, ZYG_TRAP_RECORDER_PORT_PROCS)

#undef ZYG_SUITE_ROWS

#define ZYG_SUITE(name, space) Suite{name, space::kRows, static_cast<uint32_t>(std::size(space::kRows))}

const Suite kSuites[] = {
    ZYG_SUITE(ZYG_NEW_COLOR_PROFILE_SUITE, newcolorprofile),
    ZYG_SUITE(ZYG_NEW_COLOR_SPACE_SUITE, newcolorspace),
    ZYG_SUITE(ZYG_NEW_COLOR_SPACE_LIST_SUITE, newcolorspacelist),
    ZYG_SUITE(ZYG_NEW_DATA_SOURCE_SUITE, newdatasource),
    ZYG_SUITE(ZYG_DISPLAY_LIST_PORT_SUITE, displaylistport),
    ZYG_SUITE(ZYG_NEW_FLATTENING_PORT_SUITE, newflatteningport),
    ZYG_SUITE(ZYG_FLATTENING_PORT_SUITE, flatteningport),
    ZYG_SUITE(ZYG_NEW_FUNCTION_SUITE, newfunction),
    ZYG_SUITE(ZYG_NEW_FUNCTION_LIST_SUITE, newfunctionlist),
    ZYG_SUITE(ZYG_NEW_HALFTONE_SUITE, newhalftone),
    ZYG_SUITE(ZYG_NEW_HALFTONE_LIST_SUITE, newhalftonelist),
    ZYG_SUITE(ZYG_G_STATE_PORT_SUITE, gstateport),
    ZYG_SUITE(ZYG_NEW_IMAGE_SUITE, newimage),
    ZYG_SUITE(ZYG_NEW_IMAGE_LIST_SUITE, newimagelist),
    ZYG_SUITE(ZYG_NEW_VIRTUAL_IMAGE_SUITE, newvirtualimage),
    ZYG_SUITE(ZYG_MULTI_PLEX_PORT_SUITE, multiplexport),
    ZYG_SUITE(ZYG_NEW_PAINT_SUITE, newpaint),
    ZYG_SUITE(ZYG_NEW_RASTER_PORT_SUITE, newrasterport),
    ZYG_SUITE(ZYG_RASTER_PORT_SUITE, rasterport),
    ZYG_SUITE(ZYG_RESOURCE_PORT_SUITE, resourceport),
    ZYG_SUITE(ZYG_UTILS_SUITE, utils),
    ZYG_SUITE(ZYG_NEW_OPI_SUITE, newopi),
    ZYG_SUITE(ZYG_NEW_EPS_CLIENT_SUITE, newepsclient),
    ZYG_SUITE(ZYG_NEW_PRINT_PS_RES_INFO_SUITE, newprintpsresinfo),
    ZYG_SUITE(ZYG_PRINT_SESSION_SUITE, printsession),
    ZYG_SUITE(ZYG_PRINT_PARAMS_FACTORY_SUITE, printparamsfactory),
    ZYG_SUITE(ZYG_PPD_FACTORY_SUITE, ppdfactory),
    ZYG_SUITE(ZYG_PRINT_RECORD_SUITE, printrecord),
    ZYG_SUITE(ZYG_TRAP_RECORDER_PORT_SUITE, traprecorderport),
};

#undef ZYG_SUITE

} // namespace

// The table has no end marker, so a caller must stop at suiteCount(). It has static storage: the
// pointer stays good while the library is loaded and is not to be freed.
const Suite* suites()
{
    return kSuites;
}

uint32_t suiteCount()
{
    // Taken from the array itself, so it follows the entries: 29 now, with 28 the last valid
    // index.
    return static_cast<uint32_t>(std::size(kSuites));
}

} // namespace zyg
