// Wrappers of graphics-manager objects over our own libZyg: full method
// tables for every kind the factories make, method tables cached per
// signature, references, and what the terminators do.
#include "CZygFactories.h"
#include "CZygUtils.h"
#include "GraphicsTestSupport.h"

#include <cstring>
#include <vector>

namespace {

using graphicstest::StartedZygTest;

// Every entry of a method table is a procedure.
template <class Methods>
bool isComplete(const Methods* methods)
{
    // An empty wrapper answers null here, so a failed wrap shows as a failed expectation, not a
    // crash.
    if (!methods)
        return false;
    // The entries are procedure pointers of differing types, so the table's bytes are copied into
    // plain pointers and looped over without naming a member.
    void* procs[sizeof(Methods) / sizeof(void*)];
    // The division above rounds down; this stops the build if a table's size is no whole number of
    // pointers, which would leave its tail unchecked.
    static_assert(sizeof procs == sizeof(Methods));
    std::memcpy(procs, methods, sizeof procs);
    for (void* proc : procs)
        if (!proc)
            return false;
    return true;
}

class CZygObjectsTest : public StartedZygTest {
protected:
    static CZygColorSpace rgb(bool alpha = false)
    {
        return CZygColorSpace(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, alpha, true));
    }

    // Wraps an RGB colour space on the way, so a call also touches the colour-space cache, which
    // the counting tests below allow for.
    static CZygImage image(int width = 4, int height = 4)
    {
        return CZygImage(CZygNewImage::NewImageAlloc(rgb(), {0, 0, width, height}, 24, 0, 0, nullptr, nullptr,
                                                     CZygOPI(), nullptr));
    }

    static BrixStream* memoryStream()
    {
        auto* factory = GetGlobalBrixStreamFactoryInterfaceProcs();
        BrixStream* stream = nullptr;
        // Without a factory the stream stays null, so callers check the result before use.
        BrixCallHandleError(factory ? factory->NewPositionableMemoryStream(&stream) : nullptr);
        return stream;
    }
};

