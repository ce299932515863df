/*
 * Plays the browser for one NPAPI plug-in: it loads the library, gives it a window inside an Xt
 * shell, streams the document and the files it asks for, and logs the traffic. start makes the
 * display, shell and instance that run relies on; run turns the event loop until something sets
 * m_quit, then prints or captures if asked and shuts down. The plug-in's calls arrive at free
 * functions that find the host through s_host, so only one host can exist at a time. Streams
 * advance in small steps from zero-delay timers, which lets window events in between.
 */
#include "BrowserHost.h"

#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "BlitWatch.h"
#include "Screenshot.h"
#include "XtPartialPicture.h"
#include "XtQueuedConfigure.h"

namespace {

BrowserHost* s_host = nullptr;
// When the host started: first paints are timed from here.
const std::chrono::steady_clock::time_point s_start = std::chrono::steady_clock::now();
// Set by the signal handler or by the forwarding thread, and polled by signalCheckProc.
volatile sig_atomic_t s_signalled = 0;

const char kTestOrigin[] = "http://test.invalid/";
const char kSVGType[] = "image/svg+xml";

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The ending decides the type, and case counts: "a.svg" is SVG but "a.SVG" falls through to the
// general binary type. The order of the table does not matter, since no ending in it is the tail
// of another.
std::string mimeTypeOf(const std::string& path)
{
    static const struct {
        const char* ending;
        const char* type;
    } kTypes[] = {{".svg", kSVGType}, {".svgz", kSVGType},     {".png", "image/png"},  {".jpg", "image/jpeg"},
                  {".jpeg", "image/jpeg"}, {".gif", "image/gif"}, {".txt", "text/plain"}, {".css", "text/css"},
                  {".xml", "text/xml"}, {".js", "text/ecmascript"}};
    for (const auto& known : kTypes) {
        const std::size_t length = std::strlen(known.ending);
        if (path.size() >= length && path.compare(path.size() - length, length, known.ending) == 0)
            return known.type;
    }
    return "application/octet-stream";
}

// Turns "a%20b" into "a b". A percent sign without two hex digits after it is kept as it stands,
// so "50%" comes back unchanged.
std::string percentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1]))
            && isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool isScriptURL(const char* url)
{
    return url && strncasecmp(url, "javascript:", 11) == 0;
}

void onSignal(int)
{
    s_signalled = 1;
}

// SIGINT and SIGTERM close the window as its close button does: a thread
// of their own takes them and sends the shell the window manager's delete
// request, which the plug-in sees even while it draws or runs a script for
// long and keeps the event loop from running.
void forwardSignals(sigset_t signals, std::string displayName, Window shell)
{
    // sigwait takes a signal only while it is blocked, which run sees to before it makes this
    // thread.
    int taken = 0;
    if (sigwait(&signals, &taken) != 0)
        return;
    // Set before the display is opened, so that the loop's polling still ends the program if the
    // request cannot be sent.
    s_signalled = 1;
    // A connection of its own: the main thread may be busy on the host's connection, deep inside
    // the plug-in's drawing.
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = shell;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is this program. Closing the connection next also flushes the request out.
    XSendEvent(display, shell, False, NoEventMask, &message);
    XCloseDisplay(display);
}

// The browser functions: each hands its call to the host.
NPError npnGetURL(NPP, const char* url, const char* target)
{
    return s_host->getURL(url, target, false, nullptr);
}
NPError npnGetURLNotify(NPP, const char* url, const char* target, void* datum)
{
    return s_host->getURL(url, target, true, datum);
}
NPError npnPostURL(NPP, const char* url, const char* target, uint32_t length, const char* buffer, NPBool file)
{
    return s_host->postURL(url, target, length, buffer, file, false, nullptr);
}
NPError npnPostURLNotify(NPP, const char* url, const char* target, uint32_t length, const char* buffer, NPBool file,
                         void* datum)
{
    return s_host->postURL(url, target, length, buffer, file, true, datum);
}
NPError npnDestroyStream(NPP, NPStream* stream, NPReason reason)
{
    return s_host->destroyStream(stream, reason);
}
void npnStatus(NPP, const char* text)
{
    s_host->status(text);
}
const char* npnUserAgent(NPP)
{
    return s_host->userAgent();
}
void* npnMemAlloc(uint32_t size)
{
    // Paired with npnMemFree: a block allocated on one side of the interface may be released on
    // the other, so both must keep to the same allocator.
    return malloc(size);
}
void npnMemFree(void* block)
{
    free(block);
}
NPError npnGetValue(NPP, NPNVariable variable, void* value)
{
    return s_host->getValue(variable, value);
}

} // namespace

