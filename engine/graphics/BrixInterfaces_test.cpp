// The binder's interfaces through the engine's wrappers: method tables
// cached per signature, streams, client objects handed to the binder,
// errors, shared buffers, and what the binder's stop leaves behind.
#include "BrixClientFilters.h"
#include "BrixClientStreams.h"
#include "CBrixCache.h"
#include "CBrixProgress.h"
#include "CBrixSharedBuff.h"
#include "CBrixStreams.h"
#include "GraphicsTestSupport.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using graphicstest::HostedBinderTest;

class BrixInterfacesTest : public HostedBinderTest {
protected:
    // Init has to fill the factory table before fProcs is used. The caller gets the stream's
    // single reference and hands it to a wrapper, which gives it up when it dies. EXPECT is used
    // because ASSERT needs a function returning void.
    BrixStream* newMemoryStream()
    {
        BrixStream* stream = nullptr;
        EXPECT_TRUE(CBrixStreamFactory::Init());
        BrixCallHandleError(CBrixStreamFactory::fProcs->NewPositionableMemoryStream(&stream));
        return stream;
    }

    int32_t referencesOf(const BrixContainer* container)
    {
        return *CBrixContainer::fProcs->DebugGetRefCountAddr(container);
    }
};

TEST_F(BrixInterfacesTest, StreamsOfOneSignatureShareOneCachedTableUntilTerminateAll)
{
    // References to the live lists, so the counts below follow each change.
    const auto& simpleList = CBrixSimpleStream::fSimpleTerm.list();
    const auto& positionableList = CBrixPositionableStream::fPositionableTerm.list();
    {
        CBrixPositionableStream first(newMemoryStream());
        CBrixPositionableStream second(newMemoryStream());
        ASSERT_TRUE(first.isValid());
        ASSERT_TRUE(second.isValid());
        EXPECT_NE(first.getStream(), second.getStream());
        EXPECT_EQ(first.simpleMethods(), second.simpleMethods());
        EXPECT_EQ(first.rewindableMethods(), second.rewindableMethods());
        EXPECT_EQ(first.positionableMethods(), second.positionableMethods());
        // The signature is the key: the second stream finds the element made for the first. Simple
        // and positionable methods sit in separate lists, with one element each.
        EXPECT_EQ(simpleList.count(), 1u);
        EXPECT_EQ(positionableList.count(), 1u);
        EXPECT_EQ(simpleList.first()->fSignature, CBrixContainer::GetSignature(first.getStream()));

        // The methods work through the cached table.
        const char text[] = "cached";
        BrixStream* stream = first.getStream();
        BrixCallHandleError(first.simpleMethods()->Write(stream, text, sizeof text));
        // Reading and writing share a position, so without the rewind the read would start behind
        // the text.
        BrixCallHandleError(first.rewindableMethods()->Rewind(stream));
        char back[sizeof text] = {};
        uint32_t got = 0;
        BrixCallHandleError(first.simpleMethods()->Read(stream, back, sizeof back, &got));
        // 7 bytes: six letters and the terminating null, which is written too and so ends the
        // string in back.
        EXPECT_EQ(got, sizeof text);
        EXPECT_STREQ(back, text);

        // A copy shares the object and the tables.
        CBrixSimpleStream copy(first);
        EXPECT_EQ(copy.getStream(), stream);
        EXPECT_EQ(copy.simpleMethods(), first.simpleMethods());
        // One reference for first and one for its copy; the copy must add its own because both
        // release.
        EXPECT_EQ(referencesOf(stream), 2);
    }
    // The wrappers are gone but the element stays: it belongs to the terminator's list, not to a
    // stream.
    EXPECT_EQ(simpleList.count(), 1u);

    LazyTerminate::TerminateAll();
    EXPECT_EQ(simpleList.count(), 0u);
    EXPECT_EQ(positionableList.count(), 0u);
    // The binder is still running, so an emptied list simply fills again on the next request.
    CBrixSimpleStream again(newMemoryStream());
    EXPECT_NE(again.simpleMethods(), nullptr);
    EXPECT_EQ(simpleList.count(), 1u);
}

