// What the shape tests share: documents read from SVG text with the shape
// classes registered, shapes that keep their runs in a cache of the
// test's, and a graphics-manager port over host pixels that counts what it
// is asked and can play an import port. Header only: no part of the
// library.
#ifndef SHAPE_TEST_SUPPORT_H
#define SHAPE_TEST_SUPPORT_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DrawUtils.h"
#include "RecordingSVGContext.h"
#include "SVGCache.h"
#include "SVGDrawDocument.h"
#include "SVGDrawRectElement.h"
#include "SVGReferenceElementMakers.h"
#include "SVGShapeElementMakers.h"
#include "SVGStructureElementMakers.h"
#include "SVGTestTables.h"
#include "UDirectoryEntry.h"
#include "ZygPortTestSupport.h"

namespace rendertest {

// Documents of shapes read from the body of an svg element.
class ShapeDocument {
public:
    // The element makers are registered outside this object and have to be in place before load,
    // as the parser makes the shapes through them.
    ShapeDocument()
    {
        svgtest::buildLibraryTables();
        UDirectoryEntry::installOperations();
        DrawUtils::installOperations();
        SVGRegisterShapeElementMakers();
        SVGRegisterReferenceElementMakers();
        SVGRegisterStructureElementMakers();
    }

    // The root's attributes beyond its namespaces may be given.
    ::testing::AssertionResult load(const std::string& body, const std::string& rootAttributes = "")
    {
        // The old document goes before the new one is made on the same context, and
        // context.document is then pointed at the new one. Elements from an earlier load are gone
        // after this.
        document.reset();
        document = std::make_unique<SVGDrawDocument>(&context);
        context.document = document.get();
        const std::string text =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            + rootAttributes + ">" + body + "</svg>";
        // The text goes in as one piece that is not the last, then an empty piece marks the end.
        // The chain stops at the first step that fails, and load then reports the body.
        if (!document->createParser()
            || !document->parse(text.data(), static_cast<int>(text.size()), false)
            || !document->parse(text.data(), 0, true))
            return ::testing::AssertionFailure() << body;
        return ::testing::AssertionSuccess();
    }

    SVGElementImpl* byId(const char* id) const
    {
        return SVGElementImpl::toSVGElementImpl(document->getElementById(XPString(id)));
    }
    template <class T>
    T* shape(const char* id) const
    {
        return dynamic_cast<T*>(byId(id));
    }

    // Declared before the document, which is given a pointer to it, so that it is destroyed after
    // the document.
    svgtest::RecordingSVGContext context;
    std::unique_ptr<SVGDrawDocument> document;
};

// A rect whose runs and paints go into the test's cache.
class CachedRect : public SVGDrawRectElement {
public:
    // Static because a maker gets only the element's arguments and cannot be handed a cache. Null
    // until cacheRects sets it.
    static SVGCache* s_cache;
    using SVGDrawRectElement::SVGDrawRectElement;
    CachedRect(const CachedRect& other) = default;
    // A clone has to stay a CachedRect, or its items would miss the test's cache.
    XPNode* cloneNodeShallow() const override { return new CachedRect(*this); }
    SVGCache* getSVGCache() const override { return s_cache; }
};
inline SVGCache* CachedRect::s_cache = nullptr;

// Counts the calls of interest and, as an import port, logs its callbacks.
class CountingZygPort : public SVGZygPort {
public:
    using SVGZygPort::SVGZygPort;

    // The key is the full noted text, arguments included, as in "beginRectElement 1 2 3 4". A call
    // never noted counts as 0, and looking it up adds no entry.
    int count(const std::string& call) const
    {
        const auto found = calls.find(call);
        return found == calls.end() ? 0 : found->second;
    }
    // Lets a test count from a later point. The last dash settings and the import switches are
    // kept.
    void forget()
    {
        calls.clear();
        log.clear();
        alphas.clear();
        options.clear();
        groupOpacities.clear();
    }

    // The drawing overrides note the call first and then run the real one, so drawing still
    // happens and any overridden method the base calls in turn is logged after its caller.
    void NewPath() override
    {
        note("NewPath");
        SVGZygPort::NewPath();
    }
    void Fill() override
    {
        note("Fill");
        SVGZygPort::Fill();
    }
    void EOFill() override
    {
        note("EOFill");
        SVGZygPort::EOFill();
    }
    void Stroke() override
    {
        note("Stroke");
        SVGZygPort::Stroke();
    }
    bool RunFill(SVGCachedZygRun* run) override
    {
        note("RunFill");
        return SVGZygPort::RunFill(run);
    }
    // SetAlpha, SetPortOptions and SetLineDash keep their values but enter neither the log nor the
    // counts.
    void SetAlpha(float alpha, bool flag) override
    {
        alphas.push_back(alpha);
        SVGZygPort::SetAlpha(alpha, flag);
    }
    unsigned long SetPortOptions(unsigned long value) override
    {
        options.push_back(value);
        return SVGZygPort::SetPortOptions(value);
    }
    void SetLineDash(float offset, unsigned long count, const float* lengths) override
    {
        dashOffset = offset;
        // With null lengths both ends of the range are null and the list becomes empty, whatever
        // the count says; the count is kept apart for that.
        dashes.assign(lengths, lengths ? lengths + count : lengths);
        dashCount = count;
        SVGZygPort::SetLineDash(offset, count, lengths);
    }
    void StartTransparencyGroup(const SVGInt16Rect* bounds, bool isolated, bool knockout,
                                float opacity, float second, SVGBlendingMode mode,
                                SVGColorInterpolation interpolation) override
    {
        note("StartTransparencyGroup");
        groupOpacities.push_back(opacity);
        SVGZygPort::StartTransparencyGroup(bounds, isolated, knockout, opacity, second, mode,
                                           interpolation);
    }
    void EndTransparencyGroup() override
    {
        note("EndTransparencyGroup");
        SVGZygPort::EndTransparencyGroup();
    }
    SVGPort* beginPattern(const SVGMatrix& matrix, const SVGRectangle& tile,
                          const SVGRectangle& content) override
    {
        note("beginPattern");
        return SVGZygPort::beginPattern(matrix, tile, content);
    }
    // Noted but not passed to the base, unlike the drawing calls; the number in the key is the
    // enum's value.
    void SetVisibility(SVGCSSVisibility visibility) override
    {
        note("SetVisibility(" + std::to_string(int(visibility)) + ")");
    }
    bool InFill(SVGInt16Rect* rect) override
    {
        note("InFill");
        return SVGZygPort::InFill(rect);
    }
    bool InStroke(SVGInt16Rect* rect) override
    {
        note("InStroke");
        return SVGZygPort::InStroke(rect);
    }
    bool InRun(SVGCachedZygRun* run, SVGInt16Rect* rect) override
    {
        note("InRun");
        return SVGZygPort::InRun(run, rect);
    }

