/*
 * Fills XPAtom's table from gSVGAtomTexts, using the array index as the atom id, unless
 * XPAtom::isInited() already reports it filled.
 */
#include "SVGAtom.h"

#include "XPAtom.h"

SVGAtom::SVGAtom()
{
    if (!XPAtom::isInited())
        initAtoms();
}

SVGAtom::~SVGAtom()
{
    XPAtom::releaseAtoms();
}

void SVGAtom::initAtoms()
{
    XPAtom::initAtoms(kAtomCount);
    for (long id = 0; id < kAtomCount; ++id)
        XPAtom::initSingleAtom(id, gSVGAtomTexts[id]);
}
