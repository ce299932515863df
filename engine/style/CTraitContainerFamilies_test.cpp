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

struct Row {
    const char* name;
    std::function<CTraitContainer*(CTraitContainer*&)> make;
    unsigned int addedFlags;
    size_t valueSize;
    size_t valueAlignment;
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
        {"unused", [](CTraitContainer*& l) { return new CUnusedAttributeTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0); }, 0, 0, 1},
        {"namespace", [](CTraitContainer*& l) { return new CNamespaceTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 2); }, 0x08, 4, 4},
        {"int", [](CTraitContainer*& l) { return new CIntTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 1); }, 0x08, 4, 4},
        {"linked int", [&](CTraitContainer*& l) { return new CLinkedIntTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 1, &linkedInt); }, 0x8008, 8, 4},
        {"float", [](CTraitContainer*& l) { return new CFloatTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 1, 0, 1); }, 0x08, 4, 4},
        {"float longhand", [](CTraitContainer*& l) { return new CFloatTraitContainerWithShorthand(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 1, 0, 1); }, 0x08, 4, 4},
        {"float or percent", [](CTraitContainer*& l) { return new CFloatOrPercentTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 0, 0, 1); }, 0x08, 4, 4},
        {"repeat count", [](CTraitContainer*& l) { return new CRepeatCountTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, -2); }, 0x08, 4, 4},
        {"clip rect", [](CTraitContainer*& l) { return new CSVGRectTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGRectType()); }, 0, sizeof(SVGRectType), alignof(SVGRectType)},
        {"length", [](CTraitContainer*& l) { return new CSVGLengthTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 0, kSVGLengthUserUnits, 0, 1); }, 0x08, sizeof(SVGLength), alignof(SVGLength)},
        {"length longhand", [](CTraitContainer*& l) { return new CSVGLengthTraitContainerWithShorthand(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 0, kSVGLengthUserUnits, 0, 1); }, 0x08, sizeof(SVGLength), alignof(SVGLength)},
        {"font size", [](CTraitContainer*& l) { return new CSVGFontSizeTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 12, kSVGLengthUserUnits, 0, 1); }, 0x08, sizeof(SVGLength), alignof(SVGLength)},
        {"normal or length", [](CTraitContainer*& l) { return new CFloatNormalOrLengthTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 0, kSVGLengthUserUnits, 0, 1); }, 0x08, sizeof(SVGLength), alignof(SVGLength)},
        {"length pair", [](CTraitContainer*& l) { return new CSVGLengthPairTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 0, kSVGLengthUserUnits); }, 0x08, sizeof(SVGLengthPair), alignof(SVGLengthPair)},
        {"length list", [](CTraitContainer*& l) { return new CSVGLengthArrayTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGObjectArray<SVGLength>(), 0, nullptr); }, 0x08, sizeof(SVGObjectArray<SVGLength>), alignof(SVGObjectArray<SVGLength>)},
        {"rectangle", [](CTraitContainer*& l) { return new CSVGRectangleTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGRectangle{0, 0, 0, 0}); }, 0x08, sizeof(SVGRectangle), alignof(SVGRectangle)},
        {"number list", [](CTraitContainer*& l) { return new CSVGFloatArrayTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGObjectArray<float>(), 0, nullptr); }, 0x08, sizeof(SVGObjectArray<float>), alignof(SVGObjectArray<float>)},
        {"text", [](CTraitContainer*& l) { return new CXPStringTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, XPString()); }, 0x08, sizeof(XPString), alignof(XPString)},
        {"reference", [](CTraitContainer*& l) { return new CObjectReferenceTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 6); }, 0x1808, sizeof(CObjectReference), alignof(CObjectReference)},
        {"font", [](CTraitContainer*& l) { return new CXPFontTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, XPString()); }, 0x08, sizeof(XPString), alignof(XPString)},
        {"none or uri", [](CTraitContainer*& l) { return new CXPStringCSSValueNoneOrURITraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, XPString(), 5); }, 0x1808, sizeof(XPString), alignof(XPString)},
        {"marker", [](CTraitContainer*& l) { return new CXPMarkerContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, XPString(), 9); }, 0x1808, sizeof(XPString), alignof(XPString)},
        {"specific marker", [](CTraitContainer*& l) { return new CXPSpecificMarkerContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, XPString(), 10); }, 0x1808, sizeof(XPString), alignof(XPString)},
        {"string list", [](CTraitContainer*& l) { return new CSVGStringListTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGStringList()); }, 0x0808, sizeof(SVGStringList), alignof(SVGStringList)},
        {"string list longhand", [](CTraitContainer*& l) { return new CSVGStringListTraitContainerWithShorthand(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGStringList()); }, 0x0808, sizeof(SVGStringList), alignof(SVGStringList)},
        {"string array", [](CTraitContainer*& l) { return new CStringArrayTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGObjectArray<XPString>(), nullptr); }, 0x08, sizeof(SVGObjectArray<XPString>), alignof(SVGObjectArray<XPString>)},
        {"keyword", [](CTraitContainer*& l) { return new CEnumTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 0, 1, kKeywords); }, 0x0808, 4, 4},
        {"keyword longhand", [](CTraitContainer*& l) { return new CEnumTraitContainerWithShorthand(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 0, 1, kKeywords); }, 0x0808, 4, 4},
        {"linked keyword", [&](CTraitContainer*& l) { return new CLinkedEnumTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 0, 1, kKeywords, &linkedEnum); }, 0x8808, 8, 4},
        {"boolean", [](CTraitContainer*& l) { return new CBoolTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, true); }, 0x0808, 4, 4},
        {"glyph orientation", [](CTraitContainer*& l) { return new CGlyphOrientationTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 0, 1, kKeywords); }, 0x0808, 4, 4},
        {"keyword with time", [](CTraitContainer*& l) { return new CEnumWithTimeTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 0, 1, kKeywords); }, 0x0808, sizeof(CEnumWithTime), alignof(CEnumWithTime)},
        {"text decoration", [](CTraitContainer*& l) { return new CTextDecorationTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, 1); }, 0x0808, 1, 1},
        {"dash array", [](CTraitContainer*& l) { return new CDashArrayTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGDashArray()); }, 0, sizeof(SVGDashArray), alignof(SVGDashArray)},
        {"time", [](CTraitContainer*& l) { return new CAnimTimeTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGSpecifiedTime()); }, 0x08, sizeof(SVGSpecifiedTime), alignof(SVGSpecifiedTime)},
        {"time without events", [](CTraitContainer*& l) { return new CAnimTimeNoEventsTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGSpecifiedTime()); }, 0x08, sizeof(SVGSpecifiedTime), alignof(SVGSpecifiedTime)},
        {"time list", [](CTraitContainer*& l) { return new CAnimTimeArrayTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGObjectArray<SVGSpecifiedTime>()); }, 0x08, sizeof(SVGObjectArray<SVGSpecifiedTime>), alignof(SVGObjectArray<SVGSpecifiedTime>)},
        {"colour", [](CTraitContainer*& l) { return new CColorTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGRGBAQuad{0, 0, 0, 255}); }, 0x28, sizeof(SVGRGBAQuad), alignof(SVGRGBAQuad)},
        {"typed colour", [](CTraitContainer*& l) { return new CSVGColorTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGColor()); }, 0x28, sizeof(SVGColor), alignof(SVGColor)},
        {"paint", [](CTraitContainer*& l) { return new CSVGPaintTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGPaint(), 3); }, 0x1028, sizeof(SVGPaint), alignof(SVGPaint)},
        {"path", [](CTraitContainer*& l) { return new CPathTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGPathType()); }, 0x08, sizeof(SVGPathType), alignof(SVGPathType)},
        {"path data", [](CTraitContainer*& l) { return new CPathPathTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGPathType()); }, 0x08, sizeof(SVGPathType), alignof(SVGPathType)},
        {"points", [](CTraitContainer*& l) { return new CPathPolyTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGPathType()); }, 0x08, sizeof(SVGPathType), alignof(SVGPathType)},
        {"transform", [](CTraitContainer*& l) { return new CTransformTraitContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, SVGMatrix::identity); }, 0x10, sizeof(SVGMatrix), alignof(SVGMatrix)},
        {"angle", [](CTraitContainer*& l) { return new CRotateAngleContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, CRotateAngle(), false); }, 0, sizeof(CRotateAngle), alignof(CRotateAngle)},
        {"enable-background", [](CTraitContainer*& l) { return new CEnableBackgroundContainer(l, kAtom, kNo, kAttributeFlag, kPlain, 0, CEnableBackground()); }, 0, sizeof(CEnableBackground), alignof(CEnableBackground)},
    };
    EXPECT_EQ(46u, sizeof rows / sizeof rows[0]);
    for (const Row& row : rows) {
        CTraitContainer* list = nullptr;
        std::unique_ptr<CTraitContainer> container(row.make(list));
        EXPECT_EQ(f | row.addedFlags, container->getFlags()) << row.name;
        EXPECT_EQ(row.valueSize, container->getTraitValueByteSize()) << row.name;
        EXPECT_GE(container->getTraitValueAlignment(), row.valueAlignment) << row.name;
        EXPECT_NE(nullptr, container->getDefaultValue()) << row.name;
        EXPECT_EQ(nullptr, container->getTraitAnimator(nullptr, 12)) << row.name;
        EXPECT_EQ(container.get(), list) << row.name;
    }
}

} // namespace