    // This switch and the next are off at first, so the port does not play an import port until a
    // test sets them.
    bool isImport() override { return import; }
    bool canDoRectElement() override { return takesRects; }
    // Coordinates are cut toward zero for the log: 10.9 is noted as 10. The callback answers 0 and
    // draws nothing.
    int beginRectElement(const XPNode*, float x, float y, float width, float height) override
    {
        note("beginRectElement " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " "
             + std::to_string(int(width)) + " " + std::to_string(int(height)));
        return 0;
    }
    void endRectElement() override { note("endRectElement"); }
    int beginUnknownElement(const XPNode*) override
    {
        note("beginUnknownElement");
        return 0;
    }
    void endUnknownElement() override { note("endUnknownElement"); }
    int beginMarkerElement(const XPNode*, int, float, float, float, float, float,
                           const SVGRectangle&, SVGPreserveAspectRatioAlign, SVGMeetMode) override
    {
        note("beginMarkerElement");
        return 0;
    }
    void endMarkerElement() override { note("endMarkerElement"); }
    int beginLinearGradientElement(const XPNode*, SVGGradientUnits, float, float, float, float,
                                   const SVGMatrix&, SVGSpreadMethod) override
    {
        note("beginLinearGradientElement");
        return 0;
    }
    void endLinearGradientElement() override { note("endLinearGradientElement"); }
    int beginGradientStopElement(const XPNode*, float offset, const SVGColor&, float) override
    {
        // std::to_string writes six decimals, so an offset of 0.5 is logged as 0.500000.
        note("beginGradientStopElement " + std::to_string(offset));
        return 0;
    }
    void endGradientStopElement() override { note("endGradientStopElement"); }

    bool import = false;
    bool takesRects = false;
    std::map<std::string, int> calls;
    std::vector<std::string> log;
    std::vector<float> alphas;
    std::vector<unsigned long> options;
    std::vector<float> groupOpacities;
    // The offset and count start at values other than 0, so a test can tell a SetLineDash of
    // offset 0 and count 0 from no call at all.
    float dashOffset = -1;
    unsigned long dashCount = 99;
    std::vector<float> dashes;

private:
    void note(const std::string& call)
    {
        ++calls[call];
        log.push_back(call);
    }
};

// A recording port over 100 x 100 white host pixels, clipped to them, and
// a document to draw from.
class ShapePortTest : public HostPortTest {
protected:
    void SetUp() override
    {
        HostPortTest::SetUp();
        // The base's port is replaced by the recorder. m_port and m_recorder then point at one
        // object, so only one of them may be deleted.
        delete m_port;
        m_recorder = new CountingZygPort(m_pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
        m_port = m_recorder;
        m_port->setClipRect(SVGInt16Rect(0, 0, 100, 100));
    }

    void TearDown() override
    {
        // The document goes first, while the port, the context and the rects' cache still exist.
        // The makers are then registered anew to undo cacheRects, and the static pointer is
        // cleared because m_cache dies with this fixture while the pointer lives on.
        m_shapes.document.reset();
        SVGRegisterShapeElementMakers();
        CachedRect::s_cache = nullptr;
        HostPortTest::TearDown();
    }

    // Rects made from here on keep their items in the test's cache.
    void cacheRects()
    {
        CachedRect::s_cache = &m_cache;
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawRectElement,
                                [](const SVGElementArguments& a) -> SVGElementImpl* {
                                    return new CachedRect(a);
                                });
    }

    // Loads the body and draws the element of the id.
    SVGElementImpl* draw(const std::string& body, const char* id = "s")
    {
        // A failure is recorded without stopping the test, and a missing element is returned as
        // null without being drawn, so callers that use the result must allow for null.
        EXPECT_TRUE(m_shapes.load(body));
        SVGElementImpl* element = m_shapes.byId(id);
        EXPECT_NE(element, nullptr) << body;
        if (element)
            element->draw(m_port, kAnimatedValues);
        return element;
    }

    std::array<int, 4> at(int x, int y) { return rgba(m_pixels, x, y); }

    // Declared before m_shapes, so the cache is destroyed after the document and its shapes.
    SVGCache m_cache{1 << 24, 1 << 23};
    ShapeDocument m_shapes;
    CountingZygPort* m_recorder = nullptr;
};

} // namespace rendertest

#endif // SHAPE_TEST_SUPPORT_H
