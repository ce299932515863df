// A view test whose documents animate: the animation elements are made by
// their makers and the document clock follows the test host's clock, so
// time moves only when the test moves it.
#ifndef VIEW_ANIMATION_TEST_SUPPORT_H
#define VIEW_ANIMATION_TEST_SUPPORT_H

#include <cstdint>

#include "CDocumentAnimatorList.h"
#include "SVGAnimationElementMakers.h"
#include "ViewTestSupport.h"

namespace viewtest {

class AnimatedViewTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        SVGRegisterAnimationElementMakers();
        CDocumentAnimatorList::setSystemClockForTesting([] { return int64_t(TestClock::now()); });
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        CDocumentAnimatorList::setSystemClockForTesting(nullptr);
        SVGUnregisterAnimationElementMakers();
    }
};

} // namespace viewtest

#endif // VIEW_ANIMATION_TEST_SUPPORT_H
