/*
 * Keeps one off-screen buffer in step with the client size, the view rectangle and the host's
 * locks. A new size or view rectangle replaces the buffer through updateOffscreen and update;
 * while the change lock is held it is only recorded, and lockOffscreen applies it on release.
 * Drawing runs from viewChanged through paint to renderTo, and areaChanged then passes the result
 * on to the screen hooks. Around a blit, saveSelectedRectAndDrawSelection and restoreSelectedRect
 * add the selection and zoom outline and take them away again.
 */
#include "BaseVistane.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include <vector>

#include "BaseOffscreen.h"
#include "BaseOffscreenFactory.h"
#include "JSAssignmentURL.h"

namespace {

// Flags of the view object's renderTo.
enum { kRenderErase = 1, kRenderView = 2, kRenderSelection = 4 };

} // namespace

BaseVistane::BaseVistane() : m_factory(BaseOffscreenFactory::defaultFactory())
{
    // Both references are taken before the sub-objects are registered, so the engine never holds
    // the only one.
    static_cast<BaseViewListener*>(this)->addRef();
    static_cast<BaseOffscreenManager*>(this)->addRef();
    addViewListener(static_cast<BaseViewListener*>(this));
    setOffscreenManager(static_cast<BaseOffscreenManager*>(this));
    setRenderingOptions(1);
}

BaseVistane::~BaseVistane()
{
    deleteOffscreen();
}

void BaseVistane::deleteOffscreen()
{
    delete m_offscreen;
    m_offscreen = nullptr;
}

bool BaseVistane::offscreenImageIsLocked() const
{
    return m_offscreen && m_offscreen->isImageLocked();
}

bool BaseVistane::setSize(int width, int height)
{
    if ((width == m_width && height == m_height) || !m_resizable)
        return false;
    // Recorded before the lock is tested, so that lockOffscreen can see the difference from
    // m_width and m_height and try again.
    m_requestedWidth = width;
    m_requestedHeight = height;
    if (m_offscreen && m_offscreen->isChangeLocked())
        return false;
    setClientRect(width, height);
    // Tested again in case the lock was taken during the call above. The old m_width and m_height
    // then stay, which keeps the request pending.
    if (m_offscreen && m_offscreen->isChangeLocked())
        return false;
    m_width = width;
    m_height = height;
    // Drawn at once, a long drawing would keep the host's events waiting,
    // the newer sizes that make it useless among them.
    updateOffscreen(true);
    return true;
}

void BaseVistane::lockOffscreen(bool image, bool change)
{
    if (!m_offscreen)
        return;
    // Only the step from locked to unlocked applies pending changes; setting the same state again
    // does nothing more.
    const bool released = m_offscreen->isChangeLocked() && !change;
    m_offscreen->setLocks(image, change);
    if (!released)
        return;
    // A successful setSize rebuilds the buffer with the current view rectangle too, so a pending
    // one needs no second rebuild.
    if ((m_requestedWidth != m_width || m_requestedHeight != m_height) &&
        setSize(m_requestedWidth, m_requestedHeight))
        return;
    if (m_viewRectPending)
        updateOffscreen(true);
}

void BaseVistane::updateOffscreen(bool skipPainting)
{
    bool imageLocked = false;
    if (m_offscreen) {
        // Only the image lock is carried to the new buffer; update creates it with the change lock
        // off.
        imageLocked = m_offscreen->isImageLocked();
        m_offscreen->setLocks(false, false);
        deleteOffscreen();
    }
    update(skipPainting, imageLocked);
}

void BaseVistane::update(bool skipPainting, bool lockImage)
{
    // An existing buffer is never replaced here, so a caller that wants a new one has to delete
    // the old one first, as updateOffscreen does.
    if (m_offscreen || m_width <= 0 || m_height <= 0)
        return;
    int x = 0;
    int y = 0;
    int width = m_width;
    int height = m_height;
    // The buffer takes the view rectangle's position but is no larger than the client area: a 300
    // x 200 client with view rectangle (10, 20, 400, 100) gets a 300 x 100 buffer at (10, 20).
    if (m_hasViewRect) {
        x = m_viewRect.x;
        y = m_viewRect.y;
        width = std::min(width, m_viewRect.width);
        height = std::min(height, m_viewRect.height);
    }
    m_offscreen = m_factory ? m_factory->createOffscreen(x, y, width, height) : nullptr;
    if (!m_offscreen)
        return;
    m_offscreenWidth = width;
    m_offscreenHeight = height;
    // The new buffer is made with the current view rectangle.
    m_viewRectPending = false;
    if (lockImage)
        m_offscreen->setLocks(true, false);
    m_picture = Picture::kNothingYet;
    if (!skipPainting) {
        resetDirtyAreas();
        paint(m_viewRect.x, m_viewRect.y, width, height);
        m_picture = Picture::kFinished;
    }
}

