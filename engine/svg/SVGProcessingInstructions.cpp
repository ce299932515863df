/*
 * Reads the style sheet instruction's pseudo-attributes at construction and again in setData,
 * there only after the base has stored the new data.
 */
#include "SVGProcessingInstructions.h"

SVGXMLStyleSheetPIImpl::SVGXMLStyleSheetPIImpl(XPDocument* document, const XPString& target,
                                               const XPString& data)
    : XPProcessingInstruction(document, target, data)
{
    computePseudoAttributeValues();
}

void SVGXMLStyleSheetPIImpl::setData(const XPString& data)
{
    XPProcessingInstruction::setData(data);
    computePseudoAttributeValues();
}
