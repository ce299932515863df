// What the tests of the graphics-manager port share: the maker's libraries
// of a test directory with the colour manager's factory, host pixels with
// a raster port over them, and short forms of device rectangles.
#ifndef ZYG_PORT_TEST_SUPPORT_H
#define ZYG_PORT_TEST_SUPPORT_H

#include <array>
#include <cstdlib>

#include "ColorMgrTestSupport.h"
#include "SVGZygPort.h"
#include "ZygRasterTestSupport.h"

namespace rendertest {

inline void expectRect(const SVGInt16Rect& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// The 3 x 3 pixels around a device point, as hit tests ask.
inline SVGInt16Rect around(int x, int y)
{
    return SVGInt16Rect(int16_t(x - 1), int16_t(y - 1), int16_t(x + 1), int16_t(y + 1));
}

inline SVGMatrix matrixOf(SVGPort& port)
{
    SVGMatrix m = SVGMatrix::identity;
    port.GetMatrix(&m);
    return m;
}

// A pixel as (red, green, blue, alpha).
using Rgba = std::array<int, 4>;
inline const Rgba kWhite = {255, 255, 255, 255};
inline const Rgba kRed = {255, 0, 0, 255};

// A pixel of A, R, G, B bytes.
inline Rgba rgba(graphicstest::HostPixels& pixels, int x, int y)
{
    const uint8_t* p = pixels.at(x, y);
    return {p[1], p[2], p[3], p[0]};
}

// Whether each channel lies within tolerance of the one expected.
inline ::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance)
{
    for (size_t i = 0; i < 4; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", "
                   << actual[3] << ") is not within " << tolerance << " of (" << expected[0]
                   << ", " << expected[1] << ", " << expected[2] << ", " << expected[3] << ")";
    }
    return ::testing::AssertionSuccess();
}

// Replaces one method of every image port's shared method table while it
// lives, with a function of the test's that may call the original.
template <class Method>
class PortMethodSwap {
public:
    PortMethodSwap(const CZygRasterPort& port, Method _t_ZygPortInterface::*slot, Method spy)
        : m_methods(const_cast<_t_ZygPortInterface*>(port.getMethods())), m_slot(slot),
          m_original(m_methods->*slot)
    {
        m_methods->*slot = spy;
    }
    ~PortMethodSwap() { m_methods->*m_slot = m_original; }
    PortMethodSwap(const PortMethodSwap&) = delete;
    PortMethodSwap& operator=(const PortMethodSwap&) = delete;

    Method original() const { return m_original; }

private:
    _t_ZygPortInterface* m_methods;
    Method _t_ZygPortInterface::*m_slot;
    Method m_original;
};

// A port over 100 x 100 pixels of the test's own (A, R, G, B, opaque white
// at first) with the maker's libraries of "zyg/".
class HostPortTest : public ColorMgrTest {
protected:
    HostPortTest() : ColorMgrTest("zyg/") {}

    void SetUp() override
    {
        ColorMgrTest::SetUp();
        m_port = new SVGZygPort(m_pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
    }

    void TearDown() override
    {
        delete m_port;
        ColorMgrTest::TearDown();
    }

    graphicstest::HostPixels m_pixels{graphicstest::kARGB, 100, 100, 0xFF};
    SVGZygPort* m_port = nullptr;
};

} // namespace rendertest

#endif // ZYG_PORT_TEST_SUPPORT_H