// One stream's life. The usual path is kOpen, kWrite until the data runs out, kEnd, kNotify; a
// missing file or a refused stream skips phases. The plug-in holds the address of the stream
// member and the pending timer that of the whole struct, so a Transfer must not move in memory
// while it is in m_transfers.
struct BrowserHost::Transfer {
    enum Phase { kOpen, kWrite, kEnd, kNotify };
    NPStream stream{};
    std::string url;
    std::string type;
    std::string data;
    std::size_t offset = 0;
    bool isDocument = false;
    bool notify = false;
    void* datum = nullptr;
    bool missing = false;
    // True once the plug-in has accepted the stream; only then is NPP_DestroyStream owed to it.
    bool opened = false;
    // The plug-in has asked for the end; step acts on it later, never destroyStream itself.
    bool destroyRequested = false;
    NPReason reason = NPRES_DONE;
    Phase phase = kOpen;
    // An Xt timer passes a single pointer, so the transfer has to lead back to its host.
    BrowserHost* host = nullptr;
};

BrowserHost::BrowserHost(const HostOptions& options, CallLog& log) : m_options(options), m_log(log)
{
    s_host = this;
}

BrowserHost::~BrowserHost()
{
    if (m_paintedRegion)
        XDestroyRegion(static_cast<Region>(m_paintedRegion));
    // The display belongs to the application context, so it is closed while that still exists.
    if (m_display)
        XtCloseDisplay(m_display);
    if (m_context)
        XtDestroyApplicationContext(m_context);
    s_host = nullptr;
}

// Without a path in the options, the library is looked for beside the program:
// /opt/x/bin/plover-host loads /opt/x/bin/../lib/libPlover.so.
bool BrowserHost::openPlugin()
{
    std::string path = m_options.plugin;
    if (path.empty()) {
        char self[PATH_MAX];
        // readlink writes no terminator, so one byte of the buffer is held back for it.
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        if (length <= 0)
            return false;
        self[length] = '\0';
        std::string folder(self);
        folder = folder.substr(0, folder.rfind('/'));
        path = folder + "/../lib/libPlover.so";
    }
    // RTLD_NOW makes an unresolved symbol fail here, with a message, rather than at its first call
    // in the middle of a run.
    m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        std::fprintf(stderr, "plover-host: %s\n", dlerror());
        return false;
    }
    auto describe = reinterpret_cast<const char* (*)()>(dlsym(m_library, "NP_GetMIMEDescription"));
    auto initialize =
        reinterpret_cast<NPError (*)(NPNetscapeFuncs*, NPPluginFuncs*)>(dlsym(m_library, "NP_Initialize"));
    if (!describe || !initialize) {
        std::fprintf(stderr, "plover-host: %s is no plug-in\n", path.c_str());
        return false;
    }
    m_log.line("NP_GetMIMEDescription -> %s", CallLog::escaped(describe()).c_str());
    m_browser.size = sizeof m_browser;
    m_browser.version = 13;
    m_browser.geturl = &npnGetURL;
    m_browser.posturl = &npnPostURL;
    m_browser.destroystream = &npnDestroyStream;
    m_browser.status = &npnStatus;
    m_browser.uagent = &npnUserAgent;
    m_browser.memalloc = &npnMemAlloc;
    m_browser.memfree = &npnMemFree;
    m_browser.geturlnotify = &npnGetURLNotify;
    m_browser.posturlnotify = &npnPostURLNotify;
    m_browser.getvalue = &npnGetValue;
    // The host gives the size of the table; the plug-in fills in its functions during
    // NP_Initialize, and the m_plugin calls elsewhere depend on that.
    m_plugin.size = sizeof m_plugin;
    const NPError initialized = initialize(&m_browser, &m_plugin);
    m_log.line("NP_Initialize -> %d", initialized);
    return initialized == NPERR_NO_ERROR;
}

