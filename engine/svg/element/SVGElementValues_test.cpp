// The element base's part of the value machinery: parent chain, host
// context, values taken up on insertion and dropped on removal, and the
// change notices.
#include "SVGElementImpl.h"

#include <gtest/gtest.h>

#include <memory>

#include "RecordingAnimatorList.h"
#include "RecordingSVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGElementTestSupport.h"
#include "TraitTestSupport.h"

using namespace traittest;
using svgtest::TestElement;

namespace {

// The document is built on the address of `context`, so `context` must stay declared before
// `document`: members are constructed in that order and destroyed in reverse, which keeps the
// context alive for as long as the document.
class SVGElementImplTest : public ::testing::Test {
protected:
    SVGElementImplTest() : t(tables()), document(&context) {}

    // Makes a detached element without namespace or attribute map, on the shared class list.
    // Nothing owns it until it is appended, so a test appends it or deletes it itself.
    TestElement* element(const char* name = "g")
    {
        return new TestElement(XPString(name), XPString(), nullptr, nullptr, &document,
                               t.classList);
    }

    Tables& t;
    svgtest::RecordingSVGContext context;
    SVGDrawDocument document;
};

TEST_F(SVGElementImplTest, KnowsItsParentSVGElementAndContext)
{
    TestElement* root = element("svg");
    TestElement* child = element();
    // A plain XPElement breaks the chain: the parent lookup goes one step up and does not skip on
    // to `root`, so `underForeign` has no SVG parent.
    XPElement* foreign = new XPElement(&document, XPString("foreign"), nullptr, XPString("foreign"),
                                       XPString(), nullptr, 0);
    TestElement* underForeign = element();
    root->appendChild(child);
    root->appendChild(foreign);
    foreign->appendChild(underForeign);
    document.appendChild(root);

    EXPECT_EQ(root, child->getParentSVGElementImpl());
    EXPECT_EQ(nullptr, root->getParentSVGElementImpl());
    EXPECT_EQ(nullptr, underForeign->getParentSVGElementImpl());
    EXPECT_EQ(&context, child->getSVGContext());
    EXPECT_EQ(&document, child->getSVGOwnerDocument());
    EXPECT_EQ(46, child->getClass());

    // Removal hands the child back to the caller, hence the delete.
    root->removeChild(child);
    EXPECT_EQ(nullptr, child->getParentSVGElementImpl());
    delete child;

    SVGDocument withoutContext(nullptr);
    std::unique_ptr<TestElement> lone(new TestElement(XPString("g"), XPString(), nullptr, nullptr,
                                                      &withoutContext, t.classList));
    EXPECT_EQ(nullptr, lone->getSVGContext());
}

TEST_F(SVGElementImplTest, TakesItsAttributesUpOnInsertionAndDropsThemOnRemoval)
{
    TestElement* e = element();
    // The attribute is set before the append, so that the insertion has to bring the 12 into the
    // base values.
    e->setAttribute(XPString("x"), XPString("12"));
    document.appendChild(e);
    EXPECT_EQ(12, floatAt(e->getTraitList().getTraitValuePtr(kBaseValues, kAtomX, false)));
    // Told once for all its values: its values changed and it changed,
    // then, inserted, it alone changed.
    ASSERT_EQ(1u, e->getTraitChanges().size());
    EXPECT_EQ(std::make_pair(kBaseValues, -2), e->getTraitChanges()[0]);
    EXPECT_EQ(std::vector<ValuesBlockSelector>{kBaseValues}, e->getValuesChanges());
    const std::vector<std::pair<bool, bool>> changes = {{true, true}, {true, false}};
    EXPECT_EQ(changes, e->getElementChanges());

    // A base value changing while animated marks element and document.
    e->getTraitList().prepareForAnimation(e);
    // Insertion has already set a base value, yet the document is still unmarked; the change from
    // 12 to 13 below, made after the preparation, marks it.
    EXPECT_FALSE(document.hasBaseValueChanged());
    EXPECT_TRUE(e->getTraitList().setTraitValue(e, kAtomX, false, XPString("13")));
    EXPECT_TRUE(e->getFlagBaseValueChanged());
    EXPECT_TRUE(document.hasBaseValueChanged());

    // Leaving the document, an animated element is dropped by the
    // document's animations and its values are reset.
    auto* animators = new RecordingAnimatorList(&document);
    document.replaceDocumentAnimatorList(animators);
    // The recording list has to be in place before this removal, or the dropped target would not
    // be recorded.
    document.removeChild(e);
    ASSERT_EQ(1u, animators->removedTargets.size());
    EXPECT_EQ(e, animators->removedTargets[0]);
    EXPECT_EQ(0, floatAt(e->getTraitList().getTraitValuePtr(kBaseValues, kAtomX, false)));
    delete e;
}

TEST_F(SVGElementImplTest, ACloneCopiesValuesButNotTheParent)
{
    TestElement* parent = element();
    TestElement* e = element();
    parent->appendChild(e);
    // No attribute is set, so the copy's value can come only from the copied trait list.
    e->getTraitList().setTraitValue(e, kAtomY, false, XPString("kept"));
    std::unique_ptr<XPNode> clone(e->cloneNodeShallow());
    auto* copy = static_cast<TestElement*>(clone.get());
    EXPECT_EQ(nullptr, copy->getParentSVGElementImpl());
    const auto* text = static_cast<const XPString*>(
        copy->getTraitList().getTraitValuePtr(kBaseValues, kAtomY, false));
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("kept", text->c_str());
    // The parent takes `e` with it; the clone has no parent and is freed by its unique_ptr.
    delete parent;
}

} // namespace
