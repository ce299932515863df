// What the tests of the image cache and the image element share: a host
// context that serves files by absolute URL (or holds a transfer for the
// test to finish) and counts every request, documents read from SVG text
// with the image element registered, a recording port that also records
// the image operations and colours and measures the paths played into it,
// and a colour manager whose spaces the test can count. Header only: no
// part of the library.
#ifndef IMAGE_ELEMENT_TEST_SUPPORT_H
#define IMAGE_ELEMENT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataProtocolConnection.h"
#include "DataProtocolDecoder.h"
#include "DrawingLayerTestSupport.h"
#include "RecordingPortTestSupport.h"
#include "RecordingSVGContext.h"
#include "SVGColorMgr.h"
#include "SVGColorSpace.h"
#include "SVGDrawDocument.h"
#include "SVGDrawImageElement.h"
#include "SVGImageElementMakers.h"
#include "SVGImageRecord.h"
#include "SVGShapeElementMakers.h"
#include "SVGStructureElementMakers.h"
#include "SVGTestTables.h"
#include "SynchronousURLConnection.h"
#include "URLImage.h"
#include "URLTestSupport.h"

namespace imagetest {

// A connection whose whole transfer ran inside getData.
class FinishedConnection : public SynchronousURLConnection {
public:
    using SynchronousURLConnection::SynchronousURLConnection;
};

// A held transfer, finished by the test.
struct HeldTransfer {
    std::string url;
    // Borrowed: it has to be alive still when finish delivers to it.
    URLReceiver* receiver;
    // Owned here, while the requester gets only the raw pointer, so the connection lasts as long
    // as this entry.
    std::unique_ptr<svgtest::ScriptedConnection> connection;
};

// Requests reach serve through the onGetData hook set in the constructor. A test fills files for
// transfers that complete at once, or sets holdTransfers and later calls finish with the index of
// the request in held.
class ImageHost : public svgtest::RecordingSVGContext {
public:
    explicit ImageHost(std::string documentURL = "http://one.example/dir/doc.svg")
    {
        url = std::move(documentURL);
        // The hook captures this host's address, so the host has to stay where it was built.
        onGetData = [this](const XPString& requested, URLReceiver* receiver) {
            return serve(std::string(requested.c_str()), receiver);
        };
    }

    // Relative references resolve against the document's folder.
    XPString getAbsoluteURL(const XPString& reference) const override
    {
        // Any colon counts as a scheme, and the reference is returned as it is. Otherwise
        // everything after the last slash of the document's URL is replaced: dir/doc.svg with
        // a.png gives dir/a.png.
        const std::string text = reference.c_str();
        if (text.find(':') != std::string::npos)
            return reference;
        return XPString((url.substr(0, url.rfind('/') + 1) + text).c_str());
    }
    XPString getDomain() const override { return getDomainOfAbsoluteURL(XPString(url.c_str())); }

    int requestCount(const std::string& which) const
    {
        return int(std::count_if(requests.begin(), requests.end(),
                                 [&](const Request& request) { return request.url == which; }));
    }
    int requestCount() const { return int(requests.size()); }

    // Delivers a held transfer's bytes and its end.
    void finish(size_t index, const std::string& bytes, int status = URLConnection::kComplete)
    {
        // An index with no held transfer throws here. The entry stays in the list afterwards, so
        // the indices of the others do not shift.
        HeldTransfer& transfer = held.at(index);
        transfer.connection->deliver(transfer.receiver, bytes, status);
    }

