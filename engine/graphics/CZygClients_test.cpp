// Client callback objects: who deletes an engine-side client and when, the
// bridging procedures the graphics manager calls, and the wrappers over
// client objects with and without methods.
#include "ZygRecordingTestSupport.h"

#include <cstring>
#include <stdexcept>

namespace {

using graphicstest::isLive;
using graphicstest::newRecordingContainer;
using graphicstest::ScopedProcedure;
using graphicstest::StartedZygTest;

// Deletions of the test's clients, by kind.
int s_deletedVirtualImageClients = 0;
// The counts live outside the clients because they are read after the clients are gone.
int s_deletedEPSClients = 0;
int s_deletedResourceClients = 0;

class CountingVirtualImageClient : public ZygVirtualImageClient {
public:
    ~CountingVirtualImageClient() override { ++s_deletedVirtualImageClients; }
    // Answering with a field of the rectangle shows that the right rectangle arrived.
    long Begin(const _t_VLMInt32Rect& rect) override { return rect.right; }
    void End() override { ++m_ends; }
    CZygVirtualImageTile GetTile(const _t_VLMInt32Rect&, bool flag) override
    {
        m_flag = flag;
        // The wrapper takes its own reference to m_tile, and a null m_tile gives an empty tile.
        return CZygVirtualImageTile(m_tile);
    }

    // A borrowed pointer: the test keeps the reference behind it and releases it.
    ZygVirtualImage* m_tile = nullptr;
    bool m_flag = false;
    int m_ends = 0;
};

class CountingEPSClient : public ZygEPSClient {
public:
    ~CountingEPSClient() override { ++s_deletedEPSClients; }
    unsigned long PlayEPS(const CZygGStatePort& port) override
    {
        // Kept only to be compared later; no reference is taken, so it must not be used once the
        // port is gone.
        m_port = port.getObject();
        m_portHasGState = port.getGStateProcs() != nullptr;
        // The top bit is set, so a detour through a signed or narrower type would change the
        // value.
        return 0x80000001ul;
    }
    unsigned long PlayArtwork(const CZygPort& port) override
    {
        m_port = port.getObject();
        // The throw comes after the port has been recorded and while the bridge's port wrapper is
        // alive, so the test can also check that unwinding returns its reference.
        if (m_throws)
            throw std::runtime_error("artwork");
        return 3;
    }

    ZygPort* m_port = nullptr;
    bool m_throws = false;
    bool m_portHasGState = false;
};

// The answers differ from operation to operation or come from an argument, so a bridge wired to
// the wrong operation or passing the wrong pointer gives a wrong number.
class CountingResourceClient : public ZygPrintPSResInfoClient {
public:
    ~CountingResourceClient() override { ++s_deletedResourceClients; }
    long FontNeeded(unsigned long id, char* name) override
    {
        m_id = id;
        m_name = name;
        return 11;
    }
    long FontSupplied(unsigned long, char*) override { return 12; }
    // With the version 2 used below this answers 13; a pointer to anything not above 1 would give
    // 0.
    long ProcNeeded(unsigned long, char*, float* version, unsigned short*) override { return *version > 1 ? 13 : 0; }
    long ProcSupplied(unsigned long, char*, float*, unsigned short* revision) override { return *revision; }
    long Ink(unsigned long, char*, float*) override { return 15; }
    long NInk(unsigned long, char*, _t_ZygPSPassThroughNInk* inks) override { return inks->count; }
    long RGBColor(unsigned long, char*, _t_ZygRGBColorRec*) override { return 17; }
    long CMYKCustomColor(unsigned long, char*, _t_ZygCMYKColorRec*) override { return 18; }
    long CMYKProcessColor(unsigned long, char*, _t_ZygCMYKColorRec* color) override
    {
        // Written through the pointer, so the test can see that the client reached the caller's
        // record and not a copy.
        color->black = 1;
        return 19;
    }
    void ProcessColorsUsed(bool& cyan, bool& magenta, bool& yellow, bool& black) override
    {
        // Alternating values make a shift by one colour visible.
        cyan = true;
        magenta = false;
        yellow = true;
        black = false;
    }

