// The processing instructions an SVG document gives classes of their own.
// Stand-ins until style sheets from processing instructions and the
// options instruction exist: they keep their data and act on nothing.
#ifndef SVG_PROCESSING_INSTRUCTIONS_H
#define SVG_PROCESSING_INSTRUCTIONS_H

#include "XPProcessingInstruction.h"

// <?xml-stylesheet href="..." type="text/css"?>: its data is read as
// pseudo-attributes.
class SVGXMLStyleSheetPIImpl : public XPProcessingInstruction {
public:
    SVGXMLStyleSheetPIImpl(XPDocument* document, const XPString& target, const XPString& data);
    SVGXMLStyleSheetPIImpl(const SVGXMLStyleSheetPIImpl& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGXMLStyleSheetPIImpl(*this); }
    // Stores the data and reads its pseudo-attributes again.
    void setData(const XPString& data) override;
};

// <?KelvoVistane ...?>: a free-form option string.
class SVGKelvoVistanePIImpl : public XPProcessingInstruction {
public:
    using XPProcessingInstruction::XPProcessingInstruction;
    SVGKelvoVistanePIImpl(const SVGKelvoVistanePIImpl& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGKelvoVistanePIImpl(*this); }
};

#endif // SVG_PROCESSING_INSTRUCTIONS_H
