// A fixture for tests of the drawing document's input, zoom, pan, links,
// selection and find: a host context that records the viewport, cursor,
// zoom rectangle, focus and selection calls at scale 1 with the visible
// rectangle (0, 0, 100, 100) at every factor; a root that hit-tests its
// "rect" descendants (each hit by its x, y, width and height attributes,
// the last in document order on top) and, like a group, lets the find
// command into its children; and an event log. Header only: no part of
// the library.
#ifndef INPUT_DOCUMENT_TEST_SUPPORT_H
#define INPUT_DOCUMENT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HitDetails.h"
#include "RecordingSVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGElementClasses.h"
#include "SVGElementImpl.h"
#include "SVGPortTestSupport.h"
#include "SVGTestTables.h"
#include "XPBranchWalk.h"
#include "XPEventListener.h"
#include "XPUIEvent.h"

namespace svgtest {

class InputContext : public RecordingSVGContext {
public:
    struct Viewport {
        float scale;
        int x, y;
    };
    struct Scroll {
        int dx, dy;
    };

    InputContext() { visibleRect = SVGInt16Rect(0, 0, 100, 100); }

    float getViewportScale() const override { return scale; }
    void setViewport(float newScale, const SVGInt16Point* origin) override
    {
        viewports.push_back({newScale, origin ? origin->x : 0, origin ? origin->y : 0});
    }
    void scrollViewport(short dx, short dy) override { scrolls.push_back({dx, dy}); }
    void setZoomRect(int left, int top, int right, int bottom) override
    {
        zoomRects.push_back(SVGInt16Rect(int16_t(left), int16_t(top), int16_t(right),
                                         int16_t(bottom)));
    }
    void setCursor(SVGCursor cursor) override { cursors.push_back(cursor); }
    bool setFocus(bool focus) override
    {
        focusRequests.push_back(focus);
        return true;
    }
    void showDefaultStatus() override { shownStatuses.push_back("(default)"); }
    void clearDefaultStatus() override { ++defaultStatusClears; }
    void selectionClear(bool redraw) override { selectionClears.push_back(redraw); }
    void selectionShow() override { ++selectionShows; }

    float scale = 1;
    std::vector<Viewport> viewports;
    std::vector<Scroll> scrolls;
    std::vector<SVGInt16Rect> zoomRects;
    std::vector<SVGCursor> cursors;
    std::vector<bool> focusRequests;
    int defaultStatusClears = 0;
    std::vector<bool> selectionClears;
    int selectionShows = 0;
};

// Hit by its box; a text cursor when its class is "text".
class HitBox : public SVGElementImpl {
public:
    explicit HitBox(const SVGElementArguments& arguments)
        : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                         arguments.document, arguments.traitList)
    {}
    HitBox(const HitBox& other) = default;
    XPNode* cloneNodeShallow() const override { return new HitBox(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }
    SVGCursor getCursor() const override
    {
        return getAttribute(XPString("class")) == "text" ? kSVGCursorText : kSVGCursorArrow;
    }
    void handleInternalEvent(SVGPort*, const XPEvent& event, const HitDetails&) override
    {
        handled.push_back(utf8(event.getType()));
    }

    bool contains(short x, short y) const
    {
        const int left = number("x");
        const int top = number("y");
        return x >= left && y >= top && x < left + number("width") && y < top + number("height");
    }
    static SVGElementImpl* make(const SVGElementArguments& arguments)
    {
        return new HitBox(arguments);
    }

    std::vector<std::string> handled;

private:
    int number(const char* name) const
    {
        return std::atoi(getAttribute(XPString(name)).c_str());
    }
};

// The root and groups: hit-test the boxes below, searched by find.
class HitRoot : public SVGElementImpl {
public:
    explicit HitRoot(const SVGElementArguments& arguments)
        : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                         arguments.document, arguments.traitList)
    {
        setFlags(kContainer);
    }
    HitRoot(const HitRoot& other) = default;
    XPNode* cloneNodeShallow() const override { return new HitRoot(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }
    bool hitTest(SVGPort*, short x, short y, HitDetails* details) override
    {
        HitBox* top = nullptr;
        for (XPNode* node = getXPFirstChild(); node; node = XPNextInBranch(node, this, true)) {
            auto* box = dynamic_cast<HitBox*>(node);
            if (box && box->contains(x, y))
                top = box;
        }
        if (top && details)
            details->setAll(top, nullptr);
        return top != nullptr;
    }
    bool haveToSearchSubtree(XPNode**, UDirectory**) override { return true; }
    static SVGElementImpl* make(const SVGElementArguments& arguments)
    {
        return new HitRoot(arguments);
    }
};

// Event types with their targets' ids; prevents the default of one type.
class EventLog : public XPEventListenerImpl {
public:
    void handleEvent(XPEvent* event) override
    {
        const auto* target = static_cast<const XPElement*>(event->getTarget());
        std::string entry = utf8(event->getType()) + "@" + utf8(target->getAttribute(XPString("id")));
        if (auto* ui = dynamic_cast<XPUIEvent*>(event)) {
            if (auto* related = dynamic_cast<const XPElement*>(ui->getRelatedTarget()))
                entry += ">" + utf8(related->getAttribute(XPString("id")));
        }
        entries.push_back(entry);
        if (utf8(event->getType()) == prevent)
            event->preventDefault();
        if (onEvent)
            onEvent(event);
    }
    std::vector<std::string> types() const
    {
        std::vector<std::string> result;
        for (const std::string& entry : entries)
            result.push_back(entry.substr(0, entry.find('@')));
        return result;
    }
    bool heard(const std::string& type) const
    {
        for (const std::string& t : types()) {
            if (t == type)
                return true;
        }
        return false;
    }