    unsigned long m_id = 0;
    // Compared by address, not by text: the bridge has to pass the very same buffer.
    const char* m_name = nullptr;
};

void resetCounts()
{
    s_deletedVirtualImageClients = s_deletedEPSClients = s_deletedResourceClients = 0;
}

// Uses no fixture, because StartedZygTest would have started the library already and the first
// half needs it not started.
TEST(CZygClientsWithoutStartTest, EveryClientIsDeletedOnceBeforeTheStartAndAfter)
{
    // Stops at once if something earlier in the process has left the library started, since the
    // counts below would then have another cause.
    ASSERT_FALSE(BrixClientIsStarted());
    resetCounts();
    // The constructor and NewClient are both tried, since each must consume a virtual-image client
    // without help from the caller. That is why the count below is 2.
    EXPECT_FALSE(CZygVirtualImageClient(new CountingVirtualImageClient).isValid());
    EXPECT_FALSE(CZygVirtualImageClient::NewClient(new CountingVirtualImageClient).isValid());
    // These two kinds go through NewClient on purpose: after a refusal their constructors leave
    // the client with the caller, and here nobody would delete it.
    EXPECT_FALSE(CZygEPSClient::NewClient(new CountingEPSClient).isValid());
    EXPECT_FALSE(CZygPrintPSResInfoClient::NewClient(new CountingResourceClient).isValid());
    EXPECT_EQ(s_deletedVirtualImageClients, 2);
    EXPECT_EQ(s_deletedEPSClients, 1);
    EXPECT_EQ(s_deletedResourceClients, 1);

    // libZyg offers none of these objects: it gives a virtual-image client
    // back through the delete bridge, and leaves the others to the holder.
    SVGZygPortStatics::registerVelmarFunctions(graphicstest::entryPointsOf("zyg/"));
    // The entry points have to be registered before this call, which looks for the library through
    // them.
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    resetCounts();
    EXPECT_FALSE(CZygVirtualImageClient(new CountingVirtualImageClient).isValid());
    // Exactly 1 matters: 0 would be a leaked client, and 2 a client deleted both by the bridge and
    // by the wrapper's side.
    EXPECT_EQ(s_deletedVirtualImageClients, 1);
    const CZygEPSClient eps = CZygEPSClient::NewClient(new CountingEPSClient);
    EXPECT_FALSE(eps.isValid());
    // A null port does no harm here, as the wrapper has no methods to pass it to.
    EXPECT_EQ(eps.PlayEPS(nullptr), 0u);
    EXPECT_EQ(s_deletedEPSClients, 1);
    const CZygPrintPSResInfoClient resources = CZygPrintPSResInfoClient::NewClient(new CountingResourceClient);
    EXPECT_FALSE(resources.isValid());
    EXPECT_EQ(resources.FontNeeded(1, nullptr), 8);
    EXPECT_EQ(s_deletedResourceClients, 1);
    // The two wrappers above are still in scope, but they are empty and so have no object to
    // release afterwards.
    graphicstest::releaseEverything();
}

// What a registration hands the graphics manager.
struct Registration {
    // Kept as the raw pointer that registration passed, so that tests can compare it and hand it
    // back to the bridges as the graphics manager would.
    void* client = nullptr;
    ZygVirtualImageBeginPtr begin = nullptr;
    ZygVirtualImageEndPtr end = nullptr;
    ZygVirtualImageGetTilePtr getTile = nullptr;
    ZygEPSPlayEPSPtr playEPS = nullptr;
    ZygEPSPlayArtworkPtr playArtwork = nullptr;
    ZygPSResNamePtr fontNeeded = nullptr;
    ZygPSResProcPtr procNeeded = nullptr;
    ZygPSResProcPtr procSupplied = nullptr;
    ZygPSResNInkPtr nInk = nullptr;
    ZygPSResCMYKColorPtr cmykProcessColor = nullptr;
    ZygPSResProcessColorsUsedPtr processColorsUsed = nullptr;
    // Shared by the three kinds of registration, so it holds the bridge of whichever was made last
    // and must be used with that client.
    BrixClientDeletePtr destroy = nullptr;
    // What the registration answers.
    void* object = nullptr;
} s_registered;

// Replaces the real registration: it notes what it was given and answers with s_registered.object,
// which is null unless a test sets it. It never deletes the client, so after a null answer the
// test has to do so.
ZygVirtualImage* registerVirtualImageClient(void* client, ZygVirtualImageBeginPtr begin, ZygVirtualImageEndPtr end,
                                            ZygVirtualImageGetTilePtr getTile, BrixClientDeletePtr destroy)
{
    s_registered.client = client;
    s_registered.begin = begin;
    s_registered.end = end;
    s_registered.getTile = getTile;
    s_registered.destroy = destroy;
    return static_cast<ZygVirtualImage*>(s_registered.object);
}

// A null answer here means that the client was refused, and the caller's holder deletes it.
ZygEPSContainer* registerEPSClient(void* client, ZygEPSPlayEPSPtr playEPS, ZygEPSPlayArtworkPtr playArtwork,
                                   BrixClientDeletePtr destroy)
{
    s_registered.client = client;
    s_registered.playEPS = playEPS;
    s_registered.playArtwork = playArtwork;
    s_registered.destroy = destroy;
    return static_cast<ZygEPSContainer*>(s_registered.object);
}

// The unnamed parameters are procedures that no test calls through the record; they remain in the
// list because the signature must match the interface.
ZygPrintPSResInfo* registerResourceClient(void* client, ZygPSResNamePtr fontNeeded, ZygPSResNamePtr,
                                          ZygPSResProcPtr procNeeded, ZygPSResProcPtr procSupplied, ZygPSResInkPtr,
                                          ZygPSResNInkPtr nInk, ZygPSResRGBColorPtr, ZygPSResCMYKColorPtr,
                                          ZygPSResCMYKColorPtr cmykProcessColor,
                                          ZygPSResProcessColorsUsedPtr processColorsUsed, BrixClientDeletePtr destroy)
{
    s_registered.client = client;
    s_registered.fontNeeded = fontNeeded;
    s_registered.procNeeded = procNeeded;
    s_registered.procSupplied = procSupplied;
    s_registered.nInk = nInk;
    s_registered.cmykProcessColor = cmykProcessColor;
    s_registered.processColorsUsed = processColorsUsed;
    s_registered.destroy = destroy;
    return static_cast<ZygPrintPSResInfo*>(s_registered.object);
}

class CZygClientsTest : public StartedZygTest {
protected:
    void SetUp() override
    {
        StartedZygTest::SetUp();
        // The record is global and outlives a test, so a leftover object would turn the next
        // test's refusal into a success.
        s_registered = Registration();
        resetCounts();
    }
};

TEST_F(CZygClientsTest, TheTileBridgeHandsTheTileOverWithTheWrappersReferenceGivenUp)
{
    const ScopedProcedure patch(GetGlobalZygNewVirtualImageInterfaceProcs(),
                                &_t_ZygNewVirtualImageInterface::NewVirtualImageClient, &registerVirtualImageClient);
    auto* client = new CountingVirtualImageClient;
    EXPECT_FALSE(CZygVirtualImageClient(client).isValid());
    ASSERT_EQ(s_registered.client, static_cast<void*>(client));
    EXPECT_EQ(s_deletedVirtualImageClients, 0);  // the graphics manager's now

    // The tile is at count 2 when the client hands it out: the test's
    // reference and the returned wrapper's.
    BrixContainer* tile = newRecordingContainer("TestTile", _t_ZygVirtualImageInterface{});
    client->m_tile = reinterpret_cast<ZygVirtualImage*>(tile);
    const _t_VLMInt32Rect rect = {0, 0, 64, 32};
    {
        const graphicstest::ReferenceCallCounter calls(tile);
        // The flag is 2 and not 1 to show that a nonzero value reaches the client as true.
        ZygVirtualImage* handed = s_registered.getTile(client, &rect, 2);
        EXPECT_EQ(handed, client->m_tile);
        // The count goes from 2 to 1 by one plain decrement. A release on top of it would take
        // away the test's own reference.
        EXPECT_EQ(calls.decrements(), 1);
        EXPECT_EQ(calls.releases(), 0);  // the wrapper was emptied
    }
    EXPECT_TRUE(client->m_flag);
    ASSERT_TRUE(isLive(tile));
    EXPECT_EQ(referencesOf(tile), 1);
    // Gives up the test's reference, the last one, so m_tile must be cleared before the client is
    // asked again.
    CBrixContainer::Release(tile);

    client->m_tile = nullptr;
    // With m_tile null the client returns an empty wrapper, which the bridge turns into a null
    // tile.
    EXPECT_EQ(s_registered.getTile(client, &rect, 0), nullptr);
    EXPECT_FALSE(client->m_flag);

    // The client answers with rect.right, here 64.
    EXPECT_EQ(s_registered.begin(client, &rect), 64);
    s_registered.end(client);
    EXPECT_EQ(client->m_ends, 1);
    // The test plays the graphics manager's part: nothing else would delete this client.
    s_registered.destroy(client);
    EXPECT_EQ(s_deletedVirtualImageClients, 1);
}

TEST_F(CZygClientsTest, ThePlayBridgesWrapTheirPortAndReturnTheClientsAnswer)
{
    const ScopedProcedure patch(GetGlobalZygNewEPSClientInterfaceProcs(), &_t_ZygNewEPSClientInterface::NewEPSClient,
                                &registerEPSClient);
    auto* client = new CountingEPSClient;
    {
        // s_registered.object is still null, so registration is refused and the holder inside
        // NewClient deletes the client before returning. The pointer dangles from here on and is
        // replaced below before it is used again.
        const CZygEPSClient wrapper = CZygEPSClient::NewClient(client);
        EXPECT_FALSE(wrapper.isValid());
    }
    // No object came back: the holder deleted the client.
    EXPECT_EQ(s_deletedEPSClients, 1);

    // One that the graphics manager keeps.
    BrixContainer* object = newRecordingContainer("TestEPS", _t_ZygEPSClientInterface{});
    s_registered.object = object;
    client = new CountingEPSClient;
    const CZygEPSClient wrapper = CZygEPSClient::NewClient(client);
    EXPECT_EQ(wrapper.getContainer(), object);
    // Still 1 from the refused client: the second one got an object, so the holder released it
    // undeleted.
    EXPECT_EQ(s_deletedEPSClients, 1);

    const CZygColorSpace rgb(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, false, true));
    const CZygImage pixels(
        CZygNewImage::NewImageAlloc(rgb, {0, 0, 2, 2}, 24, 0, 0, nullptr, nullptr, CZygOPI(), nullptr));
    // A real port is made over a small image because the client looks up the port's graphics-state
    // procedures, which a dummy pointer could not provide.
    const CZygPort port(CZygNewRasterPort::NewImagePort(pixels));
    ASSERT_TRUE(port.isValid());
    EXPECT_EQ(s_registered.playEPS(s_registered.client, port.getObject()), 0x80000001u);
    EXPECT_EQ(client->m_port, port.getObject());
    // Shows that the bridge's wrapper was ready for use, not just holding the pointer, when the
    // client saw it.
    EXPECT_TRUE(client->m_portHasGState);
    EXPECT_EQ(s_registered.playArtwork(s_registered.client, port.getObject()), 3u);
    // Nothing escapes into the graphics manager: an exception leaves 0.
    client->m_throws = true;
    EXPECT_EQ(s_registered.playArtwork(s_registered.client, port.getObject()), 0u);
    // Three bridge calls have wrapped the port, one of them ending in an exception. The count is
    // back at 1, the test's own wrapper, so each temporary wrapper returned its reference.
    EXPECT_EQ(referencesOf(port.getObject()), 1);

