// The document model's interface to the program that embeds it: told when
// objects that carry its external data are destroyed, asked for script
// listeners and for the DOM implementation.
#ifndef XP_CONTEXT_H
#define XP_CONTEXT_H

#include "SOMObject.h"
#include "XPString.h"

class XPNode;
class XPNamedNodeMap;
class XPSibsList;
class XPTagList;
class XPDOMImplementation;
class XPEventListener;

class XPContext : public SOMObjectImpl {
public:
    virtual void nodeDeleted(XPNode* node) = 0;
    virtual void mapDeleted(XPNamedNodeMap* map) = 0;
    virtual void sibsListDeleted(XPSibsList* list) = 0;
    virtual void tagListDeleted(XPTagList* list) = 0;
    virtual void implementationDeleted(XPDOMImplementation* implementation) = 0;
    virtual void cssStyleDeclDeleted(void* data) = 0;
    virtual void eventListenerRemoved(XPEventListener* listener) = 0;
    virtual XPEventListener* createEventListener(XPNode* node, const XPString& type,
                                                 const XPString& script) = 0;
    virtual XPDOMImplementation* getDOMImplementation() = 0;
};

#endif // XP_CONTEXT_H
