/*
 * Turns a pattern into a repeating tile and makes it the port's paint. InstallPaintServer drives
 * the work: it tries the painted element's cached paint, then gathers values along the reference
 * chain, computes the tile and content matrix, and draws or reuses the tile. A failure on the way
 * returns false, so the caller can fall back. draw is a separate route that reports only the
 * pattern's own attributes to an importing port, without following the chain.
 */
#include "SVGDrawPatternElement.h"

#include "CParentLink.h"
#include "DrawUtils.h"
#include "ReentryMark.h"
#include "SVGDescentGuard.h"
#include "SVGDrawDocument.h"
#include "SVGHrefChain.h"
#include "SVGReferenceAtoms.h"
#include "SavedPortMatrix.h"

namespace {

const int kSkipSubtree = 2;
// The order matters: draw takes even positions as horizontal and odd ones as vertical, and
// getPatternInheritedValues pairs each position with x, y, width and height.
const int kLengthAtoms[] = {kRefAtomX, kRefAtomY, kRefAtomWidth, kRefAtomHeight};

// Limits the reference chain to patterns, which the static_cast in getPatternInheritedValues
// depends on.
bool isPattern(const SVGElementImpl& element)
{
    return dynamic_cast<const SVGDrawPatternElement*>(&element) != nullptr;
}

const void* ownValue(const SVGElementImpl& element, int atom)
{
    return element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
}

int32_t unitsOf(const SVGElementImpl& element, int atom)
{
    const void* value = ownValue(element, atom);
    // 0 equals kUnitsUnspecified, so a missing attribute lets the chain walk go on looking.
    return value ? *static_cast<const int32_t*>(value) : 0;
}

bool hasElementChild(const XPNode& node)
{
    for (XPNode* child = node.getXPFirstChild(); child; child = child->getXPNextSibling()) {
        // Text and comments do not count, so a pattern holding only white space still takes its
        // content from the chain.
        if (child->getNodeType() == ELEMENT_NODE)
            return true;
    }
    return false;
}

// The tile's side in objectBoundingBox units: numbers and percentages are
// fractions of the box; other units give the default.
float boxFraction(const SVGLength& length, float fallback)
{
    if (length.unit == kSVGLengthUserUnits)
        return length.value;
    // A percentage is stored as written: 25% holds 25 and becomes 0.25, the same as the plain
    // number 0.25.
    if (length.unit == kSVGLengthPercentage)
        return length.value * 0.01f;
    return fallback;
}

} // namespace

SVGDrawPatternElement::SVGDrawPatternElement(const SVGElementArguments& arguments)
    : SVGDrawContainerElement(arguments, 0x3fff)
{
    setFlags(kNonRendering);
}

// m_drawingTile is not copied, so a copy made while the source draws its tile can still be
// installed.
SVGDrawPatternElement::SVGDrawPatternElement(const SVGDrawPatternElement& other)
    : SVGDrawContainerElement(other), SVGDrawPaintServer()
{
}

void SVGDrawPatternElement::setElementChanged(bool changed, bool notifyParent)
{
    containerSetElementChanged(changed, notifyParent, this, false);
}

SVGLayout SVGDrawPatternElement::doLayout(SVGPort*, ChangedAreas*, ValuesBlockSelector, bool,
                                          SVGLayoutStatusValue)
{
    resetBranchBoundsDevAndMarkUnchanged(this, true);
    return SVGLayout::tightEmptyLayout;
}

void SVGDrawPatternElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    // Comes before the import test, so the change state is cleared on ports that skip the rest as
    // well.
    if (elementChanged())
        resetBranchBoundsDevAndMarkUnchanged(this, true);
    if (!port->isImport())
        return;
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    float lengths[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto* length = static_cast<const SVGLength*>(ownValue(*this, kLengthAtoms[i]));
        lengths[i] = length ? convertSVGLength(port, link, *length,
                                               i % 2 == 0 ? SVGPort::kLengthHorizontal
                                                          : SVGPort::kLengthVertical)
                            : 0;
    }
    const auto* transform = static_cast<const SVGMatrix*>(
        getTraitList().getTraitValuePtr(kAnimatedValues, kRefAtomPatternTransform, false));
    const auto* viewBox = static_cast<const SVGRectangle*>(ownValue(*this, kRefAtomViewBox));
    const auto* fit = static_cast<const int32_t*>(ownValue(*this, kRefAtomPreserveAspectRatio));
    const SVGMatrix matrix = transform ? *transform : SVGMatrix::identity;
    // On kSkipSubtree the content is not drawn and endPatternElement is not called.
    if (port->beginPatternElement(
            this, static_cast<SVGPatternUnits>(unitsOf(*this, kRefAtomPatternUnits)), lengths[0],
            lengths[1], lengths[2], lengths[3], matrix,
            static_cast<SVGPatternUnits>(unitsOf(*this, kRefAtomPatternContentUnits)),
            viewBox ? *viewBox : SVGRectangle{0, 0, 0, 0},
            static_cast<SVGPreserveAspectRatioAlign>(fit ? fit[0] : 5),
            static_cast<SVGMeetMode>(fit ? fit[1] : 0))
        == kSkipSubtree)
        return;
    const SVGRectangle empty{0, 0, 0, 0};
    port->beginPattern(matrix, empty, empty);
    const SVGInt16Rect clip = port->getClipRectInOriginalDeviceCoords();
    DrawUtils::groupDraw(port, block, this, &clip);
    // No cache is passed and the result is dropped: unlike drawTile, this route records no paint
    // for a painted element.
    port->endPattern(nullptr);
    port->endPatternElement();
}

void SVGDrawPatternElement::getPatternInheritedValues(ChainValues& values) const
{
    SVGLength* lengths[] = {&values.x, &values.y, &values.width, &values.height};
    // The last member sets isDefault, which marks a length as still open. The walk below
    // overwrites it until a pattern supplies one whose isDefault is not set.
    for (SVGLength* length : lengths)
        *length = SVGLength{0, kSVGLengthUserUnits, 1};
    bool transformFound = false;
    for (SVGHrefChain chain(this, &isPattern); chain.current(); chain.advance()) {
        auto* pattern = const_cast<SVGDrawPatternElement*>(
            static_cast<const SVGDrawPatternElement*>(chain.current()));
        // The first pattern with element children wins. If the last in the chain has none either,
        // the content is this pattern itself, which then draws an empty tile.
        if (!values.content) {
            if (hasElementChild(*pattern))
                values.content = pattern;
            else if (chain.isLast())
                values.content = const_cast<SVGDrawPatternElement*>(this);
        }
        for (int i = 0; i < 4; ++i) {
            if (!lengths[i]->isDefault)
                continue;
            if (const void* own = ownValue(*pattern, kLengthAtoms[i]))
                *lengths[i] = *static_cast<const SVGLength*>(own);
        }
        // A separate flag is needed because identity is also a value a pattern can give, and it
        // must end the search like any other.
        if (!transformFound) {
            if (const void* transform = pattern->getTraitList().getTraitValuePtr(
                    kAnimatedValues, kRefAtomPatternTransform, false)) {
                values.transform = *static_cast<const SVGMatrix*>(transform);
                transformFound = true;
            }
        }
        // With 0 here, 1 on the next pattern and 2 on the one after, the result is 1: the walk
        // stops asking once a value is set.
        if (values.units == kUnitsUnspecified)
            values.units = unitsOf(*pattern, kRefAtomPatternUnits);
        if (values.contentUnits == kUnitsUnspecified)
            values.contentUnits = unitsOf(*pattern, kRefAtomPatternContentUnits);
        if (!values.hasViewBox) {
            if (const void* viewBox = ownValue(*pattern, kRefAtomViewBox)) {
                values.viewBox = *static_cast<const SVGRectangle*>(viewBox);
                // A viewBox without a positive width and height does not count, and the search
                // continues. values.viewBox may then still hold the rejected rectangle, so test
                // hasViewBox before using it.
                values.hasViewBox = values.viewBox.width > 0 && values.viewBox.height > 0;
            }
        }
    }
    // The defaults wait until the walk is over; set earlier, they would hide values given further
    // along the chain.
    if (values.units == kUnitsUnspecified)
        values.units = kObjectBoundingBox;
    if (values.contentUnits == kUnitsUnspecified)
        values.contentUnits = kUserSpaceOnUse;
}