void BaseVistane::paint(int x, int y, int width, int height)
{
    if (!m_offscreen) {
        // With a buffer made, update calls paint again for the whole of it, which covers the
        // requested part. If none can be made it does not call back, so this cannot loop.
        update(false, false);
        return;
    }
    SVGOffscreenRect rect = offscreenRect(x, y, width, height);
    if (m_offscreen->checkOut(rect, kOffscreenKeep) && rect.data)
        renderTo(rect, false);
    m_offscreen->checkIn(rect, true);
}

void BaseVistane::renderTo(const SVGOffscreenRect& rect, bool selectionOnly)
{
    if (!rect.data || rect.width <= 0 || rect.height <= 0)
        return;
    // The block runs from the rectangle's first byte to its last: a full
    // row length for the last row would reach past the buffer's end.
    const int64_t length = int64_t(rect.height - 1) * rect.byteWidth + int64_t(rect.width) * pixelSizeOf(rect.format);
    if (length > INT32_MAX)
        return;
    // Restores the previous flag on every way out, an exception included. areaChanged reads the
    // flag to tell a notice sent during the drawing from one sent after it.
    struct Drawing {
        bool& flag;
        bool was;
        Drawing(bool& f, bool now) : flag(f), was(f) { flag = now; }
        ~Drawing() { flag = was; }
    } drawing(m_drawingView, !selectionOnly);
    // The base class has to be named, since this class's own renderTo hides it. A view drawing
    // erases first, while a selection is drawn over the pixels already there.
    BaseSVGRenderer::renderTo(rect.x, rect.y, rect.width, rect.height, rect.byteWidth, SOM_STR(rect.format),
                              SOMBinary_s{rect.data, static_cast<uint32_t>(length)},
                              selectionOnly ? kRenderSelection : kRenderErase | kRenderView);
}

void BaseVistane::setMediaOpacity(float value)
{
    if (getMediaOpacity() == value)
        return;
    // The view object needs the new value before the rebuild, because updateOffscreen paints with
    // it at once.
    BaseSVGRenderer::setMediaOpacity(value);
    updateOffscreen(false);
    areaChanged(0, 0, m_width, m_height);
}

void BaseVistane::setBackgroundARGB(int32_t value)
{
    if (getBackgroundARGB() == value)
        return;
    BaseSVGRenderer::setBackgroundARGB(value);
    updateOffscreen(false);
    areaChanged(0, 0, m_width, m_height);
}

void BaseVistane::viewChanged(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Set before painting, so a drawing that is given up stays marked until a later areaChanged
    // outside any drawing finishes it.
    m_picture = Picture::kUnfinished;
    paint(x, y, width, height);
}

void BaseVistane::areaChanged(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A notice during the drawing leaves m_picture alone. Outside it only kUnfinished becomes
    // finished; kNothingYet stays, as a blit alone draws no picture.
    if (m_drawingView) {
        showDrawingSoFar(x, y, width, height);
        return;
    }
    // The view object copies what it drew once the drawing is whole; a
    // drawing it gave up waits for the update that draws it again.
    if (m_picture == Picture::kUnfinished)
        m_picture = Picture::kFinished;
    blitToScreen(x, y, width, height);
}

void BaseVistane::blitToScreen(int, int, int, int)
{
}

void BaseVistane::showDrawingSoFar(int, int, int, int)
{
}

void BaseVistane::setSelectedRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_selectedRect = Rect{x, y, width, height};
    if (m_selectionChanged)
        m_selectionChanged(this, width > 0 && height > 0, m_selectionChangedDatum);
}

void BaseVistane::setZoomRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The new rectangle is stored before either blit, so that blitting the old place no longer
    // finds the old outline.
    const Rect old = m_zoomRect;
    m_zoomRect = Rect{x, y, width, height};
    // The outline is drawn one pixel right of and below the rectangle.
    if (!old.isEmpty())
        blitToScreen(old.x, old.y, old.width + 1, old.height + 1);
    if (!m_zoomRect.isEmpty())
        blitToScreen(x, y, width + 1, height + 1);
}

void BaseVistane::scroll(int32_t dx, int32_t dy)
{
    if (m_offscreen)
        m_offscreen->scroll(dx, dy);
}

void BaseVistane::setViewRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const Rect wanted{x, y, std::max(0, width), std::max(0, height)};
    // Comparing bytes is exact here, as the struct is four 32-bit integers without padding.
    if (m_hasViewRect && std::memcmp(&wanted, &m_viewRect, sizeof wanted) == 0)
        return;
    m_viewRect = wanted;
    m_hasViewRect = true;
    // Without a buffer there is nothing to rebuild; the next update reads the stored rectangle and
    // clears the pending mark.
    if (!m_offscreen || m_offscreen->isChangeLocked()) {
        m_viewRectPending = true;
        return;
    }
    updateOffscreen(true);
}

