#include "BackgroundPainting.h"

#include "BinderMemory.h"
#include "Compositor.h"
#include "PaintSpans.h"
#include "Paints.h"
#include "Recording.h"
#include "common/AvailableCores.h"

#include <immintrin.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace zyg {

namespace {

// How many paintings may be in hand at once, and the most bytes of coverage
// and colours kept for them: enough to keep the helpers busy on small
// shapes without holding much memory. The oldest must be down before the
// caller may hand over one more, so one large shape among small ones holds
// everything up; with a quarter as many in hand, 20,000 small cubic paths
// kept the caller waiting nearly half its time while the helpers spun idle
// for a third of theirs. Four times the bytes drew 2,000 long strokes'
// stripes no faster and held 15 MB more.
constexpr uint32_t kMostInHand = 256;
constexpr size_t kMostHeldBytes = size_t(4) << 20;
// The most bytes of coverage one painting takes. A gradient's or a
// pattern's shape over more is drawn at once (holding its colours costs
// memory). A solid shape over more is taken as stripes of rows of
// kStripeBytes, each a painting of its own: a short stroke crossing the
// picture then keeps several helpers busy, each walking and sweeping only
// its own rows' cells (drawn at once, 2,000 such strokes took four times as
// long; whole shapes of a megabyte each, drawn side by side, crowded the
// caches and took no less). Stripes four times larger kept too few in hand
// for the ring to fill, which is what brings more helpers in.
constexpr size_t kMostBytesOfOne = size_t(256) << 10;
constexpr size_t kStripeBytes = size_t(64) << 10;
// From this size on, a painting whose coverage buffer is too small looks
// for a larger one among the places not in hand before allocating one
// (see takeSpareBytes); smaller ones come from the allocator's free lists
// cheaper than looking through the ring, a cache line for each place.
constexpr size_t kLeastSpareBytes = size_t(32) << 10;
// A clip whose coverage over the port takes at most this many bytes, and
// that any thread may draw (a marker's box, a small clip path), is drawn
// by the helper with the shape, which then puts the painting down itself;
// a larger one is kept in the port's cache, which only the caller touches.
constexpr size_t kMostClipBytesOfOne = size_t(64) << 10;
// Two helpers start, and one more joins whenever the owner finds the ring
// full: on a file of small shapes two keep up, and more would only fight
// over the paintings (each claim pulls the count's line away from the
// others and from the owner).
constexpr unsigned kFirstHelpers = 2;
constexpr unsigned kMostHelpers = 6;
// How long a thread looks for work (or for a coverage) before it sleeps, in
// pause instructions (about a millisecond): waking a sleeping thread costs
// far more than drawing a small shape, and the next shape is usually a few
// microseconds away; under a virtual machine shorter spins made the small
// shapes' file take half as long again.
constexpr int kSpins = 20000;

struct Painting {
    enum State { waiting, drawn, failed };

    ImagePortData* port = nullptr;
    Ref<Shape> shape;
    Ref<Shape> clip;
    IntRect region;
    // A solid colour, or the spans of a paint whose rows any thread may
    // ask for; the colours of each row's covered stretch are made with the
    // coverage.
    Rgba color;
    std::unique_ptr<SpanSource> source;
    float alpha = 1;
    uint32_t stride = 0;
    std::unique_ptr<uint8_t[]> bytes;
    size_t capacity = 0;
    std::unique_ptr<uint32_t[]> colors;
    size_t colorCapacity = 0;
    // Where the helper draws the clip, when it is to (clipRegion not
    // empty): its coverage over clipRegion, as the port's cache would hold
    // it.
    IntRect clipRegion;
    std::unique_ptr<uint8_t[]> clipBytes;
    size_t clipCapacity = 0;
    alignas(64) std::atomic<int> state{waiting};

