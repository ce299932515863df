// A text element's draw record made through the document's font manager
// with fonts of our own font engine, shown by the graphics-manager port
// over 100 x 100 host pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "FontManagerTestSupport.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextElementMakers.h"
#include "SVGTextFillAndStrokeImpl.h"
#include "SVGTextRecord.h"
#include "ZygPortTestSupport.h"

namespace {

using rendertest::rgba;

constexpr int kSize = 100;

class FontaneDrawRecord : public rendertest::ColorMgrTest {
protected:
    FontaneDrawRecord() : ColorMgrTest("fontane/") {}

    static void SetUpTestSuite()
    {
        // fontconfig reads this variable when it loads its configuration, so it is set before any
        // font is looked up; the 1 replaces a value already in the environment.
        setenv("FONTCONFIG_FILE", TEST_FONTS_CONF, 1);
        SVGRegisterTextElementMakers();
    }
    static void TearDownTestSuite() { SVGUnregisterTextElementMakers(); }

    void SetUp() override
    {
        ColorMgrTest::SetUp();
        fonts.host.fontContext = SVGZygPortStatics::WynCreateFontContext();
        ASSERT_NE(fonts.host.fontContext, nullptr);
        port = std::make_unique<SVGZygPort>(pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
    }
    void TearDown() override
    {
        // The record holds references on its fonts and points at its text element, so it goes
        // before the document; the font context is deleted once record, port and document are
        // gone.
        record.reset();
        port.reset();
        fonts.document.reset();
        SVGZygPortStatics::WynDeleteFontContext(fonts.host.fontContext);
        ColorMgrTest::TearDown();
    }

    SVGDrawTextContainerElement* load(const std::string& text)
    {
        fonts.load(text);
        // Null when there is no element t or it is not a text container.
        return dynamic_cast<SVGDrawTextContainerElement*>(
            fonts.document->getElementById(XPString("t")));
    }

    // The marked pixels, and how many of them lie outside the rectangle.
    std::pair<int, int> marked(int left, int top, int right, int bottom)
    {
        int inside = 0, outside = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Partly covered edge pixels fall below 255 too and count as marked.
                if (rgba(pixels, x, y)[0] == 255)
                    continue;
                const bool in = x >= left && x < right && y >= top && y < bottom;
                (in ? inside : outside)++;
            }
        }
        // The first number leaves out the pixels counted in the second.
        return {inside, outside};
    }

    fonttest::FontDocument fonts;
    graphicstest::HostPixels pixels{graphicstest::kARGB, kSize, kSize, 0xFF};
    std::unique_ptr<SVGZygPort> port;
    std::unique_ptr<SVGTextDrawRecord> record;
    CTextParentTree tree;
};

TEST_F(FontaneDrawRecord, TheRecordShowsItsGlyphsUprightAtTheirPlace)
{
    SVGDrawTextContainerElement* text =
        load("<text id='t' x='10' y='60' font-family='DejaVu Sans' font-size='40'>I</text>");
    ASSERT_NE(text, nullptr);
    // The caller owns the returned record; the tree filled here is passed on to Show.
    record.reset(text->createDrawRecord(port.get(), tree, nullptr));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->owner, text);
    ASSERT_EQ(record->spanRecords.count(), 1);
    const _SVGFloatTextRecord* run = record->spanRecords[0].graphicsRecord;
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->strikes[0].x, 10);
    EXPECT_EQ(run->strikes[0].y, 60);

    const SVGTextFillAndStrokeImpl policy(text);
    port->Show(run, tree, &policy);
    EXPECT_FALSE(port->drawingFailed());
    // A capital stands on the baseline, about 0.73 em high, within its
    // advance from x.
    const auto [inside, outside] = marked(10, 60 - 31, 10 + 16, 61);
    // At size 40 the capital is about 29 pixels high, so its top lies near row 31; the box covers
    // rows 29 to 60 and columns 10 to 25. A glyph drawn upside down would hang below the baseline
    // and be counted outside.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(FontaneDrawRecord, TextThatLaysOutToNothingHasNoRecord)
{
    SVGDrawTextContainerElement* text = load("<text id='t' font-family='DejaVu Sans'> </text>");
    ASSERT_NE(text, nullptr);
    // The lone space is stripped by default white-space handling, and with no characters left
    // createDrawRecord deletes its record and returns null.
    record.reset(text->createDrawRecord(port.get(), tree, nullptr));
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(text->getLayoutText().unicodeLength(), 0u);
}

} // namespace
