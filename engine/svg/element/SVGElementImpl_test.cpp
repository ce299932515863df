// The element base: a new and a copied element, its place in the tree,
// change propagation and the counting of external resources.
#include "SVGElementImpl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CSSParser.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "RecordingSVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGElementTestSupport.h"
#include "SVGElementValueClasses.h"
#include "SVGLength.h"
#include "SVGPaint.h"
#include "TraitAtoms.h"
#include "XPAtom.h"
#include "SVGTestTables.h"
#include "Subject.h"
#include "XPNamedNodeMap.h"

using svgtest::RecordingSVGContext;
using svgtest::TestElement;
using svgtest::utf8;

namespace {

// Shared ground for the tests: a recording context, a document that reports to it, and the
// document's SVG namespace for building elements by hand. The tests act on elements directly and
// then read the result from the elements, the document or the counters in the context.
class ElementBase : public ::testing::Test {
protected:
    ElementBase()
    {
        // The library tables are built before the document, and the namespace is looked up last
        // because the catalog it comes from belongs to the document.
        svgtest::buildLibraryTables();
        document = std::make_unique<SVGDrawDocument>(&context);
        svgNamespace = document->getNamespaceCatalog()->find(SVGDocument::kSVGNamespace, 0);
    }

    // Builds an element with no attributes and no class trait list. With a parent it is appended
    // and goes away with the tree; without one the caller has to append it or delete it, as the
    // pointer returned is a plain one.
    TestElement* make(const char* name, SVGElementImpl* parent = nullptr)
    {
        auto* element = new TestElement(XPString(name), XPString(), svgNamespace, nullptr,
                                        document.get(), nullptr);
        if (parent)
            parent->appendChild(element);
        return element;
    }
    // An svg element in the document.
    TestElement* makeRoot()
    {
        // The flags go on before the root is appended, so the element is already a viewport and a
        // container when the document receives it.
        TestElement* root = make("svg");
        root->setFlags(SVGElementImpl::kSVGViewport | SVGElementImpl::kContainer);
        document->appendChild(root);
        return root;
    }
    // Marks an element whose following content has to wait until the resources counted below it
    // have ended their loads.
    static void requireResources(SVGElementImpl* element)
    {
        element->setAttribute(XPString("externalResourcesRequired"), XPString("true"));
    }

