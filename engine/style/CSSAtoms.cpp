/*
 * Looks up an atom's text by its id, which also indexes gSVGAtomTexts when the table yields null.
 */
#include "CSSAtoms.h"

#include "SVGAtom.h"
#include "XPAtom.h"

XPString CSSAtomText(CSSAtomID id)
{
    const XPString& interned = XPAtom::atom(id);
    if (!interned.isNull())
        return interned;
    return XPString(gSVGAtomTexts[id]);
}