    // Keyed by absolute URL and matched exactly; a URL that is absent fails to open.
    std::map<std::string, std::string> files;
    bool holdTransfers = false;
    // Answer no connection at all.
    bool refuseAll = false;
    std::vector<HeldTransfer> held;

private:
    // The order of the tests decides the outcome: refuseAll beats everything, and data URLs are
    // decoded at once even while holdTransfers is set. What is left is either held or served from
    // files before this returns.
    URLConnection* serve(const std::string& requested, URLReceiver* receiver)
    {
        if (refuseAll)
            return nullptr;
        if (DataProtocolDecoder::URLIsDataProtocol(XPString(requested.c_str())))
            return DataProtocolDecoder::openDataURL(XPString(requested.c_str()), receiver);
        if (holdTransfers) {
            // The connection sits behind a unique_ptr, so the raw pointer returned below stays
            // good when a later request makes the vector reallocate.
            held.push_back({requested, receiver, std::make_unique<svgtest::ScriptedConnection>()});
            held.back().connection->url = requested;
            return held.back().connection.get();
        }
        auto* connection = new FinishedConnection(XPString(requested.c_str()), URLConnection::kRunning);
        const auto found = files.find(requested);
        if (found == files.end()) {
            // The receiver is not called for a missing file; the requester learns of the failure
            // only from the status of the returned connection.
            connection->setStatus(URLConnection::kFailedToOpen);
            return connection;
        }
        // A copy, because onData takes a pointer to writable bytes and the stored file must serve
        // later requests unchanged. An empty file skips the data call and gets only the end call.
        std::string bytes = found->second;
        if (!bytes.empty())
            receiver->onData(connection, reinterpret_cast<unsigned char*>(&bytes[0]), int(bytes.size()));
        // The status changes before the empty call that signals the end, so a receiver that looks
        // at the connection during that call finds it complete.
        connection->setStatus(URLConnection::kComplete);
        receiver->onData(connection, nullptr, 0);
        return connection;
    }
};

// Documents read from the body of an svg element, under their own host.
class ImageDocument {
public:
    // The tables, the drawing layer and the element makers are put in place here, before load can
    // run the parser.
    explicit ImageDocument(const std::string& documentURL = "http://one.example/dir/doc.svg")
        : host(documentURL)
    {
        svgtest::buildLibraryTables();
        rendertest::installDrawingLayer();
        SVGRegisterShapeElementMakers();
        SVGRegisterStructureElementMakers();
        SVGRegisterImageElementMakers();
    }
    ~ImageDocument()
    {
        // The host lets go of its pointer first, so it never refers to a document that is being
        // destroyed. load follows the same order when it replaces a document.
        host.document = nullptr;
        document.reset();
    }

    ::testing::AssertionResult load(const std::string& body, const std::string& rootAttributes = "")
    {
        return loadText("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                        + rootAttributes + ">" + body + "</svg>");
    }
    ::testing::AssertionResult loadText(const std::string& text)
    {
        host.document = nullptr;
        document.reset();
        document = std::make_unique<SVGDrawDocument>(&host);
        host.document = document.get();
        // The final true marks the text as complete: the whole document goes to the parser in one
        // piece.
        if (!document->createParser()
            || !document->parse(text.data(), static_cast<int>(text.size()), true))
            return ::testing::AssertionFailure() << text;
        document->destroyParser();
        return ::testing::AssertionSuccess();
    }

    SVGElementImpl* byId(const char* id) const
    {
        return SVGElementImpl::toSVGElementImpl(document->getElementById(XPString(id)));
    }
    // Null when the element is of another class, so a test can also use it to check which class
    // was made.
    SVGDrawImageElement* image(const char* id = "i") const
    {
        return dynamic_cast<SVGDrawImageElement*>(byId(id));
    }

    // Declared before the document, which keeps a pointer to it: members are destroyed in reverse,
    // so the host outlasts the document.
    ImageHost host;
    std::unique_ptr<SVGDrawDocument> document;
};

// A colour space of a fixed number of components.
class FakeColorSpace : public SVGColorSpace {
public:
    FakeColorSpace(SVGColorMgr* manager, unsigned components, std::string name)
        : SVGColorSpace(manager, nullptr, false), components(components), name(std::move(name))
    {
    }
    ZygColorSpace* GetColorSpaceData() override { return nullptr; }
    unsigned GetNumComponents() const override { return components; }
    const float* GetComponentRange() const override { return nullptr; }