    s_registered.destroy(s_registered.client);
    EXPECT_EQ(s_deletedEPSClients, 2);
    // Drops the reference the test got at creation; the wrapper still holds its own until the end
    // of the test.
    CBrixContainer::Release(object);
}

// The graphics manager's answer to GetClient: its client, when asked with
// the delete bridge it was given.
BrixClientDeletePtr s_askedWith = nullptr;

void* answerClient(const ZygPrintPSResInfo*, BrixClientDeletePtr destroy)
{
    s_askedWith = destroy;
    // Only the delete bridge given at registration gets the client back; another address gets
    // null, as a client of someone else would.
    return destroy == s_registered.destroy ? s_registered.client : nullptr;
}

TEST_F(CZygClientsTest, TheResourceBridgesPassTheirArgumentsAndStoreFlagsAsZeroOrOne)
{
    const ScopedProcedure patch(GetGlobalZygNewPrintPSResInfoInterfaceProcs(),
                                &_t_ZygNewPrintPSResInfoInterface::NewPrintPSResInfoClient, &registerResourceClient);
    _t_ZygPrintPSResInfoInterface methods{};
    // GetClient is given a real answer because the test ends by asking the wrapper for its client.
    methods.GetClient = &answerClient;
    BrixContainer* object = newRecordingContainer("TestResources", methods);
    s_registered.object = object;
    auto* client = new CountingResourceClient;
    const CZygPrintPSResInfoClient wrapper = CZygPrintPSResInfoClient::NewClient(client);
    // The wrapper took its own reference, so the test can give up the first one now and the object
    // lives exactly as long as the wrapper.
    CBrixContainer::Release(object);
    ASSERT_TRUE(wrapper.isValid());
    ASSERT_EQ(s_registered.client, static_cast<void*>(client));

    char name[] = "Courier";
    // The id lies above the largest signed 32-bit number. Passed through a signed type it would
    // become -294967296, and widening that to a 64-bit unsigned long would give a wholly different
    // id.
    EXPECT_EQ(s_registered.fontNeeded(client, 4000000000u, name), 11);
    EXPECT_EQ(client->m_id, 4000000000ul);
    EXPECT_EQ(client->m_name, name);
    float version = 2;
    unsigned short revision = 6;
    EXPECT_EQ(s_registered.procNeeded(client, 1, name, &version, &revision), 13);
    // The client answers with the revision it reads through the pointer, so 6 comes back.
    EXPECT_EQ(s_registered.procSupplied(client, 1, name, &version, &revision), 6);
    _t_ZygPSPassThroughNInk inks = {3, nullptr, nullptr};
    EXPECT_EQ(s_registered.nInk(client, 1, name, &inks), 3);
    _t_ZygCMYKColorRec color = {};
    EXPECT_EQ(s_registered.cmykProcessColor(client, 1, name, &color), 19);
    EXPECT_EQ(color.black, 1);

    // Starting at 7, neither 0 nor 1, shows that the bridge writes a false flag as well as a true
    // one.
    int32_t cyan = 7, magenta = 7, yellow = 7, black = 7;
    s_registered.processColorsUsed(client, &cyan, &magenta, &yellow, &black);
    EXPECT_EQ(cyan, 1);
    EXPECT_EQ(magenta, 0);
    EXPECT_EQ(yellow, 1);
    EXPECT_EQ(black, 0);

    // The graphics manager knows its client by the delete bridge.
    EXPECT_EQ(wrapper.GetClient(), client);
    EXPECT_EQ(s_askedWith, s_registered.destroy);

    s_registered.destroy(client);
    EXPECT_EQ(s_deletedResourceClients, 1);
    // Destroying null must be harmless, so the count stays at 1.
    s_registered.destroy(nullptr);
    EXPECT_EQ(s_deletedResourceClients, 1);
}

