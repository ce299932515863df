// The ICC part of a colour: the components of an icc-color(...) value and
// the profile (name, address, local identification, rendering intent) that
// gives them meaning. The colour manager finds the profile's colour space
// by its name.
#ifndef SVG_ICC_COLOR_H
#define SVG_ICC_COLOR_H

#include <cstdint>

#include "XPMemory.h"
#include "XPString.h"

class ExternalResourceObserver;
class SVGColorSpace;
class SVGContext;

class SVGICCColor : public XPAllocated {
public:
    // Three components.
    SVGICCColor();
    explicit SVGICCColor(unsigned short count);
    // Starts loading the profile (when an address or local identification
    // is given) and tells the observer when it has arrived.
    SVGICCColor(SVGContext* context, XPString& profileURI, XPString& profileName,
                unsigned short count, XPString& renderingIntent, XPString& localProfileID,
                ExternalResourceObserver* observer);
    SVGICCColor(const SVGICCColor& other);
    SVGICCColor& operator=(const SVGICCColor& other);
    ~SVGICCColor();

    // Components start at 0. On allocation failure the count stays 0.
    void init(unsigned short count);

    // Same profile name, count and intent; components within 0.001.
    bool operator==(const SVGICCColor& other) const;
    bool operator!=(const SVGICCColor& other) const { return !(*this == other); }
    // The two can be interpolated: same name, count and intent.
    bool isCongruent(const SVGICCColor& other) const;
    // Component-wise; false (and no change) when the counts differ.
    bool addTo(const SVGICCColor& other);
    void multiplyBy(float factor);
    void setToZero();

    unsigned short getNumComponents() const { return m_count; }
    // 0 for an index out of range.
    float getComponent(unsigned index) const;
    // False for an index out of range.
    bool setComponent(unsigned index, float value);
    const float* components() const { return m_components; }

    const XPString& getProfileURI() const { return m_profileURI; }
    const XPString& getProfileName() const { return m_profileName; }
    const XPString& getRenderingIntent() const { return m_renderingIntent; }
    const XPString& getLocalProfileID() const { return m_localProfileID; }
    void setProfileName(const XPString& name) { m_profileName = name; }
    void setRenderingIntent(const XPString& intent) { m_renderingIntent = intent; }
    SVGContext* getContext() const { return m_context; }
    bool loaderReleased() const { return m_loaderReleased; }

    void startDownload(ExternalResourceObserver* observer);
    // The profile's colour space, or null while it is unknown.
    SVGColorSpace* GetColorSpace();

private:
    void freeComponents();

    uint16_t m_count = 0;
    float* m_components = nullptr;
    SVGContext* m_context = nullptr;
    XPString m_profileURI;
    XPString m_profileName;
    XPString m_renderingIntent;
    XPString m_localProfileID;
    bool m_loaderReleased = false;
};

#endif // SVG_ICC_COLOR_H
