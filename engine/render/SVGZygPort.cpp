// Construction and destruction of the graphics-manager port, and its
// colour-management set-up.
#include "SVGZygPort.h"

#include <algorithm>

#include "CZygFactories.h"
#include "CZygUtils.h"
#include "SVGColorMgr.h"
#include "SVGColorProfile.h"
#include "SVGLeftOutContent.h"
#include "SVGPimColorSpace.h"
#include "ZygLocker.h"

namespace {

// Option 256 of a new image: colour pixels laid out blue first, as the
// image record's format says with the same bit.
constexpr unsigned long kOption256 = _SVGImageRecord::kBlueFirst;

// Subtracts in 32 bits and then clamps. From -32768 to 32767 is 65535, which a short cannot hold,
// and becomes 32767. Reversed edges give a negative extent: 100 to 40 is -60.
short extentBetween(short low, short high)
{
    return short(std::clamp(int32_t(high) - low, -32768, 32767));
}

} // namespace

// A port with no target: the extents stay -1. Each early return skips SetIsValid(true), and the
// destructor still gives back what was taken up to then.
SVGZygPort::SVGZygPort() : m_width(-1), m_height(-1), m_drawingPattern(false)
{
    startLibraries();
    if (!m_holdsLibraries)
        return;
    if (!InitColorMgmt(false))
        return;
    SetIsValid(true);
    InitLinearizedBlendingFunction(1.0f);
}

// Draws into a port the caller already has. The target serves as current, offscreen and image port
// alike, and the size, clip and alpha are read from its image.
SVGZygPort::SVGZygPort(const CZygRasterPort& target, bool drawingPattern, ePortTypeRequest request,
                       float gamma)
    : m_currentPort(target), m_offscreenPort(target), m_imagePort(target), m_width(-1),
      m_height(-1), m_drawingPattern(drawingPattern)
{
    startLibraries();
    if (!m_holdsLibraries || !target.isValid()) {
        fail();
        return;
    }
    ZygLocker lock;
    const CZygImage image(raster().GetImage(surface(), 0, nullptr, nullptr));
    const _t_ZygImageInterface* imageMethods = image.getMethods();
    // 32 bits per pixel are taken as colour with alpha, the same depth startOverOwnImage gives
    // such images. This has to be known before InitColorMgmt, which picks the source space by it.
    const bool withAlpha = imageMethods && imageMethods->GetBitsPerPixel(image.getObject()) == 32;
    if (!InitColorMgmt(withAlpha)) {
        fail();
        return;
    }
    // A target without an image still gives a valid port, but its extents remain -1 and its image
    // record stays empty.
    if (image.isValid()) {
        describeImage(image, _SVGImageRecord::kColor);
        setSize(extentBetween(m_imageRecord.bounds.left, m_imageRecord.bounds.right),
                extentBetween(m_imageRecord.bounds.top, m_imageRecord.bounds.bottom));
        setOrigin(SVGInt16Point());
        setClipRect(m_imageRecord.bounds);
    }
    // InitColorMgmt has already set the default space's profile; a display port replaces it with
    // the display's.
    if (colorManagementOn() && request == kPortTypeDisplay)
        SetDstColorProfile(m_colorMgr->GetDisplayProfile());
    SetIsValid(true);
    InitLinearizedBlendingFunction(gamma);
}

SVGZygPort::SVGZygPort(short left, short top, short right, short bottom, bool withAlpha,
                       bool noOption256, bool drawingPattern, float gamma)
    : m_width(extentBetween(left, right)), m_height(extentBetween(top, bottom)),
      m_drawingPattern(drawingPattern)
{
    // Blue-first order is asked for only in images without alpha, and only if the caller does not
    // decline it.
    const unsigned long option = withAlpha || noOption256 ? 0 : kOption256;
    startOverOwnImage(SVGInt16Rect(left, top, right, bottom), withAlpha, false, option,
                      _SVGImageRecord::kColor, false, gamma);
}

