// The engine's host interface: the document model's context plus what the
// SVG layers ask of their host. SVGContextAdapter gives the default
// answers.
#ifndef SVG_CONTEXT_H
#define SVG_CONTEXT_H

#include "XPContext.h"

class SVGContext : public XPContext {
public:
    // Shows a UTF-16 status text of the given kind (10: a parse error).
    virtual void setDefaultStatus(const unsigned short* text, unsigned long kind) = 0;
    // The media type that selects style sheets and media rules.
    virtual XPString getMediaType() = 0;
    // Device pixels per inch, which absolute lengths (in, cm, pt, ...) are
    // converted with.
    virtual float getResolution() const = 0;
};

#endif // SVG_CONTEXT_H
