// svgrender IN OUT WIDTH HEIGHT
//
// Renders the SVG (or SVGZ) file IN through a drawing document into a
// WIDTH x HEIGHT transparent 32-bit buffer and writes it to OUT as an RGBA
// PNG. The picture is what a viewer shows of the document once it has
// loaded, at document time 0:
// - Every resource is in first: the document's references load as a
//   stand-alone host serves them, relative references to files in IN's
//   folder and below (images, the style sheets of xml-stylesheet
//   instructions and @import rules, the documents that use, paint,
//   filter, clip-path, mask and marker references such as "lib.svg#id"
//   point into, colour profiles, fonts) and data: URLs; nothing else is
//   fetched (no network, nothing outside the folder, no symbolic link out
//   of it). A reference that is refused or fails draws as missing, with
//   one line on stderr naming it.
// - The load completes without scripts or load events, and every
//   animation active at time 0 is applied.
// - A document with a width and height of its own is zoomed to fill
//   WIDTH x HEIGHT, the same scale both ways and centred, its root's clip
//   path with it; one without keeps the view (0, 0, WIDTH, HEIGHT) at
//   scale 1, which its viewBox, if any, fills.
// Sizes run from 1 to 32767, at most 64 megapixels.
//
// Exit status: 0 done; 1 bad arguments; 2 a document that cannot be read,
// parsed or drawn (not an svg root); 3 the output or the engine failed,
// memory running out while drawing included (then nothing is written).
// Errors are one line on stderr naming IN; stdout stays empty. Content
// the engine's limits left out of the picture (nesting too deep, too many
// use instances, filters past their limits, dashes too fine or too many
// to draw) is one such line per kind, and the status stays 0. OUT is
// written under a temporary name in its directory and renamed into place,
// so that it never holds half a picture; an interrupt or termination
// during the write removes the temporary file. OUT may not be IN itself.
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "CZygFactories.h"
#include "EmbeddedFontCore.h"
#include "HugePageMapping.h"
#include "LargeBlocks.h"
#include "LibraryLoadSteps.h"
#include "MakerEntryPoints.h"
#include "RenderZoom.h"
#include "SVGContextAdapter.h"
#include "SVGDrawDocument.h"
#include "SVGLeftOutContent.h"
#include "SVGLocalFileRoot.h"
#include "URLConnection.h"
#include "URLReceiver.h"
#include "SVGVelmarFunctionTable.h"
#include "SVGZygPort.h"
#include "SVGZygPortStatics.h"
#include "StripCompressedPng.h"
#include "XPUString.h"

namespace {

enum ExitStatus { kDone = 0, kBadArguments = 1, kBadDocument = 2, kOutputFailed = 3 };

const long kMaxSide = 32767;
const long long kMaxPixels = 64LL * 1024 * 1024;
// The status-line priority of parse errors.
const unsigned long kParseErrorPriority = 2;

const char* g_input = "";

int fail(int status, const std::string& reason)
{
    std::fprintf(stderr, "svgrender: %s: %s\n", g_input, reason.c_str());
    return status;
}

// A whole decimal number from 1 to kMaxSide, or 0. Only digits: no sign
// and no blanks, which strtol would skip.
long sideOf(const char* text)
{
    if (*text < '0' || *text > '9')
        return 0;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno || *end || value < 1 || value > kMaxSide)
        return 0;
    return value;
}

// The host of the rendered document: a fixed view, the files of the
// document's folder, and the parse error, when there is one, kept for the
// message. The document's URL names its file: the URL manager keys what it
// loads for a document (the style sheets of xml-stylesheet instructions)
// by it and loads nothing for a document without one.
class RenderHost : public SVGContextAdapter {
public:
    RenderHost(int width, int height, const std::string& folder, const std::string& url)
        : m_width(width)
        , m_height(height)
        , m_view{0, 0, float(width), float(height)}
        , m_files(XPString(folder.c_str()))
        , m_url(url.c_str())
    {
    }

    XPString getURL() const override { return m_url; }

    URLConnection* getData(const XPString& url, URLReceiver* receiver) override
    {
        SVGLocalFileRoot::Refusal refusal = SVGLocalFileRoot::Refusal::kNone;
        URLConnection* connection = m_files.fetch(url, receiver, &refusal);
        if (refusal == SVGLocalFileRoot::Refusal::kOverSizeLimit)
            std::fprintf(stderr, "svgrender: %s: cannot load %s: over the size limit of %u MiB\n",
                         g_input, shortened(url).c_str(), URLReceiver::kMaxResourceSize >> 20);
        else if (!connection || URLConnection::isFailure(connection->getStatus()))
            std::fprintf(stderr, "svgrender: %s: cannot load %s: missing, unreadable or outside "
                                 "the document's folder\n",
                         g_input, shortened(url).c_str());
        return connection;
    }

