// The X11 buffers against a real Xvfb: shared-memory pixmaps at 24 bits,
// images with converted pixels at 16 and 8 bits, the choice between them,
// and shared segments that no way out of the process leaves behind. Each
// case runs in its own process, as turning shared memory off lasts for
// the life of the process.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xutil.h>

#include "X11ConvTable.h"
#include "X11ImgOffscreen.h"
#include "X11OffscreenFactory.h"
#include "X11OffscreenState.h"
#include "X11ShmOffscreen.h"
#include "testing/XvfbServer.h"

namespace {

// Windows and buffers share this size, so a full blit covers the whole window.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// A row of the system's table: the mode holds the permission bits together with the segment's
// state flags.
struct Segment {
    int id;
    unsigned mode;
};

// The shared segments that a process created, from the system's table.
std::vector<Segment> segmentsOf(pid_t pid)
{
    std::vector<Segment> found;
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    // The first line holds the column headings.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key = 0, id = 0, size = 0, creator = 0;
        unsigned mode = 0;
        // The mode is printed in octal and the other columns in decimal, so the stream changes
        // base for that one field and then changes back.
        fields >> key >> id >> std::oct >> mode >> std::dec >> size >> creator;
        if (creator == pid)
            found.push_back(Segment{static_cast<int>(id), mode});
    }
    return found;
}

// Segments go when the server lets go of them: at once for a detach it has
// processed, and for a client that ended once it has read the hang-up,
// which it does while serving other requests. Round trips, not waiting,
// give it those turns.
bool segmentsGone(Display* display, pid_t pid)
{
    for (int turn = 0; turn < 100; ++turn) {
        if (segmentsOf(pid).empty())
            return true;
        XSync(display, False);
    }
    // The last round trip may have been the one that helped, so the table is read once more.
    return segmentsOf(pid).empty();
}

// Each test calls start() first, which runs a server of its own, connects to it and makes a
// window. TearDown() closes the connection while the server still runs, as m_server goes only with
// the fixture.
class X11Offscreens : public testing::Test {
protected:
    void start(int depth, const std::string& prefix = std::string())
    {
        m_server = std::make_unique<XvfbServer>(depth);
        ASSERT_FALSE(m_server->name().empty()) << "Xvfb did not start";
        // The prefix goes before the server's name, so a test can reach the same server under
        // another spelling.
        m_display = XOpenDisplay((prefix + m_server->name()).c_str());
        ASSERT_NE(nullptr, m_display);
        m_window = makeWindow();
    }
    Window makeWindow(Colormap colormap = 0)
    {
        XSetWindowAttributes attributes{};
        attributes.colormap = colormap;
        const Window window =
            XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, kWidth, kHeight, 0, CopyFromParent,
                          InputOutput, CopyFromParent, colormap ? CWColormap : 0, &attributes);
        XMapWindow(m_display, window);
        // Waits until the server has handled the mapping, so that later drawing meets a mapped
        // window.
        XSync(m_display, False);
        return window;
    }
    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    // Every byte of the buffer set from its position.
    static void fill(X11Offscreen& buffer)
    {
        // Values wrap at 256 and step by 13 along a row and by 7 from row to row, so a shifted
        // copy does not match. The padding is filled as well.
        const SVGOffscreenRect* all = buffer.getOffscreenRect();
        for (int y = 0; y < all->height; ++y)
            for (int x = 0; x < all->byteWidth; ++x)
                all->data[y * all->byteWidth + x] = static_cast<uint8_t>(x * 13 + y * 7);
    }
    // The caller frees the image with XDestroyImage(). Its rows can have another length than the
    // buffer's, so each side needs its own row size.
    XImage* windowImage(Window window) const
    {
        return XGetImage(m_display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    }

    std::unique_ptr<XvfbServer> m_server;
    Display* m_display = nullptr;
    Window m_window = 0;
};