SVGZygPort::SVGZygPort(short left, short top, short right, short bottom, bool withAlpha,
                       ePortTypeRequest request, bool drawingPattern, float gamma)
    : m_width(extentBetween(left, right)), m_height(extentBetween(top, bottom)),
      m_drawingPattern(drawingPattern)
{
    const bool gray = request == kPortTypeGray;
    // The option and the record's format share one bit value, so the option can be merged into the
    // format as it is. An ordinary colour request without alpha gives kColor with kBlueFirst; with
    // alpha it gives kColor with kAlpha; gray without alpha gives 0.
    const unsigned long option =
        gray || withAlpha || request == kPortTypeColorRedFirst ? 0 : kOption256;
    const uint16_t format = uint16_t((gray ? 0 : _SVGImageRecord::kColor) |
                                     (withAlpha ? _SVGImageRecord::kAlpha : option));
    startOverOwnImage(SVGInt16Rect(left, top, right, bottom), withAlpha, gray, option, format,
                      request == kPortTypeDisplay, gamma);
}

SVGZygPort::~SVGZygPort()
{
    ZygLocker lock;
    dropPattern();
    dropKeptTiles();
    if (m_heldFrom)
        m_heldFrom->giveBack(m_heldBytes);
    if (m_gradient)
        CZygUtils::ZygGradientRelease(m_gradient);
    disposeColorState();
    giveBack(m_uncalibratedRGB);
    giveBack(m_uncalibratedARGB);
    // Matches the GetInstance call in InitColorMgmt or SetSrcColorSpace. The colour state and the
    // uncalibrated spaces are given back first, while the manager is still held.
    if (m_colorMgr) {
        m_colorMgr = nullptr;
        SVGColorMgr::ReleaseInstance();
    }
    // The graphics manager's objects go while it still runs.
    m_linearRGBFunction = CZygFunction();
    m_sRGBFunction = CZygFunction();
    m_gradientPaint = CZygPaint();
    m_recentColors.clear();
    m_defaultARGBSpace = CZygColorSpace();
    m_defaultRGBSpace = CZygColorSpace();
    m_deviceARGB = CZygColorSpace();
    m_deviceRGB = CZygColorSpace();
    m_ownImage = CZygImage();
    for (CZygRasterPort* port : {&m_savedCurrentPort, &m_imagePort, &m_bitmapPort, &m_windowPort,
                                 &m_offscreenPort, &m_currentPort})
        *port = CZygRasterPort();
    // Member destructors run only after this body, so a wrapper still holding an object here would
    // release it after the libraries were shut down; hence the emptying above. The flag pairs one
    // cleanup with each successful start.
    if (m_holdsLibraries)
        CleanupZygAndFontane();
}

void SVGZygPort::startLibraries()
{
    m_holdsLibraries = InitZygAndFontane();
}

// Sorts the outcome of one call. An out-of-memory answer is noted at once; for any other answer
// the error held by the surface is looked at instead. Core errors are compared by pointer. Without
// the error procedures nothing is noted, but the answer is still passed on for handling.
void SVGZygPort::noteAnswer(BrixError* answer) const
{
    _t_BrixErrorInterface* errors = CBrixError::fProcs;
    BrixError* outOfMemory = errors ? errors->GetCoreError(kBrixCoreErrorOutOfMemory) : nullptr;
    if (outOfMemory) {
        if (answer == outOfMemory)
            noteDrawingFailure();
        else
            noteHeldError();
    }
    BrixCallHandleError(answer);
}

// Turns the surface's own error into a note: out of memory counts as a drawing failure, a bad
// parameter as geometry that is not finite, and the drawn-at-limit error as dash limits. Other
// errors are handled without a note.
void SVGZygPort::noteHeldError() const
{
    _t_BrixErrorInterface* errors = CBrixError::fProcs;
    if (!errors || !surface())
        return;
    BrixError* held = methods().GetBrixError(surface());
    if (!held)
        return;
    if (held == errors->GetCoreError(kBrixCoreErrorOutOfMemory))
        noteDrawingFailure();
    else if (held == errors->GetCoreError(kBrixCoreErrorBadParameter))
        SVGLeftOutContent::note(SVGLeftOutContent::kNotFiniteGeometry);
    else if (errors->GetID(held) == kZygErrorDrawnAtLimit)
        SVGLeftOutContent::note(SVGLeftOutContent::kDashLimits);
    BrixCallHandleError(held);
}

// Clears only the current port; the offscreen and image ports keep the target until destruction.
void SVGZygPort::fail()
{
    m_currentPort = CZygRasterPort();
    SetIsValid(false);
}

