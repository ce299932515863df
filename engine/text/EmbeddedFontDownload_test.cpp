// Font files named by @font-face rules: fetched once for every document,
// checked, made into engine fonts and used by the text that waited for
// them; hostile files never harm the engine.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "ColorMgrTestSupport.h"
#include "DownloadedFontTestSupport.h"
#include "DrawUtils.h"
#include "EmbeddedFont.h"
#include "EmbeddedFontMgr.h"
#include "SVGAbstractFont.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGStructureElementMakers.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextElementMakers.h"
#include "SVGTextRecord.h"
#include "SVGZygPort.h"
#include "UDirectoryEntry.h"
#include "ZygRasterTestSupport.h"

namespace {

using fonttest::FontDocument;
using fonttest::FontServer;

// The file is read on the first call only; later calls return a reference to the same bytes, so
// tests copy them before changing anything.
const std::string& cantarell()
{
    static const std::string bytes = fonttest::testFontBytes("Cantarell-Regular.otf");
    return bytes;
}

// Two documents with separate hosts share one engine font context and the global font manager,
// which is what lets tests watch a font being fetched for one document and used by the other.
class DownloadedFonts : public rendertest::ColorMgrTest {
protected:
    DownloadedFonts() : ColorMgrTest("fontane/") {}

    static void SetUpTestSuite()
    {
        // Fontconfig reads its configuration from the file this variable names, so it is set
        // before the first font lookup; the fallback fonts then do not depend on the machine.
        setenv("FONTCONFIG_FILE", TEST_FONTS_CONF, 1);
        UDirectoryEntry::installOperations();
        DrawUtils::installOperations();
        SVGRegisterStructureElementMakers();
        SVGRegisterTextElementMakers();
    }
    static void TearDownTestSuite()
    {
        SVGUnregisterTextElementMakers();
        SVGUnregisterStructureElementMakers();
    }

