// What the tests of the graphics-manager port share: the maker's libraries
// of a test directory with the colour manager's factory, host pixels with
// a raster port over them, and short forms of device rectangles.
#ifndef ZYG_PORT_TEST_SUPPORT_H
#define ZYG_PORT_TEST_SUPPORT_H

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
