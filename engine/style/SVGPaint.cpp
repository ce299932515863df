#include "SVGPaint.h"

#include "CSSOwnedString.h"
#include "XPAtom.h"

SVGPaint::SVGPaint(const SVGPaint& other)
    : SVGColor(other)
{
    if (other.m_server != nullptr)
        m_server = CSSNewString(*other.m_server);
}

SVGPaint::~SVGPaint()
{
    clearPaintServer();
}

void SVGPaint::assignPaint(const SVGPaint& other)
{
    XPString* server = other.m_server ? CSSNewString(*other.m_server) : nullptr;
    clearPaintServer();
    m_server = server;
    SVGColor::operator=(other);
}

SVGPaint& SVGPaint::operator=(const SVGPaint& other)
{
    if (this != &other)
        assignPaint(other);
    return *this;
}

SVGPaint& SVGPaint::operator=(const SVGColor& other)
{
    if (this == &other)
        return *this;
    if (const SVGPaint* paint = dynamic_cast<const SVGPaint*>(&other)) {
        assignPaint(*paint);
        return *this;
    }
    clearPaintServer();
    SVGColor::operator=(other);
    return *this;
}

CSSValue* SVGPaint::createCSSValueRepresentation() const
{
    if (hasPaintServer())
        return nullptr;
    return SVGColor::createCSSValueRepresentation();
}

bool SVGPaint::operator!=(const SVGPaint& other) const
{
    if (hasPaintServer())
        return !(other.hasPaintServer() && *m_server == *other.m_server);
    return SVGColor::operator!=(other);
}

void SVGPaint::setPaintServer(const XPString& uri)
{
    XPString* server = CSSNewString(uri);
    clearPaintServer();
    m_server = server;
    setType(kPaintServer);
}

void SVGPaint::clearPaintServer()
{
    CSSDeleteString(m_server);
    m_server = nullptr;
}

void SVGPaint::setToNone()
{
    clearPaintServer();
    resetType(kNone);
}

void SVGPaint::setToCurrentColor()
{
    clearPaintServer();
    resetType(kCurrentColor);
}

void SVGPaint::setToUnknown()
{
    setToZero();
    clearPaintServer();
    resetType(kUnknown);
}

XPString SVGPaint::getPaintServer() const
{
    return hasPaintServer() ? *m_server : XPString();
}

const XPString& SVGPaint::getPaintServerReference() const
{
    return hasPaintServer() ? *m_server : XPAtom::atom(0);
}
