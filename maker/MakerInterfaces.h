/* The interfaces of the maker's four run-time libraries as the engine and
 * our own builds of those libraries both see them: exported entry points,
 * suite and procedure names with their exact type names, and prototypes.
 *
 *   BrixInterfaces.h     binder: entry points, core suite, binder suites,
 *                        stream method tables, container layout
 *   ZygInterfaces.h      graphics manager: 29 suites, 18 method tables
 *   FontaneInterfaces.h  font engine: exported functions and records
 *   PimInterfaces.h      colour engine: suite "PimInterface2"
 *   MakerEntryPoints.h   the 35 symbols the engine resolves, in order
 *   MakerProcList.h      how each list becomes types, tables and names
 */
#ifndef MAKER_INTERFACES_H
#define MAKER_INTERFACES_H

#include "BrixInterfaces.h"
#include "FontaneInterfaces.h"
#include "MakerEntryPoints.h"
#include "PimInterfaces.h"
#include "ZygInterfaces.h"

#endif
