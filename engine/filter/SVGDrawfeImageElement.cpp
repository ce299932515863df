#include "SVGDrawfeImageElement.h"

#include <cstring>
#include <new>

#include "CFilterMemory.h"
#include "CStringTraitContainers.h"
#include "DrawUtils.h"
#include "FilterIntermediateImage.h"
#include "PushedParentLink.h"
#include "SVGDescentGuard.h"
#include "SVGDrawFilterElement.h"
#include "SVGDrawDocument.h"
#include "SVGFilterElementBase.h"
#include "SVGUseUDirectoryEntry.h"
#include "UDirectoryEntry.h"

namespace {

// Every presentation attribute: a fragment drawn inherits from here.
const unsigned long kAllPresentationGroups = 0x3fff;
const int kAtomHref = 290;
const SVGBlendingMode kNormalBlending = static_cast<SVGBlendingMode>(0);

// A fragment is drawn, and laid out, with the values every filter reads:
// its animated ones, whatever values the filtered element is drawn with.
const ValuesBlockSelector kFragmentValues = kAnimatedValues;

bool isFragment(const XPString& reference)
{
    return !reference.empty() && reference.c_str()[0] == '#';
}

// The colour space content drawn with the interpolation ends up in.
bool drawsInLinearRGB(SVGColorInterpolation interpolation)
{
    return interpolation != kSVGColorInterpolationSRGB;
}

// The port's cache directory while an instance is drawn, restored
// afterwards.
class KeptDirectory {
public:
    explicit KeptDirectory(SVGPort* port) : m_port(port), m_directory(port->getUDirectory()) {}
    KeptDirectory(const KeptDirectory&) = delete;
    KeptDirectory& operator=(const KeptDirectory&) = delete;
    ~KeptDirectory() { m_port->setUDirectory(m_directory); }

private:
    SVGPort* m_port;
    UDirectory* m_directory;
};

} // namespace

SVGDrawfeImageElement::SVGDrawfeImageElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeElement(arguments, kAllPresentationGroups, false, 0)
{
}

SVGDrawfeImageElement::SVGDrawfeImageElement(const SVGDrawfeImageElement& other)
    : SVGDrawfeNodeElement(other)
    , SVGDrawUse(other)
    , SVGReferencedImageOwner(other)
{
}

SVGDrawfeImageElement::~SVGDrawfeImageElement() = default;

XPString SVGDrawfeImageElement::getHRef() const
{
    const auto* reference = static_cast<const CObjectReference*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomHref, false));
    return reference ? reference->text : XPString();
}

void SVGDrawfeImageElement::loadImage()
{
    const XPString href = getHRef();
    if (!m_image && (href.empty() || isFragment(href)))
        return;
    if (!m_image)
        m_image.reset(SVGReferencedImage::make(*this, *this));
    if (m_image)
        m_image->setURL(*this, href);
}

void SVGDrawfeImageElement::OnInsertionInDocument()
{
    SVGDrawfeNodeElement::OnInsertionInDocument();
    loadImage();
}

void SVGDrawfeImageElement::OnRemovalFromDocument()
{
    if (m_image)
        m_image->detach(*this);
    SVGDrawfeNodeElement::OnRemovalFromDocument();
}

void SVGDrawfeImageElement::traitValueChanged(ValuesBlockSelector block, int atom)
{
    SVGDrawfeNodeElement::traitValueChanged(block, atom);
    // -2: every trait was parsed anew.
    if ((atom == kAtomHref || atom == -2) && isInDocument())
        loadImage();
}

void SVGDrawfeImageElement::referencedImageChanged(bool complete)
{
    if (!complete)
        return;
    // The filter, and with it every element it filters, draws again.
    setElementChanged(true, true);
    if (getSpriteRecord())
        invalidateSprite(nullptr);
}

UDirectoryEntry* SVGDrawfeImageElement::createUDirectoryEntry(UDirectory* directory)
{
    return new (std::nothrow) SVGUseUDirectoryEntry(directory, this);
}

template <class Body>
bool SVGDrawfeImageElement::inFragment(SVGPort* port, const XPString& reference, Body body)
{
    SVGElementImpl* referenced = AttachObject(reference, this);
    SVGDrawFilterElement* filter = owningFilter();
    SVGElementImpl* filtered = filter ? filter->getFilteredElement() : nullptr;
    if (!referenced || !filtered)
        return false;
    // A fragment counts as one level of nesting, like a use instance.
    const SVGDescentGuard level;
    if (!level.allowed())
        return false;
    PushedParentLink self(*port, this);
    const KeptDirectory kept(port);
    // The referenced element keeps its state for this feImage of this
    // filtered element.
    UDirectoryEntry* entry = filtered->getOrCreateUDirectoryEntry(port);
    if (!entry)
        return false;
    try {
        port->setUDirectory(entry->getFilterUDirectory());
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!pushUDirectory(port, this))
        return false;
    body(*referenced);
    UnAttachObject(reference, this, referenced);
    return true;
}