TEST_F(X11Offscreens, ASharedBufferReachesTheWindowByteForByte)
{
    start(24);
    std::unique_ptr<X11Offscreen> buffer(createX11Offscreen(m_display, m_window, 0, 0, kWidth, kHeight));
    // The cast tells which kind of buffer the factory chose; a fallback to an image would
    // otherwise pass unnoticed.
    ASSERT_NE(nullptr, dynamic_cast<X11ShmOffscreen*>(buffer.get()));
    ASSERT_TRUE(buffer->isValid());
    EXPECT_STREQ("BGRX", buffer->getOffscreenRect()->format);
    const std::vector<Segment> segments = segmentsOf(getpid());
    // The process has made no other buffer, so exactly one segment may be listed.
    ASSERT_EQ(1u, segments.size());
    // Only the owner may read and write the segment.
    EXPECT_EQ(0600u, segments[0].mode & 0777);
    // Marked for removal while in use.
    EXPECT_NE(0u, segments[0].mode & 01000);

    fill(*buffer);
    buffer->blit(m_window, 0, 0, kWidth, kHeight);
    buffer->flush();
    XImage* shown = windowImage(m_window);
    ASSERT_NE(nullptr, shown);
    const SVGOffscreenRect* all = buffer->getOffscreenRect();
    // Compares three bytes of each pixel, as the fourth carries no colour and may differ.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(0, std::memcmp(all->data + y * all->byteWidth + x * 4,
                                     shown->data + y * shown->bytes_per_line + x * 4, 3))
                << x << "," << y;
    XDestroyImage(shown);
}

// The copy from the shared pixmap asks the server for no exposure events:
// an answer left in the queue would hold the view's next update back as if
// input were waiting.
TEST_F(X11Offscreens, ABlitLeavesNoEventInTheQueue)
{
    start(24);
    std::unique_ptr<X11Offscreen> buffer(createX11Offscreen(m_display, m_window, 0, 0, kWidth, kHeight));
    ASSERT_NE(nullptr, dynamic_cast<X11ShmOffscreen*>(buffer.get()));
    // Throws away the events that came before, such as those from mapping the window, so that only
    // the blit's own can be counted.
    XSync(m_display, True);
    buffer->blit(m_window, 0, 0, kWidth, kHeight);
    buffer->flush();
    // Gives the server time to carry out the copy and send what it would send; counting earlier
    // could miss a late event.
    XSync(m_display, False);
    EXPECT_EQ(0, XEventsQueued(m_display, QueuedAfterReading));
}

TEST_F(X11Offscreens, WithXshmOffTheBufferIsAnImage)
{
    // Set before there is a display or a buffer, so that no choice can have been made without it.
    setenv("KELVO_SVG_OPTIONS", "xshm=0", 1);
    start(24);
    std::unique_ptr<X11Offscreen> buffer(createX11Offscreen(m_display, m_window, 0, 0, kWidth, kHeight));
    ASSERT_NE(nullptr, dynamic_cast<X11ImgOffscreen*>(buffer.get()));
    EXPECT_STREQ("BGRX", buffer->getOffscreenRect()->format);
    EXPECT_TRUE(segmentsOf(getpid()).empty());
    fill(*buffer);
    // The blit sticks out 5 pixels on both sides of the 40-pixel window and covers rows 3 to 6.
    // The checks look at the first pixel of row 3 and the last one of row 6, where wrong clipping
    // would show.
    buffer->blit(m_window, -5, 3, kWidth + 10, 4);
    buffer->flush();
    XImage* shown = windowImage(m_window);
    ASSERT_NE(nullptr, shown);
    const SVGOffscreenRect* all = buffer->getOffscreenRect();
    EXPECT_EQ(0, std::memcmp(all->data + 3 * all->byteWidth, shown->data + 3 * shown->bytes_per_line, 3));
    EXPECT_EQ(0, std::memcmp(all->data + 6 * all->byteWidth + 39 * 4, shown->data + 6 * shown->bytes_per_line + 39 * 4, 3));
    XDestroyImage(shown);
}

TEST_F(X11Offscreens, ARemoteDisplayNameGivesAnImage)
{
    // The name no longer starts with a colon and so reads as one with a host, although it leads to
    // the same server.
    start(24, "unix");
    std::unique_ptr<X11Offscreen> buffer(createX11Offscreen(m_display, m_window, 0, 0, kWidth, kHeight));
    EXPECT_NE(nullptr, dynamic_cast<X11ImgOffscreen*>(buffer.get()));
    // The refusal concerns this display name alone and must not turn shared memory off for the
    // whole process.
    EXPECT_FALSE(X11OffscreenState::shmDisabled);
}

