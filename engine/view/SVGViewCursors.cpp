/*
 * Keeps one host cursor per cursor value in a table filled by make() and emptied by release().
 * Plain shapes come from the host's own set, the rest are decoded from built-in pictures and
 * handed over as pixels. The table holds a reference to each cursor it has, and cursorFor() lends
 * it without adding one.
 */
#include "SVGViewCursors.h"

#include "SVGCursorPictures.h"

MouseCursor* SVGViewCursors::makeOne(CursorSupport* support, int value)
{
    switch (value) {
    case kSVGCursorArrow:
        return support->createStandardCursor(kHostDefault);
    case kSVGCursorText:
        return support->createStandardCursor(kHostText);
    case kSVGCursorBusy:
        return support->createStandardCursor(kHostWait);
    default:
        break;
    }
    SVGCursorPicture picture;
    switch (value) {
    case kSVGCursorLink:
        picture = kCursorPictureLink;
        break;
    case kSVGCursorNoZoom:
        picture = kCursorPictureZoom;
        break;
    case kSVGCursorZoomIn:
        picture = kCursorPictureZoomIn;
        break;
    case kSVGCursorZoomOut:
        picture = kCursorPictureZoomOut;
        break;
    case kSVGCursorPan:
        picture = kCursorPicturePan;
        break;
    default:
        return nullptr;
    }
    SVGCursorImage image;
    if (!SVGDecodeCursorPicture(SVGCursorPictureText(picture), &image))
        return nullptr;
    // Points into image.argb without copying, so image must live until the host call returns.
    const SOMBinary_s pixels{image.argb.data(), static_cast<uint32_t>(image.argb.size())};
    return support->createCustomCursor(image.width, image.height, pixels, image.hotX, image.hotY);
}

void SVGViewCursors::make(CursorSupport* support)
{
    // Runs before the null test, so make(nullptr) just empties the table.
    release();
    if (!support)
        return;
    m_made = true;
    for (int value = 0; value < kCount; ++value) {
        MouseCursor* cursor = nullptr;
        try {
            cursor = makeOne(support, value);
        } catch (const SOMErrorInfo_s&) {
            // A cursor the host failed to make shows as the default.
            cursor = nullptr;
        }
        if (cursor)
            SOMAddRef(cursor);
        m_cursors[value] = cursor;
    }
}

void SVGViewCursors::release()
{
    m_made = false;
    for (MouseCursor*& cursor : m_cursors) {
        // Empties the slot first, so nothing reached from SOMRelease can find the old cursor.
        MouseCursor* released = cursor;
        cursor = nullptr;
        if (released)
            SOMRelease(released);
    }
}

MouseCursor* SVGViewCursors::cursorFor(int value) const
{
    // An out-of-range value or an empty slot falls back to the arrow, itself possibly null.
    if (value >= 0 && value < kCount && m_cursors[value])
        return m_cursors[value];
    return m_cursors[kSVGCursorArrow];
}