void BrowserHost::makeWindow()
{
    Arg size[2];
    XtSetArg(size[0], XtNwidth, m_options.width);
    XtSetArg(size[1], XtNheight, m_options.height);
    m_shell = XtAppCreateShell("plover-host", "PloverHost", applicationShellWidgetClass, m_display, size, 2);
    m_view = XtCreateManagedWidget("view", widgetClass, m_shell, size, 2);
    // The True asks for events that no mask selects as well. ClientMessage is one of them, so
    // without it the close button would go unseen.
    XtAddEventHandler(m_shell, StructureNotifyMask, True, &BrowserHost::shellEvent, this);
    XtRealizeWidget(m_shell);
    m_deleteWindow = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
    // XtWindow gives no window before the shell is realized, so this has to follow
    // XtRealizeWidget. Without the protocol a window manager would typically cut the connection
    // instead of sending a message.
    XSetWMProtocols(m_display, XtWindow(m_shell), &m_deleteWindow, 1);
    XStoreName(m_display, XtWindow(m_shell), m_options.document.c_str());
    m_partialPicture = XInternAtom(m_display, kPartialPictureProperty, False);
    watchBlits(XtWindow(m_view), &BrowserHost::blitSeen, this);
}

// Called once from start and again when the shell's size changes. m_window and m_windowInfo are
// members because the plug-in receives pointers to them, and blitSeen and followShellSize read the
// size last given from m_window.
void BrowserHost::setWindow(unsigned width, unsigned height)
{
    m_windowInfo.type = 1;
    m_windowInfo.display = m_display;
    m_windowInfo.visual = DefaultVisual(m_display, DefaultScreen(m_display));
    m_windowInfo.colormap = DefaultColormap(m_display, DefaultScreen(m_display));
    m_windowInfo.depth = static_cast<unsigned>(DefaultDepth(m_display, DefaultScreen(m_display)));
    m_window.window = reinterpret_cast<void*>(XtWindow(m_view));
    m_window.x = 0;
    m_window.y = 0;
    m_window.width = width;
    m_window.height = height;
    // NPRect runs top, left, bottom, right, which is why the height stands before the width.
    m_window.clipRect = NPRect{0, 0, static_cast<uint16_t>(height), static_cast<uint16_t>(width)};
    m_window.ws_info = &m_windowInfo;
    m_window.type = NPWindowTypeWindow;
    const NPError answer = m_plugin.setwindow(&m_instance, &m_window);
    m_log.line("NPP_SetWindow window=%lu size=%ux%u -> %d", XtWindow(m_view), width, height, answer);
}

// On failure it returns false with whatever was made so far left in the members. Only a refused
// instance sets m_status here.
bool BrowserHost::start()
{
    char resolved[PATH_MAX];
    if (!realpath(m_options.document.c_str(), resolved)) {
        std::fprintf(stderr, "plover-host: cannot read %s\n", m_options.document.c_str());
        return false;
    }
    const std::string document(resolved);
    m_root = document.substr(0, document.rfind('/'));
    const std::string name = document.substr(document.rfind('/') + 1);
    m_documentURL = m_options.http ? kTestOrigin + name : "file://" + document;

    XtToolkitInitialize();
    m_context = XtCreateApplicationContext();
    int argc = 0;
    m_display = XtOpenDisplay(m_context, nullptr, "plover-host", "PloverHost", nullptr, 0, &argc, nullptr);
    if (!m_display) {
        std::fprintf(stderr, "plover-host: cannot open the display\n");
        return false;
    }
    // Comes before the plug-in is loaded, so that its very first copy to the window is already
    // watched.
    makeWindow();
    if (!openPlugin())
        return false;

    char type[] = "image/svg+xml";
    // The strings and arrays are locals that are writable, as NPP_New takes plain char pointers;
    // they last only until start returns.
    std::string widthText = std::to_string(m_options.width);
    std::string heightText = std::to_string(m_options.height);
    char srcName[] = "src", typeName[] = "type", widthName[] = "width", heightName[] = "height";
    char* argn[] = {srcName, typeName, widthName, heightName};
    char* argv[] = {&m_documentURL[0], type, &widthText[0], &heightText[0]};
    const uint16_t mode = m_options.fullPage ? NP_FULL : NP_EMBED;
    // A full-page instance gets no attributes, so the count is 0 and both arrays are null; an
    // embedded one gets the four pairs above.
    const NPError made = m_plugin.newp(type, &m_instance, mode, m_options.fullPage ? 0 : 4,
                                       m_options.fullPage ? nullptr : argn, m_options.fullPage ? nullptr : argv, nullptr);
    m_log.line("NPP_New mode=%s -> %d", m_options.fullPage ? "full" : "embed", made);
    if (made != NPERR_NO_ERROR) {
        std::fprintf(stderr, "plover-host: the plug-in refused the instance\n");
        m_status = 3;
        return false;
    }
    m_instanceMade = true;
    Dimension width = 0;
    Dimension height = 0;
    // The window may have come out at another size than was asked for, so the plug-in is told the
    // view's actual one.
    XtVaGetValues(m_view, XtNwidth, &width, XtNheight, &height, nullptr);
    setWindow(width, height);
    // Only queues the document: no byte reaches the plug-in until its timer is run by the event
    // loop, by which time the window is set.
    startTransfer(m_documentURL, true, false, nullptr);
    return true;
}

