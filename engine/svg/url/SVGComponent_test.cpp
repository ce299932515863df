// The stand-alone component: which URLs it opens (only files inside its
// folder, and data: URLs), how it reads a file into any receiver, its
// answers from the render engine, its anomaly list, and feeding the main
// document to the parser.
#include "SVGComponent.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "FileTestDirectory.h"
#include "SVGColor.h"
#include "SVGDrawDocument.h"
#include "SVGLocalFileRoot.h"
#include "SVGComponentEngine.h"
#include "SVGTestTables.h"
#include "URLContentReceiver.h"
#include "URLReceiver.h"
#include "URLTestSupport.h"

using svgtest::RecordingReceiver;
using svgtest::RecordingRecipient;

namespace {

// Gives fixed answers that differ from one another, so a test can tell which getter a value came
// through. The public fields can be changed in mid-test, since the component asks the engine again
// on each call.
class FakeRenderEngine : public SVGComponentEngine {
public:
    XPString getDefaultFontFamily() const override { return XPString("Serif"); }
    float getScale() const override { return 2; }
    float getResolution() const override { return 144; }
    float getWidth() const override { return 640; }
    float getHeight() const override { return 480; }
    bool isWindowed() const override { return windowed; }
    const SVGColor* getBackgroundColor() const override { return &background; }
    SVGDocument* getDocument() override { return document; }

    bool windowed = true;
    SVGColor background;
    SVGDocument* document = nullptr;
};

// Builds a component over a fresh folder. The engine is declared before the component and so
// outlives it, which matters because the component only borrows the pointer. The fontContext
// member serves only as an address to compare.
class Component : public ::testing::Test {
protected:
    Component()
    {
        // The root sits one level below the test directory, so that a path such as "../x" can name
        // a real file outside it.
        root = files.path() + "/root";
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_EQ(0, mkdir(root.c_str(), 0700));
        EXPECT_EQ(0, mkdir((root + "/sub").c_str(), 0700));
        component = std::make_unique<SVGComponent>(&engine, &fontContext, XPString(root.c_str()));
    }

    std::string write(const std::string& name, const std::string& contents)
    {
        return files.write("root/" + name, contents);
    }

    // The status the fetch ended with; the receiver keeps what it saw.
    int fetch(const std::string& url, URLReceiver& receiver)
    {
        URLConnection* connection = component->getData(XPString(url.c_str()), &receiver);
        if (!connection)
            return 0;
        // The status is copied before abort and release, so neither can affect the value returned.
        const int status = connection->getStatus();
        connection->abort();
        connection->release();
        return status;
    }

    FileTestDirectory files;
    std::string root;
    FakeRenderEngine engine;
    int fontContext = 0;
    std::unique_ptr<SVGComponent> component;
};

// The pattern repeats every 251 bytes, out of step with power-of-two buffers, so a block lost,
// repeated or moved shows up in a comparison. Byte 8192, for instance, is 191 and not 0 as at the
// start.
std::string sample(size_t size)
{
    std::string bytes;
    for (size_t i = 0; i < size; ++i)
        bytes += static_cast<char>(i * 31 % 251);
    return bytes;
}

} // namespace