    std::vector<std::string> entries;
    std::string prevent;
    std::function<void(XPEvent*)> onEvent;
};

class InputDocumentTest : public ::testing::Test {
protected:
    // Every event a listener can hear here.
    static constexpr const char* kEventTypes[] = {
        "mousedown", "mouseup", "click", "DOMActivate", "mousemove", "mouseover", "mouseout",
        "DOMFocusIn", "DOMFocusOut", "keydown", "keyup", "keypress", "SVGZoom"};

    InputDocumentTest()
    {
        buildLibraryTables();
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawSVGElement, &HitRoot::make);
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawGroupElement, &HitRoot::make);
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawRectElement, &HitBox::make);
    }
    ~InputDocumentTest() override
    {
        // The log is the test's: the document goes first.
        document.reset();
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawSVGElement, nullptr);
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawGroupElement, nullptr);
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawRectElement, nullptr);
    }

    // A document of the body inside <svg id="root" rootAttributes>; with
    // `fireLoad` its load event has fired. The log hears every event type
    // on the root.
    void load(const std::string& body, bool fireLoad = true,
              const std::string& rootAttributes = std::string())
    {
        document.reset();
        document = std::make_unique<SVGDrawDocument>(&context);
        context.document = document.get();
        const std::string text =
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
            "id='root' "
            + rootAttributes + ">" + body + "</svg>";
        ASSERT_TRUE(document->createParser());
        ASSERT_TRUE(document->parse(text.data(), static_cast<int>(text.size()), false)) << body;
        ASSERT_TRUE(document->parse(text.data(), 0, true)) << body;
        if (fireLoad)
            document->onAfterParse(true);
        for (const char* type : kEventTypes)
            document->getXPDocumentElement()->addEventListener(XPString(type), &log, false);
    }

    SVGElementImpl* byId(const char* id) const
    {
        return SVGElementImpl::toSVGElementImpl(document->getElementById(XPString(id)));
    }

    // A press and release at one point.
    void click(int flags, int x, int y)
    {
        document->mouseDown(&port, flags | SVGDrawDocument::kButton1Held, 0, x, y);
        document->mouseUp(&port, flags, 0, x, y, false);
    }

    InputContext context;
    TestPort port;
    EventLog log;
    std::unique_ptr<SVGDrawDocument> document;
};

} // namespace svgtest

#endif // INPUT_DOCUMENT_TEST_SUPPORT_H