// Restarts the idle countdown, so the host quits only after idleExitMs without a blit, a transfer
// step or one of the plug-in calls that come through here. Zero turns this off.
void BrowserHost::activity()
{
    if (!m_options.idleExitMs || m_quit)
        return;
    if (m_idleTimer)
        XtRemoveTimeOut(m_idleTimer);
    m_idleTimer = XtAppAddTimeOut(m_context, static_cast<unsigned long>(m_options.idleExitMs), &BrowserHost::idleProc,
                                  this);
}

void BrowserHost::idleProc(XtPointer datum, XtIntervalId*)
{
    auto* host = static_cast<BrowserHost*>(datum);
    // Xt drops a timer once it has fired; clearing the id keeps activity from removing one that no
    // longer exists.
    host->m_idleTimer = 0;
    host->m_log.line("idle for %d ms", host->m_options.idleExitMs);
    host->m_quit = true;
}

void BrowserHost::timeoutProc(XtPointer datum, XtIntervalId*)
{
    auto* host = static_cast<BrowserHost*>(datum);
    host->m_log.line("time out after %d ms", host->m_options.timeoutMs);
    host->m_quit = true;
}

// An Xt timer fires once, so this sets itself again every 200 ms until the flag is seen.
void BrowserHost::signalCheckProc(XtPointer datum, XtIntervalId*)
{
    auto* host = static_cast<BrowserHost*>(datum);
    if (s_signalled)
        host->m_quit = true;
    else
        XtAppAddTimeOut(host->m_context, 200, &BrowserHost::signalCheckProc, host);
}

// Decides when the document is fully painted. Copies made before m_documentDone only count as
// activity; later ones are logged, and until the first full paint their rectangles are joined into
// one region. In an 800 by 600 window, a copy of the top 300 rows and then one of the bottom 300
// complete it at the second.
void BrowserHost::blitSeen(int x, int y, unsigned width, unsigned height, void* datum)
{
    auto* host = static_cast<BrowserHost*>(datum);
    host->activity();
    if (!host->m_documentDone)
        return;
    // A long drawing is copied to the window before it ends; the window
    // shows the whole picture once it no longer says it shows part of one.
    // Every copy is logged, so that the drawings can be counted.
    const bool partial = host->showsPartialPicture();
    host->m_log.line("%s x=%d y=%d width=%u height=%u", partial ? "partial paint" : "paint", x, y, width, height);
    if (host->m_painted)
        return;
    if (!host->m_paintedRegion)
        host->m_paintedRegion = XCreateRegion();
    XRectangle area{static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(width),
                    static_cast<unsigned short>(height)};
    auto* region = static_cast<Region>(host->m_paintedRegion);
    XUnionRectWithRegion(&area, region, region);
    // A partial copy still adds its area, but cannot complete the painting; that waits for a copy
    // made after the mark is gone.
    if (partial)
        return;
    if (XRectInRegion(region, 0, 0, host->m_window.width, host->m_window.height) == RectangleIn) {
        host->m_painted = true;
        // Another client that reads the line (a capture of the window)
        // finds the picture on the server, and the time counts the server's
        // copy.
        XSync(host->m_display, False);
        const auto elapsed = std::chrono::steady_clock::now() - s_start;
        // The wall clock lets a benchmark that noted when it started the
        // program count the program's own start-up too.
        const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        // The remainder is padded to six digits: 12000034 microseconds print as 12.000034.
        host->m_log.line("first full paint after %lld ms (wall clock %lld.%06lld s)",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()),
                         static_cast<long long>(wall.count() / 1000000), static_cast<long long>(wall.count() % 1000000));
        if (host->m_options.exitAfterPaint)
            host->m_quit = true;
    }
}

