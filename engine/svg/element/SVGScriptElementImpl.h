// The script element: it gathers its code, from its own text or behind its
// XLink href, and the script type it is written in. The document runs the
// scripts when it starts; the host evaluates them. An external script is
// fetched when the element enters the document, and the document's load
// waits for it.
#ifndef SVG_SCRIPT_ELEMENT_IMPL_H
#define SVG_SCRIPT_ELEMENT_IMPL_H

#include "SVGElementImpl.h"
#include "URLTextDownload.h"

class SVGScriptElementImpl : public SVGElementImpl, public StringContentRecipient {
public:
    SVGScriptElementImpl(const XPString& localName, const XPString& prefix, const XPNamespace* ns,
                         XPNamedNodeMap* attributes, SVGDocument* document,
                         CTraitContainer* traitList);
    // A copy counts as loaded and never fetches anything.
    SVGScriptElementImpl(const SVGScriptElementImpl& other);
    // A transfer still running is cancelled, and the document no longer
    // waits for it.
    ~SVGScriptElementImpl() override = default;

    int getClass() const override { return 96; }
    XPNode* cloneNodeShallow() const override { return new SVGScriptElementImpl(*this); }
    // Reads the href and, for an external script not yet loaded, starts
    // its transfer.
    void OnInsertionInDocument() override;
    // A transfer still running ends as a failed one would.
    void OnRemovalFromDocument() override;
    void setElementChanged(bool changed, bool notifyParent) override;
    // Edits of the code are no change to the drawing.
    void childElementChanged(const SVGInt16Rect&) override {}
    // Nothing is drawn; an exporting port is told of the element, and a
    // change is forgotten.
    void draw(SVGPort* port, ValuesBlockSelector block) override;

    // The end of the transfer: the code is kept only when it all arrived;
    // either way the document stops waiting for it.
    void transferComplete(const XPString& text, const XPString& contentType, const XPString& url,
                          bool ok) override;

    // An inline script's text and CDATA children (comments left out), or
    // the fetched code.
    virtual XPString getText() const;
    // The "type" attribute ("text/ecmascript" without one), with "; " and
    // the extension attribute "scriptImplementation" after it: the
    // element's own, or the root svg element's when the element gives
    // neither.
    XPString getScriptType() const;
    // Has the host evaluate the code; false when there is none (not loaded,
    // empty, failed) or without a host. The host hears where the code was
    // written: the document from the line its text starts on, or the
    // external script from its first line.
    bool evaluateScript();
    // The parser read the end tag on `line`: the text starts as many lines
    // before as it holds line breaks.
    void setEndTagLine(int32_t line);

    bool isLoaded() const { return m_loaded; }

private:
    XPString m_href;
    bool m_loaded = false;
    XPString m_content;
    URLTextDownload m_download;
    // The document's line the text starts on; 0 when the parser did not
    // read the element.
    int32_t m_textLine = 0;
};

#endif // SVG_SCRIPT_ELEMENT_IMPL_H
