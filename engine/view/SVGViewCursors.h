// The eight pointer shapes a view shows, made through the host's cursor
// support: the host's own default, text and wait cursors and the view's
// five pictures. Each is a counted reference held until the support
// changes or the view ends.
#ifndef SVG_VIEW_CURSORS_H
#define SVG_VIEW_CURSORS_H

#include "HostInterfaces.h"
#include "SVGCursor.h"

class SVGViewCursors {
public:
    // The host's standard cursor styles.
    enum : long { kHostDefault = 1, kHostText = 2, kHostWait = 3 };
    // One per document cursor value 0 (default) to 7 (wait).
    static constexpr int kCount = 8;

    SVGViewCursors() = default;
    SVGViewCursors(const SVGViewCursors&) = delete;
    SVGViewCursors& operator=(const SVGViewCursors&) = delete;
    ~SVGViewCursors() { release(); }

    // Makes the eight cursors with the support; one the host cannot make
    // (or fails to) stays empty and shows as the default.
    void make(CursorSupport* support);
    // Releases and clears every cursor.
    void release();
    bool made() const { return m_made; }
    // The cursor for a document cursor value: the default for a value out
    // of range or a cursor that could not be made. Null when not even the
    // default exists.
    MouseCursor* cursorFor(int value) const;

private:
    static MouseCursor* makeOne(CursorSupport* support, int value);

    MouseCursor* m_cursors[kCount] = {};
    bool m_made = false;
};

#endif // SVG_VIEW_CURSORS_H