    SVGRectangle getViewRect() override { return m_view; }
    // The view the document is laid out in, in its own units.
    void setViewRect(const SVGRectangle& view) { m_view = view; }
    SVGInt16Rect getVisibleRect(float) override
    {
        return SVGInt16Rect(0, 0, int16_t(m_width), int16_t(m_height));
    }
    void setDefaultStatus(const unsigned short* text, unsigned long priority) override
    {
        if (priority == kParseErrorPriority && text && parseError.empty())
            parseError = XPUString(text, -1, false).utf8_str();
        if (!text)
            return;
        // The picture is written all the same, but not as if it were whole:
        // content left out, and text shown in another font than the file
        // the document names, as a reference that fails.
        const XPUString status(text, -1, false);
        if (priority == SVGLeftOutContent::kStatusPriority
            || (priority == EmbeddedFontCore::kInvalidFontPriority
                && EmbeddedFontCore::isInvalidFontStatus(XPString(status.utf8_str()))))
            std::fprintf(stderr, "svgrender: %s: %s\n", g_input, status.utf8_str());
    }

    SVGDocument* getDocument() override { return document; }
    // The render cache keeps each element's drawn runs so that a window can
    // repaint a part without drawing it again, and sprites keep runs of
    // still shapes drawn once for the frames that follow; a picture drawn
    // once never reads either back. Keeping the runs cost the use fan-out a
    // quarter of its memory and time, and looking for sprites walks every
    // element once more after parsing.
    XPString getPreferenceString(const XPString& section, const XPString& key) const override
    {
        if (section == "DebugPreferences" && (key == "EnableCaching" || key == "EnableSprites"))
            return XPString("no");
        return SVGContextAdapter::getPreferenceString(section, key);
    }
    // Text finds its fonts through the font engine's context, made when
    // text first asks: building the font catalogue costs every document
    // without text a good part of its start.
    void* getFontContext() override
    {
        if (!m_fontContextAsked) {
            m_fontContextAsked = true;
            m_fontContext = SVGZygPortStatics::WynCreateFontContext();
        }
        return m_fontContext;
    }

    ~RenderHost() override
    {
        if (m_fontContext)
            SVGZygPortStatics::WynDeleteFontContext(m_fontContext);
    }
    RenderHost(const RenderHost&) = delete;
    RenderHost& operator=(const RenderHost&) = delete;

    std::string parseError;
    SVGDocument* document = nullptr;

private:
    // A reference short enough for one line: a data: URL can be long.
    static std::string shortened(const XPString& url)
    {
        const std::string text = url.c_str();
        return text.size() > 80 ? text.substr(0, 77) + "..." : text;
    }

    int m_width;
    int m_height;
    SVGRectangle m_view;
    SVGLocalFileRoot m_files;
    XPString m_url;
    bool m_fontContextAsked = false;
    void* m_fontContext = nullptr;
};

// The folder of a file, as given (the current one for a bare name).
std::string folderOf(const char* path)
{
    const std::string text = path;
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : text.substr(0, slash);
}

// The file: URL of a file, its path made absolute and every character but
// the plain ones of a path escaped, so that no "#" or "?" reads as more
// than the name. The path as given when it cannot be resolved.
std::string fileURLOf(const char* path)
{
    char resolved[PATH_MAX];
    const char* absolute = realpath(path, resolved) ? resolved : path;
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char* at = absolute; *at; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || std::strchr("/-._~", c)) {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

// The directory of this program's libraries: ../lib beside its own
// directory, where the build puts the maker's libraries.
std::string libraryDirectory()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    std::string self(path, size_t(length));
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash) + "/../lib/";
}

// libZyg's own switch for drawing a port's plain fills and strokes on its
// helper threads; null when the library has none.
using AllowBackgroundPainting = void (*)(ZygPort*, int32_t);
AllowBackgroundPainting g_allowBackgroundPainting = nullptr;

