// The element base's converters of colours and paints: keywords, rgb()
// and hexadecimal colours, none and currentColor, ICC colours and paint
// servers with their fallback colour.
#include "SVGElementImpl.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "CSSFunctionValues.h"
#include "CSSPrimitiveValue.h"
#include "CSSValue.h"
#include "SVGColor.h"
#include "SVGColorMgr.h"
#include "SVGDocument.h"
#include "SVGICCColor.h"
#include "SVGPaint.h"
#include "SVGRGBAQuad.h"
#include "XPStringUtils.h"

namespace {

const float kLargestComponent = 255;

// Whether the text is the word: its length rules most texts out before
// any character is compared.
template <size_t N>
bool isWord(const XPString& text, const char (&word)[N])
{
    return text.length() == N - 1 && std::memcmp(text.c_str(), word, N - 1) == 0;
}

float withinComponentRange(float value)
{
    if (!(value > 0))
        return 0;
    return value < kLargestComponent ? value : kLargestComponent;
}

// A component of rgb(): a number as it is, a percentage of 255, anything
// else 0; within 0 to 255.
float componentOf(const CSSValue* component)
{
    float value = 0;
    switch (component ? component->getPrimitiveType() : 0) {
    case CSS_NUMBER:
        value = component->getFloatValue(CSS_NUMBER);
        break;
    case CSS_PERCENTAGE:
        // As a number a percentage is its hundredth.
        value = component->getFloatValue(CSS_NUMBER) * kLargestComponent;
        break;
    default:
        break;
    }
    return withinComponentRange(value);
}

unsigned char roundedComponent(float value)
{
    return static_cast<unsigned char>(value + 0.5f);
}

} // namespace

void SVGElementImpl::getRGBFloatsFromCSSRGBColor(const CSSRGBColor* color, float* r, float* g,
                                                 float* b)
{
    // A colour still held as numbers is read without making its argument
    // values; each number reads as a number argument would.
    if (color && color->getNumbers(*r, *g, *b)) {
        *r = withinComponentRange(XPStringUtils::narrowToFloat(*r));
        *g = withinComponentRange(XPStringUtils::narrowToFloat(*g));
        *b = withinComponentRange(XPStringUtils::narrowToFloat(*b));
        return;
    }
    *r = componentOf(color ? color->getRed() : nullptr);
    *g = componentOf(color ? color->getGreen() : nullptr);
    *b = componentOf(color ? color->getBlue() : nullptr);
}

bool SVGElementImpl::getSVGRGBAQuadFromCSSValue(const CSSValue& value, SVGRGBAQuad* out)
{
    const CSSValue* item = value.item(0);
    switch (item ? item->getPrimitiveType() : 0) {
    case CSS_IDENT: {
        XPString keyword = item->getStringValue();
        XPStringUtils::tolower(keyword);
        return !keyword.empty() && SVGRGBAQuad::decode(keyword, out);
    }
    case CSS_RGBCOLOR: {
        float red = 0;
        float green = 0;
        float blue = 0;
        // Bytes still waiting in the value are the numbers the colour
        // object would give: reading them makes no object.
        if (!item->peekRGBNumbers(red, green, blue))
            getRGBFloatsFromCSSRGBColor(item->getRGBColorValue(), &red, &green, &blue);
        *out = SVGRGBAQuad{roundedComponent(red), roundedComponent(green), roundedComponent(blue),
                           255};
        return true;
    }
    default:
        return false;
    }
}

