#include "SVGDocument.h"

#include "SVGContext.h"

SVGDocument::SVGDocument(SVGContext* context)
    : XPDocument(context)
    , m_svgContext(context)
{
}

SVGDocument::~SVGDocument() = default;
