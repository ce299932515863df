// The image element: where a raster lands, which image operation draws it
// with which colours, what is hit, how a referenced SVG file is hosted and
// guarded, and how failures leave the document.
#include <gtest/gtest.h>

#include "HTChunk8.h"
#include "ImageBindings.h"
#include "ImageElementTestSupport.h"
#include "ImageTestSupport.h"
#include "PNGReader.h"
#include "SVGLeftOutContent.h"
#include "VistaneException.h"

namespace {

using imagetest::GIFBuilder;
using imagetest::ImageDocument;
using imagetest::ImagePort;
using imagetest::pngSpec;
using imagetest::text;

// Turns a PNG description into the encoded bytes as a string, the form in which the fake host
// serves files.
std::string png(imagetest::PNGSpec spec)
{
    return text(imagetest::encodePNG(spec));
}

std::string rgbPNG(uint32_t width, uint32_t height)
{
    return png(pngSpec(width, height, PNG_COLOR_TYPE_RGB, 8));
}

// Four pixels with the indices 0 to 3 over a palette of four entries, the count the palette test
// looks for in the record and in the indexed space.
std::string paletteGIF()
{
    GIFBuilder gif;
    gif.signature().screen(2, 2, 4).image(2, 2).pixels(2, {0, 1, 2, 3}).trailer();
    return text(gif.bytes);
}

// The red square fills the whole view box, so the device rectangle it fills equals the viewport
// the picture is given.
const char kPicture[] = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                        "<rect width='10' height='10' fill='red'/></svg>";

// Each test gets a fresh document and a fresh recording port. A test may load several times in its
// body; the port keeps its records across those loads, and image pointers must be fetched again
// after each one.
class ImageElement : public ::testing::Test {
protected:
    // One image element over the file's bytes, served under its name.
    SVGDrawImageElement* show(const std::string& name, const std::string& bytes,
                              const std::string& attributes)
    {
        // The bytes go to the host before the load, because the element asks for its image while
        // the document loads. The relative name in xlink:href resolves to this address.
        m_doc.host.files["http://one.example/dir/" + name] = bytes;
        EXPECT_TRUE(m_doc.load("<image id='i' xlink:href='" + name + "' " + attributes + "/>"));
        return m_doc.image();
    }
    // Layout runs before drawing, as the image is placed from what layout works out for this port.
    void drawAll()
    {
        m_doc.document->doLayout(&m_port, nullptr, kAnimatedValues, 3);
        m_doc.document->draw(&m_port, kAnimatedValues);
    }
    SVGLayout layOut(SVGDrawImageElement* image)
    {
        // The layout below is not forced, so the element is marked as changed first to have its
        // bounds worked out afresh.
        image->setElementChanged(true, false);
        return image->doLayout(&m_port, nullptr, kAnimatedValues, false, 3);
    }

