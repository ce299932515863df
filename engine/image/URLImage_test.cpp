// The image cache: recognising a transfer by its first bytes, accounting
// it in the render cache, telling its observers once, sharing one image
// per absolute URL, and keeping an image alive and locked exactly as long
// as elements hold it.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "ExternalResourceObserver.h"
#include "HTChunk8.h"
#include "ImageElementTestSupport.h"
#include "ImageTestSupport.h"
#include "JPEGTestSupport.h"
#include "SVGCache.h"
#include "SVGImageObserver.h"
#include "SVGLeftOutContent.h"

namespace {

using imagetest::ImageDocument;
using imagetest::ImageHost;
using imagetest::text;
using imagetest::encodePNG;
using imagetest::GIFBuilder;
using imagetest::pngSpec;

// Hears an image's end and counts what it heard.
struct CountingImageObserver : SVGImageObserver {
    bool imageUpdate(const SVGImageRep&, int status, int, int, int, int) override
    {
        statuses.push_back(status);
        return true;
    }
    std::vector<int> statuses;
};

struct CountingResourceObserver : ExternalResourceObserver {
    void Update(Subject*, bool finished) override { ends.push_back(finished); }
    bool IncrementAncestors() override
    {
        ++starts;
        return true;
    }
    bool DecrementAncestors() override { return true; }
    std::vector<bool> ends;
    int starts = 0;
};

std::string rgbJPEG(unsigned width, unsigned height)
{
    jpegtest::ConstantJPEG spec;
    spec.width = width;
    spec.height = height;
    spec.components = {{1, 1, 1, 90}, {2, 1, 1, 128}, {3, 1, 1, 128}};
    return text(jpegtest::encodeConstant(spec));
}

std::string rgbPNG(uint32_t width, uint32_t height)
{
    return text(encodePNG(pngSpec(width, height, PNG_COLOR_TYPE_RGB, 8)));
}

class ImageCache : public ::testing::Test {
protected:
    // The image one element shows, loaded from the bytes under `name`.
    SVGImageRep* loadOne(const std::string& name, const std::string& bytes)
    {
        m_doc.host.files["http://one.example/dir/" + name] = bytes;
        EXPECT_TRUE(m_doc.load("<image id='i' width='10' height='10' xlink:href='" + name + "'/>"));
        return m_doc.image()->getImageRep();
    }
    int32_t accounted(SVGImageRep* rep) const
    {
        auto* image = dynamic_cast<URLImage*>(rep);
        return image && image->getCache() ? image->getCache()->getCacheItemSize(image->getCacheKey())
                                          : -1;
    }

    ImageDocument m_doc;
};

TEST_F(ImageCache, FirstBytesChooseTheDecoderAndTheCacheCountsWhatIsKept)
{
    SVGImageRep* svg = loadOne("g", "G");
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->getStatus(), SVGImageRep::kComplete);
    EXPECT_EQ(svg->getImageSource(), SVGImageRep::kSourceSVG);

    SVGImageRep* jpeg = loadOne("photo", rgbJPEG(10, 10));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->getStatus(), SVGImageRep::kComplete);
    EXPECT_EQ(jpeg->getImageSource(), SVGImageRep::kSourceJPEG);
    EXPECT_EQ(jpeg->getColorSpace(), SVGImageRep::kColorTypeRGB);
    EXPECT_EQ(jpeg->getBitDepth(), 24);
    // 10 rows of 30 bytes at 24 bits, plus the overhead.
    EXPECT_EQ(accounted(jpeg), 1020);

    SVGImageRep* document = loadOne("big.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"
                                                   + std::string(5000 - 41, ' '));
    EXPECT_EQ(document->getImageSource(), SVGImageRep::kSourceSVG);
    EXPECT_EQ(accounted(document), 5120);

    SVGImageRep* png = loadOne("p.png", rgbPNG(3, 2));
    EXPECT_EQ(png->getImageSource(), SVGImageRep::kSourcePNG);
    EXPECT_EQ(png->getWidth(nullptr), 3);
    EXPECT_EQ(accounted(png), 2 * 9 * 24 / 8 + 120);
}

