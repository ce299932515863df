// feImage showing an external image, loaded and decoded by the image
// layer, in a filter of the whole 100 x 100 document in sRGB, read by the
// probe. It needs both the filter and the image layer, which sit beside
// each other, so it lives above them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataProtocolDecoder.h"
#include "FilterPrimitiveTestSupport.h"
#include "ImageElementTestSupport.h"
#include "ImageTestSupport.h"
#include "SVGImageElementMakers.h"
#include "URLTestSupport.h"

namespace {

using filtertest::Box;
using filtertest::FilterPrimitiveTest;
using filtertest::Pixel;
using filtertest::ProbeElement;

// A width x height PNG of one opaque colour.
std::string solidPNG(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b)
{
    // The rows are one run of RGB triples, so a 4 x 2 image gives 8 pixels and 24 bytes.
    imagetest::PNGSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = PNG_COLOR_TYPE_RGB;
    spec.bitDepth = 8;
    for (uint32_t i = 0; i < width * height; ++i)
        spec.rows.insert(spec.rows.end(), {r, g, b});
    return imagetest::text(imagetest::encodePNG(spec));
}

// Requests made while drawing go through serve. Data URLs are answered by the decoder; any other
// URL is held with its receiver until the test delivers bytes, which lets a test look at the state
// before arrival.
class FeImage : public FilterPrimitiveTest {
protected:
    void SetUp() override
    {
        FilterPrimitiveTest::SetUp();
        SVGRegisterImageElementMakers();
        m_shapes.context.onGetData = [this](const XPString& requested, URLReceiver* receiver) {
            return serve(requested, receiver);
        };
    }
    void TearDown() override
    {
        // m_held owns the connections whose raw pointers serve handed out, so the document goes
        // before them.
        m_shapes.document.reset();
        m_held.clear();
        SVGUnregisterImageElementMakers();
        FilterPrimitiveTest::TearDown();
    }

    URLConnection* serve(const XPString& requested, URLReceiver* receiver)
    {
        if (DataProtocolDecoder::URLIsDataProtocol(requested))
            return DataProtocolDecoder::openDataURL(requested, receiver);
        // The connection sits behind a unique_ptr so that its address stays the same when the
        // vector grows.
        m_held.push_back({receiver, std::make_unique<svgtest::ScriptedConnection>()});
        m_held.back().connection->url = requested.c_str();
        return m_held.back().connection.get();
    }

    // feImage with the attributes, as the only primitive before the probe.
    void drawImage(const std::string& attributes, const std::string& defs = "")
    {
        // The probe's record is static, so results of an earlier draw would otherwise still be
        // there.
        ProbeElement::s_seen.clear();
        drawFiltered("<feImage " + attributes + "/>",
                     defs + "<rect width='10' height='10' fill='blue'/>");
    }
    static std::string dataPNG(const std::string& png)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string url = "data:image/png,";
        // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 0x7F: 0x89 becomes "%89".
        for (unsigned char c : png) {
            url += '%';
            url += digits[c >> 4];
            url += digits[c & 15];
        }
        return url;
    }

    struct Held {
        URLReceiver* receiver;
        std::unique_ptr<svgtest::ScriptedConnection> connection;
    };
    std::vector<Held> m_held;
};

// The channel order is alpha, red, green, blue.
const Pixel kOpaqueRed = {255, 255, 0, 0};

TEST_F(FeImage, AnExternalImageFillsTheSubregion)
{
    // The 4 x 2 image has the 2:1 shape of the 40 x 20 subregion, so scaling it while keeping its
    // proportions leaves no empty bars.
    drawImage("x='20' y='30' width='40' height='20' xlink:href='" + dataPNG(solidPNG(4, 2, 255, 0, 0))
              + "'");
    const Box box = boxOfAlpha(255);
    EXPECT_EQ(20, box.x1);
    EXPECT_EQ(30, box.y1);
    EXPECT_EQ(40, box.width());
    EXPECT_EQ(20, box.height());
    EXPECT_TRUE(box.solid());
    // The point lies inside the subregion, which covers x 20 to 59 and y 30 to 49.
    EXPECT_EQ(kOpaqueRed, seen(40, 40));
}

TEST_F(FeImage, AnImageStillLoadingIsClearAndItsArrivalRedrawsTheElement)
{
    drawImage("xlink:href='http://images.example/red.png'");
    ASSERT_EQ(1u, m_held.size());
    // All 10000 pixels are clear although the rect is blue, because feImage does not draw its
    // source graphic.
    EXPECT_EQ(100 * 100, boxOfAlpha(0).count);
    SVGElementImpl* filtered = nullptr;
    for (XPNode* node = document().getDrawDocumentElement()->getXPFirstChild(); node;
         node = node->getXPNextSibling()) {
        if (auto* element = SVGElementImpl::toSVGElementImpl(node)) {
            if (element->isLocalNameEqual(XPString("rect")))
                filtered = element;
        }
    }
    ASSERT_NE(nullptr, filtered);
    // Checked before delivery so that the true value below can only come from the image's arrival.
    EXPECT_FALSE(filtered->elementChanged());

    m_held[0].connection->deliver(m_held[0].receiver, solidPNG(2, 2, 0, 255, 0),
                                  URLConnection::kComplete);
    m_held[0].receiver->onData(m_held[0].connection.get(), nullptr, 0);
    EXPECT_TRUE(filtered->elementChanged());
    redraw();
    // A square image in a square region covers all of it, so no pixel may stay clear.
    EXPECT_EQ(100 * 100, boxOfAlpha(255).count);
    EXPECT_EQ((Pixel{255, 0, 255, 0}), seen(50, 50));
}

TEST_F(FeImage, BytesThatAreNoImageGiveAClearOutput)
{
    drawImage("xlink:href='data:image/png,nothing'");
    // Makes sure the probe saw a full-width output before its clear pixels are counted.
    ASSERT_EQ(100, seenWidth());
    EXPECT_EQ(100 * 100, boxOfAlpha(0).count);
}

} // namespace