    void SetUp() override
    {
        ColorMgrTest::SetUp();
        // A font file that cannot be read gives an empty string, which fails here instead of
        // showing up later as a puzzling refusal.
        ASSERT_EQ(cantarell().compare(0, 4, "OTTO"), 0);
        m_context = SVGZygPortStatics::WynCreateFontContext();
        ASSERT_NE(m_context, nullptr);
        port = std::make_unique<SVGZygPort>(pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
        port->setClipRect(SVGInt16Rect(0, 0, 100, 100));
    }
    void TearDown() override
    {
        // What was laid out goes before the documents it came from, and the documents go before
        // the port and the font context that load gave their hosts.
        record.reset();
        tree.reset();
        first.document.reset();
        second.document.reset();
        port.reset();
        SVGZygPortStatics::WynDeleteFontContext(m_context);
        ColorMgrTest::TearDown();
        // The libraries' stop dropped every font nobody used.
        EXPECT_EQ(gEmbeddedFontMgr.fontCount(), 0u);
    }

    // A document whose text "t" asks for MyFont (then serif) from the URL.
    void load(FontDocument& fonts, const std::string& url, const std::string& text = "AV",
              const std::string& families = "MyFont, serif")
    {
        fonts.host.fontContext = m_context;
        // The attribute stands in double quotes so that a family list may itself contain
        // single-quoted names.
        fonts.load(fonttest::fontFaceRule("MyFont", url) +
                   "<text id='t' x='10' y='60' font-size='40' font-family=\"" + families + "\">" + text +
                   "</text>");
    }
    static SVGDrawTextContainerElement* textOf(FontDocument& fonts)
    {
        return dynamic_cast<SVGDrawTextContainerElement*>(
            fonts.document->getElementById(XPString("t")));
    }
    // Lays the text out; the font it was set in.
    SVGAbstractFont* layOut(FontDocument& fonts)
    {
        // EXPECT_NE does not leave the function, and ASSERT_NE cannot be used in one that returns
        // a value, hence the separate null test below.
        SVGDrawTextContainerElement* text = textOf(fonts);
        EXPECT_NE(text, nullptr);
        if (!text)
            return nullptr;
        // Each call replaces the record and tree of the layout before. A test that compares two
        // layouts has to move the first pair out.
        record = std::make_unique<SVGTextDrawRecord>();
        tree = std::make_unique<CTextParentTree>();
        EXPECT_TRUE(text->doTextLineLayout(nullptr, record.get(), nullptr, *tree));
        // Null when the layout recorded no font; isDownloaded accepts that and answers false.
        return record->fontRecords.count() > 0 ? record->fontRecords[0].font : nullptr;
    }
    static bool isDownloaded(const SVGAbstractFont* font) { return font && font->isEmbedded(); }

    void* m_context = nullptr;
    FontDocument first;
    FontDocument second;
    graphicstest::HostPixels pixels{graphicstest::kARGB, 100, 100, 0xFF};
    std::unique_ptr<SVGZygPort> port;
    std::unique_ptr<SVGTextDrawRecord> record;
    std::unique_ptr<CTextParentTree> tree;
};

// The host delivers a data: URL inside getData, so the engine font exists before startDownload
// returns and the first layout can already use it. No text is left waiting.
TEST_F(DownloadedFonts, ADataURLFontLaysItsTextOutInTheSamePass)
{
    FontServer server(first.host);
    const std::string url = fonttest::dataURL(cantarell());
    load(first, url);
    SVGAbstractFont* font = layOut(first);
    EXPECT_FALSE(gEmbeddedFontMgr.requestFont(XPString("MyFont"), XPString(url.c_str()), textOf(first)))
        << "a second request finds the font there already";
    ASSERT_TRUE(isDownloaded(font));
    ASSERT_EQ(record->glyphCount, 2);
    // Glyph 0 is the missing-glyph shape in OpenType, so a larger number shows that the font's
    // character map was used.
    EXPECT_GT(record->strikes[0].glyphID, 0);
    EXPECT_EQ(textOf(first)->observedSubjectCount(), 0);
    EXPECT_TRUE(first.host.statusTexts().empty());

    // Asked afresh, the manager answers true: the bytes were there at once.
    const std::string other = fonttest::dataURL(cantarell() + std::string(4, '\0'));
    // The four zero bytes appended to the file change its URL, and fonts are looked up by URL, so
    // this request starts a fetch of its own.
    EXPECT_TRUE(gEmbeddedFontMgr.requestFont(XPString("Other"), XPString(other.c_str()), textOf(first)));
    EXPECT_NE(gEmbeddedFontMgr.findFont(XPString(other.c_str())), nullptr);

    // It draws.
    textOf(first)->drawElement(port.get(), kAnimatedValues);
    // The pixels start out as 0xFF, so a different value means something was drawn there. The
    // bound below asks for visible letters, not for an exact rendering.
    int marked = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            marked += pixels.at(x, y)[1] != 0xFF;
    EXPECT_GT(marked, 50);
}

TEST_F(DownloadedFonts, TwoDocumentsShareOneTransferAndOneEngineFont)
{
    FontServer firstServer(first.host);
    FontServer secondServer(second.host);
    // Set before the first layout, since that is what makes the request; otherwise the server
    // would answer at once that the file is unknown.
    firstServer.hold = secondServer.hold = true;
    const std::string url = "http://fonts.example/shared.otf";
    load(first, url);
    load(second, url);
    // While the file is on its way, both texts use another font and wait.
    EXPECT_FALSE(isDownloaded(layOut(first)));
    EXPECT_FALSE(isDownloaded(layOut(second)));
    ASSERT_EQ(firstServer.held.size(), 1u);
    EXPECT_TRUE(secondServer.held.empty());
    // The second text joins the transfer already running for the URL, so its own host is never
    // asked.
    EXPECT_EQ(first.host.requests.size() + second.host.requests.size(), 1u);
    EXPECT_EQ(textOf(first)->observedSubjectCount(), 1);
    EXPECT_EQ(textOf(second)->observedSubjectCount(), 1);
    // Either the document or the text element may be the one counting the wait; the test accepts
    // both.
    EXPECT_TRUE(first.document->areRequiredExternalResourcesPending() ||
                textOf(first)->externalResourcesPending() > 0);

    // Clears the mark, so that finding it set below can only come from the font's notification.
    textOf(first)->setElementChanged(false, false);
    firstServer.held[0]->finish(cantarell());
    EXPECT_EQ(firstServer.held[0]->connection->releases, 1);
    // Each text heard once, is to be laid out again and waits no more.
    EXPECT_EQ(textOf(first)->observedSubjectCount(), 0);
    EXPECT_EQ(textOf(second)->observedSubjectCount(), 0);
    EXPECT_TRUE(textOf(first)->elementChanged());
    EXPECT_EQ(textOf(first)->externalResourcesPending(), 0);

    SVGAbstractFont* one = layOut(first);
    // Moved out before the second layout, which would otherwise destroy the record that the first
    // font was taken from while it is still being compared.
    const std::unique_ptr<SVGTextDrawRecord> firstRecord = std::move(record);
    const std::unique_ptr<CTextParentTree> firstTree = std::move(tree);
    SVGAbstractFont* other = layOut(second);
    ASSERT_TRUE(isDownloaded(one));
    ASSERT_TRUE(isDownloaded(other));
    EXPECT_NE(one, other) << "each document has its own font object";
    // The font objects differ, but both wrap the one engine font made from the single transfer.
    EXPECT_EQ(one->getWynFont(nullptr, nullptr, nullptr), other->getWynFont(nullptr, nullptr, nullptr));
    // The count starts at 1 for the manager itself, and the font objects of the two documents add
    // one each: 1 + 2 = 3.
    EXPECT_EQ(gEmbeddedFontMgr.findFont(XPString(url.c_str()))->getRefCount(), 3);
}

TEST_F(DownloadedFonts, AFileThatIsNoOpenTypeCFFFontIsRefusedOnce)
{
    FontServer server(first.host);
    server.hold = true;
    const std::string url = "http://fonts.example/truetype.ttf";
    load(first, url);
    EXPECT_FALSE(isDownloaded(layOut(first)));
    EmbeddedFont* font = gEmbeddedFontMgr.findFont(XPString(url.c_str()));
    ASSERT_NE(font, nullptr);
    // A plain observer beside the waiting text records the notifications themselves. It is no text
    // element, so Attach only registers it and puts the font on no element's list.
    fonttest::RecordingObserver observer;
    font->Attach(&observer);
    // A TrueType file does not begin with "OTTO", so createFontCEF turns it down before the font
    // engine sees a byte.
    server.held.at(0)->finish(fonttest::testFontBytes("DejaVuSans.ttf"));
    EXPECT_EQ(observer.told, std::vector<bool>{false});
    EXPECT_EQ(first.host.statusTexts(), std::vector<std::string>{"Invalid CEF font: MyFont"});
    EXPECT_FALSE(font->hasFont());
    EXPECT_EQ(gEmbeddedFontMgr.acquireFont(XPString(url.c_str())), nullptr);

    // Laid out again, the text takes the fallback and the file is not
    // asked for again, nor waited for.
    EXPECT_FALSE(isDownloaded(layOut(first)));
    // The refusal is remembered for the URL, not for the document: the transfer has ended and its
    // context was not lost, so a second document neither restarts it nor waits.
    load(second, url);
    EXPECT_FALSE(isDownloaded(layOut(second)));
    EXPECT_EQ(server.held.size(), 1u);
    EXPECT_TRUE(second.host.requests.empty());
    EXPECT_EQ(textOf(second)->observedSubjectCount(), 0);
}

TEST_F(DownloadedFonts, AFamilyARuleNamesIsFetchedWhereverItStandsInTheList)
{
    // No rule names "Nowhere", so the search has to go on past a family it cannot find; the last
    // list checks a quoted name with no space after the comma.
    const char* const lists[] = {"MyFont", "MyFont, serif", "Nowhere, MyFont, serif", "'MyFont',serif"};
    for (size_t i = 0; i < sizeof lists / sizeof *lists; ++i) {
        // Bytes of their own: each list fetches afresh.
        FontServer server(first.host);
        const std::string url = fonttest::dataURL(cantarell() + std::string(i + 1, '\0'));
        load(first, url, "AV", lists[i]);
        EXPECT_TRUE(isDownloaded(layOut(first))) << lists[i];
        EXPECT_NE(gEmbeddedFontMgr.findFont(XPString(url.c_str())), nullptr) << lists[i];
        // The host's function points into the server of this pass, so the document that may call
        // it goes first.
        first.document.reset();
    }
}

TEST_F(DownloadedFonts, AFailedTransferLaysTheTextOutWithTheFallback)
{
    // One status for a transfer that never opened and one for a transfer broken off; both must end
    // the wait in the same way.
    for (const int status : {int(URLConnection::kFailedToOpen), int(URLConnection::kAborted)}) {
        FontServer server(first.host);
        server.hold = true;
        // The status is part of the URL, because the second pass would otherwise find the failed
        // font of the first and fetch nothing.
        const std::string url = "http://fonts.example/failing" + std::to_string(status) + ".otf";
        load(first, url);
        const SVGAbstractFont* fallback = layOut(first);
        ASSERT_NE(fallback, nullptr);
        EXPECT_FALSE(isDownloaded(fallback));
        textOf(first)->setElementChanged(false, false);
        // The partial file does begin with "OTTO", but a failure status makes onData finish
        // without trying to build a font. The bytes are dropped and no invalid-font message
        // appears.
        server.held.at(0)->finish(cantarell().substr(0, 1000), status);
        // The text is marked although no font came: it was set while waiting and has to be laid
        // out again now that the wait is over.
        EXPECT_TRUE(textOf(first)->elementChanged()) << status;
        EXPECT_EQ(textOf(first)->observedSubjectCount(), 0);
        EXPECT_EQ(textOf(first)->externalResourcesPending(), 0);
        EXPECT_TRUE(first.host.statusTexts().empty()) << "a failed transfer is no invalid font";
        const SVGAbstractFont* again = layOut(first);
        EXPECT_FALSE(isDownloaded(again));
        EXPECT_GT(record->strikes[0].glyphID, 0);
        first.document.reset();
    }
}

TEST_F(DownloadedFonts, AFileGrowingPastTheEnginesLimitIsGivenUpAsInvalid)
{
    FontServer server(first.host);
    server.hold = true;
    const std::string url = "http://fonts.example/huge.otf";
    load(first, url);
    layOut(first);
    ASSERT_EQ(server.held.size(), 1u);
    fonttest::HeldFontTransfer& transfer = *server.held[0];
    const std::string block(1 << 20, 'x');
    // 32 blocks of 1,048,576 bytes make 33,554,432, exactly kMaxFontFileSize. The last block still
    // fits, as its length equals the room left. The first block begins with "OTTO", and the
    // running status keeps the transfer open.
    for (int i = 0; i < 32; ++i)
        transfer.finish(i == 0 ? cantarell().substr(0, 4) + block.substr(4) : block,
                        URLConnection::kRunning);
    EXPECT_EQ(transfer.connection->aborts, 0);
    EXPECT_TRUE(first.host.statusTexts().empty());
    // No room is left now, so a single byte is too many: onData aborts the connection, releases it
    // and shows the message without waiting for the end of the file.
    transfer.finish("y", URLConnection::kRunning);
    EXPECT_EQ(transfer.connection->aborts, 1);
    EXPECT_EQ(transfer.connection->releases, 1);
    EXPECT_EQ(first.host.statusTexts(), std::vector<std::string>{"Invalid CEF font: MyFont"});
    EXPECT_EQ(textOf(first)->observedSubjectCount(), 0);
    // What the host still sends is not taken.
    transfer.finish("z", URLConnection::kComplete);
    // Had the late block been taken, its complete status would have finished the transfer a second
    // time.
    EXPECT_FALSE(gEmbeddedFontMgr.findFont(XPString(url.c_str()))->hasFont());
}

TEST_F(DownloadedFonts, ADocumentThatGoesStopsItsTransfersAndAnotherMayStartAgain)
{
    FontServer firstServer(first.host);
    FontServer secondServer(second.host);
    firstServer.hold = secondServer.hold = true;
    const std::string url = "http://fonts.example/orphan.otf";
    load(first, url);
    layOut(first);
    ASSERT_EQ(firstServer.held.size(), 1u);
    EmbeddedFont* font = gEmbeddedFontMgr.findFont(XPString(url.c_str()));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getContext(), &first.host);
    // Losing the document ends the connection but marks the context as lost instead of refusing
    // the URL, which is why another document may fetch it again.
    first.document.reset();
    EXPECT_EQ(firstServer.held[0]->connection->aborts, 1);
    EXPECT_EQ(firstServer.held[0]->connection->releases, 1);
    // What arrives later on the stopped transfer is not taken.
    firstServer.held[0]->finish(cantarell());

