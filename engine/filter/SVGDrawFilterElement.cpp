// The filter element: its values, region, primitive matrix, standard
// inputs, change propagation, export and the parking of a running pass.
#include "SVGDrawFilterElement.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "FilterNumbers.h"
#include "SVGDrawfeNodeElement.h"
#include "SVGFilterAtoms.h"
#include "SVGLength.h"
#include "SVGSavedFilterOffscreen.h"
#include "CLengthTraitContainers.h"
#include "SVGDrawDocument.h"
#include "UDirectoryEntry.h"

namespace {

const unsigned long kAllPresentationGroups = 0x3fff;

// Reads the animated value as a copy. When the trait list has neither a value nor a default for
// the atom, the result is a default-constructed SVGLength, so callers never handle null.
SVGLength lengthTrait(const SVGElementImpl& element, int atom)
{
    const void* value = element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    return value ? *static_cast<const SVGLength*>(value) : SVGLength();
}

// The fallback serves only a missing trait. A stored number other than 1 reads as user space,
// whatever the fallback is.
SVGDrawFilterElement::Units unitsTrait(const SVGElementImpl& element, int atom,
                                       SVGDrawFilterElement::Units fallback)
{
    const void* value = element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    if (!value)
        return fallback;
    return *static_cast<const int32_t*>(value) == 1 ? SVGDrawFilterElement::kObjectBoundingBox
                                                    : SVGDrawFilterElement::kUserSpaceOnUse;
}

} // namespace

// What a pass parks while content runs the same filter again: the pass
// memory, the geometry and each node's pass state.
struct SVGDrawFilterElement::SavedPass {
    // A node that only holds another's pass state.
    class ParkedNode : public SVGDrawfeNode {
    public:
        // The default constructor lets the vector of parked nodes be sized in one step. The
        // overrides below only make the class concrete; what matters here is the state inherited
        // from SVGDrawfeNode.
        ParkedNode() : SVGDrawfeNode(false, 0) {}
        unsigned char* generateOutput() override { return nullptr; }
        void calculateInputRegion(SVGPort*, SVGInt32Rect&, const SVGInt32Rect&) override {}
        void getSubRegionPixelArea(int& x1, int& y1, int& x2, int& y2) override
        {
            x1 = y1 = x2 = y2 = 0;
        }
        void calculateSubRegion(SVGPort*) override {}
    };

    CFilterMemory memory;
    // A plain copy: the element, port and primitive matrix in it are bare pointers, so what they
    // point to must outlive the parking.
    PassState pass;
    // The six standard inputs first, then the primitives in document order. State is matched to
    // its node by this position alone.
    std::vector<ParkedNode> nodes;
};

// Each alpha node is built on the image node declared just before it in the class, so the order of
// these members matters.
SVGDrawFilterElement::SVGDrawFilterElement(const SVGElementArguments& arguments)
    : SVGFilterElementBase(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                           arguments.document, arguments.traitList)
    , m_sourceGraphic(this)
    , m_sourceAlpha(this, m_sourceGraphic)
    , m_backgroundImage(this)
    , m_backgroundAlpha(this, m_backgroundImage)
    , m_fillPaint(this)
    , m_strokePaint(this)
{
    setAndParseAllowedPresentationAttributes(kAllPresentationGroups);
    setFlags(kNonRendering);
    // Static set-up, requested by each element built from arguments. The copy constructor can
    // leave it out, since a copy always descends from such an element.
    SVGDrawfeNode::intializeLinearization();
}

// Copies the element but nothing of a pass. The pass memory starts empty, the geometry, counts and
// in-use mark take their in-class defaults, and the standard inputs are bound to this object
// instead of the other. A clone taken while the filter runs is therefore idle.
SVGDrawFilterElement::SVGDrawFilterElement(const SVGDrawFilterElement& other)
    : SVGFilterElementBase(other)
    , CFilterMemory()
    , m_sourceGraphic(this)
    , m_sourceAlpha(this, m_sourceGraphic)
    , m_backgroundImage(this)
    , m_backgroundAlpha(this, m_backgroundImage)
    , m_fillPaint(this)
    , m_strokePaint(this)
{
}

