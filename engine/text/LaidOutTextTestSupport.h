// What the tests of placed text share: a text element "t" of a document
// laid out in the fake font of LayoutTestSupport.h (every glyph one em
// wide, identifier = character code), its glyphs then located and its
// graphics records made, on a port that records what it is asked to draw.
// Header only: no part of the library.
#ifndef LAID_OUT_TEXT_TEST_SUPPORT_H
#define LAID_OUT_TEXT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "LoadedDocumentTestSupport.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGPortTestSupport.h"
#include "SVGShapeElementMakers.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextElementMakers.h"
#include "SVGTextFontRecords.h"
#include "SVGTextRecord.h"

namespace layouttest {

// Keeps the paths it fills and strokes (each a list of points, its
// operations counted) and the layout bounds it is asked for.
class RecordingPort : public svgtest::TestPort {
public:
    struct Point {
        float x, y;
    };
    struct Painted {
        bool stroke;
        std::vector<Point> points;
        bool closed;
    };

    void NewPath() override
    {
        m_path.clear();
        m_closed = false;
    }
    void MoveTo(float x, float y) override { m_path.push_back({x, y}); }
    void LineTo(float x, float y) override { m_path.push_back({x, y}); }
    void ClosePath() override { m_closed = true; }
    void Fill() override { painted.push_back({false, m_path, m_closed}); }
    void Stroke() override { painted.push_back({true, m_path, m_closed}); }
    void SetLineWidth(float width) override { lineWidth = width; }
    // The bounds of the current path: its points, a stroke widened by the
    // line width in every direction.
    void CurrentFillBounds(SVGInt16Rect& out, bool) override { out = boundsOfPath(0); }
    void CurrentStrokeBounds(SVGInt16Rect& out) override { out = boundsOfPath(lineWidth / 2); }
    bool isImport() override { return exporting; }

    std::vector<Painted> painted;
    float lineWidth = 1;
    bool exporting = false;

private:
    SVGInt16Rect boundsOfPath(float grow) const
    {
        SVGInt16Rect bounds;
        bounds.makeEmpty();
        if (m_path.empty())
            return bounds;
        float left = m_path[0].x, top = m_path[0].y, right = left, bottom = top;
        for (const Point& p : m_path) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
        return SVGInt16Rect(int16_t(std::floor(left - grow)), int16_t(std::floor(top - grow)),
                            int16_t(std::ceil(right + grow)), int16_t(std::ceil(bottom + grow)));
    }

    std::vector<Point> m_path;
    bool m_closed = false;
};

// Texts in the family "Fake" at size 10 are set in the fake font: the
// record starts with a font record for it (and, with `italic`, for an
// italic request the upright font answers), so layout asks no font
// manager.
class LaidOutTextTest : public svgtest::LoadedDocumentTest {
protected:
    static void SetUpTestSuite()
    {
        SVGRegisterShapeElementMakers();
        SVGRegisterTextElementMakers();
    }
    static void TearDownTestSuite()
    {
        SVGUnregisterTextElementMakers();
        SVGUnregisterShapeElementMakers();
    }

    void SetUp() override { font = new FakeFont(); }
    void TearDown() override
    {
        record.reset();
        font->release();
    }

    void addFontRecord(SVGFontStyle style)
    {
        SVGTextFontRequest request;
        request.family = XPString("Fake");
        request.size = 10;
        request.properties.style = style;
        font->addRef();
        ASSERT_GE(SVGTextFontRecords::append(*record, request, font), 0);
    }

    // Lays out the text element "t" of the body, locates its glyphs and
    // makes its graphics records.
    bool layOut(const std::string& body, bool italic = false)
    {
        record = std::make_unique<SVGTextDrawRecord>();
        tree.freeTree();
        load(body);
        text = dynamic_cast<SVGDrawTextContainerElement*>(byId("t"));
        EXPECT_NE(text, nullptr);
        if (!text)
            return false;
        addFontRecord(italic ? kSVGFontStyleItalic : kSVGFontStyleNormal);
        if (!text->doTextLineLayout(nullptr, record.get(), nullptr, tree))
            return false;
        text->calculateLocations(&port, record.get(), tree);
        text->makeZygTextRecords(&port, record.get(), tree);
        return true;
    }

    const SVGTextSpanRecord& span(int32_t index) const { return record->spanRecords[index]; }
    const _SVGStrike& strike(int32_t index) const { return record->strikes[index]; }

    RecordingPort port;
    FakeFont* font = nullptr;
    std::unique_ptr<SVGTextDrawRecord> record;
    CTextParentTree tree;
    SVGDrawTextContainerElement* text = nullptr;
};

inline std::string fakeText(const std::string& attributes, const std::string& content)
{
    return "<text id=\"t\" font-family=\"Fake\" font-size=\"10\" " + attributes + ">" + content +
           "</text>";
}

} // namespace layouttest

#endif // LAID_OUT_TEXT_TEST_SUPPORT_H