TEST_F(BrixInterfacesTest, AnUnregistrationRefillsTheCachedElementInPlace)
{
    CBrixSimpleStream first(newMemoryStream());
    const _t_BrixSimpleStreamInterface* methods = first.simpleMethods();
    const uint32_t before = CBrixSimpleStream::fSimpleTerm.list().first()->fUnregisterCount;
    // The unregister count is shared by all interfaces, so dropping the cache interface, which
    // streams do not use, still makes the stream table stale.
    ASSERT_TRUE(BrixUnregisterInterface(BRIX_CACHE_SUITE));
    CBrixSimpleStream second(newMemoryStream());
    // The address must not change, because first still holds it and calls through it.
    EXPECT_EQ(second.simpleMethods(), methods);
    EXPECT_EQ(CBrixSimpleStream::fSimpleTerm.list().count(), 1u);
    EXPECT_NE(CBrixSimpleStream::fSimpleTerm.list().first()->fUnregisterCount, before);
}

TEST_F(BrixInterfacesTest, KillAbandonsTheCachedTablesAndTerminateThenDeletesNothing)
{
    {
        CBrixSimpleStream stream(newMemoryStream());
        ASSERT_EQ(CBrixSimpleStream::fSimpleTerm.list().count(), 1u);
    }
    // The abandoned element stays in the binder's memory, which its stop frees.
    LazyTerminate::KillAll();
    EXPECT_EQ(CBrixSimpleStream::fSimpleTerm.list().count(), 0u);
    // Terminate walks the list, which Kill has already emptied, so the abandoned element is not
    // touched.
    LazyTerminate::TerminateAll();
    EXPECT_EQ(CBrixSimpleStream::fSimpleTerm.list().count(), 0u);
}

TEST_F(BrixInterfacesTest, AContainerAnswersItsPrimaryInstanceBySignature)
{
    CBrixSimpleStream stream(newMemoryStream());
    const char* signature = CBrixContainer::GetSignature(stream.getStream());
    ASSERT_NE(signature, nullptr);
    // Instances are looked up by string atom, so the signature's characters are turned into one
    // first.
    CBrixStringAtom name(signature);
    EXPECT_NE(CBrixContainer::BCGetInstance(stream.getStream(), name), nullptr);
    CBrixStringAtom other("NoSuchInstance");
    EXPECT_EQ(CBrixContainer::BCGetInstance(stream.getStream(), other), nullptr);
}

TEST_F(BrixInterfacesTest, ARefillThatFailsLeavesEarlierWrappersTheirTable)
{
    CBrixSimpleStream first(newMemoryStream());
    const _t_BrixSimpleStreamInterface* methods = first.simpleMethods();
    ASSERT_NE(methods, nullptr);
    // Makes the cached element stale, so the next lookup has to refill it instead of answering
    // from the cache.
    ASSERT_TRUE(BrixUnregisterInterface(BRIX_CACHE_SUITE));

    // Something that carries the stream's signature but is no container of
    // the binder's: its methods cannot be had.
    alignas(16) unsigned char impostor[512] = {};
    // The copy below must stay inside the buffer, and the offset is only known once the client has
    // started.
    ASSERT_LT(CBrixContainer::fPrimaryOffset + sizeof(BrixPrimaryInstance), sizeof impostor);
    // Uses the real stream's signature, so the lookup matches the existing element and tries to
    // refill that one rather than add another.
    BrixPrimaryInstance primary = {nullptr, CBrixContainer::GetSignature(first.getStream())};
    std::memcpy(impostor + CBrixContainer::fPrimaryOffset, &primary, sizeof primary);
    // Null is the answer to this request only; the stale table is neither cleared nor handed out
    // for the impostor.
    EXPECT_EQ(CBrixSimpleStream::fSimpleTerm.findMethods(reinterpret_cast<BrixContainer*>(impostor)), nullptr);

    // The element and its table are still there and still work.
    EXPECT_EQ(CBrixSimpleStream::fSimpleTerm.list().count(), 1u);
    // A null error means success, so the write went through the old table after the failed refill.
    EXPECT_EQ(methods->Write(first.getStream(), "x", 1), nullptr);
    // The next request for a real stream refills it.
    CBrixSimpleStream second(newMemoryStream());
    EXPECT_EQ(second.simpleMethods(), methods);
}

// Stands in for a stream's Read procedure: reports zero bytes and, by answering null, no error.
BrixError* readNothing(BrixStream*, void*, uint32_t, uint32_t* got)
{
    *got = 0;
    return nullptr;
}