struct VirtualImageRecord {
    // Only compared with the wrapper's object, so no reference is taken.
    ZygVirtualImage* client = nullptr;
    _t_VLMInt32Rect bounds = {};
    uint32_t tileWidth = 0;
    // The image to answer with. It has to be set before the virtual image is made, or the wrapper
    // comes back empty.
    ZygImage* image = nullptr;
} s_virtualImage;

ZygImage* recordNewVirtualImage(ZygVirtualImage* client, ZygColorSpace*, const _t_VLMInt32Rect* bounds, uint32_t,
                                uint32_t tileWidth, uint32_t, uint32_t, const float*, const _t_ZygChromaKey*, ZygOPI*,
                                const float*)
{
    s_virtualImage.client = client;
    // Copied, because the pointer leads to the caller's temporary rectangle, which is gone by the
    // time the test looks.
    s_virtualImage.bounds = *bounds;
    s_virtualImage.tileWidth = tileWidth;
    return s_virtualImage.image;
}

TEST_F(CZygClientsTest, AVirtualImageIsAnImageOverItsClientsObject)
{
    const ScopedProcedure patch(GetGlobalZygNewVirtualImageInterfaceProcs(),
                                &_t_ZygNewVirtualImageInterface::NewVirtualImage, &recordNewVirtualImage);
    const CZygColorSpace rgb(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, false, true));
    // The fixture resets s_registered but not this record, so the test clears it itself.
    s_virtualImage = VirtualImageRecord();
    // An ordinary image serves as the answer, so the result has genuine image methods to compare.
    s_virtualImage.image =
        CZygNewImage::NewImageAlloc(rgb, {0, 0, 8, 8}, 24, 0, 0, nullptr, nullptr, CZygOPI(), nullptr);
    BrixContainer* client = newRecordingContainer("TestVirtualClient", _t_ZygVirtualImageInterface{});
    const CZygVirtualImageClient clientWrapper(reinterpret_cast<ZygVirtualImage*>(client));
    // Leaves clientWrapper as the only holder of the client object.
    CBrixContainer::Release(client);

    const CZygVirtualImage image(clientWrapper, rgb, {0, 0, 8, 8}, 24, 256, 256, 0, nullptr, nullptr, CZygOPI(),
                                 nullptr);
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getObject(), s_virtualImage.image);
    // The same method table as a plain image's: a virtual image adds none of its own. The
    // temporary wrapper returns its reference at the end of this statement, so the count checked
    // below is not affected.
    EXPECT_EQ(image.getMethods(), CZygImage(s_virtualImage.image).getMethods());
    EXPECT_EQ(s_virtualImage.client, clientWrapper.getObject());
    EXPECT_EQ(s_virtualImage.bounds.right, 8);
    EXPECT_EQ(s_virtualImage.tileWidth, 256u);
    // The one reference is the wrapper's; the record holds only a bare pointer to the image.
    EXPECT_EQ(referencesOf(image.getObject()), 1);
}

