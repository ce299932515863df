// What the filter tests share: documents of the structure, shape and
// filter elements drawn into 100 x 100 white host pixels, and a probe
// primitive (standing in for feOffset) that passes its input on and keeps
// a copy of what it read. Header only: no part of the library.
#ifndef FILTER_TEST_SUPPORT_H
#define FILTER_TEST_SUPPORT_H

#include <array>
#include <string>
#include <vector>

#include "SVGDrawFilterElement.h"
#include "SVGDrawfeNodeElement.h"
#include "SVGFilterElementMakers.h"
#include "SVGStructureElementMakers.h"
#include "ShapeTestSupport.h"

namespace filtertest {

using Pixel = std::array<int, 4>; // A, R, G, B

// Reads its input plain, in the colour space of its
// color-interpolation-filters, and hands it on unchanged.
class ProbeElement : public SVGDrawfeNodeOneInputElement {
public:
    static std::vector<unsigned char> s_seen;
    static int s_width;
    static int s_runs;
    // How often the graph asked the probe what it reads and whether it
    // reads the background.
    static long s_regionQueries;
    static long s_backgroundQueries;

    explicit ProbeElement(const SVGElementArguments& arguments)
        : SVGDrawfeNodeOneInputElement(arguments, 16, false, 0)
    {
    }
    ProbeElement(const ProbeElement& other) = default;
    XPNode* cloneNodeShallow() const override { return new ProbeElement(*this); }

    unsigned char* generateOutput() override
    {
        SVGDrawfeNode* input = getInput();
        if (!input)
            return nullptr;
        int alphaOnly = 0;
        unsigned char* pixels = input->getNodeOutput(false, getLinearRGB(), getPassRect(), alphaOnly);
        if (pixels && !owningFilter()->memory().isPlanning()) {
            s_seen.assign(pixels, pixels + getBufferSize());
            s_width = passWidth();
            ++s_runs;
        }
        return pixels;
    }
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override
    {
        ++s_regionQueries;
        if (SVGDrawfeNode* input = getInput())
            input->requestRegion(requested);
    }
    bool referencesBackgroundImage() override
    {
        ++s_backgroundQueries;
        return SVGDrawfeNodeOneInputElement::referencesBackgroundImage();
    }

    // The pixel the probe last read at (x, y) of its pass.
    static Pixel seenAt(int x, int y)
    {
        const size_t at = (size_t(y) * size_t(s_width) + size_t(x)) * 4;
        if (s_width <= 0 || at + 4 > s_seen.size())
            return {-1, -1, -1, -1};
        return {s_seen[at], s_seen[at + 1], s_seen[at + 2], s_seen[at + 3]};
    }
};
inline std::vector<unsigned char> ProbeElement::s_seen;
inline int ProbeElement::s_width = 0;
inline int ProbeElement::s_runs = 0;
inline long ProbeElement::s_regionQueries = 0;
inline long ProbeElement::s_backgroundQueries = 0;

class FilterDrawingTest : public rendertest::ShapePortTest {
protected:
    void SetUp() override
    {
        ShapePortTest::SetUp();
        SVGRegisterStructureElementMakers();
        SVGRegisterFilterElementMakers();
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawfeOffsetElement,
                                [](const SVGElementArguments& a) -> SVGElementImpl* {
                                    return new ProbeElement(a);
                                });
        m_shapes.context.viewRect = SVGRectangle{0, 0, 100, 100};
        ProbeElement::s_seen.clear();
        ProbeElement::s_width = 0;
        ProbeElement::s_runs = 0;
        ProbeElement::s_regionQueries = 0;
        ProbeElement::s_backgroundQueries = 0;
    }
    void TearDown() override
    {
        ShapePortTest::TearDown();
        SVGUnregisterFilterElementMakers();
        SVGUnregisterStructureElementMakers();
        CFilterMemory::setPoolLimitForTesting(0);
    }

    SVGDrawDocument& document() { return *m_shapes.document; }
    SVGElementImpl* byId(const char* id) { return m_shapes.byId(id); }
    template <class T>
    T* as(const char* id)
    {
        return dynamic_cast<T*>(byId(id));
    }

    // Loads the body into a root svg of 100 x 100, lays it out and draws it.
    void drawDocument(const std::string& body)
    {
        ASSERT_TRUE(m_shapes.load(body, "width='100' height='100'"));
        ASSERT_NE(document().getDrawDocumentElement(), nullptr);
        redraw();
    }
    void redraw()
    {
        m_pixels.setAll({255, 255, 255, 255});
        document().doLayout(m_port, nullptr, kAnimatedValues, 3);
        document().draw(m_port, kAnimatedValues);
    }
    bool sawOutOfMemory() const
    {
        for (const auto& status : m_shapes.context.statuses) {
            if (status.text == "out of memory" && status.priority == 5)
                return true;
        }
        return false;
    }
    bool isWhite(int x, int y) { return at(x, y) == rendertest::kWhite; }
    bool isRed(int x, int y) { return at(x, y) == rendertest::kRed; }
};

} // namespace filtertest

#endif // FILTER_TEST_SUPPORT_H