// Needs a valid image, since the methods are used unchecked; both callers test isValid first. The
// image is kept beside the record so that getImageRecord can ask it for its pixels again.
void SVGZygPort::describeImage(const CZygImage& image, uint16_t format)
{
    const _t_ZygImageInterface& m = *image.getMethods();
    _t_VLMInt32Rect bounds = {};
    m.GetBounds(image.getObject(), &bounds);
    ConvertVLMInt32RectToSVGInt16Rect(&m_imageRecord.bounds, &bounds);
    m_recordImage = image;
    m_imageRecord.baseAddress = m.PeekBaseAddr(image.getObject());
    m_imageRecord.rowBytes = int32_t(m.GetByteWidth(image.getObject()));
    m_imageRecord.format = format;
    m_imageRecord.bitsPerPixel = int16_t(m.GetBitsPerPixel(image.getObject()));
}

_SVGImageRecord* SVGZygPort::getImageRecord() const
{
    // Asks the image for its present pixel address, so callers should fetch the record anew
    // instead of keeping an address from an earlier call. An address that was null stays null. The
    // record returned is the port's own, not a copy.
    if (m_imageRecord.baseAddress && m_recordImage.isValid())
        m_imageRecord.baseAddress = m_recordImage.getMethods()->PeekBaseAddr(m_recordImage.getObject());
    return &m_imageRecord;
}

// The common part of the two constructors that make their own image. The port becomes valid only
// at the end, so a failure on the way leaves it invalid.
void SVGZygPort::startOverOwnImage(const SVGInt16Rect& rect, bool withAlpha, bool gray,
                                   unsigned long option, uint16_t format, bool displayProfile,
                                   float gamma)
{
    startLibraries();
    if (!m_holdsLibraries || !InitColorMgmt(withAlpha))
        return;
    ZygLocker lock;
    CZygColorSpace space;
    // Gray has a base space of its own whether or not colours are managed; colour images take the
    // managed default spaces or the plain device ones.
    if (gray)
        space =
            CZygColorSpace(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyGray, withAlpha, true));
    else if (colorManagementOn())
        space = withAlpha ? m_defaultARGBSpace : m_defaultRGBSpace;
    else
        space = withAlpha ? m_deviceARGB : m_deviceRGB;
    // Eight bits for each component: gray 8, gray with alpha 16, RGB 24, ARGB 32.
    const unsigned long bitsPerPixel = gray ? (withAlpha ? 16 : 8) : (withAlpha ? 32 : 24);
    _t_VLMInt32Rect bounds;
    ConvertSVGInt16RectToVLMInt32Rect(&bounds, &rect);
    m_ownImage = CZygImage(CZygNewImage::NewImageAlloc(space, bounds, bitsPerPixel, 0, option,
                                                       nullptr, nullptr, CZygOPI(), nullptr));
    if (!m_ownImage.isValid())
        return;
    describeImage(m_ownImage, format);
    m_imagePort = CZygRasterPort(CZygNewRasterPort::NewImagePort(m_ownImage));
    if (!m_imagePort.isValid()) {
        // Takes back what describeImage stored, or the record would go on describing an image that
        // has no port.
        m_ownImage = CZygImage();
        m_recordImage = CZygImage();
        m_imageRecord = _SVGImageRecord();
        return;
    }
    m_currentPort = m_imagePort;
    if (displayProfile && colorManagementOn())
        SetDstColorProfile(m_colorMgr->GetDisplayProfile());
    SetIsValid(true);
    InitLinearizedBlendingFunction(gamma);
}

// The space comes back with a reference that the caller has to give back, or null if the manager
// makes none. The device space is attached only where the object is an SVGPimColorSpace.
SVGColorSpace* SVGZygPort::uncalibratedSpace(const char* name, const CZygColorSpace& device)
{
    SVGColorSpace* space = m_colorMgr->CreateUncalibratedColorSpace(name);
    if (!space)
        return nullptr;
    if (SVGPimColorSpace* pim = dynamic_cast<SVGPimColorSpace*>(space))
        pim->SetPlatformColorSpace(device);
    space->AddRef();
    return space;
}

