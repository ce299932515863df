#include "SVGDrawTextContainerElement.h"

#include <new>

#include "SVGDrawDocument.h"
#include "SVGDrawTextNode.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextUDirectoryEntry.h"
#include "SVGChangeBracket.h"
#include "Subject.h"
#include "XPBranchWalk.h"

namespace {

// Presentation-attribute groups: a text element takes the span groups and
// those of writing-mode, clip and overflow.
const unsigned long kTextGroups = 0x18a9;
const unsigned long kSpanGroups = 0x08a9;

// Object-model class numbers.
const int kTextContentElementClass = 72;
const int kTextElementClass = 74;

const int kFirstSubjectCapacity = 2;

struct TextTypeName {
    const char* name;
    int32_t type;
};

const TextTypeName kTextTypeNames[] = {
    {"text", kSVGTextTypeText},         {"tspan", kSVGTextTypeTSpan},
    {"tref", kSVGTextTypeTRef},         {"textPath", kSVGTextTypeTextPath},
    {"altGlyph", kSVGTextTypeAltGlyph},
};

} // namespace

int32_t SVGDrawTextContainerElement::textTypeOfName(const XPString& localName)
{
    for (const TextTypeName& entry : kTextTypeNames) {
        if (localName.compare(entry.name) == 0)
            return entry.type;
    }
    return kSVGTextTypeNone;
}

SVGDrawTextContainerElement::SVGDrawTextContainerElement(const SVGElementArguments& arguments)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
    , m_textType(textTypeOfName(arguments.name))
{
    if (m_textType != kSVGTextTypeNone)
        setAndParseAllowedPresentationAttributes(m_textType == kSVGTextTypeText ? kTextGroups
                                                                                : kSpanGroups);
}

SVGDrawTextContainerElement::SVGDrawTextContainerElement(const SVGDrawTextContainerElement& other)
    : SVGElementImpl(other)
    , SVGGenericTextSpan(other)
    , Clippable(other)
    , m_textType(other.m_textType)
{
}

SVGDrawTextContainerElement::~SVGDrawTextContainerElement()
{
    delete m_drawRecord;
    m_drawRecord = nullptr;
    if (m_observedSubjects) {
        // A font's Detach takes the element off this list too; taking
        // the subject off here as well makes sure every round ends one.
        Subject* subject = nullptr;
        while (m_observedSubjects->First(subject)) {
            subject->Detach(this);
            removeObservedSubject(subject);
        }
        delete m_observedSubjects;
    }
}

int SVGDrawTextContainerElement::getClass() const
{
    if (m_textType == kSVGTextTypeNone || m_textType > kSVGTextTypeAltGlyph)
        return kTextContentElementClass;
    return kTextElementClass + m_textType;
}

XPNode* SVGDrawTextContainerElement::cloneNodeShallow() const
{
    return new SVGDrawTextContainerElement(*this);
}

XPNode* SVGDrawTextContainerElement::getSVGDrawNode() const
{
    return const_cast<SVGDrawTextContainerElement*>(this);
}

SVGElementImpl* SVGDrawTextContainerElement::getSVGElementImpl() const
{
    return const_cast<SVGDrawTextContainerElement*>(this);
}

UDirectoryEntry* SVGDrawTextContainerElement::createUDirectoryEntry(UDirectory* directory)
{
    return new (std::nothrow) SVGTextUDirectoryEntry(directory, this);
}

void SVGDrawTextContainerElement::setDrawRecord(SVGTextDrawRecord* record)
{
    if (record == m_drawRecord)
        return;
    delete m_drawRecord;
    m_drawRecord = record;
}

void SVGDrawTextContainerElement::setElementChanged(bool changed, bool notifyParent)
{
    // Layout reads values that may report changes of their own; the record
    // being built already takes them in.
    if (m_inLayout && changed)
        return;
    markOwnChange(changed);
    if (changed && notifyParent)
        propagateChange();
}

