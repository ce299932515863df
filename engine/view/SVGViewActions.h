// The actions a view object queues for itself: its one update action, the
// script timers, deferred blits and the start of a loaded document.
#ifndef SVG_VIEW_ACTIONS_H
#define SVG_VIEW_ACTIONS_H

#include "SVGActionItem.h"
#include "XPString.h"

class XPEventListener;

// The view object's screen update; a member of the view object, never
// deleted by the queue.
class SVGUpdateAction : public SVGActionItem {
public:
    SVGUpdateAction() : SVGActionItem(kNever) {}
    uint64_t doIt(SVGScriptableRenderer* view) override;
    int getPriority() const override { return -1; }
};

// Script text, or a script function (a listener called with no event),
// run once at its due time (a timeout) or every interval (an interval
// timer). Owned by the queue. An interval ends when its script clears it
// while running, and when the time limit stopped a run: a script that
// always runs too long would otherwise hold the viewer for a whole time
// limit every interval.
class SVGEvalAction : public SVGActionItem {
public:
    SVGEvalAction(int line, bool flag, const XPString& type, const XPString& code, uint64_t due,
                  uint64_t interval)
        : SVGActionItem(due), m_line(line), m_flag(flag), m_type(type), m_code(code),
          m_interval(interval)
    {
    }
    // Holds a reference to the function until the timer ends.
    SVGEvalAction(XPEventListener* function, uint64_t due, uint64_t interval);
    SVGEvalAction(const SVGEvalAction&) = delete;
    SVGEvalAction& operator=(const SVGEvalAction&) = delete;
    ~SVGEvalAction() override;
    uint64_t doIt(SVGScriptableRenderer* view) override;
    void cancel(SVGScriptableRenderer* view) override;
    // Cleared by its own script: this run is the last.
    void stop() { m_stopped = true; }

private:
    bool m_stopped = false;
    int m_line;
    bool m_flag;
    XPString m_type;
    XPString m_code;
    XPEventListener* m_function = nullptr;
    uint64_t m_interval;
};

// Tells the listeners that a rectangle of pixels is ready to be copied to
// the screen; due at once, and run after everything else due with it.
class SVGBlitAction : public SVGActionItem {
public:
    SVGBlitAction(long x, long y, long width, long height)
        : SVGActionItem(0), m_x(x), m_y(y), m_width(width), m_height(height)
    {
    }
    uint64_t doIt(SVGScriptableRenderer* view) override;
    void cancel(SVGScriptableRenderer* view) override;
    int getPriority() const override { return -2; }

private:
    long m_x, m_y, m_width, m_height;
};

// Starts a loaded document once nothing it needs is still arriving.
class ReportDocumentLoadedAction : public SVGActionItem {
public:
    // Due `delay` ms after now on the view clock.
    explicit ReportDocumentLoadedAction(int delay);
    uint64_t doIt(SVGScriptableRenderer* view) override;
    void cancel(SVGScriptableRenderer* view) override;
};

#endif // SVG_VIEW_ACTIONS_H
