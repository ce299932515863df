/*
 * Finds, adds and copies the font records of a draw record, and works out their em sizes. Records
 * are named by index, with -1 for none. find matches the request fields that append stored, while
 * records from appendCopy are marked alternate and passed over, since their font answers a
 * particular glyph and not the request.
 */
#include "SVGTextFontRecords.h"

#include <cmath>
#include <cstdlib>

#include "SVGAbstractFont.h"
#include "SVGTextDrawRecord.h"

namespace SVGTextFontRecords {

int32_t find(const SVGTextDrawRecord& record, const SVGTextFontRequest& request)
{
    for (int32_t i = 0; i < record.fontRecords.count(); ++i) {
        const SVGTextFontRecord& existing = record.fontRecords[i];
        // Sizes are compared exactly, so even a tiny change in font-size asks for a new record.
        if (!existing.alternate && existing.family == request.family && existing.size == request.size &&
            existing.sizeAdjust == request.sizeAdjust && existing.properties == request.properties)
            return i;
    }
    return -1;
}

int32_t append(SVGTextDrawRecord& record, const SVGTextFontRequest& request, SVGAbstractFont* font)
{
    const int32_t index = record.fontRecords.append();
    if (index < 0) {
        // The reference is consumed on failure as well, so the caller must not release the font
        // after either outcome.
        if (font)
            font->release();
        return -1;
    }
    SVGTextFontRecord& added = record.fontRecords[index];
    added.family = request.family;
    added.size = request.size;
    added.sizeAdjust = request.sizeAdjust;
    added.properties = request.properties;
    added.setFont(font);
    added.emHeight = emHeightFor(request.size, request.sizeAdjust, font);
    // Starts from the adjusted height, so font-size-adjust scales the width too, before any
    // stretch is applied.
    added.emWidth = added.emHeight;
    if (font) {
        added.syntheticOblique =
            request.properties.style != kSVGFontStyleNormal && font->getStyle() == kSVGFontStyleNormal;
        added.emWidth *= stretchFactor(request.properties.stretch, font->getStretch());
    }
    return index;
}

int32_t appendCopy(SVGTextDrawRecord& record, int32_t source, SVGAbstractFont* font)
{
    if (source < 0 || source >= record.fontRecords.count())
        return -1;
    const int32_t index = record.fontRecords.append();
    if (index < 0)
        return -1;
    const SVGTextFontRecord& original = record.fontRecords[source];
    SVGTextFontRecord& added = record.fontRecords[index];
    added.family = original.family;
    added.size = original.size;
    added.sizeAdjust = original.sizeAdjust;
    if (font) {
        // setFont takes over a reference, as in append; the caller keeps its own here, so the
        // record needs another.
        font->addRef();
        added.properties = font->getProperties();
    }
    added.setFont(font);
    added.alternate = true;
    added.emWidth = original.size;
    added.emHeight = emHeightFor(original.size, original.sizeAdjust, font);
    return index;
}

float emHeightFor(float size, float sizeAdjust, const SVGAbstractFont* font)
{
    // Written as a negated comparison so that NaN also counts as no adjustment.
    if (!(sizeAdjust > 0) || !font)
        return size;
    // A font without a usable x-height cannot be adjusted to one.
    const float xHeight = font->getXHeight();
    if (!(xHeight > 0) || !std::isfinite(xHeight))
        return size;
    // Size 20 with an adjustment of 0.6 and an x-height of 0.5 gives 24; a result that overflows
    // falls back to the plain size.
    const float adjusted = size * sizeAdjust / xHeight;
    return std::isfinite(adjusted) ? adjusted : size;
}

float stretchFactor(int requestedStretch, int fontStretch)
{
    static const float kFactors[] = {1.0f, 1.1f, 1.2f, 1.44f, 1.728f};
    const int difference = requestedStretch - fontStretch;
    // The limit of 4 also keeps the index inside the table. A difference of 2 gives 1.2, and -2
    // gives 1 / 1.2.
    if (difference == 0 || std::abs(difference) > 4)
        return 1.0f;
    return difference > 0 ? kFactors[difference] : 1.0f / kFactors[-difference];
}

} // namespace SVGTextFontRecords
