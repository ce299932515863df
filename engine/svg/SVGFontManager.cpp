#include "SVGFontManager.h"

#include "SVGDocument.h"

void SVGFontManager::markForUpdate()
{
    m_faces.clear();
    m_upToDate = false;
}

void SVGFontManager::addFontFace(const XPString& family, const SVGFontProperties& properties,
                                 const XPString& url, const XPString& localName,
                                 SVGElementImpl* fontElement)
{
    m_faces.push_back(SVGFontFace{family, properties, url, localName, fontElement});
}

const std::vector<SVGFontFace>& SVGFontManager::getFontFaces()
{
    if (!m_upToDate) {
        m_faces.clear();
        // Before the build, so that a build that looks faces up does not
        // start another.
        m_upToDate = true;
        if (m_document)
            m_document->collectFontFaces();
    }
    return m_faces;
}