TEST_F(Component, OpensOnlyFilesInsideItsFolder)
{
    write("a.svg", "<svg/>");
    write("sub/b c.svg", "bc");
    // The outside file really exists, so the cases that name it must fail because of where it is
    // and not because it is missing.
    files.write("x", "outside");
    // One link leads out of the root and must be refused; the other leads to a file inside it and
    // must open.
    ASSERT_EQ(0, symlink((files.path() + "/x").c_str(), (root + "/link").c_str()));
    ASSERT_EQ(0, symlink((root + "/a.svg").c_str(), (root + "/inner").c_str()));
    // A plain blocking open of a pipe with no writer would wait for ever, so this case also shows
    // that the fetch returns.
    ASSERT_EQ(0, mkfifo((root + "/pipe").c_str(), 0600));

    // The accepted cases cover dot segments, a fragment, a query, an escaped space and the file:
    // forms with no host or with localhost. The refused ones include an absolute path without a
    // scheme, a foreign host, a folder, and an escaped zero byte that would cut the name to
    // "a.svg" if it were decoded into a C string.
    const struct {
        std::string url;
        std::string bytes; // empty: must not open
    } cases[] = {
        {"a.svg", "<svg/>"},
        {"./sub/../a.svg#frag", "<svg/>"},
        {"sub/b%20c.svg?x=1", "bc"},
        {"file://" + root + "/a.svg", "<svg/>"},
        {"FILE://localhost" + root + "/sub/b c.svg", "bc"},
        {"file:" + root + "/a.svg", "<svg/>"},
        {"inner", "<svg/>"},
        {"missing.svg", ""},
        {"../x", ""},
        {"sub/../../x", ""},
        {files.path() + "/x", ""},
        {"file://" + files.path() + "/x", ""},
        {root + "/a.svg", ""},
        {"file://otherhost" + root + "/a.svg", ""},
        {"http://h/x", ""},
        {"ftp:a.svg", ""},
        {"link", ""},
        {"sub", ""},
        {"pipe", ""},
        {"a.svg%00.png", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        RecordingReceiver receiver;
        const int status = fetch(c.url, receiver);
        if (c.bytes.empty()) {
            EXPECT_EQ(URLConnection::kFailedToOpen, status) << c.url;
            // A refusal must come before the transfer starts: no buffer is asked for and no block
            // is sent, not even an empty final one.
            EXPECT_TRUE(receiver.blocks.empty()) << c.url;
            EXPECT_EQ(0, receiver.bufferRequests) << c.url;
        } else {
            EXPECT_EQ(URLConnection::kComplete, status) << c.url;
            EXPECT_EQ(c.bytes, receiver.bytes()) << c.url;
        }
    }
}

// A folder inside the root that keeps turning into a link to a folder
// outside it, while the same file below it is read again and again: a
// check by name followed by an open by name lets the outside file through
// whenever the swap falls between the two.
TEST_F(Component, AFolderSwappedForALinkOutsideNeverLetsAnOutsideByteThrough)
{
    const std::string sub = root + "/sub";
    const std::string real = root + "/real";
    const std::string link = root + "/link";
    ASSERT_EQ(0, mkdir(real.c_str(), 0700));
    ASSERT_EQ(0, mkdir((files.path() + "/outside").c_str(), 0700));
    write("real/x.png", "inside");
    files.write("outside/x.png", "OUTSIDE");
    // Frees the name, which the folder and the link then take in turn.
    ASSERT_EQ(0, rmdir(sub.c_str()));
    ASSERT_EQ(0, symlink((files.path() + "/outside").c_str(), link.c_str()));

    std::atomic<bool> stop{false};
    // From here to the join no ASSERT may be used: it would return early and destroy a thread
    // still joinable, which ends the program.
    std::thread swapper([&] {
        // Bounded, in case the reader never ends; each round shows the
        // folder, then the link, under the one name.
        for (int round = 0; round < 1000000 && !stop.load(); ++round) {
            (void)rename(real.c_str(), sub.c_str());
            (void)rename(sub.c_str(), real.c_str());
            (void)rename(link.c_str(), sub.c_str());
            (void)rename(sub.c_str(), link.c_str());
        }
    });
    // Only the reading thread touches this count, so it needs no atomic; stop is the one variable
    // both threads share.
    int outside = 0;
    for (int i = 0; i < 10000; ++i) {
        RecordingReceiver receiver;
        // A fetch may fail while the name is absent or stands for the link, so failures are
        // skipped and only completed reads are judged. The changing query still names the same
        // file.
        if (fetch("sub/x.png?" + std::to_string(i), receiver) != URLConnection::kComplete)
            continue;
        if (receiver.bytes() != "inside")
            ++outside;
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(0, outside);
}

// A missing folder does not make the constructor throw; it shows at the fetch, as a connection
// with a failed status. The a.svg written here lies in the fixture's root, not in the folder that
// the second component was given.
TEST_F(Component, AFolderThatDoesNotExistOpensNothing)
{
    SVGComponent lost(&engine, nullptr, XPString((files.path() + "/none").c_str()));
    write("a.svg", "x");
    RecordingReceiver receiver;
    URLConnection* connection = lost.getData(XPString("a.svg"), &receiver);
    EXPECT_EQ(URLConnection::kFailedToOpen, connection->getStatus());
    connection->release();
    EXPECT_TRUE(receiver.blocks.empty());
}

// Varies how much the receiver accepts per call and who owns the buffer. When only part of a block
// is taken, the rest is offered again from the new offset, so the joined bytes must still equal
// the file.
TEST_F(Component, AFileReachesTheReceiverWhateverItTakesPerCall)
{
    const std::string bytes = sample(20000);
    write("big.bin", bytes);
    const struct {
        int takeAtMost;
        bool offerBuffer;
    } receivers[] = {{-1, false}, {1000, false}, {7, true}, {-1, true}};
    for (const auto& r : receivers) {
        RecordingReceiver receiver;
        receiver.takeAtMost = r.takeAtMost;
        receiver.offerBuffer = r.offerBuffer;
        EXPECT_EQ(URLConnection::kComplete, fetch("big.bin", receiver));
        EXPECT_EQ(bytes, receiver.bytes());
        ASSERT_FALSE(receiver.blocks.empty());
        // The end is a separate call with no bytes, made after the status becomes kComplete; the
        // blocks before it must therefore still show kRunning.
        EXPECT_TRUE(receiver.blocks.back().bytes.empty());
        EXPECT_EQ(URLConnection::kComplete, receiver.blocks.back().status);
        for (size_t i = 0; i + 1 < receiver.blocks.size(); ++i) {
            EXPECT_EQ(URLConnection::kRunning, receiver.blocks[i].status);
            if (r.offerBuffer) {
                // A read asks for no more than the length offered along with the buffer.
                EXPECT_LE(receiver.blocks[i].bytes.size(), sizeof receiver.buffer);
            }
        }
    }
}

TEST_F(Component, AFileOverTheSizeLimitIsRefusedUnread)
{
    // Sparse: one byte past the limit costs the disk nothing.
    const std::string huge = write("huge.png", "");
    // The limit itself is still allowed, since the check is for greater than; one byte more is the
    // smallest size refused.
    ASSERT_EQ(0, truncate(huge.c_str(), off_t(URLReceiver::kMaxResourceSize) + 1));
    write("small.png", "x");
    // The folder is used directly because the component's getData does not pass on the reason for
    // a refusal. A file too large and a file missing end with the same status, so only that reason
    // tells them apart.
    const SVGLocalFileRoot folder{XPString(root.c_str())};
    using Refusal = SVGLocalFileRoot::Refusal;
    const struct {
        const char* url;
        Refusal refusal;
        int status;
    } cases[] = {
        {"huge.png", Refusal::kOverSizeLimit, URLConnection::kFailedToOpen},
        {"missing.png", Refusal::kCannotOpen, URLConnection::kFailedToOpen},
        {"small.png", Refusal::kNone, URLConnection::kComplete},
    };
    for (const auto& c : cases) {
        RecordingReceiver receiver;
        Refusal refusal = Refusal::kNone;
        URLConnection* connection = folder.fetch(XPString(c.url), &receiver, &refusal);
        ASSERT_NE(connection, nullptr) << c.url;
        EXPECT_EQ(c.status, connection->getStatus()) << c.url;
        connection->abort();
        connection->release();
        EXPECT_EQ(c.refusal, refusal) << c.url;
        if (c.refusal != Refusal::kNone) {
            EXPECT_TRUE(receiver.blocks.empty()) << c.url;
            EXPECT_EQ(0, receiver.bufferRequests) << c.url;
        }
    }
    // The component's own fetches are refused the same way.
    RecordingReceiver receiver;
    EXPECT_EQ(URLConnection::kFailedToOpen, fetch("huge.png", receiver));
    EXPECT_TRUE(receiver.blocks.empty());
}

// Covers two ways for a receiver to stop a transfer, which differ in whether a final call follows.
TEST_F(Component, AReceiverThatTakesNothingEndsTheTransfer)
{
    write("a.svg", "<svg/>");
    RecordingReceiver receiver;
    receiver.takeAtMost = 0;
    EXPECT_EQ(URLConnection::kAborted, fetch("a.svg", receiver));
    // The first block is the one offered, of which 0 bytes were taken; the second is the empty
    // final call carrying kAborted. Without this rule the same bytes would be offered endlessly.
    ASSERT_EQ(2u, receiver.blocks.size());
    EXPECT_EQ(URLConnection::kAborted, receiver.finalStatus());

    RecordingReceiver aborting;
    aborting.abortOnFirstBlock = true;
    EXPECT_EQ(URLConnection::kAborted, fetch("a.svg", aborting));
    // When the receiver aborts the connection itself, the transfer just stops, with no final call
    // to report what the receiver already knows.
    EXPECT_EQ(1u, aborting.blocks.size());
}

TEST_F(Component, TextOfALocalFileArrivesWhole)
{
    // The closing comment after 9000 spaces makes a lost tail visible in the comparison.
    const std::string text = "rect { fill: red }\n" + std::string(9000, ' ') + "/* end */";
    write("a.css", text);
    RecordingRecipient recipient;
    URLConnection* connection =
        component->getData(XPString("a.css"), new URLContentReceiver(&recipient));
    EXPECT_EQ(URLConnection::kComplete, connection->getStatus());
    connection->release();
    ASSERT_EQ(1u, recipient.transfers.size());
    EXPECT_TRUE(recipient.transfers[0].ok);
    EXPECT_EQ(text, recipient.transfers[0].text);
}

TEST_F(Component, DecodesDataURLsItself)
{
    RecordingReceiver receiver;
    EXPECT_EQ(URLConnection::kComplete, fetch("data:;base64,SGVsbG8=", receiver));
    EXPECT_EQ("Hello", receiver.bytes());
    RecordingReceiver bad;
    // There is no comma to separate the header from the data, so the URL is malformed. Unlike a
    // file that cannot be opened, it still produces one call to the receiver.
    EXPECT_EQ(URLConnection::kFailedToOpen, fetch("data:text/plain", bad));
    EXPECT_EQ(1u, bad.blocks.size());
}

TEST_F(Component, KeepsAtMost256AnomaliesTheLastSayingSo)
{
    component->reportAnomaly(0, 1, 2, 3, XPString("not a problem"));
    EXPECT_EQ(0, component->getAnomalyCount());
    // Reports 1 to 255 are kept at indexes 0 to 254, report 256 becomes the overflow record, and
    // reports 257 to 300 are dropped.
    for (int i = 1; i <= 300; ++i)
        component->reportAnomaly(7, i, i + 1000L, -i, XPString(("n" + std::to_string(i)).c_str()));
    ASSERT_EQ(256, component->getAnomalyCount());

    SVGAnomalyType type = -1;
    long code = -1, line = -1, column = -1;
    XPString text("x");
    component->getNthAnomaly(254, &type, &code, &line, &column, &text);
    EXPECT_EQ(7, type);
    EXPECT_EQ(255, code);
    EXPECT_EQ(1255, line);
    EXPECT_EQ(-255, column);
    EXPECT_EQ(std::string("n255"), text.c_str());
    // The variables still hold report 255, so the zeros and the empty text prove that the overflow
    // record writes each output. Its line field carries the capacity, 256.
    component->getNthAnomaly(255, &type, &code, &line, &column, &text);
    EXPECT_EQ(1, type);
    EXPECT_EQ(0, code);
    EXPECT_EQ(256, line);
    EXPECT_EQ(0, column);
    EXPECT_TRUE(text.empty());

    // Outside the records only the type is set; null outputs are skipped.
    code = 99;
    component->getNthAnomaly(256, &type, &code, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, type);
    EXPECT_EQ(99, code);
    component->getNthAnomaly(-1, &type, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, type);
    component->getNthAnomaly(3, nullptr, &code, nullptr, nullptr, nullptr);
    // Index 3 is the fourth report kept, because the type 0 report took no place.
    EXPECT_EQ(4, code);

    component->clearAnomalies();
    EXPECT_EQ(0, component->getAnomalyCount());
    // After clearing, filling starts again at index 0, even though the list had overflowed before.
    component->reportAnomaly(2, 5, 6, 7, XPString("again"));
    component->getNthAnomaly(0, &type, &code, &line, &column, &text);
    EXPECT_EQ(2, type);
    EXPECT_EQ(std::string("again"), text.c_str());
}

TEST_F(Component, AnswersFromTheRenderEngine)
{
    EXPECT_EQ(std::string("Serif"), component->getDefaultFontFamily().c_str());
    EXPECT_EQ(2, component->getViewportScale());
    EXPECT_EQ(144, component->getResolution());
    const SVGRectangle view = component->getViewRect();
    EXPECT_EQ(0, view.x);
    EXPECT_EQ(0, view.y);
    EXPECT_EQ(640, view.width);
    EXPECT_EQ(480, view.height);
    EXPECT_FALSE(component->isFullScreen());
    // The change shows up at once because the component keeps no copy of the engine's state.
    engine.windowed = false;
    EXPECT_TRUE(component->isFullScreen());
    EXPECT_EQ(&engine.background, component->getBackground());
    EXPECT_EQ(&fontContext, component->getFontContext());
    EXPECT_TRUE(component->getVisibleRect(1).isEmpty());

    EXPECT_FALSE(component->getDefaultShapeAntiAlias());
    EXPECT_FALSE(component->getDefaultTextAntiAlias());
    EXPECT_FALSE(component->getDefaultImageAntiAlias());
    component->setDefaultTextAntiAlias(true);
    EXPECT_TRUE(component->getDefaultTextAntiAlias());
    EXPECT_FALSE(component->getDefaultShapeAntiAlias());

    // The value 5 must survive the call, and the null pointers must be accepted, because
    // getClipBox writes nothing.
    int left = 5;
    EXPECT_EQ(0, component->getClipBox(&left, nullptr, nullptr, nullptr));
    EXPECT_EQ(5, left);
    EXPECT_EQ(2, component->getOverlap());
    EXPECT_EQ(1, component->getWidthMultiplier());
    EXPECT_EQ(1, component->getHeightMultiplier());
    // The component keeps the adapter's URL manager.
    EXPECT_EQ(component.get(), component->getSVGURLManager()->getContext());
}

TEST_F(Component, FeedsTheMainDocumentToItsParser)
{
    svgtest::buildLibraryTables();
    SVGDrawDocument document(component.get());
    // The document must be set before the fetch: onData asks the engine for it on each block and
    // aborts the transfer when there is none.
    engine.document = &document;
    ASSERT_TRUE(document.createParser());
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'>";
    // The 2000 elements of 28 characters make 56000 bytes, which needs at least seven fills of the
    // 8192-byte read buffer, so tags are split across parser calls.
    for (int i = 0; i < 2000; ++i)
        svg += "<rect width='1' height='1'/>";
    svg += "</svg>";
    write("doc.svg", svg);
    // The component is both the source and the receiver here; the whole file has been parsed by
    // the time getData returns.
    URLConnection* connection = component->getData(XPString("doc.svg"), component.get());
    EXPECT_EQ(URLConnection::kComplete, connection->getStatus());
    connection->release();
    EXPECT_TRUE(document.isParseCompleted());
    ASSERT_NE(nullptr, document.getSVGDocumentElement());

    SVGDrawDocument broken(component.get());
    engine.document = &broken;
    ASSERT_TRUE(broken.createParser());
    // The unclosed rect lies in the first block, and the spaces carry the file past 8192 bytes, so
    // there is still input left when the parser meets the error.
    write("bad.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect></svg>" + std::string(9000, ' '));
    connection = component->getData(XPString("bad.svg"), component.get());
    // The failed parse makes onData abort the connection and return -1, so the transfer stops as
    // aborted.
    EXPECT_EQ(URLConnection::kAborted, connection->getStatus());
    connection->release();
    EXPECT_TRUE(broken.parserHitError());
    // The documents are locals and die before the fixture's engine, which must not keep a pointer
    // to one of them.
    engine.document = nullptr;
}
