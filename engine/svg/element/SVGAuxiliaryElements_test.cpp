// Elements that hold settings for others: light sources, merge nodes and
// mpath.
#include <gtest/gtest.h>

#include <string>

#include "LoadedDocumentTestSupport.h"
#include "SVGAtom.h"
#include "SVGElementAtoms.h"
#include "SVGMPathElementImpl.h"
#include "SVGfeLightSourceElementImpl.h"
#include "SVGfeMergeNodeElementImpl.h"

namespace {

// The fixture adds nothing of its own to LoadedDocumentTest. Each test loads a fragment of markup,
// finds an element by its id and casts it to its concrete class to read the settings it holds for
// others. The atom test below needs no document, so it does without the fixture.
class AuxiliaryElementTest : public svgtest::LoadedDocumentTest {};

// The atom ids are used as indexes into gSVGAtomTexts, so an id that is off by one still compiles
// but names another text. Each id is therefore paired here with the text it must find.
TEST(SVGElementAtomsTest, EachAtomNamesItsText)
{
    const struct {
        int atom;
        const char* text;
    } atoms[] = {
        {kElementAtomEnableZoomAndPanControls, "enableZoomAndPanControls"},
        {kElementAtomAzimuth, "azimuth"},
        {kElementAtomD, "d"},
        {kElementAtomElevation, "elevation"},
        {kElementAtomFeDistantLight, "feDistantLight"},
        {kElementAtomFePointLight, "fePointLight"},
        {kElementAtomFeSpotLight, "feSpotLight"},
        {kElementAtomHref, "href"},
        {kElementAtomIn, "in"},
        {kElementAtomLimitingConeAngle, "limitingConeAngle"},
        {kElementAtomPointsAtX, "pointsAtX"},
        {kElementAtomPointsAtY, "pointsAtY"},
        {kElementAtomPointsAtZ, "pointsAtZ"},
        {kElementAtomPreserveAspectRatio, "preserveAspectRatio"},
        {kElementAtomSpecularExponent, "specularExponent"},
        {kElementAtomType, "type"},
        {kElementAtomViewBox, "viewBox"},
        {kElementAtomX, "x"},
        {kElementAtomY, "y"},
        {kElementAtomZ, "z"},
        {kElementAtomZoomAndPan, "zoomAndPan"},
    };
    for (const auto& a : atoms)
        EXPECT_STREQ(a.text, gSVGAtomTexts[a.atom]);
}

TEST_F(AuxiliaryElementTest, ALightSourceGivesItsModeAndAnglesInRadians)
{
    load("<filter><feSpecularLighting><feSpotLight id='spot' limitingConeAngle='90'"
         " x='1' y='2' z='3' pointsAtX='4' pointsAtY='5' pointsAtZ='6' specularExponent='7'/>"
         "</feSpecularLighting><feDiffuseLighting><feDistantLight id='distant' azimuth='180'"
         " elevation='45'/></feDiffuseLighting><feDiffuseLighting><fePointLight id='point'/>"
         "</feDiffuseLighting></filter>");
    using Light = SVGfeLightSourceElementImpl;
    // The cast gives null when the markup built another class, and the ASSERT then ends the test
    // before the pointer is used.
    auto* spot = dynamic_cast<Light*>(byId("spot"));
    ASSERT_NE(nullptr, spot);
    Light::LightMode mode;
    float exponent, azimuth, elevation, x, y, z, atX, atY, atZ, cone;
    spot->getLightSourceSettings(mode, exponent, azimuth, elevation, x, y, z, atX, atY, atZ,
                                 cone);
    EXPECT_EQ(Light::kSpotLight, mode);
    // 90 degrees times pi / 180 is 1.5707964. EXPECT_EQ compares the floats exactly, so a
    // conversion that rounds differently in the last bit fails here.
    EXPECT_EQ(1.5707964f, cone);
    // Seven different values, so that two outputs swapped in the long argument list cannot pass
    // unnoticed.
    EXPECT_EQ((std::vector<float>{7, 1, 2, 3, 4, 5, 6}),
              (std::vector<float>{exponent, x, y, z, atX, atY, atZ}));

    auto* distant = dynamic_cast<Light*>(byId("distant"));
    // The variables still hold the spot light's results: cone is 1.5707964 until this call writes
    // the default over it.
    distant->getLightSourceSettings(mode, exponent, azimuth, elevation, x, y, z, atX, atY, atZ,
                                    cone);
    EXPECT_EQ(Light::kDistantLight, mode);
    EXPECT_EQ(3.1415927f, azimuth);
    EXPECT_EQ(0.78539819f, elevation);
    // The default limiting cone angle, 180 degrees.
    EXPECT_EQ(3.1415927f, cone);
    EXPECT_EQ(Light::kPointLight, dynamic_cast<Light*>(byId("point"))->getLightMode());
}

TEST_F(AuxiliaryElementTest, AMergeNodeNamesItsInput)
{
    load("<filter><feMerge><feMergeNode id='m' in='blurred'/><feMergeNode id='n'/></feMerge>"
         "</filter>");
    EXPECT_EQ("blurred", svgtest::utf8(dynamic_cast<SVGfeMergeNodeElementImpl*>(byId("m"))->getIn()));
    // A node without the attribute gives an empty name.
    EXPECT_EQ("", svgtest::utf8(dynamic_cast<SVGfeMergeNodeElementImpl*>(byId("n"))->getIn()));
}

TEST_F(AuxiliaryElementTest, MPathGivesThePathDataOfTheReferencedPathOnly)
{
    // Four cases, each in its own animateMotion: a path, an element that is no path, an id that
    // nobody has, and no href at all.
    load("<path id='p' d='M0 0L10 10'/><rect id='r'/>"
         "<animateMotion><mpath id='toPath' xlink:href='#p'/></animateMotion>"
         "<animateMotion><mpath id='toRect' xlink:href='#r'/></animateMotion>"
         "<animateMotion><mpath id='missing' xlink:href='#none'/></animateMotion>"
         "<animateMotion><mpath id='nothing'/></animateMotion>");
    // A lambda that returns a value cannot use ASSERT, so a failed cast is recorded with the id
    // and null is returned in place of a crash.
    auto path = [this](const char* id) {
        auto* mpath = dynamic_cast<SVGMPathElementImpl*>(byId(id));
        EXPECT_NE(nullptr, mpath) << id;
        return mpath ? mpath->getPath() : nullptr;
    };
    // Pointers are compared: the mpath must hand out the path's own animated value of d, not an
    // equal copy.
    EXPECT_EQ(byId("p")->getTraitList().getTraitValuePtr(kAnimatedValues, kElementAtomD, false),
              path("toPath"));
    // Needed beside the comparison above, which two nulls would also satisfy.
    EXPECT_NE(nullptr, path("toPath"));
    EXPECT_EQ(nullptr, path("toRect"));
    EXPECT_EQ(nullptr, path("missing"));
    EXPECT_EQ(nullptr, path("nothing"));
    // The href comes back as written, with its "#", not as the bare id.
    EXPECT_EQ("#p", svgtest::utf8(dynamic_cast<SVGMPathElementImpl*>(byId("toPath"))->getHRef()));
}

} // namespace
