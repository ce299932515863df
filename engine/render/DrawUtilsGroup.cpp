// Drawing the children of an element, with sprites: a run of consecutive
// siblings that the animation code marked static is measured, drawn once
// into a picture of its own and, while the device scale and rotation stay
// the same, blitted on later frames instead of being drawn again.
#include "DrawUtils.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "PushedParentLink.h"
#include "SVGContext.h"
#include "SVGDescentGuard.h"
#include "SVGDocument.h"
#include "SVGDrawDocument.h"
#include "SVGFilterElementBase.h"
#include "SVGElementImpl.h"
#include "SVGSpriteRecord.h"
#include "SVGUseUDirectoryEntry.h"
#include "SVGZygPort.h"
#include "SiblingPrefetch.h"
#include "UDirectory.h"

namespace {

// A union of this many pixels or more is drawn normally.
const int64_t kMaxSpriteArea = 5000000;

const int kSpriteIdle = 0;
const int kSpriteMeasuring = 1;
const int kSpriteCapturing = 2;
const int kSpriteCatchingUp = 3;

void clearPixels(const _SVGImageRecord* record)
{
    if (!record || !record->baseAddress || record->rowBytes <= 0)
        return;
    const int64_t rows = int64_t(record->bounds.bottom) - record->bounds.top;
    if (rows > 0)
        std::memset(record->baseAddress, 0, size_t(rows) * size_t(record->rowBytes));
}

// Pixels of uncalibrated colour for children that ask for speed.
void setColorRenderingOf(SVGPort* port, const SVGElementImpl& child)
{
    port->setUncalibratedColor(child.getColorRendering(port->getCSSPropertyInheritParentLink())
                               == kSVGColorRenderingOptimizeSpeed);
}

// Out of line, as are the sprite run's steps below: groupDraw recurses once
// a nesting level, and what they keep on the stack would widen every
// level's frame for runs that few documents have.
[[gnu::noinline]] SVGLayout layOutAlone(SVGPort* port, SVGElementImpl* child,
                                        ValuesBlockSelector block)
{
    if (SVGFilterElementBase* filter =
            child->getFilterElement(port->getCSSPropertyInheritParentLink())) {
        SVGLayout layout = SVGLayout::tightEmptyLayout;
        filter->doLayoutFilteredElement(child, port, block, layout, false, 3);
        return layout;
    }
    return child->doLayout(port, nullptr, block, false, 3);
}

// The state of one run while its siblings are walked.
class SpriteRun {
public:
    SpriteRun(SVGPort* port, ValuesBlockSelector block) : m_port(port), m_block(block) {}
    SpriteRun(const SpriteRun&) = delete;
    SpriteRun& operator=(const SpriteRun&) = delete;
    ~SpriteRun() { abandon(); }

    int state() const { return m_state; }
    SVGElementImpl* head() const { return m_head; }

    // At the run's first element while idle: blits a record still good for
    // the device matrix (answers false: nothing to draw), else starts
    // measuring (true). A device matrix without an inverse makes no sprite
    // at all: `drawNormally` is set.
    [[gnu::noinline]] bool begin(SVGElementImpl* head, bool* drawNormally)
    {
        SVGMatrix device = SVGMatrix::identity;
        m_port->GetMatrix(&device);
        SVGMatrix inverse;
        if (!DrawUtils::ComputeInverseMatrix(&inverse, &device)) {
            head->setSpriteRecord(nullptr);
            *drawNormally = true;
            return false;
        }
        if (SVGSpriteRecord* record = head->getSpriteRecord()) {
            if (record->matrix.a == inverse.a && record->matrix.b == inverse.b
                && record->matrix.c == inverse.c && record->matrix.d == inverse.d) {
                m_port->ImageNoCS(&record->image, &record->matrix, 0);
                return false;
            }
            head->setSpriteRecord(nullptr);
        }
        UDirectory* saved = m_port->getUDirectory();
        UDirectory* parent = saved;
        if (!parent) {
            auto* document = dynamic_cast<SVGDrawDocument*>(head->getXPOwnerDocument());
            parent = document ? document->getUDirectoryRoot() : nullptr;
        }
        auto* directory = new (std::nothrow) SVGIndirectReferenceUDirectory(parent);
        if (!directory) {
            *drawNormally = true;
            return false;
        }
        m_head = head;
        m_state = kSpriteMeasuring;
        m_union = SVGInt16Rect();
        m_port->GSave();
        m_port->InitClip();
        m_savedDirectory = saved;
        m_directory = directory;
        m_port->setUDirectory(m_directory);
        return true;
    }

    void measure(SVGElementImpl* child)
    {
        const SVGLayout layout = layOutAlone(m_port, child, m_block);
        m_union.unionWith(layout.rect);
    }

