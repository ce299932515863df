// Every class of the trait container families: the flag bits it adds to
// the table's, the size of its value, the alignment a block gives it, and
// the animator it makes (none yet).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CColorTraitContainers.h"
#include "CEnumTraitContainers.h"
#include "CGeometryTraitContainers.h"
#include "CLengthTraitContainers.h"
#include "CListTraitContainers.h"
#include "CPathTraitContainers.h"
#include "CScalarTraitContainers.h"
#include "CShorthandTraitContainers.h"
#include "CStringTraitContainers.h"
#include "CStrokeAndTextTraitContainers.h"
#include "CTimeTraitContainers.h"
#include "SVGAtom.h"

namespace {

const int kAtom = 685;
const int kNo = CTraitContainer::kNoAtom;
const unsigned int kAttributeFlag = 0x02;
const long kPlain = 3;
const SVGLengthUnit kUser = kSVGLengthUserUnits;

typedef std::function<CTraitContainer*(CTraitContainer*&)> Maker;

// Builds a T into a list with the common arguments, then the class's own.
template <class T, class... Arguments>
Maker maker(Arguments... arguments)
{
    return [=](CTraitContainer*& list) {
        return new T(list, kAtom, kNo, kAttributeFlag, kPlain, 0, arguments...);
    };
}

struct ValueShape {
    size_t size;
    size_t alignment;
};

template <class T>
ValueShape shapeOf()
{
    return {sizeof(T), alignof(T)};
}

struct Row {
    const char* name;
    Maker make;
    unsigned int addedFlags;
    ValueShape value;
};

const CTraitContainer::EnumValue kKeywords[] = {{405, 0}};

TEST(TraitContainerFamilies, FlagsValueSizesAndAnimators)
{
    SVGAtom atoms;
    CTraitContainer* hidden = nullptr;
    CIntTraitContainer linkedInt(hidden, kNo, kNo, 0, kPlain, 0, 0);
    CEnumTraitContainer linkedEnum(hidden, kNo, kNo, 0, kPlain, 0, 0, 1, kKeywords);

    const unsigned int f = kAttributeFlag;
    const Row rows[] = {
        {"unused", maker<CUnusedAttributeTraitContainer>(), 0, ValueShape{0, 1}},
        {"namespace", maker<CNamespaceTraitContainer>(2), 0x08, shapeOf<int32_t>()},
        {"int", maker<CIntTraitContainer>(1), 0x08, shapeOf<int32_t>()},
        {"linked int", maker<CLinkedIntTraitContainer>(1, &linkedInt), 0x8008, ValueShape{8, 4}},
        {"float", maker<CFloatTraitContainer>(1, 0, 1), 0x08, shapeOf<int32_t>()},
        {"float longhand", maker<CFloatTraitContainerWithShorthand>(1, 0, 1), 0x08,
                shapeOf<int32_t>()},
        {"float or percent", maker<CFloatOrPercentTraitContainer>(0, 0, 1), 0x08,
                shapeOf<int32_t>()},
        {"repeat count", maker<CRepeatCountTraitContainer>(-2), 0x08, shapeOf<int32_t>()},
        {"clip rect", maker<CSVGRectTraitContainer>(SVGRectType()), 0, shapeOf<SVGRectType>()},
        {"length", maker<CSVGLengthTraitContainer>(0, kSVGLengthUserUnits, 0, 1), 0x08,
                shapeOf<SVGLength>()},
        {"length longhand", maker<CSVGLengthTraitContainerWithShorthand>(0, kUser, 0, 1), 0x08,
                shapeOf<SVGLength>()},
        {"font size", maker<CSVGFontSizeTraitContainer>(12, kSVGLengthUserUnits, 0, 1), 0x08,
                shapeOf<SVGLength>()},
        {"normal or length", maker<CFloatNormalOrLengthTraitContainer>(0, kUser, 0, 1), 0x08,
                shapeOf<SVGLength>()},
        {"length pair", maker<CSVGLengthPairTraitContainer>(0, kSVGLengthUserUnits), 0x08,
                shapeOf<SVGLengthPair>()},
        {"length list", maker<CSVGLengthArrayTraitContainer>(SVGObjectArray<SVGLength>(), 0,
                nullptr), 0x08, shapeOf<SVGObjectArray<SVGLength>>()},
        {"rectangle", maker<CSVGRectangleTraitContainer>(SVGRectangle{0, 0, 0, 0}), 0x08,
                shapeOf<SVGRectangle>()},
        {"number list", maker<CSVGFloatArrayTraitContainer>(SVGObjectArray<float>(), 0, nullptr),
                0x08, shapeOf<SVGObjectArray<float>>()},
        {"text", maker<CXPStringTraitContainer>(XPString()), 0x08, shapeOf<XPString>()},
        {"reference", maker<CObjectReferenceTraitContainer>(6), 0x1808,
                shapeOf<CObjectReference>()},
        {"font", maker<CXPFontTraitContainer>(XPString()), 0x08, shapeOf<XPString>()},
        {"none or uri", maker<CXPStringCSSValueNoneOrURITraitContainer>(XPString(), 5), 0x1808,
                shapeOf<XPString>()},
        {"marker", maker<CXPMarkerContainer>(XPString(), 9), 0x1808, shapeOf<XPString>()},
        {"specific marker", maker<CXPSpecificMarkerContainer>(XPString(), 10), 0x1808,
                shapeOf<XPString>()},
        {"string list", maker<CSVGStringListTraitContainer>(SVGStringList()), 0x0808,
                shapeOf<SVGStringList>()},
        {"string list longhand", maker<CSVGStringListTraitContainerWithShorthand>(SVGStringList()),
                0x0808, shapeOf<SVGStringList>()},
        {"string array", maker<CStringArrayTraitContainer>(SVGObjectArray<XPString>(), nullptr),
                0x08, shapeOf<SVGObjectArray<XPString>>()},
        {"keyword", maker<CEnumTraitContainer>(0, 1, kKeywords), 0x0808, shapeOf<int32_t>()},
        {"keyword longhand", maker<CEnumTraitContainerWithShorthand>(0, 1, kKeywords), 0x0808,
                shapeOf<int32_t>()},
        {"linked keyword", maker<CLinkedEnumTraitContainer>(0, 1, kKeywords, &linkedEnum), 0x8808,
                ValueShape{8, 4}},
        {"boolean", maker<CBoolTraitContainer>(true), 0x0808, shapeOf<int32_t>()},
        {"glyph orientation", maker<CGlyphOrientationTraitContainer>(0, 1, kKeywords), 0x0808,
                shapeOf<int32_t>()},
        {"keyword with time", maker<CEnumWithTimeTraitContainer>(0, 1, kKeywords), 0x0808,
                shapeOf<CEnumWithTime>()},
        {"text decoration", maker<CTextDecorationTraitContainer>(1), 0x0808,
                shapeOf<unsigned char>()},
        {"dash array", maker<CDashArrayTraitContainer>(SVGDashArray()), 0, shapeOf<SVGDashArray>()},
        {"time", maker<CAnimTimeTraitContainer>(SVGSpecifiedTime()), 0x08,
                shapeOf<SVGSpecifiedTime>()},
        {"time without events", maker<CAnimTimeNoEventsTraitContainer>(SVGSpecifiedTime()), 0x08,
                shapeOf<SVGSpecifiedTime>()},
        {"time list", maker<CAnimTimeArrayTraitContainer>(SVGObjectArray<SVGSpecifiedTime>()), 0x08,
                shapeOf<SVGObjectArray<SVGSpecifiedTime>>()},
        {"colour", maker<CColorTraitContainer>(SVGRGBAQuad{0, 0, 0, 255}), 0x28,
                shapeOf<SVGRGBAQuad>()},
        {"typed colour", maker<CSVGColorTraitContainer>(SVGColor()), 0x28, shapeOf<SVGColor>()},
        {"paint", maker<CSVGPaintTraitContainer>(SVGPaint(), 3), 0x1028, shapeOf<SVGPaint>()},
        {"path", maker<CPathTraitContainer>(SVGPathType()), 0x08, shapeOf<SVGPathType>()},
        {"path data", maker<CPathPathTraitContainer>(SVGPathType()), 0x08, shapeOf<SVGPathType>()},
        {"points", maker<CPathPolyTraitContainer>(SVGPathType()), 0x08, shapeOf<SVGPathType>()},
        {"transform", maker<CTransformTraitContainer>(SVGMatrix::identity), 0x10,
                shapeOf<SVGMatrix>()},
        {"angle", maker<CRotateAngleContainer>(CRotateAngle(), false), 0, shapeOf<CRotateAngle>()},
        {"enable-background", maker<CEnableBackgroundContainer>(CEnableBackground()), 0,
                shapeOf<CEnableBackground>()},
    };
    EXPECT_EQ(46u, sizeof rows / sizeof rows[0]);
    for (const Row& row : rows) {
        CTraitContainer* list = nullptr;
        std::unique_ptr<CTraitContainer> container(row.make(list));
        EXPECT_EQ(f | row.addedFlags, container->getFlags()) << row.name;
        EXPECT_EQ(row.value.size, container->getTraitValueByteSize()) << row.name;
        EXPECT_GE(container->getTraitValueAlignment(), row.value.alignment) << row.name;
        EXPECT_NE(nullptr, container->getDefaultValue()) << row.name;
        EXPECT_EQ(nullptr, container->getTraitAnimator(nullptr, 12)) << row.name;
        EXPECT_EQ(container.get(), list) << row.name;
    }
}

} // namespace
