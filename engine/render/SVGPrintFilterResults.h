// The filter results of one print. A filter whose region spans several
// print tiles is computed once, over its whole region, kept here and
// replayed in every tile, instead of being computed again for each. The
// results live as long as the print (its tile loop owns this record), so
// nothing of a print stays behind in the document; past a budget of bytes
// a filter is computed again for each tile, as without a record.
//
// A print installs its results for its tile loop (Installed), and the
// filters of its tiles (ports marked as print tiles recording filter
// results) find them as current(). Everything runs on the one drawing
// thread.
//
// A result is found by the element and the cache directory it is drawn in
// (its place among use instances), and must match the region and pixel
// size the filter works out again in each tile: the keys are never
// followed, only compared.
#ifndef SVG_PRINT_FILTER_RESULTS_H
#define SVG_PRINT_FILTER_RESULTS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "SVGRectangle.h"

class SVGElementImpl;
class SVGSavedFilterOffscreen;
class UDirectory;

class SVGPrintFilterResults {
public:
    // The bytes of pixels one print keeps by default.
    static constexpr uint64_t kDefaultBudget = 256ull << 20;

    // The results of the print whose tiles are being drawn; null outside.
    static SVGPrintFilterResults* current();
    // Makes the results current from construction to destruction.
    class Installed {
    public:
        explicit Installed(SVGPrintFilterResults& results);
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        ~Installed();

    private:
        SVGPrintFilterResults* m_outer;
    };

    explicit SVGPrintFilterResults(uint64_t budget = kDefaultBudget);
    SVGPrintFilterResults(const SVGPrintFilterResults&) = delete;
    SVGPrintFilterResults& operator=(const SVGPrintFilterResults&) = delete;
    ~SVGPrintFilterResults();

    // The result kept for the element in the directory, when it has the
    // region and pixel size; null otherwise.
    const SVGSavedFilterOffscreen* find(const UDirectory* directory,
                                        const SVGElementImpl* element,
                                        const SVGRectangle& region, int32_t pixelWidth,
                                        int32_t pixelHeight);
    // Whether a result of `bytes` more fits the budget.
    bool admits(uint64_t bytes) const;
    // Keeps the result (taking it over); false, freeing it, when it does
    // not fit the budget or memory runs out.
    bool keep(const UDirectory* directory, const SVGElementImpl* element,
              SVGSavedFilterOffscreen* result);

    // Results computed and kept, and replayed from what was kept.
    unsigned kept() const { return unsigned(m_results.size()); }
    unsigned replayed() const { return m_replayed; }
    uint64_t bytes() const { return m_bytes; }

private:
    struct Place {
        const UDirectory* directory;
        const SVGElementImpl* element;
        bool operator==(const Place& other) const
        {
            return directory == other.directory && element == other.element;
        }
    };
    struct PlaceHash {
        size_t operator()(const Place& place) const;
    };
    std::unordered_map<Place, std::unique_ptr<SVGSavedFilterOffscreen>, PlaceHash> m_results;
    uint64_t m_budget;
    uint64_t m_bytes = 0;
    unsigned m_replayed = 0;

    static SVGPrintFilterResults* s_current;
};

#endif // SVG_PRINT_FILTER_RESULTS_H