SVGDrawFilterElement::~SVGDrawFilterElement() = default;

XPNode* SVGDrawFilterElement::cloneNodeShallow() const
{
    return new SVGDrawFilterElement(*this);
}

// Null covers every kind of child that is no primitive, so the walks over the children need just
// one test. Checking the flag first spares other elements the dynamic_cast.
SVGDrawfeNodeElement* SVGDrawFilterElement::toPrimitive(XPNode* node)
{
    SVGElementImpl* element = toSVGElementImpl(node);
    if (!element || !(element->getFlags() & kFilterPrimitive))
        return nullptr;
    return dynamic_cast<SVGDrawfeNodeElement*>(element);
}

// --- Values ------------------------------------------------------------------

SVGDrawFilterElement::Units SVGDrawFilterElement::getFilterUnits() const
{
    return unitsTrait(*this, kFilterAtomFilterUnits, kObjectBoundingBox);
}

// Note that the default here is user space, while filterUnits defaults to the bounding box.
SVGDrawFilterElement::Units SVGDrawFilterElement::getPrimitiveUnits() const
{
    return unitsTrait(*this, kFilterAtomPrimitiveUnits, kUserSpaceOnUse);
}

SVGLength SVGDrawFilterElement::getFilterRegionX() const
{
    return lengthTrait(*this, kFilterAtomX);
}

SVGLength SVGDrawFilterElement::getFilterRegionY() const
{
    return lengthTrait(*this, kFilterAtomY);
}

SVGLength SVGDrawFilterElement::getFilterRegionWidth() const
{
    return lengthTrait(*this, kFilterAtomWidth);
}

SVGLength SVGDrawFilterElement::getFilterRegionHeight() const
{
    return lengthTrait(*this, kFilterAtomHeight);
}

// Asks for the trait without its default, so that "not given" can be told from a value. A single
// number serves both axes: "300" gives 300 and 300. True says only that a value exists; it may be
// zero or negative, which callers must test themselves.
bool SVGDrawFilterElement::getFilterRes(float& x, float& y) const
{
    const auto* pair = static_cast<const SVGLengthPair*>(
        getTraitList().getTraitValuePtr(kAnimatedValues, kFilterAtomFilterRes, false));
    if (!pair || pair->first.isDefault) {
        x = y = 0;
        return false;
    }
    x = pair->first.value;
    y = pair->second.isDefault ? pair->first.value : pair->second.value;
    return true;
}

// --- Region and primitive units --------------------------------------------

