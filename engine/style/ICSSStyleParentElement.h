// What a declaration block needs from the element whose style attribute it
// is. The SVG element base implements it.
#ifndef ICSS_STYLE_PARENT_ELEMENT_H
#define ICSS_STYLE_PARENT_ELEMENT_H

#include "XPString.h"

class ICSSStyleParentElement {
public:
    // Stores the text as the element's style attribute; must not parse it
    // back into the block.
    virtual void setStyleAttribute(const XPString& text) = 0;
    // Recomputes the element's cascaded value of the property and rewrites
    // the style attribute from the block's text.
    virtual void recomputeProperty(const XPString& name) = 0;

protected:
    ~ICSSStyleParentElement() = default;
};

#endif // ICSS_STYLE_PARENT_ELEMENT_H
