/*
 * Wraps each change of a text node's data so that the host and the parent element learn of it. The
 * overridden operations all pass the inherited one to edit() as a callable, which opens the change
 * bracket, runs it and then marks the direct parent. A node without an SVG parent is changed
 * without marking anything.
 */
#include "SVGDrawTextNode.h"

#include "SVGChangeBracket.h"
#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "SVGExtensionFeature.h"

// A negative start counts as 0 and a negative count becomes UINT32_MAX, so (-1, -1) takes the
// whole text.
SVGDrawTextNode::SVGDrawTextNode(SVGDrawDocument* document, const XPString& text, int start,
                                 int count)
    : XPText(document, text, start < 0 ? 0u : static_cast<uint32_t>(start),
             count < 0 ? UINT32_MAX : static_cast<uint32_t>(count))
{
}

SVGDrawTextNode::SVGDrawTextNode(SVGDrawDocument* document, const char* bytes, int32_t count)
    : XPText(document, bytes, count)
{
}

bool SVGDrawTextNode::supports(const XPString& feature, const XPString& version) const
{
    return (SVGIsExtensionFeature(feature) && SVGIsVersionOneNumber(version))
        || XPText::supports(feature, version);
}

// Climbs past ancestors that are not SVG elements, whereas edit() looks at the direct parent only.
SVGElementImpl* SVGDrawTextNode::getParentElement() const
{
    for (XPNode* node = getXPParentNode(); node; node = node->getXPParentNode()) {
        if (SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(node))
            return element;
    }
    return nullptr;
}

template <class Edit>
void SVGDrawTextNode::edit(Edit change)
{
    SVGElementImpl* parent = SVGElementImpl::toSVGElementImpl(getXPParentNode());
    // Lives to the end of the function, so the closing call comes after the parent is marked.
    const SVGChangeBracket bracket(parent ? parent->getSVGContext() : nullptr);
    change();
    if (!parent)
        return;
    if (parent->getFlags() & SVGElementImpl::kSpriteContent)
        parent->invalidateSprite(nullptr);
    parent->setElementChanged(true, true);
}

void SVGDrawTextNode::setData(const XPString& data)
{
    edit([&] { XPText::setData(data); });
}

void SVGDrawTextNode::appendData(const XPString& data)
{
    edit([&] { XPText::appendData(data); });
}

void SVGDrawTextNode::insertData(uint32_t offset, const XPString& data)
{
    edit([&] { XPText::insertData(offset, data); });
}

void SVGDrawTextNode::deleteData(uint32_t offset, uint32_t count)
{
    edit([&] { XPText::deleteData(offset, count); });
}

void SVGDrawTextNode::replaceData(uint32_t offset, uint32_t count, const XPString& data)
{
    edit([&] { XPText::replaceData(offset, count, data); });
}

XPText* SVGDrawTextNode::splitText(uint32_t offset)
{
    XPText* split = nullptr;
    // edit() returns nothing, so the new node comes out through the captured variable.
    edit([&] { split = XPText::splitText(offset); });
    return split;
}
