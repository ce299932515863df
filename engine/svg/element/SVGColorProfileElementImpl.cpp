/*
 * Ties one element to at most one profile download in the shared colour manager. Insertion leads
 * to startDownload; the manager answers through IncrementAncestors when it counts the element in,
 * and through Update when the load ends. Three pieces of state are kept apart: m_started stops a
 * second request, m_profileName remembers the name that was asked for, and m_waitingForProfile
 * says that the element is attached to a loader. Removal, destruction and resetProfile look at
 * that last flag before they detach, so that a wait is ended once.
 */
#include "SVGColorProfileElementImpl.h"

#include <memory>

#include "SVGColorMgr.h"
#include "SVGColorSpace.h"
#include "SVGDrawDocument.h"
#include "SVGElementTexts.h"

namespace {

const char kBuiltInProfile[] = "sRGB";

} // namespace

SVGColorProfileElementImpl::SVGColorProfileElementImpl(const XPString& localName,
                                                       const XPString& prefix,
                                                       const XPNamespace* ns,
                                                       XPNamedNodeMap* attributes,
                                                       SVGDocument* document,
                                                       CTraitContainer* traitList)
    : SVGElementImpl(localName, prefix, ns, attributes, document, traitList)
{
    setFlags(kNonRendering);
    setAndParseAllowedPresentationAttributes(0);
}

// A clone of a started element has m_started set, so its own insertion asks for nothing. Its wait
// flag begins false, so its destructor leaves the loader alone.
SVGColorProfileElementImpl::SVGColorProfileElementImpl(const SVGColorProfileElementImpl& other)
    : SVGElementImpl(other)
    , m_started(other.m_started)
{
}

SVGColorProfileElementImpl::~SVGColorProfileElementImpl()
{
    // The loader holds a plain pointer to this observer, so it must be dropped before the element
    // is gone. Update is not called here: the ancestors' counts stay as they are.
    if (m_waitingForProfile) {
        m_waitingForProfile = false;
        if (SVGColorMgrReference manager{})
            manager->DetachFromProfileLoader(getProfileName(), this);
    }
}

XPString SVGColorProfileElementImpl::getProfileName() const
{
    // The remembered name comes first because the attribute may change during a load: started as
    // "p" and renamed "q", the element must still detach from the loader of "p".
    return m_profileName.empty() ? getAttribute(XPString("name")) : m_profileName;
}

void SVGColorProfileElementImpl::resetDevInfo()
{
    // Marking the whole tree changed may come back here through this
    // element's own change.
    if (m_resettingDevInfo)
        return;
    m_resettingDevInfo = true;
    if (auto* document = dynamic_cast<SVGDrawDocument*>(getSVGOwnerDocument()))
        document->resetDevInfo();
    m_resettingDevInfo = false;
}

void SVGColorProfileElementImpl::OnInsertionInDocument()
{
    SVGElementImpl::OnInsertionInDocument();
    resetDevInfo();
    // Comes last, since the manager may call IncrementAncestors before DownloadProfile returns.
    startDownload();
}

void SVGColorProfileElementImpl::startDownload()
{
    if (m_started)
        return;
    XPString name = getAttribute(XPString("name"));
    if (name.empty())
        return;
    SVGColorMgrReference manager;
    if (!manager)
        return;
    // Set before the checks below, so "sRGB" counts as started although nothing is fetched. The
    // later exits that make no request clear it again, which lets another insertion retry.
    m_started = true;
    if (name.compare(kBuiltInProfile) == 0)
        return;
    // An element that finds the profile loaded or loading is not attached to the loader and adds
    // nothing to its ancestors' counts.
    if (manager->GetCSByTag(name, true) || manager->IsProfileLoading(name)) {
        m_started = false;
        return;
    }
    m_profileName = name;
    XPString intent = getAttribute(XPString("rendering-intent"));
    XPString local = getAttribute(XPString("local"));
    XPString href = SVGXLinkHref(*this);
    if (href.empty() && local.empty()) {
        m_started = false;
        return;
    }
    manager->DownloadProfile(getSVGContext(), name, href, local, intent, this);
}