bool SVGDrawPatternElement::computeTile(SVGPort* port, const ChainValues& values,
                                        const SVGRectangle& box, SVGMatrix& content,
                                        SVGRectangle& tile) const
{
    if (values.units == kUserSpaceOnUse) {
        const auto side = [&](const SVGLength& length, SVGPort::LengthType type) {
            return length.unit == kSVGLengthUserUnits
                ? length.value
                : convertSVGLengthUnits(port, nullptr, length, type);
        };
        tile = SVGRectangle{side(values.x, SVGPort::kLengthHorizontal),
                            side(values.y, SVGPort::kLengthVertical),
                            side(values.width, SVGPort::kLengthHorizontal),
                            side(values.height, SVGPort::kLengthVertical)};
    } else {
        // The fallback of 1 is for lengths in other units. A width that no pattern gave is 0 in
        // user units, so it stays 0 and the tile is rejected below.
        tile = SVGRectangle{boxFraction(values.x, 0), boxFraction(values.y, 0),
                            boxFraction(values.width, 1), boxFraction(values.height, 1)};
    }
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes.
    if (!(tile.width > 0) || !(tile.height > 0))
        return false;
    // Does nothing for userSpaceOnUse. For a box at 10,20 of 100 by 50, a tile of 0.1, 0, 0.5, 0.5
    // becomes 20, 20, 50, 25.
    const auto toUserSpace = [&] {
        if (values.units == kObjectBoundingBox)
            tile = SVGRectangle{box.width * tile.x + box.x, box.height * tile.y + box.y,
                                tile.width * box.width, tile.height * box.height};
    };
    // A viewBox takes precedence over the content units, which are not looked at in this branch.
    if (values.hasViewBox) {
        toUserSpace();
        const auto* fit = static_cast<const int32_t*>(ownValue(*this, kRefAtomPreserveAspectRatio));
        DrawUtils::computeAlignAndMeetTransform(content, tile, values.viewBox, 1.0f,
                                                fit ? fit[0] : 5, fit ? fit[1] : 0);
        // Maps the tile back through the content matrix, since the tile is expressed in content
        // space. A 100 by 100 tile at the origin with a viewBox of 0 0 10 10 gives a scale of 10
        // and a tile of 10 by 10.
        tile = SVGRectangle{(tile.x - content.e) / content.a, (tile.y - content.f) / content.d,
                            tile.width / content.a, tile.height / content.d};
    } else if (values.contentUnits == kObjectBoundingBox) {
        // Brings a user space tile to fractions of the box, so the matrix below serves both units.
        // With the box at 10,20 of 100 by 50, a tile at 60,20 of 50 by 25 becomes 0.5, 0, 0.5,
        // 0.5, and the matrix origin comes out at 60,20 again. InstallPaintServer has already
        // refused an empty box for this case, so the divisions have a nonzero divisor.
        if (values.units == kUserSpaceOnUse)
            tile = SVGRectangle{(tile.x - box.x) / box.width, (tile.y - box.y) / box.height,
                                tile.width / box.width, tile.height / box.height};
        content = SVGMatrix{box.width, 0, 0, box.height, box.width * tile.x + box.x,
                            box.height * tile.y + box.y};
        // The origin now lives in the matrix; left in the tile as well, it would be applied twice.
        tile.x = tile.y = 0;
    } else {
        toUserSpace();
        content = SVGMatrix{1, 0, 0, 1, tile.x, tile.y};
        tile.x = tile.y = 0;
    }
    // The pattern's own transform places the pattern space in user space.
    content.concatRight(values.transform);
    // Tested again because the sizes may have been rescaled since the first test.
    return tile.width > 0 && tile.height > 0;
}

