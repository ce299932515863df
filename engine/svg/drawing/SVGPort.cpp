/*
 * Keeps the part of a port's state that needs no rasteriser: viewports, transparency groups,
 * colour spaces and directory pointers. Viewports and groups are linked lists with the newest
 * record at the head, and each pushed record saves the matrix in force at that moment. Viewports
 * and the image budget are reached through m_firstPort, so sub-ports share them, while groups
 * belong to the port that opened them. Begin and end calls must nest, since an end pops the head
 * whatever element it is given.
 */
#include "SVGPort.h"

#include <cmath>
#include <initializer_list>

#include "SVGColorMgr.h"
#include "SVGColorProfile.h"
#include "SVGColorSpace.h"
#include "SVGPortRecords.h"
#include "XPStringUtils.h"

// A port starts as its own first port with one base viewport record, which endViewport does not
// pop, so topViewport has a record to answer.
SVGPort::SVGPort() : m_firstPort(this), m_viewports(new ViewportRecord()) {}

SVGPort::~SVGPort()
{
    while (m_viewports) {
        ViewportRecord* next = m_viewports->next;
        delete m_viewports;
        m_viewports = next;
    }
    // Groups still open when the port goes are nobody else's; their
    // pixels go with the port.
    while (m_groups) {
        GroupRecord* next = m_groups->next;
        // The budget lives in the first port, so a sub-port with open groups must be destroyed
        // before it.
        imageBudget().giveBack(m_groups->heldBytes);
        delete m_groups;
        m_groups = next;
    }
    // References still held go back through m_colorMgr, so the manager must outlive this call
    // unless the concrete port has already disposed of them.
    disposeColorState();
}

void SVGPort::ClipEverything()
{
    NewPath();
    MoveTo(1, 1);
    LineTo(2, 1);
    LineTo(1, 2);
    ClosePath();
    Clip();
    NewPath();
    MoveTo(-1, -1);
    LineTo(-2, -1);
    LineTo(-1, -2);
    ClosePath();
    Clip();
}

bool SVGPort::SetPattern(const char*, const SVGMatrix&, const SVGRectangle&, const SVGRectangle&)
{
    return false;
}

void SVGPort::SetMask(_SVGImageRecord*, bool) {}

bool SVGPort::SetMask(const char*, const SVGInt16Rect&)
{
    return false;
}

void SVGPort::disposeMask(_SVGImageRecord* mask)
{
    if (!mask)
        return;
    // The pixels go first because their address is in the record, whose destructor is run by hand
    // since svg_free only releases storage.
    svg_free(mask->baseAddress);
    mask->~_SVGImageRecord();
    svg_free(mask);
}

float SVGPort::getAAGamma() const
{
    return 1.8f;
}

SVGPort::ViewportRecord* SVGPort::topViewport() const
{
    return m_firstPort->m_viewports;
}

SVGMatrix SVGPort::currentMatrix()
{
    SVGMatrix matrix = SVGMatrix::identity;
    GetMatrix(&matrix);
    return matrix;
}

namespace {

// The viewport's extent in user units; 0 where the scale is 0 or the
// quotient is not a number a length can use.
float extentOver(float extent, float scale)
{
    if (scale == 0)
        return 0;
    // Divided as doubles, two finite floats give a finite quotient, so only infinite or NaN input
    // can fail the test below.
    const double quotient = double(extent) / scale;
    return std::isfinite(quotient) ? XPStringUtils::narrowToFloat(quotient) : 0;
}

} // namespace

void SVGPort::beginViewport(const SVGRectangle& viewport, const SVGMatrix& viewBoxTransform,
                            const SVGElementImpl* element)
{
    ViewportRecord* record = new ViewportRecord();
    record->element = element;
    // Saved before the Concat below, so that endViewport can put the outer matrix back. A viewport
    // 800 wide with a = 2 then measures 400 user units.
    record->saved = currentMatrix();
    record->view.width = extentOver(viewport.width, viewBoxTransform.a);
    record->view.height = extentOver(viewport.height, viewBoxTransform.d);
    record->next = m_firstPort->m_viewports;
    m_firstPort->m_viewports = record;
    Concat(&viewBoxTransform);
}

void SVGPort::endViewport(const SVGElementImpl*)
{
    ViewportRecord* top = topViewport();
    // Runs for the base record too, so an end without a begin still resets the matrix but leaves
    // the stack as it is.
    SetMatrix(&top->saved);
    if (!top->next)
        return;
    m_firstPort->m_viewports = top->next;
    delete top;
}

SVGRectangle* SVGPort::getViewRect()
{
    ViewportRecord* record = topViewport();
    while (record->next)
        record = record->next;
    return &record->view;
}

float SVGPort::getViewportLength() const
{
    const double width = getViewportWidth();
    const double height = getViewportHeight();
    // The root mean square of the sides: 300 by 400 gives the root of 125000, about 353.6.
    return XPStringUtils::narrowToFloat(std::sqrt((width * width + height * height) * 0.5));
}