    // Declared before the document on purpose: members are destroyed in reverse order, so the
    // document, which holds this address, is gone before the context is.
    RecordingSVGContext context;
    std::unique_ptr<SVGDrawDocument> document;
    const XPNamespace* svgNamespace = nullptr;
};

TEST_F(ElementBase, ANewAndACopiedElement)
{
    // The element never enters a tree, so the unique_ptr is its only owner.
    std::unique_ptr<TestElement> element(make("g"));
    EXPECT_TRUE(element->elementChanged());
    // The bounds start inverted, with the first two values at the 16-bit maximum and the last two
    // at the minimum, so a new element covers no area at all.
    EXPECT_EQ(SVGInt16Rect(32767, 32767, -32768, -32768), element->getBoundsDev());
    EXPECT_EQ(0, element->getLayoutStatus());
    EXPECT_EQ(~0ul, element->getPresentationAttributeFlags());
    EXPECT_EQ(0u, element->getFlags());
    EXPECT_EQ(46, element->getClass());
    EXPECT_EQ(0, element->getSVGElementType());

    // What the element is survives a copy; what happened to it does not.
    element->setFlags(0xffff);
    element->setLayout(SVGLayout{SVGInt16Rect(1, 2, 3, 4), 3});
    // No style attribute was given, yet a declaration that can be written to comes back.
    CSSStyleDeclaration* style = element->getStyle();
    style->setProperty(XPString("fill"), XPString("red"), XPString());
    // Handed over to the element: the test keeps the pointer only to compare it with the copy's
    // and does not delete it.
    auto* presentation = new CSSStyleDeclaration();
    presentation->setProperty(XPString("stroke"), XPString("blue"), XPString());
    element->setPresentationStyle(presentation);

    // The clone is owned through its XPNode base; copy is a second, non-owning view of the same
    // object with the test element's type.
    std::unique_ptr<XPNode> clone(element->cloneNodeShallow());
    auto* copy = static_cast<TestElement*>(clone.get());
    // All sixteen low bits were set, and 0x400e keeps four of them: bits 1, 2, 3 and 14. A new
    // flag that has to survive copying changes this number.
    EXPECT_EQ(0x400eu, copy->getFlags());
    EXPECT_EQ(~0ul, copy->getPresentationAttributeFlags());
    EXPECT_TRUE(copy->elementChanged());
    EXPECT_EQ(SVGInt16Rect(32767, 32767, -32768, -32768), copy->getBoundsDev());
    // The original had status 3 and real bounds from setLayout; the copy is back at the starting
    // values and has to be laid out itself.
    EXPECT_EQ(0, copy->getLayoutStatus());
    EXPECT_EQ(nullptr, copy->getParentSVGElementImpl());

    // The declarations are copies with their own links.
    CSSStyleDeclaration* copiedStyle = copy->getStyle();
    // Ends the test here if the declaration is shared, as the checks below would then say nothing
    // about a copy.
    ASSERT_NE(style, copiedStyle);
    EXPECT_EQ("red", utf8(copiedStyle->getPropertyValue(XPString("fill"))));
    // The cast picks the base that the declaration stores, so both sides of the comparison have
    // the same pointer type.
    EXPECT_EQ(static_cast<ICSSStyleParentElement*>(copy), copiedStyle->getStyleParentElement());
    EXPECT_EQ(copy, copiedStyle->getXPOwnerElement());
    const CSSStyleDeclaration* copiedPresentation = copy->getPresentationStyle();
    ASSERT_NE(nullptr, copiedPresentation);
    EXPECT_NE(presentation, copiedPresentation);
    EXPECT_EQ(1u, copiedPresentation->getLength());
    // Unlike the style declaration, the presentation style is not linked to the element as its
    // style parent.
    EXPECT_EQ(nullptr, copiedPresentation->getStyleParentElement());
    // Writing to the original after the copy was made shows that the values themselves are
    // separate: the original turns green and the copy stays red.
    style->setProperty(XPString("fill"), XPString("green"), XPString());
    EXPECT_EQ("red", utf8(copiedStyle->getPropertyValue(XPString("fill"))));
}

TEST_F(ElementBase, TheStyleAttributeAndTheId)
{
    TestElement* root = makeRoot();
    // The attributes are complete before the element exists and go in through its constructor, so
    // this covers values present from the start rather than ones set later.
    auto* attributes = new XPNamedNodeMap(document.get());
    attributes->setXPNamedItemValueNS(kNamespaceTypeAnonymous, 1, XPString("style"), XPString(),
                                      XPString("style"), XPString("fill:red;stroke:blue"));
    attributes->setXPNamedItemValueNS(kNamespaceTypeAnonymous, 1, XPString("id"), XPString(),
                                      XPString("id"), XPString("first"));
    auto* element = new TestElement(XPString("rect"), XPString(), svgNamespace, attributes,
                                    document.get(), nullptr);
    root->appendChild(element);
    EXPECT_EQ("first", utf8(element->getId()));
    ASSERT_EQ(2u, element->getStyle()->getLength());
    EXPECT_EQ(static_cast<ICSSStyleParentElement*>(element),
              element->getStyle()->getStyleParentElement());
    // The lookup goes through the document, which can find the element because it was appended
    // under the root above.
    EXPECT_EQ(element, document->getElementById(XPString("first")));

    // The script-visible id sets the attribute, and the element follows.
    element->setIdAttribute(XPString("second"));
    EXPECT_EQ("second", utf8(element->getId()));
    EXPECT_EQ("second", utf8(element->getAttribute(XPString("id"))));

    // A style attribute that does not parse shows why at priority 10.
    context.statuses.clear();
    // The statuses were cleared just before, so the one counted below comes from this map. Its
    // text names a property but gives no value. The element is never appended, which shows that
    // the style is parsed during construction.
    auto* broken = new XPNamedNodeMap(document.get());
    broken->setXPNamedItemValueNS(kNamespaceTypeAnonymous, 1, XPString("style"), XPString(),
                                  XPString("style"), XPString("fill:"));
    std::unique_ptr<TestElement> bad(new TestElement(XPString("rect"), XPString(), svgNamespace,
                                                     broken, document.get(), nullptr));
    ASSERT_EQ(1u, context.statuses.size());
    EXPECT_EQ(10u, context.statuses[0].priority);

    // A script's change of the declaration becomes the attribute's text
    // without being parsed again.
    element->getStyle()->setProperty(XPString("fill"), XPString("green"), XPString());
    // Brings the changed property back to the element; after this call the attribute's text has to
    // match the declaration's.
    element->recomputeProperty(XPString("fill"));
    EXPECT_EQ(utf8(element->getStyle()->getCSSText()),
              utf8(element->getAttribute(XPString("style"))));
    // The two properties are still fill and stroke: green replaced red in place, and stroke was
    // left alone.
    EXPECT_EQ(2u, element->getStyle()->getLength());
}

TEST_F(ElementBase, AncestorsStopAtForeignContent)
{
    // The tree is root, group, foreign, inner, rect, with a second branch from group to symbol to
    // inSymbol. The first branch has the foreign element in the way, the second does not.
    TestElement* root = makeRoot();
    TestElement* group = make("g", root);
    // A plain XPElement without a namespace, not an SVGElementImpl, so a walk up through SVG
    // parents has to end here.
    auto* foreign = new XPElement(document.get(), XPString("foreign"), nullptr,
                                  XPString("foreign"), XPString(), nullptr, 0);
    group->appendChild(foreign);
    TestElement* inner = make("g");
    foreign->appendChild(inner);
    TestElement* rect = make("rect", inner);
    TestElement* symbol = make("symbol", group);
    TestElement* inSymbol = make("rect", symbol);

    EXPECT_EQ(root, group->getViewportElement());
    // An element is not its own viewport: the search starts above it, and nothing is above the
    // root.
    EXPECT_EQ(nullptr, root->getViewportElement());
    // The symbol counts as a viewport although the test sets no viewport flag on it.
    EXPECT_EQ(symbol, inSymbol->getViewportElement());
    // The direct parent is the foreign element, so there is no SVG parent, even though group and
    // root lie further up.
    EXPECT_EQ(nullptr, inner->getParentSVGElementImpl());
    EXPECT_EQ(nullptr, rect->getViewportElement());
    EXPECT_EQ(nullptr, rect->getAncestorSVG());
    // This search, unlike the one for the viewport, starts with the element itself.
    EXPECT_EQ(root, root->getAncestorSVG());
    // The nearest svg is wanted here, so the symbol is passed over. The same element gives symbol
    // as its viewport and root as its svg.
    EXPECT_EQ(root, inSymbol->getAncestorSVG());
    // A prefixed svg element is a viewport too.
    auto* prefixed = new TestElement(XPString("svg"), XPString("s"), svgNamespace, nullptr,
                                     document.get(), nullptr);
    group->appendChild(prefixed);
    EXPECT_EQ("s:svg", utf8(prefixed->getNodeName()));
    EXPECT_EQ(prefixed, make("rect", prefixed)->getViewportElement());
    EXPECT_TRUE(rect->isInAnySVGNamespace());
    EXPECT_FALSE(rect->isInAnyDerizEDINamespace());
    EXPECT_TRUE(rect->myNamespaceIsBefore(SVGDocument::kExtensionNamespace));
    // The feature name is accepted in mixed case with version 1.0, while version 1.1 is refused
    // below.
    EXPECT_TRUE(rect->supports(XPString("Com.Kelvo.Svg.Extensions"), XPString("1.0")));
    EXPECT_FALSE(rect->supports(XPString("com.kelvo.svg.extensions"), XPString("1.1")));
}

TEST_F(ElementBase, InsertionIsBracketedAndTakesTheAncestorsDisabling)
{
    TestElement* root = makeRoot();
    // The first argument holds the bits to clear and the second the bits to set. This call sets
    // the flag; the later one, with the arguments swapped, clears it.
    root->setDisableFlags(0, SVGElementImpl::kDisabledByAncestor);
    // Drops what building the root may have counted, so the 1 expected next belongs to the one
    // insertion.
    context.beforeChanges = 0;
    TestElement* child = make("g", root);
    EXPECT_EQ(1, context.beforeChanges);
    EXPECT_EQ(1, context.afterChanges);
    // Depth 0 means that the opening call was matched by a closing one, leaving no change open.
    EXPECT_EQ(0, context.changeDepth);
    EXPECT_TRUE(child->elementIsDisabled());
    // The pair reads as the arguments of setElementChanged: the child was marked changed without
    // passing that on to its parent.
    EXPECT_EQ(std::make_pair(true, false), child->getElementChanges().back());
    root->setDisableFlags(SVGElementImpl::kDisabledByAncestor, 0);
    EXPECT_FALSE(root->elementIsDisabled());

    // Removal is bracketed like insertion, which takes the count from 1 to 2 and the depth back to
    // 0.
    root->removeChild(child);
    EXPECT_EQ(2, context.beforeChanges);
    EXPECT_EQ(0, context.changeDepth);
    EXPECT_EQ(nullptr, child->getParentSVGElementImpl());
    // A removed child belongs to the caller again, so the tree will not delete it.
    delete child;
}

TEST_F(ElementBase, ChangesClimbAndAreasAlwaysReachTheRoot)
{
    TestElement* root = makeRoot();
    TestElement* group = make("g", root);
    TestElement* rect = make("rect", group);
    // New elements start out changed, and a climb stops at what is already changed. Clearing all
    // three and dropping their recorded notices makes the next change a first one.
    for (TestElement* element : {root, group, rect}) {
        element->setElementChanged(false, false);
        element->forgetNotices();
    }

    // A first change climbs to the root.
    rect->setElementChanged(true, true);
    EXPECT_TRUE(group->elementChanged());
    EXPECT_TRUE(root->elementChanged());
    EXPECT_EQ(1u, root->getChildAreas().size());
    // A second one of the element alone does nothing more.
    rect->setElementChanged(true, true);
    // The rect was already changed, so the call ends there and the root still has just the one
    // area.
    EXPECT_EQ(1u, root->getChildAreas().size());
    // An area to repaint reaches the root even through changed elements.
    rect->childElementChanged(SVGInt16Rect(1, 2, 3, 4));
    // An ASSERT because back() below needs a non-empty list. Group and root are both changed by
    // now, so a stop at changed elements would lose this area and leave the screen stale.
    ASSERT_EQ(2u, root->getChildAreas().size());
    EXPECT_EQ(SVGInt16Rect(1, 2, 3, 4), root->getChildAreas().back());
}

TEST_F(ElementBase, ADeepTreeChangesWithoutExhaustingTheStack)
{
    // Deep enough that one stack frame per level could run out of stack, so walks up the tree have
    // to be loops. The fixture's teardown deletes the same tree and has to cope with the depth as
    // well.
    const int depth = 200000;
    TestElement* root = makeRoot();
    // Index equals level: chain[0] is the root, chain[1] the first group and chain[200000] the
    // deepest.
    std::vector<TestElement*> chain = {root};
    for (int i = 0; i < depth; ++i)
        chain.push_back(make("g", chain.back()));
    // With notifyParent false each call stays with its own element, so clearing does not climb the
    // chain.
    for (TestElement* element : chain)
        element->setElementChanged(false, false);

    chain.back()->setElementChanged(true, true);
    for (TestElement* element : {chain[1], chain[depth / 2], root})
        EXPECT_TRUE(element->elementChanged());

    // A resource pending at the bottom counts at every level.
    requireResources(chain[1]);
    // True is returned for a resource that is required: the group asking for it is 199,999 levels
    // above the element.
    EXPECT_TRUE(chain.back()->IncrementAncestors());
    EXPECT_EQ(1, root->externalResourcesPending());
    EXPECT_TRUE(document->areRequiredExternalResourcesPending());
    // Called by hand in place of a loader reporting its end; it has to undo the increment on every
    // level, bringing the root from 1 to 0.
    chain.back()->Update(document.get(), true);
    EXPECT_EQ(0, root->externalResourcesPending());
    EXPECT_FALSE(document->areRequiredExternalResourcesPending());
}

TEST_F(ElementBase, ContentAfterRequiredResourcesIsReleasedFromTheOutermost)
{
    // Root holds outer and afterOuter; outer holds inner and afterInner; inner holds both images.
    // Outer and inner each require their resources, so there are two places where a release could
    // start.
    TestElement* root = makeRoot();
    TestElement* outer = make("g", root);
    requireResources(outer);
    TestElement* inner = make("g", outer);
    requireResources(inner);
    TestElement* image1 = make("image", inner);
    TestElement* image2 = make("image", inner);
    TestElement* afterInner = make("rect", outer);
    TestElement* afterOuter = make("rect", root);

    // Each call adds one to every ancestor, so two images give 2 at inner and also 2 at outer.
    image1->IncrementAncestors();
    image2->IncrementAncestors();
    EXPECT_EQ(2, outer->externalResourcesPending());
    EXPECT_EQ(2, inner->externalResourcesPending());
    EXPECT_TRUE(document->areRequiredExternalResourcesPending());
    // Clears the changed state that new elements start with, so that a mark found later can only
    // come from a release.
    for (TestElement* element : {root, outer, inner, image1, image2, afterInner, afterOuter})
        element->setElementChanged(false, false);

    // One of two arrives: every count is still above 0, nothing is released.
    document->createParser();
    document->parse(nullptr, 0, true);
    // Reset after the parse call, so that only requests caused by the arrivals below are counted.
    context.afterParseRequests = 0;
    image1->Update(document.get(), true);
    EXPECT_EQ(1, inner->externalResourcesPending());
    EXPECT_FALSE(afterOuter->elementChanged());
    EXPECT_FALSE(outer->elementChanged());
    EXPECT_TRUE(document->areRequiredExternalResourcesPending());

    // The other arrives: the release starts at the outer group, the
    // content after it is marked changed, the document asks again.
    image2->Update(document.get(), true);
    EXPECT_EQ(0, outer->externalResourcesPending());
    EXPECT_TRUE(outer->elementChanged());
    EXPECT_TRUE(afterOuter->elementChanged());
    // The release happens once, at the outermost group. afterInner lies inside that group, which
    // is itself marked, so it gets no mark of its own.
    EXPECT_FALSE(afterInner->elementChanged());
    EXPECT_FALSE(document->areRequiredExternalResourcesPending());
    EXPECT_EQ(1, context.afterParseRequests);

    // A load that fails ends the wait as an arrival does: its loader tells
    // the element false, and the document asks for the after-parse call.
    Subject loader;
    // The image becomes an observer of the loader, so Notify reaches the same Update that the test
    // called directly before.
    loader.Attach(image1);
    // The counts were back at 0, so this starts a second wait, now with a single image.
    image1->IncrementAncestors();
    EXPECT_TRUE(document->areRequiredExternalResourcesPending());
    loader.Notify(false);
    EXPECT_EQ(0, image1->externalResourcesPending());
    EXPECT_EQ(0, outer->externalResourcesPending());
    EXPECT_FALSE(document->areRequiredExternalResourcesPending());
    // One request from the arrival above and one from this failure: the counter was not reset in
    // between.
    EXPECT_EQ(2, context.afterParseRequests);
}

TEST_F(ElementBase, AWaitingElementThatLeavesOrGoesIsNoLongerWaitedFor)
{
    TestElement* root = makeRoot();
    TestElement* group = make("g", root);
    requireResources(group);
    TestElement* image = make("image", group);
    image->IncrementAncestors();
    EXPECT_TRUE(document->areRequiredExternalResourcesPending());

    // Removed: the document forgets it, and may notify its waiting
    // elements after the element is gone.
    group->removeChild(image);
    // Deleted before the document is asked or notified, so an entry left in its list would point
    // to freed memory.
    delete image;
    EXPECT_FALSE(document->areRequiredExternalResourcesPending());
    document->Notify(true);

    // Deleted while detached: the same.
    auto* detachedGroup = make("g");
    requireResources(detachedGroup);
    TestElement* detachedImage = make("image", detachedGroup);
    detachedImage->IncrementAncestors();
    // Exactly 1 also shows that the image removed earlier has left the list.
    EXPECT_EQ(1, document->GetObservers()->Count());
    // Deletes the image along with its parent, and the image has to take itself off the document's
    // list on the way.
    delete detachedGroup;
    EXPECT_EQ(0, document->GetObservers()->Count());
    document->Notify(true);
}

TEST_F(ElementBase, ComputedPropertiesInheritFromTheParent)
{
    TestElement* root = makeRoot();
    // Built by hand rather than with make, which passes no trait list; the group and the rect each
    // need the list of their class for the properties stored below.
    auto* group = new TestElement(XPString("g"), XPString(), svgNamespace, nullptr,
                                  document.get(), SVGGroupElementValues::m_pClassTraitList);
    root->appendChild(group);
    auto* rect = new TestElement(XPString("rect"), XPString(), svgNamespace, nullptr,
                                 document.get(), SVGRectElementValues::m_pClassTraitList);
    group->appendChild(rect);
    // Parses the text and stores it under the atom. The parsed value is owned and freed here,
    // after the element was given it by reference. A failed ASSERT leaves only the lambda, not the
    // test.
    const auto store = [](SVGElementImpl* element, int atom, const char* text) {
        std::unique_ptr<CSSValue> value(CSSParser::parseCSSValue(XPString(text)));
        ASSERT_NE(nullptr, value) << text;
        EXPECT_TRUE(element->setInternalProperty(atom, *value)) << text;
    };

    // The defaults, with nothing given.
    EXPECT_EQ(1.0f, rect->getOpacity(nullptr));
    EXPECT_EQ(1.0f, rect->getFillOpacity(nullptr));
    EXPECT_EQ(4.0f, rect->getStrokeMiterLimit(nullptr));
    ASSERT_NE(nullptr, rect->getFill(nullptr));
    EXPECT_TRUE(rect->isFill(*rect->getFill(nullptr)));
    ASSERT_NE(nullptr, rect->getStroke(nullptr));
    EXPECT_TRUE(rect->getStroke(nullptr)->hasNone());
    // The default width is 1, but the default paint is none, so nothing is stroked.
    EXPECT_FALSE(rect->isStroke(*rect->getStroke(nullptr), *rect->getStrokeWidth(nullptr)));
    ASSERT_NE(nullptr, rect->getStrokeWidth(nullptr));
    EXPECT_EQ(1.0f, rect->getStrokeWidth(nullptr)->value);

    // An inherited property comes from the group; one that is not
    // inherited does not.
    store(group, kTraitAtomFillOpacity, "0.25");
    store(group, kTraitAtomOpacity, "0.5");
    store(group, kTraitAtomStrokeWidth, "3");
    store(group, kTraitAtomStroke, "blue");
    EXPECT_EQ(0.25f, rect->getFillOpacity(nullptr));
    // Opacity is not inherited: the rect keeps its default of 1 while the group has 0.5.
    EXPECT_EQ(1.0f, rect->getOpacity(nullptr));
    EXPECT_EQ(0.5f, group->getOpacity(nullptr));
    EXPECT_EQ(3.0f, rect->getStrokeWidth(nullptr)->value);
    // Paint and width both come from the group here: blue at width 3 makes a stroke.
    EXPECT_TRUE(rect->isStroke(*rect->getStroke(nullptr), *rect->getStrokeWidth(nullptr)));
    const SVGElementImpl* foundOn = nullptr;
    // The last argument receives the element on which the value was found, which is how the test
    // tells an inherited value from a default.
    EXPECT_NE(nullptr, rect->getComputedTraitValue(kTraitAtomFillOpacity, nullptr, true, false,
                                                   &foundOn));
    EXPECT_EQ(group, foundOn);
    // The rect's own value wins over the group's 3. The paint is still blue, but a width of 0
    // leaves no stroke.
    store(rect, kTraitAtomStrokeWidth, "0");
    EXPECT_FALSE(rect->isStroke(*rect->getStroke(nullptr), *rect->getStrokeWidth(nullptr)));
    // A length trait of the element in user units.
    rect->setAttribute(XPString("width"), XPString("7"));
    // removeChild hands the group back, so it can be appended again in one step; the rect travels
    // with it as its child.
    root->appendChild(root->removeChild(group));
    // Looks up the number that stands for the attribute name, the form in which the trait call
    // takes it.
    const int width = XPAtom::stringID(XPString("width"));
    EXPECT_EQ(7.0f,
              rect->getSVGLengthTrait(nullptr, nullptr, width, false, SVGPort::kLengthHorizontal));
}

// Counts the change notices it gets where the test can read them after the
// element is gone.
class CountingElement : public TestElement {
public:
    CountingElement(SVGDocument* document, const XPNamespace* ns, int* notices)
        : TestElement(XPString("g"), XPString(), ns, nullptr, document, nullptr)
        , m_notices(notices)
    {
    }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        // Counts first and then passes the call on with the same arguments, so the element behaves
        // as any other test element.
        ++*m_notices;
        TestElement::setElementChanged(changed, notifyParent);
    }

private:
    // Points into the test, not into the element, and has to stay valid until the element is
    // deleted.
    int* m_notices;
};

TEST_F(ElementBase, ADocumentThatGoesTellsNeitherParentsNorHost)
{
    int notices = 0;
    auto* parent = new CountingElement(document.get(), svgNamespace, &notices);
    document->appendChild(parent);
    parent->appendChild(make("rect"));
    parent->appendChild(make("rect"));
    // Removing a child in a living document tells the parent.
    notices = 0;
    // removeChild gives the child back and the test deletes it; the one notice expected is the
    // parent hearing of the removal.
    delete parent->removeChild(parent->getXPFirstChild());
    EXPECT_EQ(1, notices);
    notices = 0;
    context.beforeChanges = 0;
    // Deletes the document with the parent and the one rect still in it, while the counter and the
    // context both live on to be read.
    document.reset();
    // Taking down the remaining rect is no change to its parent, which is going as well, and the
    // host is not told to expect one either.
    EXPECT_EQ(0, notices);
    EXPECT_EQ(0, context.beforeChanges);
}

} // namespace
