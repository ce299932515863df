// Streams from the stream factory, bound per object through GetMethod, and
// the suites that hand their clients over.
#include "BrixTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace brixtest {
namespace {

// Method tables of a stream, one for each interface. They hold code addresses and no object, so
// tests also use them on other streams than the one they were bound from.
struct StreamMethods {
    _t_BrixSimpleStreamInterface simple{};
    _t_BrixRewindableStreamInterface rewindable{};
    _t_BrixPositionableStreamInterface positionable{};
};

class BrixStreamTest : public BinderTest {
protected:
    void SetUp() override
    {
        // Must come first: it starts the binder and sets m_lookup, which the next line needs.
        BinderTest::SetUp();
        ASSERT_TRUE(loadTable(m_lookup, BRIX_STREAM_FACTORY_SUITE, kStreamFactoryEntries, m_factory));
    }

    // Binds one method interface of an object the way the engine does:
    // atoms of each name and type, GetMethod with "required", all or nothing.
    template <typename Table, size_t N>
    bool bindMethods(BrixContainer* object, const _t_BrixFTabEntry (&entries)[N], Table& table)
    {
        // Starts as nulls, so a method that GetMethod does not fill in counts as missing.
        void* methods[N] = {};
        bool complete = true;
        for (size_t i = 0; i < N; ++i) {
            BrixStringAtom* name = m_string.NewStringAtom(entries[i].name);
            BrixStringAtom* type = m_string.NewStringAtom(entries[i].type);
            // The error is released unread, null or not; whether the method was found is judged by
            // its slot alone.
            m_error.Release(m_container.GetMethod(&methods[i], object, name, type, 1));
            m_string.DeleteStringAtom(name);
            m_string.DeleteStringAtom(type);
            // One missing method makes this false for good, but the loop goes on.
            complete = complete && methods[i];
        }
        // On failure the caller's table keeps what it held before.
        if (complete)
            std::memcpy(&table, methods, sizeof(table));
        return complete;
    }

    bool bindAll(BrixStream* stream, StreamMethods& m)
    {
        return bindMethods(stream, kSimpleStreamEntries, m.simple) &&
               bindMethods(stream, kRewindableStreamEntries, m.rewindable) &&
               bindMethods(stream, kPositionableStreamEntries, m.positionable);
    }

    std::string readAll(const StreamMethods& m, BrixStream* stream, uint32_t size)
    {
        std::string text(size, '\0');
        // A value Read has to overwrite: the text is cut to this count, so a short read of 5 out
        // of 100 gives 5 characters.
        uint32_t got = 99;
        BrixError* error = m.simple.Read(stream, text.data(), size, &got);
        // The message is evaluated only if the check fails, and takeMessage then releases the
        // error as well.
        EXPECT_EQ(error, nullptr) << takeMessage(error);
        text.resize(got);
        return text;
    }

