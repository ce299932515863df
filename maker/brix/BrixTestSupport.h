// Loads the built libBrix by path, as the engine does, and binds its
// interfaces by name through the lookup function it hands out.
#ifndef BRIX_TEST_SUPPORT_H
#define BRIX_TEST_SUPPORT_H

#include "MakerInterfaces.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

namespace brixtest {

inline void* libraryHandle()
{
    static void* handle = dlopen(BRIX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <typename T>
T symbol(const char* name)
{
    void* handle = libraryHandle();
    return handle ? reinterpret_cast<T>(dlsym(handle, name)) : nullptr;
}

// Fills a table all or nothing, the way the engine's table loader does.
template <typename Table, size_t N>
bool loadTable(BrixGetProcAddressPtr lookup, const char* suite, const _t_BrixFTabEntry (&entries)[N], Table& table)
{
    static_assert(sizeof(Table) == N * sizeof(void*), "table and description differ");
    void* procs[N];
    for (size_t i = 0; i < N; ++i) {
        procs[i] = lookup(suite, entries[i].name, entries[i].type);
        if (!procs[i])
            return false;
    }
    std::memcpy(&table, procs, sizeof(table));
    return true;
}

#define BRIXTEST_DESCRIPTION(NAME, LIST) const _t_BrixFTabEntry NAME[] = {LIST(MAKER_PROC_DESCRIPTION)};

BRIXTEST_DESCRIPTION(kCoreEntries, BRIX_CORE_PROCS)
BRIXTEST_DESCRIPTION(kContainerEntries, BRIX_CONTAINER_PROCS)
BRIXTEST_DESCRIPTION(kErrorEntries, BRIX_ERROR_PROCS)
BRIXTEST_DESCRIPTION(kStringEntries, BRIX_STRING_PROCS)
BRIXTEST_DESCRIPTION(kMemoryEntries, BRIX_MEMORY_PROCS)
BRIXTEST_DESCRIPTION(kSharedBuffEntries, BRIX_SHARED_BUFF_PROCS)
BRIXTEST_DESCRIPTION(kStreamFactoryEntries, BRIX_STREAM_FACTORY_PROCS)
BRIXTEST_DESCRIPTION(kFilterEntries, BRIX_FILTER_PROCS)
BRIXTEST_DESCRIPTION(kProgressEntries, BRIX_PROGRESS_PROCS)
BRIXTEST_DESCRIPTION(kCacheEntries, BRIX_CACHE_PROCS)
BRIXTEST_DESCRIPTION(kSimpleStreamEntries, BRIX_SIMPLE_STREAM_METHODS)
BRIXTEST_DESCRIPTION(kRewindableStreamEntries, BRIX_REWINDABLE_STREAM_METHODS)
BRIXTEST_DESCRIPTION(kPositionableStreamEntries, BRIX_POSITIONABLE_STREAM_METHODS)

// A started binder with its core, container, error, string, memory and
// shared-buffer tables bound; stopped again after each test so that every
// test starts from a fresh binder and leaves nothing behind.
class BinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(libraryHandle(), nullptr) << dlerror();
        m_initialize = symbol<BrixInitialize3Ptr>(BRIX_INITIALIZE3_SYMBOL);
        m_terminate = symbol<BrixTerminatePtr>(BRIX_TERMINATE_SYMBOL);
        ASSERT_NE(m_initialize, nullptr);
        ASSERT_NE(m_terminate, nullptr);
        m_lookup = m_initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
        ASSERT_NE(m_lookup, nullptr);
        ASSERT_TRUE(loadTable(m_lookup, BRIX_CORE_SUITE, kCoreEntries, m_core));
        ASSERT_TRUE(loadTable(m_lookup, BRIX_CONTAINER_SUITE, kContainerEntries, m_container));
        ASSERT_TRUE(loadTable(m_lookup, BRIX_ERROR_SUITE, kErrorEntries, m_error));
        ASSERT_TRUE(loadTable(m_lookup, BRIX_STRING_SUITE, kStringEntries, m_string));
        ASSERT_TRUE(loadTable(m_lookup, BRIX_MEMORY_SUITE, kMemoryEntries, m_memory));
        ASSERT_TRUE(loadTable(m_lookup, BRIX_SHARED_BUFF_SUITE, kSharedBuffEntries, m_sharedBuff));
    }

    void TearDown() override
    {
        if (m_terminate && m_lookup)
            m_terminate();
    }

    // The text of the error's message; releases the error.
    std::string takeMessage(BrixError* error)
    {
        std::string text = error ? m_string.GetCString(m_error.GetErrorMessage(error)) : "";
        m_error.Release(error);
        return text;
    }

    BrixInitialize3Ptr m_initialize = nullptr;
    BrixTerminatePtr m_terminate = nullptr;
    BrixGetProcAddressPtr m_lookup = nullptr;
    _t_BrixCoreProcs m_core{};
    _t_BrixContainerInterface m_container{};
    _t_BrixErrorInterface m_error{};
    _t_BrixStringInterface m_string{};
    _t_BrixMemoryInterface m_memory{};
    _t_BrixSharedBuffInterface m_sharedBuff{};
};

}  // namespace brixtest

#endif
