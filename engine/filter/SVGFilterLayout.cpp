// Laying out and transform-laying-out an element through its filter: its
// device bounds are the whole filter region.
#include <new>

#include "FilterNumbers.h"
#include "SVGDrawFilterElement.h"
#include "SVGDrawfeNodeElement.h"
#include "SVGUseUDirectoryEntry.h"
#include "UDirectory.h"
#include "UDirectoryEntry.h"

// Lays out the primitives first, then the element inside a pushed port covering the filter region,
// and stores that region's device rectangle as the layout. The pass state from enterPass and the
// port's graphics state are both put back before the final return. The result is false just when
// the port cannot be pushed; a null element or port leaves an empty layout and returns true.
bool SVGDrawFilterElement::doLayoutFilteredElement(SVGElementImpl* element, SVGPort* port,
                                                   ValuesBlockSelector block, SVGLayout& layout,
                                                   bool forced, SVGLayoutStatusValue status)
{
    layout = SVGLayout();
    if (!element || !port)
        return true;
    if (elementChanged()) {
        resetBranchBoundsDevAndMarkUnchanged(this, true);
        setElementChanged(false, true);
    }
    SavedPass* saved = enterPass();

    UDirectoryEntry* entry =
        port->getUDirectory() ? port->getUDirectory()->findEntry(element, 0) : nullptr;
    // When the port's directory has an entry for the element, its flag and status stand in for the
    // element's own, and the new layout is written back to the same place.
    const bool changed = entry ? entry->isChanged() : element->elementChanged();
    const SVGLayoutStatusValue cached = entry ? entry->getLayoutStatus() : element->getLayoutStatus();
    // A cached status at or above the requested one is enough: 3 satisfies a request for 2, unless
    // something changed or the port wants a full layout.
    const bool layoutNeeded = changed || port->getFullLayout() || cached < status;

    bool answer = true;
    port->GSave();
    m_pass.primitiveMatrix = &SVGMatrix::identity;
    // The element's own transform places the region; its own layout
    // applies it again inside, so that is undone there.
    const SVGMatrix* own = element->getStoredTransform(block);
    SVGMatrix undo = SVGMatrix::identity;
    // Without a transform, undo stays the identity. A transform that cannot be inverted makes this
    // false: the element's content is then not laid out, but the region is still recorded.
    const bool undoable = !own || own->calculateInverse(&undo);
    port->Concat(own);

    // Primitives that draw content of their own (feImage) lay it out for
    // this element, as they will draw it.
    m_pass.filteredElement = element;
    m_pass.selector = block;
    SVGDrawfeNodeElement* last = nullptr;
    forEachPrimitive([&](SVGDrawfeNodeElement& primitive) {
        primitive.doLayout(port, nullptr, block, forced, status);
        last = &primitive;
    });
    m_pass.filteredElement = nullptr;

    // A forced pass over a graph that reads the background measures the region again even if the
    // element itself needs no layout.
    if (layoutNeeded || (forced && last && graphReadsBackground(*last))) {
        SVGRectangle bbox;
        int pixelWidth = 0, pixelHeight = 0;
        if (calculateFilterRegion(element, port, bbox, pixelWidth, pixelHeight)) {
            SVGPort* sub = port->pushPort(1, kSVGColorInterpolationSRGB, false, 1, 1,
                                          -m_pass.region.x, -m_pass.region.y, m_pass.scaleX,
                                          m_pass.scaleY);
            if (!sub) {
                showOutOfMemoryMessage();
                answer = false;
            } else {
                if (layoutNeeded && undoable) {
                    sub->GSave();
                    if (own)
                        sub->Concat(&undo);
                    element->doLayout(sub, nullptr, block, forced, status);
                    sub->GRestore();
                }
                // Has to come before popPort: the corners, from 0, 0 to the pixel size, are given
                // in the pushed port's own pixels.
                layout.rect = originalDeviceRect(*sub, 0, 0, pixelWidth, pixelHeight);
                layout.status = 3;
                if (entry)
                    entry->setLayout(layout);
                else
                    element->setLayout(layout);
                sub->popPort();
            }
        } else if (layoutNeeded) {
            // Drops the element's transform concatenated above, which its own layout applies
            // again, and saves anew so that the GRestore at the end still has its match.
            port->GRestore();
            port->GSave();
            element->doLayout(port, nullptr, block, forced, status);
        }
    } else {
        layout = entry ? entry->getLayout() : element->getLayout();
    }

    m_pass.primitiveMatrix = nullptr;
    port->GRestore();
    restoreFilterState(saved);
    return answer;
}

// Runs the element's own transform layout first and returns its result; the primitives follow,
// with the entry's filter directory set on the port if there is one, and their results are not
// looked at.
bool SVGDrawFilterElement::doTransformLayoutFilteredElement(SVGElementImpl* element,
                                                            SVGPort& port,
                                                            const SVGMatrix& matrix)
{
    if (!element)
        return false;
    const bool result = element->transformLayout(port, matrix);
    UDirectoryEntry* entry = element->getOrCreateUDirectoryEntry(&port);
    UDirectory* saved = port.getUDirectory();
    UDirectory* content = nullptr;
    try {
        content = entry ? entry->getFilterUDirectory() : nullptr;
    } catch (const std::bad_alloc&) {
        // Running out of memory counts as having no filter directory: the primitives then work
        // with the one the port already has.
        content = nullptr;
    }
    if (content)
        port.setUDirectory(content);
    forEachPrimitive(
        [&](SVGDrawfeNodeElement& primitive) { primitive.transformLayout(port, matrix); });
    // Puts the port's directory back whether or not it was exchanged, so the caller finds it as it
    // was.
    port.setUDirectory(saved);
    return result;
}