    load(second, url);
    EXPECT_FALSE(isDownloaded(layOut(second)));
    ASSERT_EQ(secondServer.held.size(), 1u);
    // Looked up again instead of reusing the earlier pointer, since the test does not rely on the
    // manager keeping the same object after the first document went.
    font = gEmbeddedFontMgr.findFont(XPString(url.c_str()));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getContext(), &second.host);
    secondServer.held[0]->finish(cantarell());
    EXPECT_TRUE(isDownloaded(layOut(second)));
}

TEST_F(DownloadedFonts, AtMost64UnusedFontsAreKeptTheOldestGoingFirst)
{
    FontServer server(first.host);
    // The server's map is empty, so each request below fails to open before requestFont returns
    // and leaves an unused font behind.
    load(first, "http://fonts.example/none.otf");
    SVGDrawTextContainerElement* text = textOf(first);
    const auto urlOf = [](int i) { return XPString(("http://fonts.example/missing" + std::to_string(i) + ".otf").c_str()); };
    // 70 failed fonts against a limit of 64 push out the 6 oldest, numbers 0 to 5, so number 6 is
    // the oldest one kept.
    for (int i = 0; i < 70; ++i)
        EXPECT_FALSE(gEmbeddedFontMgr.requestFont(XPString("F"), urlOf(i), text));
    EXPECT_EQ(gEmbeddedFontMgr.fontCount(), EmbeddedFontMgr::kMaxUnusedFonts);
    EXPECT_EQ(gEmbeddedFontMgr.findFont(urlOf(5)), nullptr);
    EXPECT_NE(gEmbeddedFontMgr.findFont(urlOf(6)), nullptr);
    // A failed URL no longer kept is tried again.
    const size_t before = first.host.requests.size();
    // Number 0 was dropped together with the memory of its failure, so the host is asked once
    // more. The new entry pushes out another one and the count stays at the limit.
    gEmbeddedFontMgr.requestFont(XPString("F"), urlOf(0), text);
    EXPECT_EQ(first.host.requests.size(), before + 1);
    EXPECT_EQ(gEmbeddedFontMgr.fontCount(), EmbeddedFontMgr::kMaxUnusedFonts);
}