    Mask mask() const { return {region, stride, bytes.get()}; }
    Mask clipMask() const { return {clipRegion, maskStride(clipRegion.width()), clipBytes.get()}; }
    bool clipsWhenDrawn() const { return !clipRegion.isEmpty(); }
    size_t heldBytes() const { return capacity + colorCapacity * sizeof(uint32_t) + clipCapacity; }
    void letGoOfBuffers()
    {
        bytes.reset();
        capacity = 0;
        colors.reset();
        colorCapacity = 0;
        clipBytes.reset();
        clipCapacity = 0;
    }
    // The colours of row y, from the region's left edge.
    uint32_t* colorRow(int32_t y) const { return colors.get() + size_t(y - region.top) * size_t(region.width()); }
    bool isDone() const { return state.load(std::memory_order_acquire) != waiting; }
    void draw()
    {
        bool done = false;
        try {
            done = shape->render(mask());
            if (done && clipsWhenDrawn()) {
                done = clip->render(clipMask());
                if (done)
                    mask().intersectWith(clipMask());
            }
            // A pattern's samples take memory of their own.
            if (done && source)
                makeColors();
        } catch (const std::bad_alloc&) {
            done = false;
        }
        state.store(done ? drawn : failed, std::memory_order_seq_cst);
    }

    // The spans of each row's covered stretch, asked for as painting the
    // shape at once asks for them (the same start and length: a source
    // steps along the row from its start).
    void makeColors() const
    {
        const Mask coverage = mask();
        int32_t first = 0, last = 0;
        for (int32_t y = region.top; y < region.bottom; ++y)
            if (coverage.coveredStretch(y, first, last))
                source->row(region.left + first, y, last - first, colorRow(y) + first);
    }
};

// The turn to put paintings down. It is taken by an exchange and given
// back by a store, both sequentially consistent like the paintings' states:
// a helper that marks a painting drawn and then finds the turn taken, and
// the holder that gives the turn back and then looks at that painting,
// cannot both miss each other.
class Turn {
public:
    bool tryTake() { return !m_taken.exchange(true, std::memory_order_seq_cst); }
    // The owner waits for the turn: a holder only puts down what is ready.
    void take()
    {
        for (int spin = 0; m_taken.load(std::memory_order_relaxed) || !tryTake(); ++spin) {
            if (spin < kSpins)
                _mm_pause();
            else
                std::this_thread::yield();
        }
    }
    void give() { m_taken.store(false, std::memory_order_seq_cst); }

private:
    std::atomic<bool> m_taken{false};
};

class TurnHeld {
public:
    explicit TurnHeld(Turn& turn) : m_turn(turn) { m_turn.take(); }
    ~TurnHeld() { m_turn.give(); }
    TurnHeld(const TurnHeld&) = delete;
    TurnHeld& operator=(const TurnHeld&) = delete;

private:
    Turn& m_turn;
};

// The paintings form a ring: the thread that paints (the owner) writes one
// and counts it submitted; a helper or the owner claims the next submitted
// one by counting it taken, and marks it drawn; whoever holds the turn to
// put down (a helper that has just drawn, or the owner) puts the drawn ones
// down in order; later the owner lets go of them and reuses their place.
class BackgroundPainter {
public:
    // Takes the painting of shape over region in hand: as one painting, or
    // (a solid colour over more rows than one painting may hold) as stripes
    // of rows that the helpers draw side by side. False when nothing was
    // taken and the caller must paint it now.
    bool take(ImagePortData& port, const Ref<Shape>& shape, const IntRect& region,
              std::unique_ptr<SpanSource>& source)
    {
        const uint32_t stride = maskStride(region.width());
        if (stride == 0 || region.height() <= 0)
            return false;
        const size_t rowsThatFit = kMostBytesOfOne / stride;
        if (rowsThatFit == 0 || (source && rowsThatFit < size_t(region.height())))
            return false;
        const int32_t stripeRows = rowsThatFit >= size_t(region.height())
                                       ? region.height()
                                       : int32_t(std::max<size_t>(1, kStripeBytes / stride));
        const std::lock_guard<std::mutex> owner(m_owner);
        if (m_stopped || !startHelpers())
            return false;
        for (int32_t top = region.top; top < region.bottom; top += stripeRows) {
            const IntRect stripe{region.left, top, region.right, std::min(region.bottom, top + stripeRows)};
            if (takeOne(port, shape, stripe, stride, source))
                continue;
            if (top == region.top)
                return false;
            // The stripes taken are drawn; the rest, like a painting whose
            // drawing found no memory, is noted as memory running out.
            port.outOfMemory = true;
            break;
        }
        return true;
    }

