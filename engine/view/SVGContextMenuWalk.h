// The walk over a context-menu document: a "menu" element holding a
// "header", "item" elements (the label is their text), "separator"
// elements and nested "menu" elements. In build mode every visible entry
// goes to the host's menu support, items numbered from 1 in walk order;
// in lookup mode the walk finds the item of a number. Both count the same
// visible items, so a number means the same item in the menu and in the
// command that follows it.
//
// The walk keeps its place through the tree's own links, so a deeply
// nested menu costs no stack.
#ifndef SVG_CONTEXT_MENU_WALK_H
#define SVG_CONTEXT_MENU_WALK_H

#include <functional>

#include "XPString.h"

class MenuSupport;
class XPElement;

class SVGContextMenuWalk {
public:
    // Flags of an entry for the menu support.
    enum : unsigned long { MENU_ITEM_DISABLED = 1, MENU_ITEM_CHECKED = 2, MENU_ITEM_UNCHECKED = 4 };
    // Writes an item's state into the document before it is shown.
    using ItemPreparer = std::function<void(XPElement& item)>;

    // Shows the menu whose root this is through the support and answers
    // the outermost menu's choice (-1 when the root is no "menu" element).
    static short build(XPElement* root, MenuSupport& support, long x, long y, const ItemPreparer& prepare);
    // The visible item of the number, or null.
    static XPElement* find(XPElement* root, int number);

    // An element's value of an attribute of no namespace, "" for none.
    static XPString attribute(const XPElement& element, const char* name);
    static bool attributeIs(const XPElement& element, const char* name, const char* value);
    // Whether the node is an element of that name.
    static bool isNamed(const XPElement* element, const char* name);
    // The element's text children, joined.
    static XPString textOf(const XPElement& element);
};

#endif // SVG_CONTEXT_MENU_WALK_H