bool SVGZygPort::InitColorMgmt(bool withAlpha)
{
    ZygLocker lock;
    m_colorMgr = SVGColorMgr::GetInstance();
    if (!m_colorMgr)
        return false;
    m_deviceRGB = CZygColorSpace(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, false, true));
    m_deviceARGB = CZygColorSpace(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, true, true));
    if (!m_deviceRGB.isValid() || !m_deviceARGB.isValid())
        return false;

    if (m_colorMgr->CMSDisabled()) {
        // The source space is asked for separately from rgb although the name is the same: each
        // call brings one reference, and this one stays with the port while the other is given
        // back below.
        m_sourceColorSpace = uncalibratedSpace("DeviceRGB", m_deviceRGB);
        SVGColorSpace* rgb = uncalibratedSpace("DeviceRGB", m_deviceRGB);
        SVGColorSpace* argb = uncalibratedSpace("DeviceARGB", m_deviceARGB);
        keepDefaultColorSpaces(rgb, argb);
        // The kept spaces hold references of their own.
        giveBack(rgb);
        giveBack(argb);
    } else {
        if (!InitBaseColorSpaces())
            return false;
        SVGColorSpace* source = m_colorMgr->GetDefaultColorSpace(withAlpha);
        if (!source || !source->GetColorProfile())
            return false;
        // The port keeps this space beyond the call and later gives it back, so it takes a
        // reference of its own.
        source->AddRef();
        m_sourceColorSpace = source;
        // No target takes the profile yet; the targets made later get it
        // where their kind asks for another.
        SetDstColorProfile(source->GetColorProfile());
        m_defaultRGBSpace = CZygColorSpace(GetDefaultRGBColorSpace()->GetColorSpaceData());
        m_defaultARGBSpace = CZygColorSpace(GetDefaultARGBColorSpace()->GetColorSpaceData());
    }
    // Made with or without colour management, since colours can be switched to uncalibrated either
    // way. If one of them is missing, the whole set-up fails.
    m_uncalibratedRGB = uncalibratedSpace("DeviceRGB", m_deviceRGB);
    m_uncalibratedARGB = uncalibratedSpace("DeviceARGB", m_deviceARGB);
    return m_uncalibratedRGB && m_uncalibratedARGB;
}

SVGColorSpace* SVGZygPort::GetUncalibratedRGBColorSpace(bool alpha)
{
    return alpha ? m_uncalibratedARGB : m_uncalibratedRGB;
}

// Returns the earlier setting, so a caller can put it back when done.
bool SVGZygPort::setUncalibratedColor(bool uncalibrated)
{
    const bool previous = m_uncalibrated;
    m_uncalibrated = uncalibrated;
    return previous;
}

bool SVGZygPort::SetSrcColorSpace(SVGColorSpace* space)
{
    if (space == m_sourceColorSpace)
        return true;
    // After a set-up that got no manager this tries again; the destructor releases the instance
    // taken here.
    if (!m_colorMgr) {
        m_colorMgr = SVGColorMgr::GetInstance();
        if (!m_colorMgr)
            return false;
    }
    // The new space gains its reference before the old one loses its own, so nothing the new one
    // depends on can vanish in between.
    if (space)
        space->AddRef();
    giveBack(m_sourceColorSpace);
    m_sourceColorSpace = space;
    return true;
}

bool SVGZygPort::SetDstColorProfile(SVGColorProfile* profile)
{
    // No profile means no change, and counts as success.
    if (!profile)
        return true;
    ZygLocker lock;
    // Only the stored reference depends on the profile being new. The ports below are told in any
    // case, since one may have been made after the profile was first set.
    if (profile != m_outputProfile) {
        profile->AddRef();
        giveBack(m_outputProfile);
        m_outputProfile = profile;
    }
    ZygColorProfile* platform = profile->GetPlatformProfile();
    const auto takes = [platform](const CZygRasterPort& port) {
        return port.getRasterProcs()->SetDstProfile(port.getObject(), platform, 0) != 0;
    };
    // True needs a valid image port that accepts, and no refusal from a valid window or bitmap
    // port. During InitColorMgmt for an own image there is no image port yet, so the result is
    // false although the profile is kept.
    bool accepted = m_imagePort.isValid() && takes(m_imagePort);
    for (const CZygRasterPort* port : {&m_windowPort, &m_bitmapPort}) {
        // The port is asked before the earlier result is looked at; the other way round, one
        // refusal would keep the remaining ports from getting the profile.
        if (port->isValid())
            accepted = takes(*port) && accepted;
    }
    return accepted;
}