    // Whether a painting in hand lands in the image's pixels.
    bool paintsOver(const ImageData& image)
    {
        const auto* first = static_cast<const uint8_t*>(image.pixels.data());
        const uint8_t* end = first ? first + size_t(image.rowBytes) * image.height() : nullptr;
        const std::lock_guard<std::mutex> owner(m_owner);
        for (uint64_t index = m_released; index != m_submitted.load(std::memory_order_relaxed); ++index) {
            const Target& target = m_paintings[index % kMostInHand].port->target;
            const uint8_t* targetEnd = target.pixels + size_t(target.rowBytes) * size_t(target.bounds.height());
            if (target.pixels < end && first < targetEnd)
                return true;
        }
        return false;
    }

    // Read with no lock: a count a moment old serves whoever asks.
    uint64_t taken() const { return m_submitted.load(std::memory_order_relaxed); }

    void settle()
    {
        const std::lock_guard<std::mutex> owner(m_owner);
        putDownAll();
    }

    // After the library's stop no helper starts again until it starts anew:
    // a port still held is then drawn on at once.
    void restart()
    {
        const std::lock_guard<std::mutex> owner(m_owner);
        m_stopped = false;
    }

    void stop()
    {
        settle();
        const std::lock_guard<std::mutex> owner(m_owner);
        m_stopped = true;
        stopHelpers();
        for (Painting& painting : m_paintings)
            painting.letGoOfBuffers();
        m_heldBytes = 0;
    }

private:
    // One painting, with the owner's lock held.
    bool takeOne(ImagePortData& port, const Ref<Shape>& shape, const IntRect& region, uint32_t stride,
                 std::unique_ptr<SpanSource>& source)
    {
        const size_t bytes = size_t(stride) * size_t(region.height());
        const size_t colors = source ? size_t(region.width()) * size_t(region.height()) : 0;
        const uint64_t submitted = m_submitted.load(std::memory_order_relaxed);
        // Room for one more: the oldest is put down first, and with the
        // ring full the helpers are behind: one more joins them.
        if (submitted - m_released == kMostInHand) {
            addHelper();
            releaseOldest();
        }
        Painting& painting = m_paintings[submitted % kMostInHand];
        const IntRect clipRegion = clipDrawnWith(port, region);
        const size_t clipBytes = size_t(maskStride(clipRegion.width())) * size_t(clipRegion.height());
        if ((painting.capacity < bytes || painting.colorCapacity < colors || painting.clipCapacity < clipBytes) &&
            !makeRoom(painting, submitted, bytes, colors, clipBytes))
            return false;
        painting.clipRegion = clipRegion;
        painting.port = &port;
        painting.shape = shape;
        painting.clip = port.state.clip;
        painting.region = region;
        painting.color = port.state.color;
        painting.source = std::move(source);
        painting.alpha = port.state.alpha;
        painting.stride = stride;
        painting.state.store(Painting::waiting, std::memory_order_relaxed);
        gSettleBackgroundPainting = &settleBackgroundPainting;
        gPaintingInHand.store(true, std::memory_order_relaxed);
        // A release store, not a full fence: spinning helpers keep the
        // count's line shared, and a fenced store would wait for every one
        // of them to let go of it, at each shape. A helper falling asleep
        // just as this store is still on its way misses the call, and the
        // painting is then drawn by another helper or by this thread when
        // it puts it down.
        m_submitted.store(submitted + 1, std::memory_order_release);
        if (m_sleepers.load(std::memory_order_relaxed) > 0) {
            const std::lock_guard<std::mutex> queue(m_queue);
            m_work.notify_one();
        }
        // The helpers put down what they draw; what they may not is put
        // down here as soon as it is next, so the pixels lag little behind.
        const uint64_t settled = m_settled.load(std::memory_order_acquire);
        while (m_released != settled)
            release(m_paintings[m_released++ % kMostInHand]);
        const Painting& next = m_paintings[settled % kMostInHand];
        if (settled != submitted + 1 && next.isDone() && !helperMayPutDown(next)) {
            const TurnHeld turn(m_turn);
            putDownReady(true);
        }
        return true;
    }

