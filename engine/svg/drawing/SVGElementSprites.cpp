// The sprite marks: which elements are drawn into the cached picture of a
// run of static siblings, and what drops or redraws that picture when its
// content changes.
//
// Every walk here keeps its own list of elements still to visit and visits
// each element once per call: references can form cycles (a shape filled
// by a pattern whose content uses the shape), and trees can be as deep as
// the document nests them.
#include "SVGElementImpl.h"

#include <unordered_set>
#include <vector>

#include "SVGDocument.h"
#include "SVGIdManager.h"

namespace {

typedef std::vector<SVGElementImpl*> ElementList;

// The elements still to visit, each taken once.
class Walk {
public:
    explicit Walk(SVGElementImpl* start) { m_pending.push_back(start); }

    // The next element not visited yet in this walk, or null when none is
    // left.
    SVGElementImpl* next()
    {
        while (!m_pending.empty()) {
            SVGElementImpl* element = m_pending.back();
            m_pending.pop_back();
            if (element && m_visited.insert(element).second)
                return element;
        }
        return nullptr;
    }
    void add(SVGElementImpl* element) { m_pending.push_back(element); }
    void addAll(const ElementList& elements)
    {
        m_pending.insert(m_pending.end(), elements.begin(), elements.end());
    }
    // The element's SVG children that are drawn in place.
    void addRenderingChildren(const SVGElementImpl* element)
    {
        for (XPNode* node = element->getXPLastChild(); node; node = node->getXPPreviousSibling()) {
            SVGElementImpl* child = SVGElementImpl::toSVGElementImpl(node);
            if (child && !(child->getFlags() & SVGElementImpl::kNonRendering))
                add(child);
        }
    }

private:
    ElementList m_pending;
    std::unordered_set<SVGElementImpl*> m_visited;
};

// The first SVG element from the element backwards through its previous
// siblings that heads a run.
SVGElementImpl* runHeadOf(SVGElementImpl* member)
{
    for (XPNode* node = member; node; node = node->getXPPreviousSibling()) {
        SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(node);
        if (element && (element->getFlags() & SVGElementImpl::kSpriteRunHead))
            return element;
    }
    return nullptr;
}

SVGElementImpl* nextSVGSibling(SVGElementImpl* element)
{
    for (XPNode* node = element->getXPNextSibling(); node; node = node->getXPNextSibling()) {
        if (SVGElementImpl* sibling = SVGElementImpl::toSVGElementImpl(node))
            return sibling;
    }
    return nullptr;
}

} // namespace

template <class Function>
void SVGElementImpl::forEachSpriteRunDrawing(SVGElementImpl* start, Function onRunHead)
{
    // From sprite content up to the runs that draw it: through the parents
    // and through whoever references the content.
    Walk walk(start);
    while (SVGElementImpl* element = walk.next()) {
        if (!(element->m_flags & kSpriteContent))
            continue;
        if (element->m_flags & kSpriteRunMember) {
            if (SVGElementImpl* head = runHeadOf(element))
                onRunHead(head);
            continue;
        }
        walk.add(element->getParentSVGElementImpl());
        ElementList referencing;
        element->collectReferencingElements(&referencing);
        walk.addAll(referencing);
    }
}

void SVGElementImpl::collectInto(void* list)
{
    static_cast<ElementList*>(list)->push_back(this);
}

void SVGElementImpl::collectReferencedElements(void* list)
{
    callForReferencedElements(&SVGElementImpl::collectInto, list);
}

void SVGElementImpl::collectReferencingElements(void* list) const
{
    if (m_id.empty())
        return;
    SVGDocument* document = getSVGOwnerDocument();
    if (SVGIdManager* ids = document ? document->getIDManager() : nullptr)
        ids->callForReferencingElements(m_id, &SVGElementImpl::collectInto, list);
}

void SVGElementImpl::markSpriteContents(void*)
{
    Walk walk(this);
    while (SVGElementImpl* element = walk.next()) {
        if (element->m_flags & kSpriteContent)
            continue;
        element->m_flags |= kSpriteContent;
        walk.addRenderingChildren(element);
        ElementList referenced;
        element->collectReferencedElements(&referenced);
        walk.addAll(referenced);
    }
}

void SVGElementImpl::unmarkSpriteContents(void*)
{
    Walk walk(this);
    while (SVGElementImpl* element = walk.next()) {
        if (!element->m_id.empty()) {
            int references = 0;
            ElementList referencing;
            element->collectReferencingElements(&referencing);
            for (SVGElementImpl* user : referencing)
                user->countSpriteReferences(&references);
            if (references > 0)
                continue;
        }
        const SVGElementImpl* parent = element->getParentSVGElementImpl();
        if (parent && (parent->m_flags & kSpriteContent))
            continue;
        element->m_flags &= ~kSpriteContent;
        walk.addRenderingChildren(element);
        ElementList referenced;
        element->collectReferencedElements(&referenced);
        walk.addAll(referenced);
    }
}

void SVGElementImpl::countSpriteReferences(void* count)
{
    if (m_flags & kSpriteContent)
        ++*static_cast<int*>(count);
}

void SVGElementImpl::invalidateSprite(void*)
{
    forEachSpriteRunDrawing(this, [](SVGElementImpl* head) {
        // The run is drawn anew from its content.
        head->setSpriteRecord(nullptr);
    });
}

void SVGElementImpl::cancelSprite(void*)
{
    forEachSpriteRunDrawing(this, [](SVGElementImpl* head) {
        head->setSpriteRecord(nullptr);
        for (SVGElementImpl* member = head; member && (member->m_flags & kSpriteRunMember);
             member = nextSVGSibling(member)) {
            member->m_flags &= ~(kSpriteRunMember | kSpriteRunHead | kSpriteRunEnd);
            member->unmarkSpriteContents(nullptr);
        }
    });
}

void SVGElementImpl::markAncestorsAnimatedContents(void*)
{
    Walk walk(this);
    while (SVGElementImpl* start = walk.next()) {
        for (SVGElementImpl* element = start; element;) {
            element->m_flags |= kHasAnimatedContents;
            ElementList referencing;
            element->collectReferencingElements(&referencing);
            walk.addAll(referencing);
            if (element->m_flags & kNonRendering)
                break;
            SVGElementImpl* parent = element->getParentSVGElementImpl();
            if (!parent || (parent->m_flags & kHasAnimatedContents))
                break;
            element = parent;
        }
    }
}
