// Where a link leads: the link element's xlink:href and its target frame.
#ifndef SVG_LINK_DEST_H
#define SVG_LINK_DEST_H

#include "XPMemory.h"
#include "XPString.h"

class SVGLinkDest : public XPAllocated {
public:
    XPString href;
    XPString target;
};

#endif // SVG_LINK_DEST_H
