// The default host context: deletion notices are ignored, no script
// listeners are made, removed listeners are deleted, the media type is
// "screen", the resolution 90 pixels per inch, and the DOM implementation
// is one the adapter owns.
#ifndef SVG_CONTEXT_ADAPTER_H
#define SVG_CONTEXT_ADAPTER_H

#include "SVGContext.h"
#include "XPDOMImplementation.h"

class SVGContextAdapter : public SVGContext {
public:
    SVGContextAdapter();
    ~SVGContextAdapter() override;

    // Owned by whoever made it.
    void cleanup() override {}

    void nodeDeleted(XPNode*) override {}
    void mapDeleted(XPNamedNodeMap*) override {}
    void sibsListDeleted(XPSibsList*) override {}
    void tagListDeleted(XPTagList*) override {}
    void implementationDeleted(XPDOMImplementation*) override {}
    void cssStyleDeclDeleted(void*) override {}
    void eventListenerRemoved(XPEventListener* listener) override;
    // No scripting here: event attributes install nothing.
    XPEventListener* createEventListener(XPNode*, const XPString&, const XPString&) override
    {
        return nullptr;
    }
    XPDOMImplementation* getDOMImplementation() override { return &m_implementation; }

    void setDefaultStatus(const unsigned short*, unsigned long) override {}
    XPString getMediaType() override { return XPString("screen"); }
    float getResolution() const override { return kDefaultResolution; }

    static constexpr float kDefaultResolution = 90;

private:
    XPDOMImplementation m_implementation;
};

#endif // SVG_CONTEXT_ADAPTER_H