TEST_F(X11Offscreens, SixteenBitWindowsGetConvertedPixels)
{
    start(16);
    std::unique_ptr<X11Offscreen> buffer(createX11Offscreen(m_display, m_window, 0, 0, kWidth, kHeight));
    auto* image = dynamic_cast<X11ImgOffscreen*>(buffer.get());
    ASSERT_NE(nullptr, image);
    EXPECT_STREQ("RGB", buffer->getOffscreenRect()->format);
    ASSERT_NE(nullptr, image->convTable());
    fill(*buffer);
    buffer->blit(m_window, 0, 0, kWidth, kHeight);
    buffer->flush();
    XImage* shown = windowImage(m_window);
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(16, shown->bits_per_pixel);
    const SVGOffscreenRect* all = buffer->getOffscreenRect();
    // Each colour scaled to its mask: 5 bits of red, 6 of green, 5 of blue.
    const auto scale = [](unsigned value, unsigned top) { return (top / 2 + value * top) / 255; };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* rgb = all->data + y * all->byteWidth + x * 3;
            // Red starts at bit 11 and green at bit 5. Pure red gives 31 << 11 = 63488, and a red
            // of 128 scales to (15 + 128 × 31) / 255 = 15.
            const unsigned long expected = scale(rgb[0], 31) << 11 | scale(rgb[1], 63) << 5 | scale(rgb[2], 31);
            ASSERT_EQ(expected, XGetPixel(shown, x, y)) << x << "," << y;
        }
    }
    XDestroyImage(shown);
}

