/*
 * Turns a glyph's path and child graphics, both in font units, into metrics, drawing and bounds.
 * fillInBBox gathers the box, advances and origins from the glyph, its font and the font-face and
 * caches them. glyphMatrix uses those origins to place the glyph at a strike, and drawGlyph and
 * getIrregularBounds both take their matrix from it, so they work in the same place. Changes to
 * the element or its children mark the cache stale; insertion, removal and changes passed on to
 * the parent also reset the font's glyph table.
 */
#include "SVGGenericGlyphElementImpl.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "CTraitList.h"
#include "ContentParentLinks.h"
#include "ElementLayoutRecord.h"
#include "PathOp.h"
#include "SVGBasePathElementImpl.h"
#include "SVGFontAtoms.h"
#include "SVGFontElementImpl.h"
#include "SVGFilterElementBase.h"
#include "SVGFontFaceElementImpl.h"
#include "SVGGlyphFills.h"
#include "SVGMatrix.h"
#include "SVGPathType.h"
#include "SVGPort.h"
#include "SVGRectangle.h"
#include "SVGStringList.h"
#include "SVGTextFillAndStroke.h"
#include "SVGUseUDirectoryEntry.h"

namespace {

// Object-model class numbers.
const int kGlyphClass = 104;
const int kMissingGlyphClass = 105;

bool isMissingGlyphName(const XPString& name)
{
    return name.compare("missing-glyph") == 0;
}

// Saves the graphics state for the scope.
class GStateScope {
public:
    explicit GStateScope(SVGPort* port) : m_port(port) { m_port->GSave(); }
    ~GStateScope() { m_port->GRestore(); }
    // A copy would restore the graphics state a second time for a single save.
    GStateScope(const GStateScope&) = delete;
    GStateScope& operator=(const GStateScope&) = delete;

private:
    SVGPort* m_port;
};

} // namespace

// The element's name alone decides the class: anything other than missing-glyph is an ordinary
// glyph.
SVGGenericGlyphElementImpl::SVGGenericGlyphElementImpl(const SVGElementArguments& arguments)
    : SVGFontElementBase(arguments,
                         isMissingGlyphName(arguments.name) ? kMissingGlyphClass : kGlyphClass,
                         0x3fff)
    , m_missing(isMissingGlyphName(arguments.name))
{
}

// Only m_missing is taken over from the other glyph. The index and the metrics keep their initial
// values, so a clone starts at index -1, outside any glyph table, and computes its own metrics
// when first asked.
SVGGenericGlyphElementImpl::SVGGenericGlyphElementImpl(const SVGGenericGlyphElementImpl& other)
    : SVGFontElementBase(other), m_missing(other.m_missing)
{
}

// A glyph without the trait gives an empty string, so callers cannot tell it from one whose text
// is given as empty.
XPString SVGGenericGlyphElementImpl::getUnicode() const
{
    const auto* text = static_cast<const XPString*>(
        getTraitList().getTraitValuePtr(kAnimatedValues, kFontAtomUnicode, false));
    return text ? *text : XPString();
}

const SVGStringList* SVGGenericGlyphElementImpl::getGlyphNames() const
{
    return static_cast<const SVGStringList*>(
        getTraitList().getTraitValuePtr(kAnimatedValues, kFontAtomGlyphName, false));
}

int32_t SVGGenericGlyphElementImpl::getArabicForm() const
{
    const auto* form = static_cast<const int32_t*>(
        getTraitList().getTraitValuePtr(kAnimatedValues, kFontAtomArabic, false));
    // Values outside 1 to 4 count as not given, so callers may rely on the range 0 to 4.
    return form && *form >= 1 && *form <= 4 ? *form : 0;
}

int32_t SVGGenericGlyphElementImpl::getOrientation() const
{
    const void* orientation =
        getTraitList().getTraitValuePtr(kAnimatedValues, kFontAtomOrientation, false);
    // Without an orientation of its own the glyph takes the vertical text orientation trait, here
    // with its default. A value outside 0 to 2 from either source becomes 0.
    if (!orientation)
        orientation = getTraitList().getTraitValueOrDefault(kAnimatedValues,
                                                            kFontAtomVertTextOrient, false);
    const int32_t value = orientation ? *static_cast<const int32_t*>(orientation) : 0;
    return value >= 0 && value <= 2 ? value : 0;
}

const SVGPathType* SVGGenericGlyphElementImpl::getPath() const
{
    return static_cast<const SVGPathType*>(
        getTraitList().getTraitValuePtr(kAnimatedValues, kFontAtomD, false));
}

