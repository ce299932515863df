// Load completion: once the document is parsed and nothing it must wait
// for is missing, its scripts run in document order and every element
// hears "SVGLoad" after its descendants, the root last.
//
// Scripts and load listeners may change the tree as they run. Each walk
// therefore gathers its elements first and holds each by a reference:
// nothing it visits can be freed under it, an element inserted on the way
// is not visited, and one that has left the document by its turn is
// skipped.
#include "SVGDocument.h"

#include "SVGHeldElements.h"
#include "SVGScriptElementImpl.h"
#include "XPNodeHold.h"
#include "XPUIEvent.h"

namespace {

const char kLoadEventType[] = "SVGLoad";
// The load and document events carry this detail.
const int32_t kEngineEventDetail = -1;

bool isScriptElement(const XPElement& element)
{
    static const XPString script("script");
    return element.isInNamespace(SVGDocument::kSVGNamespace) && element.isLocalNameEqual(script);
}

bool hearsLoadEvent(const XPElement& element)
{
    return element.isInNamespace(SVGDocument::kSVGNamespace)
        || element.isInNamespace(SVGDocument::kExtensionNamespace);
}

} // namespace

void SVGDocument::onAfterParse(bool runScripts)
{
    if (m_parseCompleted && !m_documentLoaded && !areRequiredExternalResourcesPending())
        performLoadCompletion(runScripts);
}

void SVGDocument::performLoadCompletion(bool runScripts)
{
    XPElement* root = getXPDocumentElement();
    if (root && runScripts) {
        XPNodeHold held(root);
        evaluateAllScripts(root);
        fireLoadEvent(root);
        if (root->isInDocument())
            dispatchLoadEvent(root);
        held.release();
    }
    if (runScripts)
        m_loadEventFired = true;
    documentLoaded();
}

void SVGDocument::evaluateAllScripts(XPNode* node)
{
    const SVGHeldElements scripts(node, SVGHeldElements::kChildrenFirst, &isScriptElement);
    for (size_t i = 0; i < scripts.size(); ++i) {
        if (auto* script = dynamic_cast<SVGScriptElementImpl*>(scripts.at(i)))
            script->evaluateScript();
    }
}

void SVGDocument::fireLoadEvent(XPNode* node)
{
    const SVGHeldElements elements(node, SVGHeldElements::kChildrenFirst, &hearsLoadEvent);
    for (size_t i = 0; i < elements.size(); ++i) {
        if (XPElement* element = elements.at(i))
            dispatchLoadEvent(element);
    }
}

void SVGDocument::dispatchLoadEvent(XPElement* element)
{
    // A new event for each element: a listener that stops the propagation
    // of one element's event must not silence the next element's.
    XPUIEvent* event = element->createUIEvent(XPString(kLoadEventType), false, false,
                                              getMainTimelineTime(), 0);
    event->setDetail(kEngineEventDetail);
    element->dispatchEvent(event);
    element->deleteEvent(event);
}

void SVGDocument::fireDocumentEvent(const XPString& type)
{
    XPElement* root = getXPDocumentElement();
    if (!root || !m_documentLoaded || !m_loadEventFired)
        return;
    XPUIEvent* event = root->createUIEvent(type, true, true, getMainTimelineTime(), 0);
    event->setDetail(kEngineEventDetail);
    XPNodeHold held(root);
    root->dispatchEvent(event);
    root->deleteEvent(event);
    held.release();
}
