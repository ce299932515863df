// The base of every element with renderable children (svg, g, a, switch,
// symbol, defs, metadata, marker, pattern, clipPath): the one drawing
// frame they share (display, group opacity, enable-background, blending,
// knockout, anti-aliased clip paths, culling against the clip, the cached
// union of the children's bounds), the layout of the subtree with changed
// areas, hit testing from the topmost child down, the layout shortcut,
// change propagation and disabling of whole subtrees, and the user-space
// box of a group.
//
// Each operation takes a content element whose children and properties it
// uses: the container itself, except for a pattern drawing the content of
// the pattern it refers to. Nesting deeper than SVGDescentGuard allows is
// not visited.
#ifndef SVG_DRAW_CONTAINER_ELEMENT_H
#define SVG_DRAW_CONTAINER_ELEMENT_H

#include "SVGElementClasses.h"
#include "SVGElementImpl.h"

class UDirectoryEntry;

class SVGDrawContainerElement : public SVGElementImpl {
public:
    // Accepts the presentation-attribute groups given and sets the
    // container flag.
    SVGDrawContainerElement(const SVGElementArguments& arguments, unsigned long presentationGroups);
    SVGDrawContainerElement(const SVGDrawContainerElement& other);

    // The drawing frame; `isImport` is the port's isImport() as the caller
    // read it.
    void containerDraw(SVGPort* port, SVGElementImpl* content, ValuesBlockSelector block,
                       bool isImport);
    // The topmost child hit, or null.
    SVGElementImpl* containerHitTest(SVGPort* port, const SVGElementImpl* content, short x,
                                     short y, HitDetails* details);
    // Lays out every child, reporting their areas to the list when one is
    // given, and stores the union of their layouts as this element's.
    SVGLayout containerInnerDoLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block,
                                     SVGElementImpl* content, UDirectoryEntry* entry,
                                     SVGLayout* accumulated, bool forced,
                                     SVGLayoutStatusValue status);
    // The layout frame: the content's transform and clip path around the
    // children's layout; the layout to report as changed (the caller's
    // report of it is dropped: the children's areas stand).
    SVGLayout containerDoLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block,
                                SVGElementImpl* content, bool forced,
                                SVGLayoutStatusValue status);
    // The body of every container's setElementChanged: a change marks the
    // whole subtree and every instance; the notice goes to the parent, or
    // for the document element to the host.
    void containerSetElementChanged(bool changed, bool notifyParent, SVGElementImpl* content,
                                    bool isDocumentElement);

    // The union of the children's boxes, each through its transform;
    // always true (empty without children).
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;
    bool transformLayout(SVGPort& port, const SVGMatrix& matrix) override;
    // False when the element's own display is none.
    bool haveToSearchSubtree(XPNode** node, UDirectory** directory) override;
    // The bits change on the whole subtree.
    void setDisableFlags(unsigned int clear, unsigned int set) override;
    // A container with a filter repaints all of itself.
    void childElementChanged(const SVGInt16Rect& area) override;

protected:
    // Whether setDisableFlags reaches the whole subtree alike (the switch
    // chooses among its children instead).
    virtual bool disablesWholeSubtree() const { return true; }
    // The layout record of this element for the port: its entry in the
    // current directory, or null for the element's own fields.
    UDirectoryEntry* layoutEntry(const SVGPort* port) const;

private:
    struct DrawFrame;
    // The drawing frame's work before the children are drawn (the group it
    // starts, the clip they are culled against) and the layout stored after
    // them, out of line: drawing recurses through containerDraw once a
    // nesting level, and what these keep on the stack would widen every
    // level's frame.
    [[gnu::noinline]] DrawFrame openDrawFrame(SVGPort* port, SVGElementImpl* content,
                                              ValuesBlockSelector block, bool isImport);
    [[gnu::noinline]] void storeChildrenLayout(SVGPort* port, SVGElementImpl* content,
                                               UDirectoryEntry* entry);
};

#endif // SVG_DRAW_CONTAINER_ELEMENT_H