TEST_F(CZygObjectsTest, EveryKindTheFactoriesMakeWrapsWithItsFullMethodTable)
{
    const CZygColorSpace colorSpace = rgb(true);
    ASSERT_TRUE(colorSpace.isValid());
    EXPECT_TRUE(isComplete(colorSpace.getMethods()));
    // isComplete sees only the entries the struct declares; the fixed count catches one added or
    // dropped.
    EXPECT_EQ(sizeof(*colorSpace.getMethods()), 24 * sizeof(void*));

    const CZygImage pixels = image();
    ASSERT_TRUE(pixels.isValid());
    EXPECT_TRUE(isComplete(pixels.getMethods()));

    PimProfile* sRGB = sRGBProfile();
    const CZygColorProfile profile(CZygNewColorProfile::NewICCProfile(0, sRGB, nullptr));
    EXPECT_TRUE(isComplete(profile.getMethods()));
    // The profile must answer the very handle it was made from, hence a comparison of pointers.
    EXPECT_EQ(profile.getMethods()->GetICCProfile(profile.getObject()), sRGB);
    EXPECT_EQ(profile.getMethods()->GetNumComponents(profile.getObject()), 3u);
    const CZygColorSpace calibrated(CZygNewColorSpace::NewCalColorSpace(profile, true, false));
    EXPECT_TRUE(isComplete(calibrated.getMethods()));
    const unsigned char table[] = {255, 255, 0, 0, 255, 0, 0, 255};
    const CZygColorSpace indexed(CZygNewColorSpace::NewIndexedColorSpace(rgb(), table, 2, 4, 0));
    EXPECT_TRUE(isComplete(indexed.getMethods()));

    const _t_ZygBounds unit = {0, 1};
    const float c0 = 0, c1 = 1;
    const ZygInterpFunction_t power = {&c0, &c1, 2.2f};
    const CZygFunction interp(CZygNewFunction::NewInterpFunction(1, &unit, 1, &unit, &power));
    EXPECT_TRUE(isComplete(interp.getMethods()));
    EXPECT_EQ(interp.getMethods()->GetDimIn(interp.getObject()), 1u);
    EXPECT_EQ(interp.getMethods()->GetDimOut(interp.getObject()), 1u);
    EXPECT_EQ(interp.getMethods()->GetDomain(interp.getObject())->max, 1.0f);
    // A program of no length and no code still has to give an object with a full table.
    const _t_ZygPCFunction program = {0, nullptr};
    const CZygFunction calculator(CZygNewFunction::NewPCFunction(1, &unit, 1, &unit, &program));
    EXPECT_TRUE(isComplete(calculator.getMethods()));

    const CZygRasterPort imagePort(CZygNewRasterPort::NewImagePort(pixels));
    ASSERT_TRUE(imagePort.isValid());
    EXPECT_TRUE(isComplete(imagePort.getMethods()));
    // The test of a port lacking a method relies on this count: 54 entries less the last make 53
    // rows.
    EXPECT_EQ(sizeof(*imagePort.getMethods()), 54 * sizeof(void*));
    EXPECT_TRUE(isComplete(imagePort.getGStateProcs()));
    EXPECT_TRUE(isComplete(imagePort.getRasterProcs()));

    BrixStream* stream = memoryStream();
    ASSERT_NE(stream, nullptr);
    auto* displayListProcs = GetGlobalZygDisplayListPortInterfaceProcs();
    ASSERT_NE(displayListProcs, nullptr);
    const CZygDisplayListPort displayList(displayListProcs->NewPort(stream, 0, 1));
    // A new stream is floating: the display list's reference is its first
    // and only one, so the test gives none back.
    EXPECT_EQ(referencesOf(stream), 1);
    ASSERT_TRUE(displayList.isValid());
    EXPECT_TRUE(isComplete(displayList.getMethods()));
    EXPECT_TRUE(isComplete(displayList.getDisplayListProcs()));
    EXPECT_TRUE(displayList.getDisplayListProcs()->IsDisplayListPort(displayList.getObject()));
    // Both ports are plain ZygPort objects to the compiler, so only this question tells the kinds
    // apart.
    EXPECT_FALSE(displayList.getDisplayListProcs()->IsDisplayListPort(imagePort.getObject()));

    // Four components because the space was made with alpha, which comes first: opaque red.
    const float red[] = {1, 1, 0, 0};
    const CZygPaint constant(CZygNewPaint::NewConstantServer(colorSpace, red));
    EXPECT_TRUE(isComplete(constant.getMethods()));
    const _t_VLMMatrix identity = {1, 0, 0, 1, 0, 0};
    const _t_VLMRect box = {0, 0, 10, 10};
    const _t_VLMFloatPoint step = {10, 10};
    // An empty colour space and null components: the pattern takes its colours from its display
    // list.
    const CZygPaint pattern(
        CZygNewPaint::NewPatternServer(displayList, &identity, &box, &step, CZygColorSpace(), nullptr, 0, 0x2400));
    EXPECT_TRUE(isComplete(pattern.getMethods()));
    const CZygPaint imageServer(CZygNewPaint::NewImageServer(pixels, nullptr, 0));
    EXPECT_TRUE(isComplete(imageServer.getMethods()));
    // No stop is given a colour, as only the server's method table is looked at. The gradient has
    // no wrapper and is released by hand.
    ZygGradient* gradient = CZygUtils::ZygGradientNew(kZygGradientAxial, 2, kZygExtendPad);
    const CZygPaint gradientServer(
        CZygNewPaint::NewGradientServer(gradient, &identity, 0, 0, 100, 0, 0, 0, 0, false));
    EXPECT_TRUE(isComplete(gradientServer.getMethods()));
    EXPECT_TRUE(CZygUtils::ZygGradientRelease(gradient));  // the server has its own stops
}