struct ForwardRecord {
    const void* object = nullptr;
    uint32_t id = 0;
    // Starts at -1, so that neither 0 nor 1 can be mistaken for a value that was passed.
    int32_t flag = -1;
} s_forwarded;

TEST_F(CZygClientsTest, ClientWrappersCallTheirObjectsMethods)
{
    _t_ZygPrintPSResInfoInterface resourceMethods{};
    // Only a lambda without captures converts to a plain function pointer, so what it sees has to
    // go into the global s_forwarded.
    resourceMethods.Ink = [](const ZygPrintPSResInfo* info, uint32_t id, char*, float* tint) -> int32_t {
        s_forwarded.object = info;
        s_forwarded.id = id;
        *tint = 0.5f;
        return 21;
    };
    resourceMethods.ProcessColorsUsed = [](const ZygPrintPSResInfo*, int32_t* cyan, int32_t* magenta,
                                           int32_t* yellow, int32_t* black) {
        *cyan = *black = 1;
        *magenta = *yellow = 0;
    };
    _t_ZygVirtualImageInterface imageMethods{};
    imageMethods.GetTile = [](ZygVirtualImage* client, const _t_VLMInt32Rect*, int32_t flag) {
        s_forwarded.object = client;
        s_forwarded.flag = flag;
        // The client object doubles as the tile, so one reference count shows both the client
        // wrapper's share and the tile wrapper's.
        return client;
    };
    BrixContainer* resources = newRecordingContainer("TestForwardResources", resourceMethods);
    BrixContainer* virtualImage = newRecordingContainer("TestForwardVirtualImage", imageMethods);
    {
        const CZygPrintPSResInfoClient resourceWrapper(reinterpret_cast<ZygPrintPSResInfo*>(resources));
        float tint = 0;
        EXPECT_EQ(resourceWrapper.Ink(9, nullptr, &tint), 21);
        EXPECT_EQ(s_forwarded.object, resources);
        EXPECT_EQ(s_forwarded.id, 9u);
        EXPECT_EQ(tint, 0.5f);
        // The starting values are the opposite of the expected answers in all four places, so each
        // flag has to be written for the check to pass.
        bool used[4] = {false, true, true, false};
        resourceWrapper.ProcessColorsUsed(used[0], used[1], used[2], used[3]);
        EXPECT_TRUE(used[0] && !used[1] && !used[2] && used[3]);

        CZygVirtualImageClient imageWrapper(reinterpret_cast<ZygVirtualImage*>(virtualImage));
        const CZygVirtualImageTile tile = imageWrapper.GetTile({0, 0, 1, 1}, true);
        EXPECT_EQ(s_forwarded.flag, 1);
        EXPECT_EQ(tile.getContainer(), virtualImage);  // wrapped with a reference of its own
        // One reference for the test, one for imageWrapper and one for tile make 3.
        EXPECT_EQ(referencesOf(virtualImage), 3);
    }
    for (BrixContainer* container : {resources, virtualImage}) {
        // The wrappers ended with the inner scope, so only the test's reference is left to
        // release.
        EXPECT_EQ(referencesOf(container), 1);
        CBrixContainer::Release(container);
    }
}

