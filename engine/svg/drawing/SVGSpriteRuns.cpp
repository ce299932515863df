#include "SVGSpriteRuns.h"

#include <cstdint>
#include <vector>

#include "SVGElementImpl.h"
#include "SVGFilterElementBase.h"
#include "SVGPropertyKeywords.h"

namespace {

const unsigned int kAnimationMarks =
    SVGElementImpl::kAnimationTarget | SVGElementImpl::kHasAnimatedContents;

bool isKnockoutGroup(const SVGElementImpl& element)
{
    const auto* knockout = static_cast<const int32_t*>(element.getKnockout(nullptr));
    return knockout && *knockout;
}

// The walks go into containers only; the marking walk leaves knockout
// groups whole, since their children cannot be drawn apart from each
// other.
bool walksInto(const SVGElementImpl& element, bool skipKnockout)
{
    return (element.getFlags() & SVGElementImpl::kContainer) && element.getXPFirstChild()
        && !(skipKnockout && isKnockoutGroup(element));
}

// The next node in document order after `node` whose children are not
// entered, climbing out of the entered elements as needed (each climb
// tells `onClimb`); null when the walk is back at its root.
template <class OnClimb>
XPNode* nextAfter(XPNode* node, std::vector<XPNode*>& entered, OnClimb onClimb)
{
    while (!entered.empty()) {
        if (XPNode* sibling = node->getXPNextSibling())
            return sibling;
        node = entered.back();
        entered.pop_back();
        onClimb();
    }
    return nullptr;
}

// Depth first in document order below the root (the root itself is not
// visited); `visit` sees each node before its children, `enters` decides
// whether the walk goes into an element's children and `onEnter` and
// `onClimb` are told when it goes down and back up. A loop, not a call per
// level: documents may nest very deeply.
template <class Visit, class Enters, class OnEnter, class OnClimb>
void walkBelow(SVGElementImpl* root, Visit visit, Enters enters, OnEnter onEnter, OnClimb onClimb)
{
    if (!root || !enters(*root))
        return;
    std::vector<XPNode*> entered;
    onEnter(*root);
    entered.push_back(root);
    XPNode* node = root->getXPFirstChild();
    while (node) {
        visit(node);
        SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(node);
        if (element && enters(*element)) {
            onEnter(*element);
            entered.push_back(node);
            node = node->getXPFirstChild();
            continue;
        }
        node = nextAfter(node, entered, onClimb);
    }
}

// The run being gathered: its first element, the depth it opened at and
// how many candidates followed it.
class RunGatherer {
public:
    void visit(XPNode* node, int depth)
    {
        SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(node);
        if (!element)
            return;
        const bool candidate = SVGSpriteRuns::isCandidate(*element);
        if (!m_first) {
            if (candidate) {
                m_first = element;
                m_depth = depth;
                m_count = 0;
            }
            return;
        }
        // The element that ends a run does not start one.
        if (!candidate || depth < m_depth) {
            close(element);
            return;
        }
        ++m_count;
    }

    // The walk is over.
    void finish()
    {
        if (m_first)
            close(nullptr);
    }

private:
    // The sibling of `first` that is or holds `closer`; null
    // when the closer lies outside their parent (or there is none).
    static SVGElementImpl* siblingHolding(const SVGElementImpl* first, XPNode* closer)
    {
        const XPNode* parent = first->getXPParentNode();
        for (XPNode* node = closer; node; node = node->getXPParentNode()) {
            if (node->getXPParentNode() == parent)
                return SVGElementImpl::toSVGElementImpl(node);
        }
        return nullptr;
    }

    // The members are the first element and its following siblings before
    // the one that is or holds the closing element: a sibling whose
    // content ended the run is not all still, and siblings after it were
    // never looked at. Without such a sibling every following sibling was
    // looked at and belongs.
    void close(SVGElementImpl* closer)
    {
        SVGElementImpl* first = m_first;
        m_first = nullptr;
        if (m_count <= SVGSpriteRuns::kMinimumFollowers)
            return;
        const SVGElementImpl* stop = closer ? siblingHolding(first, closer) : nullptr;
        if (stop == first)
            return;
        first->setFlags(SVGElementImpl::kSpriteRunHead | SVGElementImpl::kSpriteRunMember);
        first->markSpriteContents(nullptr);
        SVGElementImpl* last = first;
        for (XPNode* node = first->getXPNextSibling(); node && node != stop;
             node = node->getXPNextSibling()) {
            SVGElementImpl* member = SVGElementImpl::toSVGElementImpl(node);
            if (!member)
                continue;
            member->setFlags(SVGElementImpl::kSpriteRunMember);
            member->markSpriteContents(nullptr);
            last = member;
        }
        last->setFlags(SVGElementImpl::kSpriteRunEnd);
    }

    SVGElementImpl* m_first = nullptr;
    int m_depth = 0;
    int m_count = 0;
};

} // namespace

void SVGSpriteRuns::clearAnimationMarks(SVGElementImpl* root)
{
    if (!root)
        return;
    root->setFlags(kAnimationMarks, 0);
    walkBelow(
        root,
        [](XPNode* node) {
            if (SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(node))
                element->setFlags(kAnimationMarks, 0);
        },
        [](const SVGElementImpl& element) { return walksInto(element, false); },
        [](const SVGElementImpl&) {}, [] {});
}

void SVGSpriteRuns::markRuns(SVGElementImpl* root)
{
    // The depth counts the levels below the nearest animation target
    // entered: a run inside an animated element ends where the walk leaves
    // that element. Outside animated elements it stays 0.
    int depth = 0;
    RunGatherer runs;
    walkBelow(
        root, [&](XPNode* node) { runs.visit(node, depth); },
        [](const SVGElementImpl& element) { return walksInto(element, true); },
        [&](const SVGElementImpl& element) {
            if (depth != 0)
                ++depth;
            else if (element.getFlags() & SVGElementImpl::kAnimationTarget)
                depth = 1;
        },
        [&] {
            if (depth != 0)
                --depth;
        });
    runs.finish();
}

bool SVGSpriteRuns::isCandidate(const SVGElementImpl& element)
{
    if (element.getFlags() & kAnimationMarks)
        return false;
    if (SVGFilterElementBase* filter = element.getFilterElement(nullptr)) {
        if (filter->referencesBackgroundImage())
            return false;
    }
    if (element.getBlendingMode(nullptr) != 0 || isKnockoutGroup(element))
        return false;
    if (element.isTextSpan()) {
        const SVGTextRendering text = element.getTextRendering(nullptr);
        return text == kSVGTextRenderingOptimizeSpeed
            || text == kSVGTextRenderingOptimizeLegibility;
    }
    return element.getShapeRendering(nullptr) == kSVGShapeRenderingOptimizeSpeed;
}
