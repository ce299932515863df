/*
 * Has the engine fill in the ids of two "svg" methods and hands out their entries. Call resolve()
 * first and use the entries only when it answers true, since the ids are 0 until then.
 */
#include "SVGImports.h"

#include "EnginePackage.h"

namespace {

SOMImportMethod_s s_documentMethods[] = {{"rootElement", kSOMGetter, nullptr}, {nullptr, 0, nullptr}};
SOMImportMethod_s s_svgElementMethods[] = {{"deselectAll", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};

SOMImportClass_s s_svgClasses[] = {
    {"SVGDocument", 0, s_documentMethods},
    {"SVGSVGElement", 0, s_svgElementMethods},
    {nullptr, 0, nullptr},
};

SOMImportModule_s s_svgModule[] = {
    {"svg", 0, s_svgClasses},
    {nullptr, 0, nullptr},
};

bool s_resolved = false;

} // namespace

namespace SVGImports {

bool resolve()
{
    // Without a descriptor a later call tries again; once asked, the engine is not asked a second
    // time, even if an id stayed 0.
    if (!s_resolved && EnginePackage::descriptor()) {
        EnginePackage::resolvePackageNames(s_svgModule);
        s_resolved = true;
    }
    return s_resolved && s_documentMethods[0].id != 0 && s_svgElementMethods[0].id != 0;
}

const SOMImportMethod_s& documentRootElement()
{
    return s_documentMethods[0];
}

const SOMImportMethod_s& svgElementDeselectAll()
{
    return s_svgElementMethods[0];
}

} // namespace SVGImports