TEST_F(ImageCache, SizesAreComputedWideAndHeldAtTheLargest32BitValue)
{
    EXPECT_EQ(URLImage::rasterBytes(30000, 120000, 32), 2147483647);
    EXPECT_EQ(URLImage::accountedSize(int64_t(1) << 40), 2147483647);
    EXPECT_EQ(URLImage::accountedSize(2147483647 - 120), 2147483647);
    EXPECT_EQ(URLImage::rasterBytes(-1, 30, 24), 0);
}

TEST_F(ImageCache, AGIFWithoutColourTableFailsAndEveryObserverHearsOnce)
{
    GIFBuilder gif;
    gif.signature().screen(2, 2, 0).image(2, 2, 0).pixels(2, {0, 1, 1, 0}).trailer();
    ImageHost host;
    host.files["http://one.example/dir/t.gif"] = text(gif.bytes);
    SVGCache cache(1 << 20, 1 << 19);
    CountingImageObserver images;
    CountingResourceObserver resources;
    {
        const SVGImage image = URLImage::getImage(XPString("http://one.example/dir/t.gif"), &host,
                                                  &resources, &cache, nullptr);
        EXPECT_EQ(resources.starts, 1);
        EXPECT_EQ(image->getData(&images), nullptr);
        EXPECT_EQ(image->getStatus(), SVGImageRep::kFailed);
        EXPECT_EQ(images.statuses, std::vector<int>{SVGImageRep::kFailed});
        // The transfer itself completed.
        EXPECT_EQ(resources.ends, std::vector<bool>{true});
        // Asking again starts nothing and tells nobody again.
        image->getData(&images);
        EXPECT_EQ(host.requestCount(), 1);
        EXPECT_EQ(images.statuses.size(), 1u);
    }
}

TEST_F(ImageCache, EveryFailedTransferEndsTheWaitOnce)
{
    struct Case {
        const char* name;
        bool refuse;
        int endStatus;  // 0: not served at all
    };
    for (const Case& c : {Case{"no connection", true, 0}, Case{"open failure", false, 0},
                          Case{"abort", false, URLConnection::kAborted},
                          Case{"empty", false, URLConnection::kComplete}}) {
        ImageHost host;
        host.refuseAll = c.refuse;
        host.holdTransfers = c.endStatus != 0;
        SVGCache cache(1 << 20, 1 << 19);
        CountingImageObserver images;
        CountingResourceObserver resources;
        const SVGImage image =
            URLImage::getImage(XPString("http://one.example/x.png"), &host, &resources, &cache, nullptr);
        image->getData(&images);
        if (c.endStatus)
            host.finish(0, "", c.endStatus);
        EXPECT_TRUE(image->isDone()) << c.name;
        EXPECT_EQ(resources.ends.size(), 1u) << c.name;
        EXPECT_LE(images.statuses.size(), 1u) << c.name;
        EXPECT_EQ(image->getData(nullptr), nullptr) << c.name;
    }
}

TEST_F(ImageCache, ADataImageIsDecodedAtOnceAndOnceForAllItsElements)
{
    const std::string uri = "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
    std::string body;
    for (int i = 0; i < 200; ++i)
        body += "<image id='i" + std::to_string(i) + "' width='1' height='1' xlink:href='" + uri + "'/>";
    const uint64_t decodes = URLImage::decodeCount();
    ASSERT_TRUE(m_doc.load(body));
    SVGImageRep* one = m_doc.image("i0")->getImageRep();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getStatus(), SVGImageRep::kComplete);
    for (int i = 1; i < 200; ++i)
        EXPECT_EQ(m_doc.image(("i" + std::to_string(i)).c_str())->getImageRep(), one) << i;
    EXPECT_EQ(m_doc.host.requestCount(uri), 1);
    EXPECT_EQ(URLImage::decodeCount() - decodes, 1u);
    // Not cached: data: URLs are their own bytes, shared while held.
    EXPECT_EQ(dynamic_cast<URLImage*>(one)->getCache(), nullptr);
}

