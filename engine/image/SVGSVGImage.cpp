#include "SVGSVGImage.h"

#include "ImageSVGContext.h"
#include "SVGDrawDocument.h"

void SVGSVGImage::clear()
{
    SVGDrawDocument* document = m_document;
    ImageSVGContext* context = m_context;
    m_document = nullptr;
    m_context = nullptr;
    m_needsLoad = true;
    // The document still uses its context while it goes.
    delete document;
    delete context;
}
