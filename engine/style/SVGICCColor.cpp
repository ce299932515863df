/*
 * Holds the components of an ICC colour in an array it owns and reaches the profile's colour space
 * through the shared colour manager. Constructing with profile details starts the download at
 * once; GetColorSpace() later looks the space up by profile name and gives up the loader when it
 * is found. Each manager obtained from GetInstance() is given back with ReleaseInstance().
 * Arithmetic works on the components alone and never touches the profile.
 */
#include "SVGICCColor.h"

#include <cmath>
#include <cstring>

#include "SVGColorMgr.h"
#include <utility>

namespace {

XPString defaultIntent()
{
    return XPString("default");
}

} // namespace

SVGICCColor::SVGICCColor()
    : SVGICCColor(3)
{
}

SVGICCColor::SVGICCColor(unsigned short count)
    : m_profileURI(XPString::emptyNonNullXPString()),
      m_profileName(XPString::emptyNonNullXPString()),
      m_renderingIntent(defaultIntent()),
      m_localProfileID(XPString::emptyNonNullXPString())
{
    init(count);
}

// An empty rendering intent is stored as "default", so it compares equal to a colour that was
// built without one.
SVGICCColor::SVGICCColor(SVGContext* context, XPString& profileURI, XPString& profileName,
                         unsigned short count, XPString& renderingIntent,
                         XPString& localProfileID, ExternalResourceObserver* observer)
    : m_context(context),
      m_profileURI(profileURI),
      m_profileName(profileName),
      m_renderingIntent(renderingIntent.empty() ? defaultIntent() : renderingIntent),
      m_localProfileID(localProfileID)
{
    init(count);
    startDownload(observer);
}

SVGICCColor::SVGICCColor(const SVGICCColor& other)
    : XPAllocated(),
      m_context(other.m_context),
      m_profileURI(other.m_profileURI),
      m_profileName(other.m_profileName),
      m_renderingIntent(other.m_renderingIntent),
      m_localProfileID(other.m_localProfileID),
      m_loaderReleased(other.m_loaderReleased)
{
    init(other.m_count);
    // When init() could not allocate, the count here is 0 while the other's is not; the copy is
    // then skipped and the colour has no components.
    if (m_count == other.m_count && m_count != 0)
        std::memcpy(m_components, other.m_components, m_count * sizeof(float));
}

SVGICCColor& SVGICCColor::operator=(const SVGICCColor& other)
{
    if (this == &other)
        return *this;
    // The component array changes hands by swapping, so the old one is freed when the local copy
    // goes out of scope. If its allocation failed, this colour ends up without components.
    SVGICCColor copy(other);
    std::swap(m_count, copy.m_count);
    std::swap(m_components, copy.m_components);
    m_context = other.m_context;
    m_profileURI = other.m_profileURI;
    m_profileName = other.m_profileName;
    m_renderingIntent = other.m_renderingIntent;
    m_localProfileID = other.m_localProfileID;
    m_loaderReleased = other.m_loaderReleased;
    return *this;
}

SVGICCColor::~SVGICCColor()
{
    freeComponents();
}

void SVGICCColor::freeComponents()
{
    svg_free(m_components);
    m_components = nullptr;
    m_count = 0;
}

void SVGICCColor::init(unsigned short count)
{
    // Calling this again discards the present components, even when the count is the same.
    freeComponents();
    if (count == 0)
        return;
    float* components = static_cast<float*>(svg_calloc(count, sizeof(float)));
    if (components == nullptr)
        return;
    m_components = components;
    m_count = count;
}

bool SVGICCColor::operator==(const SVGICCColor& other) const
{
    if (this == &other)
        return true;
    if (m_profileName != other.m_profileName || m_count != other.m_count)
        return false;
    for (unsigned i = 0; i < m_count; ++i) {
        // The tolerance absorbs small float errors: 0.5 and 0.5005 count as equal, 0.5 and 0.502
        // do not. It also means that two colours each equal to a third may differ from one
        // another.
        if (std::fabs(double(m_components[i]) - double(other.m_components[i])) > 0.001)
            return false;
    }
    return m_renderingIntent == other.m_renderingIntent;
}

bool SVGICCColor::isCongruent(const SVGICCColor& other) const
{
    return m_profileName == other.m_profileName && m_count == other.m_count &&
           m_renderingIntent == other.m_renderingIntent;
}

bool SVGICCColor::addTo(const SVGICCColor& other)
{
    // Only the counts are compared; whether both colours use the same profile is for isCongruent()
    // to tell. Sums are not clamped, so 0.75 + 0.5 stays 1.25.
    if (m_count != other.m_count)
        return false;
    for (unsigned i = 0; i < m_count; ++i)
        m_components[i] += other.m_components[i];
    return true;
}

void SVGICCColor::multiplyBy(float factor)
{
    for (unsigned i = 0; i < m_count; ++i)
        m_components[i] *= factor;
}

void SVGICCColor::setToZero()
{
    for (unsigned i = 0; i < m_count; ++i)
        m_components[i] = 0;
}

float SVGICCColor::getComponent(unsigned index) const
{
    return index < m_count ? m_components[index] : 0.0f;
}

bool SVGICCColor::setComponent(unsigned index, float value)
{
    if (index >= m_count)
        return false;
    m_components[index] = value;
    return true;
}

void SVGICCColor::startDownload(ExternalResourceObserver* observer)
{
    if (m_profileURI.empty() && m_localProfileID.empty())
        return;
    SVGColorMgr* manager = SVGColorMgr::GetInstance();
    if (manager == nullptr)
        return;
    // A space already known under this name needs no download, and the observer is then not passed
    // on.
    if (manager->GetCSByTag(m_profileName, true) == nullptr)
        manager->DownloadProfile(m_context, m_profileName, m_profileURI, m_localProfileID,
                                 m_renderingIntent, observer);
    SVGColorMgr::ReleaseInstance();
}

SVGColorSpace* SVGICCColor::GetColorSpace()
{
    SVGColorMgr* manager = SVGColorMgr::GetInstance();
    if (manager == nullptr)
        return nullptr;
    SVGColorSpace* space = manager->GetCSByTag(m_profileName, true);
    // The loader is removed once, on the first call that finds the space. While the space is
    // unknown the flag stays false, so a later call tries again; copies take the flag over with
    // the rest.
    if (space != nullptr && !m_loaderReleased) {
        manager->RemoveProfileLoader(m_profileName);
        m_loaderReleased = true;
    }
    SVGColorMgr::ReleaseInstance();
    return space;
}