    // Where the helper draws the clip of a painting of region, as the
    // port's cache would (over the clip's whole box within the port, or
    // over the region where that box does not hold it): empty where the
    // clip is left to whoever puts the painting down.
    static IntRect clipDrawnWith(const ImagePortData& port, const IntRect& region)
    {
        const Ref<Shape>& clip = port.state.clip;
        if (!clip || !port.state.solid || clip->coversAll(region) || !clip->drawsOnAnyThread())
            return {};
        const IntRect whole = clip->bounds().intersect(port.target.bounds);
        const IntRect drawn = whole.contains(region) && size_t(maskStride(whole.width())) * size_t(whole.height()) <=
                                                            kMaxMaskBytes
                                  ? whole
                                  : region;
        if (size_t(maskStride(drawn.width())) * size_t(drawn.height()) > kMostClipBytesOfOne)
            return {};
        return drawn;
    }

    // Coverage bytes and colours for the painting at index submitted (a
    // buffer already large enough is kept). When the kept bytes would pass
    // their limit, the places not in hand let go of theirs first, then the
    // oldest paintings in hand are put down and let go of theirs, one at a
    // time, until the painting fits; the helpers, one more among them, go
    // on with the rest meanwhile. (Putting everything down at once left them
    // idle while the caller drew what they had not started: long strokes'
    // stripes then took three times as long within the same bytes.)
    bool makeRoom(Painting& painting, uint64_t submitted, size_t bytes, size_t colors, size_t clipBytes)
    {
        if (painting.capacity < bytes && bytes >= kLeastSpareBytes)
            takeSpareBytes(painting, submitted, bytes);
        const auto overLimit = [&] {
            const size_t grown = std::max(bytes, painting.capacity) +
                                 std::max(colors, painting.colorCapacity) * sizeof(uint32_t) +
                                 std::max(clipBytes, painting.clipCapacity);
            return m_heldBytes - painting.heldBytes() + grown > kMostHeldBytes;
        };
        if (overLimit()) {
            addHelper();
            for (uint64_t free = submitted + 1; free < m_released + kMostInHand && overLimit(); ++free)
                letGoOfBuffers(m_paintings[free % kMostInHand]);
            while (m_released != submitted && overLimit()) {
                Painting& oldest = m_paintings[m_released % kMostInHand];
                releaseOldest();
                // The oldest's coverage buffer serves this painting when it
                // is large enough; what goes is the smaller one.
                if (painting.capacity < bytes && oldest.capacity >= bytes)
                    swapBytes(painting, oldest);
                letGoOfBuffers(oldest);
            }
        }
        m_heldBytes -= painting.heldBytes();
        if (painting.capacity < bytes) {
            painting.bytes.reset(new (std::nothrow) uint8_t[bytes]);
            painting.capacity = painting.bytes ? bytes : 0;
        }
        if (painting.colorCapacity < colors) {
            painting.colors.reset(new (std::nothrow) uint32_t[colors]);
            painting.colorCapacity = painting.colors ? colors : 0;
        }
        if (painting.clipCapacity < clipBytes) {
            painting.clipBytes.reset(new (std::nothrow) uint8_t[clipBytes]);
            painting.clipCapacity = painting.clipBytes ? clipBytes : 0;
        }
        m_heldBytes += painting.heldBytes();
        return painting.capacity >= bytes && painting.colorCapacity >= colors && painting.clipCapacity >= clipBytes;
    }

