// The engine's PNG export and the command-line renderer draw a document
// the same way: shapes, a gradient and text, saved through the print
// context, come out within one step of svgrender's picture in every
// channel of every pixel when both anti-alias with the same gamma. The
// export's own gamma is the view's (1.8) and svgrender's is 1, so
// saveToFile itself differs only in the coverage of edge pixels.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "GraphicsTestSupport.h"
#include "LibraryLoadSteps.h"
#include "PNGTestSupport.h"
#include "SVGContextAdapter.h"
#include "SVGDrawDocument.h"
#include "SVGPNGRenderer.h"

namespace {

const char kDocument[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
    "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"orange\"/>"
    "<stop offset=\"1\" stop-color=\"navy\" stop-opacity=\"0.5\"/></linearGradient>"
    "<rect x=\"4\" y=\"4\" width=\"120\" height=\"40\" rx=\"6\" fill=\"url(#g)\"/>"
    "<circle cx=\"160\" cy=\"50\" r=\"30\" fill=\"none\" stroke=\"green\" stroke-width=\"3\"/>"
    "<path d=\"M10 90 L60 55 L110 90 Z\" fill=\"purple\" fill-opacity=\"0.6\"/>"
    "<text x=\"20\" y=\"75\" font-size=\"18\" fill=\"black\">Kelvo 123</text></svg>";

// The document's own host: the fonts, and nothing else.
class Host : public SVGContextAdapter {
public:
    void* getFontContext() override { return fontContext; }
    SVGDocument* getDocument() override { return document; }
    void* fontContext = nullptr;
    SVGDocument* document = nullptr;
};

class PNGExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Both renderers see only the test fonts.
        setenv("FONTCONFIG_FILE", TEST_FONTS_CONF, 1);
    }
    void SetUp() override
    {
        char name[] = "/tmp/pngexport.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_folder = name;
        m_completed = runLibraryLoadSteps(gLibraryLoadSteps, gLibraryLoadStepCount);
        ASSERT_EQ(m_completed, gLibraryLoadStepCount);
        SVGZygPortStatics::registerVelmarFunctions(graphicstest::entryPointsOf("fontane/"));
        ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
        m_host.fontContext = SVGZygPortStatics::WynCreateFontContext();
        ASSERT_NE(m_host.fontContext, nullptr);
    }
    void TearDown() override
    {
        if (m_host.fontContext)
            SVGZygPortStatics::WynDeleteFontContext(m_host.fontContext);
        graphicstest::releaseEverything();
        runLibraryUnloadSteps(gLibraryLoadSteps, m_completed);
        for (const char* file : {"in.svg", "engine.png", "tool.png", "saved.png"})
            unlink((m_folder + "/" + file).c_str());
        rmdir(m_folder.c_str());
    }

    std::string m_folder;
    size_t m_completed = 0;
    Host m_host;
};

// Whether the pixel and its neighbours differ by at most a few steps: away
// from every edge, where the anti-aliasing gamma plays no part.
bool awayFromEdges(const pngtest::ReadPNG& png, unsigned x, unsigned y)
{
    constexpr int kFlat = 4;
    const unsigned char* centre = png.at(x, y);
    for (unsigned ny = y ? y - 1 : 0; ny <= y + 1 && ny < png.height; ++ny)
        for (unsigned nx = x ? x - 1 : 0; nx <= x + 1 && nx < png.width; ++nx)
            for (int channel = 0; channel < 4; ++channel)
                if (std::abs(int(png.at(nx, ny)[channel]) - int(centre[channel])) > kFlat)
                    return false;
    return true;
}

// The largest difference of two pictures of one size in any channel, with
// where it is; all pixels, or only those away from edges.
struct Difference {
    int worst = 0;
    unsigned x = 0;
    unsigned y = 0;
    int channel = 0;
};

Difference compare(const pngtest::ReadPNG& expected, const pngtest::ReadPNG& actual, bool edges)
{
    Difference result;
    for (unsigned y = 0; y < actual.height; ++y) {
        for (unsigned x = 0; x < actual.width; ++x) {
            if (!edges && !awayFromEdges(expected, x, y))
                continue;
            for (int channel = 0; channel < 4; ++channel) {
                const int difference =
                    std::abs(int(actual.at(x, y)[channel]) - int(expected.at(x, y)[channel]));
                if (difference > result.worst)
                    result = Difference{difference, x, y, channel};
            }
        }
    }
    return result;
}

::testing::AssertionResult within(const Difference& difference, int tolerance)
{
    if (difference.worst <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "off by " << difference.worst << " at " << difference.x
                                         << ", " << difference.y << " channel " << difference.channel;
}

} // namespace

TEST_F(PNGExportTest, TheExportMatchesTheCommandLineRenderer)
{
    const std::string in = m_folder + "/in.svg";
    std::ofstream(in) << kDocument;
    const std::string tool = m_folder + "/tool.png";
    const std::string command = std::string("'") + SVGRENDER_PATH + "' '" + in + "' '" + tool + "' 200 100";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string saved = m_folder + "/saved.png";
    const std::string engine = m_folder + "/engine.png";
    {
        SVGDrawDocument document(&m_host);
        m_host.document = &document;
        ASSERT_TRUE(document.createParser());
        ASSERT_TRUE(document.parse(kDocument, int(sizeof kDocument - 1), true));
        EXPECT_TRUE(SVGPNGRenderer::saveToFile(saved.c_str(), &document, 200, 100, 96, 96));
        // What saveToFile does, at svgrender's gamma.
        ZoomAndPanInfo zoom;
        zoom.viewWidth = 1000;
        zoom.viewHeight = 1000;
        zoom.fullScreen = true;
        SVGPNGRenderer renderer(engine.c_str(), nullptr, &document, 200, 100, 96, 96, zoom, 96);
        renderer.setAAGamma(1.0f);
        renderer.print(false);
        EXPECT_TRUE(renderer.written());
        m_host.document = nullptr;
    }

    const pngtest::ReadPNG expected = pngtest::readPNG(tool);
    const pngtest::ReadPNG actual = pngtest::readPNG(engine);
    const pngtest::ReadPNG savedPNG = pngtest::readPNG(saved);
    ASSERT_TRUE(expected.ok);
    ASSERT_TRUE(actual.ok);
    ASSERT_TRUE(savedPNG.ok);
    EXPECT_EQ(savedPNG.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(savedPNG.texts.at("Generator"), "Kelvo Vistane");
    for (const pngtest::ReadPNG* png : {&actual, &savedPNG}) {
        ASSERT_EQ(png->width, 200u);
        ASSERT_EQ(png->height, 100u);
    }
    // The text is there: dark opaque pixels where it runs.
    int textPixels = 0;
    for (unsigned y = 60; y < 80; ++y)
        for (unsigned x = 20; x < 110; ++x)
            textPixels += actual.at(x, y)[3] == 255 && actual.at(x, y)[0] < 60;
    EXPECT_GT(textPixels, 50);
    EXPECT_TRUE(within(compare(expected, actual, true), 1));
    EXPECT_TRUE(within(compare(expected, savedPNG, false), 1));
}