// The property's mere presence is the sign; its contents are not looked at. The server reports the
// type None when the window has no such property. Each call costs a round trip to the server.
bool BrowserHost::showsPartialPicture() const
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(m_display, XtWindow(m_view), m_partialPicture, 0, 1, False,
                                          AnyPropertyType, &type, &format, &count, &after, &value);
    // Xlib may allocate a buffer even for an empty value, so this depends on the pointer and not
    // on the count.
    if (value)
        XFree(value);
    return status == Success && type != None;
}

void BrowserHost::shellEvent(Widget, XtPointer datum, XEvent* event, Boolean*)
{
    auto* host = static_cast<BrowserHost*>(datum);
    // The first data word tells a delete request from other window manager messages.
    if (event->type == ClientMessage && static_cast<Atom>(event->xclient.data.l[0]) == host->m_deleteWindow)
        host->m_quit = true;
    else if (event->type == ConfigureNotify && host->m_instanceMade)
        host->followShellSize(event->xconfigure);
}

void BrowserHost::followShellSize(const XConfigureEvent& configure)
{
    // The shell's new sizes pile up while the plug-in draws; the plug-in
    // is given only the last, as a browser lays its page out once for it.
    XtQueuedConfigure latest;
    latest.window = configure.window;
    findQueuedConfigures(m_display, &latest, 1);
    const XConfigureEvent& size = latest.found ? latest.last : configure;
    const auto width = static_cast<unsigned>(size.width);
    const auto height = static_cast<unsigned>(size.height);
    // A window that only moves also sends ConfigureNotify; the plug-in is not bothered when the
    // size is the same.
    if (width != m_window.width || height != m_window.height)
        setWindow(width, height);
}

std::string BrowserHost::fileOf(const std::string& url) const
{
    std::string path;
    if (startsWith(url, kTestOrigin))
        path = url.substr(std::strlen(kTestOrigin));
    else if (startsWith(url, "file://"))
        path = url.substr(7);
    else
        return "";
    // The query and fragment are cut off before decoding, so an encoded %3F or %23 stays part of
    // the file name.
    path = percentDecoded(path.substr(0, path.find_first_of("?#")));
    if (startsWith(url, kTestOrigin))
        path = m_root + "/" + path;
    char resolved[PATH_MAX];
    // Resolves ".." and symbolic links, so that the check below sees where the file really is.
    if (!realpath(path.c_str(), resolved))
        return "";
    // Only the document's folder and what lies below it are served.
    const std::string file(resolved);
    // The slash is part of the comparison: without it, root /tmp/t would also let /tmp/t2/a.svg
    // through.
    if (file.compare(0, m_root.size() + 1, m_root + "/") != 0)
        return "";
    return file;
}

// Reads the whole file at once, and then leaves the rest to timers. A missing file is no error
// here: the transfer is queued all the same, and the plug-in hears of it from step.
void BrowserHost::startTransfer(const std::string& url, bool isDocument, bool notify, void* datum)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->url = url;
    transfer->isDocument = isDocument;
    transfer->notify = notify;
    transfer->datum = datum;
    transfer->host = this;
    const std::string file = fileOf(url);
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        transfer->missing = true;
    } else {
        transfer->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        transfer->type = mimeTypeOf(file);
    }
    // The stream borrows the string's buffer, so transfer->url must not change while the stream is
    // in use.
    transfer->stream.url = transfer->url.c_str();
    transfer->stream.end = static_cast<uint32_t>(transfer->data.size());
    transfer->stream.notifyData = datum;
    Transfer* started = transfer.get();
    m_transfers.push_back(std::move(transfer));
    // A timer rather than a direct call: the request often comes from inside a plug-in function,
    // which must return before the plug-in is called again.
    XtAppAddTimeOut(m_context, 0, &BrowserHost::stepProc, started);
}