TEST_F(ImageCache, WithoutARenderCacheOneURLIsStillOneImageWhileHeld)
{
    ImageHost host;
    host.files["http://one.example/a.png"] = rgbPNG(4, 4);
    const XPString url("http://one.example/a.png");
    const uint64_t decodes = URLImage::decodeCount();
    {
        const SVGImage first = URLImage::getImage(url, &host, nullptr, nullptr, nullptr);
        first->getData(nullptr);
        const SVGImage second = URLImage::getImage(url, &host, nullptr, nullptr, nullptr);
        second->getData(nullptr);
        EXPECT_EQ(first.get(), second.get());
        EXPECT_EQ(host.requestCount(), 1);
        EXPECT_EQ(URLImage::decodeCount() - decodes, 1u);
    }
    // Once nobody holds it, the URL is fetched anew.
    const SVGImage again = URLImage::getImage(url, &host, nullptr, nullptr, nullptr);
    again->getData(nullptr);
    EXPECT_EQ(host.requestCount(), 2);
}

TEST_F(ImageCache, OneAbsoluteURLIsOneImageAndOneRequest)
{
    m_doc.host.holdTransfers = true;
    ASSERT_TRUE(m_doc.load("<image id='a' width='1' height='1' xlink:href='a.png'/>"
                           "<image id='b' width='1' height='1' xlink:href='a.png'/>"));
    EXPECT_EQ(m_doc.image("a")->getImageRep(), m_doc.image("b")->getImageRep());
    EXPECT_EQ(m_doc.host.requestCount("http://one.example/dir/a.png"), 1);
    // Both wait; one end tells both.
    EXPECT_EQ(m_doc.document->getDrawDocumentElement()->externalResourcesPending(), 2);
    m_doc.host.finish(0, rgbPNG(2, 2));
    EXPECT_EQ(m_doc.document->getDrawDocumentElement()->externalResourcesPending(), 0);
    EXPECT_EQ(m_doc.image("a")->getImageRep()->getStatus(), SVGImageRep::kComplete);

    // The same text in a document elsewhere is another image; the same
    // absolute URL from a document elsewhere is the same one.
    ImageDocument other("http://two.example/doc.svg");
    other.host.holdTransfers = true;
    ASSERT_TRUE(other.load("<image id='i' width='1' height='1' xlink:href='a.png'/>"
                           "<image id='j' width='1' height='1' xlink:href='http://one.example/dir/a.png'/>"));
    EXPECT_EQ(other.host.requestCount("http://two.example/a.png"), 1);
    EXPECT_NE(other.image("i")->getImageRep(), m_doc.image("a")->getImageRep());
    EXPECT_EQ(other.image("j")->getImageRep(), m_doc.image("a")->getImageRep());
    EXPECT_EQ(other.host.requestCount("http://one.example/dir/a.png"), 0);
    // The host's connections end before the host goes.
    other.host.finish(0, "", URLConnection::kAborted);
}

TEST_F(ImageCache, AnImageStaysLockedWhileAnElementHoldsItAndCachedAfterwards)
{
    SVGImageRep* rep = loadOne("p.png", rgbPNG(4, 4));
    auto* image = dynamic_cast<URLImage*>(rep);
    ASSERT_NE(image, nullptr);
    SVGCache* cache = image->getCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(image->getLockCount(), 1);

    // Removed from its document, the element keeps its handle and lock.
    SVGDrawImageElement* element = m_doc.image();
    XPNode* removed = element->getXPParentNode()->removeChild(element);
    EXPECT_EQ(image->getLockCount(), 1);
    const int32_t lruBefore = cache->getLRULength();
    // Gone, it leaves the image cached, unlocked, the newest in the purge
    // list: flushing everything older leaves it last.
    delete removed;
    EXPECT_EQ(image->getLockCount(), 0);
    EXPECT_EQ(image->getCache(), cache);
    EXPECT_EQ(cache->getLRULength(), lruBefore + 1);
    while (cache->getLRULength() > 1)
        cache->CacheFlushLRUItem();
    EXPECT_EQ(cache->getCacheItemSize(image->getCacheKey()), 4 * 12 * 24 / 8 + 120);
}

