// The trait containers of paths: path data ("d", the path of
// animateMotion) and the point lists of polylines and polygons, kept in
// the internal path form. Path data with an error keeps what came before
// the error; points that do not parse store nothing. The parser's message
// goes to the host's status line, naming the element when it has an id.
#ifndef C_PATH_TRAIT_CONTAINERS_H
#define C_PATH_TRAIT_CONTAINERS_H

#include "CTraitContainer.h"
#include "SVGPathType.h"

class XPZString;

// The common part; it has no text setter of its own.
class CPathTraitContainer : public CTraitContainer {
public:
    CPathTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                        unsigned int flags, long namespaceType, PAFlag mask,
                        const SVGPathType& defaultValue);
    using CTraitContainer::setValueOpaque;

    // The path of the text, in this container's syntax; false, after
    // reporting, when it does not parse (the base parses nothing).
    virtual bool parsePath(SVGTraitElement* element, const XPString& text,
                           SVGPathType& out) const;

    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;

protected:
    // Moves a parsed path into the value unless it equals it; true when it
    // did.
    static bool storeParsedPath(void* value, SVGPathType& parsed);
    // Shows the message on the host's status line, wrapped in the id
    // message when the element has an id.
    static void reportError(const SVGTraitElement* element, const XPZString& message,
                            bool namesTag);

private:
    SVGPathType m_pathDefault;
};

class CPathPathTraitContainer : public CPathTraitContainer {
public:
    using CPathTraitContainer::CPathTraitContainer;
    // False, after reporting, for data with an error (animation values
    // must parse whole).
    bool parsePath(SVGTraitElement* element, const XPString& text,
                   SVGPathType& out) const override;
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    enum class PathDataParse { kComplete, kStoppedAtError, kOutOfMemory };
    // The path up to the end or the first error (reported); nothing when
    // memory runs out.
    static PathDataParse parsePathUpToError(SVGTraitElement* element, const XPString& text,
                                            SVGPathType& out);
};

// Numbers in pairs; a polygon (flag 0x8000) closes the figure.
class CPathPolyTraitContainer : public CPathTraitContainer {
public:
    using CPathTraitContainer::CPathTraitContainer;

    // The points as a moveto, linetos, a closepath when closed, and the
    // end operation; nothing at all for no points. False, after reporting,
    // for a byte that is not part of a number or an odd count of numbers.
    bool parsePathPoly(SVGTraitElement* element, const XPString& text, SVGPathType& out,
                       bool closed) const;
    // The points, closed when the container says so.
    bool parsePath(SVGTraitElement* element, const XPString& text,
                   SVGPathType& out) const override;
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;
    bool isClosed() const { return (getFlags() & kClassSpecific) != 0; }
};

#endif // C_PATH_TRAIT_CONTAINERS_H