    unsigned components;
    std::string name;

protected:
    // Protected, so a space cannot live on the stack or be deleted directly; the manager below
    // ends its spaces through ReleaseInstance.
    ~FakeColorSpace() override = default;
};

// A started colour manager with an RGB default space, named spaces by tag
// and indexed spaces it counts.
class FakeColorMgr : public SVGColorMgr {
public:
    FakeColorMgr()
    {
        setInitialized(true);
        rgb = new FakeColorSpace(this, 3, "default");
        // The manager's own reference, given back in its destructor. GetDefaultColorSpace lends
        // the space without adding another.
        rgb->AddRef();
    }
    ~FakeColorMgr() override { SVGColorSpace::ReleaseInstance(rgb); }

    SVGColorSpace* GetDefaultColorSpace(bool) override { return rgb; }
    // The caller receives a reference of its own and returns it through DisposeColorSpace, so
    // comparing indexedMade with disposed shows a space that was not given back. indexedEntries
    // keeps the latest call only, and is 0 without a record.
    SVGColorSpace* CreateIndexedColorSpace(SVGColorSpace*, _SVGImageRecord* record) override
    {
        ++indexedMade;
        indexedEntries = record ? record->paletteEntries : 0;
        auto* space = new FakeColorSpace(this, 1, "indexed");
        space->AddRef();
        return space;
    }
    void DisposeColorSpace(SVGColorSpace* space) override
    {
        ++disposed;
        SVGColorSpace::ReleaseInstance(space);
    }

    FakeColorSpace* rgb;
    int indexedMade = 0;
    uint32_t indexedEntries = 0;
    int disposed = 0;
};

// Records, beyond the frame's calls, each image operation with its record
// and matrix, the colours set, and measures the paths played into it.
class ImagePort : public rendertest::RecordingPort {
public:
    // The record is copied, but its baseAddress still points at the caller's pixels, so a test
    // should look at leading and not follow that pointer later. Where the operation has no chroma
    // key, key is a default-constructed one; operation tells the cases apart.
    struct ImageCall {
        std::string operation;
        _SVGImageRecord record;
        SVGMatrix matrix;
        std::string space;
        _SVGChromaKey key;
        long flags;
        // The first bytes of each of the first two rows, read during the
        // call: the pixels may be gone afterwards.
        uint8_t leading[2];
    };

    // The clip covers the full range of 16-bit coordinates, so it does not narrow what a test
    // draws.
    ImagePort() { setClipRect(SVGInt16Rect(-32768, -32768, 32767, 32767)); }

    void useColorMgr(SVGColorMgr* manager) { m_colorMgr = manager; }