// A path whose first operation is the end mark counts as no outline, so an empty d leads to
// neither a box nor any painting.
bool SVGGenericGlyphElementImpl::hasOutline() const
{
    const SVGPathType* path = getPath();
    return path && path->getOps() && path->getData() && *path->getOps() != kPathOpEnd;
}

const SVGGlyphMetrics& SVGGenericGlyphElementImpl::fillInBBox() const
{
    if (!m_metricsStale)
        return m_metrics;
    // Cleared before the work begins: a change reported meanwhile marks the metrics stale again,
    // and a nested call returns the previous values instead of recursing.
    m_metricsStale = false;
    SVGGlyphMetrics m;
    if (hasOutline()) {
        SVGRectangle box{0, 0, 0, 0};
        const SVGPathType* path = getPath();
        // An outline without width, such as a single vertical line, leaves the box empty here; the
        // graphics below may still fill it.
        if (SVGBasePathElementImpl::getPathBBox(box, path->getOps(), path->getData())
            && box.width > 0) {
            m.xMin = box.x;
            m.yMin = box.y;
            m.xMax = box.x + box.width;
            m.yMax = box.y + box.height;
            m.empty = false;
        }
    }
    // Runs for glyphs without an outline too, since their graphics may be all they have. It also
    // makes the final decision whether the box is empty.
    uniteGraphicsBounds(m);
    const SVGFontElementImpl* font = parentFont();
    const SVGFontFaceElementImpl* face = font ? font->getFontFace() : nullptr;
    const float unitsPerEm =
        face ? face->updateValueTable().unitsPerEm : SVGFontFaceElementImpl::kDefaultUnitsPerEm;
    // The glyph's own value, else the font's, else the fallback.
    const auto value = [this, font](int atom, float fallback) {
        float given = 0;
        if (SVGFontFaceElementImpl::givenNumber(*this, atom, &given))
            return given;
        if (font && SVGFontFaceElementImpl::givenNumber(*font, atom, &given))
            return given;
        return fallback;
    };
    // The order matters, as later fallbacks use earlier results. With 1000 units per em and
    // nothing given, both advances are 1000 and vertOriginX is 1000 * 0.5 = 500. vertOriginY falls
    // back to the font-face's ascent, or to vertAdvY when there is no font-face.
    m.horizAdvX = value(kFontAtomHorizAdvX, unitsPerEm);
    m.vertAdvY = value(kFontAtomVertAdvY, unitsPerEm);
    m.vertOriginX = value(kFontAtomVertOriginX, m.horizAdvX * 0.5f);
    m.vertOriginY = value(kFontAtomVertOriginY, face ? face->updateValueTable().ascent : m.vertAdvY);
    // The horizontal origin is read from the font element only, unlike the values above; a glyph's
    // own setting is not consulted, and 0 remains when the font gives none.
    float given = 0;
    if (font && SVGFontFaceElementImpl::givenNumber(*font, kFontAtomHorizOriginX, &given))
        m.horizOriginX = given;
    if (font && SVGFontFaceElementImpl::givenNumber(*font, kFontAtomHorizOriginY, &given))
        m.horizOriginY = given;
    m_metrics = m;
    return m_metrics;
}

void SVGGenericGlyphElementImpl::uniteGraphicsBounds(SVGGlyphMetrics& metrics) const
{
    // Metrics are asked for without a port: shapes give their geometry
    // (lengths against a viewport count as none), containers nothing.
    for (XPNode* node = getFirstChild(); node; node = node->getNextSibling()) {
        const SVGElementImpl* child = toSVGElementImpl(node);
        if (!child || child->elementIsDisabled())
            continue;
        SVGRectangle box{0, 0, 0, 0};
        if (!child->getUserSpaceUnclippedBBox(nullptr, box, kAnimatedValues))
            continue;
        // The child's box is in its own coordinates, so its transform is applied to bring it into
        // the glyph's font units before the union.
        if (const SVGMatrix* transform = child->getTransform(kAnimatedValues))
            SVGElementImpl::transformBBox(*transform, box.x, box.y, box.x + box.width,
                                          box.y + box.height, box);
        // One bad number would spoil the whole union, so such a box is skipped. A box flat in one
        // direction still counts: a vertical line at x = 200 widens an outline from 0 to 100 into
        // 0 to 200, though alone it leaves the glyph empty.
        if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width)
            || !std::isfinite(box.height) || box.width < 0 || box.height < 0
            || (box.width == 0 && box.height == 0))
            continue;
        if (metrics.empty) {
            metrics.xMin = box.x;
            metrics.yMin = box.y;
            metrics.xMax = box.x + box.width;
            metrics.yMax = box.y + box.height;
        } else {
            metrics.xMin = std::min(metrics.xMin, box.x);
            metrics.yMin = std::min(metrics.yMin, box.y);
            metrics.xMax = std::max(metrics.xMax, box.x + box.width);
            metrics.yMax = std::max(metrics.yMax, box.y + box.height);
        }
        metrics.empty = false;
    }
    // A box without width is empty, outline or not.
    if (!(metrics.xMax > metrics.xMin))
        metrics.empty = true;
}