bool SVGDrawPatternElement::InstallPaintServer(const SVGElementImpl& painted, SVGPort* port,
                                               bool fill)
{
    if (!port)
        return false;
    // A cached paint needs no tile drawn, so it is tried before the reentry mark and the depth
    // guard.
    if (painted.InstallCachedPaintServer(port, fill))
        return true;
    // Reached again while its own tile is drawn (its content paints with
    // it), or nested too deep: no paint.
    const ReentryMark mark(m_drawingTile);
    // Both objects live until the function returns, so they still hold while drawTile draws the
    // content.
    const SVGDescentGuard guard;
    if (!mark.taken() || !guard.allowed())
        return false;

    ChainValues values;
    getPatternInheritedValues(values);
    const SavedPortMatrix matrix(port);
    SVGRectangle box{0, 0, 0, 0};
    // The box is fetched only when some unit depends on it. A horizontal line, whose box has no
    // height, therefore gets no paint from box units but can still be painted by a pattern wholly
    // in user space.
    if (values.units == kObjectBoundingBox
        || (!values.hasViewBox && values.contentUnits == kObjectBoundingBox)) {
        if (!painted.getUserSpaceUnclippedBBox(port, box, kAnimatedValues) || !(box.width > 0)
            || !(box.height > 0))
            return false;
    }
    SVGMatrix content = SVGMatrix::identity;
    SVGRectangle tile{0, 0, 0, 0};
    if (!computeTile(port, values, box, content, tile))
        return false;
    return drawTile(painted, port, fill, values, content, tile);
}

bool SVGDrawPatternElement::drawTile(const SVGElementImpl& painted, SVGPort* port, bool fill,
                                     const ChainValues& values, const SVGMatrix& content,
                                     const SVGRectangle& tile)
{
    const XPString id = getId();
    // A port that accepts the pattern by its id ends the work here: no tile is drawn and no cache
    // key is recorded. A pattern without an id skips the attempt.
    if (!id.empty() && port->SetPattern(id.c_str(), content, tile, tile))
        return true;
    SVGCacheKey reused = SVGCacheKey::kNone;
    if (port->reusePatternTile(this, content, tile, painted.getSVGCache(), reused)) {
        recordInstalledPaint(painted, reused, port, fill);
        return true;
    }
    // Taken before beginPattern so that a failure can be told apart: an unchanged count means the
    // budget did not refuse the tile, and only then is the memory message shown.
    const uint32_t refused = port->imageBudget().refusals();
    SVGPort* tilePort = port->beginPattern(content, tile, tile);
    if (!tilePort) {
        // A tile past the budget is left out, which the drawing reports.
        if (port->imageBudget().refusals() == refused)
            showOutOfMemoryMessage();
        return false;
    }
    {
        // The content inherits from the pattern's own ancestors; its
        // draw-tree parent is the painted element.
        const CParentLink paintedLink{const_cast<SVGElementImpl*>(&painted), port, nullptr};
        // The port is given the address of a local, so the links must be cleared again before this
        // block ends.
        tilePort->setParentLinks(&paintedLink, nullptr);
        tilePort->GSave();
        // The content may belong to another pattern in the chain; null means this one.
        containerDraw(tilePort, values.content ? values.content : this, kAnimatedValues,
                      port->isImport());
        tilePort->GRestore();
        tilePort->setParentLinks(nullptr, nullptr);
    }
    port->keepPatternTile(this);
    // The tile must be ended first, because that yields the key to record. With kNone nothing is
    // recorded, yet the paint still counts as installed.
    recordInstalledPaint(painted, port->endPattern(painted.getSVGCache()), port, fill);
    return true;
}