bool SVGElementImpl::getSVGColorFromCSSValue(const CSSValue& value, SVGColor* out) const
{
    const CSSValue* item = value.item(0);
    switch (item ? item->getPrimitiveType() : 0) {
    case CSS_IDENT: {
        XPString keyword = item->getStringValue();
        XPStringUtils::tolower(keyword);
        // Compared with the words in place: a string made for each word
        // costs more than the comparison.
        if (isWord(keyword, "none")) {
            out->setNone();
            return true;
        }
        if (isWord(keyword, "currentcolor")) {
            out->setCurrent();
            return true;
        }
        SVGRGBAQuad quad;
        if (keyword.empty() || isWord(keyword, "background")
            || !SVGRGBAQuad::decode(keyword, &quad))
            return false;
        out->setRGB(quad.r, quad.g, quad.b);
        break;
    }
    case CSS_RGBCOLOR: {
        float red = 0;
        float green = 0;
        float blue = 0;
        // Bytes still waiting in the value are the numbers the colour
        // object would give: reading them makes no object.
        if (!item->peekRGBNumbers(red, green, blue))
            getRGBFloatsFromCSSRGBColor(item->getRGBColorValue(), &red, &green, &blue);
        out->setRGB(roundedComponent(red), roundedComponent(green), roundedComponent(blue));
        break;
    }
    default:
        return false;
    }
    if (value.getLength() == 1)
        return true;

    // An ICC colour after the sRGB one.
    SVGColorMgrReference manager;
    if (!manager.get())
        return false;
    if (manager.get()->CMSDisabled())
        return true;
    const CSSValue* iccValue = value.item(1);
    const bool isICC = iccValue && iccValue->getPrimitiveType() == CSS_ICC_COLOR;
    const CSSValue* parameters = isICC ? iccValue->getICCColorParameters() : nullptr;
    const unsigned long parameterCount = parameters ? parameters->getLength() : 0;
    if (parameterCount < 2 || parameterCount - 1 > 0xFFFF)
        return false;
    const CSSValue* nameValue = parameters->item(0);
    const unsigned short nameType = nameValue ? nameValue->getPrimitiveType() : 0;
    if (nameType != CSS_IDENT && nameType != CSS_STRING)
        return false;
    XPString name = nameValue->getStringValue();
    XPString profileName;
    XPString url;
    XPString localName;
    XPString intent;
    bool documentNamesProfile = false;
    if (const SVGDocument* document = getSVGOwnerDocument()) {
        documentNamesProfile = document->getColorProfileSRC(name, profileName, url, localName);
        intent = document->getColorProfileIntent(name);
    }
    if (intent.empty())
        intent = "default";
    // sRGB needs no profile of the document's: it is the manager's own
    // default space, known by that name from here on.
    if (!documentNamesProfile && name == "sRGB" && !manager.get()->GetCSByTag(name, true)) {
        if (SVGColorSpace* space = manager.get()->GetDefaultColorSpace(true))
            manager.get()->AddCSByTag(name, space);
    }
    const auto components = static_cast<unsigned short>(parameterCount - 1);
    // The element waits for a profile still downloading as for any other
    // external resource.
    auto* observer = const_cast<SVGElementImpl*>(this);
    std::unique_ptr<SVGICCColor> icc(
        new SVGICCColor(getSVGContext(), url, name, components, intent, localName, observer));
    for (unsigned long i = 1; i < parameterCount; ++i) {
        const CSSValue* component = parameters->item(i);
        if (!component || component->getPrimitiveType() != CSS_NUMBER)
            return false;
        icc->setComponent(unsigned(i - 1), component->getFloatValue(CSS_NUMBER));
    }
    out->setICC(icc.release());
    return true;
}

bool SVGElementImpl::getSVGPaintFromCSSValue(const CSSValue& value, SVGPaint* out) const
{
    out->setToUnknown();
    const CSSValue* first = value.item(0);
    const bool uriFirst = (value.isListValue() || value.getPrimitiveType() == CSS_URI) && first
                          && first->getPrimitiveType() == CSS_URI;
    if (!uriFirst)
        return getSVGColorFromCSSValue(value, out);
    const XPString server = first->getStringValue();
    if (!server.empty())
        out->setPaintServer(server);
    const unsigned long count = value.getLength();
    if (count == 1)
        return true;
    // The rest of the list is the colour drawn when the server cannot be.
    std::unique_ptr<CSSValue, void (*)(CSSValue*)> fallback(value.createSubList(1, count - 1),
                                                            &CSSValue::deleteSubList);
    SVGColor color;
    if (!getSVGColorFromCSSValue(*fallback, &color))
        return false;
    *out = color;
    if (!server.empty())
        out->setPaintServer(server);
    return true;
}