    // The run's last member was measured: the picture's port is made.
    // False when the run cannot be a sprite (it is cancelled).
    [[gnu::noinline]] bool endMeasuring()
    {
        m_port->setUDirectory(m_savedDirectory);
        m_port->GRestore();
        // 64-bit: the sides of a 16-bit rectangle multiply beyond 32 bits.
        const int64_t area = m_union.isEmpty()
            ? 0
            : (int64_t(m_union.right) - m_union.left) * (int64_t(m_union.bottom) - m_union.top);
        std::unique_ptr<SVGZygPort> picture;
        if (area > 0 && area < kMaxSpriteArea) {
            picture.reset(SVGZygPort::newOrNull(m_union.left, m_union.top, m_union.right,
                                                m_union.bottom, true, SVGPort::kPortTypeColor,
                                                false, m_port->getAAGamma()));
        }
        SVGMatrix device = SVGMatrix::identity;
        m_port->GetMatrix(&device);
        auto record = std::unique_ptr<SVGSpriteRecord>(new (std::nothrow) SVGSpriteRecord());
        if (!picture || !picture->IsValid() || !record
            || !DrawUtils::ComputeInverseMatrix(&record->matrix, &device)) {
            cancel();
            return false;
        }
        clearPixels(picture->getImageRecord());
        if (SVGRectangle* view = m_port->getViewRect())
            picture->setViewRect(*view);
        SVGInt16Rect unlimited;
        unlimited.makeFull();
        picture->setClipRect(unlimited);
        picture->Concat(&device);
        picture->setUDirectory(m_directory);
        picture->setParentLinks(m_port->getDrawTreeParentLink(),
                                m_port->getCSSPropertyInheritParentLink());
        m_picture = std::move(picture);
        m_record = std::move(record);
        m_state = kSpriteCapturing;
        return true;
    }

    SVGPort* picturePort() const { return m_picture.get(); }

    // The run's last member was drawn into the picture: the record keeps a
    // copy of its pixels and is blitted. False when the copy cannot be
    // made (the run is cancelled).
    [[gnu::noinline]] bool endCapturing()
    {
        const _SVGImageRecord* drawn = m_picture->getImageRecord();
        SVGMatrix device = SVGMatrix::identity;
        m_picture->GetMatrix(&device);
        uint8_t* copy = nullptr;
        size_t bytes = 0;
        if (drawn && drawn->baseAddress && drawn->rowBytes > 0) {
            bytes = size_t(int64_t(drawn->bounds.bottom) - drawn->bounds.top)
                * size_t(drawn->rowBytes);
            copy = new (std::nothrow) uint8_t[bytes];
        }
        if (!copy || !DrawUtils::ComputeInverseMatrix(&m_record->matrix, &device)) {
            delete[] copy;
            cancel();
            return false;
        }
        std::memcpy(copy, drawn->baseAddress, bytes);
        m_record->image = *drawn;
        m_record->image.baseAddress = copy;
        clearPixels(drawn);
        dropPicture();
        SVGSpriteRecord* record = m_record.release();
        m_head->setSpriteRecord(record);
        m_port->ImageNoCS(&record->image, &record->matrix, 0);
        m_state = kSpriteCatchingUp;
        return true;
    }

    void endCatchingUp()
    {
        m_state = kSpriteIdle;
        m_head = nullptr;
    }

    // The run cannot be drawn as a sprite: its marks go, and its members
    // draw one by one from its first element on.
    [[gnu::noinline]] void cancel()
    {
        SVGElementImpl* head = m_head;
        abandon();
        if (!head)
            return;
        head->cancelSprite(nullptr);
        // The marks must go even where the walk above found no content
        // mark, or the run would be measured again for ever.
        for (XPNode* node = head; node; node = node->getXPNextSibling()) {
            SVGElementImpl* member = SVGElementImpl::toSVGElementImpl(node);
            if (!member)
                continue;
            const unsigned int flags = member->getFlags();
            if (!(flags & SVGElementImpl::kSpriteRunMember))
                break;
            member->setFlags(SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunHead
                                 | SVGElementImpl::kSpriteRunEnd,
                             0);
            if (flags & SVGElementImpl::kSpriteRunEnd)
                break;
        }
    }

private:
    // Gives back whatever the run holds, leaving the port as found.
    [[gnu::noinline]] void abandon()
    {
        if (m_state == kSpriteMeasuring) {
            m_port->setUDirectory(m_savedDirectory);
            m_port->GRestore();
        }
        dropPicture();
        m_record.reset();
        m_state = kSpriteIdle;
        m_head = nullptr;
    }

    void dropPicture()
    {
        if (m_picture) {
            m_picture->setParentLinks(nullptr, nullptr);
            m_picture->setUDirectory(nullptr);
        }
        m_picture.reset();
        delete m_directory;
        m_directory = nullptr;
    }

