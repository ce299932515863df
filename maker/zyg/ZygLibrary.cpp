// The two exported entry points: start the graphics manager on the binder
// (registering every procedure of its 29 interfaces) and stop it.
#include "BackgroundPainting.h"
#include "BandHelpers.h"
#include "Binder.h"
#include "CellRaster.h"
#include "Functions.h"
#include "ProfileTransforms.h"
#include "Coverage.h"
#include "DrawablePorts.h"
#include "Gradients.h"
#include "ObjectKind.h"
#include "Runs.h"
#include "Suites.h"

#include <type_traits>

#define ZYG_EXPORT extern "C" __attribute__((visibility("default")))

namespace zyg {

namespace {

bool s_started = false;

void unregisterSuites()
{
    for (uint32_t i = 0; i < suiteCount(); ++i)
        gBinder.core.BrixUnregisterInterface(suites()[i].name);
}

bool registerSuites()
{
    for (uint32_t i = 0; i < suiteCount(); ++i) {
        const Suite& suite = suites()[i];
        for (uint32_t j = 0; j < suite.count; ++j) {
            const _t_BrixFTabRegEntry& row = suite.rows[j];
            if (!gBinder.core.BrixRegisterProcAddress(suite.name, row.name, row.type, row.proc))
                return false;
        }
    }
    return true;
}

} // namespace

} // namespace zyg

// Nonzero on success. A second start without a stop in between keeps the
// first.
ZYG_EXPORT int32_t ZygInitialize(BrixGetProcAddressPtr lookup)
{
    using namespace zyg;
    if (s_started)
        return 1;
    if (!bindBinder(lookup))
        return 0;
    if (!ObjectKindBase::startAll())
        return 0;
    // The colour engine, started before the graphics manager when there is
    // one, hands out the profiles' bytes.
    bindColorEngine(lookup);
    if (!registerSuites()) {
        unregisterSuites();
        ObjectKindBase::stopAll();
        return 0;
    }
    startBackgroundPainting();
    startBandHelpers();
    s_started = true;
    return 1;
}
static_assert(std::is_same_v<decltype(&ZygInitialize), ZygInitializePtr>, "ZygInitialize prototype");

// Takes the interfaces away and deletes the gradients and runs still live.
// Objects the engine still holds stay usable until it releases them.
ZYG_EXPORT void ZygTerminate(void)
{
    using namespace zyg;
    if (!s_started)
        return;
    s_started = false;
    stopBackgroundPainting();
    stopBandHelpers();
    unregisterSuites();
    releaseAllGradients();
    releaseAllRuns();
    releaseScratchMemory();
    releaseKeptLinearizations();
    CellRaster::releaseMemory();
    releaseColorTransforms();
    closeDrawableDisplay();
    unbindColorEngine();
    ObjectKindBase::stopAll();
}
static_assert(std::is_same_v<decltype(&ZygTerminate), ZygTerminatePtr>, "ZygTerminate prototype");

// Lets the port's fills and strokes of a plain solid colour be drawn in the
// background (nonzero) or not (0); off for every new port. Not one of the
// graphics manager's interfaces: a program of this build that reads the
// port's pixels only after the port is gone, or through the library's
// procedures, turns it on.
ZYG_EXPORT void ZygAllowBackgroundPainting(ZygPort* port, int32_t allowed)
{
    zyg::allowBackgroundPainting(port, allowed != 0);
}

// How many fills and strokes any port has had drawn in the background so
// far. Not one of the graphics manager's interfaces either: it tells a
// program of this build which of its drawings the helpers took.
ZYG_EXPORT uint64_t ZygBackgroundPaintingsTaken(void)
{
    return zyg::backgroundPaintingsTaken();
}