    // Swaps in the smallest coverage buffer of at least bytes that a place
    // not in hand keeps, if any. Freeing one buffer and allocating another
    // of much the same size for each new painting (as stripes over the
    // held bytes' limit do) gave the system allocator memory it handed back
    // and took again, each page faulting anew: the short strokes' helpers
    // took three quarters of their page faults clearing such buffers.
    void takeSpareBytes(Painting& painting, uint64_t submitted, size_t bytes)
    {
        Painting* best = nullptr;
        for (uint64_t free = submitted + 1; free < m_released + kMostInHand; ++free) {
            Painting& spare = m_paintings[free % kMostInHand];
            if (spare.capacity >= bytes && (!best || spare.capacity < best->capacity))
                best = &spare;
        }
        if (best)
            swapBytes(painting, *best);
    }

    // Both counted in the held bytes, so the count stays.
    static void swapBytes(Painting& a, Painting& b)
    {
        std::swap(a.bytes, b.bytes);
        std::swap(a.capacity, b.capacity);
    }

    // Only for a painting that is not in hand.
    void letGoOfBuffers(Painting& painting)
    {
        m_heldBytes -= painting.heldBytes();
        painting.letGoOfBuffers();
    }

    // Claims the painting at index when nobody has yet.
    bool claim(uint64_t index)
    {
        uint64_t taken = m_taken.load(std::memory_order_relaxed);
        return taken == index && m_taken.compare_exchange_strong(taken, index + 1, std::memory_order_acq_rel);
    }

    void putDownAll()
    {
        while (m_released != m_submitted.load(std::memory_order_relaxed))
            releaseOldest();
        gPaintingInHand.store(false, std::memory_order_release);
    }

    // The owner's side: waits until the oldest painting not yet let go of
    // is down (drawing it here when no helper has started it, putting it
    // down here when no helper has), then lets go of it.
    void releaseOldest()
    {
        Painting& painting = m_paintings[m_released % kMostInHand];
        if (m_settled.load(std::memory_order_acquire) == m_released) {
            if (claim(m_released))
                painting.draw();
            else
                waitUntilDone(painting);
            const TurnHeld turn(m_turn);
            putDownReady(true);
        }
        release(painting);
        ++m_released;
    }

    // Drops what a painting that is down holds. References are counted
    // without atomics, so only the owner lets go of them.
    static void release(Painting& painting)
    {
        painting.shape = nullptr;
        painting.clip = nullptr;
        painting.source.reset();
        painting.port = nullptr;
    }

    // Whether a helper may put the drawn painting down: not when that
    // needs more than the pixels (a port's window to show it on, the
    // port's cache of clip coverage, its note of memory running out).
    static bool helperMayPutDown(const Painting& painting)
    {
        return painting.state.load(std::memory_order_acquire) == Painting::drawn && !painting.port->drawable.id &&
               (painting.source || !painting.clip || painting.clipsWhenDrawn() ||
                painting.clip->coversAll(painting.region));
    }

    // With the turn held: puts down, in order, the paintings that are
    // drawn from the oldest not yet down on, stopping at one still being
    // drawn or (on a helper) one only the owner may put down. Answers
    // whether it stopped at one being drawn.
    bool putDownReady(bool byOwner)
    {
        uint64_t settled = m_settled.load(std::memory_order_relaxed);
        const uint64_t submitted = m_submitted.load(std::memory_order_acquire);
        for (; settled != submitted; m_settled.store(++settled, std::memory_order_release)) {
            Painting& painting = m_paintings[settled % kMostInHand];
            if (!painting.isDone())
                return true;
            if (!byOwner && !helperMayPutDown(painting))
                return false;
            ImagePortData& port = *painting.port;
            if (painting.state.load(std::memory_order_acquire) == Painting::failed)
                port.outOfMemory = true;
            else
                putDown(port, painting);
        }
        return false;
    }

    // A helper's side, after drawing: puts down what is ready unless
    // another thread has the turn. One that had it may have stopped at the
    // painting just drawn here a moment before it was done, so whoever
    // gives the turn back looks once more.
    void putDownWhenFree()
    {
        for (;;) {
            if (!m_turn.tryTake())
                return;
            const bool stoppedAtDrawing = putDownReady(false);
            m_turn.give();
            if (!stoppedAtDrawing)
                return;
            // Only the state is read: the painting may be down and its
            // place taken again by now, and looking once more is harmless.
            const uint64_t settled = m_settled.load(std::memory_order_seq_cst);
            if (m_paintings[settled % kMostInHand].state.load(std::memory_order_seq_cst) == Painting::waiting)
                return;
        }
    }