bool SVGDrawFilterElement::calculateFilterRegion(SVGElementImpl* element, SVGPort* port,
                                                 SVGRectangle& bbox, int& pixelWidth,
                                                 int& pixelHeight)
{
    // Outputs are cleared before the first early return, so a caller that gets false there sees no
    // pixels. The box is filled before the attributes are checked and holds the element's bounds
    // even on a later failure. m_pass keeps its former geometry until the region has passed its
    // checks.
    pixelWidth = pixelHeight = 0;
    bbox = SVGRectangle{0, 0, 0, 0};
    element->getUserSpaceUnclippedBBox(port, bbox, kAnimatedValues);
    const SVGLength width = getFilterRegionWidth();
    const SVGLength height = getFilterRegionHeight();
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(width.value > 0) || !(height.value > 0))
        return false;

    SVGRectangle region;
    const SVGSavedFilterOffscreen* saved = nullptr;
    // On replay the region must be the one the saved pixels were made for, so it comes from the
    // saved result and not from the attributes. Without a saved result there is nothing to show.
    if (port->getFilterCacheMode() == SVGPort::kFilterCacheReplay) {
        UDirectoryEntry* entry = element->getOrCreateUDirectoryEntry(port);
        saved = entry ? entry->getSavedFilterOffscreen() : nullptr;
        if (!saved)
            return false;
        region = saved->getRegion();
    } else if (getFilterUnits() == kObjectBoundingBox) {
        // Percentages and plain fractions mean the same here: 10% and 0.1 both give 0.1. For a box
        // with x 50 and width 200, an x of -10% gives 50 - 20 = 30 and a width of 120% gives 240.
        // A box without width or height ends in a zero-sized region, refused below.
        const auto fraction = [](const SVGLength& length) {
            return length.unit == kSVGLengthPercentage ? length.value * 0.01 : double(length.value);
        };
        region.x = float(bbox.x + fraction(getFilterRegionX()) * bbox.width);
        region.y = float(bbox.y + fraction(getFilterRegionY()) * bbox.height);
        region.width = float(fraction(width) * bbox.width);
        region.height = float(fraction(height) * bbox.height);
    } else {
        // Plain numbers are user units already; other units are converted along the axis they
        // measure.
        const auto user = [&](const SVGLength& length, SVGPort::LengthType type) {
            return length.unit == kSVGLengthUserUnits
                       ? length.value
                       : convertSVGLengthUnits(port, nullptr, length, type);
        };
        region.x = user(getFilterRegionX(), SVGPort::kLengthHorizontal);
        region.y = user(getFilterRegionY(), SVGPort::kLengthVertical);
        region.width = user(width, SVGPort::kLengthHorizontal);
        region.height = user(height, SVGPort::kLengthVertical);
    }
    // Infinity would pass the size comparisons, hence the separate finite tests, which also catch
    // values too large for a float.
    if (!(region.width > 0) || !(region.height > 0) || !std::isfinite(region.x)
        || !std::isfinite(region.y) || !std::isfinite(region.width)
        || !std::isfinite(region.height))
        return false;

    float resX = 0, resY = 0;
    double scaleX, scaleY;
    if (saved) {
        // The saved pixel size is fixed, so the scale follows from it: 300 pixels over a region
        // 150 wide make a scale of 2.
        pixelWidth = saved->getPixelWidth();
        pixelHeight = saved->getPixelHeight();
        scaleX = double(pixelWidth) / region.width;
        scaleY = double(pixelHeight) / region.height;
    } else if (getFilterRes(resX, resY) && resX > 0 && resY > 0) {
        // The half rounds to whole pixels. The scale is then taken from the rounded count, not
        // from filterRes itself, so that the region spans the image exactly.
        pixelWidth = saturatedInt32(double(resX) + 0.5);
        pixelHeight = saturatedInt32(double(resY) + 0.5);
        scaleX = double(pixelWidth) / region.width;
        scaleY = double(pixelHeight) / region.height;
    } else {
        // Without a given resolution the image follows the port. The scale of an axis is the
        // length of its transformed unit vector, which rotation leaves alone: a = 3 and b = 4 give
        // 5. A region 10.1 wide then needs 50.5 pixels and gets 51; the scale stays 5, so the last
        // column is only partly covered.
        SVGMatrix matrix = SVGMatrix::identity;
        port->GetMatrix(&matrix);
        scaleX = std::sqrt(double(matrix.a) * matrix.a + double(matrix.b) * matrix.b);
        scaleY = std::sqrt(double(matrix.c) * matrix.c + double(matrix.d) * matrix.d);
        pixelWidth = saturatedInt32(std::ceil(double(region.width) * scaleX));
        pixelHeight = saturatedInt32(std::ceil(double(region.height) * scaleY));
    }
    m_pass.region = region;
    m_pass.scaleX = float(scaleX);
    m_pass.scaleY = float(scaleY);
    // The scales are tested again as the floats just stored, because a tiny double can become zero
    // when narrowed.
    return pixelWidth > 0 && pixelHeight > 0 && m_pass.scaleX > 0 && m_pass.scaleY > 0
           && std::isfinite(m_pass.scaleX) && std::isfinite(m_pass.scaleY);
}

void SVGDrawFilterElement::transformPoint(float x, float y, float& ox, float& oy,
                                          bool isVector) const
{
    // No primitive matrix means identity. With a = 2, e = 10 and the other terms zero, an x of 5
    // becomes 20 as a point but 10 as a vector.
    const SVGMatrix& m = m_pass.primitiveMatrix ? *m_pass.primitiveMatrix : SVGMatrix::identity;
    ox = x * m.a + y * m.c + (isVector ? 0 : m.e);
    oy = x * m.b + y * m.d + (isVector ? 0 : m.f);
}

