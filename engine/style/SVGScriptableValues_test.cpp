// The value objects scripts receive (points, rectangles, matrices), their
// lifetime, and the SVG exception's texts.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>

#include "SOMFrameworkTestSupport.h"
#include "SOMMethodBindings.h"
#include "SOMPackage.h"
#include "SVGException.h"
#include "SVGScriptableMatrix.h"
#include "SVGScriptablePoint.h"
#include "SVGScriptableRect.h"
#include "XPStringVariant.h"

namespace {

// Value objects delete themselves when released; the tests release them
// the same way.
struct Release {
    // A new object has no counted reference yet, so one is added first; dropping it again is then
    // the last release, which makes the object delete itself. A plain delete would bypass that
    // path.
    void operator()(SOMObject* object) const
    {
        SOMAddRef(object);
        SOMRelease(object);
    }
};
template <typename T>
using Held = std::unique_ptr<T, Release>;

// Takes the six numbers in the order of SVGMatrix. EXPECT_FLOAT_EQ allows a difference of 4 units
// in the last place, enough for rounded sines and cosines.
void expectMatrix(const SVGScriptableMatrix& m, float a, float b, float c, float d, float e, float f)
{
    EXPECT_FLOAT_EQ(a, m.getA());
    EXPECT_FLOAT_EQ(b, m.getB());
    EXPECT_FLOAT_EQ(c, m.getC());
    EXPECT_FLOAT_EQ(d, m.getD());
    EXPECT_FLOAT_EQ(e, m.getE());
    EXPECT_FLOAT_EQ(f, m.getF());
}

// Each result is put into a Held at once, since the operations hand out new objects. A temporary
// Held lives until the end of its statement, long enough for expectMatrix to read the matrix.
TEST(SVGScriptableMatrix, OperationsAnswerNewMatricesWithTheOperandFirst)
{
    const Held<SVGScriptableMatrix> identity(new SVGScriptableMatrix());
    const Held<SVGScriptableMatrix> translated(identity->translate(10, 20));
    expectMatrix(*translated, 1, 0, 0, 1, 10, 20);
    // The scale acts in the translated space: the translation stays.
    const Held<SVGScriptableMatrix> scaled(translated->scale(2));
    expectMatrix(*scaled, 2, 0, 0, 2, 10, 20);
    // The two receivers are read again after use to show that the operations left them alone.
    expectMatrix(*translated, 1, 0, 0, 1, 10, 20);
    expectMatrix(*identity, 1, 0, 0, 1, 0, 0);

    expectMatrix(*Held<SVGScriptableMatrix>(identity->scaleNonUniform(2, 3)), 2, 0, 0, 3, 0, 0);
    expectMatrix(*Held<SVGScriptableMatrix>(identity->flipX()), -1, 0, 0, 1, 0, 0);
    expectMatrix(*Held<SVGScriptableMatrix>(identity->flipY()), 1, 0, 0, -1, 0, 0);
    // Tells the order of the factors apart: the scaled matrix acts first, giving 2x + 10, and the
    // translation adds another 10, so e is 20. The other order would give 2(x + 10) + 10, an e of
    // 30.
    expectMatrix(*Held<SVGScriptableMatrix>(translated->multiply(scaled.get())), 2, 0, 0, 2, 20, 40);
    EXPECT_EQ(nullptr, identity->multiply(nullptr));

    const float half = std::sqrt(0.5f);
    expectMatrix(*Held<SVGScriptableMatrix>(identity->rotateFromVector(1, 1)), half, half, -half, half,
                 0, 0);
    // The angle goes through float constants: a quarter turn's cosine is
    // not quite 0.
    for (SVGScriptableMatrix* quarter : {identity->rotateFromVector(0, 1), identity->rotate(90)}) {
        // Both matrices are made before the first turn of the loop; each is then held and released
        // in its own turn.
        const Held<SVGScriptableMatrix> held(quarter);
        // Near 0 a tolerance in units of the last place is far too narrow for the rounding left in
        // the cosine, so an absolute tolerance is used.
        EXPECT_NEAR(0, quarter->getA(), 1e-6);
        EXPECT_FLOAT_EQ(1, quarter->getB());
        EXPECT_FLOAT_EQ(-1, quarter->getC());
        EXPECT_NEAR(0, quarter->getD(), 1e-6);
    }
    expectMatrix(*Held<SVGScriptableMatrix>(identity->skewX(45)), 1, 0, 1, 1, 0, 0);
    expectMatrix(*Held<SVGScriptableMatrix>(identity->skewY(45)), 1, 1, 0, 1, 0, 0);

    // Scripts may scale without bound: the numbers stay finite floats.
    const Held<SVGScriptableMatrix> huge(identity->scale(1e30f));
    // 1e30 times 1e30 is 1e60, beyond the largest float of about 3.4e38, so the product is held at
    // FLT_MAX and does not become infinite.
    const Held<SVGScriptableMatrix> huger(huge->scale(1e30f));
    EXPECT_EQ(FLT_MAX, huger->getA());
}

TEST(SVGScriptableMatrix, SingularMatricesHaveNoInverse)
{
    const Held<SVGScriptableMatrix> two(new SVGScriptableMatrix(SVGMatrix{2, 0, 0, 2, 0, 0}));
    expectMatrix(*Held<SVGScriptableMatrix>(two->inverse()), 0.5f, 0, 0, 0.5f, 0, 0);
    // Three ways to fail: a determinant of exactly 0 (1 * 4 - 2 * 2), one of about 1e-40 that is
    // not 0 but lies under the 1e-30 limit, and a NaN.
    const SVGMatrix singular[] = {{1, 2, 2, 4, 0, 0}, {1e-20f, 0, 0, 1e-20f, 0, 0}, {NAN, 0, 0, 1, 0, 0}};
    for (const SVGMatrix& m : singular) {
        const Held<SVGScriptableMatrix> matrix(new SVGScriptableMatrix(m));
        try {
            Held<SVGScriptableMatrix> inverse(matrix->inverse());
            // Reached only when inverse returns instead of throwing. The failure is not fatal, so
            // the remaining matrices are still tried.
            ADD_FAILURE() << "inverted (" << m.a << " " << m.b << " " << m.c << " " << m.d << ")";
        } catch (const SVGException& exception) {
            EXPECT_EQ(SVGException::SVG_MATRIX_NOT_INVERTABLE, exception.getCode());
        }
    }
}

TEST(SVGScriptablePoint, TransformedByAMatrixIntoANewPoint)
{
    const Held<SVGScriptablePoint> point(new SVGScriptablePoint(1, 2));
    EXPECT_EQ(SVGScriptablePoint::kClassId, point->getClass());
    EXPECT_EQ(nullptr, point->matrixTransform(nullptr));
    const Held<SVGScriptableMatrix> matrix(new SVGScriptableMatrix(SVGMatrix{2, 0, 0, 3, 10, 20}));
    // x is 2 * 1 + 10 = 12 and y is 3 * 2 + 20 = 26; the source point still has x 1 afterwards.
    const Held<SVGScriptablePoint> mapped(point->matrixTransform(matrix.get()));
    EXPECT_EQ(12, mapped->getX());
    EXPECT_EQ(26, mapped->getY());
    EXPECT_EQ(1, point->getX());

    const Held<SVGScriptableRect> rect(new SVGScriptableRect(SVGRectangle{1, 2, 3, 4}));
    EXPECT_EQ(SVGScriptableRect::kClassId, rect->getClass());
    rect->setHeight(9);
    EXPECT_EQ(3, rect->getWidth());
    EXPECT_EQ(9, rect->getHeight());
    EXPECT_EQ(0, Held<SVGScriptableRect>(new SVGScriptableRect())->getWidth());
}

// Counts destructor runs of CountedPoint. It is shared by the whole test program, so a test sets
// it to 0 before relying on it.
int g_pointsDeleted = 0;

class CountedPoint : public SVGScriptablePoint {
public:
    CountedPoint() : SVGScriptablePoint(0, 0) {}
    ~CountedPoint() override { ++g_pointsDeleted; }
};

class ScriptableLifetime : public FrameworkTest {};

// Covers both ways of keeping a value object alive: handles held by frameworks, and counted
// references.
TEST_F(ScriptableLifetime, TheLastFrameworkToLetGoDeletesTheObject)
{
    g_pointsDeleted = 0;
    const int first = SOMRegisterFramework(&framework("first"));
    const int second = SOMRegisterFramework(&framework("second"));
    // Kept as a raw pointer because the object deletes itself; a Held would release it a second
    // time.
    auto* point = new CountedPoint();
    const SOMHandle_s firstHandle = SOMGetObjectHandle(first, point);
    const SOMHandle_s secondHandle = SOMGetObjectHandle(second, point);
    // The first framework's handle goes while the second's remains, so cleanup must still find a
    // peer and leave the object in place.
    SOMReleaseHandle(first, firstHandle);
    EXPECT_EQ(0, g_pointsDeleted) << "another framework still holds it";
    SOMReleaseHandle(second, secondHandle);
    EXPECT_EQ(1, g_pointsDeleted);

    // No handle is taken here. Two references need two releases: the count of deletions stays at 1
    // after the first and reaches 2 after the second.
    auto* counted = new CountedPoint();
    SOMAddRef(counted);
    SOMAddRef(counted);
    SOMRelease(counted);
    EXPECT_EQ(1, g_pointsDeleted);
    SOMRelease(counted);
    EXPECT_EQ(2, g_pointsDeleted);
}

// Fetches the message through the SOM entry point. The "<false>" text makes a refused lookup show
// up in the comparison as something other than an empty message.
std::string messageOf(const SOMErrorInfo_s& error)
{
    SOMVariant_s text{};
    if (!SOMGetErrorMessage(0, &error, nullptr, nullptr, &text))
        return "<false>";
    // The string is built before the variant is released, because the variant's text may not be
    // read after that.
    const XPString value(text);
    XPString::releaseStringVariant(&text);
    return std::string(value.c_str(), value.length());
}

TEST(SVGException, MessagesAndTranslationForScripts)
{
    // Codes 0 to 2 have texts of their own; 7 and -1 check that other codes, negative ones
    // included, are named in the fallback text.
    struct Case {
        int32_t code;
        const char* text;
    } const cases[] = {
        {0, "Wrong type"},
        {1, "Invalid value"},
        {2, "Matrix not invertable"},
        {7, "Unknown SVGException code: 7"},
        {-1, "Unknown SVGException code: -1"},
    };
    for (const Case& c : cases) {
        // The error code is the typed-exception base plus 3, and the exception's own code travels
        // in extra. The same pair is expected from the translation below.
        const SOMErrorInfo_s error{static_cast<uint32_t>(kSOMErrorTypedException) + 3, c.code, nullptr};
        EXPECT_STREQ(c.text, SVGException::getMessage(&error).c_str());
        EXPECT_EQ(c.text, messageOf(error)) << "through the package's exception table";
    }

    SOMErrorInfo_s error{};
    try {
        throw SVGException(SVGException::SVG_MATRIX_NOT_INVERTABLE);
    } catch (...) {
        // Called inside the handler because it works on the exception being handled. The assertion
        // ends the test on failure, as the fields below would then mean nothing.
        ASSERT_TRUE(SOMTranslateCurrentException(&error));
    }
    EXPECT_EQ(static_cast<uint32_t>(kSOMErrorTypedException) + 3, error.code);
    EXPECT_EQ(2, error.extra);
}

} // namespace
