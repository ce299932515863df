#include "DrawablePorts.h"

#include "ColorSpaces.h"
#include "Images.h"
#include "Ports.h"
#include "ZygProcedures.h"

#include <cairo-xlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zyg {

namespace {

// The interface hands over only a drawable's id, and no display. X ids are
// the server's, so any connection to the display the host shows its
// windows on can draw into them: libZyg opens its own, to the display
// DISPLAY names (the one the host opened), on the first port over a
// drawable, and closes it at its stop. Each connection gets a new number,
// so that ports left from an earlier one know theirs is gone.
Display* s_display = nullptr;
uint32_t s_connection = 0;
// cairo's record of the connection, finished before the connection closes
// so that cairo lets go of all it keeps for it.
cairo_device_t* s_device = nullptr;

Display* drawableDisplay()
{
    if (!s_display) {
        s_display = XOpenDisplay(nullptr);
        if (s_display)
            ++s_connection;
    }
    return s_display;
}

// Keeps X errors of the library's own requests from reaching the host's
// handler, whose default ends the process: a bad drawable id, or a window
// that cannot be read, becomes a failure of the call. The handler is the
// process's for the duration only.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display) : m_display(display)
    {
        XSync(m_display, False);
        s_errors = 0;
        m_previous = XSetErrorHandler(&count);
    }
    ~XErrorTrap()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    bool failed()
    {
        XSync(m_display, False);
        return s_errors != 0;
    }

private:
    static int count(Display*, XErrorEvent*)
    {
        ++s_errors;
        return 0;
    }

    static int s_errors;
    Display* m_display;
    XErrorHandler m_previous;
};

int XErrorTrap::s_errors = 0;

// What the drawable is: its size and depth, the visual its pixels are in
// (none for a one-bit pixmap) and its screen; false for an id that names
// no drawable, or one in pixels no visual of its screen describes.
struct DrawableInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t depth = 0;
    int32_t screen = 0;
    Visual* visual = nullptr;
};

bool describe(Display* display, Drawable drawable, bool window, DrawableInfo& info)
{
    XErrorTrap trap(display);
    Window root = 0;
    int x = 0, y = 0;
    unsigned border = 0, depth = 0;
    if (!XGetGeometry(display, drawable, &root, &x, &y, &info.width, &info.height, &border, &depth) ||
        trap.failed())
        return false;
    info.depth = static_cast<int32_t>(depth);
    for (int screen = 0; screen < ScreenCount(display); ++screen)
        if (RootWindow(display, screen) == root)
            info.screen = screen;
    if (window) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, drawable, &attributes) || trap.failed())
            return false;
        info.visual = attributes.visual;
    } else if (depth == static_cast<unsigned>(DefaultDepth(display, info.screen))) {
        info.visual = DefaultVisual(display, info.screen);
    } else if (depth != 1) {
        XVisualInfo match;
        if (!XMatchVisualInfo(display, info.screen, static_cast<int>(depth), TrueColor, &match))
            return false;
        info.visual = match.visual;
    }
    return info.width > 0 && info.height > 0;
}

// cairo's surface over the drawable; null when cairo refuses it.
cairo_surface_t* drawableSurface(Display* display, const PortDrawable& drawable, const IntRect& bounds)
{
    cairo_surface_t* surface =
        drawable.visual
            ? cairo_xlib_surface_create(display, drawable.id, static_cast<Visual*>(drawable.visual),
                                        bounds.width(), bounds.height())
            : cairo_xlib_surface_create_for_bitmap(display, drawable.id, ScreenOfDisplay(display, drawable.screen),
                                                   bounds.width(), bounds.height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    if (!s_device)
        s_device = cairo_device_reference(cairo_surface_get_device(surface));
    return surface;
}

// cairo's surface over the port's pixels, which are cairo's RGB24 layout
// (see newDrawablePort); null when cairo refuses them.
cairo_surface_t* pixelSurface(const Target& target)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        target.pixels, CAIRO_FORMAT_RGB24, target.bounds.width(), target.bounds.height(),
        static_cast<int>(target.rowBytes));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// Copies the area (relative to both surfaces' origins) from one surface to
