/*
 * Renders into a memory segment shared with the X server, which sees the same bytes as a pixmap,
 * so a blit is a copy inside the server and sends no pixels. Construction goes through build,
 * which takes the segment, the server's attachment and the pixmap in that order and gives them
 * back if a later step fails. Teardown runs in the opposite direction.
 */
#include "X11ShmOffscreen.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>

#include "X11OffscreenState.h"
#include "X11PixelFormat.h"
#include "XPOptions.h"

namespace {

// The first pixmap format of depth 24 with 24 or 32 bits per pixel.
bool findPixmapFormat(Display* display, XPixmapFormatValues& found)
{
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool have = false;
    for (int i = 0; i < count && !have; ++i) {
        if (formats[i].depth == 24 && (formats[i].bits_per_pixel == 32 || formats[i].bits_per_pixel == 24)) {
            found = formats[i];
            have = true;
        }
    }
    if (formats)
        XFree(formats);
    return have;
}

void printVerbose(const char* text)
{
    if (isVerboseOutput())
        std::fputs(text, stderr);
}

} // namespace

// A failed build turns shared memory off for the whole process, while a size out of range only
// leaves this object invalid.
X11ShmOffscreen::X11ShmOffscreen(Display* display, Window window, int x, int y, int width, int height)
    : X11Offscreen(display)
{
    m_segment.shmid = -1;
    if (!display || X11OffscreenState::shmDisabled || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide)
        return;
    if (!build(window, x, y, width, height)) {
        X11OffscreenState::shmDisabled = true;
        return;
    }
    createGC(window);
    if (isVerboseOutput() && !X11OffscreenState::shmMessagePrinted) {
        X11OffscreenState::shmMessagePrinted = true;
        std::fputs("Using X11 Shm extension, add xshm=0 to KELVO_SVG_OPTIONS to override\n", stderr);
        std::fprintf(stderr, "Offscreen format is '%s'\n", getOffscreenRect()->format);
    }
    m_valid = true;
}

// The destructor does nothing for an invalid buffer, so each failure here must undo the steps
// before it.
bool X11ShmOffscreen::build(Window window, int x, int y, int width, int height)
{
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    Bool pixmaps = False;
    if (!XQueryExtension(m_display, "MIT-SHM", &opcode, &event, &error) ||
        !XShmQueryVersion(m_display, &major, &minor, &pixmaps) || !pixmaps)
        return false;
    XWindowAttributes attributes{};
    // The pixmap is made with depth 24, and XCopyArea needs source and target of the same depth.
    if (!XGetWindowAttributes(m_display, window, &attributes) || !attributes.visual ||
        attributes.visual->bits_per_rgb != 8 || attributes.depth != 24)
        return false;
    XPixmapFormatValues format{};
    if (!findPixmapFormat(m_display, format) || format.scanline_pad <= 0)
        return false;

    const int64_t pad = format.scanline_pad;
    // Rounds a row up to whole scanline units, as the server lays out the pixmap. Five pixels of
    // 24 bits with a pad of 32 are 120 bits, so (120 + 31) / 32 = 4 units of 4 bytes, 16 bytes in
    // all.
    const int64_t byteWidth = (int64_t(width) * format.bits_per_pixel + pad - 1) / pad * (pad / 8);
    const int64_t size = byteWidth * height;
    m_segment.shmid = X11OffscreenState::shmGet(IPC_PRIVATE, static_cast<size_t>(size), IPC_CREAT | 0600);
    if (m_segment.shmid < 0) {
        if (isVerboseOutput())
            std::fprintf(stderr, "shmget failed: size=%d bytes\n", static_cast<int>(size));
        return false;
    }
    void* address = shmat(m_segment.shmid, nullptr, 0);
    // Marked for removal at once: the segment then lives only while it is
    // attached, and the server may still attach it (Linux allows that).
    shmctl(m_segment.shmid, IPC_RMID, nullptr);
    // shmat reports failure with the address -1, not with null.
    if (address == reinterpret_cast<void*>(-1))
        return false;
    m_segment.shmaddr = static_cast<char*>(address);
    m_segment.readOnly = False;
    // XShmAttach only queues the request; a refusal arrives later as an X error, so the result
    // counts only after the catcher has synchronized.
    m_serverAttached = runCatchingXErrors(m_display, [&] { return XShmAttach(m_display, &m_segment) != 0; });
    if (!m_serverAttached) {
        printVerbose("XShmAttach failed\n");
        detachFromProcess();
        return false;
    }

    char pixelFormat[8];
    pixelFormatOfVisual(m_display, attributes.visual, format.bits_per_pixel, pixelFormat);
    // The buffer's rows are the segment itself, with the row length computed above, so what is
    // rendered is what the pixmap holds.
    init(x, y, width, height, pixelFormat, reinterpret_cast<uint8_t*>(m_segment.shmaddr),
         static_cast<int>(byteWidth));

    const bool made = runCatchingXErrors(m_display, [&] {
        // The id is chosen on the client side and is nonzero even if the server refuses the
        // pixmap; the caught errors decide.
        m_pixmap = X11OffscreenState::createShmPixmap(m_display, window, m_segment.shmaddr, &m_segment,
                                                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                                                      24);
        return m_pixmap != 0;
    });
    if (!made || !getOffscreenRect()->data) {
        printVerbose("XShmCreatePixmap failed\n");
        if (m_pixmap)
            XFreePixmap(m_display, m_pixmap);
        m_pixmap = 0;
        // Drops the rectangle's pointer into the segment before the segment is unmapped.
        init(x, y, 0, 0, pixelFormat, nullptr, 0);
        detachFromProcess();
        return false;
    }
    return true;
}

// The server lets go first, and XSync waits until it has, before this process unmaps the segment.
// After a refused attach only the unmapping is left to do. Both marks are cleared, so a second
// call has no effect.
void X11ShmOffscreen::detachFromProcess()
{
    if (m_serverAttached) {
        XShmDetach(m_display, &m_segment);
        XSync(m_display, False);
        m_serverAttached = false;
    }
    if (m_segment.shmaddr && m_segment.shmaddr != reinterpret_cast<char*>(-1))
        shmdt(m_segment.shmaddr);
    m_segment.shmaddr = nullptr;
}

// An invalid buffer has nothing left to free: build has cleaned up, and the graphics context is
// made only after it succeeds.
X11ShmOffscreen::~X11ShmOffscreen()
{
    if (!m_valid)
        return;
    XFreePixmap(m_display, m_pixmap);
    // The buffer's rows are the segment: forget them before it goes.
    init(getX(), getY(), 0, 0, getOffscreenRect()->format, nullptr, 0);
    detachFromProcess();
    freeGC();
}

void X11ShmOffscreen::blit(Drawable drawable, int x, int y, int width, int height)
{
    if (!m_valid || width <= 0 || height <= 0)
        return;
    // The source position is relative to the buffer: with the buffer at (10, 20), window point
    // (15, 30) is read from (5, 10).
    XCopyArea(m_display, m_pixmap, drawable, m_gc, x - getX(), y - getY(), static_cast<unsigned>(width),
              static_cast<unsigned>(height), x, y);
}

void X11ShmOffscreen::flush()
{
    // Waits for the server instead of only sending: it reads the segment when it carries out the
    // copy, so rendering again before that could change what the copy shows.
    if (m_valid)
        XSync(m_display, False);
}
