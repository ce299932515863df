// Files the view object writes: downloads into temporary files, the
// source page, saved documents, and the page writer itself.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "CacheEntry.h"
#include "CacheEntryReceiver.h"
#include "HTMLFileWriter.h"
#include "SOMURLConnection.h"
#include "SVGNewFile.h"
#include "SVGSaveReceiver.h"
#include "URLConnection.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::HostCall;

// Gives an empty string for a file that can't be opened, so a comparison with expected text fails
// instead of stopping the test.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opening for output follows a symbolic link and empties what it finds, so tests write a victim
// file first and make the link to it afterwards.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string gzip(const std::string& text)
{
    z_stream stream{};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of its own
    // format; 15 is the largest window.
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY);
    // Short texts can grow when packed, since header and trailer are added. The spare 1024 bytes
    // let the single deflate call finish the stream for the small texts used here.
    std::string out(text.size() + 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string gunzip(const std::string& bytes)
{
    z_stream stream{};
    inflateInit2(&stream, 16 + 15);
    // The output is limited to 65536 bytes. A longer text would not reach the end of the stream in
    // one call, and the expectation below would fail.
    std::string out(1 << 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(Z_STREAM_END, inflate(&stream, Z_FINISH));
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

bool isGzip(const std::string& bytes)
{
    // Looks only at the two bytes that open every gzip stream, and needs at least three bytes in
    // all.
    return bytes.size() > 2 && bytes.compare(0, 2, "\x1F\x8B") == 0;
}

mode_t modeOf(const std::string& path)
{
    struct stat info{};
    EXPECT_EQ(0, stat(path.c_str(), &info)) << path;
    // The mask drops the file type and keeps the permission bits along with set-user, set-group
    // and sticky. If stat fails, the zeroed structure gives 0, so the caller's comparison fails
    // too.
    return info.st_mode & 07777;
}

bool exists(const std::string& path)
{
    // lstat looks at the link itself, so a link counts as present even when its target doesn't
    // exist.
    struct stat info{};
    return lstat(path.c_str(), &info) == 0;
}

// Keeps the entries it is handed, with the status they came with.
class KeepingReceiver : public CacheEntryReceiver {
public:
    // Deletes what is still in the list. A test that deletes entries itself must clear the list
    // afterwards, or they would be deleted twice.
    ~KeepingReceiver() override
    {
        for (CacheEntry* entry : entries)
            delete entry;
    }
    // The receiver takes over the entry and deletes it later. The status is read at once, because
    // the test releases its connection soon after and only the number is needed then.
    void onData(URLConnection* connection, CacheEntry* entry) override
    {
        entries.push_back(entry);
        statuses.push_back(connection->getStatus());
    }
    std::vector<CacheEntry*> entries;
    // Runs parallel to the entries: the status at an index belongs to the entry at the same index.
    std::vector<int> statuses;
};

// Tests with a temporary directory of their own as TMPDIR.
class ViewFilesTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        viewtest::ViewTest::SetUp();
        char pattern[] = "/tmp/viewfiles-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        // The old value is copied before setenv can invalidate the pointer. The flag is kept apart
        // from the text because a variable set to nothing and one not set at all would both give
        // an empty string.
        const char* old = std::getenv("TMPDIR");
        m_oldTmpDir = old ? old : "";
        m_hadTmpDir = old != nullptr;
        setenv("TMPDIR", dir.c_str(), 1);
    }
    void TearDown() override
    {
        // The base class finishes first, while the directory and TMPDIR are still in place. Only
        // then is the variable put back and the directory removed with whatever the test left in
        // it.
        viewtest::ViewTest::TearDown();
        if (m_hadTmpDir)
            setenv("TMPDIR", m_oldTmpDir.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    // A view whose document URL is fetched through the recording host.
    SVGScriptableRenderer* makeFileView(const char* documentURL)
    {
        SVGScriptableRenderer* view = makeListenedView();
        view->setDocumentURL(XPString(documentURL));
        view->setURLLoader(host->make<URLLoader>(viewtest::kURLLoader));
        view->setNavigationSupport(host->make<NavigationSupport>(viewtest::kNavigationSupport));
        return view;
    }

    // The host delivers the bytes of the last URL it was asked for.
    void deliver(const std::string& bytes, bool failed = false)
    {
        // Works on the latest load only, so a test that starts several must deliver after each
        // one. A failed ASSERT leaves just this helper, and the calling test carries on.
        const std::vector<HostCall> loads = host->callsOf("loadURL");
        ASSERT_FALSE(loads.empty());
        // The last number of the recorded call is the handle of the connection waiting for the
        // bytes. It is turned back into an object, and the cast gives null if that is some other
        // class.
        auto* connection = dynamic_cast<SOMURLConnection*>(reinterpret_cast<SOMObject*>(SOMConvertHandle(
            host->id(), reinterpret_cast<SOMHandle_s>(static_cast<intptr_t>(loads.back().numbers.back())), 0)));
        ASSERT_NE(nullptr, connection);
        // All bytes arrive as one block, followed by the close that tells whether the transfer
        // failed. A failed transfer can thus have delivered part of its data.
        connection->onData(SOMBinary_s{bytes.data(), static_cast<uint32_t>(bytes.size())});
        connection->close(failed);
    }

    // The page the host was last asked to open, as a path.
    std::string lastPage() const
    {
        const std::vector<HostCall> calls = host->callsOf("gotoLocation");
        if (calls.empty())
            return std::string();
        EXPECT_EQ("_blank", calls.back().texts.at(1));
        const std::string url = calls.back().texts.at(0);
        EXPECT_EQ(0u, url.find("file://"));
        return url.substr(7);
    }

    // Held without a slash at the end, so names are appended with one in front.
    std::string dir;

private:
    std::string m_oldTmpDir;
    bool m_hadTmpDir = false;
};

TEST_F(ViewFilesTest, DownloadsGetPrivateFilesOfTheirOwnThatGoWithTheirEntries)
{
    SVGScriptableRenderer* view = makeView();
    KeepingReceiver receiver;
    // A data URL carries its own bytes, so no host loader is needed, and the entry has reached the
    // receiver by the time the call returns. The entry outlives the connection released here.
    for (const char* url : {"data:,first", "data:,second"}) {
        URLConnection* connection = view->getCacheData(XPString(url), &receiver, nullptr);
        ASSERT_NE(nullptr, connection);
        connection->release();
    }
    ASSERT_EQ(2u, receiver.entries.size());
    EXPECT_EQ((std::vector<int>{URLConnection::kComplete, URLConnection::kComplete}), receiver.statuses);
    const std::string first = receiver.entries[0]->getFileName().c_str();
    const std::string second = receiver.entries[1]->getFileName().c_str();
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        EXPECT_EQ(dir + "/", path.substr(0, dir.size() + 1));
        // Only the owner may read or write a download, whatever the umask of the process.
        EXPECT_EQ(0600u, modeOf(path));
    }
    EXPECT_EQ("first", readFile(first));
    EXPECT_EQ("second", readFile(second));

    // The next name is taken by a link: it is passed over, and what the
    // link names is not written.
    const unsigned number = std::strtoul(second.substr(second.size() - 9, 5).c_str(), nullptr, 16);
    char next[32];
    // The mask keeps the number at five digits, so fffff is followed by 00000.
    std::snprintf(next, sizeof next, "/SVG%05x.tmp", (number + 1) & 0xFFFFF);
    const std::string victim = dir + "/victim";
    writeFile(victim, "untouched");
    ASSERT_EQ(0, symlink(victim.c_str(), (dir + next).c_str()));
    URLConnection* connection = view->getCacheData(XPString("data:,third"), &receiver, nullptr);
    ASSERT_NE(nullptr, connection);
    connection->release();
    ASSERT_EQ(3u, receiver.entries.size());
    EXPECT_NE(dir + next, receiver.entries[2]->getFileName().c_str());
    EXPECT_EQ("untouched", readFile(victim));
    EXPECT_EQ("third", readFile(receiver.entries[2]->getFileName().c_str()));

    // Deleting an entry removes its file, which the checks below rely on. The list must be cleared
    // as well, because the receiver's destructor deletes whatever is left in it.
    for (CacheEntry* entry : receiver.entries)
        delete entry;
    receiver.entries.clear();
    EXPECT_FALSE(exists(first));
    EXPECT_FALSE(exists(second));
}

TEST_F(ViewFilesTest, NoDownloadWhenTheNextThousandNamesAreTaken)
{
    SVGScriptableRenderer* view = makeView();
    KeepingReceiver receiver;
    URLConnection* connection = view->getCacheData(XPString("data:,x"), &receiver, nullptr);
    ASSERT_NE(nullptr, connection);
    connection->release();
    ASSERT_EQ(1u, receiver.entries.size());
    const std::string taken = receiver.entries[0]->getFileName().c_str();
    const unsigned number = std::strtoul(taken.substr(taken.size() - 9, 5).c_str(), nullptr, 16);
    // Takes the 1024 names that follow the one just used, wrapping at five digits as the numbering
    // does. With one name fewer, the next download would find a free one.
    for (unsigned i = 1; i <= 1024; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/SVG%05x.tmp", (number + i) & 0xFFFFF);
        writeFile(dir + name, "");
    }
    // The refusal comes back as null, and the receiver gets no entry at all, not even a failed
    // one.
    EXPECT_EQ(nullptr, view->getCacheData(XPString("data:,y"), &receiver, nullptr));
    EXPECT_EQ(1u, receiver.entries.size());
    // The names after those are free again.
    connection = view->getCacheData(XPString("data:,z"), &receiver, nullptr);
    // The 1024 files are still there, so this download succeeds only because the refused one moved
    // the number past them.
    ASSERT_NE(nullptr, connection);
    connection->release();
    EXPECT_EQ(2u, receiver.entries.size());
}

TEST_F(ViewFilesTest, ViewingTheSourceTwiceMakesTwoPagesAndKeepsOnlyTheLast)
{
    SVGScriptableRenderer* view = makeFileView("http://h/doc.svg");
    // The blank line checks that a run of line breaks becomes one, and the markup that "<" and "&"
    // are escaped. A ">" is left as it is.
    const std::string source = "<svg>\r\n\r\n<text>a && b</text></svg>";
    view->viewSource(true);
    // With an http URL the page waits for the host's bytes, so nothing can be checked before this
    // delivery.
    deliver(source);
    const std::string first = lastPage();
    ASSERT_FALSE(first.empty());
    // The prefix "/SVGViewSource-" has 15 characters; what follows differs from page to page.
    EXPECT_EQ(dir + "/SVGViewSource-", first.substr(0, dir.size() + 15));
    EXPECT_EQ(".html", first.substr(first.size() - 5));
    EXPECT_EQ(0600u, modeOf(first));
    const std::string page = readFile(first);
    EXPECT_NE(std::string::npos, page.find("<PRE>&lt;svg>\n&lt;text>a &amp;&amp; b&lt;/text>&lt;/svg></PRE>"));

    view->viewSource(true);
    // The URL still ends in ".svg" while the bytes are now gzip data. The page must come out the
    // same, so the unpacking can't depend on the name.
    deliver(gzip(source));
    const std::string second = lastPage();
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_FALSE(exists(first));
    EXPECT_EQ(page, readFile(second));
    // The download files are gone; only the page is left.
    EXPECT_EQ(2u, host->callsOf("gotoLocation").size());
}

TEST_F(ViewFilesTest, TheSourcePageIsHeadedUTF8OnlyForAHostThatSaysExactlyYes)
{
    const struct {
        const char* property;  // the host's "SupportsUTF8InHTML", null for none
        const char* charset;
    } cases[] = {{"yes", "charset=UTF-8"}, {"Yes", "charset=ISO-8859-1"}, {nullptr, "charset=ISO-8859-1"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.property ? each.property : "<none>");
        SVGScriptableRenderer* view = makeFileView("http://h/doc.svg");
        const char* property = each.property;
        // Other properties are answered with null. The lambda keeps a copy of the pointer, which
        // stays valid because it points to a string literal.
        host->answerText("getProperty", [property](const HostCall& call) {
            return call.texts.at(0) == "SupportsUTF8InHTML" ? property : nullptr;
        });
        view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
        view->viewSource(true);
        deliver("<svg>\xC3\xA9</svg>");
        const std::string page = readFile(lastPage());
        EXPECT_NE(std::string::npos, page.find(each.charset));
        // The two bytes of the accented letter pass through unchanged in each case; only the
        // charset named in the heading differs.
        EXPECT_NE(std::string::npos, page.find("&lt;svg>\xC3\xA9&lt;/svg>"));
    }
}

TEST_F(ViewFilesTest, TheLastSourcePageGoesWithTheView)
{
    // Made and referenced by hand instead of through the fixture, so that the release below drops
    // the last reference and ends the view within the test.
    auto* view = new SVGScriptableRenderer();
    SOMAddRef(view);
    view->setDocumentURL(XPString("data:,<svg/>"));
    view->viewSource(true);
    // The path is copied into a string of the test's own, because it is needed after the view is
    // gone.
    const std::string page = view->getSourcePage().c_str();
    ASSERT_FALSE(page.empty());
    EXPECT_TRUE(exists(page));
    SOMRelease(view);
    EXPECT_FALSE(exists(page));
}

TEST_F(ViewFilesTest, SavedBytesAreCompressedAsTheTypeOrNameAsks)
{
    const std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    // A given type decides over the file name, so "a.svgz" with type "svg" is saved plain. Only
    // with an empty type does the extension count, and then in either case: "A.SVGZ" is
    // compressed.
    struct Case {
        const char* documentURL;
        bool compressedSource;
        const char* file;
        const char* type;
        bool compressedResult;
    } const cases[] = {
        {"http://h/doc.svgz", true, "a.svg", "svg", false},
        {"http://h/doc.svgz", true, "a.svg", "svgz", true},
        {"http://h/doc.svg", false, "A.SVGZ", "", true},
        {"http://h/doc.svg", false, "a.svgz", "svg", false},
        {"http://h/doc.svg", false, "a.svg", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.documentURL) + " as " + c.file + " type " + c.type);
        host->calls.clear();
        SVGScriptableRenderer* view = makeFileView(c.documentURL);
        const std::string path = dir + "/" + c.file;
        // Several cases share the name "a.svg", so a file left by an earlier one could otherwise
        // pass for the result of this one.
        std::remove(path.c_str());
        const std::string sent = c.compressedSource ? gzip(text) : text;
        view->saveAs(XPString(path.c_str()), XPString(c.type), SVGScriptableRenderer::SAVE_ORIGINAL);
        deliver(sent);
        const std::string saved = readFile(path);
        EXPECT_EQ(c.compressedResult, isGzip(saved));
        EXPECT_EQ(text, c.compressedResult ? gunzip(saved) : saved);
        // Bytes already in the wanted form are copied as they came.
        if (c.compressedSource == c.compressedResult) {
            // Compares the raw bytes, since unpacking and packing again could give a different
            // stream for the same text.
            EXPECT_EQ(sent, saved);
        }
    }
}

TEST_F(ViewFilesTest, ASaveReplacesTheTargetOnlyWhenItIsComplete)
{
    SVGScriptableRenderer* view = makeFileView("http://h/doc.svg");
    const std::string victim = dir + "/victim";
    const std::string link = dir + "/link.svg";
    writeFile(victim, "victim");
    ASSERT_EQ(0, symlink(victim.c_str(), link.c_str()));

    // A transfer that fails leaves the target alone.
    view->saveAs(XPString(link.c_str()), XPString(""), SVGScriptableRenderer::SAVE_ORIGINAL);
    // Part of the document arrives before the failure, so this also shows that received bytes
    // don't reach the target before the transfer is complete.
    deliver("<svg", true);
    EXPECT_EQ("victim", readFile(link));

    // A link is replaced by the saved file, not followed.
    view->saveAs(XPString(link.c_str()), XPString(""), SVGScriptableRenderer::SAVE_ORIGINAL);
    deliver("<svg/>");
    struct stat info{};
    // lstat doesn't follow links, so a regular file here means that the link itself was replaced.
    ASSERT_EQ(0, lstat(link.c_str(), &info));
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ("<svg/>", readFile(link));
    EXPECT_EQ("victim", readFile(victim));
    // Nothing is left beside it.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so the old value is put back at once. A saved file
    // has the ordinary permissions, for example 0644 with a mask of 022, unlike the 0600 of the
    // temporary files.
    umask(mask);
    EXPECT_EQ(0666u & ~mask, modeOf(link));
}

TEST_F(ViewFilesTest, ASaveAsANewFileKeepsEveryFileThereAndSaysWhichNameItTook)
{
    SVGScriptableRenderer* view = makeFileView("http://h/doc.svg");
    view->setCaptionSupport(host->make<CaptionSupport>(viewtest::kCaptionSupport));
    // Gives the view a tree of its own for the snapshot case; the original case uses the bytes the
    // host delivers.
    load(view, "<rect width=\"10\" height=\"10\"/>");
    const std::string path = dir + "/saved.svg";
    const std::string victim = dir + "/victim";
    writeFile(path, "first");
    writeFile(victim, "victim");
    // A link counts as taken, even one that names nothing.
    ASSERT_EQ(0, symlink(victim.c_str(), (dir + "/saved-1.svg").c_str()));
    ASSERT_EQ(0, symlink((dir + "/nothing").c_str(), (dir + "/saved-2.svg").c_str()));

    struct Case {
        long mode;
        const char* name;
    } const cases[] = {{SVGScriptableRenderer::SAVE_ORIGINAL, "/saved-3.svg"},
                       {SVGScriptableRenderer::SAVE_SNAPSHOT, "/saved-4.svg"}};
    // The order of the cases matters: the first fills saved-3.svg, so the second has to go on to
    // saved-4.svg.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->calls.clear();
        view->saveDocument(XPString(path.c_str()), XPString("svg"), c.mode, SVGSaveTarget::kNewFile);
        // Only the original needs bytes from the host. A snapshot is written from the tree before
        // saveDocument returns.
        if (c.mode == SVGScriptableRenderer::SAVE_ORIGINAL)
            deliver("<svg/>");
        EXPECT_NE(std::string::npos, readFile(dir + c.name).find("<svg")) << readFile(dir + c.name);
        const std::vector<HostCall> shown = host->callsOf("setStatus");
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ("Saved as " + dir + c.name, shown[0].texts.at(0));
    }
    EXPECT_EQ("first", readFile(path));
    EXPECT_EQ("victim", readFile(victim));
    // Creating a file through the dangling link would have made its target, so the target's
    // absence shows that the link was passed over.
    EXPECT_FALSE(exists(dir + "/nothing"));

    // A failed transfer makes no file and says nothing.
    host->calls.clear();
    view->saveDocument(XPString(path.c_str()), XPString("svg"), SVGScriptableRenderer::SAVE_ORIGINAL,
                       SVGSaveTarget::kNewFile);
    deliver("<svg", true);
    // This is the name the save would have taken next, as 3 and 4 are used up by the cases above.
    EXPECT_FALSE(exists(dir + "/saved-5.svg"));
    EXPECT_TRUE(host->callsOf("setStatus").empty());
}

