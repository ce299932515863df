// What the tests of the neighbourhood, displacement and noise primitives
// share: a filter over the whole 100 x 100 document in sRGB, whose last
// primitive is the probe (feOffset), and measures of what the probe read.
// Header only: no part of the library.
#ifndef FILTER_PRIMITIVE_TEST_SUPPORT_H
#define FILTER_PRIMITIVE_TEST_SUPPORT_H

#include <climits>
#include <string>

#include "FilterTestSupport.h"

namespace filtertest {

// The smallest rectangle holding the pixels of one alpha value, and
// whether it is solid.
struct Box {
    int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
    int count = 0;
    int width() const { return count ? x2 - x1 : 0; }
    int height() const { return count ? y2 - y1 : 0; }
    bool solid() const { return count == width() * height(); }
};

class FilterPrimitiveTest : public FilterDrawingTest {
protected:
    // The primitives run in a filter of the whole document; the probe
    // reads the last of them; the element filtered is `shape`.
    void drawFiltered(const std::string& primitives,
                      const std::string& shape =
                          "<rect x='40' y='40' width='20' height='20' fill='red'/>",
                      const std::string& region = "x='0' y='0' width='100' height='100'")
    {
        std::string filtered = shape;
        filtered.insert(filtered.find_first_of(" >"), " filter='url(#f)'");
        drawDocument("<filter id='f' filterUnits='userSpaceOnUse' " + region
                     + " color-interpolation-filters='sRGB'>" + primitives
                     + "<feOffset/></filter>" + filtered);
    }

    static int seenWidth() { return ProbeElement::s_width; }
    static int seenHeight()
    {
        return ProbeElement::s_width > 0
                   ? int(ProbeElement::s_seen.size() / 4 / size_t(ProbeElement::s_width))
                   : 0;
    }
    static Pixel seen(int x, int y) { return ProbeElement::seenAt(x, y); }

    static Box boxOfAlpha(int alpha)
    {
        Box box;
        for (int y = 0; y < seenHeight(); ++y) {
            for (int x = 0; x < seenWidth(); ++x) {
                if (seen(x, y)[0] != alpha)
                    continue;
                ++box.count;
                box.x1 = std::min(box.x1, x);
                box.y1 = std::min(box.y1, y);
                box.x2 = std::max(box.x2, x + 1);
                box.y2 = std::max(box.y2, y + 1);
            }
        }
        return box;
    }
};

} // namespace filtertest

#endif // FILTER_PRIMITIVE_TEST_SUPPORT_H