void BrowserHost::stepProc(XtPointer datum, XtIntervalId*)
{
    auto* transfer = static_cast<Transfer*>(datum);
    transfer->host->step(transfer);
}

// Does one phase, or one piece of data, and sets the timer for the next. The last phase deletes
// the transfer and returns without a timer, which would otherwise hold a dangling pointer.
void BrowserHost::step(Transfer* transfer)
{
    activity();
    NPStream* stream = &transfer->stream;
    switch (transfer->phase) {
    case Transfer::kOpen: {
        // By default a missing file opens no stream, and only a wanted notification tells of the
        // failure. With missingAsErrorStream an HTML stream is opened first and ended with the
        // network error, without any data.
        if (transfer->missing && !m_options.missingAsErrorStream) {
            transfer->reason = NPRES_NETWORK_ERR;
            transfer->phase = Transfer::kNotify;
            break;
        }
        std::string type = transfer->missing ? "text/html" : transfer->type;
        uint16_t streamType = 0;
        const NPError answer = m_plugin.newstream(&m_instance, &type[0], stream, false, &streamType);
        m_log.line("NPP_NewStream url=%s type=%s -> %d stype=%u", CallLog::escaped(transfer->url.c_str()).c_str(),
                   type.c_str(), answer, streamType);
        transfer->opened = answer == NPERR_NO_ERROR;
        if (transfer->missing || !transfer->opened)
            transfer->reason = NPRES_NETWORK_ERR;
        // A refused stream also passes through kEnd, which marks the document as done but makes no
        // NPP_DestroyStream call.
        transfer->phase = transfer->opened && !transfer->missing ? Transfer::kWrite : Transfer::kEnd;
        break;
    }
    case Transfer::kWrite: {
        // With lateData, writing goes on after the plug-in has asked for the end, to show how it
        // copes with data still on its way.
        const bool aborted = transfer->destroyRequested && !m_options.lateData;
        if (aborted || transfer->offset >= transfer->data.size()) {
            transfer->phase = Transfer::kEnd;
            break;
        }
        const int32_t ready = m_plugin.writeready(&m_instance, stream);
        // The plug-in takes nothing now; the phase stays, and the next timer asks again.
        if (ready <= 0)
            break;
        const std::size_t left = transfer->data.size() - transfer->offset;
        // The piece is the least of what is left, the chunk option and what the plug-in will take.
        // With 10000 bytes, a chunk of 4096 and 5000 ready each time, the writes are 4096, 4096
        // and 1808.
        std::size_t piece = std::min<std::size_t>(left, static_cast<std::size_t>(m_options.chunk));
        piece = std::min<std::size_t>(piece, static_cast<std::size_t>(ready));
        const int32_t taken = m_plugin.write(&m_instance, stream, static_cast<int32_t>(transfer->offset),
                                             static_cast<int32_t>(piece), &transfer->data[transfer->offset]);
        m_log.line("NPP_Write url=%s offset=%zu length=%zu -> %d%s", CallLog::escaped(transfer->url.c_str()).c_str(),
                   transfer->offset, piece, taken, transfer->destroyRequested ? " (after NPN_DestroyStream)" : "");
        if (taken < 0) {
            transfer->reason = NPRES_NETWORK_ERR;
            transfer->phase = Transfer::kEnd;
            break;
        }
        transfer->offset += piece;
        // With its last byte in, the instance may lay out and draw the
        // whole document before the stream's end reaches it (its update
        // timer can fire between the two steps); those blits are the
        // document's painting, and it never draws the same pixels again.
        if (transfer->isDocument && transfer->offset >= transfer->data.size())
            m_documentDone = true;
        break;
    }
    case Transfer::kEnd: {
        // A stream broken off at the plug-in's request must not end as a complete one, even if the
        // request gave NPRES_DONE as its reason.
        if (transfer->destroyRequested && transfer->reason == NPRES_DONE)
            transfer->reason = NPRES_USER_BREAK;
        // The instance may start the document and paint it from within
        // the stream's end: those blits count as painting the document.
        if (transfer->isDocument)
            m_documentDone = true;
        if (transfer->opened) {
            const NPError answer = m_plugin.destroystream(&m_instance, stream, transfer->reason);
            m_log.line("NPP_DestroyStream url=%s reason=%d -> %d", CallLog::escaped(transfer->url.c_str()).c_str(),
                       transfer->reason, answer);
        }
        // Transfers without a notification go through kNotify too, since that is where they are
        // removed.
        transfer->phase = Transfer::kNotify;
        break;
    }
    case Transfer::kNotify:
        if (transfer->notify) {
            m_plugin.urlnotify(&m_instance, transfer->url.c_str(), transfer->reason, transfer->datum);
            m_log.line("NPP_URLNotify url=%s reason=%d", CallLog::escaped(transfer->url.c_str()).c_str(),
                       transfer->reason);
        }
        finish(transfer);
        return;
    }
    XtAppAddTimeOut(m_context, 0, &BrowserHost::stepProc, transfer);
}