TEST(SVGNewFile, TheNumberGoesBeforeTheExtensionOfTheLastComponent)
{
    // Number 0 gives the path unchanged. A dot in a folder name such as "a.b" is no extension, nor
    // is the dot that begins ".hidden", and of several extensions only the last is split off.
    struct Case {
        const char* path;
        unsigned number;
        const char* name;
    } const cases[] = {
        {"/h/saved.svg", 0, "/h/saved.svg"}, {"/h/saved.svg", 12, "/h/saved-12.svg"},
        {"/h/a.b/saved", 1, "/h/a.b/saved-1"}, {"/h/.hidden", 2, "/h/.hidden-2"},
        {"saved.tar.gz", 3, "saved.tar-3.gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, SVGNewFile::numberedName(c.path, c.number)) << c.path;
}

TEST_F(ViewFilesTest, ASnapshotIsTheCurrentTreeCompressedOnlyAsSvgz)
{
    SVGScriptableRenderer* view = makeListenedView();
    load(view, "<rect width=\"10\" height=\"10\"/>");
    const std::string compressed = dir + "/snap.svgz";
    const std::string plain = dir + "/snap.svg";
    view->saveAs(XPString(compressed.c_str()), XPString("svgz"), SVGScriptableRenderer::SAVE_SNAPSHOT);
    // With this option set, the default mode writes a snapshot too, so the two saves reach the
    // same result by different ways.
    view->setSaveSnapshot(true);
    view->saveAs(XPString(plain.c_str()), XPString("svg"), SVGScriptableRenderer::SAVE_DEFAULT);
    const std::string gz = readFile(compressed);
    ASSERT_TRUE(isGzip(gz));
    const std::string text = readFile(plain);
    EXPECT_NE(std::string::npos, text.find("<rect"));
    EXPECT_EQ(text, gunzip(gz));
    // No host was asked for the loaded bytes.
    EXPECT_TRUE(host->callsOf("loadURL").empty());
}

// The page writer over a temporary file.
std::string writePage(const std::vector<std::string>& blocks, bool frame, bool* refused = nullptr)
{
    FILE* out = std::tmpfile();
    HTMLFileWriter writer(out, frame);
    // The decode call stands before the "&&", so later blocks are still handed over after one was
    // refused. The last block is the one marked as the end, and an empty block may serve just for
    // that.
    bool all = true;
    for (size_t i = 0; i < blocks.size(); ++i)
        all = writer.decode(blocks[i].data(), static_cast<int>(blocks[i].size()), i + 1 == blocks.size()) && all;
    if (refused)
        *refused = !all;
    // Output has to be flushed or the position set before the same stream may be read.
    std::fflush(out);
    std::rewind(out);
    std::string text;
    char buffer[256];
    size_t got;
    // Appends by length, because a UTF-16 page contains zero bytes that would end a C string.
    while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0)
        text.append(buffer, got);
    std::fclose(out);
    return text;
}

// Takes ASCII only: the character is the low byte and the high byte is 0, so "a" becomes 61 00.
std::string utf16le(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

TEST(HTMLFileWriter, SourceTextIsEscapedAndLineBreaksCollapse)
{
    // Line breaks of either order count as one run: "\r\n\r\n" gives a single "\n", and so does
    // the "\n\r" that comes as a block of its own.
    EXPECT_EQ("a&lt;b &amp;&amp; c\nd\n", writePage({"a<b && c\r\n\r\nd", "\n\r", ""}, false));
    // A run of line breaks split between blocks is still one.
    EXPECT_EQ("x\ny", writePage({"x\r", "\n\n", "y"}, false));
    EXPECT_EQ("<HTML><HEAD><META http-equiv=\"content-type\" content=\"text/html;charset=ISO-8859-1\"></HEAD>"
              "<BODY><PRE>ab</PRE></BODY></HTML>",
              writePage({"ab"}, true));
    bool refused = false;
    // A source of one byte is refused as a whole, so not even the opening tags of the frame are
    // written.
    EXPECT_EQ("", writePage({"a"}, true, &refused));
    EXPECT_TRUE(refused);
}

TEST(HTMLFileWriter, UTF16TextGivesALittleEndianPage)
{
    const std::string text = "a<b&\r\nc";
    const std::string expected = std::string("\xFF\xFE") + utf16le("a&lt;b&amp;\nc");
    // Little-endian in odd-sized blocks.
    const std::string little = std::string("\xFF\xFE") + utf16le(text);
    std::vector<std::string> blocks;
    // The byte order mark and seven characters make 16 bytes, sent as five blocks of 3 and one of
    // 1. Characters are thus cut in half between blocks, and the writer has to keep the odd byte
    // for the next call.
    for (size_t at = 0; at < little.size(); at += 3)
        blocks.push_back(little.substr(at, 3));
    blocks.push_back("");
    EXPECT_EQ(expected, writePage(blocks, false));
    // Big-endian is swapped; a character whose high byte is not 0 is
    // never markup.
    std::string big = "\xFE\xFF";
    for (char c : text) {
        big += '\0';
        big += c;
    }
    // The character 013C has the code of "<" as its low byte. It must come out as the bytes 3C 01
    // and not as an escape.
    big += std::string("\x01\x3C", 2);
    EXPECT_EQ(expected + std::string("\x3C\x01", 2), writePage({big, ""}, false));
    const std::string framed = writePage({little, ""}, true);
    // The frame is written in the same encoding as the text, behind the byte order mark, and its
    // heading names the matching charset.
    EXPECT_EQ(0u, framed.find(std::string("\xFF\xFE") + utf16le("<HTML><HEAD>")));
    EXPECT_NE(std::string::npos, framed.find(utf16le("charset=ISO-10646-UCS-2")));
    // The last occurrence of the closing tags begins exactly their own length before the end, so
    // nothing follows them.
    EXPECT_EQ(framed.size() - utf16le("</PRE></BODY></HTML>").size(), framed.rfind(utf16le("</PRE></BODY></HTML>")));
}

} // namespace