// Flipped bytes, truncations and swapped table records of Cantarell: each
// gives a font or the invalid-font message, and lays out and draws.
TEST_F(DownloadedFonts, HostileFilesNeverHarmTheEngine)
{
    FontServer server(first.host);
    // The seed is fixed and the numbers are reduced with % instead of a library distribution, so
    // file i is the same in every run and a failure can be repeated.
    std::mt19937 random(20261215);
    const std::string& original = cantarell();
    // The table count is a big-endian 16-bit number at offset 4: the bytes 0x00 0x0C would mean 12
    // tables.
    const uint16_t tables = uint16_t(uint8_t(original[4]) << 8 | uint8_t(original[5]));
    ASSERT_GT(tables, 2);
    int made = 0;
    int refused = 0;
    for (int i = 0; i < 1000; ++i) {
        std::string bytes = original;
        switch (i % 3) {
        case 0: {
            // Between 1 and 16 single-bit flips; two that hit the same bit cancel out.
            const int flips = 1 + int(random() % 16);
            for (int f = 0; f < flips; ++f) {
                // Most flips land in the directory and the tables' heads.
                const size_t at = random() % 2 ? random() % std::min<size_t>(bytes.size(), 2048)
                                               : random() % bytes.size();
                bytes[at] = char(bytes[at] ^ (1 << (random() % 8)));
            }
            break;
        }
        case 1:
            // The new length runs from 0 to one less than the original. At 0 the server sends only
            // the end of the transfer, so the font has no data at all and must still be refused
            // with the message.
            bytes.resize(random() % bytes.size());
            break;
        default: {
            // The directory follows a 12-byte header in records of 16 bytes, so record 2 starts at
            // 12 + 16 * 2 = 44. If both picks are the same record, the file stays intact and
            // should load.
            const size_t a = 12 + 16 * (random() % tables);
            const size_t b = 12 + 16 * (random() % tables);
            for (size_t k = 0; k < 16; ++k)
                std::swap(bytes[a + k], bytes[b + k]);
            break;
        }
        }
        const std::string url = "http://fonts.example/hostile" + std::to_string(i) + ".otf";
        server.files[url] = bytes;
        // Emptied for every file, so that the exact comparison below sees only the message of this
        // one.
        first.host.statuses.clear();
        load(first, url, "AVfi 0");
        SVGAbstractFont* font = layOut(first);
        // Refused or not, there must be a font: the family list ends in serif.
        ASSERT_NE(font, nullptr) << i;
        // Drawn in both cases, because a damaged file that the engine accepted has to get through
        // drawing as well as layout.
        textOf(first)->drawElement(port.get(), kAnimatedValues);
        if (isDownloaded(font)) {
            ++made;
            EXPECT_TRUE(first.host.statusTexts().empty()) << i;
        } else {
            ++refused;
            EXPECT_EQ(first.host.statusTexts(), std::vector<std::string>{"Invalid CEF font: MyFont"}) << i;
        }
        // The font has been delivered by now; keeping the bytes would pile up nearly 1000 damaged
        // copies in the map.
        server.files.erase(url);
    }
    // If either count were 0, the damage would be too heavy or too light and one of the branches
    // above would have checked nothing.
    EXPECT_GT(made, 0);
    EXPECT_GT(refused, 0);
}

