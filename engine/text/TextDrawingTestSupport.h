// A fixture for tests that draw text documents through libZyg in the test
// fonts only (whatever the machine has installed): the element makers a
// text document needs, a font-engine context for the document, and a
// 100 x 100 ARGB picture drawn by a port of type Port.
#ifndef TEXT_DRAWING_TEST_SUPPORT_H
#define TEXT_DRAWING_TEST_SUPPORT_H

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "ColorMgrTestSupport.h"
#include "DrawUtils.h"
#include "FontManagerTestSupport.h"
#include "SVGReferenceElementMakers.h"
#include "SVGShapeElementMakers.h"
#include "SVGStructureElementMakers.h"
#include "SVGTextElementMakers.h"
#include "SVGZygPort.h"
#include "UDirectoryEntry.h"
#include "ZygRasterTestSupport.h"

namespace texttest {

template <class Port = SVGZygPort>
class TextDrawingTest : public rendertest::ColorMgrTest {
protected:
    TextDrawingTest() : ColorMgrTest("fontane/") {}

    static void SetUpTestSuite()
    {
        setenv("FONTCONFIG_FILE", TEST_FONTS_CONF, 1);
        UDirectoryEntry::installOperations();
        DrawUtils::installOperations();
        SVGRegisterStructureElementMakers();
        SVGRegisterShapeElementMakers();
        SVGRegisterReferenceElementMakers();
        SVGRegisterTextElementMakers();
    }
    static void TearDownTestSuite()
    {
        SVGUnregisterTextElementMakers();
        SVGUnregisterReferenceElementMakers();
        SVGUnregisterShapeElementMakers();
        SVGUnregisterStructureElementMakers();
    }

    void SetUp() override
    {
        ColorMgrTest::SetUp();
        m_context = SVGZygPortStatics::WynCreateFontContext();
        ASSERT_NE(m_context, nullptr);
        fonts.host.fontContext = m_context;
        port = std::make_unique<Port>(pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
        port->setClipRect(SVGInt16Rect(0, 0, 100, 100));
    }
    void TearDown() override
    {
        fonts.document.reset();
        port.reset();
        SVGZygPortStatics::WynDeleteFontContext(m_context);
        ColorMgrTest::TearDown();
    }

    void* m_context = nullptr;
    fonttest::FontDocument fonts;
    graphicstest::HostPixels pixels{graphicstest::kARGB, 100, 100, 0xFF};
    std::unique_ptr<Port> port;
};

} // namespace texttest

#endif // TEXT_DRAWING_TEST_SUPPORT_H