    ImageDocument m_doc;
    ImagePort m_port;
};

// ---- geometry ---------------------------------------------------------------

TEST_F(ImageElement, TheRasterIsStretchedOverTheRectangle)
{
    struct Case {
        const char* attributes;
        uint32_t rasterWidth, rasterHeight;
        SVGMatrix expected;
    };
    // The scale is the rectangle's size over the raster's: 200 over 100 pixels gives 2 across, and
    // 200 over 50 gives 4 down. A zero size takes the raster's own, so 0 by 0 gives scale 1, and
    // width 80 with height 0 over 40 by 30 gives 2 and 1.
    for (const Case& c :
         {Case{"x='5' y='6' width='0' height='0'", 40, 30, SVGMatrix{1, 0, 0, 1, 5, 6}},
          Case{"x='5' y='6' width='200' height='200'", 100, 50, SVGMatrix{2, 0, 0, 4, 5, 6}},
          Case{"x='0' y='0' width='80' height='0'", 40, 30, SVGMatrix{2, 0, 0, 1, 0, 0}}}) {
        show("r.png", rgbPNG(c.rasterWidth, c.rasterHeight), c.attributes);
        // The port outlives each case's document, so the records of the case before must go or the
        // count of one below fails.
        m_port.images.clear();
        drawAll();
        ASSERT_EQ(m_port.images.size(), 1u) << c.attributes;
        const SVGMatrix& m = m_port.images[0].matrix;
        EXPECT_FLOAT_EQ(m.a, c.expected.a) << c.attributes;
        EXPECT_FLOAT_EQ(m.b, 0) << c.attributes;
        EXPECT_FLOAT_EQ(m.c, 0) << c.attributes;
        EXPECT_FLOAT_EQ(m.d, c.expected.d) << c.attributes;
        EXPECT_FLOAT_EQ(m.e, c.expected.e) << c.attributes;
        EXPECT_FLOAT_EQ(m.f, c.expected.f) << c.attributes;
        // The record describes the pixel grid, not the stretched rectangle; the stretch is in the
        // matrix alone.
        const _SVGImageRecord& record = m_port.images[0].record;
        EXPECT_EQ(record.bounds.right, int16_t(c.rasterWidth));
        EXPECT_EQ(record.bounds.bottom, int16_t(c.rasterHeight));
    }
}

TEST_F(ImageElement, TheRectangleEndsJustInsideItsEdges)
{
    ASSERT_TRUE(m_doc.load("<image id='i' xlink:href='none.png'/>"));
    SVGDrawImageElement* image = m_doc.image();
    // The corners are x and y pairs: index 2 is the right edge's x, while 5 and 7 are the bottom
    // edge's y. A side of 10 ends 0.001 short, at 9.999.
    image->setImageExtents(3, 4, 10, 20);
    EXPECT_FLOAT_EQ(image->getCorners()[2], 3 + 9.999f);
    EXPECT_FLOAT_EQ(image->getCorners()[5], 4 + 19.999f);
    // A tiny side is shortened by a thousandth of itself instead: 0.05 becomes 0.04995, where
    // taking off a fixed 0.001 would give 0.049.
    image->setImageExtents(3, 4, 0.05f, 0.05f);
    EXPECT_FLOAT_EQ(image->getCorners()[2], 3 + 0.04995f);
    EXPECT_FLOAT_EQ(image->getCorners()[7], 4 + 0.04995f);
}

TEST_F(ImageElement, SizesThatMeasureNothingDrawNothing)
{
    // The raster itself is good and is drawn once first, so the refusals below come from the width
    // and not from a missing image.
    SVGDrawImageElement* image = show("r.png", rgbPNG(4, 4), "width='4' height='4'");
    drawAll();
    m_port.images.clear();
    for (float width : {0.0f, -1.0f, std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
        // Calls the drawing directly, past the element's rule that a zero width takes the
        // raster's. The height of 10 is usable, so the width alone decides; usableSize accepts
        // finite values above zero and nothing else.
        EXPECT_FALSE(image->drawImage(&m_port, 1, false, SVGBlendingMode(0),
                                      SVGColorInterpolation(0), 0, 0, width, 10, 0, XPString(),
                                      false))
            << width;
    }
    EXPECT_TRUE(m_port.images.empty());
}

// Removal and clones.

TEST_F(ImageElement, RemovalEndsTheWaitAndACloneSharesTheImage)
{
    // Held transfers stay open until finish names them by the order of their requests: a.png is 0
    // and b.png is 1.
    m_doc.host.holdTransfers = true;
    ASSERT_TRUE(m_doc.load("<g id='g'><image id='i' width='5' height='5' xlink:href='a.png'/></g>"));
    SVGElementImpl* group = m_doc.byId("g");
    SVGDrawImageElement* image = m_doc.image();
    EXPECT_EQ(group->externalResourcesPending(), 1);
    // The clone is never inserted in the document, so the pointer here owns it and the group's
    // count does not include it.
    std::unique_ptr<XPNode> clone(image->cloneNode(false));
    auto* copy = dynamic_cast<SVGDrawImageElement*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getImageRep(), image->getImageRep());

    // A new reference while the old one loads: the old wait ends, the new
    // one begins.
    image->setAttributeNS(XPString("http://www.w3.org/1999/xlink"), XPString("xlink:href"),
                          XPString("b.png"));
    EXPECT_EQ(group->externalResourcesPending(), 1);
    EXPECT_NE(copy->getImageRep(), image->getImageRep());
    // Ends b.png while a.png is still open. The count falls to 0, which shows that the element no
    // longer waits for its former reference.
    m_doc.host.finish(1, rgbPNG(2, 2));
    EXPECT_EQ(group->externalResourcesPending(), 0);
    // The clone still holds the a.png image, so going back to that name finds the same object. It
    // is still loading, and the element waits for it again.
    image->setAttributeNS(XPString("http://www.w3.org/1999/xlink"), XPString("xlink:href"),
                          XPString("a.png"));
    EXPECT_EQ(copy->getImageRep(), image->getImageRep());
    EXPECT_EQ(group->externalResourcesPending(), 1);

    // Removal hands the node to the caller, who deletes it at the end. The wait must end here,
    // since the transfer is still open and the group would otherwise stay pending.
    XPNode* removed = group->removeChild(image);
    EXPECT_EQ(group->externalResourcesPending(), 0);
    // The late end of the transfer must not lower the count a second time, yet it still completes
    // the image the clone holds.
    m_doc.host.finish(0, rgbPNG(2, 2));
    EXPECT_EQ(group->externalResourcesPending(), 0);
    EXPECT_EQ(copy->getImageRep()->getStatus(), SVGImageRep::kComplete);
    delete removed;
}

// ---- image operations and colours ---------------------------------------------

TEST_F(ImageElement, ATransparentColourIsAChromaKeyOfThatOneColour)
{
    imagetest::PNGSpec spec = pngSpec(2, 2, PNG_COLOR_TYPE_RGB, 8);
    spec.hasTransparentColor = true;
    spec.transparentColor.red = 10;
    spec.transparentColor.green = 20;
    spec.transparentColor.blue = 30;
    show("k.png", png(spec), "width='4' height='4'");
    drawAll();
    ASSERT_EQ(m_port.images.size(), 1u);
    EXPECT_EQ(m_port.images[0].operation, "ImageCK");
    // The key is a range of packed colours. With low equal to high it covers exactly 10, 20, 30
    // and leaves neighbouring colours opaque. drawRaster takes this path when there is a
    // transparent colour and no palette.
    EXPECT_EQ(m_port.images[0].key.low, PNGPackedColor(10, 20, 30));
    EXPECT_EQ(m_port.images[0].key.high, PNGPackedColor(10, 20, 30));
}

TEST_F(ImageElement, APaletteGoesThroughAnIndexedSpaceOnlyWithColourManagement)
{
    show("p.gif", paletteGIF(), "width='4' height='4' image-rendering='optimizeQuality'");
    drawAll();
    ASSERT_EQ(m_port.images.size(), 1u);
    // Without a colour manager there is no space to build on, so the pixels go out as plain
    // indices and the palette travels in the record.
    EXPECT_EQ(m_port.images[0].operation, "ImageNoCS");
    EXPECT_EQ(m_port.images[0].record.paletteEntries, 4u);

    imagetest::FakeColorMgr manager;
    m_port.useColorMgr(&manager);
    m_port.images.clear();
    // The earlier drawing was made without a manager; marking the element as changed keeps the
    // next one from relying on that state.
    m_doc.image()->setElementChanged(true, true);
    m_doc.document->draw(&m_port, kAnimatedValues);
    ASSERT_EQ(m_port.images.size(), 1u);
    EXPECT_EQ(m_port.images[0].operation, "ImageCS");
    EXPECT_EQ(m_port.images[0].space, "indexed");
    // The indexed space is built over the base space for this one drawing, and the caller must
    // give it back, so one made has to be matched by one disposed.
    EXPECT_EQ(manager.indexedMade, 1);
    EXPECT_EQ(manager.indexedEntries, 4u);
    EXPECT_EQ(manager.disposed, 1);
    // The manager is a local of this test and the port belongs to the fixture, so the port must
    // let go of it before it is destroyed.
    m_port.useColorMgr(nullptr);
}

TEST_F(ImageElement, AGrayBackgroundFillsInEveryChannelUnderTheImage)
{
    imagetest::PNGSpec spec = pngSpec(2, 2, PNG_COLOR_TYPE_GRAY, 8);
    spec.hasBackground = true;
    spec.background.gray = 100;
    show("g.png", png(spec), "width='4' height='4'");
    drawAll();
    ASSERT_EQ(m_port.colors.size(), 1u);
    // A byte is widened by 257, so that 255 becomes 65535, and then divided by 65536: 100 becomes
    // 25700, or about 0.392.
    const float level = 100 * 257 / 65536.0f;
    EXPECT_EQ(m_port.colors[0].kind, "device");
    EXPECT_FLOAT_EQ(m_port.colors[0].c1, level);
    EXPECT_FLOAT_EQ(m_port.colors[0].c2, level);
    EXPECT_FLOAT_EQ(m_port.colors[0].c3, level);
    // The fill comes first, over the rectangle, then the image.
    const auto& calls = m_port.calls();
    const auto fill = std::find(calls.begin(), calls.end(), "Fill");
    const auto image = std::find(calls.begin(), calls.end(), "ImageNoCS");
    // Both calls must have been found before their order means anything: a missing image would
    // stand at the end and pass as later than the fill.
    ASSERT_NE(fill, calls.end());
    ASSERT_NE(image, calls.end());
    EXPECT_LT(fill, image);
}

// ---- references and hits ------------------------------------------------------

TEST_F(ImageElement, AFragmentOrEmptyReferenceLoadsNothing)
{
    // The rect with id x does exist, so the fragment has a target and is still not taken as an
    // image to load.
    for (const char* href : {"#x", ""}) {
        ASSERT_TRUE(m_doc.load(std::string("<rect id='x'/><image id='i' width='5' height='5' xlink:href='")
                               + href + "'/>"));
        EXPECT_EQ(m_doc.image()->getImageRep(), nullptr) << href;
        EXPECT_EQ(m_doc.host.requestCount(), 0) << href;
    }
}

TEST_F(ImageElement, AHiddenImageIsHitOnlyWhenVisibilityDoesNotMatter)
{
    // The value painted ignores visibility, while visiblePainted needs a visible element. The
    // point 20, 20 lies inside the rectangle from 10 to 30, so visibility alone decides.
    for (const char* events : {"painted", "visiblePainted"}) {
        SVGDrawImageElement* image =
            show("r.png", rgbPNG(4, 4),
                 std::string("x='10' y='10' width='20' height='20' visibility='hidden' pointer-events='")
                     + events + "'");
        drawAll();
        EXPECT_EQ(image->hitTest(&m_port, 20, 20, nullptr), std::string(events) == "painted") << events;
    }
}

TEST_F(ImageElement, AFailedImageDrawsNothingAndKeepsItsRectangle)
{
    // The bytes open with the PNG signature and then break off into garbage, so the failure comes
    // in decoding and leaves an image object with a failed status, not a null one.
    SVGDrawImageElement* image = show("broken.png", "\x89PNG\r\n\x1a\n garbage", "x='10' y='10' width='20' height='20'");
    ASSERT_NE(image->getImageRep(), nullptr);
    EXPECT_EQ(image->getImageRep()->getStatus(), SVGImageRep::kFailed);
    // The bounds come from the attributes, 10 + 20 = 30, with nothing taken from the raster.
    const SVGLayout layout = layOut(image);
    EXPECT_EQ(layout.rect.left, 10);
    EXPECT_EQ(layout.rect.top, 10);
    EXPECT_EQ(layout.rect.right, 30);
    EXPECT_EQ(layout.rect.bottom, 30);
    drawAll();
    EXPECT_TRUE(m_port.images.empty());
    // No colour is set either, so a failed image does not leave a background fill behind.
    EXPECT_TRUE(m_port.colors.empty());
    EXPECT_TRUE(image->hitTest(&m_port, 20, 20, nullptr));
    EXPECT_FALSE(image->hitTest(&m_port, 40, 20, nullptr));
    // The picture lacks it: the host hears so once, however often it is
    // drawn.
    ASSERT_EQ(m_doc.host.statuses.size(), 1u);
    EXPECT_EQ(m_doc.host.statuses[0].text,
              "image broken.png is not drawn: it does not decode or does not fit in memory");
    EXPECT_EQ(m_doc.host.statuses[0].priority, SVGLeftOutContent::kStatusPriority);
}

TEST_F(ImageElement, AnExportingPortThatTakesImagesGetsTheElementAndItsSettingsOnly)
{
    show("r.png", rgbPNG(4, 4), "x='1' y='2' width='30' height='40' opacity='0.5'");
    m_port.exporting = true;
    m_port.takesImages = true;
    // Drawn without a layout: the port gets the reference as written and the rectangle from the
    // attributes, and no image operation follows.
    m_doc.image()->draw(&m_port, kAnimatedValues);
    EXPECT_TRUE(m_port.called("beginImageElement r.png 1 2 30 40"));
    EXPECT_TRUE(m_port.called("endImageElement"));
    EXPECT_TRUE(m_port.images.empty());
    // The opacity still has to reach the port, since it is not among the values handed over with
    // the element.
    ASSERT_FALSE(m_port.alphas.empty());
    EXPECT_FLOAT_EQ(m_port.alphas.back(), 0.5f);
}

// ---- hosted documents -----------------------------------------------------------

TEST_F(ImageElement, AnSVGFileIsDrawnInTheRectangleThroughItsOwnViewBox)
{
    SVGDrawImageElement* image = show("pic.svg", kPicture, "x='20' y='30' width='50' height='50'");
    drawAll();
    ASSERT_NE(image->getHostedDocument(), nullptr);
    // The view box of 10 units maps to 50 pixels, a scale of 5, so the square runs from 20 to 70
    // across and from 30 to 80 down.
    ASSERT_FALSE(m_port.fills.empty());
    const SVGInt16Rect& filled = m_port.fills.back();
    EXPECT_EQ(filled.left, 20);
    EXPECT_EQ(filled.top, 30);
    EXPECT_EQ(filled.right, 70);
    EXPECT_EQ(filled.bottom, 80);
    EXPECT_TRUE(m_port.images.empty());
}

TEST_F(ImageElement, AHostedDocumentIsHandedOutWithinItsDomainOnly)
{
    struct Case {
        const char* documentURL;
        const char* imageURL;
        bool allowed;
    };
    // The same host is allowed, another host is refused, and a document without an address matches
    // no host, so it is refused too.
    for (const Case& c : {Case{"http://one.example/doc.svg", "http://one.example/pic.svg", true},
                          Case{"http://one.example/doc.svg", "http://two.example/pic.svg", false},
                          Case{"", "http://one.example/pic.svg", false}}) {
        ImageDocument doc(c.documentURL);
        doc.host.files[c.imageURL] = kPicture;
        ASSERT_TRUE(doc.load(std::string("<image id='i' width='5' height='5' xlink:href='") + c.imageURL + "'/>"));
        SVGDrawImageElement* image = doc.image();
        // The picture is loaded and hosted in all three cases; the domain check guards only the
        // handing out through getHostedSVGDocument.
        ASSERT_NE(image->getHostedDocument(), nullptr) << c.imageURL;
        if (c.allowed) {
            EXPECT_EQ(image->getHostedSVGDocument(), image->getHostedDocument());
            continue;
        }
        // A refusal is an exception, not a null result, so reaching the line after the call is
        // itself the failure.
        try {
            image->getHostedSVGDocument();
            ADD_FAILURE() << c.documentURL << " got " << c.imageURL;
        } catch (const VistaneException& exception) {
            EXPECT_EQ(exception.getCode(), 2);
        }
    }
}

TEST_F(ImageElement, ScriptsReachTheHostedDocumentThroughTheElement)
{
    // Every holder of a hosted document answers getSVGDocument.
    EXPECT_EQ(ImageInstallBindings(), 0u);
}

TEST_F(ImageElement, AHostedDocumentLoadsNothingOfItsOwnAndShowsItselfOnce)
{
    // The file names a style sheet, a script, another image and itself, one of each kind of
    // reference a hosted document must leave alone.
    const std::string self =
        "<?xml-stylesheet href='s.css' type='text/css'?>"
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
        "<image id='inner' width='5' height='5' xlink:href='self.svg'/>"
        "<image width='5' height='5' xlink:href='other.png'/>"
        "<script xlink:href='s.js'/>"
        "<rect width='4' height='4'/></svg>";
    m_doc.host.files["http://one.example/dir/self.svg"] = self;
    // This file can be served, so a request for it would succeed; that it is not drawn must come
    // from the hosting rule.
    m_doc.host.files["http://one.example/dir/other.png"] = rgbPNG(2, 2);
    ASSERT_TRUE(m_doc.load("<image id='i' width='10' height='10' xlink:href='self.svg'/>"));
    drawAll();
    SVGDrawDocument* hosted = m_doc.image()->getHostedDocument();
    ASSERT_NE(hosted, nullptr);
    // The one request is the outer element's own for self.svg; a second would mean the hosted
    // document had loaded something.
    EXPECT_EQ(m_doc.host.requestCount(), 1);
    auto* inner = dynamic_cast<SVGDrawImageElement*>(
        SVGElementImpl::toSVGElementImpl(hosted->getElementById(XPString("inner"))));
    ASSERT_NE(inner, nullptr);
    // The inner element is parsed and can be found, but it holds neither an image nor a document,
    // which is what ends the recursion.
    EXPECT_EQ(inner->getImageRep(), nullptr);
    EXPECT_EQ(inner->getHostedDocument(), nullptr);
}

// ---- failures ------------------------------------------------------------------

TEST_F(ImageElement, AFailedRequiredImageLetsTheDocumentFinishLoading)
{
    // The host has no such file, so the request fails during the load and the wait is already over
    // when the count is read.
    ASSERT_TRUE(m_doc.load("<g externalResourcesRequired='true'>"
                           "<image id='i' width='5' height='5' xlink:href='missing.png'/></g>"));
    EXPECT_EQ(m_doc.document->getDrawDocumentElement()->externalResourcesPending(), 0);
    m_doc.document->onAfterParse(true);
    EXPECT_TRUE(m_doc.document->hasLoadEventFired());

    // Three ways for a held transfer to end without an image: aborted, never opened, and complete
    // with bytes that are no image. Each must release the wait.
    for (int end : {URLConnection::kAborted, URLConnection::kFailedToOpen, URLConnection::kComplete}) {
        m_doc.host.holdTransfers = true;
        // Requests held in an earlier round are dropped, so that index 0 below means this round's
        // request.
        m_doc.host.held.clear();
        ASSERT_TRUE(m_doc.load("<g externalResourcesRequired='true'>"
                               "<image id='i' width='5' height='5' xlink:href='late.png'/></g>"));
        EXPECT_EQ(m_doc.document->getDrawDocumentElement()->externalResourcesPending(), 1);
        // Parsing is over but the required image is still pending, so the load event must hold
        // back; the same call after the failure fires it.
        m_doc.document->onAfterParse(true);
        EXPECT_FALSE(m_doc.document->hasLoadEventFired());
        m_doc.host.finish(0, end == URLConnection::kComplete ? "not an image at all" : "", end);
        EXPECT_EQ(m_doc.document->getDrawDocumentElement()->externalResourcesPending(), 0) << end;
        m_doc.document->onAfterParse(true);
        EXPECT_TRUE(m_doc.document->hasLoadEventFired()) << end;
    }
}

} // namespace