    SVGPort* m_port;
    ValuesBlockSelector m_block;
    int m_state = kSpriteIdle;
    SVGElementImpl* m_head = nullptr;
    SVGInt16Rect m_union;
    UDirectory* m_savedDirectory = nullptr;
    SVGIndirectReferenceUDirectory* m_directory = nullptr;
    std::unique_ptr<SVGZygPort> m_picture;
    std::unique_ptr<SVGSpriteRecord> m_record;
};

// A disabled child keeps no layout: it draws nothing.
void emptyDisabledLayout(SVGElementImpl* child, UDirectoryEntry* entry)
{
    if (entry) {
        if (entry->isChanged()) {
            entry->setLayout(SVGLayout::tightEmptyLayout);
            entry->markAsUnchanged();
        }
    } else if (child->elementChanged()) {
        resetBranchBoundsDevAndMarkUnchanged(child, true);
    }
}

// `styleSheetPending`: the document still waits for an external style
// sheet (asked once for all the children).
bool holdsBackTheRest(const SVGElementImpl& child, bool styleSheetPending)
{
    const bool waiting = styleSheetPending || child.externalResourcesPending() > 0;
    return waiting && child.isExternalResourcesRequired();
}

} // namespace

void DrawUtils::groupDraw(SVGPort* port, ValuesBlockSelector block, SVGElementImpl* parent,
                          const SVGInt16Rect* updateRect)
{
    SVGDescentGuard guard;
    if (!port || !parent || !guard.allowed())
        return;
    const bool import = port->isImport();
    UDirectory* directory = port->getUDirectory();
    const bool mainTree = !directory || !directory->findEntry(parent, 0);
    PushedParentLink pushed(*port, parent);
    const SVGContext* context = parent->getSVGContext();
    const bool spritesAllowed = mainTree && !port->drawingPattern() && context
        && context->getViewportScale() == 1.0f;
    bool spritesOff = false;
    // Made at the first run member met: few documents have runs, and this
    // frame recurses once a nesting level.
    std::unique_ptr<SpriteRun> run;
    const auto idle = [&run] { return !run || run->state() == kSpriteIdle; };
    const SVGDocument* document = parent->getSVGOwnerDocument();
    const bool styleSheetPending = document && document->waitingForExternalStyleSheet();

    XPNode* node = parent->getXPFirstChild();
    for (;;) {
        if (!node) {
            if (idle())
                break;
            // A run without its end: drawn normally from its start.
            node = run->head();
            run->cancel();
            continue;
        }
        prefetchNextSiblings(node);
        SVGElementImpl* child = SVGElementImpl::toSVGElementImpl(node);
        if (!child) {
            if (import)
                parent->drawNodeAndChildrenForImport(port, block, node);
            node = node->getXPNextSibling();
            continue;
        }
        const unsigned int flags = child->getFlags();
        const bool inRun =
            spritesAllowed && !spritesOff && (flags & SVGElementImpl::kSpriteRunMember);
        if (!idle() && !inRun) {
            node = run->head();
            run->cancel();
            continue;
        }
        UDirectory* current = port->getUDirectory();
        UDirectoryEntry* entry = current ? current->findEntry(child, 0) : nullptr;
        if (child->elementIsDisabled()) {
            emptyDisabledLayout(child, entry);
            node = node->getXPNextSibling();
            continue;
        }
        if (holdsBackTheRest(*child, styleSheetPending))
            break;

        if (inRun) {
            if (!run) {
                run.reset(new (std::nothrow) SpriteRun(port, block));
                if (!run) {
                    // Without the memory for a run its members draw normally.
                    spritesOff = true;
                    continue;
                }
            }
            setColorRenderingOf(port, *child);
            const bool runEnds = (flags & SVGElementImpl::kSpriteRunEnd) != 0;
            SVGElementImpl* head = run->head();
            bool restart = false;
            switch (run->state()) {
            case kSpriteIdle: {
                // Members met while no run is active, and those of a run
                // just blitted, draw nothing.
                if (!(flags & SVGElementImpl::kSpriteRunHead))
                    break;
                bool drawNormally = false;
                if (!run->begin(child, &drawNormally)) {
                    spritesOff = drawNormally;
                    if (drawNormally)
                        continue;
                    break;
                }
                head = child;
                [[fallthrough]];
            }
            case kSpriteMeasuring:
                run->measure(child);
                if (runEnds) {
                    run->endMeasuring();
                    restart = true;
                }
                break;
            case kSpriteCapturing:
                child->drawElement(run->picturePort(), block);
                if (runEnds) {
                    run->endCapturing();
                    restart = true;
                }
                break;
            case kSpriteCatchingUp:
                layOutAlone(port, child, block);
                if (runEnds)
                    run->endCatchingUp();
                break;
            }
            // From the run's first element again, in the new state (or
            // idle and drawing normally when the run was cancelled).
            node = restart ? head : node->getXPNextSibling();
            continue;
        }

        const bool changed = entry ? entry->isChanged() : child->elementChanged();
        const SVGInt16Rect& bounds = entry ? *entry->getBoundsDev() : child->getBoundsDev();
        if (changed || !updateRect || bounds.intersects(*updateRect) || import
            || port->drawingSpecial()) {
            setColorRenderingOf(port, *child);
            child->drawElement(port, block);
        }
        node = node->getXPNextSibling();
    }
}