TEST_F(ImageCache, AnSVGImageFetchedByAClosedDocumentDrawsInAnother)
{
    const std::string picture = "http://one.example/pic.svg";
    const std::string bytes = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                              "<rect width='10' height='10' fill='red'/></svg>";
    ImageDocument keeper("http://one.example/keeper.svg");
    ASSERT_TRUE(keeper.load("<g/>"));
    auto fetcher = std::make_unique<ImageDocument>("http://one.example/fetcher.svg");
    fetcher->host.files[picture] = bytes;
    ASSERT_TRUE(fetcher->load("<image id='i' width='10' height='10' xlink:href='" + picture + "'/>"));
    ImageDocument shower("http://one.example/shower.svg");
    ASSERT_TRUE(shower.load("<image id='i' width='20' height='20' xlink:href='" + picture + "'/>"));
    EXPECT_EQ(shower.host.requestCount(), 0);
    fetcher.reset();

    imagetest::ImagePort port;
    shower.document->doLayout(&port, nullptr, kAnimatedValues, 3);
    shower.document->draw(&port, kAnimatedValues);
    ASSERT_NE(shower.image()->getHostedDocument(), nullptr);
    EXPECT_TRUE(port.called("Fill"));
}

TEST_F(ImageCache, BrokenFilesFailOrParseAsDocumentsWithoutHarm)
{
    std::vector<std::string> files;
    const std::string png = rgbPNG(8, 8);
    const std::string jpeg = rgbJPEG(16, 16);
    GIFBuilder gif;
    gif.signature().screen(2, 2, 4).image(2, 2).pixels(2, {0, 1, 2, 3}).trailer();
    const std::string gifBytes = text(gif.bytes);
    for (const std::string* whole : {&png, &jpeg, &gifBytes}) {
        for (size_t cut : {size_t(2), size_t(3), size_t(9), whole->size() / 2, whole->size() * 3 / 4})
            files.push_back(whole->substr(0, cut));
    }
    std::mt19937 random(7);
    for (int i = 0; i < 8; ++i) {
        std::string noise(size_t(1 + random() % 600), '\0');
        for (char& c : noise)
            c = char(random());
        files.push_back(noise);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        SVGImageRep* rep = loadOne("f" + std::to_string(i), files[i]);
        ASSERT_NE(rep, nullptr);
        const bool failed = rep->getStatus() == SVGImageRep::kFailed;
        const bool document = rep->getStatus() == SVGImageRep::kComplete
            && rep->getImageSource() == SVGImageRep::kSourceSVG;
        EXPECT_TRUE(failed || document) << i << " status " << rep->getStatus();
        imagetest::ImagePort port;
        m_doc.document->doLayout(&port, nullptr, kAnimatedValues, 3);
        m_doc.document->draw(&port, kAnimatedValues);
        EXPECT_TRUE(port.images.empty()) << i;
    }
}

std::string grayPNG(uint32_t side, unsigned step)
{
    return text(encodePNG(pngSpec(side, side, PNG_COLOR_TYPE_GRAY, 8, step)));
}

// The decoded bytes the document's images hold at the moment.
uint64_t heldPixelBytes(const ImageDocument& doc, int count)
{
    std::set<SVGImageRep*> seen;
    uint64_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        SVGImageRep* rep = doc.image(("i" + std::to_string(i)).c_str())->getImageRep();
        if (rep && seen.insert(rep).second && rep->getData(nullptr))
            bytes += uint64_t(rep->getHeight(nullptr)) * uint64_t(rep->getByteWidth());
    }
    return bytes;
}