TEST_F(X11Offscreens, EightBitWindowsShareOneColourCube)
{
    start(8);
    // A second window with the same colormap, to show that the colours are shared and not
    // allocated once more.
    const Window second = makeWindow();
    std::unique_ptr<X11Offscreen> first(createX11Offscreen(m_display, m_window, 0, 0, kWidth, kHeight));
    std::unique_ptr<X11Offscreen> other(createX11Offscreen(m_display, second, 0, 0, kWidth, kHeight));
    auto* a = dynamic_cast<X11ImgOffscreen*>(first.get());
    auto* b = dynamic_cast<X11ImgOffscreen*>(other.get());
    ASSERT_TRUE(a && b);
    ASSERT_NE(nullptr, a->convTable());
    // Both buffers must hold the very same table, not two equal ones.
    EXPECT_EQ(a->convTable(), b->convTable());
    EXPECT_EQ(1, X11ConvTable::count());
    ASSERT_NE(nullptr, a->convTable()->palette);

    // Pure red lands on the cube's full-red colour.
    const SVGOffscreenRect* all = first->getOffscreenRect();
    all->data[0] = 255;
    all->data[1] = 0;
    all->data[2] = 0;
    // Both windows lie at the same place and the second was mapped later, so the first has to come
    // to the top before its pixels can be read back.
    XRaiseWindow(m_display, m_window);
    first->blit(m_window, 0, 0, 1, 1);
    XImage* shown = XGetImage(m_display, m_window, 0, 0, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(nullptr, shown);
    XColor colour{};
    colour.pixel = XGetPixel(shown, 0, 0);
    XDestroyImage(shown);
    EXPECT_EQ(a->convTable()->palette[100], colour.pixel);
    // An 8-bit pixel is only an index into the colormap. The server is asked which colour it
    // stands for, with 65535 as full intensity.
    XQueryColor(m_display, DefaultColormap(m_display, DefaultScreen(m_display)), &colour);
    EXPECT_EQ(65535, colour.red);
    EXPECT_EQ(0, colour.green);
    EXPECT_EQ(0, colour.blue);

    // The table has to last while one buffer still uses it and go with the last one.
    first.reset();
    EXPECT_EQ(1, X11ConvTable::count());
    other.reset();
    EXPECT_EQ(0, X11ConvTable::count());
}

int s_shmgetCalls = 0;
// Fails like the real call, with -1 and errno set, and counts how often it was tried.
int failingShmget(key_t, size_t, int)
{
    ++s_shmgetCalls;
    errno = ENOMEM;
    return -1;
}

TEST_F(X11Offscreens, AFailedSegmentTurnsSharedMemoryOff)
{
    start(24);
    // The replacement is not undone, since it ends with the process of this case.
    X11OffscreenState::shmGet = failingShmget;
    std::unique_ptr<X11Offscreen> first(createX11Offscreen(m_display, m_window, 0, 0, kWidth, kHeight));
    EXPECT_NE(nullptr, dynamic_cast<X11ImgOffscreen*>(first.get()));
    EXPECT_TRUE(X11OffscreenState::shmDisabled);
    std::unique_ptr<X11Offscreen> second(createX11Offscreen(m_display, m_window, 0, 0, kWidth, kHeight));
    EXPECT_NE(nullptr, dynamic_cast<X11ImgOffscreen*>(second.get()));
    // One call for two buffers shows that the first failure is remembered and the second buffer
    // goes straight to an image.
    EXPECT_EQ(1, s_shmgetCalls);
}

// Zero means no pixmap. This step takes a segment that has already been set up, so its failure
// tests whether that segment is cleaned up too.
Pixmap failingShmPixmap(Display*, Drawable, char*, XShmSegmentInfo*, unsigned, unsigned, unsigned)
{
    return 0;
}

TEST_F(X11Offscreens, NoSegmentOutlivesItsBuffers)
{
    start(24);
    for (int i = 0; i < 50; ++i) {
        // The width runs from 40 down to 36 and round again, and each buffer is gone before the
        // next one is made.
        std::unique_ptr<X11Offscreen> buffer(createX11Offscreen(m_display, m_window, 0, 0, kWidth - i % 5, kHeight));
        ASSERT_NE(nullptr, dynamic_cast<X11ShmOffscreen*>(buffer.get())) << i;
    }
    XSync(m_display, False);
    EXPECT_TRUE(segmentsGone(m_display, getpid()));

    X11OffscreenState::createShmPixmap = failingShmPixmap;
    std::unique_ptr<X11Offscreen> fallback(createX11Offscreen(m_display, m_window, 0, 0, kWidth, kHeight));
    EXPECT_NE(nullptr, dynamic_cast<X11ImgOffscreen*>(fallback.get()));
    EXPECT_TRUE(X11OffscreenState::shmDisabled);
    XSync(m_display, False);
    // The segment made for the failed pixmap must not stay behind once the image has taken over.
    EXPECT_TRUE(segmentsGone(m_display, getpid()));
}

// A process that shows a shared buffer and then exits, or is killed while
// showing it; its id when it showed one.
pid_t showAndEnd(const std::string& displayName, bool killed)
{
    // The child sends one byte through this pipe after showing its buffer: y for a shared one, n
    // for an image.
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        // The child opens its own connection, as two processes cannot share one without mixing up
        // their requests.
        Display* display = XOpenDisplay(displayName.c_str());
        if (!display)
            _exit(2);
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, 0, 0);
        XMapWindow(display, window);
        // Never deleted, so that the end of the process alone has to make the segment go.
        X11Offscreen* buffer = createX11Offscreen(display, window, 0, 0, kWidth, kHeight);
        const char shared = dynamic_cast<X11ShmOffscreen*>(buffer) ? 'y' : 'n';
        buffer->blit(window, 0, 0, kWidth, kHeight);
        buffer->flush();
        if (write(ready[1], &shared, 1) != 1)
            _exit(3);
        // Keeps the buffer in use until the signal arrives.
        if (killed)
            pause();
        // Skips exit handlers and static destructors, so nothing in the child tidies up on the way
        // out.
        _exit(0);
    }
    // With the parent's own write end still open, the read below would wait forever for a child
    // that ended without writing.
    close(ready[1]);
    char shared = 0;
    // Returns once the buffer has been shown, so the kill below strikes while it is in use. A
    // child that ended early gives 0 bytes and told stays false.
    const bool told = read(ready[0], &shared, 1) == 1;
    close(ready[0]);
    if (killed)
        kill(child, SIGKILL);
    // Waits for the child to be gone before the caller looks for its segments.
    waitpid(child, nullptr, 0);
    // An image has no segment to leave behind and would make the test pass for nothing, so it
    // counts as a failure.
    return told && shared == 'y' ? child : -1;
}

TEST_F(X11Offscreens, EndingTheProcessLeavesNoSegment)
{
    start(24);
    for (const bool killed : {false, true}) {
        const pid_t child = showAndEnd(m_server->name(), killed);
        ASSERT_GT(child, 0) << killed;
        // The table keeps the creator's id after that process has ended, so the child's segments
        // can still be found by it.
        EXPECT_TRUE(segmentsGone(m_display, child)) << killed;
    }
}

} // namespace
