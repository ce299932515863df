/*
 * Prints small SVG documents to PNG and checks what comes out: pixels read back, colour type,
 * permissions, and the files left in the directory. Folder gives a test a private directory, and
 * RecordingPNGRenderer keeps the answer for each band and the progress reports, so that a test can
 * tell where a print stopped. Several tests also check that the document has its host context back
 * after the print, whether the print succeeded or not.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "PNGTestSupport.h"
#include "PrintTestSupport.h"
#include "SVGPNGRenderer.h"

using printtest::PrintTest;

namespace {

// The sampled points follow from these shapes. The rect covers x 10 to 110 and y 10 to 60, the
// circle x 120 to 180 and y 30 to 90, so the points (2, 2) and (199, 99) lie outside both.
const char kPicture[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
    "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/>"
    "<stop offset=\"1\" stop-color=\"blue\"/></linearGradient>"
    "<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" fill=\"url(#g)\"/>"
    "<circle cx=\"150\" cy=\"60\" r=\"30\" fill=\"green\" fill-opacity=\"0.5\"/></svg>";

// A folder of its own under the temporary directory, removed with what
// it holds.
class Folder {
public:
    Folder()
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/pngrenderer.XXXXXX";
        m_path = mkdtemp(name) ? name : "";
    }
    ~Folder()
    {
        // entries() returns a finished copy, so unlinking does not disturb a directory that is
        // still being read. The files go first because rmdir removes only an empty directory.
        for (const std::string& entry : entries())
            unlink((m_path + "/" + entry).c_str());
        rmdir(m_path.c_str());
    }
    std::string file(const char* name) const { return m_path + "/" + name; }
    std::set<std::string> entries() const
    {
        // A set makes the comparison independent of the order in which readdir returns the names.
        std::set<std::string> names;
        if (DIR* directory = opendir(m_path.c_str())) {
            while (dirent* entry = readdir(directory))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.insert(entry->d_name);
            closedir(directory);
        }
        return names;
    }

private:
    std::string m_path;
};

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The renderer's loop, recorded.
class RecordingPNGRenderer : public SVGPNGRenderer {
public:
    using SVGPNGRenderer::SVGPNGRenderer;
    bool sendTileToPrinter(int x, int y, int width, int height) override
    {
        // One entry is added for each band offered, so an empty list means that the print never
        // got as far as a band.
        answers.push_back(SVGPNGRenderer::sendTileToPrinter(x, y, width, height));
        return answers.back();
    }
    void reportProgress(int percent) override { progress.push_back(percent); }
    std::vector<bool> answers;
    std::vector<int> progress;
};

} // namespace

TEST_F(PrintTest, SaveToFileWritesATransparentRGBAPicture)
{
    ASSERT_TRUE(load(kPicture));
    Folder folder;
    const std::string path = folder.file("out.png");
    // A fixed mask makes the permission check below independent of who runs the test: 0666 without
    // 022 is 0644. The old mask is put back right after the print.
    const mode_t mask = umask(022);
    EXPECT_TRUE(SVGPNGRenderer::saveToFile(path.c_str(), document.get(), 200, 100, 96, 96));
    umask(mask);

    const pngtest::ReadPNG png = pngtest::readPNG(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 200u);
    EXPECT_EQ(png.height, 100u);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.texts.at("Generator"), "Kelvo Vistane");
    ASSERT_TRUE(png.hasSignificantBits);
    EXPECT_EQ(png.significantBits.red, 8);
    EXPECT_EQ(png.significantBits.green, 8);
    EXPECT_EQ(png.significantBits.blue, 8);
    EXPECT_EQ(png.significantBits.alpha, 8);
    // Transparent outside the shapes; the gradient runs red to blue.
    EXPECT_EQ(png.at(2, 2)[3], 0);
    // The centre of pixel 12 is 2.5 units into a gradient 100 units wide, so red is still about
    // 249 and blue about 6. Pixel 107 mirrors this at the blue end.
    EXPECT_GT(png.at(12, 30)[0], 200);
    EXPECT_LT(png.at(12, 30)[2], 50);
    EXPECT_GT(png.at(107, 30)[2], 200);
    EXPECT_EQ(png.at(107, 30)[3], 255);
    // Half-transparent green.
    EXPECT_NEAR(png.at(150, 80)[3], 128, 1);
    // The keyword green is 0, 128, 0. PNG stores colour not multiplied by alpha, so the channel
    // stays 128 at half opacity instead of dropping to 64.
    EXPECT_EQ(png.at(150, 80)[1], 128);
    // The permissions of any new file, and nothing else left behind.
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"out.png"}));
    // The document has its host back and lays out again for it.
    EXPECT_EQ(document->getSVGContext(), &host);
}

TEST_F(PrintTest, ABackgroundColourGivesAnOpaqueRGBPicture)
{
    ASSERT_TRUE(load(kPicture));
    Folder folder;
    const std::string path = folder.file("framed.png");
    // The renderer keeps only a pointer to the background colour, so the colour has to outlive it.
    const SVGColor yellow(1.0f, 1.0f, 0.0f);
    ZoomAndPanInfo zoom = printtest::unzoomed();
    {
        SVGPNGRenderer renderer(path.c_str(), &yellow, document.get(), 200, 100, 96, 96, zoom, 96);
        renderer.print(false);
        EXPECT_TRUE(renderer.written());
    }
    const pngtest::ReadPNG png = pngtest::readPNG(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png.width, 200u);
    // The file holds three channels, and the fourth value compared here is the opaque alpha that
    // the reader supplies.
    const unsigned char* corner = png.at(2, 2);
    EXPECT_EQ(std::vector<int>(corner, corner + 4), (std::vector<int>{255, 255, 0, 255}));
    // The last pixel of the 200 x 100 page shows that the fill reaches the final row and column.
    const unsigned char* lastRow = png.at(199, 99);
    EXPECT_EQ(std::vector<int>(lastRow, lastRow + 4), (std::vector<int>{255, 255, 0, 255}));
}

TEST_F(PrintTest, TargetsThatCannotBeWrittenLeaveNothing)
{
    ASSERT_TRUE(load(kPicture));
    Folder folder;
    // A missing directory, and one where nothing can be made (whoever
    // runs the test).
    EXPECT_FALSE(SVGPNGRenderer::saveToFile(folder.file("absent/out.png").c_str(), document.get(),
                                            200, 100, 96, 96));
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_FALSE(SVGPNGRenderer::saveToFile("/proc/self/out.png", document.get(), 200, 100, 96, 96));
    EXPECT_NE(access("/proc/self/out.png", F_OK), 0);

    // A renderer without output prints nothing.
    RecordingPNGRenderer nowhere(folder.file("absent/out.png").c_str(), nullptr, document.get(),
                                 200, 100, 96, 96, printtest::unzoomed(), 96);
    nowhere.print(false);
    // Without a stream init() makes no libpng structures, so startTiles() answers false and no
    // band is offered.
    EXPECT_TRUE(nowhere.answers.empty());
    EXPECT_FALSE(nowhere.written());
    EXPECT_EQ(document->getSVGContext(), &host);
}

TEST_F(PrintTest, AFailingStreamStopsThePrint)
{
    ASSERT_TRUE(load(kPicture));
    // Linux's /dev/full can be opened, but writes to it fail as on a full disk.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    {
        RecordingPNGRenderer renderer(full, nullptr, document.get(), 200, 100, 96, 96,
                                      printtest::unzoomed(), 96);
        renderer.print(false);
        // stdio may buffer the band's bytes, so the error can stay hidden until writeRows()
        // flushes the stream. The flush comes before the band is answered, which makes the first
        // answer false, and no progress is reported after it.
        EXPECT_EQ(renderer.answers, (std::vector<bool>{false}));
        EXPECT_TRUE(renderer.progress.empty());
        EXPECT_FALSE(renderer.written());
    }
    // The renderer does not close a stream it was given, so the test closes it once the renderer
    // is gone.
    std::fclose(full);
    EXPECT_EQ(document->getSVGContext(), &host);
}

TEST_F(PrintTest, AnExistingFileOrLinkIsReplacedWhole)
{
    ASSERT_TRUE(load(kPicture));
    Folder folder;
    const std::string path = folder.file("out.png");
    // The old content, 1048576 bytes, is far larger than the picture, so any of it left behind
    // would show in the size.
    writeFile(path, std::string(1 << 20, 'x'));
    ASSERT_TRUE(SVGPNGRenderer::saveToFile(path.c_str(), document.get(), 200, 100, 96, 96));
    EXPECT_LT(contents(path).size(), size_t(1 << 20));
    EXPECT_TRUE(pngtest::readPNG(path).ok);

    // A link at the path is replaced by the picture; what it named stays.
    const std::string victim = folder.file("victim");
    const std::string link = folder.file("link.png");
    writeFile(victim, "keep");
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_TRUE(SVGPNGRenderer::saveToFile(link.c_str(), document.get(), 200, 100, 96, 96));
    struct stat status;
    // lstat looks at the entry itself. stat would follow a link and report a regular file even if
    // the link were still there.
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(contents(victim), "keep");
    EXPECT_TRUE(pngtest::readPNG(link).ok);
    // The exact set also shows that no temporary file stays behind.
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"out.png", "victim", "link.png"}));
}

TEST_F(PrintTest, ALargePageIsWrittenBandAfterBand)
{
    // 1000 x 1000 pixels make bands of 720 rows; the rect crosses the first
    // band's end.
    ASSERT_TRUE(load("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">"
                     "<rect x=\"100\" y=\"700\" width=\"800\" height=\"60\" fill=\"red\"/></svg>"));
    Folder folder;
    const std::string path = folder.file("large.png");
    // At 96 pixels per inch one unit is one pixel, so the rect fills rows 700 to 759.
    ASSERT_TRUE(SVGPNGRenderer::saveToFile(path.c_str(), document.get(), 1000, 1000, 96, 96));
    const pngtest::ReadPNG png = pngtest::readPNG(path);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.height, 1000u);
    // The first band holds rows 0 to 719 and the second the remaining 280. Rows 719 and 720 sit on
    // either side of the seam, where a lost or repeated row would show.
    for (const unsigned row : {700u, 719u, 720u, 759u}) {
        const unsigned char* pixel = png.at(500, row);
        EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{255, 0, 0, 255})) << row;
    }
    // Rows 699 and 760 are the nearest ones outside the rect, so a shift by a single row fails
    // here.
    for (const unsigned row : {699u, 760u, 999u})
        EXPECT_EQ(png.at(500, row)[3], 0) << row;
}

TEST_F(PrintTest, AFittedDocumentFillsThePage)
{
    // Percentage size with a view box: fitted to the page, whatever the
    // resolution; without, drawn at resolution / 96 pixels a unit.
    ASSERT_TRUE(load("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" "
                     "viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"blue\"/></svg>"));
    Folder folder;
    const std::string fitted = folder.file("fitted.png");
    // The view box's 10 units are stretched over 40 pixels, 4 pixels a unit, so even the last
    // pixel is blue.
    ASSERT_TRUE(SVGPNGRenderer::saveToFile(fitted.c_str(), document.get(), 40, 40, 96, 96));
    pngtest::ReadPNG png = pngtest::readPNG(fitted);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.at(39, 39)[2], 255);
    EXPECT_EQ(png.at(39, 39)[3], 255);

    ASSERT_TRUE(load("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                     "<rect width=\"10\" height=\"10\" fill=\"blue\"/></svg>"));
    const std::string doubled = folder.file("doubled.png");
    // 192 / 96 gives 2 pixels a unit, so the 10 unit rect ends at pixel 20: 19 is inside and 21 is
    // outside, although the page is 40 wide.
    ASSERT_TRUE(SVGPNGRenderer::saveToFile(doubled.c_str(), document.get(), 40, 40, 192, 192));
    png = pngtest::readPNG(doubled);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.at(19, 19)[3], 255);
    EXPECT_EQ(png.at(21, 21)[3], 0);
}
