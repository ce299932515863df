// What the trait machinery needs of the SVG document an element belongs
// to: the registry of elements that reference others by id, the parser
// that knows the namespace prefixes in force, and the animation clock. The
// SVG document (a layer above) implements it.
#ifndef SVG_TRAIT_DOCUMENT_H
#define SVG_TRAIT_DOCUMENT_H

#include <cstdint>

#include "SVGIdType.h"
#include "XPString.h"

class Changeable;
class XPParser;

class SVGTraitDocument {
public:
    // Registers the element as referencing the element with that id (the
    // text after the "#"); registrations are counted, so each add needs
    // one remove with the same three arguments.
    virtual void addReferencingElement(Changeable* element, const XPString& id,
                                       SVGIdType type) = 0;
    virtual void removeReferencingElement(Changeable* element, const XPString& id,
                                          SVGIdType type) = 0;
    // The parser reading the document, or null when none is.
    virtual XPParser* getParser() const = 0;
    // The document's animation time in milliseconds.
    virtual int32_t getMainTimelineTime() const = 0;

protected:
    ~SVGTraitDocument() = default;
};

#endif // SVG_TRAIT_DOCUMENT_H