void SVGDrawTextContainerElement::markOwnChange(bool changed)
{
    const bool wasChanged = elementChanged();
    baseSetElementChanged(changed);
    if (!changed)
        return;
    markAsChanged();
    if (!wasChanged) {
        // The subtree is marked in one walk: a text container below marks
        // its own part here rather than in a nested call, and goes on
        // into its children unless it was marked before.
        XPNode* node = getXPFirstChild();
        while (node) {
            bool descend = false;
            if (SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(node)) {
                auto* span = dynamic_cast<SVGDrawTextContainerElement*>(element);
                if (!span) {
                    element->setElementChanged(true, false);
                } else if (!span->m_inLayout) {
                    descend = !span->elementChanged();
                    span->baseSetElementChanged(true);
                    span->markAsChanged();
                    span->setDrawRecord(nullptr);
                }
            }
            node = XPNextInBranch(node, this, descend);
        }
    }
    setDrawRecord(nullptr);
}

void SVGDrawTextContainerElement::propagateChange()
{
    // A span tells its text element, which tells its own parent; spans
    // without a text element tell their parent. Text containers on the way
    // are marked here, one after the other, rather than each in a call
    // nested in the previous one.
    SVGDrawTextContainerElement* current = this;
    for (;;) {
        SVGDrawTextContainerElement* next = current->getTextElement();
        if (!next || next == current) {
            SVGElementImpl* parent = current->getParentSVGElementImpl();
            if (!parent)
                return;
            next = dynamic_cast<SVGDrawTextContainerElement*>(parent);
            if (!next) {
                parent->childElementChanged(current->getBoundsDev());
                return;
            }
            // A changed container without a record has heard of the changes
            // below it since it was last laid out.
            if (next->elementChanged() && !next->m_drawRecord
                && current->getBoundsDev().isEmpty())
                return;
        }
        if (next->m_inLayout)
            return;
        next->markOwnChange(true);
        current = next;
    }
}

void SVGDrawTextContainerElement::childElementChanged(const SVGInt16Rect&)
{
    setElementChanged(true, true);
}

void SVGDrawTextContainerElement::Update(Subject* subject, bool finished)
{
    const SVGChangeBracket bracket(getSVGContext());
    // The subject has let go of the element already; keeping it listed
    // would have the destructor call on a subject that may be gone.
    removeObservedSubject(subject);
    if (!m_inLayout)
        setElementChanged(true, true);
    SVGElementImpl::Update(subject, finished);
}

void SVGDrawTextContainerElement::setText(const XPUString& text)
{
    if (m_textType == kSVGTextTypeTRef)
        return;
    auto* document = dynamic_cast<SVGDrawDocument*>(getXPOwnerDocument());
    removeAndDeleteAllChildren();
    if (document) {
        const XPString data = text.getXPString();
        appendXPChild(new SVGDrawTextNode(document, data, 0, static_cast<int>(data.length())));
    }
    setElementChanged(true, true);
}

void SVGDrawTextContainerElement::addObservedSubject(Subject* subject)
{
    if (!m_observedSubjects) {
        m_observedSubjects = new (std::nothrow) List<Subject*>(kFirstSubjectCapacity);
        if (!m_observedSubjects)
            return;
    }
    m_observedSubjects->Append(subject);
}

void SVGDrawTextContainerElement::removeObservedSubject(Subject* subject)
{
    if (!m_observedSubjects)
        return;
    // Every entry of the subject goes, adjacent ones included.
    for (int32_t i = m_observedSubjects->Count() - 1; i >= 0; --i) {
        Subject* entry = nullptr;
        if (m_observedSubjects->Get(i, entry) && entry == subject)
            m_observedSubjects->RemoveAt(i);
    }
}

int32_t SVGDrawTextContainerElement::observedSubjectCount() const
{
    return m_observedSubjects ? m_observedSubjects->Count() : 0;
}
