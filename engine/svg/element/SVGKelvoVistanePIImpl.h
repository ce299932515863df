// <?KelvoVistane ...?>: display options for the viewer, a free-form string
// the view object looks options up in by name.
#ifndef SVG_KELVO_VISTANE_PI_IMPL_H
#define SVG_KELVO_VISTANE_PI_IMPL_H

#include "XPProcessingInstruction.h"

class SVGKelvoVistanePIImpl : public XPProcessingInstruction {
public:
    using XPProcessingInstruction::XPProcessingInstruction;
    SVGKelvoVistanePIImpl(const SVGKelvoVistanePIImpl& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGKelvoVistanePIImpl(*this); }

    // The option's value: found by the name's first occurrence anywhere in
    // the data (case-sensitive, no word boundaries); "" when it does not
    // occur; "yes" when no "=" follows it; else the text between the
    // quotes (single or double) after the "=", "" without a quoted text.
    XPString getOption(const XPString& name) const;
};

#endif // SVG_KELVO_VISTANE_PI_IMPL_H