void SVGDrawFilterElement::transformPoint(const SVGLength& x, const SVGLength& y, float& ox,
                                          float& oy, bool isVector) const
{
    // Without a filtered element there is nothing to resolve units against, and the bare numbers
    // are used. Otherwise that element does the conversion, not the filter, with the inheritance
    // link taken from the port of the pass.
    SVGElementImpl* element = m_pass.filteredElement;
    SVGPort* port = m_pass.port;
    const CParentLink* link = SVGPort::cssPropertyInheritParentLinkOf(port);
    const float ux = x.unit == kSVGLengthUserUnits || !element
                         ? x.value
                         : element->convertSVGLengthUnits(port, link, x, SVGPort::kLengthHorizontal);
    const float uy = y.unit == kSVGLengthUserUnits || !element
                         ? y.value
                         : element->convertSVGLengthUnits(port, link, y, SVGPort::kLengthVertical);
    transformPoint(ux, uy, ox, oy, isVector);
}

// Sends each side through the matrix as a vector of its own and measures the result, so rotation
// does not change a size. With a = 3 and b = 4, a width of 2 becomes (6, 8) and so 10. The results
// are lengths: the sign of a negative input is lost.
void SVGDrawFilterElement::transformWidthHeight(const SVGLength& w, const SVGLength& h, float& ow,
                                                float& oh) const
{
    SVGLength zero;
    zero.value = 0;
    float x, y;
    transformPoint(w, zero, x, y, true);
    ow = std::sqrt(x * x + y * y);
    transformPoint(zero, h, x, y, true);
    oh = std::sqrt(x * x + y * y);
}

// The nodes handed out are members of the filter and stay owned by it. Null tells the caller that
// the atom names no standard input.
SVGDrawfeNode* SVGDrawFilterElement::getStandardInput(int atom)
{
    switch (atom) {
    case kFilterAtomBackgroundAlpha:
        return &m_backgroundAlpha;
    case kFilterAtomBackgroundImage:
        return &m_backgroundImage;
    case kFilterAtomFillPaint:
        return &m_fillPaint;
    case kFilterAtomSourceAlpha:
        return &m_sourceAlpha;
    case kFilterAtomSourceGraphic:
        return &m_sourceGraphic;
    case kFilterAtomStrokePaint:
        return &m_strokePaint;
    default:
        return nullptr;
    }
}

bool SVGDrawFilterElement::isStandardInput(const SVGDrawfeNode* node) const
{
    return node == &m_sourceGraphic || node == &m_sourceAlpha || node == &m_backgroundImage
           || node == &m_backgroundAlpha || node == &m_fillPaint || node == &m_strokePaint;
}

bool SVGDrawFilterElement::readsBackground(const SVGDrawfeNodeElement* upTo) const
{
    // One walk in document order: a primitive reads only those before it,
    // whose answers are known by then. Asking each input in turn would
    // walk every path through the graph, and their number doubles with
    // each primitive that reads the two before it.
    std::unordered_set<const SVGDrawfeNode*> readers;
    // Reused for every primitive, hence cleared before each collection.
    std::vector<SVGDrawfeNode*> inputs;
    int primitives = 0;
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        SVGDrawfeNodeElement* primitive = toPrimitive(child);
        if (!primitive)
            continue;
        // Never drawn: what it reads does not matter.
        if (++primitives > kMaxPrimitives)
            return false;
        inputs.clear();
        primitive->collectInputs(inputs);
        // Standard inputs answer for themselves; other nodes count only if already recorded as
        // readers. If A reads BackgroundImage, B reads A and C reads SourceGraphic, the answer is
        // true for B and false for C.
        const bool reads = std::any_of(inputs.begin(), inputs.end(), [&](SVGDrawfeNode* input) {
            return isStandardInput(input) ? input->referencesBackgroundImage()
                                          : readers.count(input) != 0;
        });
        // Tested before the early exit below, since a background reader elsewhere in the filter
        // says nothing about this graph. With no upTo, the first reader settles the question.
        if (primitive == upTo)
            return reads;
        if (reads) {
            if (!upTo)
                return true;
            readers.insert(primitive);
        }
    }
    return false;
}

