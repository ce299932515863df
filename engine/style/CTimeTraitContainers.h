// The trait containers of animation times: one clock value (dur,
// repeatDur; a value that does not parse gives the default) and the
// ";"-separated lists of begin and end (an entry that does not parse is
// indefinite).
#ifndef C_TIME_TRAIT_CONTAINERS_H
#define C_TIME_TRAIT_CONTAINERS_H

#include "CTraitContainer.h"
#include "SVGObjectArray.h"
#include "SVGSpecifiedTime.h"

class CAnimTimeTraitContainer : public CTraitContainer {
public:
    CAnimTimeTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                            unsigned int flags, long namespaceType, PAFlag mask,
                            const SVGSpecifiedTime& defaultValue);
    using CTraitContainer::setValueOpaque;

    // The parsed time, or the default when the text is not one.
    SVGSpecifiedTime parseValue(const XPString& text) const;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;

protected:
    // Event and syncbase values are not times of this container.
    virtual bool allowsEvents() const { return true; }

private:
    SVGSpecifiedTime m_timeDefault;
};

// Only clock values and "indefinite".
class CAnimTimeNoEventsTraitContainer : public CAnimTimeTraitContainer {
public:
    using CAnimTimeTraitContainer::CAnimTimeTraitContainer;

protected:
    bool allowsEvents() const override { return false; }
};

class CAnimTimeArrayTraitContainer : public CTraitContainer {
public:
    CAnimTimeArrayTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                 unsigned int flags, long namespaceType, PAFlag mask,
                                 const SVGObjectArray<SVGSpecifiedTime>& defaultValue);
    using CTraitContainer::setValueOpaque;

    // False when memory runs out.
    bool parseArray(const XPString& text, SVGObjectArray<SVGSpecifiedTime>& out) const;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;

private:
    SVGObjectArray<SVGSpecifiedTime> m_arrayDefault;
};

#endif // C_TIME_TRAIT_CONTAINERS_H