    void NewPath() override { m_points.clear(); }
    void MoveTo(float x, float y) override { addPoint(x, y); }
    void LineTo(float x, float y) override { addPoint(x, y); }
    // The box around the points collected so far, in device coordinates: (10, 20) and (40, 60)
    // give left 10, top 20, width 30, height 40. Only MoveTo and LineTo add points, and a path
    // without any gives an empty rectangle.
    void CurrentFillBounds(SVGInt16Rect& out, bool) override
    {
        out.makeEmpty();
        if (m_points.empty())
            return;
        float left = m_points[0].x, right = left, top = m_points[0].y, bottom = top;
        for (const _SVGFloatPoint& p : m_points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        out = SVGInt16Rect(SVGRectangle{left, top, right - left, bottom - top});
    }
    int ClipClassDev(SVGInt16Rect*) override { return 0; }
    // The bounds are noted at the time of the call, and the path stays in place until NewPath.
    void Fill() override
    {
        note("Fill");
        SVGInt16Rect bounds;
        CurrentFillBounds(bounds, false);
        fills.push_back(bounds);
    }
    // An approximation: only the centre of the area is tested, against the bounding box of the
    // path and not its outline, with the edges counted as inside. An area from 10 to 13 is tested
    // at 11, by integer division. An area that overlaps the box but has its centre outside is a
    // miss.
    bool InFill(SVGInt16Rect* area) override
    {
        SVGInt16Rect bounds;
        CurrentFillBounds(bounds, false);
        const int x = (area->left + area->right) / 2;
        const int y = (area->top + area->bottom) / 2;
        note("InFill");
        return x >= bounds.left && x <= bounds.right && y >= bounds.top && y <= bounds.bottom;
    }

    void SetAlpha(float alpha, bool) override { alphas.push_back(alpha); }
    // Exporting: an exporting port that represents image elements itself.
    bool canDoImageElement() override { return takesImages; }
    int beginImageElement(const XPNode*, float x, float y, float width, float height,
                          const char* reference, const SVGMatrix&) override
    {
        // The numbers are cut to integers to keep the expected strings short: a width of 10.7 is
        // noted as 10. A null reference is noted as an empty one.
        note("beginImageElement " + std::string(reference ? reference : "") + " "
             + std::to_string(int(x)) + " " + std::to_string(int(y)) + " "
             + std::to_string(int(width)) + " " + std::to_string(int(height)));
        return 0;
    }
    void endImageElement() override { note("endImageElement"); }
    void SetDeviceRGBColor(float r, float g, float b) override { colors.push_back({"device", r, g, b, 0}); }
    void Set_sRGB_Color(float r, float g, float b) override { colors.push_back({"sRGB", r, g, b, 0}); }
    void SetICCColor(const SVGColorSpace*, float* c) override
    {
        // The alpha comes first in the array and the three components follow, so c must hold four
        // floats. The two RGB setters above carry no alpha and store 0.
        colors.push_back({"icc", c[1], c[2], c[3], c[0]});
    }
    void ImageNoCS(const _SVGImageRecord* image, const SVGMatrix*, long flags) override
    {
        record("ImageNoCS", image, nullptr, nullptr, flags);
    }
    void ImageCK(const _SVGImageRecord* image, SVGColorSpace* space, const SVGMatrix*,
                 _SVGChromaKey* key, long flags) override
    {
        record("ImageCK", image, space, key, flags);
    }
    void ImageCS(const _SVGImageRecord* image, SVGColorSpace* space, const SVGMatrix*,
                 long flags) override
    {
        record("ImageCS", image, space, nullptr, flags);
    }

    struct Color {
        std::string kind;
        float c1, c2, c3, alpha;
    };
    std::vector<ImageCall> images;
    std::vector<Color> colors;
    std::vector<float> alphas;
    bool takesImages = false;
    // The device bounds of each path filled.
    std::vector<SVGInt16Rect> fills;

private:
    // Points are transformed by the matrix in force when they are added, so a later change of
    // matrix does not move the part of the path already built.
    void addPoint(float x, float y)
    {
        SVGMatrix matrix = SVGMatrix::identity;
        GetMatrix(&matrix);
        _SVGFloatPoint p = {x, y};
        matrix.applyToPoint(p);
        m_points.push_back(p);
    }
    // Shared by the three image operations. The image must not be null; the space and the key may
    // be.
    void record(const char* operation, const _SVGImageRecord* image, SVGColorSpace* space,
                _SVGChromaKey* key, long flags)
    {
        note(operation);
        ImageCall call;
        call.operation = operation;
        call.record = *image;
        // The port's current matrix is stored, not the one passed to the operation, which the
        // overrides above leave unnamed and unused.
        GetMatrix(&call.matrix);
        auto* fake = dynamic_cast<FakeColorSpace*>(space);
        // An empty name means that no space was passed, and "other" means one that is not a
        // FakeColorSpace.
        call.space = space ? (fake ? fake->name : "other") : "";
        call.key = key ? *key : _SVGChromaKey();
        call.flags = flags;
        for (int row = 0; row < 2; ++row) {
            const auto* pixels = static_cast<const uint8_t*>(image->baseAddress);
            // A row is read only if the image has it: with a height of 1, the second entry is 0.
            // Missing pixels give 0 for both.
            call.leading[row] =
                pixels && image->bounds.bottom - image->bounds.top > row ? pixels[row * image->rowBytes] : 0;
        }
        images.push_back(call);
    }

    std::vector<_SVGFloatPoint> m_points;
};

inline std::string text(const std::vector<uint8_t>& bytes)
{
    // Built from the range, so zero bytes inside the data do not cut the string short.
    return std::string(bytes.begin(), bytes.end());
}

} // namespace imagetest

#endif // IMAGE_ELEMENT_TEST_SUPPORT_H
