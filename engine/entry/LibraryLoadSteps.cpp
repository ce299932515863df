#include "LibraryLoadSteps.h"

#include <cstdio>

#include "DrawUtils.h"
#include "SOMPackage.h"
#include "SVGReferenceElementMakers.h"
#include "SVGShapeElementMakers.h"
#include "SVGStructureElementMakers.h"
#include "SVGTextElementMakers.h"
#include "SVGImageElementMakers.h"
#include "SVGFilterElementMakers.h"
#include "SVGAnimationElementMakers.h"
#include "SVGAtom.h"
#include "SVGElementTraitTables.h"
#include "SVGFontManagerImpl.h"
#include "SVGPimColorMgr.h"
#include "UDirectoryEntry.h"
#include "XPAtom.h"
#include "XPOptions.h"

#ifndef LIBRARY_LOAD_STEPS_WITHOUT_VIEW
#include "JSRuntime.h"
#include "SVGScriptableRenderer.h"
#endif

namespace {

#ifdef LIBRARY_LOAD_STEPS_WITHOUT_VIEW
// A program that draws documents without view objects (the command-line
// renderer) never takes the view's reference on the maker libraries nor
// starts the script engine, so it has nothing of theirs to take down; it
// links neither, which keeps SpiderMonkey out of its process: loading and
// relocating that library was a good part of every run's start.
void (*const kGiveBackViewMakerLibraries)() = nullptr;
void (*const kTearDownScriptEngine)() = nullptr;
#else
void (*const kGiveBackViewMakerLibraries)() = &SVGScriptableRenderer::staticDestroy;
void (*const kTearDownScriptEngine)() = &JSRuntimeTeardown;
#endif

void buildAtomTable()
{
    if (!XPAtom::isInited())
        SVGAtom::initAtoms();
}

void releaseAtomTable()
{
    XPAtom::releaseAtoms();
}

void forgetColorManagerFactory()
{
    SVGColorMgr::setFactory(nullptr);
}

void forgetFontManagerFactory()
{
    SVGFontManager::setFactory(nullptr);
}

void report(const char* what, const LibraryLoadStep& step)
{
    if (isVerboseOutput())
        std::fprintf(stderr, "Tamber.so: %s %s\n", what, step.name);
}

} // namespace

// Later steps may use what earlier ones built; unloading runs the list
// backwards, so each step is taken down while everything it relies on is
// still there.
const LibraryLoadStep gLibraryLoadSteps[] = {
    // Every name the engine interns; tables of element and property
    // descriptors are built from these ids, so they come after it.
    {"atom table", &buildAtomTable, &releaseAtomTable},
    // The trait containers of every CSS property and element attribute,
    // named by atom ids. Every element value list points into them, so
    // they are taken down only after the package has let go of every
    // object (and with it every document).
    {"trait tables", &SVGElementTraitTables::build, &SVGElementTraitTables::release},
    // How elements reach their entries in the per-element cache directory.
    // Nothing to take down: the operations are constant data of the
    // library, and stay usable while the last elements go.
    {"cache directory", &UDirectoryEntry::installOperations, nullptr},
    // How the element layer reaches the render cache, the drawing frame's
    // helpers and a measuring port; constant data, like the directory's.
    {"drawing operations", &DrawUtils::installOperations, nullptr},
    // The element classes of the rendering layer, which the factories make
    // from here on instead of placeholders.
    {"shape elements", &SVGRegisterShapeElementMakers, &SVGUnregisterShapeElementMakers},
    {"structure elements", &SVGRegisterStructureElementMakers,
     &SVGUnregisterStructureElementMakers},
    {"paint server, clip path, marker and use elements", &SVGRegisterReferenceElementMakers,
     &SVGUnregisterReferenceElementMakers},
    // The text content elements of the text layer.
    {"text elements", &SVGRegisterTextElementMakers, &SVGUnregisterTextElementMakers},
    // The image element of the image layer.
    {"image elements", &SVGRegisterImageElementMakers, &SVGUnregisterImageElementMakers},
    // The filter element and its primitives, of the filter layer.
    {"filter elements", &SVGRegisterFilterElementMakers, &SVGUnregisterFilterElementMakers},
    // The animate and set elements of the animation layer.
    {"animation elements", &SVGRegisterAnimationElementMakers,
     &SVGUnregisterAnimationElementMakers},
    // The font manager each document makes: over the text layer's fonts.
    {"font manager", &SVGFontManagerImpl::installFactory, &forgetFontManagerFactory},
    // The maker's libraries, which the first view object starts: their
    // start's reference is given back once the package has let go of
    // every object, since the ports among those hold references too.
    {"maker libraries", nullptr, kGiveBackViewMakerLibraries},
    // How the process-wide colour manager is made: over the colour engine,
    // once the maker's libraries run.
    {"colour manager", &SVGPimColorMgr::installFactory, &forgetColorManagerFactory},
    // The script engine goes once the package has let go of every object
    // (script engines among them): the binding's handles and roots, then
    // the context, then SpiderMonkey itself. At process exit the same
    // teardown has run already.
    {"script engine", nullptr, kTearDownScriptEngine},
    // First to run at unload: frameworks still registered give up their
    // handles, and the objects they held are cleaned up while the atoms
    // and every other table are still in place.
    {"object-model package", nullptr, &SOMPackageTerminate},
};

const std::size_t gLibraryLoadStepCount = sizeof gLibraryLoadSteps / sizeof gLibraryLoadSteps[0];

std::size_t runLibraryLoadSteps(const LibraryLoadStep* steps, std::size_t count)
{
    std::size_t completed = 0;
    for (; completed < count; ++completed) {
        const LibraryLoadStep& step = steps[completed];
        try {
            if (step.load)
                step.load();
        } catch (...) {
            // Throwing out of a static constructor would end the host
            // process; the library stays loaded with what it could build.
            report("failed to build", step);
            break;
        }
    }
    return completed;
}

void runLibraryUnloadSteps(const LibraryLoadStep* steps, std::size_t completed)
{
    while (completed > 0) {
        const LibraryLoadStep& step = steps[--completed];
        try {
            if (step.unload)
                step.unload();
        } catch (...) {
            report("failed to take down", step);
        }
    }
}