// Ten images of almost a quarter of the budget each: the document never holds
// more than the budget of pixels, and drawing brings back what was given
// up, each image the one its file holds.
TEST_F(ImageCache, DecodedPixelsStayWithinTheBudgetAndDecodeAgainToBeDrawn)
{
    m_doc.host.preferences[{"Cache", "MaxDecodedImageMB"}] = "1";
    const int count = 10;
    const uint64_t budget = 1 << 20;
    std::string body;
    for (int i = 0; i < count; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        m_doc.host.files["http://one.example/dir/" + name] = grayPNG(500, unsigned(i + 1));
        body += "<image id='i" + std::to_string(i) + "' x='" + std::to_string(10 * i)
            + "' width='500' height='500' xlink:href='" + name + "'/>";
    }
    const uint64_t decodes = URLImage::decodeCount();
    ASSERT_TRUE(m_doc.load(body));
    EXPECT_LE(heldPixelBytes(m_doc, count), budget);
    // Those that do not fit beside the others wait to be drawn.
    EXPECT_EQ(URLImage::decodeCount() - decodes, 4u);

    imagetest::ImagePort port;
    for (int pass = 0; pass < 2; ++pass) {
        port.images.clear();
        m_doc.document->doLayout(&port, nullptr, kAnimatedValues, 3);
        m_doc.document->draw(&port, kAnimatedValues);
        EXPECT_LE(heldPixelBytes(m_doc, count), budget);
        ASSERT_EQ(port.images.size(), size_t(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(port.images[size_t(i)].record.bounds.right, 500);
            // The second row of the ramp starts 500 steps on.
            EXPECT_EQ(port.images[size_t(i)].leading[1], uint8_t(500 * (i + 1))) << i;
        }
        // The first drawing decodes each image once, load included.
        if (pass == 0) {
            EXPECT_EQ(URLImage::decodeCount() - decodes, uint64_t(count));
        }
    }
    // Layout takes sizes without pixels: only drawing decodes again, at
    // most once an image a drawing.
    EXPECT_LE(URLImage::decodeCount() - decodes, uint64_t(3 * count));
    EXPECT_TRUE(m_doc.host.statusTexts().empty());
}

// Every image that the picture lacks although its bytes arrived is one
// status line naming it, however many elements show it.
TEST_F(ImageCache, AnImageThatDoesNotDecodeOrFitIsOneLineNamingIt)
{
    m_doc.host.preferences[{"Cache", "MaxDecodedImageMB"}] = "1";
    const imagetest::Bytes good = encodePNG(pngSpec(8, 8, PNG_COLOR_TYPE_RGB, 8));
    imagetest::Bytes badCRC = good;
    badCRC[imagetest::findChunk(good, "IDAT") + 9] ^= 0x55;
    imagetest::Bytes tooWide = good;
    // IHDR's width: 40000, past the largest side.
    tooWide[16] = 0;
    tooWide[17] = 0;
    tooWide[18] = 0x9C;
    tooWide[19] = 0x40;
    const struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"cut.png", text(good).substr(0, good.size() / 2)},
        {"crc.png", text(badCRC)},
        {"wide.png", text(tooWide)},
        // 1100 x 1100 gray, drawn at its size, is more than the whole
        // budget.
        {"big.png", grayPNG(1100, 1)},
        {"fine.png", text(good)},
    };
    std::string body;
    int id = 0;
    for (const auto& c : cases) {
        m_doc.host.files["http://one.example/dir/" + c.name] = c.bytes;
        for (int twice = 0; twice < 2; ++twice)
            body += "<image id='i" + std::to_string(id++) + "' width='1100' height='1100' xlink:href='"
                + c.name + "'/>";
    }
    ASSERT_TRUE(m_doc.load(body));
    imagetest::ImagePort port;
    m_doc.document->doLayout(&port, nullptr, kAnimatedValues, 3);
    m_doc.document->draw(&port, kAnimatedValues);
    EXPECT_EQ(port.images.size(), 2u);

    std::vector<std::string> lines;
    for (const auto& status : m_doc.host.statuses) {
        EXPECT_EQ(status.priority, SVGLeftOutContent::kStatusPriority);
        lines.push_back(status.text);
    }
    const std::vector<std::string> expected = {
        "image cut.png is not drawn: it does not decode or does not fit in memory",
        "image crc.png is not drawn: it does not decode or does not fit in memory",
        "image wide.png is not drawn: it does not decode or does not fit in memory",
        "image big.png is not drawn: it does not decode or does not fit in memory",
    };
    EXPECT_EQ(lines, expected);
}