void SVGGenericGlyphElementImpl::childElementChanged(const SVGInt16Rect& area)
{
    m_metricsStale = true;
    SVGFontElementBase::childElementChanged(area);
}

// Maps font units to user space: the record's matrix is scaled down by the em, the strike is
// added, and the glyph's origin is moved onto that point.
SVGMatrix SVGGenericGlyphElementImpl::glyphMatrix(const _SVGStrike& strike,
                                                  const _SVGFloatTextRecord& record) const
{
    const SVGGlyphMetrics& metrics = fillInBBox();
    const SVGFontElementImpl* font = parentFont();
    const SVGFontFaceElementImpl* face = font ? font->getFontFace() : nullptr;
    const float unitsPerEm =
        face ? face->updateValueTable().unitsPerEm : SVGFontFaceElementImpl::kDefaultUnitsPerEm;
    SVGMatrix m;
    m.a = record.a / unitsPerEm;
    m.b = record.b / unitsPerEm;
    // The second column is negated because glyphs have y up while the record's space has y down.
    // With a = d = 20 and 1000 units per em, m.a is 0.02 and m.d is -0.02.
    m.c = record.c / -unitsPerEm;
    m.d = record.d / -unitsPerEm;
    m.e = record.e + strike.x;
    m.f = record.f + strike.y;
    // Rotated records hang from the vertical origin, others from the horizontal one.
    const float ox = record.rotated ? metrics.vertOriginX : metrics.horizOriginX;
    const float oy = record.rotated ? metrics.vertOriginY : metrics.horizOriginY;
    // Needs the scaled a to d from above. With the same numbers and the origin (500, 800), e loses
    // 10 and f gains 16, so the glyph point (500, 800) lands exactly on the strike.
    m.e -= oy * m.c + ox * m.a;
    m.f -= oy * m.d + ox * m.b;
    return m;
}

// Starts no new path, so outlines of several glyphs can gather in one; a caller that wants this
// glyph alone calls NewPath first. A glyph without a path adds nothing.
void SVGGenericGlyphElementImpl::appendOutline(SVGPort* port, const SVGMatrix& matrix) const
{
    if (const SVGPathType* path = getPath())
        SVGBasePathElementImpl::appendPath(port, path->getOps(), path->getData(), &matrix);
}

void SVGGenericGlyphElementImpl::drawGlyph(SVGPort* port, const _SVGStrike& strike,
                                           const _SVGFloatTextRecord* record,
                                           const CTextParentTree& tree,
                                           const SVGTextFillAndStroke* policy,
                                           ValuesBlockSelector block, SVGGlyphFills* fills)
{
    if (!port || !record)
        return;
    const SVGMatrix matrix = glyphMatrix(strike, *record);
    // Only the outline is added here: no path is started, nothing is painted and the child
    // graphics are left out.
    if (!policy) {
        appendOutline(port, matrix);
        return;
    }
    const CParentLink* link = tree.elementLink(record->treeIndex);
    const bool fill = policy->isFill(port, record, link);
    const bool stroke = policy->isStroke(port, record, link);
    // Builds the path afresh for each paint, so the stroke does not depend on what the fill left
    // as the current path. Given `fills`, the painting is handed over entirely.
    const auto paint = [&](bool ofStroke) {
        if (fills) {
            fills->paint(port, *this, matrix, ofStroke);
            return;
        }
        port->NewPath();
        appendOutline(port, matrix);
        ofStroke ? port->Stroke() : port->Fill();
    };
    if ((fill || stroke) && hasOutline()) {
        if (fill) {
            // The state is saved only when a stroke follows, so that setStroke starts from the
            // state before setFill. The restore comes at the end of this block, ahead of the
            // stroke.
            std::optional<GStateScope> saved;
            if (stroke)
                saved.emplace(port);
            // A false result from setFill or setStroke skips just that paint; the other one and
            // the graphics still go ahead.
            if (policy->setFill(port, tree, record))
                paint(false);
        }
        if (stroke && policy->setStroke(port, tree, record))
            paint(true);
    }
    // The graphics are drawn even when the policy neither fills nor strokes, as they bring their
    // own paint. They come after the outline and so lie on top of it.
    if (getFirstChild()) {
        const GStateScope saved(port);
        // The graphics belong to the font, not to the text shown in it:
        // they inherit from the glyph and the font element.
        const ContentParentLinks links(port, *this);
        port->Concat(&matrix);
        for (XPNode* child = getFirstChild(); child; child = child->getNextSibling()) {
            if (SVGElementImpl* element = toSVGElementImpl(child))
                element->drawElement(port, block);
        }
    }
}