// Starts the maker's libraries; false when they cannot run.
bool startMakerLibraries()
{
    const std::string directory = libraryDirectory();
    const auto open = [&](const char* name) {
        return dlopen((directory + name).c_str(), RTLD_NOW | RTLD_LOCAL);
    };
    SVGVelmarLibraries libraries;
    libraries.brix = open(MAKER_BRIX_LIBRARY);
    libraries.zyg = open(MAKER_ZYG_LIBRARY);
    libraries.fontane = open(MAKER_FONTANE_LIBRARY);
    libraries.pim = open(MAKER_PIM_LIBRARY);
    SVGZygPortStatics::registerVelmarFunctions(SVGResolveVelmarFunctions(libraries));
    if (libraries.zyg)
        g_allowBackgroundPainting =
            reinterpret_cast<AllowBackgroundPainting>(dlsym(libraries.zyg, "ZygAllowBackgroundPainting"));
    return SVGZygPortStatics::InitZygAndFontane();
}

// Straight red, green, blue and alpha bytes, row after row.
class Picture {
public:
    Picture(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_bytes(zeroedPixels(size_t(width) * size_t(height) * 4))
    {
    }

    // A raster port of the graphics manager over the bytes.
    CZygRasterPort port()
    {
        _t_ZygImageRecord record = {};
        record.right = int16_t(m_width);
        record.bottom = int16_t(m_height);
        record.baseAddress = m_bytes.get();
        record.rowBytes = uint32_t(m_width) * 4;
        record.colorSpace = uint16_t(kZygFamilyRGB | kZygImageRecordAlpha | kZygLayoutRedFirst);
        record.bitsPerPixel = 32;
        const CZygImage image(CZygNewImage::NewImageImageRec(&record, CZygColorProfile(), CZygOPI()));
        CZygRasterPort port(CZygNewRasterPort::NewImagePort(image));
        // The bytes are read only once the port is gone (the engine reads
        // them before through the library), so plain fills and strokes may
        // be drawn in the background.
        if (g_allowBackgroundPainting && port.isValid())
            g_allowBackgroundPainting(port.getObject(), 1);
        return port;
    }

    bool writePNG(std::FILE* file) const { return writeStripCompressedPng(file, m_bytes.get(), m_width, m_height); }

private:
    struct UnmapBytes {
        size_t length;
        void operator()(uint8_t* bytes) const { unmapHugePageAligned(bytes, length); }
    };

    // Fresh huge pages: the kernel hands them out cleared, so they are not
    // cleared again, and a page nothing draws on is never given memory
    // (reading it for the PNG reads the shared zero page). Small pages would
    // otherwise take a fault for every 4 KiB of a picture the size of a view.
    static std::unique_ptr<uint8_t, UnmapBytes> zeroedPixels(size_t bytes)
    {
        const size_t length = size_t(hugePageLength(std::max<size_t>(bytes, 1)));
        void* pixels = mapHugePageAligned(length);
        if (!pixels)
            throw std::bad_alloc();
        return std::unique_ptr<uint8_t, UnmapBytes>(static_cast<uint8_t*>(pixels), UnmapBytes{length});
    }

    int m_width;
    int m_height;
    std::unique_ptr<uint8_t, UnmapBytes> m_bytes;
};

// True when both paths name one existing file (the same device and inode),
// whatever way each spells it.
bool sameFile(const char* one, const char* other)
{
    struct stat first;
    struct stat second;
    return stat(one, &first) == 0 && stat(other, &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

// The temporary file being written, for the signal handler: a fixed buffer,
// since the handler may only call async-signal-safe functions.
char g_temporary[PATH_MAX + 8];
volatile sig_atomic_t g_temporaryExists = 0;

extern "C" void removeTemporaryAndDie(int signalNumber)
{
    if (g_temporaryExists)
        unlink(g_temporary);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// While it lives, SIGINT and SIGTERM remove the temporary file before the
// process ends as they would have ended it.
class TemporaryFileGuard {
public:
    explicit TemporaryFileGuard(const char* name)
    {
        std::snprintf(g_temporary, sizeof g_temporary, "%s", name);
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = removeTemporaryAndDie;
        sigemptyset(&action.sa_mask);
        // A signal the process was started ignoring (SIGINT in a
        // background job) stays ignored.
        sigaction(SIGINT, nullptr, &m_oldInterrupt);
        sigaction(SIGTERM, nullptr, &m_oldTerminate);
        if (m_oldInterrupt.sa_handler != SIG_IGN)
            sigaction(SIGINT, &action, nullptr);
        if (m_oldTerminate.sa_handler != SIG_IGN)
            sigaction(SIGTERM, &action, nullptr);
        g_temporaryExists = 1;
    }
    ~TemporaryFileGuard()
    {
        g_temporaryExists = 0;
        sigaction(SIGINT, &m_oldInterrupt, nullptr);
        sigaction(SIGTERM, &m_oldTerminate, nullptr);
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

private:
    struct sigaction m_oldInterrupt;
    struct sigaction m_oldTerminate;
};

// Writes the picture beside OUT, then renames it into place.
int writeOutput(const Picture& picture, const char* out)
{
    std::string temporary = std::string(out) + ".XXXXXX";
    if (temporary.size() >= sizeof g_temporary)
        return fail(kOutputFailed,
                    std::string("cannot write ") + out + ": " + std::strerror(ENAMETOOLONG));
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    // Signals are held until the guard knows the name, so that none
    // leaves the file behind between its creation and the guard.
    sigset_t stopping;
    sigset_t previous;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopping, &previous);
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) {
        const int error = errno;
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        return fail(kOutputFailed, std::string("cannot write ") + out + ": " + std::strerror(error));
    }
    TemporaryFileGuard guard(name.data());
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    // mkstemp makes the file private; the picture gets the permissions any
    // new file of the user gets.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    std::FILE* file = fdopen(descriptor, "wb");
    bool ok = file && picture.writePNG(file);
    if (file)
        ok = (std::fclose(file) == 0) && ok;
    else
        close(descriptor);
    if (!ok || std::rename(name.data(), out) != 0) {
        const int error = errno;
        std::remove(name.data());
        return fail(kOutputFailed,
                    std::string("cannot write ") + out + (error ? std::string(": ") + std::strerror(error) : ""));
    }
    return kDone;
}

// The input file, read in blocks: the document is parsed as the blocks
// come, so a large file is never held whole beside what the parser keeps
// of it.
class InputBlocks {
public:
    // The block is as long as the file, up to a megabyte, and left
    // uninitialised: a small document only ever touches its first page,
    // and a large one is read into whole huge pages.
    explicit InputBlocks(const char* path) : m_file(std::fopen(path, "rb"))
    {
        if (m_file)
            m_block.reset(static_cast<char*>(filledBlockAllocate(blockSize())));
    }
    ~InputBlocks()
    {
        if (m_file)
            std::fclose(m_file);
    }
    InputBlocks(const InputBlocks&) = delete;
    InputBlocks& operator=(const InputBlocks&) = delete;

    bool opened() const { return m_file != nullptr && m_block != nullptr; }
    // The next block, or 0 bytes at the end or on a read error.
    size_t next()
    {
        m_count = std::fread(m_block.get(), 1, m_size, m_file);
        return m_count;
    }
    bool failed() const { return std::ferror(m_file) != 0; }
    // Gives back the block once the document is parsed: the pages a large
    // file filled would otherwise stay with the process while it draws.
    void release() { m_block.reset(); }
    const char* data() const { return m_block.get(); }
    int count() const { return static_cast<int>(m_count); }

private:
    static constexpr size_t kMostBlockSize = 1 << 20;
    static constexpr size_t kLeastBlockSize = 1 << 12;

    // A file that is not a plain one (a pipe, a device) has no length to go by.
    size_t blockSize()
    {
        struct stat status;
        if (fstat(fileno(m_file), &status) == 0 && S_ISREG(status.st_mode))
            m_size = std::clamp(size_t(status.st_size), kLeastBlockSize, kMostBlockSize);
        return m_size;
    }

    struct Release {
        void operator()(char* block) const { largeBlockRelease(block); }
    };

    std::FILE* m_file;
    size_t m_size = kMostBlockSize;
    std::unique_ptr<char, Release> m_block;
    size_t m_count = 0;
};

// Destroys the document on a thread of its own while the picture is
// written: taking a large document apart costs about as much as
// compressing its picture, and nothing of the engine runs on the writing
// thread meanwhile. Joined before the host and the libraries go.
class DocumentTeardown {
public:
    explicit DocumentTeardown(std::unique_ptr<SVGDrawDocument> document) : m_document(std::move(document))
    {
        try {
            m_thread = std::thread([this] { m_document.reset(); });
        } catch (const std::exception&) {
            // Without a thread the document goes after the writing.
        }
    }
    ~DocumentTeardown()
    {
        if (m_thread.joinable())
            m_thread.join();
        m_document.reset();
    }
    DocumentTeardown(const DocumentTeardown&) = delete;
    DocumentTeardown& operator=(const DocumentTeardown&) = delete;

private:
    std::unique_ptr<SVGDrawDocument> m_document;
    std::thread m_thread;
};

// Completes the document's load as a viewer does once it is parsed (every
// resource it loads has arrived or failed by then: files and data: URLs
// are read whole before getData returns; a document that a reference
// points into is fetched at the reference's first look-up, often while
// drawing, and is parsed before the look-up returns), without its
// scripts and load events, and applies every animation active at time 0. The clock is held
// at 0 first: it would otherwise run from the wall clock, and the picture
// would depend on how long parsing took. False when memory ran out.
bool startAtTimeZero(SVGDrawDocument& document)
{
    try {
        document.pauseDocument(true, true, false);
        document.onAfterParse(false);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int render(const char* in, const char* out, int width, int height)
{
    InputBlocks input(in);
    if (!input.opened() || (input.next() == 0 && input.failed()))
        return fail(kBadDocument, std::string("cannot read: ") + std::strerror(errno));
    if (input.count() == 0)
        return fail(kBadDocument, "the file is empty");
    if (!startMakerLibraries())
        return fail(kOutputFailed, "the graphics libraries cannot be started");

    RenderHost host(width, height, folderOf(in), fileURLOf(in));
    Picture picture(width, height);
    auto document = std::make_unique<SVGDrawDocument>(&host);
    {
        host.document = document.get();
        if (!document->createParser())
            return fail(kOutputFailed, "no parser");
        bool parsed = true;
        do
            parsed = document->parse(input.data(), input.count(), false);
        while (parsed && input.next() > 0);
        if (parsed && input.failed())
            return fail(kBadDocument, std::string("cannot read: ") + std::strerror(errno));
        if (!parsed || !document->parse(input.data(), 0, true))
            return fail(kBadDocument, host.parseError.empty() ? std::string("not an XML document")
                                                              : host.parseError);
        input.release();
        if (!document->getDrawDocumentElement())
            return fail(kBadDocument, "the root element is not svg");
        if (!startAtTimeZero(*document))
            return fail(kOutputFailed, "out of memory while animating: nothing written");

        SVGZygPort port(picture.port(), false, SVGPort::kPortTypeColor, 1.0f);
        if (!port.IsValid())
            return fail(kOutputFailed, "no drawing port");
        port.setClipRect(SVGInt16Rect(0, 0, int16_t(width), int16_t(height)));
        const RenderZoom zoom = renderZoomOf(*document, width, height);
        host.setViewRect(zoom.view);
        port.Concat(&zoom.matrix);
        // The picture is drawn once, with no changed areas to report:
        // drawing lays out each element as it reaches it, so a layout pass
        // first would walk the tree and build every path twice. A picture
        // that misses parts is not written as the document's, whether the
        // drawing reports it or stops short with an exception.
        bool drawn = false;
        try {
            document->draw(&port, kAnimatedValues);
            drawn = !document->lastDrawingFailed();
        } catch (const std::bad_alloc&) {
        }
        host.document = nullptr;
        if (!drawn)
            return fail(kOutputFailed, "out of memory while drawing: nothing written");
    }
    const DocumentTeardown teardown(std::move(document));
    return writeOutput(picture, out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: svgrender IN OUT WIDTH HEIGHT\n");
        return kBadArguments;
    }
    g_input = argv[1];
    const long width = sideOf(argv[3]);
    const long height = sideOf(argv[4]);
    if (!width || !height)
        return fail(kBadArguments, "WIDTH and HEIGHT must be whole numbers from 1 to 32767");
    if (width * height > kMaxPixels)
        return fail(kBadArguments, "WIDTH x HEIGHT must be at most 64 megapixels");
    // Renaming the picture into place would replace the document.
    if (sameFile(argv[1], argv[2]))
        return fail(kBadArguments, std::string("OUT is the same file as IN: ") + argv[2]);

    const size_t completed = runLibraryLoadSteps(gLibraryLoadSteps, gLibraryLoadStepCount);
    int status;
    if (completed != gLibraryLoadStepCount)
        status = fail(kOutputFailed, "the engine cannot be set up");
    else
        status = render(argv[1], argv[2], int(width), int(height));
    while (SVGZygPortStatics::VelmarIsInitialized())
        SVGZygPortStatics::CleanupZygAndFontane();
    runLibraryUnloadSteps(gLibraryLoadSteps, completed);
    return status;
}
