/*
 * Turns the attributes of one transfer function element into a table that maps each input byte to
 * an output byte. The constructor fixes the channel from the element's name, while type, stops and
 * coefficients are read from the trait list at every call, so a table reflects the values of the
 * moment it is built. buildTransferTable picks the curve by the type's number and works on a scale
 * of 0 to 1; except for the identity, results pass through storeValue, which clamps and rounds
 * them.
 */
#include "SVGfeFuncElementImpl.h"

#include <cfloat>
#include <cmath>

#include "SVGDrawDocument.h"
#include "SVGFilterAtoms.h"
#include "SVGFilterTraitValues.h"
#include "XPAtom.h"

namespace {

int channelOfName(const XPString& name)
{
    switch (XPAtom::stringID(name)) {
    case kFilterAtomFeFuncR:
        return SVGfeFuncElementImpl::kRedChannel;
    case kFilterAtomFeFuncG:
        return SVGfeFuncElementImpl::kGreenChannel;
    case kFilterAtomFeFuncB:
        return SVGfeFuncElementImpl::kBlueChannel;
    case kFilterAtomFeFuncA:
        return SVGfeFuncElementImpl::kAlphaChannel;
    default:
        return SVGfeFuncElementImpl::kNoChannel;
    }
}

// A function value as a byte: at most 0 gives 0, at least 1 gives 255,
// otherwise rounded. A NaN counts as beyond 1.
unsigned char storeValue(long double value)
{
    if (value <= 0)
        return 0;
    // Written as a negation because every comparison with a NaN is false: it ends here and never
    // reaches the cast, which is undefined for it.
    if (!(value < 1))
        return 255;
    // Below 1 the sum stays under 255.5, so the cast fits a byte; 0.25 gives 63.75 + 0.5 = 64.25,
    // stored as 64.
    return static_cast<unsigned char>(value * 255 + 0.5L);
}

} // namespace

SVGfeFuncElementImpl::SVGfeFuncElementImpl(const SVGElementArguments& arguments)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
    , m_channel(channelOfName(arguments.name))
{
    setAndParseAllowedPresentationAttributes(0);
}

void SVGfeFuncElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
}

int SVGfeFuncElementImpl::getTransferType() const
{
    return filtertraits::keyword(*this, kFilterAtomType);
}

const SVGObjectArray<float>* SVGfeFuncElementImpl::getTableStops() const
{
    return filtertraits::numberList(*this, kFilterAtomTableValues);
}

float SVGfeFuncElementImpl::getYIntercept() const
{
    return filtertraits::number(*this, kFilterAtomIntercept, 0);
}

float SVGfeFuncElementImpl::getSlope() const
{
    // The fallback 1, with 0 for the intercept, makes a linear function without either trait the
    // identity line.
    return filtertraits::number(*this, kFilterAtomSlope, 1);
}

float SVGfeFuncElementImpl::getAmplitude() const
{
    return filtertraits::number(*this, kFilterAtomAmplitude, 0);
}

float SVGfeFuncElementImpl::getExponent() const
{
    return filtertraits::number(*this, kFilterAtomExponent, 0);
}

float SVGfeFuncElementImpl::getOffset() const
{
    return filtertraits::number(*this, kFilterAtomOffset, 0);
}

bool SVGfeFuncElementImpl::buildTransferTable(unsigned char (&table)[256]) const
{
    const SVGObjectArray<float>* stops = getTableStops();
    // A missing list and an empty one both count as 0 stops.
    const uint32_t n = stops ? stops->getCount() : 0;
    switch (getTransferType()) {
    case kIdentity:
        for (int i = 0; i < 256; ++i)
            table[i] = static_cast<unsigned char>(i);
        return true;
    case kTable: {
        // Must precede n - 1, which is unsigned and would wrap for an empty list.
        if (n == 0)
            return false;
        // The n stops bound n - 1 segments, and input 255 lands on the last stop. With stops 0, 1,
        // 0 the step is 2/255, so input 51 gives b = 0.4, k = 0 and the value 0.4, stored as 102.
        // A single stop gives step 0 and a constant table.
        const long double step = (n - 1) / 255.0L;
        for (int i = 0; i < 256; ++i) {
            const long double b = step * i;
            uint32_t k = static_cast<uint32_t>(b);
            // Rounding must not carry the last entry past the list.
            if (k > n - 1)
                k = n - 1;
            long double value = (*stops)[k];
            // Interpolates only between two stops; the second test keeps k + 1 inside the list.
            if (b != k && k + 1 < n)
                value += (b - k) * ((long double)(*stops)[k + 1] - (*stops)[k]);
            table[i] = storeValue(value);
        }
        return true;
    }
    case kDiscrete: {
        if (n == 0)
            return false;
        // The factor is 1/256, not 1/255: each stop gets an equal band of inputs. With 4 stops,
        // inputs 0 to 63 take stop 0, 64 to 127 stop 1, and 255 (3.98) stop 3.
        const float scale = float(n) * 0.00390625f;
        for (int i = 0; i < 256; ++i) {
            uint32_t k = static_cast<uint32_t>(i * scale);
            if (k > n - 1)
                k = n - 1;
            table[i] = storeValue((*stops)[k]);
        }
        return true;
    }
    case kLinear: {
        // Entry i is intercept + slope * i / 255, reached by repeated addition. Slope 0.5 and
        // intercept 0.25 give 0.446 at input 100, stored as 114.
        const double step = double(getSlope()) / 255;
        double value = getYIntercept();
        for (int i = 0; i < 256; ++i, value += step)
            table[i] = storeValue(value);
        return true;
    }
    case kGamma: {
        const double amplitude = getAmplitude();
        const double exponent = getExponent();
        const float offset = getOffset();
        for (int i = 0; i < 256; ++i) {
            // pow(0, 0) is 1, so exponent 0 gives amplitude + offset even at input 0. A negative
            // exponent makes input 0 infinite, which storeValue clamps by its sign.
            const double product = amplitude * std::pow(i / 255.0, exponent);
            double sum = product + offset;
            // The sum in single precision, where that can hold it.
            if (std::fabs(sum) <= FLT_MAX)
                sum = float(sum);
            table[i] = storeValue(sum);
        }
        return true;
    }
    default:
        return false;
    }
}
