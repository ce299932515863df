#include "BandHelpers.h"

#include "CellRaster.h"
#include "common/AvailableCores.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zyg {

namespace {

// The most helpers kept, each with the cells of a band (some 4 MB at the
// most): no render shares its bands among more threads beside its own.
constexpr unsigned kMostHelpers = 6;
// How long a helper looks for the next render's work before it sleeps,
// and the render's thread for its helpers to finish before it does, in
// pause instructions: a path's bands come a few tens of microseconds
// after the last path's, and waking a sleeping thread takes as long.
constexpr int kSpins = 20000;

// A render's work goes to helpers by tickets: each helper that wakes to it
// takes one while any are left, and the render takes back those left once
// it has drawn every band, so that it waits only for helpers that are at
// work, never for one still waking up.
class BandHelperPool {
public:
    // False (nothing handed out) when another render holds the helpers or
    // they are stopped.
    bool handOut(unsigned helpers, BandHandOver::Work work, void* context)
    {
        if (!m_owner.try_lock())
            return false;
        if (m_stopped || !startHelpers(helpers)) {
            m_owner.unlock();
            return false;
        }
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_work = work;
            m_context = context;
            m_tickets = std::min(helpers, unsigned(m_helpers.size()));
            m_jobs.store(m_jobs.load(std::memory_order_relaxed) + 1, std::memory_order_release);
            // One sleeper is woken here; each helper taking a ticket wakes
            // the next, so that the render's thread makes one call to the
            // system at most and is drawing the sooner.
            if (m_sleepers > 0)
                m_wake.notify_one();
        }
        return true;
    }

    // The render's side once it has drawn every band it could.
    void takeBack()
    {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_tickets = 0;
        }
        for (int spin = 0; spin < kSpins && m_busy.load(std::memory_order_acquire) != 0; ++spin)
            _mm_pause();
        if (m_busy.load(std::memory_order_acquire) != 0) {
            std::unique_lock<std::mutex> lock(m_lock);
            m_done.wait(lock, [&] { return m_busy.load(std::memory_order_acquire) == 0; });
        }
        m_owner.unlock();
    }

    void restart()
    {
        const std::lock_guard<std::mutex> owner(m_owner);
        m_stopped = false;
    }

    // Waits for a render still drawing on another thread.
    void stop()
    {
        const std::lock_guard<std::mutex> owner(m_owner);
        m_stopped = true;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_stopping = true;
            m_wake.notify_all();
        }
        for (std::thread& helper : m_helpers)
            helper.join();
        m_helpers.clear();
        m_running.store(0, std::memory_order_relaxed);
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = false;
    }

    uint64_t started() const { return m_started.load(std::memory_order_relaxed); }
    unsigned running() const { return m_running.load(std::memory_order_relaxed); }

private:
    // With the owner's lock held: at least `helpers` threads, fewer when
    // the processors or the system allow no more; false with none.
    bool startHelpers(unsigned helpers)
    {
        const unsigned cores = maker::availableCores();
        const unsigned most = std::min(kMostHelpers, cores > 1 ? cores - 1 : 0u);
        try {
            // A new helper looks for work from the one about to be handed
            // out on.
            const uint64_t seen = m_jobs.load(std::memory_order_relaxed);
            while (m_helpers.size() < std::min(helpers, most)) {
                m_helpers.emplace_back([this, seen] { helperLoop(seen); });
                m_started.fetch_add(1, std::memory_order_relaxed);
                m_running.store(unsigned(m_helpers.size()), std::memory_order_relaxed);
            }
        } catch (const std::exception&) {
            // Fewer helpers (or none) will do.
        }
        return !m_helpers.empty();
    }

    // `seen` is the last work looked at.
    void helperLoop(uint64_t seen)
    {
        // Kept from one render to the next, given back when the thread ends.
        CellMemory memory;
        for (;;) {
            for (int spin = 0; spin < kSpins && m_jobs.load(std::memory_order_acquire) == seen; ++spin)
                _mm_pause();
            std::unique_lock<std::mutex> lock(m_lock);
            const auto woken = [&] { return m_stopping || m_jobs.load(std::memory_order_relaxed) != seen; };
            if (!woken()) {
                ++m_sleepers;
                m_wake.wait(lock, woken);
                --m_sleepers;
            }
            if (m_stopping)
                return;
            seen = m_jobs.load(std::memory_order_relaxed);
            if (m_tickets == 0)
                continue;
            if (--m_tickets > 0 && m_sleepers > 0)
                m_wake.notify_one();
            m_busy.fetch_add(1, std::memory_order_relaxed);
            const BandHandOver::Work work = m_work;
            void* const context = m_context;
            lock.unlock();
            work(context, memory);
            if (m_busy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                const std::lock_guard<std::mutex> done(m_lock);
                m_done.notify_one();
            }
        }
    }

    // Held by the render whose work is handed out, from handing it out to
    // taking it back, and by whoever starts or stops the helpers.
    std::mutex m_owner;
    // Guards the work, the tickets and the sleepers.
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    BandHandOver::Work m_work = nullptr;
    void* m_context = nullptr;
    unsigned m_tickets = 0;
    unsigned m_sleepers = 0;
    bool m_stopping = false;
    bool m_stopped = false;
    // Works ever handed out, read without the lock by helpers looking for
    // the next one, and helpers at work on the current one, read by the
    // render waiting for them: each on a cache line of its own, away from
    // the lock's.
    alignas(64) std::atomic<uint64_t> m_jobs{0};
    alignas(64) std::atomic<unsigned> m_busy{0};
    alignas(64) std::atomic<uint64_t> m_started{0};
    std::atomic<unsigned> m_running{0};
    std::vector<std::thread> m_helpers;
};

// Never destroyed: the helpers are joined at the library's stop, which the
// engine may make from its own exit-time destructor, and a thread must not
// outlive the object it runs in.
BandHelperPool& pool()
{
    static auto* s_pool = new BandHelperPool();
    return *s_pool;
}

} // namespace

BandHandOver::BandHandOver(unsigned helpers, Work work, void* context)
    : m_handedOut(helpers > 0 && pool().handOut(helpers, work, context))
{
}

BandHandOver::~BandHandOver()
{
    if (m_handedOut)
        pool().takeBack();
}

void startBandHelpers()
{
    pool().restart();
}

void stopBandHelpers()
{
    pool().stop();
}

uint64_t bandHelperThreadsStarted()
{
    return pool().started();
}

unsigned bandHelperThreadsRunning()
{
    return pool().running();
}

} // namespace zyg