TEST_F(BrixInterfacesTest, AContainerLackingAMethodEndsEmptyAndIsReleasedOnce)
{
    // Write is left out on purpose, so the simple stream's method table cannot be completed.
    const _t_BrixFTabRegEntry onlyRead[] = {
        {"Read", "BrixSimpleStreamReadProc", reinterpret_cast<void*>(&readNothing)},
    };
    BrixContainer* container = nullptr;
    ASSERT_EQ(CBrixContainer::fProcs->NewFullContainer(&container, "TestReadOnlyStream", 0, nullptr, onlyRead, 1),
              nullptr);
    // Raises the count to 2: one reference for the wrapper to take over, one that keeps the
    // container alive so that its count can be read afterwards.
    ASSERT_TRUE(CBrixContainer::AddRef(container));  // the test's own reference
    {
        CBrixSimpleStream stream(container);
        EXPECT_FALSE(stream.isValid());
        EXPECT_EQ(stream.simpleMethods(), nullptr);
        // Already down from 2 to 1 inside the constructor, which releases the container when its
        // methods cannot be had.
        EXPECT_EQ(referencesOf(container), 1);
    }
    // Still 1: the empty wrapper must not release again when it dies, or the test's own reference
    // would be gone.
    EXPECT_EQ(referencesOf(container), 1);
    // A table that could not be completed leaves no element behind.
    EXPECT_EQ(CBrixSimpleStream::fSimpleTerm.list().count(), 0u);
    CBrixContainer::Release(container);

    CBrixSimpleStream none(nullptr);
    EXPECT_FALSE(none.isValid());
}

// A client stream over a string, counting its deletions.
int gDeletedStreams = 0;

// A single position serves reads, writes and seeks, and it must stay within the text for Read and
// Write to work.
class StringStream : public BrixClientPositionableStream {
public:
    ~StringStream() override { ++gDeletedStreams; }

    CBrixError Read(void* buffer, uint32_t size, uint32_t* bytesRead) override
    {
        if (m_failReads)
            throw std::runtime_error("the disk is on fire");
        // Cuts the request to what is left: asking for 3 at position 0 of 6 bytes gives 3, and at
        // the end gives 0 without an error.
        const uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(m_text.size() - m_position));
        std::memcpy(buffer, m_text.data() + m_position, n);
        m_position += n;
        *bytesRead = n;
        return CBrixError();
    }
    CBrixError Write(const void* data, uint32_t size) override
    {
        // The replaced range is cut to the text's end while all the new bytes go in, so writing 6
        // bytes at position 0 of an empty text grows it to 6.
        m_text.replace(m_position, size, static_cast<const char*>(data), size);
        m_position += size;
        return CBrixError();
    }
    CBrixError Seek(int32_t offset, int32_t origin) override
    {
        // Rewind arrives here as a seek to 0 from the start; any other origin counts from the
        // current position.
        m_position = origin == kBrixSeekFromStart ? static_cast<size_t>(offset) : m_position + offset;
        return CBrixError();
    }
    CBrixError Mark(uint32_t* position) override
    {
        *position = static_cast<uint32_t>(m_position);
        return CBrixError();
    }

    // Public so that a test can switch it on while the binder already owns the stream.
    bool m_failReads = false;

private:
    std::string m_text;
    size_t m_position = 0;
};

