/*
 * Fetches or gathers a script's code and passes it to the host for evaluation. Insertion reads the
 * href and may start a transfer, whose end arrives in transferComplete; removal cancels one still
 * running. `m_loaded` gates evaluateScript, and `m_href` decides whether the code comes from
 * `m_content` or from the children. Inline code is placed in the document only if setEndTagLine
 * was called before it is evaluated.
 */
#include "SVGScriptElementImpl.h"

#include "SVGContext.h"
#include "SVGDocument.h"
#include "SVGElementTexts.h"

namespace {

const char kDefaultScriptType[] = "text/ecmascript";
const char kScriptImplementation[] = "scriptImplementation";
// An exporting port's answer that passes over the element.
const int kSkipElement = 2;

} // namespace

SVGScriptElementImpl::SVGScriptElementImpl(const XPString& localName, const XPString& prefix,
                                           const XPNamespace* ns, XPNamedNodeMap* attributes,
                                           SVGDocument* document, CTraitContainer* traitList)
    : SVGElementImpl(localName, prefix, ns, attributes, document, traitList)
{
    setAndParseAllowedPresentationAttributes(0);
    setFlags(kNonRendering);
}

// `m_href` and `m_content` are left empty. Once inserted, a copy of an external script reads its
// href but starts no transfer, as `m_loaded` is set, so its text stays empty and evaluateScript
// returns false.
SVGScriptElementImpl::SVGScriptElementImpl(const SVGScriptElementImpl& other)
    : SVGElementImpl(other)
    , StringContentRecipient(other)
    , m_loaded(true)
    , m_textLine(other.m_textLine)
{
}

void SVGScriptElementImpl::OnInsertionInDocument()
{
    SVGElementImpl::OnInsertionInDocument();
    m_href = SVGXLinkHref(*this);
    if (m_href.empty()) {
        m_loaded = true;
        return;
    }
    SVGDocument* document = getSVGOwnerDocument();
    // `m_loaded` stays set after a first transfer, failed or not, so putting the element back into
    // the document does not fetch again.
    if (!m_loaded && !m_download.isRunning() && document)
        m_download.start(*document, m_href, this);
}

void SVGScriptElementImpl::OnRemovalFromDocument()
{
    if (m_download.isRunning()) {
        m_download.cancel();
        // Set here so that the script counts as finished even if the cancel reports no end.
        m_loaded = true;
    }
    SVGElementImpl::OnRemovalFromDocument();
}

void SVGScriptElementImpl::transferComplete(const XPString& text, const XPString&,
                                            const XPString&, bool ok)
{
    m_loaded = true;
    if (ok)
        m_content = text;
}

void SVGScriptElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
}

void SVGScriptElementImpl::draw(SVGPort* port, ValuesBlockSelector)
{
    // The end call is left out when the port passes the element over.
    if (port && port->isImport() && port->beginScriptElement(this) != kSkipElement)
        port->endScriptElement();
    resetBranchIfChanged(port);
}

XPString SVGScriptElementImpl::getText() const
{
    // Tests the href read at insertion: an element never inserted gives its child text even if it
    // has an href attribute.
    if (!m_href.empty())
        return m_content;
    return SVGGatherChildText(*this, SVGChildText::kWithoutComments);
}

XPString SVGScriptElementImpl::getScriptType() const
{
    XPString type = getAttributeNS(kNamespaceTypeAnonymous, kAnyNamespaceVersion,
                                   XPString("type"), nullptr);
    XPString implementation = SVGExtensionAttribute(*this, kScriptImplementation);
    // A script with either value of its own ignores the root: with type "text/x" here and "X" on
    // the root, the result is plain "text/x".
    if (type.empty() && implementation.empty()) {
        const SVGDocument* document = getSVGOwnerDocument();
        if (const SVGElementImpl* root = document ? document->getSVGDocumentElement() : nullptr)
            implementation = SVGExtensionAttribute(*root, kScriptImplementation);
    }
    if (type.empty())
        type = XPString(kDefaultScriptType);
    if (implementation.empty())
        return type;
    type.append("; ");
    type.append(implementation);
    return type;
}

bool SVGScriptElementImpl::evaluateScript()
{
    if (!m_loaded)
        return false;
    const XPString text = getText();
    SVGContext* context = getSVGContext();
    if (text.empty() || !context)
        return false;
    if (!m_href.empty())
        return context->evalScriptFrom(context->getAbsoluteURL(m_href), 1, getScriptType(), text);
    // Code the parser never read has no place in the document.
    if (m_textLine == 0)
        return context->evalScript(0, false, getScriptType(), text);
    return context->evalScriptFrom(context->getURL(), m_textLine, getScriptType(), text);
}

void SVGScriptElementImpl::setEndTagLine(int32_t line)
{
    // Every line between the tags counts, a comment's too: the text starts
    // where the first child does.
    const XPString text = SVGGatherChildText(*this, SVGChildText::kWithComments);
    int32_t breaks = 0;
    for (XPString::size_type at = 0; at < text.length(); ++at) {
        if (text[at] == '\n')
            ++breaks;
    }
    m_textLine = line > breaks ? line - breaks : 0;
}