// the other as it is.
void copyArea(cairo_surface_t* from, cairo_surface_t* to, const IntRect& area)
{
    cairo_t* cr = cairo_create(to);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(to);
}

// 32-bit pixels with the blue byte at the lowest address on a
// little-endian machine, the highest on a big-endian one: cairo's RGB24.
constexpr uint32_t kBlueFirst = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 256 : 0;

ZygPort* newDrawablePort(unsigned long id, bool window, BrixError** error)
{
    // The error object is made only for a caller who takes it.
    const auto fail = [error](BrixError* (*reason)()) -> ZygPort* {
        if (error)
            *error = reason();
        return nullptr;
    };
    if (!id)
        return fail(&badParameterError);
    Display* display = drawableDisplay();
    if (!display)
        return fail(&unsupportedError);
    DrawableInfo info;
    if (!describe(display, static_cast<Drawable>(id), window, info))
        return fail(&badParameterError);
    if (info.width > 32767 || info.height > 32767)
        return fail(&badParameterError);

    const Counted<ZygColorSpace> space(NewColorSpaceProcedures::NewBaseColorSpace(kZygFamilyRGB, 0, 1));
    const _t_VLMInt32Rect bounds = {0, 0, static_cast<int32_t>(info.width), static_cast<int32_t>(info.height)};
    const Counted<ZygImage> image(NewImageProcedures::NewAlloc(space.get(), &bounds, 32, 0, kBlueFirst, nullptr,
                                                               nullptr, nullptr, nullptr));
    const ImageData* pixels = gImages.instance(image.get());
    if (!pixels || !pixels->pixels.data() ||
        pixels->rowBytes != static_cast<uint32_t>(cairo_format_stride_for_width(CAIRO_FORMAT_RGB24,
                                                                                 static_cast<int>(info.width))))
        return fail(&outOfMemoryError);
    ZygPort* port = NewRasterPortProcedures::NewImagePort(image.get(), error);
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return port;
    data->drawable = {id, info.visual, info.depth, info.screen, s_connection};

    // Drawing starts over what the drawable shows; one that cannot be read
    // (a window not on screen) starts black.
    XErrorTrap trap(display);
    cairo_surface_t* from = drawableSurface(display, data->drawable, data->target.bounds);
    cairo_surface_t* to = pixelSurface(data->target);
    if (from && to)
        copyArea(from, to, data->target.bounds);
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
    return port;
}

// The platform's handles of windows and bitmaps are X ids in a pointer.
ZygPort* newDrawablePortOf(void* handle, bool window, BrixError** error)
{
    bool outOfMemory = true;
    ZygPort* port = orOnFailure<ZygPort*>(nullptr, [&] {
        ZygPort* made =
            newDrawablePort(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(handle)), window, error);
        outOfMemory = false;
        return made;
    });
    if (outOfMemory && error)
        *error = outOfMemoryError();
    return port;
}

} // namespace

void showOnDrawable(const ImagePortData& port, const IntRect& area)
{
    const PortDrawable& drawable = port.drawable;
    if (!drawable.id || !s_display || drawable.connection != s_connection)
        return;
    const IntRect shown = area.intersect(port.target.bounds);
    if (shown.isEmpty())
        return;
    XErrorTrap trap(s_display);
    cairo_surface_t* from = pixelSurface(port.target);
    cairo_surface_t* to = drawableSurface(s_display, drawable, port.target.bounds);
    if (from && to)
        copyArea(from, to, shown);
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
}

void closeDrawableDisplay()
{
    if (s_device) {
        cairo_device_finish(s_device);
        cairo_device_destroy(s_device);
        s_device = nullptr;
    }
    if (s_display)
        XCloseDisplay(s_display);
    s_display = nullptr;
}

ZygPort* NewRasterPortProcedures::NewWindowPort(void* window, uint32_t, BrixError** error)
{
    return newDrawablePortOf(window, true, error);
}

ZygPort* NewRasterPortProcedures::NewBitmapPort(uint32_t, void* bitmap, BrixError** error)
{
    return newDrawablePortOf(bitmap, false, error);
}

} // namespace zyg
