// <?xml-stylesheet href="..." type="text/css"?> in a document's prolog: the
// external style sheet it names is fetched and becomes one of the
// document's sheets for as long as the instruction stays there. The
// instruction owns the sheet. Its data is read as pseudo-attributes.
#ifndef SVG_XML_STYLE_SHEET_PI_IMPL_H
#define SVG_XML_STYLE_SHEET_PI_IMPL_H

#include "Changeable.h"
#include "URLTextDownload.h"
#include "XPProcessingInstruction.h"

class SVGDocument;
class StyleSheet;

class SVGXMLStyleSheetPIImpl : public XPProcessingInstruction,
                               public Changeable,
                               public StringContentRecipient {
public:
    SVGXMLStyleSheetPIImpl(XPDocument* document, const XPString& target, const XPString& data);
    // No sheet and no transfer: the copy loads its own when it is placed.
    SVGXMLStyleSheetPIImpl(const SVGXMLStyleSheetPIImpl& other);
    // A transfer still running is cancelled (the document stops waiting
    // for it); the sheet is deleted.
    ~SVGXMLStyleSheetPIImpl() override;

    XPNode* cloneNodeShallow() const override { return new SVGXMLStyleSheetPIImpl(*this); }
    void OnInsertionInDocument() override;
    // The sheet leaves the document, which recascades unless it is going;
    // a transfer still running ends as a failed one would.
    void OnRemovalFromDocument() override;
    // Reads the pseudo-attributes again; an instruction of the prolog
    // then drops its transfer and its sheet, loads what the new data
    // names and has the document recascade.
    void setData(const XPString& data) override;

    // The target is "xml-stylesheet" and the instruction lies in the
    // prolog: a child of its document with no element before it.
    virtual bool isXMLStyleSheetPI() const;
    virtual XPString getHRef() const;
    virtual XPString getType() const;
    virtual XPString getTitle() const;
    virtual XPString getMedia() const;
    virtual XPString getCharset() const;
    // "alternate" is exactly "yes".
    virtual bool isAlternate() const;
    virtual StyleSheet* getStyleSheet() const { return m_sheet; }

    // A complete transfer's text becomes the sheet and the document
    // recascades; a failed one applies nothing. Either way the document
    // stops waiting for it.
    void transferComplete(const XPString& text, const XPString& contentType, const XPString& url,
                          bool ok) override;

    void childElementChanged(const SVGInt16Rect& area) override;
    void setElementChanged(bool changed, bool) override { m_changed = changed; }
    bool elementChanged() const override { return m_changed; }

private:
    SVGDocument* getSVGOwnerDocument() const;
    // For a "text/css" instruction with an href: through the URL manager
    // the sheet is there when its URL is (else the document waits for it
    // unless it failed); without one the sheet is fetched.
    void loadStyleSheet();
    // The sheet leaves the document's list (and stays here).
    void unloadStyleSheet(bool noRecascade);
    // The sheet becomes this one (null: none); the earlier one leaves the
    // document's list and is deleted.
    void replaceStyleSheet(StyleSheet* sheet);
    StyleSheet* m_sheet = nullptr;
    URLTextDownload m_download;
    bool m_changed = true;
};

#endif // SVG_XML_STYLE_SHEET_PI_IMPL_H
