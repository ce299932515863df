#include "SlabSupply.h"

#include "HugePageMapping.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include <sys/mman.h>

namespace slabsupply {

namespace {

constexpr unsigned long kSlabsBeforeThread = 4;

class Supply {
public:
    void* take() noexcept
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_taken;
            if (m_ready) {
                void* slab = m_ready;
                m_ready = nullptr;
                m_wanted.notify_one();
                return slab;
            }
            // A document that has filled this many slabs is a large one
            // still growing: the thread makes the next one ready from now
            // on. Smaller ones never pay for a slab held ready.
            if (m_taken >= kSlabsBeforeThread && !m_running && !m_failed)
                start();
        }
        return mapHugePageAligned(kHugePageBytes);
    }

    void stop() noexcept
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_running) {
            m_stopping = true;
            m_wanted.notify_one();
            lock.unlock();
            m_thread.join();
            lock.lock();
            m_running = false;
            m_stopping = false;
        }
        m_failed = false;
        if (m_ready) {
            unmapHugePageAligned(m_ready, kHugePageBytes);
            m_ready = nullptr;
        }
        m_taken = 0;
    }

private:
    // With the mutex held.
    void start() noexcept
    {
        try {
            m_thread = std::thread([this] { makeReady(); });
            m_running = true;
        } catch (const std::exception&) {
            m_failed = true;
        }
    }

    void makeReady()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wanted.wait(lock, [this] { return m_stopping || (!m_ready && !m_failed); });
            if (m_stopping)
                return;
            lock.unlock();
            void* slab = mapHugePageAligned(kHugePageBytes);
#ifdef MADV_POPULATE_WRITE
            // Present and writable without a byte written, so the slab's
            // contents stay what a fresh mapping's are.
            if (slab)
                madvise(slab, kHugePageBytes, MADV_POPULATE_WRITE);
#endif
            lock.lock();
            // Without memory the callers map their own, and fail as they
            // would have; the thread waits for its stop.
            m_ready = slab;
            m_failed = !slab;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wanted;
    std::thread m_thread;
    void* m_ready = nullptr;
    unsigned long m_taken = 0;
    bool m_running = false;
    bool m_stopping = false;
    bool m_failed = false;
};

// Made at the first slab taken, so that a library whose allocator takes
// none (its chunks from the system) never has one, and never destroyed:
// its thread may still wait on it while static destructors run, until
// stop() joins it. A plain pointer, set before any static constructor
// could need it; the allocators use it from one thread.
Supply* s_supply = nullptr;

}  // namespace

void* takeSlab() noexcept
{
    if (!s_supply)
        s_supply = new (std::nothrow) Supply();
    return s_supply ? s_supply->take() : mapHugePageAligned(kHugePageBytes);
}

void giveBack(void* slab) noexcept
{
    unmapHugePageAligned(slab, kHugePageBytes);
}

void stop() noexcept
{
    if (s_supply)
        s_supply->stop();
}

}  // namespace slabsupply
