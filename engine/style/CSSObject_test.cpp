/*
 * Checks with GoogleTest how CSS objects and their script handles part ways: dropping the last
 * reference leaves the object in its list, deletion by the owner reports the handle, and copies
 * carry no handles. The fixture empties the shared log and installs a recording callback for one
 * framework key before each test, so a test sees only its own invalidations, and removes the
 * callbacks afterwards.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CSSPrimitiveValue.h"
#include "CSSPropertyDeclaration.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSSelector.h"
#include "CSSValue.h"
#include "SOMObject.h"

namespace {

const int kFramework = 1;
// Only the address is used, as a recognisable peer value.
int gHandle;
std::vector<std::pair<int, void*>> gInvalidated;

void recordInvalidation(int key, void* value)
{
    gInvalidated.emplace_back(key, value);
}

class CSSObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gInvalidated.clear();
        SOMPeerHolder::setPeerInvalidator(&recordInvalidation, kFramework);
    }
    void TearDown() override { SOMPeerHolder::removeAllPeerInvalidators(); }
};

} // namespace

// Scripts hold handles that never keep a CSS object alive: only the owner
// deletes it, and that deletion is what tells the frameworks the handle died.
TEST_F(CSSObjectTest, OnlyTheOwnerDeletesAndDeletionInvalidatesHandles)
{
    CSSRuleList rules;
    rules.appendRule(new CSSUnknownRule(XPString("a"), nullptr, nullptr));
    CSSRule* rule = rules.item(0);
    rule->setPeer(kFramework, &gHandle, kSOMPeerStrong);

    SOMAddRef(rule);
    SOMRelease(rule);  // the last reference: cleanup must not delete the rule
    ASSERT_EQ(rules.getLength(), 1u);
    EXPECT_EQ(rule->getCSSText(), XPString("a"));
    EXPECT_EQ(rule->getPeer(kFramework), &gHandle);
    EXPECT_TRUE(gInvalidated.empty());

    rules.deleteRule(0);
    EXPECT_EQ(gInvalidated, (std::vector<std::pair<int, void*>>{{kFramework, &gHandle}}));
}

// The inner scope ends the objects' lives before the log is counted, because entries appear only
// on destruction.
TEST_F(CSSObjectTest, CopiesStartWithoutPeers)
{
    {
        CSSValue value(CSS_IDENT, XPString("red"));
        value.setPeer(kFramework, &gHandle, kSOMPeerWeak);
        CSSValue copy(value);
        EXPECT_EQ(copy.getPeer(kFramework), nullptr);

        // The declaration owns a fresh copy of the value, which starts without peers too and so
        // adds no third entry.
        CSSPropertyDeclaration declaration(XPString("fill"), new CSSValue(value), XPString());
        declaration.setPeer(kFramework, &gHandle, kSOMPeerWeak);
        CSSPropertyDeclaration declarationCopy(declaration);
        EXPECT_EQ(declarationCopy.getPeer(kFramework), nullptr);
    }
    // Only the two originals named the handle.
    EXPECT_EQ(gInvalidated.size(), 2u);
}

TEST_F(CSSObjectTest, ObjectsWithoutAPackageClassAnswerTheRootClass)
{
    CSSSelector selector;
    EXPECT_EQ(selector.getClass(), 1);
    EXPECT_EQ(selector.getThis(), static_cast<void*>(&selector));
    CSSPropertyDeclaration declaration(XPString("fill"), nullptr, XPString());
    EXPECT_EQ(declaration.getClass(), 1);
}
