/*
 * Drives the render engine through its public calls: bytes go in by startData, pushData and
 * endData, and the outcome is read back as error text, anomalies, bounds, context answers or
 * pixels of a host buffer. An error stops later calls from taking effect, so a test that goes on
 * after an expected one clears it first. The fixture holds the engine as a member, so each test
 * starts from a new one with default settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "PrintTestSupport.h"
#include "SVGRenderEngine.h"
#include "URLConnection.h"
#include "URLReceiver.h"
#include "ZygRasterTestSupport.h"

using printtest::PrintTest;

namespace {

using graphicstest::HostPixels;

class RenderEngineTest : public PrintTest {
protected:
    // Feeds a whole document.
    void feed(const std::string& text)
    {
        engine.startData();
        engine.pushData(text.data(), unsigned(text.size()));
        engine.endData();
    }
    static std::string error(const SVGRenderEngine& engine) { return engine.getError().what(); }
    // (red, green, blue, alpha) of an A, R, G, B pixel.
    static std::vector<int> rgba(HostPixels& pixels, int x, int y)
    {
        // Memory order is A, R, G, B, so the first byte moves to the end: 11 22 33 44 (hex) reads
        // as {0x22, 0x33, 0x44, 0x11}.
        const uint8_t* p = pixels.at(x, y);
        return {p[1], p[2], p[3], p[0]};
    }

    // The engine's ports and colour spaces go while the libraries run.
    void TearDown() override
    {
        // The engine member is destroyed only after TearDown has returned, which is too late for
        // what it holds, so it is emptied before the base class shuts down.
        engine.purge();
        PrintTest::TearDown();
    }

    SVGRenderEngine engine{nullptr};
};

// Collects what a transfer delivers.
class Collector : public URLReceiver {
public:
    // Offers no buffer of its own; the bytes are taken from the pointer handed to onData.
    unsigned char* onDataAvail(URLConnection*, int* length) override
    {
        *length = 0;
        return nullptr;
    }
    int onData(URLConnection*, unsigned char* data, int length) override
    {
        // A call without bytes adds nothing, yet the full length is still reported as taken.
        if (data)
            bytes.append(reinterpret_cast<char*>(data), size_t(length));
        return length;
    }
    std::string bytes;
};

// The blue square covers 5 to 15 on both axes, so pixel (10, 10) is inside it and (1, 1) is
// outside.
const char kSquare[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
                       "<rect x=\"5\" y=\"5\" width=\"10\" height=\"10\" fill=\"blue\"/></svg>";

} // namespace

TEST_F(RenderEngineTest, ErrorsAreStickyUntilCleared)
{
    engine.pushData("<svg/>", 6);
    EXPECT_TRUE(engine.hadError());
    EXPECT_EQ(error(engine), "must start data first");
    // Everything is ignored meanwhile, accessors answer nothing.
    engine.setResolution(300);
    // This would be a legal call if no error stood. That it was dropped shows further down, where
    // endData still complains that no data was started.
    engine.startData();
    EXPECT_EQ(engine.getResolution(), 0);
    EXPECT_EQ(engine.getDocument(), nullptr);
    EXPECT_EQ(error(engine), "must start data first");
    engine.clearError();
    EXPECT_FALSE(engine.hadError());
    // Still the default of 90, so the 300 set during the error was discarded, not postponed.
    EXPECT_EQ(engine.getResolution(), 90);
    EXPECT_STREQ(engine.getDefaultFont().c_str(), "ArialMT");
    // The document exists before any data has been fed.
    EXPECT_NE(engine.getDocument(), nullptr);

    engine.endData();
    EXPECT_EQ(error(engine), "must start data first");
    engine.clearError();
    engine.render();
    EXPECT_EQ(error(engine), "must have port first");
    engine.clearError();
    engine.getViewBox();
    EXPECT_EQ(error(engine), "must receive data first");
    engine.clearError();
    engine.setPort(CZygRasterPort());
    EXPECT_EQ(error(engine), "port must be valid");
    engine.clearError();

    engine.startData();
    // The second start is the error. Clearing it leaves the engine receiving, which is why the
    // style sheet is refused next.
    engine.startData();
    EXPECT_EQ(error(engine), "already started data");
    engine.clearError();
    engine.setDefaultStyleSheet(XPString("rect { fill: red }"));
    EXPECT_EQ(error(engine), "can't set style sheet after parsing has started");
}

TEST_F(RenderEngineTest, DocumentsItCannotTakeAreParseErrorsWithAnAnomaly)
{
    engine.startData();
    engine.pushData("\x01\x02 this is no XML <<<", 21);
    engine.endData();
    EXPECT_EQ(error(engine), "parse error");
    engine.clearError();
    // Clearing the error keeps the anomalies, and it has to come first because accessors answer
    // zero while an error stands.
    ASSERT_EQ(engine.getAnomalyCount(), 1);
    SVGAnomalyType type = 0;
    long code = 0;
    engine.getNthAnomaly(0, &type, &code, nullptr, nullptr, nullptr);
    EXPECT_EQ(type, 2);
    EXPECT_GE(code, 0x20000);

    // A viewport of a negative size has no bounds to render.
    SVGRenderEngine sized(nullptr);
    // The text is well-formed here; only the enforced width of -10 makes it fail. The parser has
    // no problem to report, so the anomaly's code is 0, unlike the case above.
    sized.setEnforceSize(true);
    sized.setSize(-10, 20);
    sized.startData();
    const std::string text = kSquare;
    sized.pushData(text.data(), unsigned(text.size()));
    sized.endData();
    EXPECT_EQ(error(sized), "parse error");
    sized.clearError();
    ASSERT_EQ(sized.getAnomalyCount(), 1);
    sized.getNthAnomaly(0, &type, &code, nullptr, nullptr, nullptr);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(code, 0);

    // Not an svg document.
    SVGRenderEngine other(nullptr);
    other.startData();
    other.pushData("<html/>", 7);
    other.endData();
    EXPECT_EQ(error(other), "parse error");
}

TEST_F(RenderEngineTest, RenderDrawsOnlyTheDocumentUnlessThereIsABackground)
{
    feed(kSquare);
    ASSERT_FALSE(engine.hadError()) << error(engine);
    SVGRenderInfo info;
    ASSERT_TRUE(engine.computeInfo(&info));
    EXPECT_EQ(info.width, 20);
    EXPECT_EQ(info.height, 20);

    HostPixels pixels(graphicstest::kARGB, 20, 20, 0);
    // Four different bytes make an untouched pixel recognizable and would reveal swapped channels.
    pixels.setAll({0x11, 0x22, 0x33, 0x44});
    engine.setPort(pixels.port());
    engine.render();
    ASSERT_FALSE(engine.hadError()) << error(engine);
    EXPECT_EQ(rgba(pixels, 10, 10), (std::vector<int>{0, 0, 255, 255}));
    // Outside the square the filler survives, because a transparent background paints nothing.
    EXPECT_EQ(rgba(pixels, 1, 1), (std::vector<int>{0x22, 0x33, 0x44, 0x11}));

    const SVGColor yellow(1.0f, 1.0f, 0.0f);
    engine.setBackgroundColor(&yellow);
    EXPECT_FALSE(engine.hasTransparentBackground());
    engine.render();
    // The background now replaces the filler at (1, 1), while the square is still drawn over it at
    // (10, 10).
    EXPECT_EQ(rgba(pixels, 1, 1), (std::vector<int>{255, 255, 0, 255}));
    EXPECT_EQ(rgba(pixels, 10, 10), (std::vector<int>{0, 0, 255, 255}));
    engine.setTransparentBackground();
    EXPECT_EQ(engine.getBackgroundColor(), nullptr);
    // The pixel buffer is local and goes before the engine does, so the engine must let go of its
    // port first.
    engine.resetPort();
}

TEST_F(RenderEngineTest, TheBoundsCornerLandsAtThePortOrigin)
{
    // The viewport starts at (10, 20) inside the root's clip.
    feed("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\" "
         "style=\"clip: rect(20px, 0px, 0px, 10px)\">"
         "<rect x=\"10\" y=\"20\" width=\"5\" height=\"5\" fill=\"red\"/></svg>");
    ASSERT_FALSE(engine.hadError()) << error(engine);
    SVGRenderInfo info;
    ASSERT_TRUE(engine.computeInfo(&info));
    // The clip's first value is the top offset and its last the left one, hence x 10 and y 20.
    EXPECT_EQ(info.x, 10);
    EXPECT_EQ(info.y, 20);

    HostPixels pixels(graphicstest::kARGB, 40, 40, 0);
    engine.setPort(pixels.port());
    engine.render();
    ASSERT_FALSE(engine.hadError()) << error(engine);
    // The red rectangle's corner (10, 20) moves to (0, 0). Being 5 by 5 it covers pixels 0 to 4,
    // so (6, 6) keeps its zero alpha.
    EXPECT_EQ(rgba(pixels, 0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(rgba(pixels, 4, 4), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(rgba(pixels, 6, 6)[3], 0);
    engine.resetPort();
}

TEST_F(RenderEngineTest, OnlyDataURLsLoad)
{
    SVGContext* context = engine.getDocument()->getSVGContext();
    ASSERT_NE(context, nullptr);
    Collector data;
    URLConnection* connection = context->getData(XPString("data:,hello"), &data);
    ASSERT_NE(connection, nullptr);
    // No waiting is needed: a data: URL is complete by the time getData returns.
    EXPECT_EQ(connection->getStatus(), URLConnection::kComplete);
    EXPECT_EQ(data.bytes, "hello");
    connection->release();

    Collector file;
    connection = context->getData(XPString("file:///etc/hostname"), &file);
    // A refusal may come as no connection or as a failed one; either passes as long as no bytes
    // arrive.
    if (connection) {
        EXPECT_EQ(connection->getStatus(), URLConnection::kFailedToOpen);
        connection->release();
    }
    EXPECT_TRUE(file.bytes.empty());
}

TEST_F(RenderEngineTest, SettingsAreKeptAndTheContextAnswersFromThem)
{
    engine.setResolution(120);
    engine.setScale(2);
    engine.setSize(300, 200);
    engine.setDefaultFont(XPString("Liberation Sans"));
    engine.setAntialiasing(true);
    EXPECT_TRUE(engine.getAntialiasing());
    SVGContext* context = engine.getDocument()->getSVGContext();
    EXPECT_EQ(context->getResolution(), 120);
    EXPECT_EQ(context->getViewportScale(), 2);
    // The view rectangle is the size as set; the scale of 2 does not change it.
    EXPECT_EQ(context->getViewRect(), (SVGRectangle{0, 0, 300, 200}));
    EXPECT_STREQ(context->getDefaultFontFamily().c_str(), "Liberation Sans");
    EXPECT_TRUE(context->isFullScreen());
    engine.setEnforceSize(true);
    // The same context pointer gives the new answer, so it reads the engine's settings live and
    // holds no copy.
    EXPECT_FALSE(context->isFullScreen());
    engine.setAntialiasing(false);
    EXPECT_FALSE(engine.getAntialiasing());
}