bool SVGDrawFilterElement::referencesBackgroundImage()
{
    return readsBackground(nullptr);
}

bool SVGDrawFilterElement::graphReadsBackground(const SVGDrawfeNodeElement& last) const
{
    return readsBackground(&last);
}

// --- Changes and export ------------------------------------------------------

void SVGDrawFilterElement::childElementChanged(const SVGInt16Rect&)
{
    // Whatever changed inside, each user is redrawn whole.
    SVGElementImpl::childElementChanged(SVGInt16Rect::emptyRect);
}

void SVGDrawFilterElement::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
}

void SVGDrawFilterElement::draw(SVGPort* port, ValuesBlockSelector)
{
    if (!port || !port->isImport())
        return;
    const auto user = [&](const SVGLength& length, SVGPort::LengthType type) {
        return convertSVGLength(port, nullptr, length, type);
    };
    // The returned flag can be ignored: a missing filterRes leaves both numbers at zero, and that
    // is what the port receives.
    float resX = 0, resY = 0;
    getFilterRes(resX, resY);
    const int answer = port->beginFilterElement(
        this, static_cast<SVGFilterUnits>(getFilterUnits()),
        static_cast<SVGFilterUnits>(getPrimitiveUnits()),
        user(getFilterRegionX(), SVGPort::kLengthHorizontal),
        user(getFilterRegionY(), SVGPort::kLengthVertical),
        user(getFilterRegionWidth(), SVGPort::kLengthHorizontal),
        user(getFilterRegionHeight(), SVGPort::kLengthVertical), resX, resY);
    // An answer of 2 means the port expects no closing call. The content is not drawn here; the
    // port was handed the element itself.
    if (answer != 2)
        port->endFilterElement();
}

// --- Parking a running pass --------------------------------------------------

SVGDrawFilterElement::SavedPass* SVGDrawFilterElement::enterPass()
{
    // The first entry only sets the mark and returns null; a nested one returns a record that the
    // caller holds. Either result must go back to restoreFilterState, innermost first, because
    // null is how that method recognises the outermost pass.
    if (!m_inUse) {
        m_inUse = true;
        return nullptr;
    }
    auto* saved = new SavedPass;
    moveFilterState(*saved, nullptr);
    return saved;
}

void SVGDrawFilterElement::restoreFilterState(SavedPass* saved)
{
    if (!saved) {
        m_inUse = false;
        return;
    }
    moveFilterState(*saved, saved);
    delete saved;
    // The pass just brought back is still running, so the filter remains in use until the
    // outermost call passes null.
    m_inUse = true;
}

void SVGDrawFilterElement::moveFilterState(SavedPass& parked, SavedPass* from)
{
    // This list has to be built in the same order for parking and for return, since only the index
    // links a node to its parked state.
    std::vector<SVGDrawfeNode*> nodes = {&m_sourceGraphic,   &m_sourceAlpha, &m_backgroundImage,
                                         &m_backgroundAlpha, &m_fillPaint,   &m_strokePaint};
    forEachPrimitive([&](SVGDrawfeNodeElement& primitive) { nodes.push_back(&primitive); });
    if (from) {
        // Back from the parked record.
        CFilterMemory::moveFilterState(&parked.memory);
        m_pass = parked.pass;
        // Content may have changed the number of primitives meanwhile, so both sizes bound the
        // loop.
        for (size_t i = 0; i < nodes.size() && i < parked.nodes.size(); ++i)
            nodes[i]->moveFilterState(parked.nodes[i]);
        return;
    }
    // In each of these calls the receiver takes the state over from the argument. The filter is
    // left with fresh geometry and nodes whose state has moved out, ready for the nested pass. The
    // pass counts are not parked.
    parked.memory.moveFilterState(this);
    parked.pass = m_pass;
    m_pass = PassState();
    parked.nodes.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        parked.nodes[i].moveFilterState(*nodes[i]);
}
