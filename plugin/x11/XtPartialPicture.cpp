/*
 * Keeps an X region of the unfinished areas of a window and mirrors in a window property whether
 * that region is empty. Copies of a running drawing are added, finished areas are subtracted, and
 * the property changes only when the region starts or stops being empty. While the atom is still
 * None, the region is tracked without a property.
 */
#include "XtPartialPicture.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "XtSVGInit.h"

namespace {

// X rectangles are 16-bit: the area is held to what one can describe.
XRectangle rectangleOf(int x, int y, int width, int height)
{
    // A plain cast would wrap: an x of 40000 would become -25536, where the clamp gives 32767.
    XRectangle rectangle;
    rectangle.x = static_cast<short>(std::clamp(x, -32768, 32767));
    rectangle.y = static_cast<short>(std::clamp(y, -32768, 32767));
    rectangle.width = static_cast<unsigned short>(std::clamp(width, 0, 65535));
    rectangle.height = static_cast<unsigned short>(std::clamp(height, 0, 65535));
    return rectangle;
}

} // namespace

XtPartialPicture::~XtPartialPicture()
{
    leave(nullptr, None);
}

bool XtPartialPicture::isEmpty() const
{
    return !m_region || XEmptyRegion(m_region);
}

void XtPartialPicture::shown(Display* display, Window window, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // Read before the union, which would hide that this is the first area.
    const bool wasEmpty = isEmpty();
    if (!m_region)
        m_region = XCreateRegion();
    if (!m_region)
        return;
    XRectangle area = rectangleOf(x, y, width, height);
    XUnionRectWithRegion(&area, m_region, m_region);
    const Atom property = xtSVGState().partialPicture;
    if (wasEmpty && property != None) {
        // Xlib takes format 32 data as longs, even where a long has 64 bits.
        const long marked = 1;
        XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&marked), 1);
    }
}

void XtPartialPicture::completed(Display* display, Window window, int x, int y, int width, int height)
{
    if (isEmpty() || width <= 0 || height <= 0)
        return;
    Region area = XCreateRegion();
    if (!area)
        return;
    XRectangle rectangle = rectangleOf(x, y, width, height);
    XUnionRectWithRegion(&rectangle, area, area);
    // With 100x100 shown at 0,0 and its top 60 rows completed, 100x40 remains and the property
    // stays.
    XSubtractRegion(m_region, area, m_region);
    XDestroyRegion(area);
    const Atom property = xtSVGState().partialPicture;
    if (isEmpty() && property != None)
        XDeleteProperty(display, window, property);
}

void XtPartialPicture::leave(Display* display, Window window)
{
    const Atom property = xtSVGState().partialPicture;
    // Must come before the region is destroyed, as isEmpty reads it.
    if (!isEmpty() && display && window != None && property != None)
        XDeleteProperty(display, window, property);
    if (m_region)
        XDestroyRegion(m_region);
    m_region = nullptr;
}