TEST_F(CZygObjectsTest, ObjectsOfOneSignatureShareOneCachedElementUntilTerminateAll)
{
    // References to the live lists, so the counts read below follow each change.
    const auto& images = CZygImage::vtabList();
    const auto& colorSpaces = CZygColorSpace::vtabList();
    // Read before the first image, because image() wraps a colour space as well.
    const uint32_t colorSpacesBefore = colorSpaces.count();
    {
        const CZygImage first = image();
        const CZygImage second = image(8, 2);
        ASSERT_TRUE(first.isValid());
        ASSERT_TRUE(second.isValid());
        EXPECT_NE(first.getObject(), second.getObject());
        EXPECT_EQ(first.getMethods(), second.getMethods());
        EXPECT_EQ(images.count(), 1u);
        EXPECT_EQ(images.first()->fSignature, CBrixContainer::GetSignature(first.getContainer()));

        // A colour space adds one element, to its own list.
        const CZygColorSpace space = rgb();
        EXPECT_EQ(images.count(), 1u);
        // Three RGB spaces have been wrapped by now, one in each image() call and this one, and
        // they share a single element: the count rises by 1, not 3.
        EXPECT_EQ(colorSpaces.count(), colorSpacesBefore + 1);
    }
    // The element outlives both images, since it belongs to the terminator and not to the
    // wrappers.
    EXPECT_EQ(images.count(), 1u);

    // The block above has ended the wrappers first, because they use the cached tables that go
    // here.
    LazyTerminate::TerminateAll();
    EXPECT_EQ(images.count(), 0u);
    EXPECT_EQ(colorSpaces.count(), 0u);
    // An emptied cache is no dead end: the next wrap looks the methods up again and adds a fresh
    // element.
    const CZygImage again = image();
    EXPECT_TRUE(isComplete(again.getMethods()));
    EXPECT_EQ(images.count(), 1u);
}

TEST_F(CZygObjectsTest, KillThenTerminateDeletesNothing)
{
    {
        // Fills two caches, the image's own and, through rgb(), the colour space's, so both counts
        // after the kill mean something.
        const CZygImage pixels = image();
        ASSERT_EQ(CZygImage::vtabList().count(), 1u);
    }
    // The abandoned elements stay in the binder's memory, which its stop frees.
    LazyTerminate::KillAll();
    EXPECT_EQ(CZygImage::vtabList().count(), 0u);
    EXPECT_EQ(CZygColorSpace::vtabList().count(), 0u);
    // The kill has already emptied the lists, so this pass finds no element to delete.
    LazyTerminate::TerminateAll();
    EXPECT_EQ(CZygImage::vtabList().count(), 0u);
}

TEST_F(CZygObjectsTest, CopiesAndAssignmentsCountTheirReferences)
{
    CZygImage first = image();
    ZygImage* object = first.getObject();
    ASSERT_NE(object, nullptr);
    // A new image comes without a reference held by its maker; the wrapper's is the only one.
    EXPECT_EQ(referencesOf(object), 1);
    {
        CZygImage copy(first);
        EXPECT_EQ(copy.getObject(), object);
        EXPECT_EQ(copy.getMethods(), first.getMethods());
        EXPECT_EQ(referencesOf(object), 2);
        // Starts with an image of its own, so the assignment replaces an object instead of filling
        // an empty wrapper.
        CZygImage other = image();
        other = first;
        // One reference each for first, copy and other.
        EXPECT_EQ(referencesOf(object), 3);
        // Self-assignment must neither add a reference nor give up the one held.
        other = other;
        EXPECT_EQ(referencesOf(object), 3);
    }
    // copy and other gave theirs back at the end of the block: 3 - 2 = 1.
    EXPECT_EQ(referencesOf(object), 1);

    const CZygImage empty(nullptr);
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.getMethods(), nullptr);
    // Gives up the last reference, so object must not be used from here on.
    first = empty;
    EXPECT_FALSE(first.isValid());
}

