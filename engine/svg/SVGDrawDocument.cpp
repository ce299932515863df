/*
 * Sets up, copies and takes down a drawing document with its own timeline and element factory, and
 * routes the timeline's start and time to that timeline.
 */
#include "SVGDrawDocument.h"

#include "SVGDrawElementFactory.h"

SVGDrawDocument::SVGDrawDocument(SVGContext* context)
    : SVGDocument(context)
    , m_animatorList(new CDocumentAnimatorList())
    , m_elementFactory(nullptr)
{
    m_elementFactory = new SVGDrawElementFactory(this);
}

// Shares neither timeline nor factory with the source, as each destructor deletes its own.
// Selection, host and pause state start from their defaults.
SVGDrawDocument::SVGDrawDocument(const SVGDrawDocument& other)
    : SVGDocument(other)
    , m_animatorList(new CDocumentAnimatorList())
    , m_elementFactory(nullptr)
{
    m_elementFactory = new SVGDrawElementFactory(this);
}

SVGDrawDocument::~SVGDrawDocument()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    markBeingDestructed();
    // The elements leave while the drawing document is whole.
    removeAndDeleteAllChildren();
    // Timeline and factory go after the children, so both still exist while elements are being
    // removed.
    delete m_animatorList;
    m_animatorList = nullptr;
    delete m_elementFactory;
    m_elementFactory = nullptr;
}

XPNode* SVGDrawDocument::cloneNodeShallow() const
{
    return new SVGDrawDocument(*this);
}

void SVGDrawDocument::documentLoaded()
{
    SVGDocument::documentLoaded();
    m_animatorList->setMainTimelineTime(0);
}

int32_t SVGDrawDocument::getMainTimelineTime() const
{
    // The base class has a separate animator list of its own, which documentLoaded does not start
    // here.
    return m_animatorList->getMainTimelineTime();
}
