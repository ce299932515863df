/*
 * Keeps filter results by place and hands them back while region and pixel size still match. A
 * filter asks find first; after a null it computes its result and offers it to keep, which takes
 * ownership and holds the sum of bytes within the budget. The current record is one static pointer
 * that Installed objects save and restore like a stack, so they must end in the reverse order of
 * their making.
 */
#include "SVGPrintFilterResults.h"

#include <functional>
#include <new>

#include "SVGSavedFilterOffscreen.h"

namespace {

uint64_t bytesOf(const SVGSavedFilterOffscreen& result)
{
    // Sizes of zero or less count as no bytes, and the product is taken in 64 bits: 40000 bytes a
    // row by 60000 rows is 2400000000, too much for a signed 32-bit number.
    return uint64_t(result.getRowBytes() > 0 ? result.getRowBytes() : 0)
           * uint64_t(result.getPixelHeight() > 0 ? result.getPixelHeight() : 0);
}

} // namespace

SVGPrintFilterResults* SVGPrintFilterResults::s_current = nullptr;

SVGPrintFilterResults* SVGPrintFilterResults::current()
{
    return s_current;
}

SVGPrintFilterResults::Installed::Installed(SVGPrintFilterResults& results) : m_outer(s_current)
{
    s_current = &results;
}

SVGPrintFilterResults::Installed::~Installed()
{
    s_current = m_outer;
}

size_t SVGPrintFilterResults::PlaceHash::operator()(const Place& place) const
{
    const size_t directory = std::hash<const void*>()(place.directory);
    return directory * 31 + std::hash<const void*>()(place.element);
}

SVGPrintFilterResults::SVGPrintFilterResults(uint64_t budget) : m_budget(budget) {}

SVGPrintFilterResults::~SVGPrintFilterResults() = default;

const SVGSavedFilterOffscreen* SVGPrintFilterResults::find(const UDirectory* directory,
                                                           const SVGElementImpl* element,
                                                           const SVGRectangle& region,
                                                           int32_t pixelWidth, int32_t pixelHeight)
{
    const auto found = m_results.find(Place{directory, element});
    if (found == m_results.end())
        return nullptr;
    const SVGSavedFilterOffscreen& kept = *found->second;
    // The comparison is exact. A mismatch only answers null; the old entry stays, and stays
    // counted, until keep replaces it.
    const SVGRectangle& at = kept.getRegion();
    // Another element now at the same address, or the same one changed.
    if (at.x != region.x || at.y != region.y || at.width != region.width
        || at.height != region.height || kept.getPixelWidth() != pixelWidth
        || kept.getPixelHeight() != pixelHeight || !kept.getPixels())
        return nullptr;
    ++m_replayed;
    return &kept;
}

bool SVGPrintFilterResults::admits(uint64_t bytes) const
{
    // The first test keeps the subtraction from wrapping. With a budget of 100 and 70 held, 30
    // more fit and 31 do not, while 120 is refused before 100 - 120 is worked out.
    return bytes <= m_budget && m_bytes <= m_budget - bytes;
}

bool SVGPrintFilterResults::keep(const UDirectory* directory, const SVGElementImpl* element,
                                 SVGSavedFilterOffscreen* result)
{
    std::unique_ptr<SVGSavedFilterOffscreen> owned(result);
    if (!owned || !admits(bytesOf(*owned)))
        return false;
    const uint64_t bytes = bytesOf(*owned);
    try {
        // Adding the slot is the step that can run out of memory, so it comes before m_bytes
        // changes and before the result is moved; on failure the count still holds and owned frees
        // the result.
        std::unique_ptr<SVGSavedFilterOffscreen>& slot = m_results[Place{directory, element}];
        // A newer result of the same place (it changed) takes the older's.
        if (slot)
            m_bytes -= bytesOf(*slot);
        slot = std::move(owned);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_bytes += bytes;
    return true;
}