TEST_F(CZygObjectsTest, AContainerLackingOnePortMethodGivesAnEmptyWrapperAndOneRelease)
{
    // Every port method of libZyg's own ports, but the last.
    const CZygPort model(CZygNewRasterPort::NewImagePort(image()));
    ASSERT_TRUE(model.isValid());
    std::vector<_t_BrixFTabRegEntry> rows;
    // The description lists name and type in the table's own order, so entry i belongs to
    // procedure i.
    const auto& entries = BrixTableDescription<_t_ZygPortInterface>::kEntries;
    void* const* procs = reinterpret_cast<void* const*>(model.getMethods());
    // The bound i + 1 leaves out the last entry: with 54 entries, i runs from 0 to 52.
    for (size_t i = 0; i + 1 < std::size(entries); ++i)
        rows.push_back({entries[i].name, entries[i].type, procs[i]});
    ASSERT_EQ(rows.size(), 53u);

    BrixContainer* container = nullptr;
    ASSERT_EQ(CBrixContainer::fProcs->NewFullContainer(&container, "TestPortWithoutShadingFill", 0, nullptr,
                                                       rows.data(), static_cast<uint32_t>(rows.size())),
              nullptr);
    ASSERT_TRUE(CBrixContainer::AddRef(container));  // the test's own reference
    // Graphics objects are containers seen through a pointer to their kind, so the container can
    // pass for a port.
    auto* port = reinterpret_cast<ZygPort*>(container);
    // Taken after model was wrapped, so the element for libZyg's own port is already counted.
    const uint32_t elements = CZygPort::vtabList().count();
    {
        const CZygRasterPort wrapper(port);
        EXPECT_FALSE(wrapper.isValid());
        EXPECT_EQ(wrapper.getMethods(), nullptr);
        EXPECT_EQ(wrapper.getRasterProcs(), nullptr);
        // Checked while the wrapper still lives: it gave its reference back during construction,
        // not at its end.
        EXPECT_EQ(referencesOf(container), 1);
    }
    // Still 1, so the empty wrapper's destructor released nothing a second time.
    EXPECT_EQ(referencesOf(container), 1);
    // A lookup that fails must leave no partly filled element in the cache.
    EXPECT_EQ(CZygPort::vtabList().count(), elements);
    CBrixContainer::Release(container);
}

TEST_F(CZygObjectsTest, APortThatIsNoFlatteningPortGivesAnEmptyFlatteningWrapper)
{
    const CZygPort port(CZygNewRasterPort::NewImagePort(image()));
    ASSERT_TRUE(port.isValid());
    // The baseline: whatever the flattening wrapper takes while it looks must be gone again
    // afterwards.
    EXPECT_EQ(referencesOf(port.getObject()), 1);
    {
        const CZygFlatteningPort flattening(port);
        EXPECT_FALSE(flattening.isValid());
        EXPECT_EQ(flattening.getFlatteningProcs(), nullptr);
    }
    EXPECT_EQ(referencesOf(port.getObject()), 1);

    // A graphics-state wrapper keeps a port of either kind.
    const CZygGStatePort gstate(port.getObject());
    EXPECT_TRUE(gstate.isValid());
    EXPECT_TRUE(gstate.getGStateProcs()->IsGStatePort(gstate.getObject()));
    // One reference for port and one for gstate, which was made from the raw object and took its
    // own.
    EXPECT_EQ(referencesOf(port.getObject()), 2);
}

TEST_F(CZygObjectsTest, AnImagePortAnswersItsImage)
{
    const CZygImage pixels = image();
    const CZygRasterPort port(CZygNewRasterPort::NewImagePort(pixels));
    ASSERT_TRUE(port.isValid());
    EXPECT_TRUE(port.getRasterProcs()->IsRasterPort(port.getObject()));
    // The port draws into the image it was given and not into a copy, so the same pointer comes
    // back.
    EXPECT_EQ(port.getRasterProcs()->GetImage(port.getObject(), 0, nullptr, nullptr), pixels.getObject());
    // Something that is not an image makes no port.
    EXPECT_EQ(CZygNewRasterPort::NewImagePort(CZygImage()), nullptr);
}

} // namespace