// Bounds are only ever widened, so the caller must pass a rectangle that is already valid. A null
// port, record or bounds leaves everything as it was.
void SVGGenericGlyphElementImpl::getIrregularBounds(SVGPort* port, const _SVGStrike& strike,
                                                    const _SVGFloatTextRecord* record,
                                                    const CTextParentTree& tree,
                                                    const SVGTextFillAndStroke* policy,
                                                    ValuesBlockSelector block, SVGInt16Rect* bounds)
{
    if (!port || !record || !bounds)
        return;
    const SVGMatrix matrix = glyphMatrix(strike, *record);
    if (policy && hasOutline()
        && policy->isStroke(port, record, tree.elementLink(record->treeIndex))) {
        // Measuring needs the stroke settings in the port, so they are set as for drawing and
        // undone at the end of this block, before the graphics are laid out.
        const GStateScope saved(port);
        if (policy->setStroke(port, tree, record)) {
            port->NewPath();
            appendOutline(port, matrix);
            SVGInt16Rect stroked;
            port->CurrentStrokeBounds(stroked);
            bounds->unionWith(stroked);
        }
    }
    if (!getFirstChild())
        return;
    const GStateScope saved(port);
    const ContentParentLinks links(port, *this);
    // The same matrix and parent links as in drawGlyph, so the children are laid out under the
    // conditions they are drawn in.
    port->Concat(&matrix);
    for (XPNode* node = getFirstChild(); node; node = node->getNextSibling()) {
        SVGElementImpl* child = toSVGElementImpl(node);
        if (!child)
            continue;
        // Either branch must run before the child's record is read below: the bounds are taken
        // from that record, not from `filtered`.
        if (SVGFilterElementBase* filter =
                child->getFilterElement(port->getCSSPropertyInheritParentLink())) {
            SVGLayout filtered = SVGLayout::tightEmptyLayout;
            filter->doLayoutFilteredElement(child, port, block, filtered, true, 3);
        } else {
            child->doLayout(port, nullptr, block, true, 3);
        }
        // The child keeps its bounds where it is drawn from: this drawing's
        // instance, when there is one.
        bounds->unionWith(ElementLayoutRecord(*child, port).layout().rect);
    }
}

UDirectoryEntry* SVGGenericGlyphElementImpl::createUDirectoryEntry(UDirectory* directory)
{
    // Gives null when memory runs out.
    return new (std::nothrow) SVGUseUDirectoryEntry(directory, this);
}

// The font's glyph table is reset after the base class has handled the insertion; removal goes the
// other way round and resets it first.
void SVGGenericGlyphElementImpl::OnInsertionInDocument()
{
    SVGFontElementBase::OnInsertionInDocument();
    if (SVGFontElementImpl* font = parentFont())
        font->resetGlyphTable();
}

void SVGGenericGlyphElementImpl::OnRemovalFromDocument()
{
    if (SVGFontElementImpl* font = parentFont())
        font->resetGlyphTable();
    SVGFontElementBase::OnRemovalFromDocument();
}

void SVGGenericGlyphElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    SVGFontElementBase::setElementChanged(changed, notifyParent);
    if (!changed)
        return;
    // Marked even when the parent is not to be notified, since the glyph's own box and advances
    // depend on its attributes either way. Only the table and the document's layout wait for a
    // notified change.
    m_metricsStale = true;
    if (!notifyParent)
        return;
    // The glyph's text, names and form are what the font's lookup chains
    // and kerning roles were built from: the table is built afresh and the
    // text set in the font laid out again.
    if (SVGFontElementImpl* font = parentFont())
        font->resetGlyphTable();
    resetDocumentDevInfo();
}
