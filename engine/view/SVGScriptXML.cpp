/*
 * Feeds script text to XPParser in pieces, building nodes either under a fresh fragment or in a
 * new document. Both entry points go through parseInto, which answers nothing about success. A
 * SVGScriptXMLDocument registers with its view when it is made and leaves when it is destroyed,
 * unless detachFromView has set m_view to null before.
 */
#include "SVGScriptXML.h"

#include <memory>

#include "SVGScriptableRenderer.h"
#include "XPDocumentFragment.h"
#include "XPParser.h"

namespace {

// The parser takes at most this many bytes a call.
const size_t kMaxPiece = 0x40000000u;

void parseInto(XPDocument* document, XPNode* container, const XPString& text)
{
    XPParser parser(document, XPString());
    if (container)
        parser.setCurrentNode(container);
    const char* at = text.c_str();
    size_t left = text.length();
    bool parsed = true;
    while (parsed && left > 0) {
        // The parser takes its length as int32_t. A text of 0x50000000 bytes goes in as 0x40000000
        // and then 0x10000000.
        const size_t piece = left > kMaxPiece ? kMaxPiece : left;
        parsed = parser.parse(at, static_cast<int32_t>(piece), false);
        at += piece;
        left -= piece;
    }
    // An empty text skips the loop, so this closing call is the only one it gets.
    if (parsed)
        parsed = parser.parse(nullptr, 0, true);
    // Elements left open still hear their end.
    if (!parsed)
        parser.abortParse();
}

} // namespace

SVGScriptXMLDocument::SVGScriptXMLDocument(SVGScriptableRenderer* view)
    : XMLDocument(view), m_view(view)
{
    m_view->addScriptDocument(this);
}

SVGScriptXMLDocument::SVGScriptXMLDocument(const SVGScriptXMLDocument& other)
    : XMLDocument(other), m_view(other.m_view)
{
    // A copy of a detached document has no view to register with.
    if (m_view)
        m_view->addScriptDocument(this);
}

SVGScriptXMLDocument::~SVGScriptXMLDocument()
{
    if (m_view)
        m_view->removeScriptDocument(this);
}

XPNode* SVGScriptXMLDocument::cloneNodeShallow() const
{
    return new SVGScriptXMLDocument(*this);
}

void SVGScriptXMLDocument::detachFromView()
{
    m_view = nullptr;
    setXPContext(nullptr);
}

XPDocumentFragment* SVGParseXMLFragment(XPDocument* owner, const XPString& text)
{
    XPDocumentFragment* fragment = owner ? owner->createDocumentFragment() : nullptr;
    if (fragment)
        parseInto(owner, fragment, text);
    return fragment;
}

SVGScriptXMLDocument* SVGParseXMLDocument(SVGScriptableRenderer* view, const XPString& text)
{
    // Owned here until the parse returns; the caller then takes over.
    std::unique_ptr<SVGScriptXMLDocument> document(new SVGScriptXMLDocument(view));
    parseInto(document.get(), nullptr, text);
    return document.release();
}