    void waitUntilDone(const Painting& painting)
    {
        for (int spin = 0; spin < kSpins; ++spin) {
            if (painting.isDone())
                return;
            _mm_pause();
        }
        std::unique_lock<std::mutex> queue(m_queue);
        m_ownerWaiting.store(true, std::memory_order_seq_cst);
        m_drawn.wait(queue, [&] { return painting.isDone(); });
        m_ownerWaiting.store(false, std::memory_order_relaxed);
    }

    // As painting a plain solid colour or the spans at once does, with the
    // coverage (and colours) the helper made.
    static void putDown(ImagePortData& port, const Painting& painting)
    {
        const Mask coverage = painting.mask();
        if (painting.source) {
            // Taken only where the clip covers the whole region.
            const Destination destination = Destination::over(port.target);
            int32_t first = 0, last = 0;
            for (int32_t y = painting.region.top; y < painting.region.bottom; ++y)
                if (coverage.coveredStretch(y, first, last))
                    compositeSpan(destination, Blending{}, painting.region.left + first, y, last - first,
                                  painting.colorRow(y) + first, coverage.row(y) + first, nullptr, painting.alpha);
            showOnDrawable(port, painting.region);
            return;
        }
        if (painting.clip && !painting.clipsWhenDrawn() && !painting.clip->coversAll(painting.region)) {
            std::optional<ScratchMask> scratch;
            Mask clipped;
            if (!port.clipCoverage.coverage(painting.clip, port.target.bounds, painting.region, scratch, clipped)) {
                port.outOfMemory = true;
                return;
            }
            coverage.intersectWith(clipped);
        }
        paintSolid(port.target, coverage, painting.color, painting.alpha);
        showOnDrawable(port, painting.region);
    }

    void helperLoop()
    {
        markDrawingHelperThread();
        int idle = 0;
        for (;;) {
            const uint64_t taken = m_taken.load(std::memory_order_relaxed);
            if (taken != m_submitted.load(std::memory_order_acquire)) {
                if (claim(taken)) {
                    Painting& painting = m_paintings[taken % kMostInHand];
                    painting.draw();
                    if (m_ownerWaiting.load(std::memory_order_seq_cst)) {
                        const std::lock_guard<std::mutex> queue(m_queue);
                        m_drawn.notify_one();
                    }
                    putDownWhenFree();
                }
                idle = 0;
                continue;
            }
            if (m_stopping.load(std::memory_order_relaxed))
                return;
            if (++idle < kSpins) {
                _mm_pause();
                continue;
            }
            std::unique_lock<std::mutex> queue(m_queue);
            m_sleepers.fetch_add(1, std::memory_order_seq_cst);
            m_work.wait(queue, [&] {
                return m_stopping.load(std::memory_order_relaxed) ||
                       m_taken.load(std::memory_order_relaxed) != m_submitted.load(std::memory_order_seq_cst);
            });
            m_sleepers.fetch_sub(1, std::memory_order_relaxed);
            idle = 0;
        }
    }

    bool startHelpers()
    {
        for (unsigned i = unsigned(m_helpers.size()); i < kFirstHelpers; ++i)
            addHelper();
        return !m_helpers.empty();
    }

    void addHelper()
    {
        const unsigned cores = maker::availableCores();
        if (m_stopped || m_helpers.size() >= std::min(kMostHelpers, cores > 1 ? cores - 1 : 0u))
            return;
        try {
            m_helpers.emplace_back([this] { helperLoop(); });
        } catch (const std::exception&) {
            // Fewer helpers (or none) will do.
        }
    }

    void stopHelpers()
    {
        {
            const std::lock_guard<std::mutex> queue(m_queue);
            m_stopping.store(true);
            m_work.notify_all();
        }
        for (std::thread& helper : m_helpers)
            helper.join();
        m_helpers.clear();
        m_stopping.store(false);
    }

