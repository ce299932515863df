// A drawing that may be given up half way: the host wants its event loop
// back (a window is being closed) and the rest of the picture would only
// keep it waiting. While a scope is open, the elements drawn into its port
// ask the check now and then; once it says stop, the rest are left out.
//
// Only elements drawn for the picture itself are left out: nothing inside
// a marker, pattern or filter, whose pictures may be kept and shown again,
// is ever made from part of its content.
#ifndef SVG_DRAWING_STOP_CHECK_H
#define SVG_DRAWING_STOP_CHECK_H

#include <cstdint>

class SVGPort;

class SVGDrawingStopCheck {
public:
    // The check is asked every this many elements.
    static constexpr uint32_t kInterval = 16;

    virtual ~SVGDrawingStopCheck() = default;
    // True gives up what is still to be drawn; asked about every kInterval
    // elements, so it may look at a clock.
    virtual bool drawingShouldStop() = 0;

    // Drawing into the port (its sub-ports included) asks the check while
    // the scope lives; scopes nest on one thread.
    class Scope {
    public:
        Scope(SVGPort* port, SVGDrawingStopCheck* check);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // Whether the drawing was given up.
        bool stopped() const;

    private:
        friend class SVGDrawingStopCheck;
        SVGPort* m_port;
        SVGDrawingStopCheck* m_check;
        uint32_t m_count = 0;
        bool m_stopped = false;
        Scope* m_outer;
    };

    // Whether the element about to be drawn into the port is left out.
    static bool leavesOut(SVGPort* port);
};

#endif // SVG_DRAWING_STOP_CHECK_H
