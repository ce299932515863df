// Every class of the trait container families: the flag bits it adds to
// the table's, the size of its value, the alignment a block gives it, and
// the animator it makes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "CArrayTraitAnimators.h"
#include "CColorTraitAnimators.h"
#include "CColorTraitContainers.h"
#include "CDiscreteTraitAnimators.h"
#include "CEnumTraitContainers.h"
#include "CGeometryTraitContainers.h"
#include "CLengthTraitAnimators.h"
#include "CLengthTraitContainers.h"
#include "CListTraitContainers.h"
#include "CNumberTraitAnimators.h"
#include "CPathTraitAnimators.h"
#include "CPathTraitContainers.h"
#include "CScalarTraitContainers.h"
#include "CShorthandTraitAnimators.h"
#include "CShorthandTraitContainers.h"
#include "CStringTraitContainers.h"
#include "CStrokeAndTextTraitContainers.h"
#include "CTimeTraitContainers.h"
#include "CTransformTraitAnimators.h"
#include "SVGAtom.h"

namespace {

const int kAtom = 685;
const int kNo = CTraitContainer::kNoAtom;
// Bit 0x02 appears in no row's addedFlags, so the OR in the flag check keeps the caller's flag and
// the class's own bits apart.
const unsigned int kAttributeFlag = 0x02;
const long kPlain = 3;
const SVGLengthUnit kUser = kSVGLengthUserUnits;

// The list goes in by reference because constructing a container registers it and moves the list's
// head; the last check of the loop relies on seeing that change.
typedef std::function<CTraitContainer*(CTraitContainer*&)> Maker;

// Builds a T into a list with the common arguments, then the class's own.
template <class T, class... Arguments>
Maker maker(Arguments... arguments)
{
    // The arguments are captured by copy, since the temporaries in the rows are gone by the time
    // the loop calls the maker. A pointer argument copies only the pointer, so the linked
    // containers and kKeywords must outlive the rows.
    return [=](CTraitContainer*& list) {
        // The caller owns the new container. A null pointer among the extra arguments has to be
        // written as nullptr in the rows: a literal 0 would be deduced as int and would no longer
        // convert to a pointer here.
        return new T(list, kAtom, kNo, kAttributeFlag, kPlain, 0, arguments...);
    };
}

// The two members are checked differently: the size must match exactly, the alignment is only a
// lower bound.
struct ValueShape {
    size_t size;
    size_t alignment;
};

// Taking the numbers from the compiler keeps the expectations right on platforms where strings,
// arrays or pointers have other sizes.
template <class T>
ValueShape shapeOf()
{
    return {sizeof(T), alignof(T)};
}

// Rows are filled by position, so a new member or a changed order means going through the whole
// table.
struct Row {
    const char* name;
    Maker make;
    // Only the bits beyond kAttributeFlag belong here. The check is for equality, so a surplus bit
    // fails the row just as a missing one does.
    unsigned int addedFlags;
    ValueShape value;
    // The class of the animator it makes; none for traits that do not
    // animate.
    const std::type_info* animator;
};

// The containers given this table are also given a count of 1, which has to grow with it. It has
// static storage, so the pointers captured by the makers stay valid.
const CTraitContainer::EnumValue kKeywords[] = {{405, 0}};

TEST(TraitContainerFamilies, FlagsValueSizesAndAnimators)
{
    // Declared first and so destroyed last: it exists for as long as any container of this test
    // does.
    SVGAtom atoms;
    // The two partners below get this separate list and no atom, which keeps them out of the list
    // that each row starts afresh.
    CTraitContainer* hidden = nullptr;
    // The linked int row holds this object's address, so it has to live until the loop is done.
    CIntTraitContainer linkedInt(hidden, kNo, kNo, 0, kPlain, 0, 0);
    CEnumTraitContainer linkedEnum(hidden, kNo, kNo, 0, kPlain, 0, 0, 1, kKeywords);

    const unsigned int f = kAttributeFlag;
    // A linked row has its plain counterpart's flags plus 0x8000: 0x08 becomes 0x8008 for the int
    // and 0x0808 becomes 0x8808 for the keyword. Their value is given as 8 bytes aligned to 4,
    // where the plain rows have a single int32_t. The typeid pointers stay good because type_info
    // objects live until the program ends.
    const Row rows[] = {
        {"unused", maker<CUnusedAttributeTraitContainer>(), 0, ValueShape{0, 1}, nullptr},
        {"namespace", maker<CNamespaceTraitContainer>(2), 0x08, shapeOf<int32_t>(), nullptr},
        {"int", maker<CIntTraitContainer>(1), 0x08, shapeOf<int32_t>(), &typeid(CIntTraitAnimator)},
        {"linked int", maker<CLinkedIntTraitContainer>(1, &linkedInt), 0x8008, ValueShape{8, 4},
                &typeid(CDiscreteTraitAnimator)},
        {"float", maker<CFloatTraitContainer>(1, 0, 1), 0x08, shapeOf<int32_t>(),
                &typeid(CFloatTraitAnimator)},
        {"float longhand", maker<CFloatTraitContainerWithShorthand>(1, 0, 1), 0x08,
                shapeOf<int32_t>(), &typeid(CFloatTraitAnimator)},
        {"float or percent", maker<CFloatOrPercentTraitContainer>(0, 0, 1), 0x08,
                shapeOf<int32_t>(), &typeid(CFloatTraitAnimator)},
        {"repeat count", maker<CRepeatCountTraitContainer>(-2), 0x08, shapeOf<int32_t>(),
                &typeid(CFloatTraitAnimator)},
        {"clip rect", maker<CSVGRectTraitContainer>(SVGRectType()), 0, shapeOf<SVGRectType>(),
                &typeid(CSVGRectTraitAnimator)},
        {"length", maker<CSVGLengthTraitContainer>(0, kSVGLengthUserUnits, 0, 1), 0x08,
                shapeOf<SVGLength>(), &typeid(CSVGLengthTraitAnimator)},
        {"length longhand", maker<CSVGLengthTraitContainerWithShorthand>(0, kUser, 0, 1), 0x08,
                shapeOf<SVGLength>(), &typeid(CSVGLengthTraitAnimator)},
        {"font size", maker<CSVGFontSizeTraitContainer>(12, kSVGLengthUserUnits, 0, 1), 0x08,
                shapeOf<SVGLength>(), &typeid(CSVGLengthTraitAnimator)},
        {"normal or length", maker<CFloatNormalOrLengthTraitContainer>(0, kUser, 0, 1), 0x08,
                shapeOf<SVGLength>(), &typeid(CSVGLengthTraitAnimator)},
        {"length pair", maker<CSVGLengthPairTraitContainer>(0, kSVGLengthUserUnits), 0x08,
                shapeOf<SVGLengthPair>(), &typeid(CSVGLengthPairTraitAnimator)},
        {"length list", maker<CSVGLengthArrayTraitContainer>(SVGObjectArray<SVGLength>(), 0,
                nullptr), 0x08, shapeOf<SVGObjectArray<SVGLength>>(),
                &typeid(CSVGLengthArrayTraitAnimator)},
        {"rectangle", maker<CSVGRectangleTraitContainer>(SVGRectangle{0, 0, 0, 0}), 0x08,
                shapeOf<SVGRectangle>(), &typeid(CSVGRectangleTraitAnimator)},
        {"number list", maker<CSVGFloatArrayTraitContainer>(SVGObjectArray<float>(), 0, nullptr),
                0x08, shapeOf<SVGObjectArray<float>>(), &typeid(CSVGFloatArrayTraitAnimator)},
        {"text", maker<CXPStringTraitContainer>(XPString()), 0x08, shapeOf<XPString>(),
                &typeid(CXPStringTraitAnimator)},
        {"reference", maker<CObjectReferenceTraitContainer>(6), 0x1808,
                shapeOf<CObjectReference>(), &typeid(CObjectReferenceTraitAnimator)},
        {"font", maker<CXPFontTraitContainer>(XPString()), 0x08, shapeOf<XPString>(),
                &typeid(CXPFontAnimator)},
        {"none or uri", maker<CXPStringCSSValueNoneOrURITraitContainer>(XPString(), 5), 0x1808,
                shapeOf<XPString>(), &typeid(CXPStringTraitAnimator)},
        {"marker", maker<CXPMarkerContainer>(XPString(), 9), 0x1808, shapeOf<XPString>(),
                &typeid(CXPMarkerAnimator)},
        {"specific marker", maker<CXPSpecificMarkerContainer>(XPString(), 10), 0x1808,
                shapeOf<XPString>(), &typeid(CXPStringTraitAnimator)},
        {"string list", maker<CSVGStringListTraitContainer>(SVGStringList()), 0x0808,
                shapeOf<SVGStringList>(), &typeid(CSVGStringListTraitAnimator)},
        {"string list longhand", maker<CSVGStringListTraitContainerWithShorthand>(SVGStringList()),
                0x0808, shapeOf<SVGStringList>(), &typeid(CSVGStringListTraitAnimator)},
        {"string array", maker<CStringArrayTraitContainer>(SVGObjectArray<XPString>(), nullptr),
                0x08, shapeOf<SVGObjectArray<XPString>>(), nullptr},
        {"keyword", maker<CEnumTraitContainer>(0, 1, kKeywords), 0x0808, shapeOf<int32_t>(),
                &typeid(CEnumTraitAnimator)},
        {"keyword longhand", maker<CEnumTraitContainerWithShorthand>(0, 1, kKeywords), 0x0808,
                shapeOf<int32_t>(), &typeid(CEnumTraitAnimator)},
        {"linked keyword", maker<CLinkedEnumTraitContainer>(0, 1, kKeywords, &linkedEnum), 0x8808,
                ValueShape{8, 4}, &typeid(CDiscreteTraitAnimator)},
        {"boolean", maker<CBoolTraitContainer>(true), 0x0808, shapeOf<int32_t>(),
                &typeid(CEnumTraitAnimator)},
        {"glyph orientation", maker<CGlyphOrientationTraitContainer>(0, 1, kKeywords), 0x0808,
                shapeOf<int32_t>(), &typeid(CEnumTraitAnimator)},
        {"keyword with time", maker<CEnumWithTimeTraitContainer>(0, 1, kKeywords), 0x0808,
                shapeOf<CEnumWithTime>(), &typeid(CEnumTraitAnimator)},
        {"text decoration", maker<CTextDecorationTraitContainer>(1), 0x0808,
                shapeOf<unsigned char>(), &typeid(CTextDecorationTraitAnimator)},
        {"dash array", maker<CDashArrayTraitContainer>(SVGDashArray()), 0, shapeOf<SVGDashArray>(),
                nullptr},
        {"time", maker<CAnimTimeTraitContainer>(SVGSpecifiedTime()), 0x08,
                shapeOf<SVGSpecifiedTime>(), nullptr},
        {"time without events", maker<CAnimTimeNoEventsTraitContainer>(SVGSpecifiedTime()), 0x08,
                shapeOf<SVGSpecifiedTime>(), nullptr},
        {"time list", maker<CAnimTimeArrayTraitContainer>(SVGObjectArray<SVGSpecifiedTime>()), 0x08,
                shapeOf<SVGObjectArray<SVGSpecifiedTime>>(), nullptr},
        {"colour", maker<CColorTraitContainer>(SVGRGBAQuad{0, 0, 0, 255}), 0x28,
                shapeOf<SVGRGBAQuad>(), &typeid(CColorTraitAnimator)},
        {"typed colour", maker<CSVGColorTraitContainer>(SVGColor()), 0x28, shapeOf<SVGColor>(),
                &typeid(CSVGColorTraitAnimator)},
        {"paint", maker<CSVGPaintTraitContainer>(SVGPaint(), 3), 0x1028, shapeOf<SVGPaint>(),
                &typeid(CSVGPaintTraitAnimator)},
        {"path", maker<CPathTraitContainer>(SVGPathType()), 0x08, shapeOf<SVGPathType>(), nullptr},
        {"path data", maker<CPathPathTraitContainer>(SVGPathType()), 0x08, shapeOf<SVGPathType>(),
                &typeid(CPathTraitAnimator)},
        {"points", maker<CPathPolyTraitContainer>(SVGPathType()), 0x08, shapeOf<SVGPathType>(),
                &typeid(CPathPolyTraitAnimator)},
        {"transform", maker<CTransformTraitContainer>(SVGMatrix::identity), 0x10,
                shapeOf<SVGMatrix>(), &typeid(CTransformTraitAnimator)},
        {"angle", maker<CRotateAngleContainer>(CRotateAngle(), false), 0, shapeOf<CRotateAngle>(),
                nullptr},
        {"enable-background", maker<CEnableBackgroundContainer>(CEnableBackground()), 0,
                shapeOf<CEnableBackground>(), nullptr},
    };
    // Raise this count when a row is added; it catches a row that gets lost in an edit, which the
    // loop alone would pass over in silence.
    EXPECT_EQ(46u, sizeof rows / sizeof rows[0]);
    for (const Row& row : rows) {
        // A fresh empty list for each row makes the new container its only entry, although all
        // rows use the same atom.
        CTraitContainer* list = nullptr;
        std::unique_ptr<CTraitContainer> container(row.make(list));
        // For the linked keyword this expects 0x02 | 0x8808 = 0x880a.
        EXPECT_EQ(f | row.addedFlags, container->getFlags()) << row.name;
        EXPECT_EQ(row.value.size, container->getTraitValueByteSize()) << row.name;
        // A container may ask for a stricter alignment than its value type needs, but never for a
        // weaker one, since values are constructed in raw block memory.
        EXPECT_GE(container->getTraitValueAlignment(), row.value.alignment) << row.name;
        // This holds for the unused attribute as well, whose value takes 0 bytes: callers get a
        // pointer even when there is nothing to read.
        EXPECT_NE(nullptr, container->getDefaultValue()) << row.name;
        // Making an animator has to work without an element. It is declared after the container
        // and is therefore destroyed before it.
        std::unique_ptr<CTraitAnimator> animator(container->getTraitAnimator(nullptr, 12));
        // Compared as two booleans, so a row without an animator also fails when its container
        // makes one. The next condition then keeps a missing animator from being dereferenced.
        EXPECT_EQ(row.animator != nullptr, animator != nullptr) << row.name;
        if (row.animator && animator) {
            // typeid of the dereferenced pointer gives the object's dynamic class, so an animator
            // of a derived class fails too; the names make the failure message readable.
            EXPECT_STREQ(row.animator->name(), typeid(*animator).name()) << row.name;
        }
        // The constructor must have put the container at the head of the list it was given.
        EXPECT_EQ(container.get(), list) << row.name;
    }
}

} // namespace