BaseOffscreen* BaseVistane::saveSelectedRectAndDrawSelection()
{
    if (!m_offscreen)
        return nullptr;
    const bool transparent = m_offscreen->isTransparent();
    Rect area = m_selectedRect;
    // On a transparent buffer the outline overwrites pixels and cannot be undone by drawing it
    // twice, so the zoom rectangle joins the saved area. Otherwise only the selection is saved.
    if (transparent) {
        if (area.isEmpty()) {
            area = m_zoomRect;
        } else if (!m_zoomRect.isEmpty()) {
            // The sums are 64-bit because position plus size may exceed 32 bits. Selection (10,
            // 10, 20, 20) and zoom rectangle (5, 15, 10, 30) give right 30 and bottom 45, hence
            // the area (5, 10, 25, 35).
            const int64_t right = std::max<int64_t>(int64_t(area.x) + area.width, int64_t(m_zoomRect.x) + m_zoomRect.width);
            const int64_t bottom = std::max<int64_t>(int64_t(area.y) + area.height, int64_t(m_zoomRect.y) + m_zoomRect.height);
            area.x = std::min(area.x, m_zoomRect.x);
            area.y = std::min(area.y, m_zoomRect.y);
            area.width = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, right - area.x));
            area.height = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, bottom - area.y));
        }
    }
    BaseOffscreen* saved = nullptr;
    if (!area.isEmpty()) {
        saved = m_offscreen->save(area.x, area.y, area.width, area.height);
        // Without a saved copy the selection is not drawn, since it could not be removed again.
        if (saved && !m_selectedRect.isEmpty()) {
            SVGOffscreenRect rect =
                offscreenRect(m_selectedRect.x, m_selectedRect.y, m_selectedRect.width, m_selectedRect.height);
            if (m_offscreen->checkOut(rect, kOffscreenCopy))
                renderTo(rect, true);
            m_offscreen->checkIn(rect, true);
        }
    }
    if (transparent)
        m_offscreen->drawZoomRect(m_zoomRect.x, m_zoomRect.y, m_zoomRect.width, m_zoomRect.height);
    else
        m_offscreen->drawZoomRectWithXOR(m_zoomRect.x, m_zoomRect.y, m_zoomRect.width, m_zoomRect.height);
    return saved;
}

void BaseVistane::restoreSelectedRect(BaseOffscreen* saved)
{
    // Undoes the steps in reverse: the outline was inverted last, so it is inverted back before
    // the saved pixels return. m_zoomRect must be the same as when the outline was drawn.
    if (m_offscreen && !m_offscreen->isTransparent())
        m_offscreen->drawZoomRectWithXOR(m_zoomRect.x, m_zoomRect.y, m_zoomRect.width, m_zoomRect.height);
    if (saved && m_offscreen)
        m_offscreen->restore(saved);
    else
        delete saved;
}

SOM_STR BaseVistane::makeJSAssignmentURL(const SOM_STR& name, const SOM_STR& value)
{
    SOM_STR property(name);
    SOM_STR text(value);
    const unsigned short* propertyUnits = property.getUTF16Str();
    const int propertyLength = propertyUnits ? property.getUTF16Strlen() : 0;
    const unsigned short* valueUnits = text.getUTF16Str();
    const int valueLength = valueUnits ? text.getUTF16Strlen() : 0;
    const std::vector<unsigned short> url =
        makeJSAssignmentUnits(propertyUnits, propertyLength, valueUnits, valueLength);
    return SOM_STR(url.data(), static_cast<int>(url.size()));
}

unsigned short BaseVistane::charCodeToUnicode(unsigned code)
{
    // In a UTF-8 locale, code 0xA9C3 becomes the bytes C3 A9 and yields U+00E9.
    char bytes[3] = {static_cast<char>(code & 0xFF), 0, 0};
    size_t length = 1;
    if (code & 0xFF00) {
        bytes[1] = static_cast<char>((code >> 8) & 0xFF);
        length = 2;
    }
    std::mbstate_t state{};
    wchar_t character = 0;
    const size_t read = std::mbrtowc(&character, bytes, length, &state);
    // Invalid and incomplete sequences both give 0. The conversion state is local, so a failed key
    // does not affect the next.
    if (read == static_cast<size_t>(-1) || read == static_cast<size_t>(-2))
        return 0;
    const auto value = static_cast<uint32_t>(character);
    // Beyond the first plane the first unit is the high surrogate.
    if (value > 0xFFFF)
        return static_cast<unsigned short>(0xD800 + ((value - 0x10000) >> 10));
    return static_cast<unsigned short>(value);
}
