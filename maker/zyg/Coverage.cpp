#include "Coverage.h"

#include "ByteMath.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace zyg {

namespace {

// Buffers of earlier masks, reused. Masks nest (a clip inside a fill, a
// union inside a clip), so several can be out at once.
struct ScratchPool {
    std::vector<std::unique_ptr<uint8_t[]>> buffers;
    std::vector<size_t> sizes;
    std::vector<bool> inUse;
};

// Never destroyed: the engine may stop the library from its own exit-time
// destructor, after the statics made since have been destroyed.
ScratchPool& pool()
{
    static auto* s_pool = new ScratchPool();
    return *s_pool;
}

} // namespace

uint32_t maskStride(int32_t width)
{
    return static_cast<uint32_t>(cairo_format_stride_for_width(CAIRO_FORMAT_A8, width));
}

void Mask::clear() const
{
    if (!region.isEmpty())
        std::memset(bytes, 0, size_t(region.height()) * stride);
}

void Mask::fill(const IntRect& area, uint8_t value) const
{
    const IntRect part = area.intersect(region);
    for (int32_t y = part.top; y < part.bottom; ++y)
        std::memset(row(y) + (part.left - region.left), value, size_t(part.width()));
}

bool Mask::anyCovered() const
{
    return !everyByte([](uint8_t value) { return value == 0; });
}

bool Mask::allCovered() const
{
    return everyByte([](uint8_t value) { return value == 255; });
}

// The smaller coverage, not the product: a shape is often cut by a clip
// of its own outline, and a run keeps the clip it was made under and is
// painted under that clip again, so cutting twice must change nothing;
// multiplied, every anti-aliased edge of a clip would be squared (thinned).
void Mask::intersectWith(const Mask& other) const
{
    combineWith(other, [](uint32_t mine, uint32_t theirs) { return std::min(mine, theirs); });
}

void Mask::uniteWith(const Mask& other) const
{
    combineWith(other, [](uint32_t mine, uint32_t theirs) { return mine + theirs - div255(mine * theirs); });
}

ScratchMask::ScratchMask(const IntRect& region)
{
    if (region.isEmpty())
        return;
    const uint32_t stride = maskStride(region.width());
    const size_t size = size_t(stride) * size_t(region.height());
    if (stride == 0 || size > kMaxMaskBytes)
        return;
    ScratchPool& scratch = pool();
    size_t slot = 0;
    while (slot < scratch.buffers.size() && scratch.inUse[slot])
        ++slot;
    try {
        if (slot == scratch.buffers.size()) {
            scratch.buffers.emplace_back();
            scratch.sizes.push_back(0);
            scratch.inUse.push_back(false);
        }
        if (scratch.sizes[slot] < size) {
            scratch.buffers[slot].reset();
            scratch.buffers[slot].reset(new uint8_t[size]);
            scratch.sizes[slot] = size;
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    scratch.inUse[slot] = true;
    m_slot = slot;
    m_mask = {region, stride, scratch.buffers[slot].get()};
}

ScratchMask::~ScratchMask()
{
    if (m_mask.bytes)
        pool().inUse[m_slot] = false;
}

void releaseScratchMemory()
{
    ScratchPool& scratch = pool();
    for (size_t slot = 0; slot < scratch.buffers.size(); ++slot) {
        if (!scratch.inUse[slot]) {
            scratch.buffers[slot].reset();
            scratch.sizes[slot] = 0;
        }
    }
}

int32_t bandRows(const IntRect& region)
{
    const size_t stride = std::max<size_t>(maskStride(region.width()), 1);
    return static_cast<int32_t>(std::clamp<size_t>(kMaxMaskBytes / stride, 1, size_t(region.height())));
}

CairoContext coverageContext(const Mask& mask, bool antialias)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(mask.bytes, CAIRO_FORMAT_A8, mask.region.width(),
                                                                   mask.region.height(), int(mask.stride));
    CairoContext context(cairo_create(surface));
    cairo_surface_destroy(surface);
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_set_antialias(context.get(), antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    return context;
}

} // namespace zyg