float SVGPort::getViewportWidth() const
{
    return topViewport()->view.width;
}

float SVGPort::getViewportHeight() const
{
    return topViewport()->view.height;
}

void SVGPort::setViewRect(const SVGRectangle& rect)
{
    topViewport()->view = rect;
}

SVGRectangle& SVGPort::currentViewRect() const
{
    return topViewport()->view;
}

void SVGPort::StartTransparencyGroup(const SVGInt16Rect*, bool isolated, bool knockout, float,
                                     float, SVGBlendingMode, SVGColorInterpolation)
{
    GroupRecord* record = new GroupRecord();
    record->isolated = isolated;
    record->knockout = knockout;
    record->saved = currentMatrix();
    record->next = m_groups;
    m_groups = record;
}

void SVGPort::EndTransparencyGroup()
{
    GroupRecord* top = m_groups;
    if (!top)
        return;
    m_groups = top->next;
    imageBudget().giveBack(top->heldBytes);
    delete top;
}

const SVGMatrix* SVGPort::innermostGroupMatrix() const
{
    return m_groups ? &m_groups->saved : nullptr;
}

void SVGPort::innermostGroupHolds(uint64_t bytes)
{
    if (!m_groups)
        return;
    m_groups->hasPixels = true;
    // Replaces the count instead of adding to it, so pass the group's whole size, already taken
    // from the budget; ending the group gives back exactly this much.
    m_groups->heldBytes = bytes;
}

bool SVGPort::innermostGroupHasPixels() const
{
    return m_groups && m_groups->hasPixels;
}

bool SVGPort::hasShapeChannel() const
{
    // Searches outward through this port's groups: a plain group inside a knockout one answers
    // true here but false in isInKnockoutGroup.
    for (const GroupRecord* record = m_groups; record; record = record->next) {
        if (record->knockout)
            return true;
    }
    return false;
}

bool SVGPort::isInKnockoutGroup() const
{
    return m_groups && m_groups->knockout;
}

bool SVGPort::endsBackgroundSearch() const
{
    if (m_backgroundBoundary)
        return true;
    for (const GroupRecord* record = m_groups; record; record = record->next) {
        if (record->isolated)
            return true;
    }
    return false;
}

bool SVGPort::usingUncalibratedColor() const
{
    return m_uncalibrated || !m_colorMgr || m_colorMgr->CMSDisabled();
}

bool SVGPort::InitBaseColorSpaces()
{
    if (!m_colorMgr)
        return false;
    if (m_colorMgr->CMSDisabled())
        return true;
    keepDefaultColorSpaces(m_colorMgr->GetDefaultColorSpace(false),
                           m_colorMgr->GetDefaultColorSpace(true));
    return m_defaultRGB && m_defaultARGB;
}

void SVGPort::giveBack(SVGColorSpace*& space) const
{
    if (space && m_colorMgr)
        m_colorMgr->DisposeColorSpace(space);
    else
        SVGColorSpace::ReleaseInstance(space);
    // Cleared through the caller's reference, so a later disposal cannot release the same
    // reference twice.
    space = nullptr;
}

void SVGPort::giveBack(SVGColorProfile*& profile) const
{
    if (profile && m_colorMgr)
        m_colorMgr->DisposeColorProfile(profile);
    else
        SVGColorProfile::ReleaseInstance(profile);
    profile = nullptr;
}

void SVGPort::keepDefaultColorSpaces(SVGColorSpace* rgb, SVGColorSpace* argb)
{
    // References are taken first: a space may be kept again.
    for (SVGColorSpace* space : {rgb, argb}) {
        if (space)
            space->AddRef();
    }
    giveBack(m_defaultRGB);
    giveBack(m_defaultARGB);
    m_defaultRGB = rgb;
    m_defaultARGB = argb;
}

void SVGPort::disposeColorState()
{
    giveBack(m_sourceColorSpace);
    giveBack(m_defaultRGB);
    giveBack(m_defaultARGB);
    giveBack(m_outputProfile);
}

void SVGPort::setParentLinks(const CParentLink* drawTree, const CParentLink* cssInherit)
{
    m_drawTreeLink = drawTree;
    m_cssInheritLink = cssInherit;
}

SVGPort::UDirectoryPair SVGPort::takeUDirectories()
{
    // Only the pointers are saved, not what they point to; hand the pair to restoreUDirectories
    // once the hosted document is drawn.
    const UDirectoryPair saved = {m_directory, m_otherDirectory};
    m_directory = nullptr;
    m_otherDirectory = nullptr;
    return saved;
}

void SVGPort::restoreUDirectories(const UDirectoryPair& saved)
{
    m_directory = saved.current;
    m_otherDirectory = saved.other;
}
