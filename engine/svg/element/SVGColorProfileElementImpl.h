// The color-profile element: names an ICC profile for icc-color values and
// says where it comes from. Entering a document starts the profile's
// download in the process-wide colour manager (once per name: "sRGB" is
// built in, and a name already loaded or loading is not fetched again);
// the element waits for it as an external resource until it arrives or
// the element leaves.
#ifndef SVG_COLOR_PROFILE_ELEMENT_IMPL_H
#define SVG_COLOR_PROFILE_ELEMENT_IMPL_H

#include "SVGElementImpl.h"

class SVGColorProfileElementImpl : public SVGElementImpl {
public:
    SVGColorProfileElementImpl(const XPString& localName, const XPString& prefix,
                               const XPNamespace* ns, XPNamedNodeMap* attributes,
                               SVGDocument* document, CTraitContainer* traitList);
    // Keeps whether a download was started, not the name it was started
    // under, nor any wait.
    SVGColorProfileElementImpl(const SVGColorProfileElementImpl& other);
    // Stops waiting for the profile.
    ~SVGColorProfileElementImpl() override;

    int getClass() const override { return 82; }
    XPNode* cloneNodeShallow() const override { return new SVGColorProfileElementImpl(*this); }
    // The document is laid out anew and the download starts.
    void OnInsertionInDocument() override;
    // A wait for a download this element joined ends as though it had
    // arrived; the document is laid out anew.
    void OnRemovalFromDocument() override;
    void childElementChanged(const SVGInt16Rect& area) override;
    void setElementChanged(bool changed, bool notifyParent) override;
    // Nothing to lay out or draw: a change is forgotten.
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;

    // The colour manager counts this element among those waiting for a
    // profile / told it of the end.
    bool IncrementAncestors() override;
    void Update(Subject* subject, bool finished) override;

    // Asks the colour manager for the profile unless a download was
    // started already, the name is "sRGB", the manager has or is loading
    // the profile, or neither an href nor a local name says where it is.
    void startDownload();

    // Makes the colour manager forget what it holds under this element's
    // name (the spaces with and without alpha, the profile, the loader)
    // and lets a later insertion download the profile again. Nothing for
    // "sRGB" or without a name.
    void resetProfile();

    bool isStarted() const { return m_started; }
    bool isWaitingForProfile() const { return m_waitingForProfile; }

private:
    // The name the download was started under, else the "name" attribute.
    XPString getProfileName() const;
    // Every element is laid out anew.
    void resetDevInfo();

    bool m_started = false;
    XPString m_profileName;
    // Attached to the manager's loader and counted in the ancestors.
    bool m_waitingForProfile = false;
    bool m_resettingDevInfo = false;
};

#endif // SVG_COLOR_PROFILE_ELEMENT_IMPL_H
