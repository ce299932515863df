/*
 * Turns the node tree below a text element into an ordered series of start, append and finish
 * calls on the subclass. walk recurses through the nodes and gathers neighbouring text, and flush
 * hands it to append. The unit budget and the running character count are shared by the whole
 * recursion, so overlong text is cut short, yet a span that was started is still finished.
 */
#include "SVGTextAccumulator.h"

#include "CParentLink.h"
#include "ParentLinksScope.h"
#include "SVGDescentGuard.h"
#include "SVGGenericTextSpan.h"
#include "SVGLeftOutContent.h"
#include "SVGPort.h"
#include "SVGTextAtoms.h"
#include "XPUString.h"

namespace {

// The element a tref names, or null.
XPNode* trefTarget(const SVGElementImpl* tref)
{
    const auto* href = static_cast<const XPString*>(
        tref->getTraitList().getTraitValueOrDefault(kAnimatedValues, kTextAtomHref, false));
    // Without a usable href the tref contributes no characters, but walk still starts and finishes
    // its span.
    if (!href || href->length() == 0)
        return nullptr;
    return tref->getElementByURL(*href);
}

// The child's own link, current on the port (when there is one) while its
// content is walked.
class ChildLink {
public:
    ChildLink(SVGPort* port, SVGElementImpl* child, const CParentLink* parent)
        : m_link{child, port, parent}
        , m_scope(port, &m_link, &m_link)
    {
    }
    const CParentLink* link() const { return &m_link; }

private:
    // Must stay declared before m_scope, which takes its address: the scope is then built after
    // the link and destroyed before it.
    CParentLink m_link;
    ParentLinksScope m_scope;
};

} // namespace

void SVGTextAccumulator::iterate(SVGPort* port, SVGGenericTextSpan* span, const CParentLink* link,
                                 XPNode* node, bool isSpan, int& count)
{
    m_unitsLeft = kMaxWalkUnits;
    walk(port, span, link, node, isSpan, count, 0);
}

bool SVGTextAccumulator::spend(long units)
{
    if (m_unitsLeft <= 0)
        return false;
    // May go below zero. Later calls then stop at the test above, so the note is made at most once
    // per walk.
    m_unitsLeft -= units;
    if (m_unitsLeft >= 0)
        return true;
    SVGLeftOutContent::note(SVGLeftOutContent::kLongText);
    return false;
}

void SVGTextAccumulator::flush(XPString& pending, SVGGenericTextSpan* span,
                               const CParentLink* link, int& count)
{
    if (pending.length() == 0)
        return;
    XPUString text(pending.c_str(), static_cast<long>(pending.length()));
    pending = XPString();
    const long units = static_cast<long>(text.unicodeLength());
    // Read before spend lowers it: with 5 units left and 8 characters pending, the first 5 are
    // still appended.
    const long left = m_unitsLeft;
    if (!spend(units)) {
        if (left <= 0)
            return;
        // What still fits goes in.
        text = text.unicodeSubstr(0, static_cast<unsigned long>(left));
    }
    count += append(span, link, text, count);
}

void SVGTextAccumulator::walk(SVGPort* port, SVGGenericTextSpan* span, const CParentLink* link,
                              XPNode* node, bool isSpan, int& count, int depth)
{
    if (!node)
        return;
    if (isSpan) {
        start(port, span, link);
        // The target is walked with isSpan false, which passes down to its descendants. A tref
        // among them is therefore not followed, and circular references cannot loop.
        if (span->getTextType() == kSVGTextTypeTRef) {
            // The named element's spans are no spans of this text: its
            // content is taken in transparently.
            if (XPNode* target = trefTarget(span->getSVGElementImpl()))
                walk(port, span, link, target, false, count, depth);
            finish(span, link);
            return;
        }
    }

    XPString pending;
    for (XPNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        // Costs a unit for nodes without text too, which bounds the walk over long runs of them.
        if (!spend(1))
            break;
        switch (child->getNodeType()) {
        case TEXT_NODE:
        case CDATA_SECTION_NODE:
            // Text and CDATA siblings join into one append, even with a comment between them.
            pending += child->getNodeValue();
            continue;
        case ENTITY_REFERENCE_NODE:
            break;
        case ELEMENT_NODE:
            if (!SVGElementImpl::toSVGElementImpl(child))
                continue;
            break;
        default:
            continue;
        }
        SVGGenericTextSpan* childSpan = nullptr;
        if (isSpan && child->getNodeType() == ELEMENT_NODE) {
            // desc, title and elements this viewer does not know add
            // nothing, and the characters around them run on.
            childSpan = SVGGenericTextSpan::fromNode(child);
            if (!childSpan)
                continue;
        }
        // Text before the child goes first, so that order and offsets stay right.
        flush(pending, span, link, count);
        SVGDescentGuard guard;
        // The walk's first span is the first of its levels.
        if (depth + 1 >= SVGGenericTextSpan::kMaxSpanDepth) {
            SVGLeftOutContent::note(SVGLeftOutContent::kDeepNesting);
            continue;
        }
        if (!guard.allowed())
            continue;
        if (childSpan) {
            // Lives only while the child is walked; overrides must not keep the pointer longer.
            const ChildLink childLink(port, childSpan->getSVGElementImpl(), link);
            walk(port, childSpan, childLink.link(), child, true, count, depth + 1);
        } else {
            walk(port, span, link, child, false, count, depth + 1);
        }
    }
    flush(pending, span, link, count);
    if (isSpan)
        finish(span, link);
}
