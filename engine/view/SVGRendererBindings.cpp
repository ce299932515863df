/*
 * Connects the numeric method ids of the class to C++ members of SVGScriptableRenderer. The
 * constant table pairs an id with a member pointer through SOMBind, and the single function
 * outside the anonymous namespace hands the whole table to SOMRegisterMethodBindings. A call made
 * by id can reach the member only after that registration. The ids run from 401 to 471 without a
 * gap, so the table has 71 rows. The member name need not match the name the class publishes: 417
 * is published as pixelsPerInch and bound to setResolution.
 */
#include "SVGRendererBindings.h"

#include "SOMCallThunks.h"
#include "SVGDocument.h"
#include "SVGElementImpl.h"
#include "SVGScriptableMatrix.h"
#include "SVGScriptableRenderer.h"
#include "SVGWindowObject.h"

namespace {

using R = SVGScriptableRenderer;

// The binary overload of the document's byte feed.
constexpr void (R::*kWriteData)(const SOMBinary_s&) = &R::documentWriteData;

// In the order of the class's method rows.
const SOMMethodBinding_s g_bindings[] = {
    SOMBind<&R::setDocumentURL>(401),
    SOMBind<&R::getDocumentURL>(402),
    SOMBind<&R::getDomainName>(403),
    SOMBind<&R::getDocument>(404),
    SOMBind<&R::getNaturalWidth>(405),
    SOMBind<&R::getNaturalHeight>(406),
    SOMBind<&R::getSelectedText>(407),
    SOMBind<&R::getWindow>(408),
    SOMBind<&R::setActionQueueEnabled>(409),
    SOMBind<&R::getActionQueueEnabled>(410),
    SOMBind<&R::setRenderingOptions>(411),
    SOMBind<&R::getRenderingOptions>(412),
    SOMBind<&R::setMediaOpacity>(413),
    SOMBind<&R::getMediaOpacity>(414),
    SOMBind<&R::setBackgroundARGB>(415),
    SOMBind<&R::getBackgroundARGB>(416),
    SOMBind<&R::setResolution>(417),
    SOMBind<&R::getResolution>(418),
    SOMBind<&R::setActionQueueSupport>(419),
    SOMBind<&R::setMenuSupport>(420),
    SOMBind<&R::setCaptionSupport>(421),
    SOMBind<&R::setMessageBoxSupport>(422),
    SOMBind<&R::setCursorSupport>(423),
    SOMBind<&R::setNavigationSupport>(424),
    SOMBind<&R::setCommonDialogSupport>(425),
    SOMBind<&R::setSVGDialogSupport>(426),
    SOMBind<&R::setHostActionSupport>(427),
    SOMBind<&R::setScriptEngineLoader>(428),
    SOMBind<&R::setURLLoader>(429),
    SOMBind<&R::setHostProperties>(430),
    SOMBind<&R::setKeyboardFocusSupport>(431),
    SOMBind<&R::setOffscreenManager>(432),
    SOMBind<&R::banishMenuAction>(433),
    SOMBind<&R::isBanishedMenuAction>(434),
    SOMBind<&R::getSerializedSVG>(435),
    SOMBind<&R::setScriptEngine>(436),
    SOMBind<&R::addAnimationStatusListener>(437),
    SOMBind<&R::removeAnimationStatusListener>(438),
    SOMBind<&R::addViewListener>(439),
    SOMBind<&R::removeViewListener>(440),
    SOMBind<&R::setClientRect>(441),
    SOMBind<&R::setViewportMatrix>(442),
    SOMBind<&R::renderTo>(443),
    SOMBind<&R::processMouseEvent>(444),
    SOMBind<&R::processKeyboardEvent>(445),
    SOMBind<&R::processFocusEvent>(446),
    SOMBind<&R::hitTest>(447),
    SOMBind<&R::doMenuCommand>(448),
    SOMBind<&R::getProcessingOption>(449),
    SOMBind<&R::saveAs>(450),
    SOMBind<&R::findText>(451),
    SOMBind<&R::resetDirtyAreas>(452),
    SOMBind<&R::processActionQueue>(453),
    SOMBind<&R::documentOpen>(454),
    SOMBind<kWriteData>(455),
    SOMBind<&R::documentWriteString>(456),
    SOMBind<&R::documentClose>(457),
    SOMBind<&R::getLocalizedString>(458),
    SOMBind<&R::reload>(459),
    SOMBind<&R::enableInternalECMAScriptEngine>(460),
    SOMBind<&R::startDocument>(461),
    SOMBind<&R::createTilingRenderer>(462),
    SOMBind<&R::getURLDomain>(463),
    SOMBind<&R::doSafeAutoUpdateCheck>(464),
    SOMBind<&R::setAnimationClockSlaveMode>(465),
    SOMBind<&R::getAnimationDuration>(466),
    SOMBind<&R::getAnimationClockTime>(467),
    SOMBind<&R::getAnimationFrameRenderTime>(468),
    SOMBind<&R::pauseAnimationClock>(469),
    SOMBind<&R::setAnimationClockTime>(470),
    SOMBind<&R::debugInit>(471),
};

} // namespace

// The package's count comes back unchanged, so zero means that no row was refused. The table has
// static storage, so its rows stay valid after this function returns.
size_t SVGRendererInstallBindings()
{
    // The division gives the row count, here 71, and follows the table when a row is added. It
    // works only while g_bindings is a real array in scope; through a pointer it would give a
    // wrong count.
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}