// A large PNG is decoded when drawn, at no more than the size it is
// drawn at, and again larger when a drawing needs more.
TEST_F(ImageCache, ALargePNGIsDecodedAtTheSizeItIsDrawnAt)
{
    // 4200 x 4200 gray: almost 18 MB whole.
    const std::string bytes = grayPNG(4200, 1);
    m_doc.host.files["http://one.example/dir/big.png"] = bytes;
    const uint64_t decodes = URLImage::decodeCount();
    ASSERT_TRUE(m_doc.load("<image id='i' width='40' height='40' xlink:href='big.png'/>"
                           "<image id='j' width='40' height='40' transform='scale(0.5)' "
                           "xlink:href='big.png'/>"));
    SVGImageRep* rep = m_doc.image("i")->getImageRep();
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->getStatus(), SVGImageRep::kComplete);
    EXPECT_EQ(rep->getWidth(nullptr), 4200);
    EXPECT_EQ(URLImage::decodeCount() - decodes, 0u);

    imagetest::ImagePort port;
    m_doc.document->doLayout(&port, nullptr, kAnimatedValues, 3);
    m_doc.document->draw(&port, kAnimatedValues);
    ASSERT_EQ(port.images.size(), 2u);
    // 4200 / 40 = 105 file pixels to one; the smaller drawing uses them.
    EXPECT_EQ(port.images[0].record.bounds.right, 40);
    EXPECT_EQ(port.images[1].record.bounds.right, 40);
    EXPECT_EQ(rep->getPixelHeight(), 40);
    EXPECT_EQ(URLImage::decodeCount() - decodes, 1u);
    EXPECT_EQ(rep->getWidth(nullptr), 4200);

    // Drawn four times larger, it is decoded again with about four times
    // the pixels each way (26 file pixels to one: 162).
    m_doc.image("i")->setAttribute(XPString("transform"), XPString("scale(4)"));
    port.images.clear();
    m_doc.document->doLayout(&port, nullptr, kAnimatedValues, 3);
    m_doc.document->draw(&port, kAnimatedValues);
    ASSERT_FALSE(port.images.empty());
    EXPECT_EQ(rep->getPixelWidth(), 162);
    EXPECT_EQ(URLImage::decodeCount() - decodes, 2u);
    EXPECT_TRUE(m_doc.host.statusTexts().empty());
}


// One large image drawn at thirty sizes, growing. A layout announces every
// size before any is drawn: the image is decoded once, at the largest. A
// drawing without a layout meets the sizes one by one: the image is
// decoded at most twice, the second time whole. Either way the budget
// holds what was decoded, not the file's size.
TEST_F(ImageCache, AnImageDrawnAtManySizesIsDecodedAtMostTwice)
{
    jpegtest::ConstantJPEG gray;
    gray.width = gray.height = 4208;
    // Either takes almost 18 MB whole.
    const std::string png = grayPNG(4208, 1);
    const std::string jpeg = text(jpegtest::encodeConstant(gray));
    const struct {
        const char* name;
        const std::string& bytes;
        bool laidOut;
    } cases[] = {
        {"laid-out.png", png, true},
        {"drawn.png", png, false},
        {"laid-out.jpg", jpeg, true},
        {"drawn.jpg", jpeg, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDocument doc;
        doc.host.files["http://one.example/dir/" + std::string(c.name)] = c.bytes;
        std::string body;
        for (int side = 10; side <= 300; side += 10) {
            const std::string size = std::to_string(side);
            body += "<image id='i" + size + "' width='" + size + "' height='" + size + "' xlink:href='"
                + c.name + "'/>";
        }
        ASSERT_TRUE(doc.load(body));
        SVGImageRep* rep = doc.image("i10")->getImageRep();
        ASSERT_NE(rep, nullptr);
        const uint64_t decodes = URLImage::decodeCount();
        imagetest::ImagePort port;
        if (c.laidOut)
            doc.document->doLayout(&port, nullptr, kAnimatedValues, 3);
        doc.document->draw(&port, kAnimatedValues);
        ASSERT_EQ(port.images.size(), 30u);
        if (c.laidOut) {
            EXPECT_EQ(URLImage::decodeCount() - decodes, 1u);
            // 14 file pixels to one: 4208 / 14 rounded up.
            EXPECT_EQ(rep->getPixelWidth(), 301);
        } else {
            EXPECT_LE(URLImage::decodeCount() - decodes, 2u);
            EXPECT_EQ(rep->getPixelWidth(), 4208);
        }
        EXPECT_EQ(rep->getWidth(nullptr), 4208);
        EXPECT_EQ(DecodedImageBudget::shared().held(),
                  uint64_t(rep->getPixelHeight()) * uint64_t(rep->getByteWidth()));
        EXPECT_TRUE(doc.host.statusTexts().empty());
    }
}

} // namespace
