// Content a picture lacks because of one of the engine's limits (nesting
// deeper than drawing goes, use instances past their budget, and the like),
// so that a picture missing parts never passes for a whole one: each limit
// notes the kind of content it refused, and the drawing tells its host
// once per kind when it ends, one status line each, at a priority of its
// own so that a host can tell these lines from the others.
//
// What a layout refuses is missing from the drawings that follow it too
// (content without a layout is not drawn), so a layout gathers its kinds
// for the next drawing to tell. Notes outside a scope (hit tests, boxes
// asked by scripts) are dropped. A new limit adds its kind before
// kKindCount and its text in the .cpp. Everything runs on the one drawing
// thread.
#ifndef SVG_LEFT_OUT_CONTENT_H
#define SVG_LEFT_OUT_CONTENT_H

class SVGContext;
class XPString;

class SVGLeftOutContent {
public:
    enum Kind {
        // Containers, clip paths, patterns, markers: the descent limit.
        kDeepNesting,
        // Masks inside the content of masks past the descent limit.
        kDeepMasks,
        // Use instances inside use instances past their depth.
        kDeepInstances,
        // Use instances past the budget of one walk.
        kUseInstances,
        // Groups drawn without pixels of their own, masked elements, images
        // and pattern tiles left out past the budget of pixels of a drawing.
        kImageBudget,
        // Mask content, marker instances and clip path content past the
        // budget of one walk.
        kReferencedContent,
        // Characters of a text element past the budget of one layout.
        kLongText,
        // Elements whose filter passes the limits of its image, primitives
        // or work, or finds no memory for its pixels.
        kFilterLimits,
        // Shapes, clips and text whose device coordinates are not finite
        // (a transform that overflowed).
        kNotFiniteGeometry,
        // Dashed strokes whose dashes in view take more work than the
        // graphics manager allows, drawn as their average coverage.
        kDashLimits,
        kKindCount
    };

    // The status priority of the messages: just after out of memory (5),
    // before attribute errors (10).
    static constexpr unsigned long kStatusPriority = 6;

    // Notes that content of the kind was left out in the scope in
    // progress; nothing outside one.
    static void note(Kind kind);

    // The status text of a kind.
    static const char* text(Kind kind);

    // Tells the context, at the priority of these lines, that a resource
    // that arrived cannot be used: the message's "^1" becomes the name key
    // followed by the URL, whose start alone is named when it is long (a
    // data: URL). Nothing without a context, or without memory for the
    // text.
    static void reportUnusable(SVGContext* context, const char* message, const char* nameKey,
                               const XPString& url);

    // One walk of a document (a layout or a drawing), from construction to
    // destruction: the kinds noted meanwhile gather here, on top of those
    // given (what the layout before a drawing left out), and at the end the
    // context, when there is one, is told once per kind. A scope inside
    // another (an embedded document's drawing) keeps its kinds apart.
    class Scope {
    public:
        explicit Scope(SVGContext* context, unsigned kinds = 0);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

        // The kinds gathered so far, one bit each.
        unsigned kinds() const { return m_kinds; }

    private:
        friend class SVGLeftOutContent;
        SVGContext* m_context;
        Scope* m_outer;
        unsigned m_kinds;
    };

private:
    static Scope* s_current;
};

#endif // SVG_LEFT_OUT_CONTENT_H
