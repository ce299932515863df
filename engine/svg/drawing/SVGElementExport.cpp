// The pass of the DOM structure to an exporting port: SVG elements are
// announced around their children, text, CDATA, processing instructions
// and comments are handed over as they are, other nodes are left out.
#include "SVGElementImpl.h"

#include <vector>

#include "XPComment.h"
#include "XPProcessingInstruction.h"
#include "XPText.h"

namespace {

// An answer of the port's begin callbacks that skips the element's
// subtree.
const int kSkipSubtree = 2;

} // namespace

void SVGElementImpl::drawNodeAndChildrenForImport(SVGPort* port, ValuesBlockSelector, XPNode* node)
{
    // A work list rather than a call per level; a null entry closes the
    // element announced before its children.
    std::vector<XPNode*> pending(1, node);
    while (!pending.empty()) {
        XPNode* current = pending.back();
        pending.pop_back();
        if (!current) {
            port->endUnknownElement();
            continue;
        }
        switch (current->getNodeType()) {
        case ELEMENT_NODE:
            if (!toSVGElementImpl(current) || port->beginUnknownElement(current) == kSkipSubtree)
                break;
            pending.push_back(nullptr);
            for (XPNode* child = current->getXPLastChild(); child;
                 child = child->getXPPreviousSibling())
                pending.push_back(child);
            break;
        case TEXT_NODE:
            port->textNode(static_cast<XPText*>(current));
            break;
        case CDATA_SECTION_NODE:
            port->CDATASectionNode(static_cast<XPText*>(current));
            break;
        case PROCESSING_INSTRUCTION_NODE:
            port->processingInstructionNode(static_cast<XPProcessingInstruction*>(current));
            break;
        case COMMENT_NODE:
            port->commentNode(static_cast<XPComment*>(current));
            break;
        default:
            break;
        }
    }
}

void SVGElementImpl::drawChildrenForImport(SVGPort* port, ValuesBlockSelector block, XPNode* node)
{
    for (XPNode* child = node->getXPFirstChild(); child; child = child->getXPNextSibling())
        drawNodeAndChildrenForImport(port, block, child);
}