void SVGColorProfileElementImpl::OnRemovalFromDocument()
{
    XPString name = getProfileName();
    // Only a wait this element is counted in ends here: an element that
    // found the load running never joined it.
    if (m_waitingForProfile && !name.empty() && name.compare(kBuiltInProfile) != 0) {
        SVGColorMgrReference manager;
        if (manager && manager->IsProfileLoading(name)) {
            manager->DetachFromProfileLoader(name, this);
            // Update clears the flag too, but it is skipped when the document is being destroyed;
            // the destructor must not detach a second time then.
            m_waitingForProfile = false;
            // A document that is going counts nothing any more.
            const SVGDocument* document = getSVGOwnerDocument();
            if (document && !document->isBeingDestructed())
                Update(nullptr, true);
        }
    }
    SVGElementImpl::OnRemovalFromDocument();
    resetDevInfo();
}

bool SVGColorProfileElementImpl::IncrementAncestors()
{
    // This flag is what later permits detaching, so it is set only when the manager counts the
    // element in.
    m_waitingForProfile = true;
    return SVGElementImpl::IncrementAncestors();
}

void SVGColorProfileElementImpl::Update(Subject* subject, bool finished)
{
    // Cleared before the base class passes the end on, so that code reached from there finds no
    // wait left to end.
    m_waitingForProfile = false;
    SVGElementImpl::Update(subject, finished);
}

void SVGColorProfileElementImpl::childElementChanged(const SVGInt16Rect& area)
{
    SVGElementImpl::childElementChanged(area);
    resetDevInfo();
}

void SVGColorProfileElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    baseSetElementChanged(changed);
    // The area is empty because the element draws nothing. The call still tells the parent and
    // then lays the document out anew; with notifyParent false only the element's own mark
    // changes.
    if (changed && notifyParent)
        childElementChanged(SVGInt16Rect::emptyRect);
}

SVGLayout SVGColorProfileElementImpl::doLayout(SVGPort* port, ChangedAreas*, ValuesBlockSelector,
                                               bool, SVGLayoutStatusValue)
{
    resetBranchIfChanged(port);
    return SVGLayout::tightEmptyLayout;
}

void SVGColorProfileElementImpl::draw(SVGPort* port, ValuesBlockSelector)
{
    resetBranchIfChanged(port);
}

void SVGColorProfileElementImpl::resetProfile()
{
    XPString name = getProfileName();
    SVGColorMgrReference manager;
    if (manager && !name.empty() && name.compare(kBuiltInProfile) != 0) {
        if (m_waitingForProfile) {
            // The loader is about to go without telling its observers.
            manager->DetachFromProfileLoader(name, this);
            // Takes the load out of the ancestors' counts, which the detached loader can no longer
            // do.
            Update(nullptr, true);
        }
        std::unique_ptr<XPString> profileName;
        for (const bool alpha : {true, false}) {
            SVGColorSpace* space = manager->GetCSByTag(name, alpha);
            if (!space)
                continue;
            // Named first: removing the tag may destroy the space.
            const std::unique_ptr<XPString> spaceName(manager->FormColorSpaceName(space, alpha));
            if (alpha)
                profileName.reset(manager->FormColorProfileName(space->GetColorProfile()));
            manager->RemoveCSTag(name, alpha);
            if (spaceName)
                manager->FlushColorSpace(*spaceName);
        }
        // Waits until both spaces have been dropped; the name was taken from the space with alpha
        // while that still existed.
        if (profileName)
            manager->FlushColorProfile(*profileName);
        manager->FlushProfileLoader(name);
    }
    // Outside the condition, so that "sRGB" and a nameless element are marked as not started too.
    m_started = false;
}