TEST_F(BrixInterfacesTest, AClientStreamIsCalledBackAndDeletedOnceByTheBinder)
{
    gDeletedStreams = 0;
    // Ownership goes to the binder with the factory call. The pointer is kept only to make reads
    // fail later and is valid until the wrapper below dies.
    auto* client = new StringStream();
    {
        CBrixPositionableStream stream(CBrixStreamFactory::NewClientPositionableStream(client));
        ASSERT_TRUE(stream.isValid());
        BrixStream* s = stream.getStream();
        BrixCallHandleError(stream.simpleMethods()->Write(s, "abcdef", 6));
        uint32_t mark = 0;
        BrixCallHandleError(stream.positionableMethods()->Mark(s, &mark));
        EXPECT_EQ(mark, 6u);
        BrixCallHandleError(stream.rewindableMethods()->Rewind(s));  // the default: seek to the start
        char back[4] = {};
        uint32_t got = 0;
        EXPECT_EQ(stream.simpleMethods()->Read(s, back, 3, &got), nullptr);
        EXPECT_EQ(std::string(back, got), "abc");

        // An exception of the client reaches the binder as an error.
        client->m_failReads = true;
        // The wrapper takes the returned error and releases it at the end of the block.
        CBrixError error(stream.simpleMethods()->Read(s, back, 3, &got));
        EXPECT_TRUE(error.isError());
        EXPECT_STREQ(error.what(), "the disk is on fire");
        // The earlier read left 3 here, so 0 shows that a failing read resets the count.
        EXPECT_EQ(got, 0u);

        // The default independent positionable stream is unsupported.
        BrixStream* other = s;
        // other starts out as s, not null, so the null check below proves that the call cleared
        // it.
        CBrixError unsupported(stream.positionableMethods()->CreateIndependentlyPositionableStream(s, &other));
        EXPECT_TRUE(unsupported.isError());
        EXPECT_EQ(other, nullptr);
        // Neither failed call cost the client its life; only the wrapper's release at the end of
        // this block deletes it.
        EXPECT_EQ(gDeletedStreams, 0);
    }
    EXPECT_EQ(gDeletedStreams, 1);
}

TEST_F(BrixInterfacesTest, AClientTheFactoryCannotTakeIsDeletedByTheEngine)
{
    gDeletedStreams = 0;
    auto* client = new StringStream();  // binder memory, so made while the binder runs
    BrixClientTerminate();              // no client: no factory table
    // The factory takes ownership even when it answers null, so a caller must not delete the
    // client afterwards.
    EXPECT_EQ(CBrixStreamFactory::NewClientSimpleStream(client), nullptr);
    EXPECT_EQ(gDeletedStreams, 1);
    EXPECT_EQ(CBrixStreamFactory::NewClientSimpleStream(nullptr), nullptr);
}

int gDeletedSinks = 0;

// Derives from the JPEG client so that one class can be handed over as a data sink, a filter and a
// JPEG filter.
class NullSink : public BrixClientFilterJPEG {
public:
    ~NullSink() override { ++gDeletedSinks; }
    CBrixError Write(const void*, uint32_t) override { return CBrixError(); }
    CBrixError Flush() override { return CBrixError(); }
    CBrixError Close() override { return CBrixError(); }
    CBrixError SetImageParameters(uint32_t, uint32_t, uint16_t) override { return CBrixError(); }
    CBrixError SetCompressionParameters(uint32_t) override { return CBrixError(); }
};

int gDeletedProgress = 0;

class CountingProgress : public BrixClientProgress {
public:
    ~CountingProgress() override { ++gDeletedProgress; }
    bool Update(uint32_t, uint32_t) override { return true; }
};

TEST_F(BrixInterfacesTest, FiltersAndProgressTheBinderRefusesAreDeletedOnce)
{
    // This binder makes no filters or progress objects: it refuses them
    // and deletes each client it was handed, once.
    gDeletedSinks = 0;
    gDeletedProgress = 0;
    EXPECT_EQ(CBrixDataSink::_NewClientDataSink(new NullSink()), nullptr);
    auto* filter = new NullSink();
    EXPECT_EQ(CBrixFilter::_NewClientFilter(filter, CBrixFilter::Invalid), nullptr);
    EXPECT_EQ(CBrixFilterJPEG::_NewFilterJPEG(new NullSink(), CBrixFilterJPEG::Invalid), nullptr);
    // One deletion for each of the three sinks handed over above.
    EXPECT_EQ(gDeletedSinks, 3);
    EXPECT_EQ(CBrixProgress::_NewClientProgress(new CountingProgress()), nullptr);
    EXPECT_EQ(gDeletedProgress, 1);
    EXPECT_FALSE(CBrixFilter::Invalid.isValid());

    // On the stack and not handed to the binder. Its destructor raises gDeletedSinks again, but
    // only after the check above.
    NullSink unattached;
    EXPECT_FALSE(unattached.GetTarget().isValid());
    CBrixProgress none(nullptr);
    EXPECT_EQ(none.getProgress(), nullptr);
}

// Delete only records its argument and frees nothing, because the test keeps the item on the
// stack.
struct CacheItem : CBrixCacheBase {
    void Delete(bool purged) override { deleted = purged ? "purged" : "dropped"; }
    std::string deleted;
};

