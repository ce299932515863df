/*
 * Keeps coverage shapes behind plain pointers and a set of the live ones. Each procedure looks its
 * pointer up in that set before reading through it, so null or an already released run gives null,
 * zero or no effect. Combining takes the shapes out of two runs and wraps the result in a new one,
 * leaving both operands live.
 */
#include "Runs.h"

#include "ZygProcedures.h"

#include <algorithm>
#include <unordered_set>

struct ZygRun : zyg::BinderAllocated {
    explicit ZygRun(const zyg::Ref<zyg::Shape>& coverage) : shape(coverage), bounds(shape->bounds().toInt16()) {}

    // Declared before bounds, which the constructor reads from it.
    zyg::Ref<zyg::Shape> shape;
    // What GetRunBounds answers.
    _t_VLMInt16Rect bounds;
};

namespace zyg {

namespace {

// Never destroyed: the engine may stop the library while the process's
// statics are being destroyed.
std::unordered_set<const ZygRun*>& liveRuns()
{
    static auto* s_live = new std::unordered_set<const ZygRun*>();
    return *s_live;
}

ZygRun* liveRun(const ZygRun* run)
{
    // The lookup compares addresses alone, so a stale pointer is not dereferenced.
    return run && liveRuns().count(run) ? const_cast<ZygRun*>(run) : nullptr;
}

// A new run of two live runs combined; null when either is not live.
ZygRun* combinedRun(const ZygRun* a, const ZygRun* b, Ref<Shape> (*combine)(const Ref<Shape>&, const Ref<Shape>&))
{
    const Ref<Shape> first = shapeOfRun(a);
    const Ref<Shape> second = shapeOfRun(b);
    if (!first || !second)
        return nullptr;
    return orOnFailure<ZygRun*>(nullptr, [&] { return newRun(combine(first, second)); });
}

} // namespace

ZygRun* newRun(const Ref<Shape>& shape)
{
    if (!shape)
        return nullptr;
    return orOnFailure<ZygRun*>(nullptr, [&] {
        auto* run = new ZygRun(shape);
        try {
            // Inserting can run out of memory; the run is then in no set, so it is deleted here
            // before the failure goes on.
            liveRuns().insert(run);
        } catch (const std::bad_alloc&) {
            delete run;
            throw;
        }
        return run;
    });
}

Ref<Shape> shapeOfRun(const ZygRun* run)
{
    const ZygRun* live = liveRun(run);
    return live ? live->shape : nullptr;
}

void releaseAllRuns()
{
    std::unordered_set<const ZygRun*> left;
    // Empties the live set before the first delete.
    left.swap(liveRuns());
    for (const ZygRun* run : left)
        delete run;
}

ZygRun* UtilsProcedures::IntersectRuns(const ZygRun* a, const ZygRun* b)
{
    return combinedRun(a, b, intersectionOf);
}

ZygRun* UtilsProcedures::UnionRuns(const ZygRun* a, const ZygRun* b)
{
    return combinedRun(a, b, unionOf);
}

// Without copy the run itself moves and is answered.
ZygRun* UtilsProcedures::TranslateRun(const ZygRun* run, int32_t dx, int32_t dy, int32_t copy)
{
    ZygRun* live = liveRun(run);
    if (!live)
        return nullptr;
    return orOnFailure<ZygRun*>(nullptr, [&]() -> ZygRun* {
        // Made before the run changes, so running out of memory here leaves its old shape and
        // bounds. Other runs sharing that shape stay where they are.
        Ref<Shape> moved = movedShape(live->shape, dx, dy);
        if (copy)
            return newRun(moved);
        live->shape = moved;
        live->bounds = moved->bounds().toInt16();
        return live;
    });
}

const _t_VLMInt16Rect* UtilsProcedures::GetRunBounds(const ZygRun* run)
{
    const ZygRun* live = liveRun(run);
    // Points into the run: an in-place move changes what it shows, and releasing the run ends it.
    return live ? &live->bounds : nullptr;
}

uint32_t UtilsProcedures::GetRunSize(const ZygRun* run)
{
    const ZygRun* live = liveRun(run);
    if (!live)
        return 0;
    return static_cast<uint32_t>(std::min<size_t>(sizeof(ZygRun) + live->shape->bytes(), UINT32_MAX));
}

void UtilsProcedures::ReleaseRun(const ZygRun* run)
{
    ZygRun* live = liveRun(run);
    if (!live)
        return;
    // Erased first, so a second release finds nothing to delete.
    liveRuns().erase(live);
    delete live;
}

} // namespace zyg