// The stream procedure is static and touches only the stream it is given, so it is tested without
// fonts, documents or the engine.
TEST(DownloadedFontStream, ReadsSeeksAndLengthStayInsideTheBytes)
{
    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    _t_WynStream stream{&EmbeddedFontCore::EmWynStreamProc, bytes, bytes, 5};
    unsigned char buffer[8] = {};
    int32_t size = 0;
    EmbeddedFontCore::EmWynStreamProc(&stream, kWynStreamLength, nullptr, &size);
    EXPECT_EQ(size, 5);
    size = 3;
    EmbeddedFontCore::EmWynStreamProc(&stream, kWynStreamRead, buffer, &size);
    EXPECT_EQ(size, 3);
    // Three of the five bytes are gone. A request for 8 is cut to the 2 that remain, size is
    // rewritten to say so, and the read continues with the fourth byte.
    size = 8;
    EmbeddedFontCore::EmWynStreamProc(&stream, kWynStreamRead, buffer, &size);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(buffer[0], 4);
    // The position now equals the length, which reads nothing and is no error.
    size = 8;
    EmbeddedFontCore::EmWynStreamProc(&stream, kWynStreamRead, buffer, &size);
    EXPECT_EQ(size, 0);
    // A seek accepts 0 to 5, the end included. These values lie just below, just above and far
    // beyond, and each clears the position, so the next read gives 0 bytes.
    for (const int32_t outside : {-1, 6, INT32_MAX}) {
        size = outside;
        EmbeddedFontCore::EmWynStreamProc(&stream, kWynStreamSeek, nullptr, &size);
        size = 8;
        EmbeddedFontCore::EmWynStreamProc(&stream, kWynStreamRead, buffer, &size);
        EXPECT_EQ(size, 0) << outside;
    }
    // Seeks count from the start of the bytes, not from the current position, so a valid one works
    // again after a failed one. From 4 only the last byte is left.
    size = 4;
    EmbeddedFontCore::EmWynStreamProc(&stream, kWynStreamSeek, nullptr, &size);
    size = 8;
    EmbeddedFontCore::EmWynStreamProc(&stream, kWynStreamRead, buffer, &size);
    EXPECT_EQ(size, 1);
    EXPECT_EQ(buffer[0], 5);
    // An unknown operation answers 0 and must leave size as it was.
    size = 8;
    EXPECT_EQ(EmbeddedFontCore::EmWynStreamProc(&stream, 7, buffer, &size), 0);
    EXPECT_EQ(size, 8);
}

} // namespace