// Each object lacks a single method, and mostly other operations are called. They give the fixed
// answers too, because one missing method costs the wrapper the whole table.
TEST_F(CZygClientsTest, AClientWrapperWithoutOneMethodKeepsItsObjectAndGivesFixedAnswers)
{
    BrixContainer* resources =
        newRecordingContainer("TestResourcesWithoutClient", _t_ZygPrintPSResInfoInterface{}, "GetClient");
    BrixContainer* virtualImage = newRecordingContainer("TestImageWithoutEnd", _t_ZygVirtualImageInterface{}, "End");
    BrixContainer* eps = newRecordingContainer("TestEPSWithoutArtwork", _t_ZygEPSClientInterface{}, "PlayArtwork");
    {
        const CZygPrintPSResInfoClient resourceWrapper(reinterpret_cast<ZygPrintPSResInfo*>(resources));
        EXPECT_TRUE(resourceWrapper.isValid());
        EXPECT_EQ(resourceWrapper.getMethods(), nullptr);
        EXPECT_EQ(resourceWrapper.FontNeeded(1, nullptr), 8);
        EXPECT_EQ(resourceWrapper.CMYKCustomColor(1, nullptr, nullptr), 8);
        EXPECT_EQ(resourceWrapper.GetClient(), nullptr);
        // A mixed pattern shows that the flags stay as they were, neither cleared nor set.
        bool used[4] = {true, false, true, false};
        resourceWrapper.ProcessColorsUsed(used[0], used[1], used[2], used[3]);
        EXPECT_TRUE(used[0] && !used[1] && used[2] && !used[3]);

        CZygVirtualImageClient imageWrapper(reinterpret_cast<ZygVirtualImage*>(virtualImage));
        EXPECT_TRUE(imageWrapper.isValid());
        EXPECT_EQ(imageWrapper.Begin({0, 0, 1, 1}), 0);
        EXPECT_FALSE(imageWrapper.GetTile({0, 0, 1, 1}, false).isValid());
        // Must simply return: the missing method is End itself, so a call through the table would
        // have no function to reach.
        imageWrapper.End();
        EXPECT_EQ(imageWrapper.GetClient(), nullptr);

        const CZygEPSClient epsWrapper(reinterpret_cast<ZygEPSContainer*>(eps));
        EXPECT_TRUE(epsWrapper.isValid());
        // PlayEPS is not the missing method, yet it answers 0 like PlayArtwork.
        EXPECT_EQ(epsWrapper.PlayEPS(nullptr), 0u);
        EXPECT_EQ(epsWrapper.PlayArtwork(nullptr), 0u);

        const CZygEPSClient copy = epsWrapper;
        for (BrixContainer* container : {resources, virtualImage})
            EXPECT_EQ(referencesOf(container), 2);
        // The test, epsWrapper and copy hold one reference each. The other two objects were not
        // copied and stand at 2.
        EXPECT_EQ(referencesOf(eps), 3);
    }
    for (BrixContainer* container : {resources, virtualImage, eps}) {
        // A count of 1 for the object that was copied as well shows that the copy returned its own
        // reference and nothing more.
        EXPECT_EQ(referencesOf(container), 1);
        CBrixContainer::Release(container);
    }
}

} // namespace
