// The trait tables of the SVG elements: every CSS property container, the
// attribute every element accepts (xml:space) and the attribute list of
// each element value class (SVGElementValueClasses.h). The builders are
// generated from SVGElementTraitTables.txt; this class runs them when the
// library loads, right after the atom table, in a fixed order (so the
// inherit bits are the same in every run), and takes everything down again
// at unload, leaving the class-wide state as it was before the build so
// that a second load builds the same tables afresh.
#ifndef SVG_ELEMENT_TRAIT_TABLES_H
#define SVG_ELEMENT_TRAIT_TABLES_H

#include <cstdint>
#include <utility>

#include "SVGLength.h"
#include "SVGMatrix.h"
#include "SVGObjectArray.h"
#include "SVGPathType.h"
#include "SVGRectangle.h"
#include "SVGSpecifiedTime.h"
#include "SVGStringList.h"
#include "XPString.h"

class CTraitContainer;

// Defaults that many element attributes share, built after the property
// and global lists and before the element lists (each container keeps its
// own copy).
struct SVGTraitTableDefaults {
    SVGObjectArray<SVGLength> lengths;
    SVGObjectArray<float> numbers;
    SVGObjectArray<XPString> texts;
    SVGObjectArray<SVGSpecifiedTime> times;
    SVGStringList names;
    SVGPathType path;
    SVGRectangle zeroRectangle = {0, 0, 0, 0};
    XPString text;
};

class SVGElementTraitTables {
public:
    // In this order: the identity matrix, the CSS properties, xml:space, the
    // shared defaults, the element lists (SVGElementValueClasses.h order);
    // then installs the colour property source that resolves opacity and
    // color through the tables. Nothing when the tables are built.
    static void build();
    // The reverse of build: the containers are destroyed newest first, the
    // lists, the global table, the inherit bit counter and the default
    // inherit bits are cleared.
    static void release();
    static bool isBuilt();
    // How many containers the tables hold (hidden ones included).
    static unsigned int getContainerCount();

    // For the generated builders: a new container, destroyed by release.
    template <class Container, class... Arguments>
    static Container* make(Arguments&&... arguments)
    {
        Container* container = new Container(std::forward<Arguments>(arguments)...);
        keep(container);
        return container;
    }
    // True the first time a builder asks while the tables are being built.
    static bool claimBuilder(unsigned int index);
    static const SVGMatrix& identity();
    static const SVGTraitTableDefaults& defaults();
    // A keyword default of a length (baseline-shift, kerning).
    static SVGLength keywordLength(int32_t keyword);
    // A time of the type with no id, keyword, offset or repeat.
    static SVGSpecifiedTime timeOfType(int32_t type);

private:
    static void keep(CTraitContainer* container);

    // Generated with the builders.
    static const unsigned int kBuilderCount;
    static void buildClassTraitLists();
    static void forgetClassTraitLists();
};

#endif // SVG_ELEMENT_TRAIT_TABLES_H