void BrowserHost::finish(Transfer* transfer)
{
    // Destroys the transfer; the caller must not touch it afterwards.
    m_transfers.remove_if([transfer](const std::unique_ptr<Transfer>& each) { return each.get() == transfer; });
}

// Never loads anything before it returns: success means only that the request was accepted, and
// the outcome arrives through the stream and the notification.
NPError BrowserHost::getURL(const char* url, const char* target, bool notify, void* datum)
{
    activity();
    m_log.line("%s url=%s target=%s", notify ? "NPN_GetURLNotify" : "NPN_GetURL", CallLog::escaped(url).c_str(),
               CallLog::escaped(target).c_str());
    if (!url)
        return NPERR_GENERIC_ERROR;
    // Script URLs are never run, and a load into a window or frame leaves
    // the plug-in's page, which this host does not show.
    if (isScriptURL(url) || target) {
        // The plug-in still waits for its notification. An empty URL matches no file, so this
        // transfer ends as a missing one.
        if (notify)
            startTransfer("", false, true, datum);
        return NPERR_NO_ERROR;
    }
    startTransfer(url, false, notify, datum);
    return NPERR_NO_ERROR;
}

// The posted data is only logged. When file is set the buffer holds a file name and is logged as a
// string; otherwise exactly length bytes are.
NPError BrowserHost::postURL(const char* url, const char* target, uint32_t length, const char* buffer, NPBool file,
                             bool notify, void* datum)
{
    activity();
    m_log.line("%s url=%s target=%s length=%u file=%d data=%s", notify ? "NPN_PostURLNotify" : "NPN_PostURL",
               CallLog::escaped(url).c_str(), CallLog::escaped(target).c_str(), length, file,
               buffer && !file ? CallLog::escaped(buffer, length).c_str() : CallLog::escaped(buffer).c_str());
    if (!url)
        return NPERR_GENERIC_ERROR;
    // The answer to a post is the file the URL names, as for a load.
    if (notify || !target)
        startTransfer(isScriptURL(url) || target ? "" : url, false, notify, datum);
    return NPERR_NO_ERROR;
}

// Finds the transfer by the address of its stream and only marks it. The plug-in may call this
// from within NPP_Write, when step is still using the transfer, so it cannot be removed here.
NPError BrowserHost::destroyStream(NPStream* stream, NPReason reason)
{
    activity();
    for (const std::unique_ptr<Transfer>& transfer : m_transfers) {
        if (&transfer->stream != stream)
            continue;
        m_log.line("NPN_DestroyStream url=%s reason=%d", CallLog::escaped(transfer->url.c_str()).c_str(), reason);
        transfer->destroyRequested = true;
        transfer->reason = reason;
        return NPERR_NO_ERROR;
    }
    m_log.line("NPN_DestroyStream unknown stream reason=%d", reason);
    return NPERR_GENERIC_ERROR;
}