bool SVGDrawfeImageElement::drawFragment(SVGPort* port, const XPString& reference,
                                         bool& linearRGB)
{
    return inFragment(port, reference, [&](SVGElementImpl& referenced) {
        referenced.drawElement(port, kFragmentValues);
        linearRGB = drawsInLinearRGB(
            referenced.getColorInterpolation(port->getCSSPropertyInheritParentLink()));
    });
}

SVGLayout SVGDrawfeImageElement::doLayout(SVGPort* port, ChangedAreas*,
                                          ValuesBlockSelector block, bool forced,
                                          SVGLayoutStatusValue status)
{
    return doLayout(port, block, forced, status);
}

SVGLayout SVGDrawfeImageElement::doLayout(SVGPort* port, ValuesBlockSelector block, bool forced,
                                          SVGLayoutStatusValue status)
{
    const XPString href = getHRef();
    SVGDrawFilterElement* filter = owningFilter();
    SVGElementImpl* filtered = filter ? filter->getFilteredElement() : nullptr;
    if (!port || !isFragment(href) || !filtered)
        return SVGDrawfeNodeElement::doLayout(port, nullptr, block, forced, status);
    SVGLayout layout = SVGLayout::tightEmptyLayout;
    PushedParentLink element(*port, filtered);
    PushedParentLink filterLink(*port, filter);
    inFragment(port, href, [&](SVGElementImpl& referenced) {
        // A fragment with a filter of its own is drawn through it, and so
        // is laid out through it: its bounds are its filter's region.
        if (SVGFilterElementBase* own =
                referenced.getFilterElement(port->getCSSPropertyInheritParentLink()))
            own->doLayoutFilteredElement(&referenced, port, kFragmentValues, layout, forced,
                                         status);
        else
            layout = referenced.doLayout(port, nullptr, kFragmentValues, forced, status);
    });
    return layout;
}

bool SVGDrawfeImageElement::transformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    const XPString href = getHRef();
    if (!isFragment(href))
        return SVGDrawfeNodeElement::transformLayout(port, matrix);
    SVGElementImpl* referenced = AttachObject(href, this);
    if (!referenced)
        return false;
    const SVGDescentGuard level;
    if (!level.allowed())
        return false;
    PushedParentLink self(port, this);
    const KeptDirectory kept(&port);
    if (!pushUDirectory(&port, this))
        return false;
    bool moved;
    if (SVGFilterElementBase* own =
            referenced->getFilterElement(port.getCSSPropertyInheritParentLink()))
        moved = own->doTransformLayoutFilteredElement(referenced, port, matrix);
    else
        moved = referenced->transformLayout(port, matrix);
    UnAttachObject(href, this, referenced);
    return moved;
}

bool SVGDrawfeImageElement::drawExternalImage(SVGPort* port, bool& linearRGB)
{
    if (!m_image || !m_image->exists())
        return false;
    SVGDrawFilterElement* filter = owningFilter();
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    DrawUtils::setRenderingPolicy(*this, link, port);
    float x, y, width, height;
    getSubRegion(x, y, width, height);
    const SVGColorInterpolation interpolation = getColorInterpolation(link);
    linearRGB = drawsInLinearRGB(interpolation);
    if (!m_image->isComplete())
        return false;
    const void* share = getKelvoOpacityShare(link);
    const bool shareIsZero = share && *static_cast<const float*>(share) == 0;
    bool drawn = false;
    port->GSave();
    try {
        DrawUtils::doConcat(*this, port, filter->getSelector());
        DrawUtils::doClip(*this, port, filter->getSelector());
        drawn = m_image->draw(port, SVGRectangle{x, y, width, height}, shareIsZero,
                              kNormalBlending, interpolation, isImageRenderingAntiAlias(link));
    } catch (...) {
        port->GRestore();
        throw;
    }
    port->GRestore();
    return drawn;
}

unsigned char* SVGDrawfeImageElement::generateOutput()
{
    SVGDrawFilterElement* filter = owningFilter();
    CFilterMemory* memory = pool();
    if (!filter || !memory)
        return nullptr;
    auto* block = static_cast<unsigned char*>(memory->allocMem(getBufferSize()));
    if (!block || memory->isPlanning())
        return block;
    SVGPort* port = filter->getPort();
    SVGElementImpl* filtered = filter->getFilteredElement();
    const XPString href = getHRef();
    // Clear unless the picture drawn is copied over all of it.
    const auto clearOutput = [&] {
        std::memset(block, 0, getBufferSize());
        return block;
    };
    if (!port || !filtered || href.empty())
        return clearOutput();

    bool linearRGB = getLinearRGB();
    bool drawn = false;
    filterimage::clear(port);
    {
        PushedParentLink element(*port, filtered);
        PushedParentLink filterLink(*port, filter);
        drawn = isFragment(href) ? drawFragment(port, href, linearRGB)
                                 : drawExternalImage(port, linearRGB);
    }
    if (!drawn)
        return clearOutput();
    filterimage::copyInto(port, block, passWidth(), passHeight());
    int x1, y1, x2, y2;
    getSubRegionPixelArea(x1, y1, x2, y2);
    clearExteriorRegion(block, x1, y1, x2, y2);
    if (linearRGB != getLinearRGB()) {
        if (linearRGB)
            unlinearize(block);
        else
            linearize(block);
    }
    return block;
}