    _t_BrixStreamFactoryInterface m_factory{};
};

TEST_F(BrixStreamTest, MemoryStreamWritesSeeksMarksAndReads)
{
    BrixStream* stream = nullptr;
    ASSERT_EQ(m_factory.NewPositionableMemoryStream(&stream), nullptr);
    StreamMethods m;
    ASSERT_TRUE(bindAll(stream, m));
    // A new stream carries no counted reference of its own: this AddRef and the single Release
    // below are enough to end it.
    EXPECT_NE(m_container.AddRef(stream), 0);

    ASSERT_EQ(m.simple.Write(stream, "hello world", 11), nullptr);
    uint32_t position = 99;
    ASSERT_EQ(m.positionable.Mark(stream, &position), nullptr);
    EXPECT_EQ(position, 11u);
    EXPECT_EQ(readAll(m, stream, 4), "");  // at the end

    ASSERT_EQ(m.rewindable.Rewind(stream), nullptr);
    EXPECT_EQ(readAll(m, stream, 5), "hello");
    // The end is 11, so this lands on 6, the "w". Asking for 100 bytes then gives the 5 that are
    // left, without an error.
    ASSERT_EQ(m.positionable.Seek(stream, -5, kBrixSeekFromEnd), nullptr);
    EXPECT_EQ(readAll(m, stream, 100), "world");

    // Out of range or unknown origins are refused and leave the position.
    const std::pair<int32_t, int32_t> badSeeks[] = {
        {-1, kBrixSeekFromStart}, {12, kBrixSeekFromStart}, {1, kBrixSeekFromEnd}, {0, 7}};
    // The stream holds 11 bytes: -1 lies before the start, while 12 from the start and 1 from the
    // end both mean 12, one past the last valid position.
    for (auto [offset, origin] : badSeeks) {
        BrixError* error = m.positionable.Seek(stream, offset, origin);
        EXPECT_NE(error, nullptr) << offset << " " << origin;
        m_error.Release(error);
    }
    ASSERT_EQ(m.positionable.Mark(stream, &position), nullptr);
    // Still where the read of "world" ended.
    EXPECT_EQ(position, 11u);

    // Writing in the middle overwrites; the stream grows only past its end.
    ASSERT_EQ(m.positionable.Seek(stream, 6, kBrixSeekFromStart), nullptr);
    // Six bytes from position 6 replace the five of "world" and add one, so the length goes from
    // 11 to 12.
    ASSERT_EQ(m.simple.Write(stream, "there!", 6), nullptr);
    ASSERT_EQ(m.rewindable.Rewind(stream), nullptr);
    EXPECT_EQ(readAll(m, stream, 100), "hello there!");

    // An independent stream shares the bytes and has its own position.
    BrixStream* copy = nullptr;
    ASSERT_EQ(m.positionable.CreateIndependentlyPositionableStream(stream, &copy), nullptr);
    ASSERT_NE(copy, nullptr);
    // Both are the same kind of object, so the methods bound from the first stream are used on the
    // copy too.
    EXPECT_EQ(m_container.GetSignature(copy), m_container.GetSignature(stream));
    ASSERT_EQ(m.positionable.Seek(copy, 0, kBrixSeekFromStart), nullptr);
    // The original goes first, so the read below shows that the shared bytes live on for the copy.
    m_container.Release(stream);
    EXPECT_EQ(readAll(m, copy, 5), "hello");
    m_container.Release(copy);

    // A released stream is refused, not read.
    uint32_t got = 5;
    char byte = 0;
    BrixError* error = m.simple.Read(stream, &byte, 1, &got);
    EXPECT_NE(error, nullptr);
    // It started at 5, so zero proves that a refused read still resets the count.
    EXPECT_EQ(got, 0u);
    m_error.Release(error);
}

TEST_F(BrixStreamTest, BufferAndFileStreamsAreReadOnlyCopies)
{
    char bytes[] = "pattern";
    // Seven bytes leave out the terminator. Without a deleter the buffer only points at the local
    // array.
    BrixSharedBuff* buffer = m_sharedBuff.NewBuffer(7, bytes, nullptr);
    BrixStream* stream = nullptr;
    ASSERT_EQ(m_factory.NewPositionableBufferStream(&stream, buffer), nullptr);
    // Released before the first read: the stream must not depend on the caller's reference.
    m_sharedBuff.Release(buffer);
    StreamMethods m;
    ASSERT_TRUE(bindAll(stream, m));
    EXPECT_EQ(readAll(m, stream, 100), "pattern");
    // The write method can be bound on a read-only stream as well; the refusal comes only when it
    // is called.
    BrixError* error = m.simple.Write(stream, "x", 1);
    EXPECT_NE(error, nullptr);
    m_error.Release(error);
    m_container.Release(stream);

    // A name of this process's own: other builds run the same test at once.
    std::string path = ::testing::TempDir() + "brix_stream_test." + std::to_string(getpid()) + ".bin";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("from a file", file);
    // Closing flushes the text, so the stream finds it in the file.
    std::fclose(file);
    ASSERT_EQ(m_factory.NewPositionableFileStream(&stream, path.c_str(), "rb"), nullptr);
    // Reads with the methods bound from the buffer stream, so both kinds have to accept the same
    // procedures.
    EXPECT_EQ(readAll(m, stream, 100), "from a file");
    m_container.Release(stream);
    std::remove(path.c_str());

    for (const char* mode : {"wb", static_cast<const char*>(nullptr)}) {
        // Any non-null address will do; it is never used as a stream and only shows that a failed
        // call clears the output.
        stream = reinterpret_cast<BrixStream*>(&m);
        error = m_factory.NewPositionableFileStream(&stream, path.c_str(), mode);
        EXPECT_NE(error, nullptr);
        EXPECT_EQ(stream, nullptr);
        m_error.Release(error);
    }
    error = m_factory.NewPositionableFileStream(&stream, (path + ".missing").c_str(), "r");
    EXPECT_NE(error, nullptr);
    m_error.Release(error);
}

// Stands behind the client callbacks: the bytes to serve, how far they have been read, and how
// often a deleter ran.
struct Client {
    std::string data;
    size_t position = 0;
    int deleted = 0;
};

BrixError* clientRead(void* client, void* buffer, uint32_t size, uint32_t* bytesRead)
{
    auto* c = static_cast<Client*>(client);
    // Capping the count keeps position within the data, so the subtraction cannot wrap. With
    // "abc", a read of 2 gives 2 and a following read of 5 gives 1.
    size_t count = std::min<size_t>(size, c->data.size() - c->position);
    std::memcpy(buffer, c->data.data() + c->position, count);
    c->position += count;
    *bytesRead = static_cast<uint32_t>(count);
    // Null means success, also when no bytes were left.
    return nullptr;
}

void clientDelete(void* client)
{
    // Only counts and frees nothing, because the tests keep their clients on the stack.
    ++static_cast<Client*>(client)->deleted;
}

// Starts at -1, so a 0 afterwards can only come from the deleter.
int32_t g_cacheDeleteFlag = -1;

// A cache item's deleter takes the item and a flag.
void cacheItemDelete(void* item, int32_t flag)
{
    // The item is the client pointer that was given to Add, not a BrixCacheItem.
    ++static_cast<Client*>(item)->deleted;
    g_cacheDeleteFlag = flag;
}

TEST_F(BrixStreamTest, ClientStreamForwardsToItsCallbacksAndDeletesTheClientOnce)
{
    Client client;
    client.data = "abc";
    BrixStream* stream = nullptr;
    ASSERT_EQ(m_factory.NewClientSimpleStream(&stream, &client, &clientRead, nullptr, &clientDelete), nullptr);
    StreamMethods m;
    ASSERT_TRUE(bindMethods(stream, kSimpleStreamEntries, m.simple));
    // A simple stream does not claim to be positionable.
    EXPECT_FALSE(bindMethods(stream, kPositionableStreamEntries, m.positionable));
    EXPECT_EQ(readAll(m, stream, 2), "ab");
    BrixError* error = m.simple.Write(stream, "x", 1);  // no write callback
    EXPECT_NE(error, nullptr);
    m_error.Release(error);

    EXPECT_NE(m_container.AddRef(stream), 0);
    m_container.Release(stream);
    // Exactly one: the Release that ends the stream also deletes its client.
    EXPECT_EQ(client.deleted, 1);
}

TEST_F(BrixStreamTest, SuitesWithoutObjectsRefuseAndStillDeleteTheClientHandedOver)
{
    _t_BrixProgressInterface progress{};
    _t_BrixFilterInterface filter{};
    _t_BrixCacheInterface cache{};
    ASSERT_TRUE(loadTable(m_lookup, BRIX_PROGRESS_SUITE, kProgressEntries, progress));
    ASSERT_TRUE(loadTable(m_lookup, BRIX_FILTER_SUITE, kFilterEntries, filter));
    ASSERT_TRUE(loadTable(m_lookup, BRIX_CACHE_SUITE, kCacheEntries, cache));

    Client client;
    BrixProgress* made = reinterpret_cast<BrixProgress*>(&client);
    BrixError* error = progress.NewClientProgress(&made, &client, nullptr, &clientDelete);
    EXPECT_NE(error, nullptr);
    EXPECT_EQ(made, nullptr);
    // Ownership passes with the call even if it fails, so a caller must not delete the client
    // again after an error.
    EXPECT_EQ(client.deleted, 1);
    m_error.Release(error);

    BrixFilter* sink = nullptr;
    error = filter.NewClientDataSink(&sink, &client, nullptr, &clientDelete);
    EXPECT_NE(error, nullptr);
    // The same client is handed over each time, so the count goes up by one per refusal.
    EXPECT_EQ(client.deleted, 2);
    m_error.Release(error);

    BrixCacheItem* item = reinterpret_cast<BrixCacheItem*>(&client);
    error = cache.Add(&item, cache.NewCacheID(), &client, 64, &cacheItemDelete);
    EXPECT_NE(error, nullptr);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(client.deleted, 3);
    EXPECT_EQ(g_cacheDeleteFlag, 0);
    m_error.Release(error);

    // IDs are given out although Add refuses items; they are nonzero, and two in a row differ.
    uint32_t first = cache.NewCacheID();
    EXPECT_NE(first, 0u);
    EXPECT_NE(cache.NewCacheID(), first);
}

}  // namespace
}  // namespace brixtest