TEST_F(BrixInterfacesTest, CacheIdsComeFromTheBinder)
{
    CacheItem item;
    // The number reaches Delete as a flag: 7 becomes true and 0 becomes false.
    BrixDeleteCacheItem(&item, 7);
    EXPECT_EQ(item.deleted, "purged");
    BrixDeleteCacheItem(&item, 0);
    EXPECT_EQ(item.deleted, "dropped");

    const uint32_t first = CBrixCache::NewCacheID();
    EXPECT_NE(first, 0u);
    // Compared with the first id rather than a fixed number, since earlier requests may have moved
    // the binder's counter.
    EXPECT_EQ(CBrixCache::NewCacheID(), first + 1);
    // Without the client there is no procedure table, and 0, which no real id above equals, tells
    // the caller so.
    BrixClientTerminate();
    EXPECT_EQ(CBrixCache::NewCacheID(), 0u);
}

int gDeletedData = 0;

// Matches the new[] the tests use for the data; the buffer itself does not know how its data was
// allocated.
void countDeletion(void* data)
{
    ++gDeletedData;
    delete[] static_cast<unsigned char*>(data);
}

TEST_F(BrixInterfacesTest, SharedBuffersHandOverOrDeleteTheirData)
{
    gDeletedData = 0;
    {
        auto* pixels = new unsigned char[16]();
        TBrixSharedBuffer<unsigned char> buffer(16, pixels, &countDeletion);
        EXPECT_EQ(buffer.getData(), pixels);
        EXPECT_EQ(buffer.getByteSize(), 16u);
        TBrixSharedBuffer<unsigned char> copy(buffer);
        // Both wrappers hold one buffer, so the data is deleted once, when the second of them
        // goes.
        EXPECT_EQ(copy.getBuffer(), buffer.getBuffer());
        EXPECT_EQ(gDeletedData, 0);
    }
    EXPECT_EQ(gDeletedData, 1);

    // Without a buffer the data goes at once: nobody is left holding it.
    BrixClientTerminate();
    EXPECT_EQ(CBrixSharedBuff::NewBuffer(16, new unsigned char[16], &countDeletion), nullptr);
    // The counter was not reset: one deletion from the block above plus this one.
    EXPECT_EQ(gDeletedData, 2);
}

TEST_F(BrixInterfacesTest, ErrorsStandForExceptions)
{
    // A default error holds no binder error, yet what() still answers a readable text instead of
    // null.
    EXPECT_STREQ(CBrixError().what(), "Invalid CBrixError");

    CBrixError made(CBrixError::Create(std::runtime_error("no more paper")));
    ASSERT_TRUE(made.isError());
    EXPECT_STREQ(made.what(), "no more paper");
    EXPECT_EQ(CBrixError::fProcs->GetID(made.get()), 0);

    // An exception that already is a CBrixError is passed through: the same binder error comes
    // back, not a new one wrapping its message.
    CBrixError same(CBrixError::Create(made));
    EXPECT_EQ(same.get(), made.get());
    CBrixError copied = same;
    copied = made;
    EXPECT_EQ(copied.get(), made.get());

    CBrixError memory(CBrixError::Create(std::bad_alloc()));
    // Running out of memory maps to the binder's own core error object, compared here by address.
    EXPECT_EQ(memory.get(), CBrixError::fProcs->GetCoreError(kBrixCoreErrorOutOfMemory));
}

TEST_F(BrixInterfacesTest, ObjectsThatOutliveTheBinderNeverCallIt)
{
    {
        CBrixSimpleStream survivor(newMemoryStream());
        ASSERT_TRUE(survivor.isValid());
        // Stops client and binder while survivor still holds a stream, so its destructor runs with
        // no binder behind it.
        BrixHostTerminate();
        EXPECT_EQ(CBrixContainer::fProcs->Release, &BrixContainerNoOpRelease);
        EXPECT_EQ(CBrixSimpleStream::fSimpleTerm.list().count(), 0u);
    }  // the survivor's release goes nowhere
    // A new start binds the real procedures again.
    ASSERT_NE(BrixHostInit(nullptr, nullptr, &SVGBrixError), nullptr);
    // If the do-nothing procedure stayed bound, streams made after the restart would not be
    // released.
    EXPECT_NE(CBrixContainer::fProcs->Release, &BrixContainerNoOpRelease);
    CBrixSimpleStream fresh(newMemoryStream());
    EXPECT_TRUE(fresh.isValid());
}

} // namespace