void BrowserHost::status(const char* text)
{
    activity();
    m_log.line("NPN_Status %s", CallLog::escaped(text).c_str());
}

const char* BrowserHost::userAgent()
{
    m_log.line("NPN_UserAgent -> %s", CallLog::escaped(m_options.userAgent.c_str()).c_str());
    // The pointer leads into m_options, so that string has to stay unchanged while the plug-in may
    // use it.
    return m_options.userAgent.c_str();
}

// The variable decides what value points to. Only the display and the Xt context are given out;
// for anything else the plug-in gets an error and value is left alone.
NPError BrowserHost::getValue(NPNVariable variable, void* value)
{
    m_log.line("NPN_GetValue %d", static_cast<int>(variable));
    if (!value)
        return NPERR_GENERIC_ERROR;
    if (variable == NPNVxDisplay) {
        *static_cast<Display**>(value) = m_display;
        return NPERR_NO_ERROR;
    }
    if (variable == NPNVxtAppContext) {
        *static_cast<XtAppContext*>(value) = m_context;
        return NPERR_NO_ERROR;
    }
    return NPERR_GENERIC_ERROR;
}

int BrowserHost::run()
{
    // A thread that does not block them (one made before this point)
    // only sets the flag the loop looks at.
    signal(SIGINT, &onSignal);
    signal(SIGTERM, &onSignal);
    // Blocked here, so that every thread made later (the plug-in's among
    // them) leaves them to the forwarding one.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Detached because it may sit in sigwait until the program ends, so joining it could block for
    // ever. It gets copies of the mask and the display name, and shares no Xlib state with this
    // thread.
    std::thread(forwardSignals, signals, std::string(DisplayString(m_display)), XtWindow(m_shell)).detach();
    XtAppAddTimeOut(m_context, 200, &BrowserHost::signalCheckProc, this);
    if (m_options.timeoutMs)
        XtAppAddTimeOut(m_context, static_cast<unsigned long>(m_options.timeoutMs), &BrowserHost::timeoutProc, this);
    // Starts the idle countdown even if the plug-in never does anything.
    activity();
    while (!m_quit) {
        // Window events come before timers: Xt runs a due timer first, and
        // the transfers step from timers that are always due, so the close
        // button or a new size would wait until every stream is written.
        const bool eventWaits = (XtAppPending(m_context) & XtIMXEvent) != 0;
        XtAppProcessEvent(m_context, eventWaits ? XtIMXEvent : XtIMAll);
    }
    if (m_options.print != HostOptions::Print::kNone && m_instanceMade)
        print();
    if (!m_options.screenshot.empty()) {
        // Makes the server finish the drawing already sent before the window is captured.
        XSync(m_display, False);
        if (!saveWindowAsPNG(m_display, XtWindow(m_view), m_options.screenshot)) {
            std::fprintf(stderr, "plover-host: cannot write %s\n", m_options.screenshot.c_str());
            m_status = 4;
        }
    }
    shutDown();
    return m_status;
}

// Takes things down in the reverse order of need: the instance goes before the library, and the
// library before the window it drew in. Each handle is cleared, so a second call does nothing more
// to it.
void BrowserHost::shutDown()
{
    // Copies made while the instance is being destroyed are no longer reported.
    watchBlits(0, nullptr, nullptr);
    if (m_instanceMade) {
        const NPError destroyed = m_plugin.destroy(&m_instance, nullptr);
        m_log.line("NPP_Destroy -> %d", destroyed);
        m_instanceMade = false;
    }
    // Transfers still running end with the instance.
    m_transfers.clear();
    if (m_library) {
        auto shutdown = reinterpret_cast<NPError (*)()>(dlsym(m_library, "NP_Shutdown"));
        const NPError answer = shutdown ? shutdown() : NPError(NPERR_GENERIC_ERROR);
        m_log.line("NP_Shutdown -> %d", answer);
        // NP_Shutdown has to come first, as its code is unmapped here.
        dlclose(m_library);
        m_library = nullptr;
    }
    if (m_shell) {
        XtDestroyWidget(m_shell);
        m_shell = nullptr;
    }
}