    // Held by whoever takes or settles paintings.
    std::mutex m_owner;
    // Held by whoever puts paintings down: helpers, or the owner.
    alignas(64) Turn m_turn;
    // For sleeping and waking only; the counts are atomic.
    alignas(64) std::mutex m_queue;
    std::condition_variable m_work;
    std::condition_variable m_drawn;
    Painting m_paintings[kMostInHand];
    // Paintings ever submitted, claimed for drawing, put down (by whoever
    // holds the turn) and let go of (only by the owner), each count on a
    // cache line of its own.
    alignas(64) std::atomic<uint64_t> m_submitted{0};
    alignas(64) std::atomic<uint64_t> m_taken{0};
    alignas(64) std::atomic<uint64_t> m_settled{0};
    alignas(64) uint64_t m_released = 0;
    std::atomic<int> m_sleepers{0};
    std::atomic<bool> m_ownerWaiting{false};
    std::atomic<bool> m_stopping{false};
    size_t m_heldBytes = 0;
    bool m_stopped = false;
    std::vector<std::thread> m_helpers;
};

// Never destroyed: helpers are joined at the library's stop, and a thread
// must not outlive the object it runs in.
BackgroundPainter& painter()
{
    static auto* s_painter = new BackgroundPainter();
    return *s_painter;
}

} // namespace

void settleBackgroundPainting()
{
    painter().settle();
}

uint64_t backgroundPaintingsTaken()
{
    return painter().taken();
}

void allowBackgroundPainting(ZygPort* port, bool allowed)
{
    settlePixels();
    if (ImagePortData* data = gImagePorts.instance(port))
        data->paintsInBackground = allowed;
}

namespace {

// The spans of the port's paint when a helper may make them: a gradient's
// or a pattern's, for a shape that does not cover its region whole
// (painting at once gives such rows full coverage without rendering them)
// under a clip that does. A pattern's cell is drawn here; sampling it,
// which costs far more, is left to the helper.
std::unique_ptr<SpanSource> backgroundSpans(const ImagePortData& port, const Shape& shape, const IntRect& region)
{
    const GState& state = port.state;
    const PaintData* paint = gPaints.instance(state.paint.get());
    if (!paint || (paint->type != PaintType::gradient && paint->type != PaintType::pattern) ||
        shape.coversAll(region) || (state.clip && !state.clip->coversAll(region)))
        return nullptr;
    const ChannelOrder& order = Destination::over(port.target).order;
    // A cell that shows pixels still being painted waits for them, as
    // painting it at once would.
    const DisplayListPortData* list =
        paint->type == PaintType::pattern ? gDisplayListPorts.instance(paint->displayList.get()) : nullptr;
    if (list && readsImage(*list->recording, [](const ImageData& image) { return painter().paintsOver(image); }))
        settlePixels();
    std::unique_ptr<SpanSource> source =
        paint->type == PaintType::gradient
            ? gradientSpans(*paint, state.matrix, order, port.destinationProfile())
            : patternSpans(port, *paint, state.matrix, order, &region);
    if (!source || !source->rowsOnAnyThread())
        return nullptr;
    return source;
}

} // namespace

bool paintInBackground(ImagePortData& port, const Ref<Shape>& shape)
{
    const GState& state = port.state;
    if (!port.paintsInBackground || state.xorMode || state.alphaServer.get() || !(state.alpha > 0) ||
        (state.solid && !(state.color.alpha > 0)) || port.innermostGroup() || !port.blending().isPlain() ||
        port.coverageShaping() || !shape->drawsOnAnyThread())
        return false;
    IntRect region = shape->bounds().intersect(port.target.bounds);
    if (state.clip)
        region = region.intersect(state.clip->bounds());
    // Nothing of it shows (a marker outside the picture, a shape clipped
    // away): painting it now would only wait for everything in hand first.
    if (region.isEmpty())
        return true;
    std::unique_ptr<SpanSource> source;
    if (!state.solid && !(source = backgroundSpans(port, *shape, region)))
        return false;
    return painter().take(port, shape, region, source);
}

void startBackgroundPainting()
{
    painter().restart();
}

void stopBackgroundPainting()
{
    painter().stop();
}

} // namespace zyg
