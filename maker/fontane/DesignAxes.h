// The design axes a font offers, in the units the engine reads them in.
// Weights are CSS weights (100 to 900) as fonts give them; widths are
// width classes times 100 (100 ultra-condensed, 500 normal, 900
// ultra-expanded), where fonts give percentages of the normal width; other
// axes are as the font gives them.
#ifndef FONTANE_DESIGN_AXES_H
#define FONTANE_DESIGN_AXES_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace fontane {

// The width class (1 to 9, 5 normal, fractions between) of a width in
// percent of the normal width; beyond the classes' widths it goes on along
// the end pieces.
double widthClassFromPercent(double percent);

struct DesignAxes {
    // At most four are told.
    static constexpr size_t kMaxAxes = 4;
    std::vector<std::string> names;
    std::vector<bool> isWidth;
    // 16.16, in the engine's units.
    std::vector<FT_Fixed> minimum, maximum, defaults;
    // The names' pointers for "designaxes", null beyond the count.
    const char* namePointers[kMaxAxes] = {};

    size_t count() const { return names.size(); }

    // Adds an axis as FreeType describes it.
    void add(FT_ULong tag, std::string name, FT_Fixed minimum, FT_Fixed maximum, FT_Fixed defaultValue);
    // A value of an axis in the engine's units as FreeType's design
    // coordinate.
    FT_Fixed toFreeType(size_t axis, FT_Fixed value) const;
};

} // namespace fontane

#endif // FONTANE_DESIGN_AXES_H
